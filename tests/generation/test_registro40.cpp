// The register-40 reader on a hand-worked month: the corrected lines (rate,
// pure-fuel quantity, the base of anhydrous ethanol and biodiesel, the
// tax-substitution values by PMPF or by the declared base) and the product
// totals.

#include "GeracaoTeste.h"
#include "QNClaNF.h"
#include "QNGetMovReg40.h"
#include "QNNumeric.h"

namespace {

const char* const CNPJRef = "11444777000161";  // refinery in SP (the plain line's counterpart)
const char* const CNPJDis = "22333444000155";  // distributor in MG
const char* const CNPJUsi = "33444555000166";  // ethanol plant in MG

} // namespace

class TRegistro40Teste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        for (const auto& [uf, produto, aliq] : std::initializer_list<std::tuple<const char*, const char*, double>> {
                 {"MG", "GSL", 25}, {"SP", "GSL", 18}, {"RJ", "GSL", 20}, {"MG", "AEA", 18}, {"MG", "DSL", 15},
                 {"MG", "QAV", 25}, {"MG", "B00", 100}})
            Referencia("TBALIQUOTA", {{"UF", uf}, {"PRODUTO", produto}, {"ALIQUOTA", aliq}});
        Referencia("TBPAEAC", {{"PRODUTO", "GSL"}, {"PERCAEAC", 27}});
        Referencia("TBPBX", {{"PRODUTO", "DSL"}, {"PERCBX", 10}});
        Referencia("TBPMPF", {{"UF", "RJ"}, {"PRODUTO", "GSL"}, {"VALOR", 5}});
        Referencia("TBREDUCAOBC", {{"UF", "RJ"}, {"PRODUTO", "GSL"}, {"REDUCAO", 10}});
        Referencia("TBREDUCAOBC", {{"UF", "SP"}, {"PRODUTO", "AEA"}, {"REDUCAO", 20}});
        ForCli(CNPJRef, "110042490114", "SP", "REFINARIA", "REF");
        ForCli(CNPJDis, "0620000000001", "MG", "DISTRIBUIDORA MG", "DIS");
        ForCli(CNPJUsi, "0620000000002", "MG", "USINA MG", "USI");
    }
    static TListaParams De(const char* cnpj)
    {
        const QString c = QString::fromLatin1(cnpj);
        return {{"CNPJ", c},
                {"IE", c == CNPJRef ? "110042490114" : c == CNPJDis ? "0620000000001" : "0620000000002"},
                {"UF", c == CNPJRef ? "SP" : "MG"}};
    }
    static void Linha(const char* numnf, const char* cfop, const char* produto, double qtd, double vlrBCST,
                      TListaParams extra = {})
    {
        extra += {{"NUMNF", numnf}, {"CFOP", cfop}, {"PRODUTO", produto}, {"QTD", qtd}, {"VLRBCST", vlrBCST}};
        NF40("032023", extra);
    }
    // The reader's run over the month.
    TContextoGeracao& Le()
    {
        TContextoGeracao& ctx = ContextoA("032023");
        TClaGetMovReg40(ctx).GetQtdEntSai();
        return ctx;
    }
    // A corrected line by its number: TABALIQ, QTDGASA, VLRBCST, VLRICMSST,
    // VLRPARTIDA, TABVLRBCST, TABICMSST to the column's scale.
    static QString Corrigida(TContextoGeracao& ctx, const QString& numnf)
    {
        const TTabelaNF& vt = ctx.ClaNF->VT40();
        for (int l = 0; l < vt.Count(); ++l) {
            if (vt.AsString(l, vt.Coluna("NUMNF")) != numnf)
                continue;
            QStringList r;
            for (const auto& [coluna, casas] : std::initializer_list<std::pair<const char*, int>> {
                     {"TABALIQ", 2}, {"QTDGASA", 3}, {"VLRBCST", 2}, {"VLRICMSST", 2}, {"VLRPARTIDA", 4},
                     {"TABVLRBCST", 2}, {"TABICMSST", 2}})
                r << FloatToStrPonto(casas, vt.AsFloat(l, vt.Coluna(coluna)));
            return r.join(" ");
        }
        return {};
    }
};

TEST_F(TRegistro40Teste, LinhasCorrigidasEmMemoria)
{
    const TListaParams rj {{"UF", "RJ"}, {"CNPJ", "55"}, {"IE", "ISENTO"}};
    const TListaParams mg {{"UF", "MG"}, {"CNPJ", "66"}, {"IE", "ISENTO"}};
    Linha("1", "1102", "62154", 1000, 4000, De(CNPJDis));
    Linha("2", "2102", "62154", 2000, 9000, De(CNPJRef));
    Linha("3", "2102", "62154", 500, 0, De(CNPJRef));
    Linha("4", "2660", "62154", 100, 450, De(CNPJRef));
    Linha("5", "5102", "62154", 300, 0, mg);
    Linha("6", "6102", "62154", 1000, 0, rj);
    Linha("7", "6102", "62154", 1000, 3650, De(CNPJRef));
    Linha("8", "6667", "62154", 200, 0, {{"UF", "SP"}, {"UFCONSUMO", "RJ"}});
    Linha("9", "5202", "62154", 50, 0, mg);
    Linha("10", "1102", "99600", 500, 0, De(CNPJUsi) + TListaParams {{"VLRPROD", 1000}});
    Linha("11", "1102", "99600", 500, 0, De(CNPJDis) + TListaParams {{"VLRPROD", 1000}});
    Linha("12", "2102", "99600", 500, 0, De(CNPJRef) + TListaParams {{"VLRPROD", 880}});
    Linha("13", "6102", "99600", 500, 0, rj + TListaParams {{"VLRPROD", 1000}});
    Linha("14", "6102", "64432", 1000, 0, De(CNPJRef) + TListaParams {{"VLRPROD", 1000}});
    Linha("15", "1102", "64475", 1000, 3000, De(CNPJDis));
    Linha("16", "5102", "64106", 400, 2000, mg);
    Linha("17", "1102", "64432", 1000, 0, De(CNPJDis) + TListaParams {{"VLRPROD", 1000}});
    TContextoGeracao& ctx = Le();

    // rate, QTDGASA, VLRBCST, VLRICMSST, VLRPARTIDA, TABVLRBCST, TABICMSST
    const std::pair<const char*, const char*> casos[] = {
        // own-state entry: the own state's rate; 27 % ethanol: 730 litres of gasoline A
        {"1", "25.00 730.000 4000.00 0.00 0.0000 0.00 0.00"},
        // entry from another state: the own state's rate
        {"2", "25.00 1460.000 9000.00 0.00 0.0000 0.00 0.00"},
        {"3", "25.00 365.000 0.00 0.00 0.0000 0.00 0.00"},
        // an interstate entry return: the rate of the counterpart's state
        {"4", "18.00 73.000 450.00 0.00 0.0000 0.00 0.00"},
        // exit within the state, no PMPF: the declared base (0)
        {"5", "25.00 219.000 0.00 0.00 0.0000 0.00 0.00"},
        // exit to RJ by PMPF: 730 / 0.73 = 1000 litres x 5.00 = 5000, less 10 % = 4500; 20 % of it
        {"6", "20.00 730.000 4500.00 0.00 5.0000 4500.00 900.00"},
        // exit to SP by the declared base: 3650 / 730 = 5.00 a litre, 18 % of it
        {"7", "18.00 730.000 3650.00 0.00 5.0000 3650.00 657.00"},
        // CFOP 6667: the state of consumption, RJ: 146 / 0.73 x 5 = 1000, less 10 %
        {"8", "20.00 146.000 900.00 0.00 5.0000 900.00 180.00"},
        {"9", "25.00 36.500 0.00 0.00 0.0000 0.00 0.00"},
        // ethanol bought in MG from a plant: 12 %; base 1000 / 0.88
        {"10", "12.00 0.000 1136.36 136.36 0.0000 0.00 0.00"},
        // from a distributor in MG: 18 %; 1000 / 0.82 = 1219.512..., 219.512...
        {"11", "18.00 0.000 1219.51 219.51 0.0000 0.00 0.00"},
        // from SP: the interstate 12 %, 880 / 0.88 = 1000 less SP's 20 %
        {"12", "12.00 0.000 800.00 96.00 0.0000 0.00 0.00"},
        // ethanol leaving for RJ: interstate 12 %, declared base over the quantity
        {"13", "12.00 0.000 1136.36 136.36 2.2727 1136.36 136.36"},
        // biodiesel without PMPF: its base stays, VLRPARTIDA 0 (QTDGASA is 0)
        {"14", "12.00 0.000 1136.36 136.36 0.0000 1136.36 136.36"},
        // diesel B with 10 % biodiesel: 900 litres of diesel A
        {"15", "15.00 900.000 3000.00 0.00 0.0000 0.00 0.00"},
        // QAV: no pure part; 2000 / 400 a litre
        {"16", "25.00 0.000 2000.00 0.00 5.0000 2000.00 500.00"},
        // a rate of 100 % leaves no base to gross up: 0, not a division by zero
        {"17", "100.00 0.000 0.00 0.00 0.0000 0.00 0.00"},
    };
    for (const auto& [numnf, esperado] : casos)
        EXPECT_EQ(Corrigida(ctx, numnf), esperado) << "NF " << numnf;

    // nothing reaches the database
    EXPECT_EQ(Linhas(Pri(), "SELECT DISTINCT TABALIQ, QTDGASA, TABICMSST FROM TBNF"), QStringList {"0|0|0"});
}

TEST_F(TRegistro40Teste, TotaisDoMesPorProduto)
{
    Linha("1", "1102", "62154", 1000, 4000, De(CNPJDis));
    Linha("2", "2102", "62154", 2000, 9000, De(CNPJRef));
    Linha("3", "2102", "62154", 500, 0, De(CNPJRef));  // an entry without base: not counted
    Linha("4", "2660", "62154", 100, 450, De(CNPJRef));
    Linha("5", "5102", "62154", 300, 0, {{"UF", "MG"}});  // an exit without base: counted
    Linha("6", "6102", "62154", 1000, 0, {{"UF", "RJ"}});
    Linha("9", "5202", "62154", 50, 0, {{"UF", "MG"}});
    Linha("12", "2102", "99600", 500, 0, De(CNPJRef) + TListaParams {{"VLRPROD", 880}});  // AEA: no product
    Linha("15", "1102", "64475", 1000, 3000, De(CNPJRef));
    Linha("16", "5102", "64106", 400, 2000, {{"UF", "MG"}});
    Linha("17", "1102", "99999", 1000, 10, De(CNPJDis));  // unknown code: the first empty entry
    for (const auto& [qtd, qtdA] : {std::pair {100.0, 73.0}, std::pair {50.0, 36.5}})
        Insere(Pri(), "TBOC", {{"MESANO", "032023"}, {"PRODUTO", "GSL"}, {"QTD", qtd}, {"QTDGASA", qtdA}});
    Insere(Pri(), "TBOC", {{"MESANO", "022023"}, {"PRODUTO", "GSL"}, {"QTD", 999}});
    TContextoGeracao& ctx = Le();

    const TMyReg& gsl = ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("GSL"))];
    const QList<double> totais {gsl.QtdEnt,    gsl.QtdAEnt,    gsl.VBCSTEnt,   gsl.QtdEntDev, gsl.QtdAEntDev,
                                gsl.VBCSTEntDev, gsl.QtdEntRef, gsl.QtdAEntRef, gsl.QtdSai,  gsl.QtdASai,
                                gsl.QtdSaiDev, gsl.QtdASaiDev, gsl.QtdOpeCli};
    const QList<double> esperados {3000, 2190, 13000, 100, 73, 450, 2000, 1460, 1300, 949, 50, 36.5, 259.5};
    ASSERT_EQ(totais.size(), esperados.size());
    for (int i = 0; i < totais.size(); ++i)
        EXPECT_NEAR(totais[i], esperados[i], 1E-9) << i;

    const TMyReg& dsl = ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("DSL"))];
    EXPECT_NEAR(dsl.QtdEnt + dsl.QtdAEnt + dsl.VBCSTEnt, 1000 + 900 + 3000, 1E-9);
    EXPECT_NEAR(dsl.QtdEntRef + dsl.QtdAEntRef, 1900, 1E-9);
    const TMyReg& qav = ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("QAV"))];
    EXPECT_EQ(qav.QtdSai, 400);
    EXPECT_EQ(qav.QtdASai + qav.QtdEntRef, 0);  // no pure part, no correction
    // 11 products before 05/2023: the twelfth entry takes the unknown code
    EXPECT_EQ(ctx.GerarVar.MyReg[11].Produto, "");
    EXPECT_EQ(ctx.GerarVar.MyReg[11].QtdEnt, 1000);
    EXPECT_TRUE(Roteiro.Progresso.contains(QString::fromUtf8("caption:Verificando Registro 40")));
}

TEST_F(TRegistro40Teste, CancelamentoParaALeituraMasSomaAsOperacoes)
{
    for (int i = 1; i <= 5; ++i)
        Linha(QByteArray::number(i).constData(), "5102", "64106", 100, 0, {{"UF", "MG"}});
    Insere(Pri(), "TBOC", {{"MESANO", "032023"}, {"PRODUTO", "QAV"}, {"QTD", 7}});
    TContextoGeracao& ctx = ContextoA("032023");
    Roteiro.CancelaProgressoNaAtualizacao(2);
    Roteiro.Responde(true);
    TClaGetMovReg40(ctx).GetQtdEntSai();
    const TMyReg& qav = ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("QAV"))];
    EXPECT_EQ(qav.QtdSai, 100);  // cancelled while the first line was read
    EXPECT_EQ(qav.QtdOpeCli, 7);
}
