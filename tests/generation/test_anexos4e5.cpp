// Annexes IV and V: the interstate biofuel purchases of one month worked out
// by hand through both generators (rates, bases, the rewritten invoice
// store, the suppliers' shares, others' operations, quadro 5 by supplier
// type and category), the free-trade-area informant, the periods, and both
// annexes from the ad-valorem runner.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNClaNF.h"
#include "QNGerarA4.h"
#include "QNGerarA5.h"
#include "QNGerarAnexoA.h"
#include "TClaEncherCTB.h"

namespace {

const char* const CNPJA = "11444777000161";  // refinery in SP
const char* const CNPJE = "44555666000177";  // ethanol plant in RJ
const char* const CNPJF = "77888999000100";  // biodiesel plant in PR
const char* const CNPJI = "66777888000199";  // importer in RJ

} // namespace

class TAnexos4e5Teste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        ForCli(CNPJA, "110042490114", "SP", "REFINARIA SP", "REF");
        ForCli(CNPJE, "77001234", "RJ", "USINA RJ", "USI");
        ForCli(CNPJF, "1234567850", "PR", "USINA PR", "USI");
        ForCli(CNPJI, "99001122", "RJ", "IMPORTADORA RJ", "IMP");
    }
    static void Linha(const QString& mes, const char* numnf, const char* cfop, const char* produto, double qtd,
                      double vlrProd, const char* cnpj, const char* ie, const char* uf)
    {
        NF40(mes, {{"NUMNF", numnf}, {"CFOP", cfop}, {"PRODUTO", produto}, {"QTD", qtd}, {"VLRPROD", vlrProd},
                   {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}});
    }
    // The month's biofuel lines: AEA from SP (and a return to it), an
    // imported AEA from RJ, B00 from PR; and lines neither annex lists.
    static void Compras(const QString& mes)
    {
        Linha(mes, "1", "2102", "99600", 1000, 2640, CNPJA, "110042490114", "SP");
        Linha(mes, "2", "6202", "99600", 100, 264, CNPJA, "110042490114", "SP");  // returned purchase
        Linha(mes, "3", "2102", "99610", 500, 960, CNPJE, "77001234", "RJ");      // imported: 4 %
        Linha(mes, "4", "2102", "64432", 2000, 8800, CNPJF, "1234567850", "PR");
        Linha(mes, "5", "1102", "99600", 50, 100, "22333444000155", "0620000000001", "MG");  // own state
        Linha(mes, "6", "3102", "99600", 50, 100, "", "", "EX");                             // abroad
        Linha(mes, "7", "2202", "99600", 50, 100, CNPJA, "110042490114", "SP");  // returned entry
        Linha(mes, "8", "2X02", "99600", 50, 100, CNPJA, "110042490114", "SP");  // CFOP not a number
        Linha(mes, "9", "2102", "62154", 50, 100, CNPJA, "110042490114", "SP");  // gasoline
    }
    // Annex I's suppliers of gasoline: an importer of type 0 (40 %), the
    // refinery of type 1 (60 %), and one with nothing available.
    void FornecedoresGSL()
    {
        const auto a1 = [this](const char* cnpj, const char* ie, const char* uf, const char* tipo, double prop,
                               double disp) {
            Insere(Temp(), "TBA1Q2", {{"MESANO", "032023"}, {"ID", "0099"}, {"PRODUTO", "GSL"}, {"CNPJ", cnpj},
                                      {"IE", ie}, {"UF", uf}, {"TIPOICMS", tipo}, {"PROPORCAO", prop},
                                      {"TOTDISP", disp}});
        };
        a1(CNPJI, "99001122", "RJ", "0", 40, 400);
        a1(CNPJA, "110042490114", "SP", "1", 60, 600);
        a1(CNPJA, "110042490114", "SP", "1", 10, 100);  // the same entry again: the first stays
        a1("99999999000191", "1", "SP", "1", 0, 0);
    }
    // Operations of others with AEA bought in SP, to the informant's state
    // and to GO; one of another month from BA.
    void OperacoesOutros()
    {
        const auto op = [this](const char* mes, const char* origem, const char* emitente, const char* cnpjPR,
                               double qtd, double bc, double aliq) {
            Insere(Pri(), "TBOCPR", {{"MESANO", mes}, {"PRODUTO", "AEA"}, {"UFORIGEM", origem},
                                     {"UFEMITENTE", emitente}, {"CNPJPR", cnpjPR}, {"QTD", qtd}, {"VLRBC", bc},
                                     {"ALIQICMS", aliq}});
        };
        op("032023", "SP", "MG", "12345678000195", 200, 500, 12);
        op("032023", "SP", "GO", "98765432000198", 300, 1000, 7);
        op("032023", "SP", "RS", "98765432000198", 0, 1000, 7);  // no quantity
        op("022023", "BA", "MG", "12345678000195", 300, 1000, 7);
    }
    static TSelRegForCli RefinariaMG()
    {
        TSelRegForCli r;
        GetRefinariaUF("MG", r, "032023");
        return r;
    }
};

TEST_F(TAnexos4e5Teste, CompraInterestadualCalculadaAMao)
{
    Compras("032023");
    OperacoesOutros();
    TContextoGeracao& ctx = ContextoA("032023");
    FornecedoresGSL();
    TClaGerarA4(ctx).Execute();

    // IV: B00 before AEA, states in table order
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|4|B00|PR|MG", "0002|4|AEA|RJ|MG", "0003|4|AEA|SP|MG"}));
    // SP to MG 12 %: 2640 / 0.88 = 3000, ICMS 360; the return 264 -> 300, 36,
    // negative with its unit value positive; RJ imported 4 %: 960 / 0.96 = 1000, 40;
    // PR to MG 12 %: 8800 / 0.88 = 10000, 1200
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, IE, UF, DTEMISSAO, NUMNF, CFOP, QTD, VLRUNIT, VLROPE, VLRBCST, "
                             "ALIQICMS, VLRICMSST FROM TBA4Q2D ORDER BY ID, NUMNF"),
              (QStringList {"0001|77888999000100|1234567850|PR|20/03/2023|4|2102|2000|4,4|8800|10000|12|1200",
                            "0002|44555666000177|77001234|RJ|20/03/2023|3|2102|500|1,92|960|1000|4|40",
                            "0003|11444777000161|110042490114|SP|20/03/2023|1|2102|1000|2,64|2640|3000|12|360",
                            "0003|11444777000161|110042490114|SP|20/03/2023|2|6202|-100|2,64|-264|-300|12|-36"}));
    // each instance lists only its own counterparts
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, RAZSOCIAL FROM TBA4Q2H ORDER BY ID"),
              (QStringList {"0001|77888999000100|USINA PR", "0002|44555666000177|USINA RJ",
                            "0003|11444777000161|REFINARIA SP"}));
    // the invoice store carries the rate, base and ICMS-ST; the database does not
    const TTabelaNF& vt = ctx.ClaNF->VT40();
    QStringList store;
    for (int l = 0; l < vt.Count(); ++l)
        store << vt.AsString(l, vt.Coluna("NUMNF")) + "|" + vt.AsString(l, vt.Coluna("TABALIQ")) + "|"
                     + vt.AsString(l, vt.Coluna("VLRBCST")) + "|" + vt.AsString(l, vt.Coluna("VLRICMSST"));
    store.sort();
    EXPECT_EQ(store, (QStringList {"1|12|3000|360", "2|12|300|36", "3|4|1000|40", "4|12|10000|1200", "5|0|0|0",
                                   "6|0|0|0", "7|0|0|0", "8|0|0|0", "9|0|0|0"}));
    EXPECT_EQ(Linhas(Pri(), "SELECT DISTINCT VLRBCST FROM TBNF"), QStringList {"0"});

    TClaGerarA5(ctx).Execute();
    const TSelRegForCli refinaria = RefinariaMG();
    const QString ref = refinaria.CNPJ;
    const QString dest = ref + "|" + refinaria.RazSocial + "|";  // its name, no district
    ASSERT_FALSE(ref.isEmpty());
    // B00 has no diesel supplier in annex I: one instance at 100 % naming the
    // refinery of MG. AEA: BA has only an operation of another month; RJ and
    // SP each give an instance per supplier to MG, SP also to GO.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, UFORIGEM, UFDESTINO, CNPJFOR FROM TBHEADER WHERE ANEXO = '5' "
                             "ORDER BY ID"),
              (QStringList {"0004|B00|PR|MG|" + ref, "0005|AEA|RJ|MG|66777888000199",
                            "0006|AEA|RJ|MG|11444777000161", "0007|AEA|SP|MG|66777888000199",
                            "0008|AEA|SP|GO|66777888000199", "0009|AEA|SP|MG|11444777000161",
                            "0010|AEA|SP|GO|11444777000161"}));
    // the importer supplies; the refinery of MG answers for it. The refinery of
    // type 1 answers for itself.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJDEST, RZDEST, BAIRRODEST, CNPJFOR, RZFOR, UFFOR FROM TBA5Q23 ORDER BY ID"),
              (QStringList {"0004|" + dest + "|||", "0005|" + dest + "|66777888000199|IMPORTADORA RJ|RJ",
                            "0006|11444777000161|REFINARIA SP||11444777000161|REFINARIA SP|SP",
                            "0007|" + dest + "|66777888000199|IMPORTADORA RJ|RJ",
                            "0008|" + dest + "|66777888000199|IMPORTADORA RJ|RJ",
                            "0009|11444777000161|REFINARIA SP||11444777000161|REFINARIA SP|SP",
                            "0010|11444777000161|REFINARIA SP||11444777000161|REFINARIA SP|SP"}));
    // Q1: the seller's net month (SP 900 litres, base 2700, ICMS 324: 12 %)
    //   by the supplier's share; Q2: the operation of others by the same share
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, QUADRO, CNPJ, IE, UF, UFEMITENTE, PROPORCAO, QTDTOTAL, QTDPROP, VLRBC, "
                             "ALIQICMS, VLRICMS FROM TBA5Q4 ORDER BY ID, QUADRO"),
              (QStringList {"0004|1|77888999000100|1234567850|PR|MG|100|2000|2000|10000|12|1200",
                            "0005|1|44555666000177|77001234|RJ|MG|40|500|200|400|4|16",
                            "0006|1|44555666000177|77001234|RJ|MG|60|500|300|600|4|24",
                            "0007|1|11444777000161|110042490114|SP|MG|40|900|360|1080|12|129,6",
                            "0007|2|12345678000195|||MG|40|200|80|200|12|24",
                            "0008|2|98765432000198|||GO|40|300|120|400|7|28",
                            "0009|1|11444777000161|110042490114|SP|MG|60|900|540|1620|12|194,4",
                            "0009|2|12345678000195|||MG|60|200|120|300|12|36",
                            "0010|2|98765432000198|||GO|60|300|180|600|7|42"}));
    // Q5: without suppliers VLR52; the importer of type 0 VLR52; the refinery
    // of type 1 VLR51, to its own and to other states
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, VLR51, VLR52 FROM TBA5Q5 ORDER BY ID"),
              (QStringList {"0004|0|1200", "0005|0|16", "0006|24|0", "0007|0|153,6", "0008|0|28", "0009|230,4|0",
                            "0010|42|0"}));
}

TEST_F(TAnexos4e5Teste, PorPeriodo)
{
    // 05/2023 only AEA, from 06/2023 nothing
    const std::pair<const char*, QStringList> casos[] = {
        {"052023", {"4|AEA|RJ", "4|AEA|SP", "5|AEA|RJ", "5|AEA|SP"}},
        {"062023", {}},
    };
    for (const auto& [mes, esperado] : casos) {
        Compras(mes);
        TContextoGeracao& ctx = ContextoA(mes);
        TClaGerarA4(ctx).Execute();
        TClaGerarA5(ctx).Execute();
        EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, PRODUTO, UFORIGEM FROM TBHEADER ORDER BY ID"), esperado) << mes;
        Executa(Pri(), "DELETE FROM TBNF");
    }
}

TEST_F(TAnexos4e5Teste, MunicipioDeAreaDeLivreComercio)
{
    Linha("032023", "1", "2102", "99600", 1000, 2640, CNPJA, "110042490114", "SP");
    Linha("032023", "2", "2102", "99600", 0, 10, CNPJA, "110042490114", "SP");  // no quantity: no unit value
    TContextoGeracao& ctx = ContextoA("032023");
    ctx.Informante.UF = "AM";
    ctx.Informante.Municipio = "Manaus";
    TClaGerarA4(ctx).Execute();
    TClaGerarA5(ctx).Execute();
    // rate 0: the base is the product's value, no ICMS-ST
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, NUMNF, QTD, VLRUNIT, VLROPE, VLRBCST, ALIQICMS, VLRICMSST FROM TBA4Q2D "
                             "ORDER BY NUMNF"),
              (QStringList {"0001|1|1000|2,64|2640|2640|0|0", "0001|2|0|0|10|10|0|0"}));
    // quantities kept, base, rate and ICMS 0
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, QUADRO, UF, UFEMITENTE, PROPORCAO, QTDTOTAL, QTDPROP, VLRBC, ALIQICMS, "
                             "VLRICMS FROM TBA5Q4"),
              QStringList {"0002|1|SP|AM|100|1000|1000|0|0|0"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, VLR51, VLR52 FROM TBA5Q5"), QStringList {"0002|0|0"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, UFDESTINO FROM TBHEADER ORDER BY ID"), (QStringList {"4|AM", "5|AM"}));
}

TEST_F(TAnexos4e5Teste, DoExecutorAdValorem)
{
    Compras("032023");
    // the products with movement start from a zero stock
    for (const char* p : {"GSL", "AEA", "B00"})
        Insere(Pri(), "TBEST", {{"PRODUTO", p}, {"DTESTOQUE", QDate(2023, 2, 28)}, {"QTD", 0}});
    // an interstate exit needs its base for the run to go on; annex IV recomputes it
    Executa(Pri(), "UPDATE TBNF SET VLRBCST = 1 WHERE NUMNF = '2'");
    TContextoGeracao& ctx = ContextoA("032023");
    ASSERT_TRUE(TClaGerarAnexoA().Execute(ctx)) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER WHERE ANEXO IN ('4', '5') "
                             "ORDER BY ID"),
              (QStringList {"4|B00|PR|MG", "4|AEA|RJ|MG", "4|AEA|SP|MG", "5|B00|PR|MG", "5|AEA|RJ|MG",
                            "5|AEA|SP|MG"}));
    // annex V reads the bases annex IV computed: SP net 2700, ICMS 324
    EXPECT_EQ(Linhas(Temp(), "SELECT QTDTOTAL, VLRBC, ALIQICMS, VLRICMS FROM TBA5Q4 WHERE UF = 'SP'"),
              QStringList {"900|2700|12|324"});

    // copied into the month, each instance is shown by its view
    QList<TRelatorioCapturado> relatorios;
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), "032023",
                             "SELECT * FROM TBHEADER WHERE MESANO = '032023' "
                             "AND ANEXO IN ('4', '5') AND UFORIGEM = 'SP' ORDER BY ID",
                             relatorios));
    ASSERT_EQ(relatorios.size(), 2);
    EXPECT_TRUE(relatorios[0].Linhas().contains(
        "Total dos Recebimentos...................|         900,000 | /////////// |        2.376,00 |        "
        "2.700,00 | /////// |         324,00"));
    const QStringList v = relatorios[1].Linhas();
    EXPECT_TRUE(v.contains("MG      | 11.444.777/0001-61 | 100,000000 |         900,000 |         900,000 |       "
                           "2.700,000|  12,00  |         324,00"));
    EXPECT_TRUE(v.contains(QString::fromUtf8("5.2 IMPOSTO A SER PROVISIONADO PELA REFINARIA........................"
                                             "         324,00")));
}

TEST_F(TAnexos4e5Teste, Anexo5PartesEQuadro5PorTipoECategoria)
{
    // AEA from SP: 1000 litres, base 3000, ICMS 360 (12 %); others sent 100
    // litres bought in SP to GO, base 500 at 10 %. The supplier of gasoline
    // holds half: to MG ICMS 180, to GO 25.
    Linha("032023", "1", "2102", "99600", 1000, 2640, CNPJA, "110042490114", "SP");
    Insere(Pri(), "TBOCPR", {{"MESANO", "032023"}, {"PRODUTO", "AEA"}, {"UFORIGEM", "SP"}, {"UFEMITENTE", "GO"},
                             {"CNPJPR", "12345678000195"}, {"QTD", 100}, {"VLRBC", 500}, {"ALIQICMS", 10}});
    const QString S = "55111222000133";
    const QString ref = RefinariaMG().CNPJ;
    struct Caso {
        const char* Tipo;
        const char* Categoria;
        QStringList Esperado;  // UFDESTINO|VLR51|VLR52|CNPJDEST|CNPJFOR, by instance
    };
    const Caso casos[] = {
        {"0", "DIS", {"MG|0|0|" + S + "|", "GO|0|0|" + S + "|"}},
        {"0", "IMP", {"MG|0|180|" + ref + "|" + S, "GO|0|25|" + ref + "|" + S}},
        {"1", "REF", {"MG|180|0|" + S + "|" + S, "GO|25|0|" + S + "|" + S}},
        // to other states only a refinery answers in the first column
        {"1", "FOR", {"MG|180|0|" + S + "|" + S, "GO|0|25|" + S + "|" + S}},
        {"1", "CPQ", {"MG|0|180|" + S + "|" + S, "GO|0|25|" + S + "|" + S}},
        // no refinery of its own: the one serving the informant's state
        {"1", "USI", {"MG|0|180|" + ref + "|" + S, "GO|0|25|" + ref + "|" + S}},
        {"2", "REF", {}},
    };
    for (const Caso& c : casos) {
        Executa(Pri(), "DELETE FROM TBFORCLI WHERE CNPJ = :C", {{"C", S}});
        ForCli(S, "5511", "SP", "FORNECEDOR", c.Categoria);
        TContextoGeracao& ctx = ContextoA("032023");
        Insere(Temp(), "TBA1Q2", {{"MESANO", "032023"}, {"ID", "0099"}, {"PRODUTO", "GSL"}, {"CNPJ", S},
                                  {"IE", "5511"}, {"UF", "SP"}, {"TIPOICMS", c.Tipo}, {"PROPORCAO", 50},
                                  {"TOTDISP", 500}});
        TClaGerarA4(ctx).Execute();
        TClaGerarA5(ctx).Execute();
        EXPECT_EQ(Linhas(Temp(), "SELECT H.UFDESTINO, Q5.VLR51, Q5.VLR52, Q.CNPJDEST, Q.CNPJFOR FROM TBHEADER H "
                                 "JOIN TBA5Q5 Q5 ON Q5.ID = H.ID JOIN TBA5Q23 Q ON Q.ID = H.ID ORDER BY H.ID"),
                  c.Esperado)
            << c.Tipo << " " << c.Categoria;
    }
}

TEST_F(TAnexos4e5Teste, Anexo5ValoresNegativosGravadosComoZero)
{
    // a seller whose returns exceed its purchases gives no quadro-1 row; an
    // operation of others with a negative rate counts in the total, which
    // is written as 0, while its own rate and ICMS are written as 0
    Linha("032023", "1", "2102", "99600", 100, 264, CNPJA, "110042490114", "SP");
    Linha("032023", "2", "6202", "99600", 300, 792, CNPJA, "110042490114", "SP");
    Insere(Pri(), "TBOCPR", {{"MESANO", "032023"}, {"PRODUTO", "AEA"}, {"UFORIGEM", "SP"}, {"UFEMITENTE", "MG"},
                             {"CNPJPR", "12345678000195"}, {"QTD", 100}, {"VLRBC", 500}, {"ALIQICMS", -10}});
    ForCli("55111222000133", "5511", "SP", "IMPORTADORA", "IMP");
    TContextoGeracao& ctx = ContextoA("032023");
    Insere(Temp(), "TBA1Q2", {{"MESANO", "032023"}, {"ID", "0099"}, {"PRODUTO", "GSL"}, {"CNPJ", "55111222000133"},
                              {"IE", "5511"}, {"UF", "SP"}, {"TIPOICMS", "0"}, {"PROPORCAO", 100}, {"TOTDISP", 1}});
    TClaGerarA4(ctx).Execute();
    TClaGerarA5(ctx).Execute();
    EXPECT_EQ(Linhas(Temp(), "SELECT QUADRO, QTDPROP, VLRBC, ALIQICMS, VLRICMS FROM TBA5Q4"),
              QStringList {"2|100|500|0|0"});
    EXPECT_EQ(Linhas(Temp(), "SELECT VLR51, VLR52 FROM TBA5Q5"), QStringList {"0|0"});
}
