// Annex IV-M part A and its summary V-M part A on a small month of diesel
// and gasoline: which lines qualify, the DETALHE items worked out by hand
// (national and imported origin, the halves of the month, entry returns),
// the instances per pair of states, the overlong list that stops the run,
// the V-M part A totals per pair addressed to the refinery of the origin
// state, and both annexes shown by their views.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNGerarA4MA.h"
#include "QNGerarA5MA.h"
#include "QNGerarAnexoM.h"
#include "QNTabelas.h"
#include "QNVar.h"

namespace {

const char* const Mes = "082023";
const char* PostoBA = "11111111000111";
const char* PostoSP = "22222222000122";
const char* ConsumidorMG = "33333333000133";
const char* DistribuidoraBA = "44444444000144";
const char* UsinaRJ = "55555555000155";
const char* SemCadastro = "66666666000166";

const char* Diesel = "820101003";
const char* Gasolina = "320102001";
const char* GasolinaPremium = "320102003";

// The worked item: 45.5 % of national biodiesel from SP, to BA, R = 1.2, Q = 1000.
const char* ItemSP = "45.5000|0|SP|66.6700|364.02|38.8900|212.34|BA|33.3300|181.98|61.1100|333.66|151.68";
// 54.5 % imported from PR: base 1200 x 0.545 = 654; 654 x 0.6667, x 0.2222,
// x 0.3333, x 0.7778; difference 436.0218 - 145.3188.
const char* ItemPRImportado = "54.5000|1|PR|66.6700|436.02|22.2200|145.32|BA|33.3300|217.98|77.7800|508.68|290.70";

} // namespace

class TAnexos4MAe5MATeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        ForCli(PostoBA, "111", "BA", "POSTO BA", "PRV");
        ForCli(PostoSP, "222", "SP", "POSTO SP", "PRV");
        ForCli(ConsumidorMG, "333", "MG", "CONSUMIDOR MG", "CFC");
        ForCli(DistribuidoraBA, "444", "BA", "DISTRIBUIDORA BA", "DIS");
        ForCli(UsinaRJ, "555", "RJ", "USINA RJ", "USI");
    }
    void TearDown() override
    {
        VarGlobal.IsCancelado = false;
        TGeracaoTeste::TearDown();
    }
    // A register-45 line of the month: 10/08/2023, rate 1.2, QTD 1000 of which
    // QTDB 1000 (the biofuel quantity the items are worked from), ICMS 50 / 20.
    static void Linha45(const char* numNF, const char* cnpj, const char* ie, const char* uf, const char* cfop,
                        const char* produto, const TListaParams& outros = {})
    {
        TListaParams v {{"MESANOAPU", Mes},   {"CNPJ", cnpj},     {"IE", ie},
                        {"UF", uf},           {"DTEMISSAO", QDate(2023, 8, 10)},
                        {"MODELO", "55"},     {"SERIE", "1"},     {"NUMNF", numNF},
                        {"CFOP", cfop},       {"PRODUTO", produto}, {"QTD", 1000},
                        {"QTDA", 900},        {"QTDB", 1000},     {"ALIQADREM", 1.2},
                        {"VLRICMSA", 50},     {"VLRICMSB", 20}};
        for (const auto& o : outros) {
            auto i = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first == o.first; });
            if (i != v.end())
                i->second = o.second;
            else
                v << o;
        }
        Insere(*ClaCon->FPri, "TB45", v);
    }
    // A TBA8MQ22 row of this run, as annex VIII-M writes it.
    void Proporcao(const char* produto, const char* uf, const char* origem, double seg, double ant)
    {
        Insere(Temp(), "TBA8MQ22", {{"MESANO", Mes}, {"ID", "0001"}, {"PRODUTO", produto}, {"UF", uf},
                                    {"ORIGEMPR", origem}, {"PROPMESSEG", seg}, {"PROPMESANT", ant}});
    }
    TContextoGeracao& Gera4MA()
    {
        TContextoGeracao& ctx = ContextoM(Mes);
        Proporcao("B00", "SP", "0", 40, 45.5);
        Proporcao("B00", "PR", "1", 60, 54.5);
        Proporcao("AEA", "SP", "0", 100, 100);
        TClaGerarA4MA(ctx).Execute();
        return ctx;
    }
    // A TBA4MAQ1D row with its DETALHE only.
    void Detalhe(const char* id, const char* produto, const QString& detalhe)
    {
        Insere(Temp(), "TBA4MAQ1D", {{"MESANO", Mes}, {"ID", id}, {"NUMNF", id}, {"PRODUTO", produto},
                                     {"DETALHE", detalhe}});
    }
    // An item with the given states and difference.
    static QString Item(const char* origemPR, const char* uf, const char* destino, const char* diferenca)
    {
        return QStringLiteral("50.0000|%1|%2|66.6700|1.00|38.8900|1.00|%3|33.3300|1.00|61.1100|1.00|%4")
            .arg(origemPR, uf, destino, diferenca);
    }
};

TEST_F(TAnexos4MAe5MATeste, ItemDetalheCalculadoAMao)
{
    Linha45("1", PostoBA, "111", "BA", "6102", Diesel);
    Gera4MA();
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJFOR FROM TBHEADER"),
              QStringList {"0001|4MA|DSL|MG|BA|"});
    EXPECT_EQ(Linhas(Temp(), "SELECT DETALHE FROM TBA4MAQ1D"),
              QStringList {QString::fromLatin1(ItemSP) + "@" + ItemPRImportado});
    EXPECT_EQ(Linhas(Temp(), "SELECT CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, NUMNF, MODELO, SERIE, DTEMISSAO, "
                             "CFOP, PRODUTO, QTD, QTDA, QTDB, ALIQADREM, VLRICMSA, VLRICMSB FROM TBA4MAQ1D"),
              QStringList {CNPJInf + "|" + IEInf + "|MG|082023|0001|" + PostoBA
                           + "|111|BA|1|55|1|10/08/2023|6102|DSL|1000|900|1000|1,2|50|20"});
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ, IE, UF, RAZSOCIAL FROM TBA4MAQ1H"),
              QStringList {QStringLiteral("0001|") + PostoBA + "|111|BA|POSTO BA"});
}

TEST_F(TAnexos4MAe5MATeste, PartilhaPorOrigemEDestino)
{
    const std::vector<TClaGerarA4MA::TRecProp> prop = {{"0", "SP", 100, 100}};
    const struct {
        const char* Caso;
        std::vector<TClaGerarA4MA::TRecProp> Proporcoes;
        const char* Destino;
        const char* Esperado;
    } casos[] = {
        // R x Q = 100: the shares are the amounts
        {"nacional de estado produtor para outro", prop, "BA",
         "100.0000|0|SP|66.6700|66.67|38.8900|38.89|BA|33.3300|33.33|61.1100|61.11|27.78"},
        {"nacional entre estados produtores", prop, "RJ",
         "100.0000|0|SP|66.6700|66.67|66.6700|66.67|RJ|33.3300|33.33|33.3300|33.33|0.00"},
        {"nacional de estado não produtor", {{"0", "BA", 100, 100}}, "SP",
         "100.0000|0|BA|66.6700|66.67|66.6700|66.67|SP|33.3300|33.33|33.3300|33.33|0.00"},
        {"importado, qualquer origem", {{"1", "BA", 100, 100}}, "RJ",
         "100.0000|1|BA|66.6700|66.67|22.2200|22.22|RJ|33.3300|33.33|77.7800|77.78|44.45"},
        {"estado fora da tabela: texto vazio, valores mantidos", {{"0", "XX", 100, 100}}, "",
         "100.0000|0||66.6700|66.67|66.6700|66.67||33.3300|33.33|33.3300|33.33|0.00"},
        {"sem proporções: lista vazia", {}, "BA", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TClaGerarA4MA::DetalheTexto(TClaGerarA4MA::Detalhe(c.Proporcoes, 1, 100, false, c.Destino)),
                  c.Esperado)
            << c.Caso;
}

TEST_F(TAnexos4MAe5MATeste, LinhasQueQualificamEInstancias)
{
    Linha45("1", PostoBA, "111", "BA", "6102", Diesel);
    Linha45("2", DistribuidoraBA, "444", "BA", "6102", Diesel);                 // distributor: out
    Linha45("3", SemCadastro, "666", "BA", "6102", Diesel);                     // no category: out
    Linha45("4", PostoBA, "111", "BA", "61.2", Diesel);                         // CFOP not numeric: out
    Linha45("5", PostoBA, "111", "BA", "2102", Diesel);                         // entry: out
    Linha45("6", PostoBA, "111", "BA", "6102", "820101001");                    // pure B100: out
    Linha45("7", PostoSP, "222", "SP", "6667", Diesel, {{"UFCONSUMO", "MG"}});  // consumed in MG
    Linha45("8", ConsumidorMG, "333", "MG", "5667", Diesel);                    // informant's UF
    Linha45("9", UsinaRJ, "555", "RJ", "6102", Gasolina);
    Linha45("10", PostoBA, "111", "BA", "6102", GasolinaPremium);
    Linha45("11", PostoBA, "111", "BA", "6102", Diesel, {{"DTEMISSAO", QDate(2023, 8, 5)}});
    Linha45("12", PostoBA, "111", "BA", "6102", Diesel, {{"MESANOAPU", "072023"}});  // other month
    Linha45("13", PostoSP, "222", "SP", "6102", Diesel);  // SP to SP: an instance of its own destination
    Gera4MA();
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    // instances in the order of their first lines, DSL first
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|DSL|MG|BA", "0002|DSL|MG|MG", "0003|DSL|MG|MG", "0004|DSL|MG|SP",
                            "0005|GSL|MG|RJ", "0006|GSP|MG|BA"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, NUMNF, CFOP, PRODUTO FROM TBA4MAQ1D ORDER BY ID, NUMNF"),
              (QStringList {"0001|1|6102|DSL", "0001|11|6102|DSL", "0002|7|6667|DSL", "0003|8|5667|DSL",
                            "0004|13|6102|DSL", "0005|9|6102|GSL", "0006|10|6102|GSP"}));
    // the counterparts of each instance alone
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJ FROM TBA4MAQ1H ORDER BY ID"),
              (QStringList {QStringLiteral("0001|") + PostoBA, QStringLiteral("0002|") + PostoSP,
                            QStringLiteral("0003|") + ConsumidorMG, QStringLiteral("0004|") + PostoSP,
                            QStringLiteral("0005|") + UsinaRJ, QStringLiteral("0006|") + PostoBA}));
    // day 5: the second month before (40 % and 60 %): 1200 x 0.4 = 480
    EXPECT_EQ(Linhas(Temp(), "SELECT DETALHE FROM TBA4MAQ1D WHERE NUMNF = '11'"),
              QStringList {"40.0000|0|SP|66.6700|320.02|38.8900|186.67|BA|33.3300|159.98|61.1100|293.33|133.34@"
                           "60.0000|1|PR|66.6700|480.02|22.2200|159.98|BA|33.3300|239.98|77.7800|560.02|320.04"});
    // consumed in MG: SP to MG is between producing states
    EXPECT_EQ(Linhas(Temp(), "SELECT DETALHE FROM TBA4MAQ1D WHERE NUMNF = '7'"),
              QStringList {"45.5000|0|SP|66.6700|364.02|66.6700|364.02|MG|33.3300|181.98|33.3300|181.98|0.00@"
                           "54.5000|1|PR|66.6700|436.02|22.2200|145.32|MG|33.3300|217.98|77.7800|508.68|290.70"});
    // gasoline: the anhydrous ethanol's proportions
    EXPECT_EQ(Linhas(Temp(), "SELECT DETALHE FROM TBA4MAQ1D WHERE NUMNF = '9'"),
              QStringList {"100.0000|0|SP|66.6700|800.04|66.6700|800.04|RJ|33.3300|399.96|33.3300|399.96|0.00"});
}

TEST_F(TAnexos4MAe5MATeste, DevolucaoDeEntradaComSinalTrocado)
{
    Linha45("1", PostoBA, "111", "BA", "1662", Diesel,
            {{"QTD", 100}, {"QTDA", 90}, {"QTDB", 10}, {"VLRICMSA", 50}, {"VLRICMSB", 5}});
    Gera4MA();
    // ICMS A keeps the sign of the line; R x Q = -12, x 0.455 = -5.46
    EXPECT_EQ(Linhas(Temp(), "SELECT CFOP, QTD, QTDA, QTDB, ALIQADREM, VLRICMSA, VLRICMSB, DETALHE FROM TBA4MAQ1D"),
              QStringList {"1662|-100|-90|-10|1,2|50|-5|"
                           "45.5000|0|SP|66.6700|-3.64|38.8900|-2.12|BA|33.3300|-1.82|61.1100|-3.34|-1.52@"
                           "54.5000|1|PR|66.6700|-4.36|22.2200|-1.45|BA|33.3300|-2.18|77.7800|-5.09|-2.91"});
}

TEST_F(TAnexos4MAe5MATeste, SemLinhaOuSemProporcao)
{
    // no qualifying line: nothing at all
    Linha45("1", DistribuidoraBA, "444", "BA", "6102", Diesel);
    Gera4MA();
    EXPECT_EQ(Temp().GetQtdRecord("TBHEADER"), 0);
    EXPECT_EQ(Temp().GetQtdRecord("TBA4MAQ1H"), 0);
    // no proportion of the biofuel: the line with an empty list
    Executa(Pri(), "DELETE FROM TB45");
    Linha45("1", PostoBA, "111", "BA", "6102", Diesel);
    TContextoGeracao& ctx = ContextoM(Mes);
    TClaGerarA4MA(ctx).Execute();
    EXPECT_EQ(Linhas(Temp(), "SELECT NUMNF, QTDB, DETALHE FROM TBA4MAQ1D"), QStringList {"1|1000|"});
}

TEST_F(TAnexos4MAe5MATeste, ListaMaiorQueAColunaParaAGeracao)
{
    // 28 states of both origins at R x Q = 1 200 000: items of about 85
    // characters, 56 of them past the 4096 of the column
    Gst();
    Executa(Pri(), "INSERT INTO TBNF (MESANOAPU, PRODUTO) VALUES (:M, '62154')", {{"M", Mes}});
    Linha45("1", PostoBA, "111", "BA", "6102", Diesel, {{"QTDB", 1000000}});
    Linha45("2", UsinaRJ, "555", "RJ", "6102", Gasolina);
    QStringList depois;
    ExecutorM->Acao = [this, &depois](TContextoGeracao& ctx) {
        std::vector<TMembroAnexoM> membros = MembrosAnexoM();
        for (size_t i = 0; i < membros.size(); ++i)
            if (i != 4)
                membros[i].Gera = [&depois, i](TContextoGeracao&) { depois << QString::number(i); };
        // an annex of I-M, and VIII-M's proportions
        membros[0].Gera = [&depois](TContextoGeracao& ctx) {
            depois << "0";
            ctx.ClaID.Add();
            Header(ctx.Temp, Mes, ctx.ClaID.GetStrID(), "1M", "", "MG");
        };
        membros[3].Gera = [this](TContextoGeracao&) {
            for (const char* uf : ArrayOfUF)
                for (const char* origem : {"0", "1"})
                    Proporcao("B00", uf, origem, 1, 1);
            Proporcao("AEA", "SP", "0", 100, 100);
        };
        return TClaGerarAnexoM(membros).Execute(ctx);
    };
    EXPECT_EQ(Gera(Mes), TResultadoGeracao::Cancelado);
    ASSERT_EQ(Roteiro.Textos().size(), 1);
    EXPECT_TRUE(Roteiro.Textos()[0].startsWith(
        QString::fromUtf8("Anexo IV-M parte A, produto DSL, UF BA, UF de destino BA:\r\r"
                          "o detalhamento por UF de origem da nota fiscal 1 (CNPJ 11111111000111) tem ")))
        << Roteiro.Textos()[0].toStdString();
    EXPECT_TRUE(Roteiro.Textos()[0].endsWith(
        QString::fromUtf8("caracteres, e a coluna DETALHE comporta 4096.\r\rA geração dos anexos será encerrada.")));
    // no later step, nothing cut, nothing copied
    EXPECT_EQ(depois, (QStringList {"0", "1", "2"}));
    EXPECT_TRUE(Linhas(Pri(), "SELECT ID FROM TBHEADER").isEmpty());
    EXPECT_TRUE(Linhas(Pri(), "SELECT ID FROM TBA4MAQ1D").isEmpty());
}

TEST_F(TAnexos4MAe5MATeste, Anexo5MASomaPositivaPorParDeEstados)
{
    TContextoGeracao& ctx = ContextoM(Mes);
    // two instances: SP to BA national 10.01 and imported 5.00; SP to PE;
    // a pair adding up to exactly 0, a negative one; another product
    Detalhe("0001", "DSL", Item("0", "SP", "BA", "10.01") + "@" + Item("0", "RJ", "BA", "0.10") + "@"
                              + Item("0", "MG", "BA", "-3.00"));
    Detalhe("0002", "DSL", Item("1", "SP", "BA", "5.00") + "@" + Item("0", "RJ", "BA", "0.20") + "@"
                              + Item("0", "MG", "BA", "2.99"));
    Detalhe("0002", "DSL", Item("0", "RJ", "BA", "-0.30"));
    Detalhe("0003", "DSL", Item("0", "SP", "PE", "7.50") + "@1|SP|PE");  // a short item adds nothing
    Detalhe("0004", "DSL", "");
    Detalhe("0005", "GSL", Item("0", "SP", "BA", "99.99"));
    TClaGerarA5MA a5(ctx);
    a5.Execute("DSL");
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJFOR, IEFOR FROM TBHEADER "
                             "ORDER BY ID"),
              (QStringList {"0001|5MA|DSL|SP|BA|33000167064347|108119504115",
                            "0002|5MA|DSL|SP|PE|33000167064347|108119504115"}));
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, PRODUTO, CNPJDEST, IEDEST, RZDEST, ENDDEST, BAIRRODEST, MUNDEST, UFDEST, "
                             "CEPDEST, VLRQ2, VLRQ3 FROM TBA5MAQ123 ORDER BY ID"),
              (QStringList {"0001|DSL|33000167064347|108119504115|PETROLEO BRASILEIRO S A PETROBRAS|||PAULINIA|SP|"
                            "13140000|15,01|15,01",
                            "0002|DSL|33000167064347|108119504115|PETROLEO BRASILEIRO S A PETROBRAS|||PAULINIA|SP|"
                            "13140000|7,5|7,5"}));
    // a state without a refinery: the instance with empty recipient columns
    Executa(Temp(), "DELETE FROM TBHEADER");
    Executa(Temp(), "DELETE FROM TBA5MAQ123");
    a5.Execute("GSL");
    EXPECT_EQ(Linhas(Temp(), "SELECT H.ANEXO, H.PRODUTO, H.UFORIGEM, H.UFDESTINO, Q.VLRQ2 FROM TBHEADER H "
                             "JOIN TBA5MAQ123 Q ON Q.ID = H.ID"),
              QStringList {"5MA|GSL|SP|BA|99,99"});
    EXPECT_EQ(a5.Totais().size(), 1u);
}

TEST_F(TAnexos4MAe5MATeste, DoExecutorAteAsVistas)
{
    Linha45("1", PostoBA, "111", "BA", "6102", Diesel);
    Linha45("2", PostoBA, "111", "BA", "1662", Diesel, {{"QTDB", 10}, {"VLRICMSB", 5}});
    TContextoGeracao& ctx = ContextoM(Mes);
    Proporcao("B00", "SP", "0", 40, 45.5);
    Proporcao("B00", "PR", "1", 60, 54.5);
    // the members of the runner: IV-M part A, then V-M part A of the three products
    const std::vector<TMembroAnexoM> membros = MembrosAnexoM();
    ASSERT_TRUE(membros[4].Gera && membros[6].Gera);
    membros[4].Gera(ctx);
    membros[6].Gera(ctx);
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    // SP to BA: 151.68 - 1.52; PR to BA: 290.70 - 2.91
    EXPECT_EQ(Linhas(Temp(), "SELECT H.ID, H.ANEXO, H.UFORIGEM, H.UFDESTINO, Q.UFDEST, Q.VLRQ2 FROM TBHEADER H "
                             "LEFT JOIN TBA5MAQ123 Q ON Q.ID = H.ID ORDER BY H.ID"),
              (QStringList {"0001|4MA|MG|BA||", "0002|5MA|SP|BA|SP|150,16", "0003|5MA|PR|BA|PR|287,79"}));

    QList<TRelatorioCapturado> relatorios;
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), Mes, "SELECT * FROM TBHEADER WHERE MESANO = '082023' ORDER BY ID",
                             relatorios));
    ASSERT_EQ(relatorios.size(), 3);
    // the items as IV-M part A wrote them, and the sums the view makes of them
    const QStringList a4 = relatorios[0].Linhas();
    EXPECT_TRUE(a4.contains(QString::fromUtf8(
        " 45,5000  | 0-Nac   | SP    |    66,6700 |         364,02 |         38,8900 |          212,34 |           "
        "BA |          33,3300 |         181,98 |    61,1100 |         333,66 |          151,68")));
    EXPECT_TRUE(a4.contains(QString::fromUtf8(
        " 54,5000  | 1-Imp   | PR    |    66,6700 |          -4,36 |         22,2200 |           -1,45 |           "
        "BA |          33,3300 |          -2,18 |    77,7800 |          -5,09 |           -2,91")));
    EXPECT_TRUE(a4.contains(QString::fromUtf8(
        " //////// | /////// | PR    | ////////// |         431,66 | /////////////// |          143,87 |           "
        "BA | //////////////// |         215,80 | ////////// |         503,59 |          287,79")));
    const QStringList a5 = relatorios[1].Linhas();
    EXPECT_TRUE(a5.contains(QString::fromUtf8("Endereço....:  Municipio: PAULINIA - SP  CEP: 13140-000")));
    EXPECT_TRUE(a5.contains(QString::fromUtf8(
        "DIFERENÇA TOTAL A DEDUZIR DA UF DE ORIGEM E A REPASSAR PARA A UF DE DESTINO                 |          "
        "150,16")));
}
