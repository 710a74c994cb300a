// Dated lookups on a scratch reference-table database: validity bounds,
// overlapping rows, arguments holding quotes, the pure parts of blended
// fuels, and the remembered answers dropped by a reconnect.

#include "QNClaCon.h"
#include "QNClaTab.h"
#include "QNSysUtils.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

namespace {

// Takes day, month and year, in the order the cases write dates, and passes them to EncodeDate as
// year, month, day.
TDateTime D(int dia, int mes, int ano) { return EncodeDate(ano, mes, dia); }

// One row for CriaTabelas; Valor goes into the column that ColunaValor names.
struct TLinha {
    const char* Tabela;
    const char* Produto;
    const char* UF;  // nullptr: the table has no UF
    TDateTime Inicio, Fim;
    double Valor;
};

// The value column of each reference table; any other name falls to REDUCAO, the column of
// TBREDUCAOBC.
const char* ColunaValor(const QString& tabela)
{
    if (tabela == "TBPMPF") return "VALOR";
    if (tabela == "TBALIQUOTA") return "ALIQUOTA";
    if (tabela == "TBPAEAC") return "PERCAEAC";
    if (tabela == "TBPBX") return "PERCBX";
    return "REDUCAO";
}

// Creates the reference tables on the database and fills them.
void CriaTabelas(TClaApiFDB& db, std::initializer_list<TLinha> linhas)
{
    // All five tables are created on every call, even those that get no rows, so every lookup in
    // the tests has its table.
    for (const char* t : {"TBPMPF", "TBALIQUOTA", "TBPAEAC", "TBPBX", "TBREDUCAOBC"}) {
        TClaStru stru;
        // An ASSERT inside this void helper ends only the helper; the calling test goes on.
        ASSERT_TRUE(db.RunSql(stru.SQLCreate(t)));
    }
    for (const TLinha& l : linhas) {
        const QString col = ColunaValor(l.Tabela);
        // The dates are bound as QDate, so only the day is stored.
        TListaParams p{{"P", QString(l.Produto)}, {"I", QDateFromDateTime(l.Inicio)},
                       {"F", QDateFromDateTime(l.Fim)}, {"V", l.Valor}};
        QString sql;
        // Rows with a UF get the extra column and parameter; rows with nullptr are inserted
        // without them.
        if (l.UF) {
            sql = QString("INSERT INTO %1 (PRODUTO, UF, DTINICIO, DTFIM, %2) VALUES (:P, :U, :I, :F, :V)")
                      .arg(l.Tabela, col);
            p.append({"U", QString(l.UF)});
        } else {
            sql = QString("INSERT INTO %1 (PRODUTO, DTINICIO, DTFIM, %2) VALUES (:P, :I, :F, :V)").arg(l.Tabela, col);
        }
        ASSERT_TRUE(db.RunSql(sql, p));
    }
}

// Each test gets a new tree, the connection and table modules started, and gst.fdb filled with the
// rows below.
class TClaTabTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Arvore.Valida());
        InicializaQNClaCon();
        InicializaQNClaTab();
        ASSERT_TRUE(ClaCon->FGST->ConectaBanco(Arvore.Raiz() + "gst.fdb"));
        CriaTabelas(*ClaCon->FGST, {
            // two periods of GSL in MG and, inside the second, a newer row
            // inserted after it
            {"TBPMPF", "GSL", "MG", D(1, 1, 2016), D(31, 7, 2016), 3.5},
            {"TBPMPF", "GSL", "MG", D(1, 8, 2016), D(31, 12, 2016), 3.6},
            {"TBPMPF", "GSL", "MG", D(10, 8, 2016), D(20, 8, 2016), 3.7},
            {"TBPMPF", "DSL", "SP", D(1, 1, 2016), D(31, 12, 2016), 0},
            {"TBALIQUOTA", "GSL", "MG", D(1, 1, 2016), D(31, 12, 2016), 31},
            {"TBALIQUOTA", "DSL", "MG", D(1, 1, 2016), D(31, 12, 2016), 15},
            {"TBREDUCAOBC", "GSL", "MG", D(1, 1, 2016), D(31, 12, 2016), 12.5},
            {"TBPAEAC", "GSL", nullptr, D(16, 3, 2015), D(31, 12, 2016), 27},
            {"TBPAEAC", "GSP", nullptr, D(16, 3, 2015), D(31, 12, 2016), 25},
            {"TBPBX", "DSL", nullptr, D(1, 3, 2016), D(31, 12, 2016), 12},
            {"TBPBX", "S10", nullptr, D(1, 3, 2016), D(31, 12, 2016), 10},
        });
    }

    // The modules are finished in reverse order of SetUp. A test that ends having shown any
    // message fails here.
    void TearDown() override
    {
        FinalizaQNClaTab();
        FinalizaQNClaCon();
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join("\n").toStdString();
    }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};

}  // namespace

TEST_F(TClaTabTeste, PMPFNosLimitesDaVigenciaEComVigenciasSobrepostas)
{
    const struct {
        TDateTime Data;
        double Valor;
    } casos[] = {
        {D(31, 12, 2015), 0},
        {D(1, 1, 2016), 3.5},                            // DTINICIO
        {D(31, 7, 2016), 3.5},                           // DTFIM
        {D(31, 7, 2016) + EncodeTime(18, 30, 0, 0), 3.5},  // the time of day does not count
        {D(1, 8, 2016), 3.6},
        {D(9, 8, 2016), 3.6},
        {D(10, 8, 2016), 3.7},  // two rows valid: the newest start wins
        {D(15, 8, 2016), 3.7},
        {D(20, 8, 2016), 3.7},
        {D(21, 8, 2016), 3.6},
        {D(31, 12, 2016), 3.6},
        {D(1, 1, 2017), 0},
    };
    // On 10 August two rows are valid, the one from 1 August (3.6) and the one from 10 August
    // (3.7), and the later start wins. From 21 August only the first row remains, so the value is
    // 3.6 again.
    for (const auto& c : casos)
        EXPECT_EQ(ClaTab->GetPMPF("GSL", "MG", c.Data), c.Valor) << DateToStr(c.Data).toStdString();
    // Another UF, or a product with no MG price row, gives 0.
    EXPECT_EQ(ClaTab->GetPMPF("GSL", "SP", D(15, 8, 2016)), 0);
    EXPECT_EQ(ClaTab->GetPMPF("DSL", "MG", D(15, 8, 2016)), 0);
}

// The argument orders differ: GetAliquotaInterna takes the UF then the product, and GetRedBC takes
// the product then the UF. Swapping them finds nothing and gives 0.
TEST_F(TClaTabTeste, CadaTabelaComSeusArgumentos)
{
    const TDateTime d = D(15, 8, 2016);
    EXPECT_EQ(ClaTab->GetAliquotaInterna("MG", "GSL", d), 31);
    EXPECT_EQ(ClaTab->GetAliquotaInterna("MG", "DSL", d), 15);
    EXPECT_EQ(ClaTab->GetAliquotaInterna("GSL", "MG", d), 0);
    EXPECT_EQ(ClaTab->GetAliquotaInterna("MG", "GSL", D(1, 1, 2017)), 0);
    EXPECT_EQ(ClaTab->GetRedBC("GSL", "MG", d), 12.5);
    EXPECT_EQ(ClaTab->GetRedBC("MG", "GSL", d), 0);
    EXPECT_EQ(ClaTab->GetPercAEAC("GSL", d), 27);
    EXPECT_EQ(ClaTab->GetPercAEAC("GSP", d), 25);
    // The day before the 16/03/2015 start.
    EXPECT_EQ(ClaTab->GetPercAEAC("GSL", D(15, 3, 2015)), 0);
    EXPECT_EQ(ClaTab->GetPercBX("DSL", d), 12);
    EXPECT_EQ(ClaTab->GetPercBX("S10", d), 10);
    // 29/02/2016 falls before the BX rows start on 1 March.
    EXPECT_EQ(ClaTab->GetPercBX("DSL", D(29, 2, 2016)), 0);
}

TEST_F(TClaTabTeste, ArgumentoComAspasNaoAchaNadaENaoFalha)
{
    const TDateTime d = D(15, 8, 2016);
    // A quote in any argument only fails to match. No call throws, and TearDown checks that no
    // message was shown.
    EXPECT_EQ(ClaTab->GetPMPF("GSL'", "MG", d), 0);
    EXPECT_EQ(ClaTab->GetPMPF("GSL", "MG' OR '1'='1", d), 0);
    EXPECT_EQ(ClaTab->GetAliquotaInterna("M'", "GSL", d), 0);
    EXPECT_EQ(ClaTab->GetPercAEAC("' OR ''='", d), 0);
    EXPECT_EQ(ClaTab->GetRedBC("GSL'--", "MG", d), 0);
    // A product with a quote gets the default "MVA".
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, "62154'", "MG"), "MVA");
    // the collation ignores case and trailing blanks, as a literal would
    EXPECT_EQ(ClaTab->GetPMPF("gsl ", "mg", d), 3.7);
    EXPECT_EQ(ClaTab->GetPMPF("GSL" + QString(300, u' '), "MG", d), 3.7);
    // 300 characters that are not blanks match no row and still raise nothing.
    EXPECT_EQ(ClaTab->GetPMPF(QString(300, u'G'), "MG", d), 0);
}

TEST_F(TClaTabTeste, TipoDoValorDePartida)
{
    const TDateTime d = D(15, 8, 2016);
    // 62154 is looked up as GSL, and MG has a GSL price on 15 August, so the result is "PMPF"; SP
    // has none, so it is "MVA".
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, "62154", "MG"), "PMPF");    // GSL
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, " 62155 ", "MG"), "PMPF");  // trimmed
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, "62154", "SP"), "MVA");
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(D(1, 1, 2017), "62154", "MG"), "MVA");
    // a price of 0 is still a price; B00 looks up DSL
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, "64440", "SP"), "PMPF");
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, "64432", "SP"), "PMPF");
    // The GSL product in SP is still "MVA" after those lookups.
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, "62154", "SP"), "MVA");
    EXPECT_EQ(ClaTab->GetTipoVlrPartida(d, "99999", "MG"), "MVA");  // no group
}

TEST_F(TClaTabTeste, PartesPurasDeGasolinaEDiesel)
{
    const TDateTime d = D(15, 8, 2016);
    const struct {
        const char* Prod;
        double Gas, Diesel;
    } casos[] = {
        {"62154", 730, 1000}, {"62155", 730, 1000}, {"62456", 750, 1000},
        {"64475", 1000, 880}, {"64440", 1000, 880}, {"64491", 1000, 900}, {"64483", 1000, 900},
        {"62154 ", 1000, 1000}, {"64475 ", 1000, 1000}, {"62006", 1000, 1000},
    };
    // GSL has 27% AEAC on 15 August, so 1000 becomes 1000 × (1 − 0.27) = 730 of gasoline; 750 fits
    // GSP's 25%. Diesel 880 and 900 come from the 12% of DSL and the 10% of S10. Codes with a
    // trailing blank, and 62006, come back unchanged.
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(ClaTab->GetQtdGasA(c.Prod, 1000, d), c.Gas) << c.Prod;
        EXPECT_DOUBLE_EQ(ClaTab->GetQtdDiesel(c.Prod, 1000, d), c.Diesel) << c.Prod;
    }
    // no share valid on the date: unchanged
    EXPECT_EQ(ClaTab->GetQtdGasA("62154", 1000, D(1, 1, 2017)), 1000);
    EXPECT_EQ(ClaTab->GetQtdDiesel("64475", 1000, D(1, 1, 2016)), 1000);
}

// Answers are remembered. Reinicia, Close and a new ConectaBanco each make the next call read the
// table again.
TEST_F(TClaTabTeste, RespostasGuardadasCaemComAReconexao)
{
    TClaApiFDB* gst = ClaCon->FGST;
    const TDateTime d = D(15, 8, 2016);
    auto muda = [&](double valor) {
        ASSERT_TRUE(gst->RunSql("UPDATE TBPMPF SET VALOR = :V WHERE DTINICIO = :I",
                                {{"V", valor}, {"I", QDate(2016, 8, 10)}}));
    };
    ASSERT_EQ(ClaTab->GetPMPF("GSL", "MG", d), 3.7);
    muda(4.1);
    EXPECT_EQ(ClaTab->GetPMPF("GSL", "MG", d), 3.7);  // remembered while the connection lives
    // Reinicia drops the remembered answers, so 4.1 is read.
    ClaTab->Reinicia();
    EXPECT_EQ(ClaTab->GetPMPF("GSL", "MG", d), 4.1);

    muda(4.2);
    // After Close the next lookup reconnects and reads 4.2, not the remembered 4.1.
    gst->Close();
    EXPECT_EQ(ClaTab->GetPMPF("GSL", "MG", d), 4.2);  // connects again by itself

    muda(4.3);
    // Connecting again to the same file also drops them.
    ASSERT_TRUE(gst->ConectaBanco(Arvore.Raiz() + "gst.fdb"));
    EXPECT_EQ(ClaTab->GetPMPF("GSL", "MG", d), 4.3);

    // another file with other rows, as after a refresh of the tables
    ASSERT_TRUE(gst->ConectaBanco(Arvore.Raiz() + "gst2.fdb"));
    // The new file gets all five tables and one GSL row of value 5 that covers 15 August.
    CriaTabelas(*gst, {{"TBPMPF", "GSL", "MG", D(1, 8, 2016), D(31, 8, 2016), 5}});
    EXPECT_EQ(ClaTab->GetPMPF("GSL", "MG", d), 5);
}

TEST_F(TClaTabTeste, NenhumaInstrucaoPreparadaPrendeATabelaDepoisDeReinicia)
{
    TClaApiFDB* gst = ClaCon->FGST;
    ASSERT_EQ(ClaTab->GetPercBX("DSL", D(15, 8, 2016)), 12);
    ClaTab->Reinicia();
    // The DROP succeeds only if nothing from the earlier lookup still holds the table. The
    // recreated empty table then gives 0.
    EXPECT_TRUE(gst->RunSql("DROP TABLE TBPBX"));
    TClaStru stru;
    ASSERT_TRUE(gst->RunSql(stru.SQLCreate("TBPBX")));
    EXPECT_EQ(ClaTab->GetPercBX("DSL", D(15, 8, 2016)), 0);
}

// With InicializaQNClaTab never called and no tables database, the lookup throws EDatabaseError to
// the caller. It throws again after the connections are finished, and no message box is shown.
TEST(TClaTab, SemBancoDeTabelasOErroChegaAoChamador)
{
    TInteracaoRoteiro roteiro;
    InicializaQNClaCon();
    TClaTab tab;
    EXPECT_THROW(tab.GetPMPF("GSL", "MG", EncodeDate(2016, 8, 15)), EDatabaseError);
    FinalizaQNClaCon();
    EXPECT_THROW(tab.GetPercBX("DSL", EncodeDate(2016, 8, 15)), EDatabaseError);
    EXPECT_TRUE(roteiro.Registros.isEmpty());
}
