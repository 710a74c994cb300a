// Annex I: one instance worked out by hand (balance, suppliers, every quadro
// row, the next month's stocks), the supplier table's rules as a table of
// cases, and the products annex I generates by period.

#include "GeracaoTeste.h"
#include "QNClaNF.h"
#include "QNGerarA1.h"
#include "QNGerarAnexoA.h"
#include "QNGetEstA.h"
#include "QNGetMovReg40.h"
#include "QNNumeric.h"
#include "QNUtilQN.h"

namespace {

const char* const CNPJA = "11444777000161";  // refinery in SP
const char* const CNPJB = "22333444000155";  // distributor in MG
const char* const CNPJD = "55666777000188";  // filling station in SP

} // namespace

class TAnexo1Teste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        ForCli(CNPJA, "110042490114", "SP", "REFINARIA SP", "REF");
        ForCli(CNPJB, "0620000000001", "MG", "DISTRIBUIDORA MG", "DIS");
        ForCli(CNPJD, "ISENTO", "SP", "POSTO SP", "PRV");
    }
    static TListaParams De(const char* cnpj)
    {
        const QString c = QString::fromLatin1(cnpj);
        return {{"CNPJ", c},
                {"IE", c == CNPJA ? "110042490114" : c == CNPJB ? "0620000000001" : "ISENTO"},
                {"UF", c == CNPJB ? "MG" : "SP"}};
    }
    static void Linha(const char* numnf, const char* cfop, const char* produto, double qtd, double vlrBCST,
                      TListaParams extra)
    {
        extra += {{"NUMNF", numnf}, {"CFOP", cfop}, {"PRODUTO", produto}, {"QTD", qtd}, {"VLRBCST", vlrBCST}};
        NF40("032023", extra);
    }
    // The supplier table of a product after ApurarFornecedores: the month's
    // lines are in the database; opening supplier stocks (CNPJ, TIPOICMS, qtd),
    // the product's closing stock and the transfer part of its opening stock
    // are given.
    QStringList Fornecedores(const char* produto, const QList<std::tuple<const char*, const char*, double>>& estoques,
                             double estoqueFinal, double estoqueTransf = 0)
    {
        TContextoGeracao& ctx = ContextoA("032023");
        const int i = ctx.GerarVar.IndiceMyReg(produto);
        for (const auto& [cnpj, tipo, qtd] : estoques) {
            TRegEstFornec e;
            e.Produto = produto;
            e.CNPJ = cnpj;
            e.IE = "IE";
            e.UF = "SP";
            e.TipoIcms = tipo;
            e.Qtd = qtd;
            ctx.GerarVar.RegEstFornec.push_back(e);
        }
        TMyReg& r = ctx.GerarVar.MyReg[size_t(i)];
        (IsGasolinaOuDiesel(produto) ? r.QtdAEF : r.QtdEF) = estoqueFinal;
        r.QtdEITransf = estoqueTransf;
        TClaGerarA1 a1(ctx);
        a1.ApurarFornecedores(produto, i);
        QStringList linhas;
        double soma = 0;
        for (const TLinhaFornecedor& l : a1.Fornecedores().Linhas()) {
            linhas << QStringList {l.CNPJ, l.TIPOICMS, FloatToStrPonto(3, l.QTDEI), FloatToStrPonto(3, l.QTDENT),
                                   FloatToStrPonto(6, l.PROPORCAO), FloatToStrPonto(3, l.QTDEF)}
                          .join(u'|');
            soma += l.QTDEF;
        }
        // the rows always add up to the closing stock
        EXPECT_NEAR(soma, estoqueFinal, 1E-9);
        Ctx.reset();
        Executa(Pri(), "DELETE FROM TBNF");
        return linhas;
    }
};

TEST_F(TAnexo1Teste, ProdutosPorPeriodo)
{
    EXPECT_TRUE(TClaGerarA1::GeraProduto("GLP", "012022"));
    EXPECT_TRUE(TClaGerarA1::GeraProduto("GLP", "122021"));
    EXPECT_FALSE(TClaGerarA1::GeraProduto("GLP", "022022"));
    EXPECT_FALSE(TClaGerarA1::GeraProduto("GPN", "012016"));
    EXPECT_TRUE(TClaGerarA1::GeraProduto("OCB", "062023"));
}

TEST_F(TAnexo1Teste, TabelaDeFornecedores)
{
    // 60 %, 39.5 % and 0.5 %: the smallest joins the largest, two rows share the stock
    EXPECT_EQ(Fornecedores("OCB", {{"A", "1", 600}, {"B", "1", 395}, {"C", "1", 5}}, 1000),
              (QStringList {"A|1|605.000|0.000|60.500000|605.000", "B|1|395.000|0.000|39.500000|395.000"}));

    // 8 % that came in only by transfer (CFOP 1659) joins the largest; 12 % stays
    const TListaParams t {{"CNPJ", "T"}, {"IE", "IE"}, {"UF", "SP"}, {"TIPOINF", 1}};
    Linha("1", "1659", "65583", 80, 100, t);
    EXPECT_EQ(Fornecedores("OCB", {{"A", "1", 920}}, 1000),
              QStringList {"A|1|920.000|80.000|100.000000|1000.000"});
    Linha("1", "1659", "65583", 120, 100, t);
    EXPECT_EQ(Fornecedores("OCB", {{"A", "1", 880}}, 1000),
              (QStringList {"A|1|880.000|0.000|88.000000|880.000", "T|1|0.000|120.000|12.000000|120.000"}));

    // 5 % without entries joins only when the opening stock has a transfer part
    EXPECT_EQ(Fornecedores("OCB", {{"A", "1", 950}, {"B", "0", 50}}, 500),
              (QStringList {"A|1|950.000|0.000|95.000000|475.000", "B|0|50.000|0.000|5.000000|25.000"}));
    EXPECT_EQ(Fornecedores("OCB", {{"A", "1", 950}, {"B", "0", 50}}, 500, 10),
              QStringList {"A|1|1000.000|0.000|100.000000|500.000"});

    // thirds: the first gets the truncation's rest; its closing stock takes
    // the rounding difference, whichever its sign
    EXPECT_EQ(Fornecedores("OCB", {{"A", "1", 100}, {"B", "1", 100}, {"C", "1", 100}}, 2000),
              (QStringList {"A|1|100.000|0.000|33.333334|666.666", "B|1|100.000|0.000|33.333333|666.667",
                            "C|1|100.000|0.000|33.333333|666.667"}));
    EXPECT_EQ(Fornecedores("OCB", {{"A", "1", 100}, {"B", "1", 100}, {"C", "1", 100}}, 1000),
              (QStringList {"A|1|100.000|0.000|33.333334|333.334", "B|1|100.000|0.000|33.333333|333.333",
                            "C|1|100.000|0.000|33.333333|333.333"}));

    // no supplier left: one row without identification carries the closing
    // stock, so that the next month's stock adds up; none for a zero stock
    EXPECT_EQ(Fornecedores("OCB", {}, 100), QStringList {"||0.000|0.000|0.000000|100.000"});
    EXPECT_EQ(Fornecedores("OCB", {}, 0), QStringList {});
}

TEST_F(TAnexo1Teste, FornecedorLocalizadoPorPrefixo)
{
    // an entry whose IE is a prefix of the stored one adds to that row;
    // a small supplier joins the first row of the largest's CNPJ, IE and UF,
    // whatever its ICMS type
    Linha("1", "2102", "65583", 300, 100, {{"CNPJ", "A"}, {"IE", "I"}, {"UF", "SP"}, {"TIPOINF", 1}});
    EXPECT_EQ(Fornecedores("OCB", {{"A", "0", 20}, {"A", "1", 675}, {"Z", "1", 5}}, 1000),
              (QStringList {"A|0|25.000|0.000|2.500000|25.000", "A|1|675.000|300.000|97.500000|975.000"}));
}

TEST_F(TAnexo1Teste, UmaInstanciaCalculadaAMao)
{
    Referencia("TBALIQUOTA", {{"UF", "MG"}, {"PRODUTO", "GSL"}, {"ALIQUOTA", 25}});
    Referencia("TBALIQUOTA", {{"UF", "SP"}, {"PRODUTO", "GSL"}, {"ALIQUOTA", 18}});
    Referencia("TBPAEAC", {{"PRODUTO", "GSL"}, {"PERCAEAC", 25}});
    Insere(Gst(), "TBFCV", {{"UF", "MG"}, {"DTINICIO", QDate(2023, 1, 1)}, {"DTFIM", QDate(2023, 12, 31)},
                            {"FATORDSL", 1}, {"FATORGSL", 0.998}});
    const QDate abertura(2023, 2, 28);
    Insere(Pri(), "TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", abertura}, {"QTD", 1500}, {"VLRBCST", 6000}});
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", abertura}, {"TIPOICMS", "1"}, {"QTD", 1000},
                              {"CNPJFORNEC", CNPJA}, {"IEFORNEC", "110042490114"}, {"UFFORNEC", "SP"}});
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", abertura}, {"TIPOICMS", "0"}, {"QTD", 500},
                              {"CNPJFORNEC", CNPJB}, {"IEFORNEC", "0620000000001"}, {"UFFORNEC", "MG"}});
    Insere(Pri(), "TBVAREST", {{"PRODUTO", "GSL"}, {"MESANO", "032023"}, {"PERDAGANHO", "P"}, {"QTD", 3.5}});
    // gasoline C with 25 % ethanol: the pure part is three quarters
    Linha("1", "2102", "62154", 998, 4990, De(CNPJA) + TListaParams {{"TIPOINF", 1}, {"VLRICMSST", 1247.5}});
    Linha("2", "1102", "62154", 400, 2000, De(CNPJB) + TListaParams {{"TIPOINF", 0}, {"VLRICMSST", 500}});
    Linha("3", "1102", "62154", 100, 0, De(CNPJB));  // no base: nowhere
    Linha("4", "2660", "62154", 40, 200, De(CNPJD));  // a return from SP
    Linha("5", "6102", "62154", 800, 4000, De(CNPJD));
    Linha("6", "5102", "62154", 200, 0, De(CNPJB));  // to a distributor: CON
    Linha("7", "5152", "62154", 120, 0, {{"CNPJ", CNPJInf}, {"IE", "0620000000099"}, {"UF", "MG"}});  // transfer
    Linha("8", "7101", "62154", 100, 0, {{"CNPJ", ""}, {"IE", ""}, {"UF", "EX"}});
    Linha("9", "6202", "62154", 60, 300, De(CNPJA));  // a return to the refinery

    TContextoGeracao& ctx = ContextoA("032023");
    ASSERT_TRUE(TClaGerarAnexoA().Execute(ctx)) << Roteiro.Textos().join("|").toStdString();

    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|1|GSL|MG", "0002|2|GSL|SP", "0003|2|GSL|EX", "0004|3||SP", "0005|3||SP", "0006|0||PR"}));
    // Q1 by hand (pure gasoline throughout):
    //   opening 1500, base 6000 (4.00 a litre); entries 748.5 + 300, base 4990 + 2000;
    //   correction of the refinery's 748.5 by (1 - 0.998) / 0.998: 1.5 (998 whole: 2.0);
    //   available 1500 + 1048.5 + 1.5 = 2550 (whole 1398 + 2 = 1400), base 12990;
    //   mean 12990 / 2550 = 5.0941176... -> 5.094118; returns in 30 (40), out 45 (60);
    //   exits 600 + 150 + 90 + 75 = 915 (1220); loss 3.5;
    //   closing 2550 + 30 - 915 - 45 - 3.5 = 1616.5, base 5.094118 x 1616.5 = 8234.64
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJH, IEH, UFH, MESANO, ID, PRODUTO, QTDEI, QTDAEI, VMEDEI, VBCSTEI, QTDENT, "
                             "QTDAENT, VBCSTENT, QTDCV, QTDACV, QTDTOTDIS, QTDATOTDIS, VBCSTOTDIS, MEDPOND, QTDENTDEV, "
                             "QTDAENTDEV, QTDTOTENT, QTDATOTENT, QTDSAI, QTDASAI, QTDSAIDEV, QTDASAIDEV, QTDTOTSAI, "
                             "QTDATOTSAI, QTDPERDA, QTDAPERDA, QTDGANHO, QTDAGANHO, QTDEF, QTDAEF, VMEDEF, VBCSTEF "
                             "FROM TBA1Q1"),
              QStringList {CNPJInf + "|" + IEInf + "|MG|032023|0001|GSL|0|1500|4|6000|1398|1048,5|6990|2|1,5|1400|2550|"
                           "12990|5,0941|40|30|1440|2580|1220|915|60|45|1280|960|0|3,5|0|0|0|1616,5|5,09|8234,64"});
    // Q2: refinery 1000 + 748.5 + 1.5 = 1750, distributor 500 + 300 = 800 of 2550:
    //   68.627450 + the rest 0.000001, and 31.3725490...; 1616.5 split 1109.363 / 507.137
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ, IE, UF, TIPOICMS, QTDEI, QTDENT, TOTDISP, PROPORCAO, QTDEF "
                             "FROM TBA1Q2"),
              (QStringList {"0001|GSL|11444777000161|110042490114|SP|1|1000|750|1750|68,627451|1109,363",
                            "0001|GSL|22333444000155|0620000000001|MG|0|500|300|800|31,372549|507,137"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, IE, UF, CNPJIEUF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, PRODNF, "
                             "PRODUTO, QTD, QTDGASA, VLRBCST, ALIQICMS, VLRICMSST FROM TBA1Q3D ORDER BY NUMNF"),
              (QStringList {"0001|11444777000161|110042490114|SP|11444777000161110042490114SP|20/03/2023|55|1|1|2102|"
                            "62154|GSL|998|748,5|4990|25|1247,5",
                            "0001|22333444000155|0620000000001|MG|223334440001550620000000001MG|20/03/2023|55|1|2|1102|"
                            "62154|GSL|400|300|2000|25|500"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ, IE, UF, RAZSOCIAL FROM TBA1Q3H ORDER BY CNPJ"),
              (QStringList {"0001|GSL|11444777000161|110042490114|SP|REFINARIA SP",
                            "0001|GSL|22333444000155|0620000000001|MG|DISTRIBUIDORA MG"}));
    // Q4: own state by kind; SP 800 out less 40 returned (600 - 30 pure); abroad 100 (75)
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, UF, TIPO, QTD, QTDGASA, ICMSDEV FROM TBA1Q4"),
              (QStringList {"0001|GSL|MG|TRA|120|90|0", "0001|GSL|MG|CON|200|150|0", "0001|GSL|SP||760|570|0",
                            "0001|GSL|EX||100|75|0"}));
    // next month's opening stocks, at the month's last day
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, DTESTOQUE, QTD, VLRBCST FROM TBEST WHERE DTESTOQUE = '2023-03-31'"),
              QStringList {"GSL|31/03/2023|1616,5|8234,64"});
    EXPECT_EQ(Linhas(Pri(), "SELECT CNPJFORNEC, TIPOICMS, QTD FROM TBESTFO WHERE DTESTOQUE = '2023-03-31' "
                            "ORDER BY CNPJFORNEC"),
              (QStringList {"11444777000161|1|1109,363", "22333444000155|0|507,137"}));
    // the database's lines keep their stored values
    EXPECT_EQ(Linhas(Pri(), "SELECT DISTINCT QTDGASA FROM TBNF"), QStringList {"0"});
}

TEST_F(TAnexo1Teste, SoEstoqueInicialGeraInstanciaEEstoqueFinal)
{
    const QDate abertura(2023, 2, 28);
    Insere(Pri(), "TBEST", {{"PRODUTO", "QAV"}, {"DTESTOQUE", abertura}, {"QTD", 300}});
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "QAV"}, {"DTESTOQUE", abertura}, {"TIPOICMS", "1"}, {"QTD", 300},
                              {"CNPJFORNEC", CNPJA}, {"IEFORNEC", "110042490114"}, {"UFFORNEC", "SP"}});
    // a stock written before for the month's end is replaced
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "QAV"}, {"DTESTOQUE", QDate(2023, 3, 31)}, {"QTD", 1}, {"CNPJFORNEC", "X"}});
    // fuel oil before it, bought and sold within the month, from a zero stock
    Insere(Pri(), "TBEST", {{"PRODUTO", "OCB"}, {"DTESTOQUE", abertura}, {"QTD", 0}});
    Linha("1", "1102", "65583", 50, 100, De(CNPJB));
    Linha("2", "5102", "65583", 50, 0, De(CNPJB));
    TContextoGeracao& ctx = ContextoA("032023");
    ASSERT_TRUE(TClaGerarAnexoA().Execute(ctx));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO FROM TBHEADER WHERE ANEXO = '1' ORDER BY ID"),
              (QStringList {"0001|OCB", "0002|QAV"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT PRODUTO, QTDEI, QTDEF FROM TBA1Q1 ORDER BY ID"),
              (QStringList {"OCB|0|0", "QAV|300|300"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ FROM TBA1Q3D"), QStringList {"0001|22333444000155"});
    // each instance lists only its own counterparts
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ FROM TBA1Q3H"), QStringList {"0001|OCB|22333444000155"});
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, CNPJFORNEC, QTD FROM TBESTFO WHERE DTESTOQUE = '2023-03-31' "
                            "ORDER BY PRODUTO"),
              (QStringList {"OCB|22333444000155|0", "QAV|11444777000161|300"}));
}
