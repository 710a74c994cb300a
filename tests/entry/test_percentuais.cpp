// GNRE guides, the month's entry percentages, the percentages by state of
// origin (their DETALHE text) and the monthly product percentages by state:
// rewrites in one transaction that lose nothing on an engine error, the sums
// against 100 with a margin for binary noise.

#include "EntradaTeste.h"
#include "QNClaPercUF.h"
#include "QNGravaGNRE.h"
#include "QNGravaPRUF.h"
#include "QNGravaPercEnt.h"
#include "QNPercentual.h"
#include "QNProcArquivos.h"

namespace {

// The fixture adds nothing of its own: the connection (ClaCon), the message log (Roteiro), Executa
// and Linhas all come from TEntradaTeste.
class TPercentuais : public TEntradaTeste {};

}  // namespace

TEST_F(TPercentuais, GNRERegravadaComOInformanteEAtomica)
{
    // The seeded row has another CNPJ, IE and UF, and an OBS outside the list. After the rewrite
    // the expected rows show the informant's values on every row, while OBS keeps its text
    // 'OUTRO'.
    Executa(QStringLiteral("INSERT INTO TBGNRE (CNPJ, IE, UF, DTEMISSAO, UFSUBST, UFFAVOR, BANCO, NUMERO, VALOR, "
                           "DTVENCTO, MESANOREF, OBS) VALUES ('99999999000191', 'X', 'RJ', '2024-03-10', 'MG', 'EX', "
                           "'001', '123', 150.25, '2024-03-20', '032024', 'OUTRO')"));
    std::unique_ptr<TVirtualTable> vt;
    CriaVirtualTable(vt, CamposGNRE());
    CarregaGNRE(*ClaCon->FPri, *vt);
    ASSERT_EQ(vt->RecordCount(), 1);
    // Texts with no index of their own are shown at index 2, as GPN and an empty OBS are (see the
    // table at the end).
    EXPECT_EQ(IndiceObsGNRE(vt->FieldByName("OBS").AsString()), 2);  // shown as GPN
    // CNPJ, IE and UF are left empty for RegravaGNRE to fill from the informant. NUMERO " 777 " is
    // read back as "777", and ObsGNRE(-1) gives an empty OBS.
    vt->AppendRecord({QString(), QString(), QString(), QDate(2024, 4, 1), QStringLiteral("SP"), QStringLiteral("MG"),
                      QStringLiteral("237"), QStringLiteral("1"), QStringLiteral(" 777 "), 10.5, QDate(2024, 4, 9),
                      QStringLiteral("042024"), ObsGNRE(-1)});
    ASSERT_TRUE(RegravaGNRE(*ClaCon->FPri, *vt, VarGlobal.Informante));
    // Ordering by DTEMISSAO puts the seeded March row before the appended April one.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CNPJ, IE, UF, DTEMISSAO, UFSUBST, UFFAVOR, NUMERO, VALOR, MESANOREF, OBS "
                                    "FROM TBGNRE ORDER BY DTEMISSAO")),
              QStringList({"11222333000181|110042490114|SP|10/03/2024|MG|EX|123|150,25|032024|OUTRO",
                           "11222333000181|110042490114|SP|01/04/2024|SP|MG|777|10,5|042024|"}));

    // a row the table cannot take: nothing of the rewrite stays
    vt->First();
    // After the delete only one record is left in the table. The failed rewrite that follows must
    // still leave both stored rows, so neither the delete nor the insert is committed.
    vt->Delete();
    TRecInformante longo = VarGlobal.Informante;
    longo.UF = QStringLiteral("SPX");
    // A UF of 3 characters cannot fit the 2-character column. The engine error is shown after the
    // field message.
    EXPECT_FALSE(RegravaGNRE(*ClaCon->FPri, *vt, longo));
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("O campo UF da tabela TBGNRE tem 3 caracteres, mais do que os 2 que a "
                                            "coluna aceita.\r\rErro DSQL: "))
        << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TBGNRE")), QStringList {"2"});

    const struct {
        int Indice;
        const char* Obs;
        int Mostrado;
    } obs[] = {{0, "GLN", 0}, {1, "DEMAIS", 1}, {2, "GPN", 2}, {-1, "", 2}};
    for (const auto& o : obs) {
        EXPECT_EQ(ObsGNRE(o.Indice), o.Obs);
        EXPECT_EQ(IndiceObsGNRE(QString::fromLatin1(o.Obs)), o.Mostrado);
    }
}

// GLP is not part of the sum: GLP 100 with Nac 100 is accepted. Nac 60 with Imp 40.0001 goes over
// 100 and is refused. 33.33 + 66.67 stays accepted despite binary noise.
TEST_F(TPercentuais, PercentuaisDeEntradaAte100)
{
    const struct {
        double GLP, Nac, Imp;
        bool Aceito;
    } casos[] = {{0, 60, 40, true}, {0, 60, 40.0001, false}, {100, 100, 0, true}, {0, 33.33, 66.67, true}};
    for (const auto& c : casos) {
        // The log is cleared each case so that Textos holds this case's message alone.
        Roteiro.Limpa();
        EXPECT_EQ(VerificaPercEnt({QStringLiteral("012024"), 1, c.GLP, c.Nac, c.Imp}), c.Aceito) << c.Imp;
        EXPECT_EQ(Roteiro.Textos(), c.Aceito ? QStringList() : QStringList {"A soma dos percentuais é maior que 100.0"});
    }
    ASSERT_TRUE(GravaPercEnt(*ClaCon->FPri, {QStringLiteral("122023"), 500, 10, 50, 50}));
    ASSERT_TRUE(GravaPercEnt(*ClaCon->FPri, {QStringLiteral("012024"), 100, 1, 2, 3}));
    // A second write for the same period replaces the first: two records load, and QTDENT is 200,
    // not 100.
    ASSERT_TRUE(GravaPercEnt(*ClaCon->FPri, {QStringLiteral("012024"), 200, 4, 5, 6}));
    std::unique_ptr<TVirtualTable> vt;
    CriaVirtualTable(vt, CamposPercEnt());
    CarregaPercEnt(*ClaCon->FPri, *vt);
    ASSERT_EQ(vt->RecordCount(), 2);
    EXPECT_EQ(vt->FieldByName("MESANO").AsString(), "012024");  // the latest period first
    EXPECT_EQ(vt->FieldByName("QTDENT").AsFloat(), 200);
    // Deleting a period removes all of that period's rows and leaves the others.
    ASSERT_TRUE(ExcluiPercEnt(*ClaCon->FPri, QStringLiteral("012024")));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT MESANO, QTDENT, PERCGLP, PERCNAC, PERCIMP FROM TBPERCENT")),
              QStringList {"122023|500|10|50|50"});
}

// The margin is below 0.0001: a sum short by 0.0001 (99.9999) or over by it (100.0001) is caught.
// Truncado100 cuts to hundredths, so 100.009 counts as 100.00 and 99.999 as 99.99. TextoSoma
// writes two decimals with a comma.
TEST_F(TPercentuais, SomasContra100)
{
    EXPECT_TRUE(Igual100(32.12 + 33.33 + 34.55));
    EXPECT_TRUE(Igual100(60 + 30 + 10));
    EXPECT_FALSE(Igual100(60 + 30 + 9.9999));
    EXPECT_FALSE(Igual100(99.99));
    EXPECT_TRUE(AcimaDe100(100.0001));
    EXPECT_FALSE(AcimaDe100(60 + 40.0));
    EXPECT_TRUE(Truncado100(100));
    EXPECT_TRUE(Truncado100(100.009));
    EXPECT_TRUE(Truncado100(33.33 + 33.33 + 33.34));
    EXPECT_FALSE(Truncado100(100.01));
    EXPECT_FALSE(Truncado100(99.999));
    EXPECT_EQ(TextoSoma(60 + 39.99), "99,99");
}

TEST_F(TPercentuais, TextoDosPercentuaisPorUF)
{
    TClaPercUF t;
    ASSERT_EQ(t.X.size(), 27);
    EXPECT_EQ(t.X.first().UF, "AC");
    EXPECT_EQ(t.X.last().UF, "TO");
    EXPECT_EQ(t.GetString(), "");
    t.Linha("AC")->PercNac = 60;
    t.Linha("SP")->PercImp = 40;
    // A value of -1 is left out of the text but still added: the national total is 60 + (-1) = 59.
    t.Linha("RJ")->PercNac = -1;  // not written, but counted
    t.Linha("MG")->PercImp = 100.0 / 3;
    // Items are joined with '@' as origin|UF|value, where 0 is national and 1 is imported.
    // National items come first, and 100/3 is written with a comma decimal.
    EXPECT_EQ(t.GetString(), "0|AC|60@1|MG|33,3333333333333@1|SP|40");
    EXPECT_DOUBLE_EQ(t.GetTotPercNac(), 59);

    const struct {
        const char* Texto;
        const char* Lido;  // the text the table writes after reading it
    } leituras[] = {
        {"0|AC|60@1|SP|40", "0|AC|60@1|SP|40"},
        {"1|RJ|12.5@0|RJ|87,5", "0|RJ|87,5@1|RJ|12,5"},
        {"MG|100|0 - Nacional", "0|MG|100"},
        {"MG|60|0 - Nacional\r\nSP|40|1 - Importado", "0|MG|60@1|SP|40"},
        {"0|SP|10\n0|SP|20", "0|SP|20"},  // a later item replaces
        {"0|EX|50@SP|50|2@2|RJ|5@0|XX|1", "1|SP|50"},  // no row for EX; an older origin 2 is imported
        {"NULL|SP|1@0|sp|NULL@lixo", ""},
        {"", ""},
    };
    // Each read replaces the whole table. A dot decimal is accepted and written back with a comma.
    // The older "UF|value|origin - text" lines may be split by CR LF.
    for (const auto& l : leituras) {
        t.SetArrayPerc(QString::fromLatin1(l.Texto));
        EXPECT_EQ(t.GetString(), l.Lido) << l.Texto;
    }
    t.Clear();
    EXPECT_EQ(t.GetTotPercImp(), 0);

    // DETALHE takes at most 1024 characters. Text longer than that is refused and logs one
    // message.
    EXPECT_TRUE(DetalheCabe(QString(1024, u'x')));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    EXPECT_FALSE(DetalheCabe(QString(1025, u'x')));
    EXPECT_EQ(Roteiro.Registros.size(), 1);
}

TEST_F(TPercentuais, PercentualMensalPorUF)
{
    EXPECT_EQ(ItensPRUF(), QStringList({"AEA    ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL", "B00    BIODIESEL B100",
                                        "GLGNn  GÁS LIQUEFEITO DE GÁS NATURAL Nacional",
                                        "GLGNi  GÁS LIQUEFEITO DE GÁS NATURAL Importado"}));
    // GLP is not one of the listed products, so its description is empty.
    EXPECT_EQ(DescricaoPRUF("GLP"), "");
    TClaPercUF p;
    p.Linha("AC")->PercNac = 60;
    p.Linha("SP")->PercImp = 39.99;
    EXPECT_FALSE(VerificaPRUF("AEA", 1000, p));
    EXPECT_EQ(Roteiro.Ultimo(), "Soma dos Percentuais (Nacional + Importado) diferente de 100.00 -> 99,99");
    EXPECT_FALSE(VerificaPRUF("", 1000, p));
    EXPECT_EQ(Roteiro.Ultimo(), "Selecionar produto");
    EXPECT_FALSE(VerificaPRUF("AEA", 0, p));
    EXPECT_EQ(Roteiro.Ultimo(), "Quantidade requerida.");
    // 60 + 40.005 cut to hundredths gives 100.00, so the check passes.
    p.Linha("SP")->PercImp = 40.005;  // cut to hundredths: 100
    Roteiro.Limpa();
    EXPECT_TRUE(VerificaPRUF("AEA", 1000, p));
    p.Linha("SP")->PercImp = 40;
    ASSERT_TRUE(GravaPRUF(*ClaCon->FPri, "032024", "AEA", 1000, p));
    p.Linha("AC")->PercNac = 100;
    p.Linha("SP")->PercImp = 0;
    // Writing again for the same month and product replaces that row. DETALHE holds the text that
    // GetString gives.
    ASSERT_TRUE(GravaPRUF(*ClaCon->FPri, "032024", "AEA", 900, p));  // replaces
    ASSERT_TRUE(GravaPRUF(*ClaCon->FPri, "032024", "B00", 5, p));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT MESANO, PRODUTO, QTD, DETALHE FROM TBPRUF ORDER BY PRODUTO")),
              QStringList({"032024|AEA|900|0|AC|100", "032024|B00|5|0|AC|100"}));
    TClaPercUF lido;
    double qtd = 0;
    ASSERT_TRUE(LePRUF(*ClaCon->FPri, "032024", "B00", qtd, lido));
    EXPECT_EQ(qtd, 5);
    EXPECT_EQ(lido.Linha("AC")->PercNac, 100);
    // A month with no row returns false and leaves the table read into empty.
    EXPECT_FALSE(LePRUF(*ClaCon->FPri, "042024", "B00", qtd, lido));
    EXPECT_EQ(lido.GetString(), "");
    ASSERT_TRUE(ExcluiPRUF(*ClaCon->FPri, "032024", "AEA"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO FROM TBPRUF")), QStringList {"B00"});
}
