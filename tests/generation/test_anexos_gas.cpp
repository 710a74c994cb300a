// Gas annexes: IXa, Xa and XIa of one month worked out by hand (stock,
// prices, the shares of three earlier months across a year's end, the
// exits split by them, the result with a GNRE guide); IX by period with its
// reduction rule; the month's percentages replaced and deleted; X against Xa
// on an exempt recipient, the PMPF and invoice bases and the floor of the
// destination ICMS; a CFOP that is no number; XI with a negative VLR43;
// a cancel in IX and IXa that leaves the stock and percentages as they were.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNClaGauge.h"
#include "QNClaNF.h"
#include "QNGerarA10.h"
#include "QNGerarA11.h"
#include "QNGerarA9.h"
#include "QNGerarAnexoA.h"
#include "TClaEncherCTB.h"

namespace {

const char* const CNPJB = "22333444000155";  // distributor in MG
const char* const CNPJG = "33444555000166";  // client in GO

} // namespace

class TAnexosGasTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        ForCli(CNPJB, "0620000000001", "MG", "DISTRIBUIDORA MG", "DIS");
        ForCli(CNPJG, "101234567", "GO", "CLIENTE GO", "PRV");
    }
    // A register-42 (GLP and GLGN) line of 03/2023: quantities and values of
    // the parts P, N and I.
    static void NF42(const char* numnf, const char* cfop, const char* cnpj, const char* ie, const char* uf,
                     std::array<double, 3> qtd, std::array<double, 3> ope, std::array<double, 3> bcst,
                     TListaParams extra = {})
    {
        TListaParams l {{"MESANOAPU", "032023"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf},
                        {"DTEMISSAO", QDate(2023, 3, 15)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", numnf},
                        {"CFOP", cfop}, {"PRODUTO", "22501"}, {"QTD", qtd[0] + qtd[1] + qtd[2]}};
        const char* partes[] = {"P", "N", "I"};
        for (int i = 0; i < 3; ++i) {
            const QString x = partes[i];
            l += {{"QTD" + x, qtd[size_t(i)]}, {"VLROPE" + x, ope[size_t(i)]}, {"VLRBCST" + x, bcst[size_t(i)]}};
        }
        l += extra;
        Insere(*ClaCon->FPri, "TBNFGLPGLN", l);
    }
    // A register-41 (GLGN) line: national and imported quantities, operation
    // values and bases.
    static void NF41(const QString& mes, const char* numnf, const char* cfop, const char* cnpj, const char* ie,
                     const char* uf, double qn, double qi, double open, double opei, double bcn, double bci,
                     TListaParams extra = {})
    {
        TListaParams l {{"MESANOAPU", mes},   {"CNPJ", cnpj},       {"IE", ie},         {"UF", uf},
                        {"DTEMISSAO", QDate(2022, 1, 10)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", numnf},
                        {"CFOP", cfop},       {"PRODUTO", "22450"}, {"QTD", qn + qi},   {"QTDN", qn},
                        {"QTDI", qi},         {"VLROPEN", open},    {"VLROPEI", opei},  {"VLRBCSTN", bcn},
                        {"VLRBCSTI", bci}};
        l += extra;
        Insere(*ClaCon->FPri, "TBNFGLN", l);
    }
    static void Percentual(const char* mes, double qtd, double glp, double nac, double imp)
    {
        Insere(*ClaCon->FPri, "TBPERCENT",
               {{"MESANO", mes}, {"QTDENT", qtd}, {"PERCGLP", glp}, {"PERCNAC", nac}, {"PERCIMP", imp}});
    }
};

TEST_F(TAnexosGasTeste, AnexosIXaXaXIaCalculadosAMao)
{
    Insere(Pri(), "TBEST", {{"PRODUTO", "GPN"}, {"DTESTOQUE", QDate(2023, 2, 28)}, {"QTD", 1000}, {"VLRBCST", 3500}});
    Insere(Pri(), "TBVAREST", {{"PRODUTO", "GPN"}, {"MESANO", "032023"}, {"PERDAGANHO", "P"}, {"QTD", 10}});
    // the second to fourth months before 03/2023: 01/2023, 12/2022, 11/2022 (none)
    Percentual("012023", 1000, 50, 30, 20);
    Percentual("122022", 3000, 60, 30, 10);
    Percentual("022023", 9000, 100, 0, 0);  // the month before: not read
    // an entry with its taxes; a returned sale from GO; an entry whose CFOP is
    // no number (an entry in quadro 1, not listed); exits to GO and within MG;
    // a returned purchase to SP
    NF42("1", "1102", CNPJB, "0620000000001", "MG", {1200, 600, 200}, {2400, 1200, 400}, {3600, 1800, 600},
         {{"VLRICMSP", 432}, {"VLRICMSSTP", 288}, {"VLRICMSN", 216}, {"VLRICMSSTN", 108}, {"VLRICMSI", 72},
          {"VLRICMSSTI", 36}});
    NF42("2", "2202", CNPJG, "101234567", "GO", {60, 30, 10}, {120, 60, 20}, {240, 120, 40});
    NF42("3", "1X02", CNPJB, "0620000000001", "MG", {100, 0, 0}, {0, 0, 0}, {300, 0, 0});
    NF42("4", "6102", CNPJG, "101234567", "GO", {300, 150, 50}, {900, 450, 150}, {1000, 500, 200});
    NF42("5", "5102", CNPJB, "0620000000001", "MG", {180, 90, 30}, {0, 0, 0}, {0, 0, 0});
    NF42("6", "6202", "11444777000161", "110042490114", "SP", {24, 12, 4}, {0, 0, 0}, {0, 0, 0});
    // GO prices by PMPF (4.00) with 10 % reduction, internal rate 17 %; MG 18 %
    Referencia("TBPMPF", {{"UF", "GO"}, {"PRODUTO", "GPN"}, {"VALOR", 4}});
    Referencia("TBREDUCAOBC", {{"UF", "GO"}, {"PRODUTO", "GPN"}, {"REDUCAO", 10}});
    Referencia("TBALIQUOTA", {{"UF", "GO"}, {"PRODUTO", "GPN"}, {"ALIQUOTA", 17}});
    Referencia("TBALIQUOTA", {{"UF", "MG"}, {"PRODUTO", "GPN"}, {"ALIQUOTA", 18}});
    Insere(Pri(), "TBGNRE", {{"MESANOREF", "032023"}, {"UFFAVOR", "GO"}, {"OBS", " gpn "}, {"VALOR", 10}});
    Insere(Pri(), "TBGNRE", {{"MESANOREF", "032023"}, {"UFFAVOR", "GO"}, {"OBS", "GLN"}, {"VALOR", 99}});
    Insere(Pri(), "TBGNRE", {{"MESANOREF", "032023"}, {"UFFAVOR", "SP"}, {"OBS", "GPN"}, {"VALOR", 99}});

    TContextoGeracao& ctx = ContextoA("032023");
    TClaGerarA9A(ctx).Execute();

    // Q1: entries 2000 + 100 + 100 = 2200, base 6000 + 400 + 300 = 6700 (3.04545);
    //   returned 100 (base 400); available 1000 + 2200 - 100 = 3100,
    //   base 3500 + 6700 - 400 = 9800, 3.16129 a kilo; exits 300 + 500 + 40 = 840
    //   (base 1700), 40 returned; closing 3100 - 800 + 100 - 40 - 10 = 2350,
    //   base 2350 x 9800 / 3100 = 7429.03
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, QTDEI, VLRMEDEI, BCEI, QTDENT, VLRMEDENT, BCENT, QTDTOT, VLRMEDTOT, "
                             "BCTOT, VLRMEDPOND, QTDENTDEV, QTDSAI, BCSAI, QTDSAIDEV, QTDGANHO, QTDPERDA, QTDEF, "
                             "VLRMEDEF, BCEF FROM TBA9AQ1"),
              QStringList {"0001|GPN|1000|3,5|3500|2200|3,0455|6300|3100|3,1613|9800|3,1613|100|840|1700|40|0|10|2350|"
                           "3,1613|7429,03"});
    // Q2: 1000 (500/300/200) and 3000 (1800/900/300) of 4000: 57.5 %, 30 %, 12.5 %
    EXPECT_EQ(Linhas(Temp(), "SELECT MESANO2, QTD2, QTD2P, QTD2N, QTD2I, PROP2P, PROP2N, PROP2I, MESANO3, QTD3, QTD3P, "
                             "QTD3N, QTD3I, PROP3P, PROP3N, PROP3I, MESANO4, QTD4, QTD4P, PROP4P, QTDTOT, QTDTOTP, "
                             "QTDTOTN, QTDTOTI, MEDIATRIP, MEDIATRIN, MEDIATRII FROM TBA9AQ2"),
              QStringList {"012023|1000|500|300|200|50|30|20|122022|3000|1800|900|300|60|30|10|112022|0|0|0|4000|2300|"
                           "1200|500|57,5|30|12,5"});
    EXPECT_DOUBLE_EQ(ctx.GerarVar.PropP, 57.5);
    EXPECT_DOUBLE_EQ(ctx.GerarVar.PropN, 30);
    EXPECT_DOUBLE_EQ(ctx.GerarVar.PropI, 12.5);
    // Q3: the one entry that is neither a return nor without CFOP; rates
    //   432 / 2400 = 18 %, (432 + 288) / 3600 = 20 %
    EXPECT_EQ(Linhas(Temp(), "SELECT NUMNF, CFOP, QTD, QTDP, ALIQOPEP, ALIQSTP, QTDN, ALIQOPEN, ALIQSTN, QTDI, "
                             "ALIQOPEI, ALIQSTI FROM TBA9AQ3D"),
              QStringList {"1|1102|2000|1200|18|20|600|18|18|200|18|18"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, RAZSOCIAL FROM TBA9AQ3H"),
              QStringList {"0001|22333444000155|DISTRIBUIDORA MG"});
    // Q4: GO 500 out less 100 returned; MG 300; SP all returned: a row of 0
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTD, PROPP, QTDP, PROPN, QTDN, PROPI, QTDI FROM TBA9AQ4"),
              (QStringList {"GO|400|57,5|240|30|120|12,5|40", "MG|300|57,5|180|30|90|12,5|30",
                            "SP|0|57,5|0|30|0|12,5|0"}));
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, DTESTOQUE, QTD, VLRBCST FROM TBEST WHERE DTESTOQUE = '2023-03-31'"),
              QStringList {"GPN|31/03/2023|2350|7429,03"});
    // listed 1200 / 600 / 200 of the net entries 2100
    EXPECT_EQ(Linhas(Pri(), "SELECT QTDENT, PERCGLP, PERCNAC, PERCIMP FROM TBPERCENT WHERE MESANO = '032023'"),
              QStringList {"2100|57,1429|28,5714|9,5238"});

    TClaGerarA10A(ctx).Execute();
    // one instance: GO (MG is the own state; the return to SP chooses nothing)
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER WHERE ID > '0001'"),
              QStringList {"0002|10A|GPN|MG|GO"});
    // the exit of 500: parts 287.5 / 150 / 62.5; bases 0.9 x 4 x part: 1035 / 540 / 225;
    //   origin 7 % of 900 and 450, 4 % of 150: 63 / 31.5 / 6; destination 17 %:
    //   175.95 (GLP, nothing deducted) / 91.8 - 31.5 / 38.25 - 6
    // the returned sale of 100: 57.5 / 30 / 12.5; 207 / 108 / 45; 8.4 / 4.2 / 0.8;
    //   35.19 / 18.36 - 4.2 / 7.65 - 0.8, negative
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, NUMNF, CFOP, FRETE, QTD, VLRPARTIDA, PROPP, QTDP, VLROPEP, ALIQINTP, "
                             "BCSTDESTP, ALIQDESTP, ICMSORIP, ICMSDESP, PROPN, QTDN, VLROPEN, ALIQINTN, BCSTDESTN, "
                             "ALIQDESTN, ICMSORIN, ICMSDESN, PROPI, QTDI, VLROPEI, ALIQINTI, BCSTDESTI, ALIQDESTI, "
                             "ICMSORII, ICMSDESI FROM TBA10AQ1D ORDER BY NUMNF"),
              (QStringList {"0002|22501|2|2202||-100|0|57,5|-57,5|-120|7|-207|17|-8,4|-35,19|30|-30|-60|7|-108|17|-4,2|"
                            "-14,16|12,5|-12,5|-20|4|-45|17|-0,8|-6,85",
                            "0002|22501|4|6102||500|0|57,5|287,5|900|7|1035|17|63|175,95|30|150|450|7|540|17|31,5|60,3|"
                            "12,5|62,5|150|4|225|17|6|32,25"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, RAZSOCIAL FROM TBA10AQ1H"), QStringList {"0002|33444555000166|CLIENTE GO"});

    TClaGerarA11A(ctx).Execute();
    TSelRegForCli refinaria;
    ASSERT_TRUE(GetRefinariaUF("MG", refinaria, "032023"));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER WHERE ID > '0002'"),
              QStringList {"0003|11A|GPN|MG|GO"});
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJEMIT, RZEMIT, UFEMIT, CNPJDEST, RZDEST FROM TBA11AQ1"),
              QStringList {CNPJInf + "|DISTRIBUIDORA TESTE LTDA|MG|" + refinaria.CNPJ + "|" + refinaria.RazSocial});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJDEST, CNPJFOR, RZFOR FROM TBA3Q23"),
              QStringList {"0003|" + refinaria.CNPJ + "||"});
    // the counterpart nets the exit and the return: base 1800 - 360, origin
    //   37.5 - 5 (GLGN only), destination 268.5 - 56.2
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ, UF, QTD, QTDP, QTDN, QTDI, VLROPEN, VLROPEI, ALIQUOTAN, "
                             "ALIQUOTAI, BCDEST, ALIQDEST, ICMSDEVORI, ICMSDEVDES FROM TBA11AQ2"),
              QStringList {"0003|22501|33444555000166|GO|400|230|120|50|390|130|7|4|1440|17|32,5|212,3"});
    // 400 x 3.1613 x 18 % = 227.61; less 32.5 = 195.11; due to GO 140.76 (GLP)
    //   + 71.54; to transfer 195.11, to pay 17.19, GNRE 10 (" gpn "), left 7.19
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, VLR31, VLR32, VLR33, VLR34, VLR341, VLR342, VLR35, VLR36, VLR37, "
                             "VLR38, VLR39 FROM TBA11AQ3"),
              QStringList {"0003|GPN|227,61|32,5|195,11|212,3|140,76|71,54|195,11|0|17,19|10|7,19"});
}


TEST_F(TAnexosGasTeste, AnexosIXXeXIDoGLNCalculadosAMao)
{
    const QString mes = "012022";
    Insere(Pri(), "TBEST", {{"PRODUTO", "GLN"}, {"DTESTOQUE", QDate(2021, 12, 31)}, {"QTD", 500}, {"VLRBCST", 1000}});
    // 11/2021 and 09/2021 (10/2021 without entries): 35 % national, 15 % imported
    Insere(Pri(), "TBPERCENT", {{"MESANO", "112021"}, {"QTDENT", 3000}, {"PERCNAC", 40}, {"PERCIMP", 10}});
    Insere(Pri(), "TBPERCENT", {{"MESANO", "102021"}, {"QTDENT", 0}, {"PERCNAC", 90}, {"PERCIMP", 10}});
    Insere(Pri(), "TBPERCENT", {{"MESANO", "092021"}, {"QTDENT", 1000}, {"PERCNAC", 20}, {"PERCIMP", 30}});
    Insere(Pri(), "TBPERCENT", {{"MESANO", mes}, {"QTDENT", 1}, {"PERCNAC", 1}, {"PERCIMP", 1}});  // replaced
    // GLP of register 40: bought in MG, sold to GO
    NF40(mes, {{"NUMNF", "1"}, {"CFOP", "1102"}, {"PRODUTO", "22403"}, {"QTD", 1000}, {"VLRBCST", 3000},
               {"CNPJ", CNPJB}, {"IE", "0620000000001"}, {"UF", "MG"}});
    NF40(mes, {{"NUMNF", "2"}, {"CFOP", "6102"}, {"PRODUTO", "22403"}, {"QTD", 200}, {"CNPJ", CNPJG},
               {"IE", "101234567"}, {"UF", "GO"}});
    // GLGN of register 41: bought in SP; sold to GO, to an exempt client in GO,
    // transferred to GO
    NF41(mes, "3", "2102", "11444777000161", "110042490114", "SP", 300, 100, 600, 200, 1200, 400,
         {{"VLRICMSN", 72}, {"VLRICMSSTN", 144}, {"VLRICMSI", 8}, {"VLRICMSSTI", 64}});
    NF41(mes, "4", "6102", CNPJG, "101234567", "GO", 150, 50, 450, 150, 500, 200);
    NF41(mes, "5", "6102", "44555666000177", "isento", "GO", 75, 25, 300, 100, 300, 100);
    NF41(mes, "6", "6152", CNPJG, "101234567", "GO", 35, 15, 1000, 10, 100, 50);
    NF41(mes, "7", "6X02", CNPJG, "101234567", "GO", 1, 1, 1, 1, 1, 1);  // CFOP no number: an entry, never listed
    // the same exempt client in register 42: annex Xa keeps it
    Insere(Pri(), "TBNFGLPGLN", {{"MESANOAPU", mes}, {"CNPJ", "44555666000177"}, {"IE", "ISENTO"}, {"UF", "GO"},
                                 {"NUMNF", "8"}, {"CFOP", "6102"}, {"PRODUTO", "22501"}, {"QTD", 10}, {"QTDP", 10}});
    Referencia("TBALIQUOTA", {{"UF", "GO"}, {"PRODUTO", "GLP"}, {"ALIQUOTA", 12}});
    Referencia("TBALIQUOTA", {{"UF", "MG"}, {"PRODUTO", "GLP"}, {"ALIQUOTA", 18}});
    Insere(Pri(), "TBGNRE", {{"MESANOREF", mes}, {"UFFAVOR", "GO"}, {"OBS", "Gln "}, {"VALOR", 20}});

    TContextoGeracao& ctx = ContextoA(mes);
    TClaGerarA9(ctx).Execute();
    // entries 1000 (GLP) + 400 + 2 (the line without CFOP), base 3000 + 1600 + 2;
    //   exits 200 + 300 + 50, base 0 + 500 + 200 + 300 + 100 + 150 (+ nothing);
    //   equal reductions: (4602 + 1000) / (500 + 1402) = 2.9453207; closing 1902 - 550 = 1352
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, QTDEI, VLRMEDEI, BCEI, QTDENT, BCENT, VLRMEDPOND, QTDENTDEV, QTDSAI, "
                             "BCSAI, QTDSAIDEV, QTDGANHO, QTDPERDA, QTDEF, VLRMEDEF, BCEF FROM TBA9Q1"),
              QStringList {"0001|GLN|500|2|1000|1402|4602|2,9453|0|550|1250|0|0|0|1352|2,9453|3982,07"});
    // 3000 (1200 / 300) and 1000 (200 / 300) of 4000: 35 % and 15 %
    EXPECT_EQ(Linhas(Temp(), "SELECT QUADRO, MESANO2, QTD2, PROP2, QTDGLN2, MESANO3, QTD3, PROP3, QTDGLN3, MESANO4, QTD4, "
                             "PROP4, QTDGLN4, QTDTOT, PERCTOT, QTDTOTGLN, MEDIATRI FROM TBA9Q2 ORDER BY QUADRO"),
              (QStringList {"A|112021|3000|40|1200|102021|0|0|0|092021|1000|20|200|4000|0|1400|35",
                            "B|112021|3000|10|300|102021|0|0|0|092021|1000|30|300|4000|0|600|15"}));
    // 72 / 600 = 12 %, (72 + 144) / 1200 = 18 %; 8 / 200 = 4 %, (8 + 64) / 400 = 18 %
    EXPECT_EQ(Linhas(Temp(), "SELECT NUMNF, QTD, QTDN, ALIQOPEN, ALIQSTN, QTDI, ALIQOPEI, ALIQSTI FROM TBA9Q3D"),
              QStringList {"3|400|300|12|18|100|4|18"});
    // GO: 200 (GLP) + 350 out; the parts from the gross exits
    EXPECT_EQ(Linhas(Temp(), "SELECT UF, QTD, PROPN, QTDN, PROPI, QTDI FROM TBA9Q4"),
              QStringList {"GO|550|35|192,5|15|82,5"});
    // 300 and 100 listed of the net 1402 entries
    EXPECT_EQ(Linhas(Pri(), "SELECT QTDENT, PERCNAC, PERCIMP, PERCGLP FROM TBPERCENT WHERE MESANO = :M", {{"M", mes}}),
              QStringList {"1402|21,398|7,1327|0"});
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD, VLRBCST FROM TBEST WHERE PRODUTO = 'GLN' AND DTESTOQUE = '2022-01-31'"),
              QStringList {"1352|3982,07"});

    TClaGerarA10(ctx).Execute();
    // the exempt client is left out; invoice bases (GLP of GO by MVA);
    //   line 4: origin 7 % of 450 = 31.5 and 4 % of 150 = 6; destination 12 % of
    //   500 less 31.5 = 28.5, of 200 less 6 = 18; line 6: 12 - 70 gives 0, 6 - 0.4
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, NUMNF, DEST, QTD, PROPN, QTDN, VLROPEN, ALIQINTN, BCSTDESTN, "
                             "ALIQDESTN, ICMSORIN, ICMSDESN, PROPI, QTDI, VLROPEI, ALIQINTI, BCSTDESTI, ALIQDESTI, "
                             "ICMSORII, ICMSDESI FROM TBA10Q1D ORDER BY NUMNF"),
              (QStringList {"0002|GLN|4|1|200|35|70|450|7|500|12|31,5|28,5|15|30|150|4|200|12|6|18",
                            "0002|GLN|6|2|50|35|17,5|1000|7|100|12|70|0|15|7,5|10|4|50|12|0,4|5,6"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ FROM TBA10Q1H"), QStringList {"0002|33444555000166"});
    TClaGerarA10A(ctx).Execute();
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, NUMNF, IE, QTD FROM TBA10AQ1D"), QStringList {"0003|8|ISENTO|10"});

    TClaGerarA11(ctx).Execute();
    // one counterpart: 250 (87.5 / 37.5), base 850, origin 37.5 + 70.4, destination 46.5 + 5.6
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJ, UF, QTD, QTDN, QTDI, VLROPEN, VLROPEI, ALIQUOTAN, ALIQUOTAI, "
                             "BCDEST, ALIQDEST, ICMSDEVORI, ICMSDEVDES FROM TBA11Q3"),
              QStringList {"0004|GLN|33444555000166|GO|250|87,5|37,5|1450|160|7|4|850|12|107,9|52,1"});
    // 125 x 2.9453 x 18 % = 66.27; less 107.9: -41.63; due 52.1; to pay 93.73,
    //   GNRE 20 ("Gln "), left 73.73
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, VLR41, VLR42, VLR43, VLR44, VLR45, VLR46, VLR47, VLR48, VLR49 "
                             "FROM TBA11Q4"),
              QStringList {"0004|GLN|66,27|107,9|-41,63|52,1|-41,63|0|93,73|20|73,73"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|9|MG", "0002|10|GO", "0003|10A|GO", "0004|11|GO"}));

    // different reductions of GLN and GLP: only the GLGN entries make the price,
    // 1602 / 402; without net entries the month's percentages go
    Ctx.reset();
    Referencia("TBREDUCAOBC", {{"UF", "MG"}, {"PRODUTO", "GLN"}, {"REDUCAO", 10}});
    TContextoGeracao& outro = ContextoA(mes);
    TClaGerarA9(outro).Execute();
    EXPECT_EQ(Linhas(Temp(), "SELECT VLRMEDPOND, BCEF FROM TBA9Q1"), QStringList {"3,9851|5387,82"});
    Ctx.reset();
    Executa(Pri(), "DELETE FROM TBNFGLN");
    Executa(Pri(), "DELETE FROM TBNF");
    TClaGerarA9(ContextoA(mes)).Execute();
    EXPECT_TRUE(Linhas(Pri(), "SELECT QTDENT FROM TBPERCENT WHERE MESANO = :M", {{"M", mes}}).isEmpty());
}

TEST_F(TAnexosGasTeste, CanceladoNaoGravaAnexoNemEstoqueNemPercentual)
{
    struct TCaso {
        const char* Anexo;
        const char* Mes;
        QDate Fim;
        const char* Produto;
        const char* Contrapartes;
    };
    const TCaso casos[] = {{"IX", "012022", QDate(2022, 1, 31), "GLN", "TBA9Q3H"},
                           {"IXa", "032023", QDate(2023, 3, 31), "GPN", "TBA9AQ3H"}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Anexo);
        Executa(Pri(), "DELETE FROM TBEST");
        Executa(Pri(), "DELETE FROM TBPERCENT");
        Insere(Pri(), "TBEST", {{"PRODUTO", c.Produto}, {"DTESTOQUE", c.Fim}, {"QTD", 77}, {"VLRBCST", 7}});
        Percentual(c.Mes, 77, 1, 2, 3);
        if (QString(c.Produto) == "GLN")
            NF41(c.Mes, "1", "2102", "11444777000161", "110042490114", "SP", 300, 100, 600, 200, 1200, 400);
        else
            NF42("1", "1102", CNPJB, "0620000000001", "MG", {1200, 600, 200}, {2400, 1200, 400}, {3600, 1800, 600});
        // Cancelar while the suppliers of the entries are written
        TRetemCancelamento retem;
        Ctx.reset();
        TContextoGeracao& ctx = ContextoA(c.Mes);
        Roteiro.Progresso.clear();
        Roteiro.CancelaProgressoNaAtualizacao(1);
        Roteiro.Responde(true);
        if (QString(c.Produto) == "GLN")
            TClaGerarA9(ctx).Execute();
        else
            TClaGerarA9A(ctx).Execute();
        ASSERT_TRUE(VarGlobal.IsCancelado);
        VarGlobal.IsCancelado = false;
        EXPECT_TRUE(Roteiro.Progresso.contains(QString("caption:Gravando ") + c.Contrapartes))
            << Roteiro.Progresso.join("|").toStdString();
        EXPECT_TRUE(Linhas(Temp(), "SELECT ID FROM TBHEADER").isEmpty());
        EXPECT_TRUE(Linhas(Temp(), QString("SELECT ID FROM ") + c.Contrapartes).isEmpty());
        EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD, VLRBCST FROM TBEST WHERE DTESTOQUE = :D", {{"D", c.Fim}}),
                  QStringList {QString(c.Produto) + "|77|7"});
        EXPECT_EQ(Linhas(Pri(), "SELECT QTDENT, PERCGLP, PERCNAC, PERCIMP FROM TBPERCENT"),
                  QStringList {"77|1|2|3"});
    }
}

TEST_F(TAnexosGasTeste, AnexosDoGLNSoAte012022)
{
    for (const char* mes : {"022022", "032023"}) {
        NF41(mes, "1", "6102", CNPJG, "101234567", "GO", 10, 10, 1, 1, 1, 1);
        TContextoGeracao& ctx = ContextoA(mes);
        TClaGerarA9(ctx).Execute();
        TClaGerarA10(ctx).Execute();
        TClaGerarA11(ctx).Execute();
        EXPECT_TRUE(Linhas(Temp(), "SELECT ID FROM TBHEADER").isEmpty()) << mes;
        EXPECT_TRUE(Linhas(Pri(), "SELECT QTD FROM TBEST WHERE PRODUTO = 'GLN'").isEmpty()) << mes;
    }
}

TEST_F(TAnexosGasTeste, AnexosDoGPNPeloExecutorAdValorem)
{
    // a distributor with a GPN opening stock, before 05/2023, with register 42
    Insere(Pri(), "TBEST", {{"PRODUTO", "GPN"}, {"DTESTOQUE", QDate(2023, 2, 28)}, {"QTD", 1000}, {"VLRBCST", 3500}});
    NF42("1", "1102", CNPJB, "0620000000001", "MG", {1200, 600, 200}, {2400, 1200, 400}, {3600, 1800, 600});
    NF42("4", "6102", CNPJG, "101234567", "GO", {300, 150, 50}, {900, 450, 150}, {1000, 500, 200});
    TContextoGeracao& ctx = ContextoA("032023");
    ASSERT_TRUE(TClaGerarAnexoA().Execute(ctx)) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ANEXO, PRODUTO, UFDESTINO FROM TBHEADER WHERE ANEXO IN ('9A', '10A', '11A') "
                             "ORDER BY ID"),
              (QStringList {"9A|GPN|MG", "10A|GPN|GO", "11A|GPN|GO"}));
    // the closing stock: 1000 + 2000 - 500
    EXPECT_EQ(Linhas(Pri(), "SELECT QTD FROM TBEST WHERE PRODUTO = 'GPN' AND DTESTOQUE = '2023-03-31'"),
              QStringList {"2500"});

    // copied into the month, each instance is shown by its view
    QList<TRelatorioCapturado> relatorios;
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), "032023",
                             "SELECT * FROM TBHEADER WHERE MESANO = '032023' "
                             "AND ANEXO IN ('9A', '10A', '11A') ORDER BY ID",
                             relatorios));
    ASSERT_EQ(relatorios.size(), 3);
    EXPECT_TRUE(relatorios[0].Titulo().startsWith(QString::fromUtf8("ANEXO IXa")))
        << relatorios[0].Titulo().toStdString();
}
