// Annex III-M: four instances of two states and two supplier entries worked
// out by hand (own operations net of client operations and returned sales,
// client operations, quadro 4), the two parties by supplier category and
// ICMS type, and a month run from annex I-M through the runner and shown by
// the views of II-M and III-M.

#include "GeracaoTeste.h"
#include "MostraAnexos.h"
#include "QNGerarA3M.h"
#include "QNGerarAnexoM.h"
#include "QNGerarVar.h"
#include "QNTabelas.h"
#include "TClaEncherCTB.h"

namespace {

const char* const CNPJA = "11444777000161";  // refinery in SP
const char* const IEA = "110042490114";
const char* const CNPJB = "22333444000155";  // distributor in MG
const char* const IEB = "0620000000001";
const char* const CNPJC = "55666777000188";  // clients of reported operations
const char* const CNPJD = "88777666000199";

} // namespace

class TAnexo3MTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        ForCli(CNPJA, IEA, "SP", "REFINARIA SP", "REF");
        ForCli(CNPJB, IEB, "MG", "DISTRIBUIDORA MG", "DIS");
    }
    // A supplier row of annex I-M's quadro 2 in the work database.
    void Fornecedor(const char* cnpj, const char* ie, const char* uf, const char* tipo, const char* produto,
                    double proporcao)
    {
        Insere(Temp(), "TBA1MQ2", {{"ID", "0001"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"TIPOICMS", tipo},
                                   {"PRODUTO", produto}, {"PROPORCAO", proporcao}});
    }
    // Returns a reference into the context's per-state output, so tests change the values the
    // generator will read in place. Ctx must already exist, so call this only after ContextoM. A
    // state missing from MyRegSaiUF throws logic_error.
    TRegProd& Saida(const char* uf, const char* produto)
    {
        for (TMyRegSaiUF& e : Ctx->GerarVar.MyRegSaiUF)
            if (e.UF == QLatin1String(uf))
                return e.Produtos[size_t(IndiceProdutoFixo(produto))];
        throw std::logic_error("UF");
    }
    // MESANO 062023 comes first and the caller's values are appended, so every client-operation
    // row belongs to the month under test.
    void OCM(const TListaParams& valores) { Insere(Pri(), "TBOCM", TListaParams {{"MESANO", "062023"}} + valores); }
};

TEST_F(TAnexo3MTeste, QuatroInstanciasCalculadasAMao)
{
    // Quantities split 176 + 24 = 200 and ICMS 211.2 + 9.6 = 220.8, so each column can be checked
    // after the supplier's share is applied.
    OCM({{"CNPJ", CNPJC}, {"UF", "MG"}, {"UFDEST", "SP"}, {"PRODUTO", "DSL"}, {"QTD", 200}, {"QTDA", 176},
         {"QTDB", 24}, {"VLRICMSA", 211.2}, {"VLRICMSB", 9.6}, {"VLRICMSREP", 220.8}});
    // listed with QTD 0, since the state and product have another row
    OCM({{"CNPJ", CNPJD}, {"UF", "MG"}, {"UFDEST", "SP"}, {"PRODUTO", "DSL"}, {"QTD", 0}, {"VLRICMSREP", 10}});
    // RJ has client operations only
    OCM({{"CNPJ", CNPJC}, {"UF", "MG"}, {"UFDEST", "RJ"}, {"PRODUTO", "DSL"}, {"QTD", 10}, {"QTDA", 8.8},
         {"QTDB", 1.2}, {"VLRICMSA", 10.56}, {"VLRICMSB", 0.48}, {"VLRICMSREP", 11.04}});
    // every row of SP and GSP has QTD 0: no line
    OCM({{"CNPJ", CNPJC}, {"UF", "MG"}, {"UFDEST", "SP"}, {"PRODUTO", "GSP"}, {"QTD", 0}, {"VLRICMSREP", 7}});
    // another month
    Insere(Pri(), "TBOCM", {{"MESANO", "052023"}, {"CNPJ", CNPJC}, {"UFDEST", "PR"}, {"PRODUTO", "DSL"}, {"QTD", 5}});

    // The context is built here because the supplier rows and the output values below are written
    // into what it sets up.
    TContextoGeracao& ctx = ContextoM("062023");
    Fornecedor(CNPJA, IEA, "SP", "1", "DSL", 60);
    // no share of what the states received: no instance, no identifier taken
    Fornecedor(CNPJD, "1", "RJ", "1", "DSL", 0);
    // The distributor's 40 and the refinery's 60 split the same SP and RJ diesel between two
    // instances.
    Fornecedor(CNPJB, IEB, "MG", "0", "DSL", 40);
    Fornecedor(CNPJA, IEA, "SP", "1", "DSM", 50);
    Fornecedor(CNPJA, IEA, "SP", "1", "GSL", 100);
    Fornecedor(CNPJA, IEA, "SP", "1", "GSP", 100);
    // SP, diesel: net 1000 - 100 - 50 = 850, A 748, B 102, ICMS A 850, B 42.5
    TRegProd& dsl = Saida("SP", "DSL");
    // Net A ICMS is 1000 - 100 - 50 = 850 and net B ICMS is 50 - 5 - 2.5 = 42.5. At 60 % these
    // give 510, QtdA 448.8, B 61.2, ICMS B 25.5 and a passed-on total of 535.5; at 40 % they give
    // 340, 299.2, 340, 40.8, 17 and 357.
    dsl.Qtd = 1000, dsl.QtdA = 880, dsl.QtdB = 120, dsl.VlrIcmsA = 1000, dsl.VlrIcmsB = 50;
    dsl.QtdOCSub = 100, dsl.QtdAOCSub = 88, dsl.QtdBOCSub = 12, dsl.VlrIcmsAOCSub = 100, dsl.VlrIcmsBOCSub = 5;
    dsl.QtdEntDev = 50, dsl.QtdAEntDev = 44, dsl.QtdBEntDev = 6, dsl.VlrIAEntDev = 50, dsl.VlrIBEntDev = 2.5;
    // a negative net total gives a line of negative values
    TRegProd& dsm = Saida("SP", "DSM");
    // Only returns are set, so the net is -20 with ICMS -8. At the 50 % share this becomes -10 and
    // -4, and the A and B quantities stay 0.
    dsm.QtdEntDev = 20, dsm.VlrIAEntDev = 8;
    // net quantities of 0 give no line, whatever the ICMS
    TRegProd& gsl = Saida("SP", "GSL");
    gsl.Qtd = 100, gsl.QtdEntDev = 100, gsl.VlrIcmsA = 50;
    // the own state and abroad are never examined
    Saida("MG", "DSL").Qtd = 500;
    Saida("EX", "DSL").Qtd = 100;

    // Roteiro must stay empty, and its texts are printed if it does not.
    TClaGerarA3M(ctx).Execute();
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    // Only RJ and SP appear as destinations. The RJ supplier with share 0 takes no ID, so the
    // numbers run 0001 to 0004 with no gap.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO, CNPJFOR, IEFOR FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|3M||SP|RJ|11444777000161|110042490114", "0002|3M||MG|RJ|22333444000155|0620000000001",
                            "0003|3M||SP|SP|11444777000161|110042490114",
                            "0004|3M||MG|SP|22333444000155|0620000000001"}));
    // refinery with ICMS type 1: both parties itself; distributor with type
    // 0: the recipient itself, no supplier party. No district is written.
    const QString refinaria = "11444777000161|REFINARIA SP||CAMPINAS|SP|13010000";
    const QString distribuidora = "22333444000155|DISTRIBUIDORA MG||CAMPINAS|MG|13010000";
    const QString vazio = "|||||";
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, CNPJDEST, RZDEST, BAIRRODEST, MUNDEST, UFDEST, CEPDEST, CNPJFOR, RZFOR, "
                             "BAIRROFOR, MUNFOR, UFFOR, CEPFOR FROM TBA3MQ12 ORDER BY ID"),
              (QStringList {"0001|" + refinaria + "|" + refinaria, "0002|" + distribuidora + "|" + vazio,
                            "0003|" + refinaria + "|" + refinaria, "0004|" + distribuidora + "|" + vazio}));
    // RJ at 60 % gives 6, QtdA 5.28, ICMS A 10.56 x 0.6 = 6.336 shown as 6,34, and passed-on 11.04
    // x 0.6 = 6.624 shown as 6,62. The QTD-0 client row still carries its passed-on ICMS share, 10
    // x 0.6 = 6. GSP has no row because all its client rows have QTD 0.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, QUADRO, CNPJ, PRODUTO, PROPORCAO, QTD, QTDPROP, QTDA, VLRICMSA, QTDB, "
                             "VLRICMSB, VLRICMSREP FROM TBA3MQ3 ORDER BY ID, QUADRO, PRODUTO, CNPJ"),
              (QStringList {
                  "0001|2|55666777000188|DSL|60|10|6|5,28|6,34|0,72|0,29|6,62",
                  "0002|2|55666777000188|DSL|40|10|4|3,52|4,22|0,48|0,19|4,42",
                  "0003|1||DSL|60|850|510|448,8|510|61,2|25,5|535,5",
                  "0003|1||DSM|50|-20|-10|0|-4|0|0|-4",
                  "0003|2|55666777000188|DSL|60|200|120|105,6|126,72|14,4|5,76|132,48",
                  "0003|2|88777666000199|DSL|60|0|0|0|0|0|0|6",
                  "0004|1||DSL|40|850|340|299,2|340|40,8|17|357",
                  "0004|2|55666777000188|DSL|40|200|80|70,4|84,48|9,6|3,84|88,32",
                  "0004|2|88777666000199|DSL|40|0|0|0|0|0|0|4",
              }));
    // VLR41 of the unrounded lines: 6.624, 4.416, 535.5 - 4 + 132.48 + 6,
    // 357 + 88.32 + 4. A refinery passes it on; without a supplier party
    // nothing is deducted.
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, VLR41, VLR42, VLR43 FROM TBA3MQ4 ORDER BY ID"),
              (QStringList {"0001|6,62|6,62|0", "0002|4,42|0|0", "0003|669,98|669,98|0", "0004|449,32|0|0"}));
}

TEST_F(TAnexo3MTeste, PartesPorCategoriaETipo)
{
    ForCli("33444555000166", "IMPIE", "RJ", "IMPORTADORA RJ", "IMP");
    ForCli("12345678000195", "FORIE", "PR", "FORMULADOR PR", "FOR");
    ForCli("99888777000166", "D2IE", "BA", "DISTRIBUIDORA BA", "DIS");
    ForCli("33000167000101", "PETIE", "RJ", "PETROLEO DIS", "DIS");
    ForCli("77666555000144", "D3IE", "AL", "DISTRIBUIDORA AL", "DIS");
    // This base shares its first eight CNPJ digits with the BA distributor, which is why that
    // distributor's case names this base as the recipient.
    Insere(Gst(), "TBREFBASE", {{"CNPJ", "99888777000250"}, {"IE", "REFIE"}, {"UF", "BA"}, {"RAZSOCIAL", "BASE BA"},
                                {"BAIRRO", "PORTO"}, {"MUNICIPIO", "CANDEIAS"}, {"CEP", "43800000"}});
    TSelRegForCli refMG, refAL;
    // The expected parties are built from this lookup, so the test does not fix which refinery
    // serves MG or AL.
    ASSERT_TRUE(GetRefinariaUF("MG", refMG, "062023"));
    ASSERT_TRUE(GetRefinariaUF("AL", refAL, "062023"));
    const QString mg = refMG.CNPJ + "|" + refMG.UF + "|" + refMG.RazSocial;
    const QString al = refAL.CNPJ + "|" + refAL.UF + "|" + refAL.RazSocial;

    const struct {
        const char* Caso;
        const char* CNPJ;
        const char* IE;
        const char* UF;
        const char* Tipo;
        const char* CategoriaInformante;
        QString Partes;  // CNPJDEST|UFDEST|RZDEST|CNPJFOR|UFFOR|RZFOR; empty: no instance
        // Holds VLR41|VLR42|VLR43. An empty value means no quadro 4 row is expected.
        QString Quadro4;
    } casos[] = {
        {"importador, qualquer tipo: a refinaria do próprio estado", "33444555000166", "IMPIE", "RJ", "9", "DIS",
         mg + "|33444555000166|RJ|IMPORTADORA RJ", "10|0|10"},
        {"refinaria de tipo 0: ela mesma nas duas partes", CNPJA, IEA, "SP", "0", "DIS",
         "11444777000161|SP|REFINARIA SP|11444777000161|SP|REFINARIA SP", "10|10|0"},
        {"distribuidora de tipo 0: sem parte fornecedora", CNPJB, IEB, "MG", "0", "DIS",
         "22333444000155|MG|DISTRIBUIDORA MG|||", "10|0|0"},
        {"formulador de tipo 1 e informante importador", "12345678000195", "FORIE", "PR", "1", "IMP",
         "12345678000195|PR|FORMULADOR PR|12345678000195|PR|FORMULADOR PR", "10|10|10"},
        {"formulador de tipo 1", "12345678000195", "FORIE", "PR", "1", "DIS",
         "12345678000195|PR|FORMULADOR PR|12345678000195|PR|FORMULADOR PR", "10|10|0"},
        {"distribuidora de tipo 1: a base da mesma raiz", "99888777000166", "D2IE", "BA", "1", "DIS",
         "99888777000250|BA|BASE BA|99888777000166|BA|DISTRIBUIDORA BA", "10|0|10"},
        {"distribuidora de tipo 1 de raiz de refinaria: ela mesma", "33000167000101", "PETIE", "RJ", "1", "DIS",
         "33000167000101|RJ|PETROLEO DIS|33000167000101|RJ|PETROLEO DIS", "10|0|10"},
        {"distribuidora de tipo 1 sem base: a refinaria do seu estado", "77666555000144", "D3IE", "AL", "1", "DIS",
         al + "|77666555000144|AL|DISTRIBUIDORA AL", "10|0|10"},
        {"fora do cadastro, tipo 0: partes vazias", "00011122000133", "X", "SP", "0", "DIS", "|||||", "10|0|0"},
        {"tipo 2 de quem não importa: nenhuma instância", CNPJB, IEB, "MG", "2", "DIS", "", ""},
    };
    // Each case gets a fresh context with the informant's category overridden. It has one DSL
    // supplier at 100 % and SP output of 100 with A ICMS 10, so VLR41 is 10 whenever an instance
    // exists.
    for (const auto& c : casos) {
        TContextoGeracao& ctx = ContextoM("062023");
        ctx.Informante.Categoria = c.CategoriaInformante;
        Fornecedor(c.CNPJ, c.IE, c.UF, c.Tipo, "DSL", 100);
        Saida("SP", "DSL").Qtd = 100;
        Saida("SP", "DSL").VlrIcmsA = 10;
        TClaGerarA3M(ctx).Execute();
        const QStringList vazio;
        EXPECT_EQ(Linhas(Temp(), "SELECT CNPJDEST, UFDEST, RZDEST, CNPJFOR, UFFOR, RZFOR FROM TBA3MQ12"),
                  c.Partes.isEmpty() ? vazio : QStringList {c.Partes})
            << c.Caso;
        EXPECT_EQ(Linhas(Temp(), "SELECT VLR41, VLR42, VLR43 FROM TBA3MQ4"),
                  c.Quadro4.isEmpty() ? vazio : QStringList {c.Quadro4})
            << c.Caso;
        // When the instance is absent, no header is written either.
        EXPECT_EQ(Linhas(Temp(), "SELECT COUNT(*) FROM TBHEADER"), QStringList {c.Partes.isEmpty() ? "0" : "1"})
            << c.Caso;
    }
}

TEST_F(TAnexo3MTeste, ResultadoPorCategoria)
{
    // Calls the static result rule directly, without a database.
    const struct {
        const char* CNPJ;
        const char* Fornecedor;
        const char* Informante;
        double V42, V43;
    } casos[] = {
        {" ", "REF", "IMP", 0, 0},        {"1", "REF", "DIS", 5, 0},  {"1", "CPQ", "IMP", 5, 5},
        {"1", "FOR", "TRR", 5, 0},        {"1", "DIS", "IMP", 0, 5},  {"1", "", "DIS", 0, 5},
    };
    for (const auto& c : casos) {
        const TClaGerarA3M::TQuadro4 r = TClaGerarA3M::Resultado(5, c.CNPJ, c.Fornecedor, c.Informante);
        EXPECT_EQ(r.VLR41, 5);
        EXPECT_EQ(r.VLR42, c.V42) << c.Fornecedor << " " << c.Informante;
        EXPECT_EQ(r.VLR43, c.V43) << c.Fornecedor << " " << c.Informante;
    }
}

TEST_F(TAnexo3MTeste, MesGeradoPeloExecutorEMostrado)
{
    ForCli("44444444000144", "444", "SP", "POSTO SP", "PRV");
    // Writes one register-45 line of 06/2023 with the 1.2 ad-rem rate, varying only the party,
    // CFOP and amounts.
    const auto linha = [this](const char* cnpj, const char* ie, const char* cfop, double qtd, double qtdA,
                              double qtdB, double icmsA) {
        Insere(Pri(), "TB45", {{"MESANOAPU", "062023"}, {"CNPJ", cnpj}, {"IE", ie}, {"UF", "SP"},
                               {"DTEMISSAO", QDate(2023, 6, 12)}, {"MODELO", "55"}, {"SERIE", "1"}, {"NUMNF", "900"},
                               {"CFOP", cfop}, {"PRODUTO", "420105001"}, {"QTD", qtd}, {"QTDA", qtdA},
                               {"QTDB", qtdB}, {"ALIQADREM", 1.2}, {"VLRICMSA", icmsA}, {"INFICMS", 1}});
    };
    // A ICMS is 1.2 x 2000 = 2400.
    linha(CNPJA, IEA, "2102", 2000, 2000, 0, 2400);        // bought from the refinery: its share is 100 %
    linha("44444444000144", "444", "6102", 1000, 880, 120, 1056);  // sold to SP: B 1.2 x 120 x 0.3333

    TContextoGeracao& ctx = ContextoM("062023");
    // The whole III-M chain runs from annex I-M, so the supplier shares come from this purchase
    // and not from hand-set values.
    EXPECT_TRUE(TClaGerarAnexoM().Execute(ctx));
    EXPECT_TRUE(Roteiro.Textos().isEmpty()) << Roteiro.Textos().join("|").toStdString();
    EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO, PRODUTO, UFORIGEM, UFDESTINO FROM TBHEADER ORDER BY ID"),
              (QStringList {"0001|1M|DSL||MG", "0002|2M|DSL||SP", "0003|3M||SP|SP"}));
    // The passed-on total is 1056 + 48 = 1104.
    EXPECT_EQ(Linhas(Temp(), "SELECT QTD, QTDA, QTDB, VLRICMSA, VLRICMSB, VLRICMSREP FROM TBA2MQ1D"),
              QStringList {"1000|880|120|1056|48|1104"});
    // The refinery is the only supplier, so its share is 100 and quadro 3 repeats the II-M line
    // unchanged.
    EXPECT_EQ(Linhas(Temp(), "SELECT QUADRO, PROPORCAO, QTDPROP, QTDA, QTDB, VLRICMSA, VLRICMSB, VLRICMSREP "
                             "FROM TBA3MQ3"),
              QStringList {"1|100|1000|880|120|1056|48|1104"});
    // A refinery supplier takes the whole 1104 as VLR42 and leaves VLR43 at 0, as in the first
    // test.
    EXPECT_EQ(Linhas(Temp(), "SELECT VLR41, VLR42, VLR43 FROM TBA3MQ4"), QStringList {"1104|1104|0"});

    QList<TRelatorioCapturado> relatorios;
    // Only the 2M and 3M headers are shown, ordered by ID, so report 0 is II-M and report 1 is
    // III-M.
    ASSERT_TRUE(CopiaEMostra(Pri(), Temp(), "062023",
                             "SELECT * FROM TBHEADER WHERE MESANO = '062023' AND ANEXO IN ('2M', '3M') ORDER BY ID",
                             relatorios));
    ASSERT_EQ(relatorios.size(), 2);
    // The reports use a dot for thousands and a comma for decimals, with fixed column widths, so
    // the expected strings must match character for character.
    EXPECT_TRUE(relatorios[0].Linhas().contains(
        "900       | 55  | 1   | 12/06/2023 | 6102 |       1.000,000 |         880,000 |       1,2000 |         "
        "1.056,00 |         120,000 |          48,00 |            1.104,00"));
    const QStringList v = relatorios[1].Linhas();
    EXPECT_TRUE(v.contains("DIESEL-BXD | 100,0000 |       1.000,000 |       1.000,000 |         880,000 |          "
                           "1.056,00 |         120,000|          48,00 |              1.104,00"));
    EXPECT_TRUE(v.contains(QString::fromUtf8("4.2 - ICMS A SER DEDUZIDO DA UF DE ORIGEM E REPASSADO PARA A UF DE "
                                             "DESTINO                                 |       1.104,00")));
    // The supplier's name comes from the refinery registered in SetUp.
    EXPECT_TRUE(v.contains("Razão Social: REFINARIA SP"));
}
