// Annex III: two instances of one state worked out by hand (every quadro
// row, quadro 5, the GNRE draw and its leftover), the netting and the GNRE
// draw as tables, the parties by supplier category and ICMS type, GLP by
// period and the weighted rate of 03/2015.

#include "GeracaoTeste.h"
#include "QNGerarA3.h"
#include "QNGerarAnexoA.h"
#include "QNTabelas.h"
#include "TClaEncherCTB.h"

#include <cmath>

namespace {

const char* const CNPJA = "11444777000161";  // refinery in SP
const char* const IEA = "110042490114";
const char* const CNPJB = "22333444000155";  // distributor in MG
const char* const IEB = "0620000000001";
const char* const CNPJI = "33444555000166";  // importer in RJ
const char* const CNPJC = "55666777000188";  // client of a reported operation

int IndiceUF(const char* uf)
{
    for (int i = 0; i < QtdUF; ++i)
        if (QLatin1String(ArrayOfUF[size_t(i)]) == QLatin1String(uf))
            return i;
    return -1;
}

} // namespace

class TAnexo3Teste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        ForCli(CNPJA, IEA, "SP", "REFINARIA SP", "REF");
        ForCli(CNPJB, IEB, "MG", "DISTRIBUIDORA MG", "DIS");
        ForCli(CNPJI, "IMPIE", "RJ", "IMPORTADORA RJ", "IMP");
        Referencia("TBALIQUOTA", {{"UF", "MG"}, {"PRODUTO", "GSL"}, {"ALIQUOTA", 25}});
        Referencia("TBALIQUOTA", {{"UF", "MG"}, {"PRODUTO", "GLP"}, {"ALIQUOTA", 12}});
    }
    // An annex I supplier row of the work database.
    void Fornecedor(const char* cnpj, const char* ie, const char* uf, const char* tipo, const char* produto,
                    double proporcao)
    {
        Insere(Temp(), "TBA1Q2", {{"ID", "0001"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"TIPOICMS", tipo},
                                  {"PRODUTO", produto}, {"PROPORCAO", proporcao}});
    }
    TRegProd& Saida(const char* uf, const char* produto)
    {
        return Ctx->GerarVar.MyRegSaiUF[size_t(IndiceUF(uf))].Produtos[size_t(IndiceProdutoFixo(produto))];
    }
    static void OC(const QString& mes, const TListaParams& valores)
    {
        Insere(*ClaCon->FPri, "TBOC", TListaParams {{"MESANO", mes}} + valores);
    }
    static void GNRE(const char* uf, double valor, const char* obs = "")
    {
        Insere(*ClaCon->FPri, "TBGNRE", {{"MESANOREF", "032023"}, {"UFFAVOR", uf}, {"VALOR", valor}, {"OBS", obs}});
    }
};

TEST_F(TAnexo3Teste, DuasInstanciasCalculadasAMao)
{
    // 100 paid to SP in two guides; guides marked GLN or GPN do not count
    GNRE("SP", 60);
    GNRE("SP", 40);
    GNRE("SP", 500, "gln");
    GNRE("SP", 500, " GPN ");
    // a client operation from MG into SP, and one out of SP whose biofuel
    // ICMS still counts though its quantity is 0
    OC("032023", {{"CNPJ", CNPJC}, {"UF", "MG"}, {"UFDEST", "SP"}, {"PRODUTO", "GSL"}, {"QTD", 200}, {"QTDGASA", 150},
                  {"VLRMED", 4.8}, {"ALIQICMS", 18}, {"VLRICMSBIO", 30}, {"VLRICMSDEV", 280}});
    OC("032023", {{"CNPJ", CNPJC}, {"UF", "SP"}, {"UFDEST", "RJ"}, {"PRODUTO", "GSL"}, {"QTD", 0},
                  {"VLRICMSBIO", 50}});
    TContextoGeracao& ctx = ContextoA("032023");
    Fornecedor(CNPJA, IEA, "SP", "1", "GSL", 60);
    Fornecedor(CNPJB, IEB, "MG", "0", "GSL", 40);
    Insere(Temp(), "TBA8Q3", {{"ID", "0002"}, {"UF", "SP"}, {"TIPOQUADRO", "Q21"}, {"PRODUTO", "AEA"}, {"VLRICMS", 150}});
    Insere(Temp(), "TBA8Q3", {{"ID", "0002"}, {"UF", "SP"}, {"TIPOQUADRO", "Q22"}, {"PRODUTO", "AEA"}, {"VLRICMS", 900}});
    ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("GSL"))].MedPond = 5;
    TRegProd& sp = Saida("SP", "GSL");
    sp.Qtd = 1000, sp.QtdA = 750, sp.QtdOCSub = 100, sp.QtdAOCSub = 75, sp.QtdEntDev = 40, sp.QtdAEntDev = 30;
    sp.IcmsDev = 800, sp.IcmsCobCli = 200;
    // exits to the own state and abroad give no instance
    Saida("MG", "GSL").Qtd = 500;
    Saida("EX", "GSL").Qtd = 500;

    TClaGerarA3(ctx).Execute();

    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJFOR, IEFOR, CNPJ, RAZSOCIAL, "
                             "LOCALIDADE, HORA FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|3||SP|SP|11444777000161|110042490114|" + CNPJInf
                                + "|DISTRIBUIDORA TESTE LTDA|BELO HORIZONTE|10:20:30",
                            "0002|3||MG|SP|22333444000155|0620000000001|" + CNPJInf
                                + "|DISTRIBUIDORA TESTE LTDA|BELO HORIZONTE|10:20:30"}));
    // the refinery answers for itself; the type "0" distributor is the
    // reference party and the supplier party stays empty
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJH, UFH, MESANO, ID, CNPJDEST, IEDEST, RZDEST, ENDDEST, BAIRRODEST, MUNDEST, "
                             "UFDEST, CEPDEST, CNPJFOR, IEFOR, RZFOR, ENDFOR, BAIRROFOR, MUNFOR, UFFOR, CEPFOR "
                             "FROM TBA3Q23 ORDER BY ID"),
              (QStringList {CNPJInf + "|MG|032023|0001|11444777000161|110042490114|REFINARIA SP|RUA A 1||CAMPINAS|SP|"
                                      "13010000|11444777000161|110042490114|REFINARIA SP|RUA A 1||CAMPINAS|SP|13010000",
                            CNPJInf + "|MG|032023|0002|22333444000155|0620000000001|DISTRIBUIDORA MG|RUA A 1||CAMPINAS|"
                                      "MG|13010000||||||||"}));
    // Q1, 60 %: 1000 - 100 - 40 = 860, prorated 516; pure 750 - 75 - 30 = 645 -> 387;
    //   base 5 x 387 = 1935; due (800 - 200) x 60 % = 360; biofuel (150 - 50) x 60 % = 60;
    //   charged 1935 x 25 % - 60 = 423.75
    // Q2, 60 %: 120 of 200, pure 90; MG operation keeps 4.80 and 18 %: base 432;
    //   due 280 x 60 % = 168; biofuel 30 x 60 % = 18; charged 77.76 - 18 = 59.76
    // The same at 40 %: 344, 258, 1290, 240, 40, 282.50; 80, 60, 288, 112, 12, 39.84
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, QUADRO, CNPJ, PRODUTO, PROPORCAO, QTDTOTAL, QTDPROP, QTDGASA, VLRMED, VLRBCST, "
                             "ALIQICMS, VLRICMSCOB, VLRICMSDEV, VLRICMSBIO FROM TBA3Q4 ORDER BY ID, QUADRO"),
              (QStringList {"0001|1||GSL|60|860|516|387|5|1935|25|423,75|360|60",
                            "0001|2|55666777000188|GSL|60|200|120|90|4,8|432|18|59,76|168|18",
                            "0002|1||GSL|40|860|344|258|5|1290|25|282,5|240|40",
                            "0002|2|55666777000188|GSL|40|200|80|60|4,8|288|18|39,84|112|12"}));
    // Q5: charged 423.75 + 59.76 = 483.51, due 360 + 168 = 528: 44.49 left, drawn
    //   from the 100 of SP (55.51 left); 322.34 and 352: 29.66 drawn (25.85 left),
    //   and the leftover goes to the last instance: 55.51 drawn, -25.85.
    //   The refinery is a supplier (58); the type "0" entry has no supplier party.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, VLR51, VLR52, VLR53, VLR54, VLR55, VLR56, VLR57, VLR58, VLR59 "
                             "FROM TBA3Q5 ORDER BY ID"),
              (QStringList {"0001|483,51|528|483,51|0|44,49|44,49|0|483,51|0",
                            "0002|322,34|352|322,34|0|29,66|55,51|-25,85|0|0"}));
    const TRegGNREUF& g = ctx.GerarVar.GNREUF[size_t(IndiceUF("SP"))];
    EXPECT_EQ(g.sIDAnexo, "0002");
    EXPECT_DOUBLE_EQ(g.VlrRec, 100);
    EXPECT_NEAR(g.Saldo, 25.85, 1E-9);  // the leftover is added, not taken
}

TEST_F(TAnexo3Teste, Compensacao)
{
    struct Caso {
        double v51, v52, v53, v54, v55;
    };
    const Caso casos[] = {
        {100, 60, 60, 40, 0},    {-100, -60, -60, -40, 0}, {60, 100, 60, 0, 40},
        {50, -20, 0, 0, 0},      {0, 60, 0, 0, 0},         {-60, 0, 0, 0, 0},
        {70, 70, 70, 0, 0},
    };
    for (const Caso& c : casos) {
        const auto r = TClaGerarA3::Compensa(c.v51, c.v52);
        EXPECT_EQ(std::vector<double>({r.V53, r.V54, r.V55}), std::vector<double>({c.v53, c.v54, c.v55}))
            << c.v51 << " / " << c.v52;
    }
}

TEST_F(TAnexo3Teste, SaqueGNRE)
{
    // 100 against 70, 50 and 0: 70, 30, 0; the last instance holds the state
    TRegGNREUF g {"SP", "", 100, 100};
    EXPECT_DOUBLE_EQ(TClaGerarA3::SacaGNRE(g, "0001", 70), 70);
    EXPECT_DOUBLE_EQ(g.Saldo, 30);
    EXPECT_DOUBLE_EQ(TClaGerarA3::SacaGNRE(g, "0002", 50), 30);
    EXPECT_DOUBLE_EQ(g.Saldo, 0);
    EXPECT_DOUBLE_EQ(TClaGerarA3::SacaGNRE(g, "0003", 0), 0);
    EXPECT_EQ(g.sIDAnexo, "0003");
    // a negative balance due draws nothing and leaves the state alone
    TRegGNREUF h {"SP", "", 100, 100};
    EXPECT_DOUBLE_EQ(TClaGerarA3::SacaGNRE(h, "0004", -10), 0);
    EXPECT_EQ(h.sIDAnexo, "");
    EXPECT_DOUBLE_EQ(h.Saldo, 100);
}

TEST_F(TAnexo3Teste, PartesPorCategoriaETipo)
{
    GNRE("SP", 0.01);  // one cent paid: the first instance draws it
    TContextoGeracao& ctx = ContextoA("032023");
    Fornecedor(CNPJI, "IMPIE", "RJ", "9", "GSL", 50);  // importer: any type
    Fornecedor(CNPJB, IEB, "MG", "2", "GSL", 30);      // neither "0" nor "1": none
    Fornecedor(CNPJB, IEB, "MG", "0", "GSL", 20);
    ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("GSL"))].MedPond = 4;
    TRegProd& sp = Saida("SP", "GSL");
    sp.Qtd = 100, sp.QtdA = 100, sp.IcmsDev = 200;
    TClaGerarA3(ctx).Execute();

    // the importer: reference party the refinery serving MG, supplier party the importer
    TSelRegForCli refMG;
    ASSERT_TRUE(GetRefinariaUF("MG", refMG, "032023"));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJDEST, UFDEST, CNPJFOR, RZFOR FROM TBA3Q23 ORDER BY ID"),
              (QStringList {"0001|" + refMG.CNPJ + "|" + refMG.UF + "|33444555000166|IMPORTADORA RJ",
                            "0002|22333444000155|MG||"}));
    // 50 %: base 4 x 50 = 200, charged 50, due 100; 20 %: 80, 20, 40.
    // An importer is no supplier category: its netting goes to 59
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, VLR51, VLR52, VLR53, VLR55, VLR56, VLR57, VLR58, VLR59 FROM TBA3Q5 ORDER BY ID"),
              (QStringList {"0001|50|100|50|50|0,01|49,99|0|50", "0002|20|40|20|20|0|20|0|0"}));
}

TEST_F(TAnexo3Teste, GLPPorPeriodo)
{
    for (const char* mes : {"012022", "022022"}) {
        TContextoGeracao& ctx = ContextoA(mes);
        OC(mes, {{"CNPJ", CNPJC}, {"UF", "MG"}, {"UFDEST", "SP"}, {"PRODUTO", "GLP"}, {"QTD", 10}});
        Fornecedor(CNPJB, IEB, "MG", "0", "GLP", 100);
        Saida("SP", "GLP").Qtd = 30;
        TClaGerarA3(ctx).Execute();
        const QStringList esperado = QLatin1String(mes) == QLatin1String("012022")
                                         ? QStringList {"1|GLP|30|12", "2|GLP|10|0"}
                                         : QStringList {};
        EXPECT_EQ(Linhas(Temp(), "SELECT QUADRO, PRODUTO, QTDPROP, ALIQICMS FROM TBA3Q4 ORDER BY QUADRO"), esperado)
            << mes;
        Executa(Pri(), "DELETE FROM TBOC");
    }
}

TEST_F(TAnexo3Teste, AliquotaPonderadaDeMarco2015)
{
    // B = 1000 (first annex I instance), GSL lines SB = 3000, SI = 600:
    // (600 + 1000 x 25 %) / 4000 = 21.25 %
    TContextoGeracao& ctx = ContextoA("032015");
    Insere(Temp(), "TBA1Q1", {{"ID", "0001"}, {"PRODUTO", "GSL"}, {"VBCSTEI", 1000}});
    Insere(Temp(), "TBA1Q1", {{"ID", "0002"}, {"PRODUTO", "DSL"}, {"VBCSTEI", 7777}});
    Insere(Temp(), "TBA1Q3D", {{"ID", "0001"}, {"PRODUTO", "GSL"}, {"VLRBCST", 2000}, {"VLRICMSST", 400}});
    Insere(Temp(), "TBA1Q3D", {{"ID", "0001"}, {"PRODUTO", "GSL"}, {"VLRBCST", 1000}, {"VLRICMSST", 200}});
    Insere(Temp(), "TBA1Q3D", {{"ID", "0002"}, {"PRODUTO", "DSL"}, {"VLRBCST", 9999}, {"VLRICMSST", 999}});
    EXPECT_NEAR(TClaGerarA3(ctx).GetAliquota("GSL"), 21.25, 1E-12);
    // another state in 03/2015 uses the table
    ctx.Informante.UF = "SP";
    Referencia("TBALIQUOTA", {{"UF", "SP"}, {"PRODUTO", "GSL"}, {"ALIQUOTA", 18}});
    EXPECT_DOUBLE_EQ(TClaGerarA3(ctx).GetAliquota("GSL"), 18);
    // no GSL base at all: the table rate
    ctx.Informante.UF = "MG";
    Executa(Temp(), "DELETE FROM TBA1Q1");
    Executa(Temp(), "DELETE FROM TBA1Q3D");
    EXPECT_DOUBLE_EQ(TClaGerarA3(ctx).GetAliquota("GSL"), 25);
}

TEST_F(TAnexo3Teste, GeradoPeloExecutorDepoisDoAnexo1)
{
    ForCli("55666777000188", "ISENTO", "SP", "POSTO SP", "PRV");
    Referencia("TBPAEAC", {{"PRODUTO", "GSL"}, {"PERCAEAC", 25}});
    const QDate abertura(2023, 2, 28);
    Insere(Pri(), "TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", abertura}, {"QTD", 1000}, {"VLRBCST", 4000}});
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", abertura}, {"TIPOICMS", "1"}, {"QTD", 1000},
                              {"CNPJFORNEC", CNPJA}, {"IEFORNEC", IEA}, {"UFFORNEC", "SP"}});
    // 800 litres of gasoline C (600 pure) to a filling station in SP
    NF40("032023", {{"NUMNF", "5"}, {"CFOP", "6102"}, {"PRODUTO", "62154"}, {"QTD", 800}, {"VLRBCST", 4000}, {"CNPJ", CNPJC},
                    {"IE", "ISENTO"}, {"UF", "SP"}});
    TContextoGeracao& ctx = ContextoA("032023");
    ASSERT_TRUE(TClaGerarAnexoA().Execute(ctx)) << Roteiro.Textos().join("|").toStdString();

    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER WHERE ANEXO IN ('1', '3') "
                             "ORDER BY ID"),
              (QStringList {"0001|1|GSL||MG", "0003|3||SP|SP"}));
    // the refinery's whole share: 600 pure at the mean 4.00, 25 %
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, QUADRO, PRODUTO, PROPORCAO, QTDTOTAL, QTDPROP, QTDGASA, VLRMED, VLRBCST, "
                             "ALIQICMS, VLRICMSCOB FROM TBA3Q4"),
              QStringList {"0003|1|GSL|100|800|800|600|4|2400|25|600"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, VLR51, VLR52, VLR53, VLR57 FROM TBA3Q5"), QStringList {"0003|600|0|0|0"});
}

TEST_F(TAnexo3Teste, SobraDeUmCentavoNaoEDistribuida)
{
    // charged and due both 100: nothing left to pay, nothing drawn; the
    // instance still holds the state, and a leftover above one cent goes to it
    for (const auto& [pago, v56] : {std::pair {0.01, "0|0"}, std::pair {0.02, "0,02|-0,02"}}) {
        Executa(Pri(), "DELETE FROM TBGNRE");
        GNRE("SP", pago);
        TContextoGeracao& ctx = ContextoA("032023");
        Fornecedor(CNPJB, IEB, "MG", "0", "GSL", 100);
        ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("GSL"))].MedPond = 4;
        TRegProd& sp = Saida("SP", "GSL");
        sp.Qtd = 100, sp.QtdA = 100, sp.IcmsDev = 100;
        TClaGerarA3(ctx).Execute();
        EXPECT_EQ(Linhas(Temp(), "SELECT VLR51, VLR52, VLR53, VLR54, VLR55, VLR56, VLR57 FROM TBA3Q5"),
                  QStringList {QStringLiteral("100|100|100|0|0|") + QLatin1String(v56)})
            << pago;
    }
}
