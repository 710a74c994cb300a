// Annex VIII: an ethanol instance worked out by hand (pure-product balance,
// both blend sections with their allocation, every quadro, the invoice store
// rewritten for the next annexes, the next month's stocks); the allocation
// as a table of cases; the periods; the TRR, free-trade-area and rate rules.

#include "GeracaoTeste.h"
#include "QNClaNF.h"
#include "QNGerarA8.h"
#include "QNGerarAnexoA.h"
#include "QNNumeric.h"

namespace {

const char* const CNPJA = "11444777000161";  // refinery in SP
const char* const CNPJB = "22333444000155";  // distributor in MG
const char* const CNPJD = "55666777000188";  // filling station in SP
const char* const CNPJR = "33444555000166";  // buyer in RJ

TListaParams De(const char* cnpj, const char* uf)
{
    return {{"CNPJ", cnpj}, {"IE", QString::fromLatin1(cnpj).left(9)}, {"UF", uf}};
}

} // namespace

class TAnexo8Teste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        ForCli(CNPJA, "114447770", "SP", "REFINARIA SP", "REF");
        ForCli(CNPJB, "223334440", "MG", "DISTRIBUIDORA MG", "DIS");
        Referencia("TBPAEAC", {{"PRODUTO", "GSL"}, {"PERCAEAC", 27}});
        Referencia("TBPAEAC", {{"PRODUTO", "GSP"}, {"PERCAEAC", 25}});
        Referencia("TBPBX", {{"PRODUTO", "DSL"}, {"PERCBX", 10}});
        Referencia("TBPBX", {{"PRODUTO", "S10"}, {"PERCBX", 10}});
    }
    // A register-40 line of the month, emitted on the 20th.
    void Linha(const QString& mes, const char* numnf, const char* cfop, const char* produto, double qtd,
               TListaParams extra)
    {
        extra += {{"NUMNF", numnf}, {"CFOP", cfop}, {"PRODUTO", produto}, {"QTD", qtd},
                  {"DTEMISSAO", QDate(mes.right(4).toInt(), mes.left(2).toInt(), 20)}};
        NF40(mes, extra);
    }
    // Section Q21 of the ethanol totals of 05/2023 for the given lines
    // (entries from SP, entries from MG, exits to SP), then the lines go.
    QString Alocacao(double externa, double interna, double saida)
    {
        if (externa > 0)
            Linha("052023", "1", "2102", "62154", externa, De(CNPJA, "SP"));
        if (interna > 0)
            Linha("052023", "2", "1102", "62154", interna, De(CNPJB, "MG"));
        if (saida > 0)
            Linha("052023", "3", "6102", "62154", saida, De(CNPJD, "SP"));
        TContextoGeracao& ctx = ContextoA("052023");
        TClaGerarA8 a8(ctx);
        a8.SetLayout2016(true);
        a8.GetTotais("AEA");
        const TRecSecaoA8& s = a8.Secao(TClaGerarA8::SecaoQ21);
        const QString r = QStringList {FloatToStrPonto(3, s.Tercei.QtdGasC), FloatToStrPonto(3, s.Tran02.QtdGasC),
                                       FloatToStrPonto(3, s.Propri.QtdGasC), FloatToStrPonto(6, s.Propor),
                                       FloatToStrPonto(3, s.Propri.QtdAEAMist)}
                              .join(u'|');
        Ctx.reset();
        Executa(Pri(), "DELETE FROM TBNF");
        return r;
    }
};

TEST_F(TAnexo8Teste, InstanciaDeEtanolCalculadaAMao)
{
    const QDate abertura(2023, 4, 30);
    Insere(Pri(), "TBEST", {{"PRODUTO", "AEA"}, {"DTESTOQUE", abertura}, {"QTD", 1000}, {"VLRBCST", 3000},
                            {"ALIQMEDIA", 12}, {"VLRICMS", 360}});
    Insere(Pri(), "TBEST", {{"PRODUTO", "GSC"}, {"DTESTOQUE", abertura}, {"QTD", 5000}});
    Insere(Pri(), "TBEST", {{"PRODUTO", "GSP"}, {"DTESTOQUE", abertura}, {"QTD", 200}});
    Insere(Pri(), "TBVAREST", {{"PRODUTO", "AEA"}, {"MESANO", "052023"}, {"PERDAGANHO", "G"}, {"QTD", 10}});
    Referencia("TBREDUCAOBC", {{"UF", "MG"}, {"PRODUTO", "AEA"}, {"REDUCAO", 10}});
    const QString mes = "052023";
    // pure ethanol: from SP at 12 %, 5280 / 0.88 = 6000, ICMS 720; in MG at 25 %
    // with a 10 % reduction, 1500 / 0.75 = 2000 - 200 = 1800, ICMS 450
    Linha(mes, "1", "2102", "99600", 2000, De(CNPJA, "SP") + TListaParams {{"VLRPROD", 5280}});
    Linha(mes, "2", "1102", "99600", 500, De(CNPJB, "MG") + TListaParams {{"VLRPROD", 1500}, {"TABALIQ", 25}});
    // out: 300 to RJ (1320 / 0.88 = 1500, 180), 100 to a distributor in MG
    // (300 / 0.75 = 400, 100), a transfer without quantity (75 / 0.75 = 100, 25)
    Linha(mes, "3", "6102", "99600", 300, De(CNPJR, "RJ") + TListaParams {{"VLRPROD", 1320}});
    Linha(mes, "4", "5102", "99600", 100, De(CNPJB, "MG") + TListaParams {{"VLRPROD", 300}, {"TABALIQ", 25}});
    Linha(mes, "5", "5152", "99600", 0,
          {{"CNPJ", CNPJInf}, {"IE", IEInf}, {"UF", "MG"}, {"VLRPROD", 75}, {"TABALIQ", 25}});
    // gasoline C with 27 % ethanol, gasoline A, premium C with 25 %
    Linha(mes, "6", "2102", "62154", 1000, De(CNPJA, "SP"));  // 730 + 270
    Linha(mes, "7", "1102", "62154", 2000, De(CNPJB, "MG"));  // 1460 + 540
    Linha(mes, "8", "2102", "62006", 4000, De(CNPJA, "SP"));  // pure gasoline: no blend
    Linha(mes, "9", "6102", "62154", 3000, De(CNPJD, "SP"));  // 2190 + 810
    Linha(mes, "10", "5102", "62154", 1000, De(CNPJB, "MG"));  // CONGEN 730 + 270
    Linha(mes, "11", "7101", "62154", 500, {{"CNPJ", ""}, {"IE", ""}, {"UF", "EX"}});  // 365 + 135
    Linha(mes, "12", "2660", "62154", 200, De(CNPJD, "SP"));  // returned: 146 + 54
    Linha(mes, "13", "1102", "62456", 400, De(CNPJB, "MG"));  // Q22: 300 + 100
    Linha(mes, "14", "6102", "62456", 600, De(CNPJR, "RJ"));  // Q22: 450 + 150
    Linha(mes, "15", "6102", "65583", 50, De(CNPJR, "RJ"));   // fuel oil: not annex VIII

    TContextoGeracao& ctx = ContextoA(mes);
    TClaGerarA8(ctx).Execute();

    // only ethanol in 05/2023
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFDESTINO, LOCALIDADE FROM TBHEADER"),
              QStringList {"0001|8|AEA|MG|BELO HORIZONTE"});
    // Q21: net exits 2800 (SP) + 1000 (MG) + 500 (EX) = 4300; closing 5000 + 3000 - 4300 = 3700;
    //   from other states 1000, bought in MG 2000, own blending 1300; 3300 / 4300 = 76.744186 %;
    //   gross exits 4500 with 1215 ethanol: 270, 540, 351
    // Q22: net 600, closing 200 + 400 - 600 = 0; 0, 400, 200, 100 %; gross 600 with 150: 0, 100, 50
    // Q1: entries 2500, base 7800, ICMS 1170; totals 3500, 10800, 1530;
    //   mean value 3.085714, mean rate 14.166667; out 400 + blended 351 + 50;
    //   closing 3500 - 801 + 10 = 2709, base 2709 x 3.085714 = 8359.20, ICMS 1184.22
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJH, IEH, UFH, MESANO, ID, PRODUTO, QTDEI, VLRMEDIOEI, BCEI, ALIQMEDEI, "
                             "VLRICMSEI, QTDENT, BCENT, ICMSENT, TOTQTDENT, TOTBCENT, TOTICMSENT, VLRMEDPOND, "
                             "ALIQMEDPOND, QTDSAI, QTDSAIMIST, TOTQTDSAI, QTDGANHO, QTDPERDA, QTDEF, VLRMEDEF, BCEF, "
                             "ALIQMEDEF, VLRICMSEF FROM TBA8Q1"),
              QStringList {CNPJInf + "|" + IEInf + "|MG|052023|0001|AEA|1000|3|3000|12|360|2500|7800|1170|3500|10800|"
                           "1530|3,085714|14,166667|400|401|801|10|0|2709|3,085714|8359,2|14,17|1184,22"});

    const QString q2 = "SELECT TIPO, UF, CNPJ, QTDGASC, QTDGASA, QTDAEAMIST FROM TBA8Q2 WHERE TIPOQUADRO = :Q "
                       "AND (TIPO <> '' OR UF IN ('SP', 'EX', 'RJ'))";
    EXPECT_EQ(Linhas(Temp(), q2, {{"Q", "Q21"}}),
              (QStringList {"EI|||5000|0|0", "ENTRA|||3000|6190|810", "CNPJ|SP|11444777000161|1000|4730|270",
                            "CNPJ|MG|22333444000155|2000|1460|540", "TRANSF|||0|0|0", "CONGEN|||1000|730|270",
                            "OUTRAS|||0|0|0", "|RJ||0|0|0", "|SP||2800|2044|756", "|EX||500|365|135",
                            "TERCEI|||1000|0|270", "TRAN02|||2000|0|540", "PROPRI|||1300|0|351",
                            "PROPOR|||76,744|0|0"}));
    EXPECT_EQ(Linhas(Temp(), q2, {{"Q", "Q22"}}),
              (QStringList {"EI|||200|0|0", "ENTRA|||400|300|100", "CNPJ|MG|22333444000155|400|300|100",
                            "TRANSF|||0|0|0", "CONGEN|||0|0|0", "OUTRAS|||0|0|0", "|RJ||600|450|150",
                            "|SP||0|0|0", "|EX||0|0|0", "TERCEI|||0|0|0", "TRAN02|||400|0|100",
                            "PROPRI|||200|0|50", "PROPOR|||100|0|0"}));
    // every other state has its row (26 and EX), the suppliers of each section theirs
    EXPECT_EQ(Linhas(Temp(), "SELECT TIPOQUADRO, COUNT(*) FROM TBA8Q2 GROUP BY TIPOQUADRO"),
              (QStringList {"Q21|38", "Q22|37"}));

    // Q3: SP 810 - 54 = 756 x 76.744186 % = 580.186, base x 3.085714 = 1790.29, ICMS at 14.166667 % 253.62;
    //   RJ 150 x 100 % = 150, 462.86, 65.57; nothing for EX
    EXPECT_EQ(Linhas(Temp(), "SELECT TIPOQUADRO, UF, PRODUTO, QTDAEAMIST, QTDPROP, VLRMEDIO, VLRBC, ALIQMEDIA, VLRICMS "
                             "FROM TBA8Q3"),
              (QStringList {"Q21|SP|AEA|756|580,186|3,085714|1790,29|14,17|253,62",
                            "Q22|RJ|AEA|150|150|3,085714|462,86|14,17|65,57"}));

    // Q4: every pure-ethanol line, entries and exits; a zero quantity has unit value 0
    EXPECT_EQ(Linhas(Temp(), "SELECT NUMNF, CNPJ, UF, DTEMISSAO, CFOP, QTD, VLRUNIT, VLROPE, VLRBCST, ALIQICMS, "
                             "VLRICMSST FROM TBA8Q4D ORDER BY NUMNF"),
              (QStringList {"1|11444777000161|SP|20/05/2023|2102|2000|2,64|5280|6000|12|720",
                            "2|22333444000155|MG|20/05/2023|1102|500|3|1500|1800|25|450",
                            "3|33444555000166|RJ|20/05/2023|6102|300|4,4|1320|1500|12|180",
                            "4|22333444000155|MG|20/05/2023|5102|100|3|300|400|25|100",
                            "5|" + CNPJInf + "|MG|20/05/2023|5152|0|0|75|100|25|25"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJ, UF, RAZSOCIAL FROM TBA8Q4H ORDER BY CNPJ"),
              (QStringList {CNPJInf + "|MG|", "11444777000161|SP|REFINARIA SP",
                            "22333444000155|MG|DISTRIBUIDORA MG", "33444555000166|RJ|"}));
    // the store's lines carry the new base and ICMS for the annexes that follow
    const TTabelaNF& vt = ctx.ClaNF->VT40();
    const int cNum = vt.Coluna("NUMNF"), cBC = vt.Coluna("VLRBCST"), cIcms = vt.Coluna("VLRICMSST");
    QStringList store;
    for (int l = 0; l < 5; ++l)
        store << vt.AsString(l, cNum) + "|" + FloatToStrPonto(2, vt.AsFloat(l, cBC)) + "|"
                     + FloatToStrPonto(2, vt.AsFloat(l, cIcms));
    EXPECT_EQ(store, (QStringList {"1|6000.00|720.00", "2|1800.00|450.00", "3|1500.00|180.00", "4|400.00|100.00",
                                   "5|100.00|25.00"}));
    EXPECT_EQ(Linhas(Pri(), "SELECT DISTINCT VLRBCST FROM TBNF"), QStringList {"0"});

    // Q6: the kinds always, then the other states
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, TIPO, QTDAEA FROM TBA8Q6"),
              (QStringList {"|TRANSF|0", "|CONGEN|100", "|OUTRAS|0", "RJ||300"}));
    // next month's stocks of the ethanol and of its gasoline C
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD, VLRBCST, QTDTRANSF, ALIQMEDIA, VLRICMS FROM TBEST "
                            "WHERE DTESTOQUE = '2023-05-31' ORDER BY PRODUTO"),
              (QStringList {"AEA|2709|8359,2|0|14,17|1184,22", "GSC|3700|0|0|0|0"}));

    // a second run of the month replaces the stocks
    Ctx.reset();
    TContextoGeracao& outra = ContextoA(mes);
    TClaGerarA8(outra).Execute();
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, COUNT(*) FROM TBEST WHERE DTESTOQUE = '2023-05-31' GROUP BY PRODUTO"),
              (QStringList {"AEA|1", "GSC|1"}));
}

TEST_F(TAnexo8Teste, AlocacaoDasSaidasLiquidas)
{
    // entries from other states, entries in MG, exits: third parties, bought
    // in MG, own blending, percent of the last two, their ethanol part
    EXPECT_EQ(Alocacao(1000, 500, 800), "800.000|0.000|0.000|0.000000|0.000");  // all from other states
    EXPECT_EQ(Alocacao(300, 500, 1000), "300.000|500.000|200.000|70.000000|54.000");
    EXPECT_EQ(Alocacao(0, 0, 600), "0.000|0.000|600.000|100.000000|162.000");
    EXPECT_EQ(Alocacao(400, 400, 0), "0.000|0.000|0.000|0.000000|0.000");  // no exits
    EXPECT_EQ(Alocacao(1000, 2000, 900), "900.000|0.000|0.000|0.000000|0.000");
    // a third of 3: 66.666667 %
    EXPECT_EQ(Alocacao(1, 1, 3), "1.000|1.000|1.000|66.666667|0.270");
}

TEST_F(TAnexo8Teste, PeriodosECamadas)
{
    const QDate abertura(2016, 6, 30);
    Insere(Pri(), "TBEST", {{"PRODUTO", "BXD"}, {"DTESTOQUE", abertura}, {"QTD", 700}});
    Insere(Pri(), "TBEST", {{"PRODUTO", "DSL"}, {"DTESTOQUE", abertura}, {"QTD", 0}});
    // before 08/2016: one section, no allocation; biodiesel first, after annex I
    Linha("072016", "1", "2102", "64432", 100, De(CNPJA, "SP") + TListaParams {{"VLRPROD", 88}});
    Linha("072016", "2", "6102", "64475", 1000, De(CNPJD, "SP") + TListaParams {{"VLRBCST", 1}});  // 900 + 100
    TContextoGeracao& ctx = ContextoA("072016");
    ASSERT_TRUE(TClaGerarAnexoA().Execute(ctx)) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO FROM TBHEADER WHERE ANEXO = '8' ORDER BY ID"),
              (QStringList {"0002|B00", "0003|AEA"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, TIPOQUADRO, COUNT(*) FROM TBA8Q2 GROUP BY ID, TIPOQUADRO"),
              (QStringList {"0002|Q2|36", "0003|Q2|36"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT TIPO, QTDGASC, QTDGASA, QTDAEAMIST FROM TBA8Q2 WHERE ID = '0002' AND "
                             "(TIPO IN ('EI', 'TERCEI', 'PROPRI', 'PROPOR') OR UF = 'SP')"),
              (QStringList {"EI|700|0|0", "|1000|900|100", "TERCEI|0|0|0", "PROPRI|0|0|0", "PROPOR|0|0|0"}));
    // the biofuel is there, without a proportion
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, UF, QTDAEAMIST, QTDPROP, VLRBC FROM TBA8Q3"),
              QStringList {"0002|SP|100|0|0"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, COUNT(*) FROM TBA8Q6 GROUP BY ID"), (QStringList {"0002|3", "0003|3"}));
    // each instance lists only its own counterparts
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ FROM TBA8Q4H"), QStringList {"0002|11444777000161"});
    // diesel B closes at 700 - 1000; nothing sold pure: B100 closes at what came in
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD, VLRBCST FROM TBEST WHERE DTESTOQUE = '2016-07-31' "
                            "AND PRODUTO <> 'DSL' ORDER BY PRODUTO"),
              (QStringList {"AEA|0|0", "B00|100|100", "BXD|-300|0", "GSC|0|0"}));
    Ctx.reset();

    // from 06/2023 no annex VIII; in 05/2023 only ethanol; a month without a
    // pure-biofuel line has none, whatever its stocks
    Linha("062023", "1", "2102", "99600", 10, De(CNPJA, "SP"));
    Linha("052023", "1", "2102", "64432", 10, De(CNPJA, "SP"));
    Insere(Pri(), "TBEST", {{"PRODUTO", "AEA"}, {"DTESTOQUE", QDate(2023, 3, 31)}, {"QTD", 50}});
    Linha("042023", "1", "2102", "62154", 10, De(CNPJA, "SP"));
    QStringList headers;
    for (const char* mes : {"062023", "052023", "042023"}) {
        TContextoGeracao& c = ContextoA(mes);
        TClaGerarA8(c).Execute();
        headers += Linhas(Temp(), "SELECT MESANO, PRODUTO FROM TBHEADER");
        Ctx.reset();
    }
    EXPECT_EQ(headers, QStringList {"052023|AEA"});
}

TEST_F(TAnexo8Teste, TRRZonaFrancaEAliquotaMedia)
{
    Linha("052023", "1", "2102", "99600", 100, De(CNPJA, "SP") + TListaParams {{"VLRPROD", 88}});
    Linha("052023", "2", "6102", "62154", 1000, De(CNPJD, "SP"));
    const auto totais = [this](const QString& uf, const QString& municipio, const QString& categoria) {
        Informante.UF = uf;
        Informante.Municipio = municipio;
        Informante.Categoria = categoria;
        TContextoGeracao& ctx = ContextoA("052023");
        TClaGerarA8 a8(ctx);
        a8.SetLayout2016(true);
        a8.GetTotais("AEA");
        const TQuadro1A8& q = a8.Quadro1();
        return QStringList {FloatToStrPonto(2, q.QTDENT), FloatToStrPonto(2, q.BCENT), FloatToStrPonto(2, q.ICMSENT),
                            FloatToStrPonto(3, q.QTDEF)}
            .join(u'|');
    };
    // 88 / 0.88 = 100, ICMS 12; no gasoline C bought: the 270 of ethanol
    // in what was sold was blended here and leaves the stock
    EXPECT_EQ(totais("MG", "BELO HORIZONTE", "DIS"), "100.00|100.00|12.00|-170.000");
    Ctx.reset();
    EXPECT_EQ(totais("MG", "BELO HORIZONTE", "TRR"), "0.00|0.00|0.00|0.000");
    Ctx.reset();
    // in a free-trade area the rate is 0
    EXPECT_EQ(totais("AM", "MANAUS", "DIS"), "100.00|88.00|0.00|-170.000");
    Ctx.reset();

    // nothing bought: quadro 3 falls back on the reference average value and
    // on the interstate rate, 0 for an informant in AM
    Executa(Pri(), "DELETE FROM TBNF WHERE NUMNF = '1'");
    Linha("052023", "1", "5102", "99600", 10, De(CNPJB, "MG"));
    Referencia("TBVMED", {{"UF", "AM"}, {"PRODUTO", "AEA"}, {"VLRMEDIO", 2.5}});
    TContextoGeracao& ctx = ContextoA("052023");
    TClaGerarA8(ctx).Execute();
    EXPECT_EQ(Linhas(Temp(), "SELECT VLRMEDPOND, ALIQMEDPOND FROM TBA8Q1"), QStringList {"0|0"});
    // 270 x 100 % x 2.5 = 675
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTDAEAMIST, QTDPROP, VLRMEDIO, VLRBC, ALIQMEDIA, VLRICMS FROM TBA8Q3"),
              QStringList {"SP|270|270|2,5|675|0|0"});
}

TEST_F(TAnexo8Teste, AliquotaMediaDe100OuMaisGravadaComoZero)
{
    // an opening stock whose ICMS exceeds its base: mean rate 150 %
    Insere(Pri(), "TBEST", {{"PRODUTO", "AEA"}, {"DTESTOQUE", QDate(2023, 4, 30)}, {"QTD", 100}, {"VLRBCST", 200},
                            {"ALIQMEDIA", 150}, {"VLRICMS", 300}});
    Linha("052023", "1", "5102", "99600", 40, De(CNPJB, "MG"));
    TContextoGeracao& ctx = ContextoA("052023");
    TClaGerarA8(ctx).Execute();
    // 60 left at 2.00: base 120, ICMS 150 % of it
    EXPECT_EQ(Linhas(Temp(), "SELECT ALIQMEDPOND, QTDEF, BCEF, ALIQMEDEF, VLRICMSEF FROM TBA8Q1"),
              QStringList {"150|60|120|0|180"});
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD, VLRBCST, ALIQMEDIA, VLRICMS FROM TBEST WHERE PRODUTO = 'AEA' "
                            "AND DTESTOQUE = '2023-05-31'"),
              QStringList {"60|120|0|180"});
}

TEST_F(TAnexo8Teste, CanceladoNaoGravaInstanciaNemEstoques)
{
    // partial totals would become the next month's opening stocks
    Linha("052023", "1", "2102", "99600", 100, De(CNPJA, "SP") + TListaParams {{"VLRPROD", 88}});
    TContextoGeracao& ctx = ContextoA("052023");
    VarGlobal.IsCancelado = true;
    TClaGerarA8(ctx).Execute();
    VarGlobal.IsCancelado = false;
    EXPECT_EQ(Linhas(Temp(), "SELECT COUNT(*) FROM TBHEADER"), QStringList {"0"});
    EXPECT_EQ(Linhas(Pri(), "SELECT COUNT(*) FROM TBEST WHERE DTESTOQUE = '2023-05-31'"), QStringList {"0"});
}

TEST_F(TAnexo8Teste, GeracaoDoMesCopiaOAnexoParaOInformante)
{
    // the month run with the ad-valorem runner: annex VIII reaches the
    // informant's database, where the annex views read it
    Linha("052023", "1", "2102", "99600", 100, De(CNPJA, "SP") + TListaParams {{"VLRPROD", 88}});
    ExecutorA->Acao = [](TContextoGeracao& ctx) { return TClaGerarAnexoA().Execute(ctx); };
    ASSERT_EQ(Gera("052023"), TResultadoGeracao::Gerado) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Pri(), "SELECT H.ANEXO, H.PRODUTO, Q.QTDENT, Q.BCENT, Q.ICMSENT FROM TBHEADER H "
                            "JOIN TBA8Q1 Q ON Q.MESANO = H.MESANO AND Q.ID = H.ID WHERE H.MESANO = '052023'"),
              QStringList {"8|AEA|100|100|12"});
    EXPECT_EQ(Linhas(Pri(), "SELECT COUNT(*) FROM TBA8Q2 WHERE MESANO = '052023'"), QStringList {"72"});
}
