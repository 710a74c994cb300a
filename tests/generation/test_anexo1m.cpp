// Annex I-M on a small month of diesel: the month's balance with its A and
// B parts and ICMS worked out by hand, the supplier pass by CFOP and
// destination, the shares and their merge rules, the closing stock by
// supplier and the next month's stocks.

#include "GeracaoTeste.h"
#include "QNGerarA1M.h"
#include "QNGetEstM.h"
#include "QNGetMovReg45.h"

namespace {

const char* S1 = "11111111000111";  // supplier of the opening stock
const char* S2 = "22222222000122";  // refinery of the month's entry
const char* C1 = "33333333000133";  // distributor in the own state
const char* C2 = "44444444000144";  // station in SP

} // namespace

class TAnexo1MTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        Referencia("TBPBX", {{"PRODUTO", "DSL"}, {"PERCBX", 12}});
        // volume correction of MG: f = 0.8, so (1 - f) / f = 0.25
        Insere(Gst(), "TBFCV", {{"UF", "MG"}, {"DTINICIO", QDate(2023, 1, 1)}, {"DTFIM", QDate(2023, 12, 31)},
                                {"FATORDSL", 0.8}, {"FATORGSL", 0.8}});
        ForCli(S2, "222", "SP", "REFINARIA", "REF");
        ForCli(C1, "333", "MG", "DISTRIBUIDORA MG", "DIS");
        ForCli(C2, "444", "SP", "POSTO SP", "PRV");
    }
    void Linha45(const char* cnpj, const char* ie, const char* uf, const char* cfop, double qtd, double qtdA,
                 double qtdB, double icmsA, double icmsB, const TListaParams& outros = {})
    {
        TListaParams v {{"MESANOAPU", "062023"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf},
                        {"DTEMISSAO", QDate(2023, 6, 10)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", "77"},
                        {"CFOP", cfop}, {"PRODUTO", "420105001"}, {"QTD", qtd}, {"QTDA", qtdA}, {"QTDB", qtdB},
                        {"ALIQADREM", 0.9}, {"VLRICMSA", icmsA}, {"VLRICMSB", icmsB}, {"INFICMS", 1}};
        v += outros;
        Insere(Pri(), "TB45", v);
    }
    // The runner's readers, then annex I-M.
    TContextoGeracao& Gera(const QString& mes = QStringLiteral("062023"))
    {
        TContextoGeracao& ctx = ContextoM(mes);
        TClaGetMovReg45(ctx).Execute();
        EXPECT_TRUE(TClaGetEstM(ctx).Execute());
        TClaGerarA1M(ctx).Execute();
        return ctx;
    }
    // A supplier table made from seeds of DSM (closing stock QtdEF) and the
    // month's lines.
    QStringList Fornecedores(const QList<TRegEstFornec>& sementes, double qtdEF, double eiTransf = 0)
    {
        TContextoGeracao& ctx = ContextoM("062023");
        for (TRegEstFornec s : sementes) {
            s.Produto = "DSM";
            ctx.GerarVar.RegEstFornec.push_back(s);
        }
        const int i = ctx.GerarVar.IndiceMyReg("DSM");
        ctx.GerarVar.MyReg[size_t(i)].QtdEF = qtdEF;
        ctx.GerarVar.MyReg[size_t(i)].QtdEITransf = eiTransf;
        TClaGerarA1M g(ctx);
        g.ApurarFornecedores("DSM", i);
        QStringList r;
        for (const TLinhaFornecedor& l : g.Fornecedores().Linhas())
            r << QStringList {l.CNPJ, l.IE, l.TIPOICMS, QString::number(l.TOTDISP, 'f', 3),
                              QString::number(l.PROPORCAO, 'f', 7), QString::number(l.QTDEF, 'f', 3)}
                     .join(u'|');
        return r;
    }
    static TRegEstFornec Semente(const char* cnpj, double qtd, const char* ie = "1")
    {
        TRegEstFornec s;
        s.CNPJ = cnpj;
        s.IE = ie;
        s.UF = "SP";
        s.TipoIcms = "1";
        s.Qtd = qtd;
        return s;
    }
};

TEST_F(TAnexo1MTeste, MesDeDieselCalculadoAMao)
{
    const QDate ini(2023, 5, 31);
    Insere(Pri(), "TBEST", {{"PRODUTO", "DSL"}, {"DTESTOQUE", ini}, {"QTD", 1000}, {"VLRICMS", 880}});
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "DSL"}, {"DTESTOQUE", ini}, {"TIPOICMS", "1"}, {"QTD", 1000},
                              {"CNPJFORNEC", S1}, {"IEFORNEC", "111"}, {"UFFORNEC", "SP"}});
    Insere(Pri(), "TBVAREST", {{"PRODUTO", "DSL"}, {"MESANO", "062023"}, {"PERDAGANHO", "P"}, {"QTD", 10}});
    Linha45(S2, "222", "SP", "2102", 2000, 2000, 272.727, 1800, 0);                  // entry, corrected by 25 %
    Linha45(C1, "333", "MG", "5102", 1500, 1320, 180, 1200, 50);                     // own state, DIS to DIS
    Linha45(C2, "444", "SP", "6102", 400, 352, 48, 0, 0);                            // SP
    Linha45(C2, "444", "SP", "6667", 100, 88, 12, 0, 0, {{"UFCONSUMO", "RJ"}});      // consumed in RJ
    Linha45(C2, "444", "SP", "7101", 50, 44, 6, 0, 0);                               // abroad

    TContextoGeracao& ctx = Gera();
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER"),
              QStringList {"0001|1M|DSL||MG"});
    // opening: B = 1000 x 0.12 / 0.88; ICMS 880 over 1000 : 0.3333 x 136.364.
    // entries 2000 + correction 500 (B 68.182); exits 2050 (A 1804, B 246);
    // loss 10 (B 1.364); MedPond = 2641.742790 / 3000 = 0.880581 (stored 0.8806);
    // closing A 1686, B 229.909; VIBEF = 229.909 x 0.880581 x 0.3333
    EXPECT_EQ(Linhas(Temp(), "SELECT QTDEI, QTDAEI, QTDBEI, VIAEI, VIBEI, QTDCV, QTDACV, QTDBCV, QTDTOTDIS, "
                             "QTDATOTDIS, QTDBTOTDIS, VIATOTDIS, VIBTOTDIS, MEDPOND FROM TBA1MQ1"),
              QStringList {"1000|1000|136,364|841,74|38,26|500|500|68,182|3500|3500|477,272|2641,74|38,26|0,8806"});
    EXPECT_EQ(Linhas(Temp(), "SELECT QTDSAI, QTDASAI, QTDBSAI, VIASAI, VIBSAI, QTDTOTSAI, QTDPERDA, QTDAPERDA, "
                             "QTDBPERDA, VIAPERDA, VIBPERDA, QTDEF, QTDAEF, QTDBEF, VIAEF, VIBEF FROM TBA1MQ1"),
              QStringList {"2050|1804|246|1200|50|2050|10|10|1,364|8,81|0,4|1440|1686|229,909|1484,66|67,48"});
    // shares 28.571428 and 71.428572 of 3500 (the entry corrected to 2500)
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJ, IE, UF, TIPOICMS, QTDEI, QTDENT, TOTDISP, PROPORCAO, QTDEF FROM TBA1MQ2"),
              (QStringList {"11111111000111|111|SP|1|1000|0|1000|28,571429|481,714",
                            "22222222000122|222|SP|1|0|2500|2500|71,428572|1204,286"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJIEUF, PRODNF, PRODUTO, CFOP, QTD, QTDB, ALIQADREM FROM TBA1MQ3D"),
              QStringList {"22222222000122222SP|420105001|DSL|2102|2000|272,727|0,9"});
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJ, RAZSOCIAL FROM TBA1MQ3H"), QStringList {"22222222000122|REFINARIA"});
    // own state from the kinds (DIS to DIS: CON), the others by state, EX last
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTD, QTDA FROM TBA1MQ4"),
              (QStringList {"MG|1500|1320", "RJ|100|88", "SP|400|352", "EX|50|44"}));
    // the work area for II-M and III-M: ICMS of B = 0.9 x QTDB x 0.3333
    const TRegProd& sp = ctx.GerarVar.MyRegSaiUF[25].Produtos[0];
    EXPECT_EQ(ctx.GerarVar.MyRegSaiUF[25].UF, "SP");
    EXPECT_EQ(QString::number(sp.VlrIcmsB, 'f', 4), "14.3986");

    const QDate fim(2023, 6, 30);
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD, VLRICMS FROM TBEST WHERE DTESTOQUE = :D", {{"D", fim}}),
              QStringList {"DSL|1686|1552,14"});
    EXPECT_EQ(Linhas(Pri(), "SELECT CNPJFORNEC, TIPOICMS, QTD FROM TBESTFO WHERE DTESTOQUE = :D ORDER BY CNPJFORNEC",
                     {{"D", fim}}),
              (QStringList {"11111111000111|1|481,714", "22222222000122|1|1204,286"}));
    // the next month accepts the stocks written
    TContextoGeracao& julho = ContextoM("072023");
    EXPECT_TRUE(TClaGetEstM(julho).Execute());
    EXPECT_EQ(julho.GerarVar.EstIni[0].Qtd, 1686);
}

TEST_F(TAnexo1MTeste, PartilhaEntreFornecedores)
{
    const struct {
        const char* Caso;
        QList<TRegEstFornec> Sementes;
        double EstoqueFinal;
        double EITransf;
        QStringList Esperado;
    } casos[] = {
        {"três iguais: o primeiro leva o que falta",
         {Semente("A", 100), Semente("B", 100), Semente("C", 100)},
         100,
         0,
         {"A|1|1|100.000|33.3333340|33.334", "B|1|1|100.000|33.3333333|33.333", "C|1|1|100.000|33.3333333|33.333"}},
        {"abaixo de 1 % vai para o maior", {Semente("A", 995), Semente("B", 5)}, 500, 0,
         {"A|1|1|1000.000|100.0000000|500.000"}},
        {"abaixo de 10 % sem entradas fica",
         {Semente("A", 950), Semente("B", 50)},
         1000,
         0,
         {"A|1|1|950.000|95.0000000|950.000", "B|1|1|50.000|5.0000000|50.000"}},
        {"abaixo de 10 % sem entradas vai para o maior quando o estoque veio por transferência",
         {Semente("A", 950), Semente("B", 50)},
         1000,
         1,
         {"A|1|1|1000.000|100.0000000|1000.000"}},
        {"sem fornecedor: uma linha vazia leva o estoque", {}, 12.3456, 0, {"|||0.000|0.0000000|12.346"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Fornecedores(c.Sementes, c.EstoqueFinal, c.EITransf), c.Esperado) << c.Caso;
}

TEST_F(TAnexo1MTeste, EntradasPorTransferenciaEChaveQueComecaOutra)
{
    const auto linha = [this](const char* cnpj, const char* ie, const char* cfop, double qtd) {
        Insere(Pri(), "TB45", {{"MESANOAPU", "062023"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", "SP"},
                               {"CFOP", cfop}, {"PRODUTO", "420201001"}, {"QTD", qtd}, {"QTDA", qtd}, {"INFICMS", 1}});
    };
    // 8 % received only by transfer: merged into the largest
    linha("B", "2", "1659", 80);
    EXPECT_EQ(Fornecedores({Semente("A", 920)}, 100), QStringList {"A|1|1|1000.000|100.0000000|100.000"});
    // 12 %: stays
    Executa(Pri(), "DELETE FROM TB45");
    linha("B", "2", "2659", 120);
    EXPECT_EQ(Fornecedores({Semente("A", 880)}, 100),
              (QStringList {"A|1|1|880.000|88.0000000|88.000", "B|2|1|120.000|12.0000000|12.000"}));
    // a supplier whose registration begins another's is another supplier
    Executa(Pri(), "DELETE FROM TB45");
    linha("1234", "45", "1102", 500);
    EXPECT_EQ(Fornecedores({Semente("12345", 500, "456")}, 100),
              (QStringList {"1234|45|1|500.000|50.0000000|50.000", "12345|456|1|500.000|50.0000000|50.000"}));
}
