// Annexes IV-M part B and V-M part B on a small month of anhydrous ethanol
// received from SP, GO and MT: which lines qualify, the instances per state
// of origin in the order of their first lines, the ad rem rate (annex I-M's
// GSL average first, else the reference rate of the issue date, else 0)
// times 0.6667, worked out by hand; then one V-M part B summary per IV-M
// part B instance, zero ones included, and the views of both.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNClaNF.h"
#include "QNGerarA4MB.h"
#include "QNGerarA5MB.h"
#include "QNGerarAnexoM.h"
#include "TClaEncherCTB.h"

namespace {

const char* FA = "55111222000133";  // SP
const char* FB = "66111222000144";  // GO
const char* FC = "77111222000155";  // SP
const char* FD = "88111222000166";  // MT

} // namespace

class TAnexos4MB5MBTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        Gst();
        // EAC: 1.1 up to 09/07, 1.2 from 10/07 (its code stored with a trailing blank)
        Insere(Gst(), "TBALIQADREM", {{"PRODUTO", "EAC"}, {"DTINICIO", QDate(2023, 1, 1)},
                                       {"DTFIM", QDate(2023, 7, 9)}, {"ALIQUOTA", 1.1}});
        Insere(Gst(), "TBALIQADREM", {{"PRODUTO", "EAC "}, {"DTINICIO", QDate(2023, 7, 10)},
                                       {"DTFIM", QDate(2023, 12, 31)}, {"ALIQUOTA", 1.2}});
        Insere(Gst(), "TBALIQADREM", {{"PRODUTO", "EHC"}, {"DTINICIO", QDate(2022, 1, 1)},
                                       {"DTFIM", QDate(2023, 12, 31)}, {"ALIQUOTA", 9.99}});
        ForCli(FA, "111", "SP", "USINA A");
        ForCli(FB, "222", "GO", "USINA B");
    }
    void Linha(const char* cnpj, const char* ie, const char* uf, const char* cfop, const char* produto,
                      double qtdB, const QDate& emissao, const char* numnf, const char* mes = "072023")
    {
        Insere(Pri(), "TB45", {{"MESANOAPU", mes}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"DTEMISSAO", emissao},
                               {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", numnf}, {"CFOP", cfop},
                               {"PRODUTO", produto}, {"QTD", qtdB}, {"QTDB", qtdB}});
    }
    // Three states of origin and the lines that do not qualify.
    void Mes()
    {
        Linha(FA, "111", "SP", "2102", "810102001", 10000, QDate(2023, 7, 10), "101");
        Linha(FB, "222", "GO", "2102", "810102004", 4000.5, QDate(2023, 7, 3), "102");
        Linha(FC, "333", "SP", "2652", "810102003", 5000, QDate(2023, 7, 20), "103");
        // issued before any EAC rate
        Linha(FD, "444", "MT", "2102", "810102001", 3000, QDate(2022, 12, 20), "104");
        Linha(FA, "111", "SP", "2661", "810102001", 700, QDate(2023, 7, 11), "901");    // return of an entry
        Linha(FA, "111", "MG", "1102", "810102001", 700, QDate(2023, 7, 11), "902");    // intrastate
        Linha(FA, "111", "EX", "3102", "810102001", 700, QDate(2023, 7, 11), "903");    // import
        Linha(FA, "111", "RJ", "2102", "810101001", 700, QDate(2023, 7, 11), "904");    // hydrated ethanol
        Linha(FA, "111", "RJ", "2A02", "810102001", 700, QDate(2023, 7, 11), "905");   // CFOP read as 0
        Linha(FA, "111", "RJ", "6102", "810102001", 700, QDate(2023, 7, 11), "906");    // exit
        Linha(FA, "111", "RJ", "2102", "810102001", 700, QDate(2023, 6, 11), "907", "062023");
    }
    // A quadro 1 row of annex I-M in the work database.
    void MedPond(const char* mes, const char* produto, double medPond)
    {
        Insere(Temp(), "TBA1MQ1", {{"CNPJH", CNPJInf}, {"IEH", Ctx->Informante.IE}, {"UFH", "MG"}, {"MESANO", mes},
                                   {"ID", "0900"}, {"PRODUTO", produto}, {"MEDPOND", medPond}});
    }
    QStringList Detalhes()
    {
        return Linhas(Temp(), "SELECT ID, CNPJ, UF, NUMNF, DTEMISSAO, CFOP, PRODUTO, QTD, ALIQADREM, PROPICMS, "
                              "VLRICMSREP FROM TBA4MBQ1D ORDER BY ID, NUMNF");
    }
};

TEST_F(TAnexos4MB5MBTeste, RecebimentosPorUFComAliquotaDeReferencia)
{
    Mes();
    TContextoGeracao& ctx = ContextoM("072023");
    // annex I-M rows that do not count: another month, another product, GSL without an average
    MedPond("062023", "GSL", 1.5);
    MedPond("072023", "DSL", 0.9);
    MedPond("072023", "GSL", 0);
    TClaGerarA4MB(ctx).Execute();
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();

    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJFOR, CNPJ, UF FROM TBHEADER "
                             "ORDER BY ID"),
              (QStringList {"0001|4MB|AEA|SP|MG||" + CNPJInf + "|MG", "0002|4MB|AEA|GO|MG||" + CNPJInf + "|MG",
                            "0003|4MB|AEA|MT|MG||" + CNPJInf + "|MG"}));
    // 10000 x 0.6667 x 1.2 = 8000.40; 5000 x 0.6667 x 1.2 = 4000.20;
    // 4000.5 x 0.6667 x 1.1 = 2933.846685; MT: no rate on 20/12/2022
    EXPECT_EQ(Detalhes(),
              (QStringList {"0001|55111222000133|SP|101|10/07/2023|2102|AEA|10000|1,2|0,6667|8000,4",
                            "0001|77111222000155|SP|103|20/07/2023|2652|AEA|5000|1,2|0,6667|4000,2",
                            "0002|66111222000144|GO|102|03/07/2023|2102|AEA|4000,5|1,1|0,6667|2933,85",
                            "0003|88111222000166|MT|104|20/12/2022|2102|AEA|3000|0|0,6667|0"}));
    // each instance lists its own suppliers, with their names when known
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJH, CNPJ, IE, UF, RAZSOCIAL FROM TBA4MBQ1H ORDER BY ID, CNPJ"),
              (QStringList {"0001|" + CNPJInf + "|55111222000133|111|SP|USINA A",
                            "0001|" + CNPJInf + "|77111222000155|333|SP|",
                            "0002|" + CNPJInf + "|66111222000144|222|GO|USINA B",
                            "0003|" + CNPJInf + "|88111222000166|444|MT|"}));
}

TEST_F(TAnexos4MB5MBTeste, AliquotaDoAnexoIMPrevaleceEmTodasAsDatas)
{
    Mes();
    TContextoGeracao& ctx = ContextoM("072023");
    MedPond("072023", "GSL", 1.2345);
    TClaGerarA4MB(ctx).Execute();
    // 10000 x 0.6667 x 1.2345 = 8230.4115; 5000: 4115.20575;
    // 4000.5: 3292.576120575; 3000: 2469.12345
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, NUMNF, ALIQADREM, VLRICMSREP FROM TBA4MBQ1D ORDER BY ID, NUMNF"),
              (QStringList {"0001|101|1,2345|8230,41", "0001|103|1,2345|4115,21", "0002|102|1,2345|3292,58",
                            "0003|104|1,2345|2469,12"}));
}

TEST_F(TAnexos4MB5MBTeste, MesSemRecebimentosInterestaduaisNaoGeraNada)
{
    Linha(FA, "111", "MG", "1102", "810102001", 700, QDate(2023, 7, 11), "902");
    TContextoGeracao& ctx = ContextoM("072023");
    TClaGerarA4MB(ctx).Execute();
    TClaGerarA5MB(ctx).Execute("AEA");
    EXPECT_EQ(Linhas(Temp(), "SELECT COUNT(*) FROM TBHEADER"), QStringList {"0"});
    EXPECT_EQ(Linhas(Temp(), "SELECT COUNT(*) FROM TBA5MBQ3"), QStringList {"0"});
}

TEST_F(TAnexos4MB5MBTeste, UmResumoPorInstanciaTambemZerada)
{
    Mes();
    TContextoGeracao& ctx = ContextoM("072023");
    // a quote in the informant's registration travels as a value
    ctx.Informante.IE = "063991619'652";
    TClaGerarA4MB(ctx).Execute();
    // an instance without lines, and headers that are not of this month's IV-M B
    Insere(Temp(), "TBHEADER", {{"MESANO", "072023"}, {"ID", "0004"}, {"ANEXO", "4MB"}, {"PRODUTO", "AEA"},
                                {"UFORIGEM", "RJ"}, {"UFDESTINO", "MG"}, {"CNPJ", CNPJInf},
                                {"IE", ctx.Informante.IE}, {"UF", "MG"}});
    Header(Temp(), "062023", "0005", "4MB", "BA", "MG");
    Header(Temp(), "072023", "0006", "4MA", "MG", "SP");
    ctx.ClaID.Add();
    ctx.ClaID.Add();
    ctx.ClaID.Add();
    TClaGerarA5MB(ctx).Execute("AEA");

    TSelRegForCli ref;
    ASSERT_TRUE(GetRefinariaUF("MG", ref, "072023"));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, UFORIGEM, UFDESTINO, CNPJFOR, IEFOR, IE FROM TBHEADER "
                             "WHERE ANEXO = '5MB' ORDER BY ID"),
              (QStringList {"0007|AEA|SP|MG|" + ref.CNPJ + "|" + ref.IE + "|063991619'652",
                            "0008|AEA|GO|MG|" + ref.CNPJ + "|" + ref.IE + "|063991619'652",
                            "0009|AEA|MT|MG|" + ref.CNPJ + "|" + ref.IE + "|063991619'652",
                            "0010|AEA|RJ|MG|" + ref.CNPJ + "|" + ref.IE + "|063991619'652"}));
    // the refinery of the informant's state is recipient and supplier
    const QString parte = ref.CNPJ + "|" + ref.IE + "|" + ref.RazSocial + "|" + ref.Municipio + "|MG|" + ref.Cep;
    const QStringList q12 = Linhas(Temp(), "SELECT CNPJDEST, IEDEST, RZDEST, MUNDEST, UFDEST, CEPDEST, CNPJFOR, "
                                           "IEFOR, RZFOR, MUNFOR, UFFOR, CEPFOR FROM TBA5MBQ12 ORDER BY ID");
    EXPECT_EQ(q12, QStringList(4, parte + "|" + parte));
    // SP: 10000 + 5000 litres, 8000.40 + 4000.20; GO: 4000.5, 2933.85; MT: an
    // amount of 0; RJ: no line at all
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, IEH, QUADRO, CNPJREMET, CNPJCLI, PROPORCAO, QTDTOTAL, QTDPROP, VLRICMS "
                             "FROM TBA5MBQ3 ORDER BY ID"),
              (QStringList {"0007|063991619'652|1|00000000000000|00000000000000|100|15000|15000|12000,6",
                            "0008|063991619'652|1|00000000000000|00000000000000|100|4000,5|4000,5|2933,85",
                            "0009|063991619'652|1|00000000000000|00000000000000|100|3000|3000|0",
                            "0010|063991619'652|1|00000000000000|00000000000000|100|0|0|0"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, VLR41, VLR42, VLR43 FROM TBA5MBQ4 ORDER BY ID"),
              (QStringList {"0007|12000,6|12000,6|0", "0008|2933,85|2933,85|0", "0009|0|0|0", "0010|0|0|0"}));
}

TEST_F(TAnexos4MB5MBTeste, MesGeradoPeloExecutorEMostrado)
{
    // a GSL entry of 1000 litres with ICMS 1234.50: annex I-M's average 1.2345
    Insere(Pri(), "TB45", {{"MESANOAPU", "072023"}, {"CNPJ", FA}, {"IE", "111"}, {"UF", "SP"},
                           {"DTEMISSAO", QDate(2023, 7, 5)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", "50"},
                           {"CFOP", "2102"}, {"PRODUTO", "320101001"}, {"QTD", 1000}, {"QTDA", 1000},
                           {"VLRICMSA", 1234.5}, {"INFICMS", 1}});
    Linha(FA, "111", "SP", "2102", "810102001", 10000, QDate(2023, 7, 10), "101");
    TContextoGeracao& ctx = ContextoM("072023");
    ctx.ClaNF.reset();
    ASSERT_TRUE(TClaGerarAnexoM().Execute(ctx));
    EXPECT_EQ(Linhas(Temp(), "SELECT PRODUTO, MEDPOND FROM TBA1MQ1"), QStringList {"GSL|1,2345"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ALIQADREM, VLRICMSREP FROM TBA4MBQ1D"), QStringList {"1,2345|8230,41"});
    EXPECT_EQ(Linhas(Temp(), "SELECT VLRICMS FROM TBA5MBQ3"), QStringList {"8230,41"});

    QList<TRelatorioCapturado> relatorios;
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), "072023",
                             "SELECT * FROM TBHEADER WHERE MESANO = '072023' AND ANEXO IN ('4MB', '5MB') ORDER BY ID",
                             relatorios));
    ASSERT_EQ(relatorios.size(), 2);
    const QStringList a4 = relatorios[0].Linhas();
    EXPECT_TRUE(a4.contains("101       | 55  | 1  |10/07/2023  | 2102 |      10.000,000 |      1,2345 |          "
                            "               0,6667 |                       8.230,41"));
    EXPECT_TRUE(a4.contains(QString::fromUtf8("Total do Período                         |      10.000,000 | "
                                              "/////////// |                       //////// |                    "
                                              "   8.230,41")));
    const QStringList a5 = relatorios[1].Linhas();
    EXPECT_EQ(a5.count("CNPJ: 33.000.167/0093-20               Inscrição Estadual: 670.556180.037"), 2);
    EXPECT_TRUE(a5.contains("00.000.000/0000-00                      |  100,0000  |      10.000,000 |      "
                            "10.000,000 |                       8.230,41"));
    EXPECT_TRUE(a5.contains("4.2 - ICMS A SER DEDUZIDO DA UF DE DESTINO E REPASSADO PARA A UF DO REMETENTE      "
                            "                           |       8.230,41"));
}
