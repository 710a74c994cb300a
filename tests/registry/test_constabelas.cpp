// Consult forms of the reference tables on a scratch reference-table
// database: rows, order, titles and counts of each form, the UF and product
// filters (values holding a quote included), the update date in the status
// bar, title sorting, and the three forms laid out on their own.

#include "QNClaCon.h"
#include "QNClaDBGrid.h"
#include "QNConsTabela.h"
#include "QNPrazCo.h"
#include "QNReBaCo.h"
#include "QNSysUtils.h"
#include "QNTabDPV.h"
#include "QNTabelas.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TFBQuery.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns a UTF-8 literal into a QString, for the accented captions and texts.
QString U(const char* texto) { return QString::fromUtf8(texto); }

// Shows the form as the form runner does and lets its show handlers run.
template <typename TForm>
std::unique_ptr<TForm> Abre()
{
    // The returned pointer owns the form; destroying it destroys the window.
    auto form = std::make_unique<TForm>();
    form->show();
    QApplication::processEvents();
    return form;
}

// The rows of a dataset in its current order, the fields of each joined by "|".
QStringList Linhas(const TDataSetMem& ds, const QString& campos)
{
    QList<int> indices;
    // Names are split on ";" with no blanks, as every call here writes them.
    for (const QString& c : campos.split(u';'))
        indices << ds.FieldByName(c).Index();
    QStringList r;
    for (int i = 0; i < ds.RecordCount(); ++i) {
        QStringList partes;
        for (int c : indices)
            partes << Trim(ds.ValorEm(i, c).AsString());
        r << partes.join(u'|');
    }
    return r;
}

// Captions of the visible columns only, in grid order.
QStringList Titulos(const TDBGrid& g)
{
    QStringList r;
    for (int i = 0; i < g.ColumnCount(); ++i)
        if (g.Columns(i).Visible())
            r << g.Columns(i).Title().Caption;
    return r;
}

// The item must exist. The ASSERT ends only this helper, so the test goes on with the old choice.
// Choosing an item is what makes the forms filter again, as the checks after each call show.
void Escolhe(QComboBox* caixa, const QString& item)
{
    ASSERT_NE(caixa, nullptr);
    const int i = caixa->findText(item);
    ASSERT_GE(i, 0) << item.toStdString();
    caixa->setCurrentIndex(i);
}

// Clicks 4 pixels inside the column's header section, at half the header's height. The column must
// be on screen, which is why the tests widen the form before clicking.
void ClicaTitulo(TDBGrid& g, const QString& campo)
{
    const TColumn* c = g.ColumnByFieldName(campo);
    ASSERT_NE(c, nullptr) << campo.toStdString();
    QHeaderView* h = g.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c->Index()) + 4, h->height() / 2));
}

// Each test gets a new tree with gst.fdb, made by CriaBancoGST and connected as ClaCon->FGST, with
// no update date and the grid sort reset.
class TConsTabelasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Arvore.Valida());
        VarGlobal.DTAtuTabela = 0;
        // Reset in both SetUp and TearDown, so no test starts with a sort left by another.
        ReiniciaOrdenacaoGrid();
        const QString gst = Arvore.Raiz() + "gst.fdb";
        ASSERT_TRUE(CriaBancoGST(gst));
        ASSERT_TRUE(ClaCon->FGST->ConectaBanco(gst));
    }

    void TearDown() override
    {
        ClaCon->FGST->Close();
        VarGlobal.DTAtuTabela = 0;
        ReiniciaOrdenacaoGrid();
        // A test that showed any message fails here, and the recorded texts are printed.
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join("\n").toStdString();
    }

    // One row, every value bound.
    static void Insere(const QString& tabela, const TListaParams& valores)
    {
        // The column names come from the parameter names, and each value is bound as ":NAME".
        QStringList colunas, marcas;
        for (const auto& v : valores) {
            colunas << v.first;
            marcas << u':' + v.first;
        }
        ASSERT_TRUE(ClaCon->FGST->RunSql(
            "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" + marcas.join(", ") + ")", valores));
    }

    // A dated row of the norm tables.
    static void InsereVigencia(const QString& tabela, const char* uf, const char* produto, QDate inicio,
                               const QString& coluna, double valor)
    {
        // A one-year validity: a row from 1/1/2024 ends on 31/12/2024.
        TListaParams v{{"DTINICIO", inicio}, {"DTFIM", inicio.addYears(1).addDays(-1)}, {coluna, valor}};
        if (tabela != "TBVMED")  // the average values carry no norm
            v += TListaParams{{"NORMA", "Conv. ICMS"}, {"NUMERO", "110"}, {"ANO", "2023"}};
        // nullptr for tables without a UF or without a product.
        if (uf)
            v.append({"UF", QString(uf)});
        if (produto)
            v.append({"PRODUTO", U(produto)});
        Insere(tabela, v);
    }

    // The fixed rows most tests read: four TBALIQUOTA, two TBFCV, four TBMVA2 and one TBMVA3.
    // There are three each of TBPMPF, TBPAEAC, TBPBX and TBVMED, and two TBREDUCAOBC, one of them
    // the product "O'B" with a quote.
    void Preenche()
    {
        const QDate a23(2023, 1, 1), a24(2024, 1, 1), j24(2024, 6, 1);
        InsereVigencia("TBALIQUOTA", "MG", "GSL", a23, "ALIQUOTA", 25);
        InsereVigencia("TBALIQUOTA", "MG", "GSL", a24, "ALIQUOTA", 27.5);
        InsereVigencia("TBALIQUOTA", "SP", "GSL", a24, "ALIQUOTA", 18);
        InsereVigencia("TBALIQUOTA", "MG", "DSL", j24, "ALIQUOTA", 15);
        Insere("TBFCV", {{"UF", "SP"}, {"DTINICIO", a24}, {"DTFIM", j24}, {"FATORDSL", 1.0125}, {"FATORGSL", 0.9875}});
        Insere("TBFCV", {{"UF", "MG"}, {"DTINICIO", a24}, {"DTFIM", j24}, {"FATORDSL", 1.5}, {"FATORGSL", 2}});
        for (const char* t : {"TBMVA2", "TBMVA3"}) {
            InsereVigencia(t, "SP", "GSL", a23, "VALORINT", 50);
            // TBMVA3 gets only the SP row.
            if (QString(t) == "TBMVA3")
                continue;
            InsereVigencia(t, "MG", "GSL", a23, "VALORINT", 51);
            InsereVigencia(t, "MG", "GSL", a24, "VALORINT", 52);
            InsereVigencia(t, "MG", "DSL", a24, "VALORINT", 53);
        }
        InsereVigencia("TBPMPF", "MG", "GSL", a24, "VALOR", 5.8765);
        InsereVigencia("TBPMPF", "MG", "P13", QDate(2024, 2, 1), "VALOR", 9.5);
        InsereVigencia("TBPMPF", "SP", "AEHC", QDate(2024, 3, 1), "VALOR", 3.25);
        InsereVigencia("TBREDUCAOBC", "MG", "GSL", a24, "REDUCAO", 12.5);
        InsereVigencia("TBREDUCAOBC", "MG", "O'B", a23, "REDUCAO", 7);
        InsereVigencia("TBPAEAC", nullptr, "GSL", QDate(2015, 3, 16), "PERCAEAC", 27);
        InsereVigencia("TBPAEAC", nullptr, "GSL", a23, "PERCAEAC", 27.5);
        InsereVigencia("TBPAEAC", nullptr, "GSP", QDate(2015, 3, 16), "PERCAEAC", 25);
        InsereVigencia("TBPBX", nullptr, "DSL", a23, "PERCBX", 12);
        InsereVigencia("TBPBX", nullptr, "DSL", a24, "PERCBX", 14);
        InsereVigencia("TBPBX", nullptr, "S10", j24, "PERCBX", 14);
        InsereVigencia("TBVMED", "MG", "B00", a24, "VLRMEDIO", 4.1);
        InsereVigencia("TBVMED", "MG", "AEA", a23, "VLRMEDIO", 3.2);
        InsereVigencia("TBVMED", "SP", "B00", j24, "VLRMEDIO", 4.3);
    }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};

using TFabrica = std::function<std::unique_ptr<TFormConsTabela>()>;

// A factory typed by the common base, so that one table of cases can hold different forms. The
// pointer moves from unique_ptr<TForm> to unique_ptr<TFormConsTabela>, so each TForm must derive
// from that base.
template <typename TForm>
TFabrica Fabrica()
{
    return [] { return std::unique_ptr<TFormConsTabela>(Abre<TForm>().release()); };
}

}  // namespace

// Opens each form of the family over the fixed rows and compares its caption, notice, rows,
// titles, column widths, status, current row and query text.
TEST_F(TConsTabelasTeste, CadaMembroDoPadraoAbreComLinhasOrdemTitulosEContagem)
{
    Preenche();
    const struct {
        TFabrica Cria;
        const char* Caption;
        const char* Campos;  // fields of the rows compared
        QStringList Linhas;  // in the order shown
        QStringList Titulos;
        const char* Status;
    } casos[] = {
        {Fabrica<TFormTabAliqCons>(), "Alíquota Interna", "UF;PRODUTO;DTINICIO;ALIQUOTA",
         {"MG|DSL|01/06/2024|15", "MG|GSL|01/01/2024|27,5", "SP|GSL|01/01/2024|18", "MG|GSL|01/01/2023|25"},
         {"Norma", U("Número"), "Ano", "UF", "Produto", "Data Inicial", "Data Final", U("Alíquota")},
         "4 registros."},
        {Fabrica<TFormFCVCons>(), "FCV - Fator de Conversão do Volume", "UF;FATORDSL",
         {"MG|1,5", "SP|1,0125"},
         {"UF", "Data Inicial", "Data Final", "Fator Diesel", "Fator Gasolina"},
         "2 registros."},
        {Fabrica<TFormMVA2Cons>(), "MVA - Produtor Nacional ( Anexo II - Conv.03/99)", "UF;PRODUTO;DTINICIO",
         {"MG|DSL|01/01/2024", "MG|GSL|01/01/2024", "MG|GSL|01/01/2023", "SP|GSL|01/01/2023"},
         {"NORMA", "NUMERO", "ANO", "UF", "DTINICIO", "DTFIM", "PRODUTO", "VALORINT", "VALOREXT"},
         "4 registros."},
        {Fabrica<TFormMVA3Cons>(), "MVA - Importador ( Anexo III - Conv.03/99)", "UF;PRODUTO",
         {"SP|GSL"},
         {"Norma", U("Número"), "Ano", "UF", "DT Inicial", "DT Final", "Produto", "Op. Interna", "Op. Interestadual"},
         "1 registros."},
        {Fabrica<TFormPMPFCons>(), "PMPF - Preço Médio Ponderado a Consumidor Final", "UF;PRODUTO;VALOR",
         {"SP|AEHC|3,25", "MG|P13|9,5", "MG|GSL|5,8765"},
         {"Norma", U("Número"), "Ano", "UF", U("DT. Vigência"), "Produto", "Valor"},
         ""},
        {Fabrica<TFormTabRedBCCons>(), "Redução de Base de Cálculo", "PRODUTO;REDUCAO",
         {"GSL|12,5", "O'B|7"},
         {"Norma", U("Número"), "Ano", "UF", "Produto", "Data Inicial", "Data Final", U("Redução")},
         ""},
        {Fabrica<TFormTabPercAEACCons>(), "Percentual AEAC - Álcool Etílico Anidro Carburante", "DTINICIO;PERCAEAC",
         {"01/01/2023|27,5", "16/03/2015|27"},
         {"Norma", U("Número"), "Ano", U("DT Início"), "DT Fim", "Percentual (%)"},
         ""},
        {Fabrica<TFormTabPercBXCons>(), "Percentual BX -BIO DIESEL", "PRODUTO;DTINICIO;PERCBX",
         {"S10|01/06/2024|14", "DSL|01/01/2024|14", "DSL|01/01/2023|12"},
         {"Norma", U("Número"), "Ano", U("DT Início"), "DT Fim", "Percentual (%)", "Produto"},
         ""},
        {Fabrica<TFormTabVlrMedCons>(), "Valor Médio", "UF;PRODUTO",
         {"SP|B00", "MG|B00", "MG|AEA"},
         {"UF", "Produto", "Data Inicial", "Data Final", U("Valor Médio")},
         ""},
    };
    // Traced from Preenche: most forms list the newest DTINICIO first, so the June 2024 MG DSL
    // rate leads the rates. TBMVA2 groups by UF and product, newest first within each group. The
    // AEAC form shows only GSL, its starting product. Only the first four forms write a count; the
    // others show the empty text, since no update date is set.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caption);
        const auto form = c.Cria();
        EXPECT_EQ(form->windowTitle(), U(c.Caption));
        EXPECT_EQ(form->LabelAviso->text(),
                  U("Tabela meramente informativa, não substitui o sistema de divulgação oficial."));
        EXPECT_EQ(Linhas(*form->VirtualTable(), c.Campos), c.Linhas);
        EXPECT_EQ(Titulos(*form->DBGrid), c.Titulos);
        const TDBGrid& g = *form->DBGrid;
        for (int i = 0; i < g.ColumnCount(); ++i)  // no title is cut
            if (g.Columns(i).Visible())
                EXPECT_GE(g.columnWidth(i), g.horizontalHeader()->sectionSizeHint(i)) << g.Columns(i).Title().Caption.toStdString();
        EXPECT_EQ(form->TextoStatus(), c.Status);
        // The first row is current after opening; RecNo counts from 1.
        EXPECT_EQ(form->VirtualTable()->RecNo(), 1);
        // No quote appears in the query text: filter values are bound, never written into it.
        EXPECT_EQ(form->SQLConsulta().count(u'\''), 0) << form->SQLConsulta().toStdString();
        form->close();
    }
}

TEST_F(TConsTabelasTeste, CaixasDeUFEProdutoFiltramComValoresVinculados)
{
    Preenche();
    {
        auto f = Abre<TFormTabAliqCons>();
        // "Todas" plus the 27 UFs, in alphabetical order of code.
        ASSERT_EQ(f->ComboBoxUF->count(), 28);
        EXPECT_EQ(f->ComboBoxUF->itemText(0), "Todas");
        EXPECT_EQ(f->ComboBoxUF->itemText(1), "AC - Acre");
        EXPECT_EQ(f->ComboBoxUF->itemText(26), U("SP - São Paulo"));
        EXPECT_EQ(f->ComboBoxUF->itemText(27), "TO - Tocantins");
        ASSERT_EQ(f->ComboBoxProduto->count(), 14);
        EXPECT_EQ(f->ComboBoxProduto->itemText(0), "Todos");
        EXPECT_EQ(f->ComboBoxProduto->itemText(3), "DSL DIESEL ");
        EXPECT_EQ(f->ComboBoxProduto->itemText(13), "GPN GLP/GLGN");

        Escolhe(f->ComboBoxUF, "MG - Minas Gerais");
        Escolhe(f->ComboBoxProduto, "GSL GASOLINA A");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "UF;PRODUTO;DTINICIO"),
                  QStringList({"MG|GSL|01/01/2024", "MG|GSL|01/01/2023"}));
        EXPECT_EQ(f->TextoStatus(), "2 registros.");
        // Both filters become bound parameters.
        EXPECT_EQ(f->SQLConsulta(), "SELECT * FROM TBALIQUOTA WHERE UF = :UF AND PRODUTO = :PRODUTO");
        Escolhe(f->ComboBoxUF, "Todas");
        // With "Todas", only the product condition stays, giving three GSL rows, newest first and
        // then by UF.
        EXPECT_EQ(Linhas(*f->VirtualTable(), "UF;PRODUTO"), QStringList({"MG|GSL", "SP|GSL", "MG|GSL"}));
        EXPECT_EQ(f->TextoStatus(), "3 registros.");
    }
    {
        // four characters, trimmed: the three- and the four-letter codes
        auto f = Abre<TFormPMPFCons>();
        Escolhe(f->ComboBoxProduto, U("P13 GLP/GLN (até 13 kg"));
        EXPECT_EQ(Linhas(*f->VirtualTable(), "PRODUTO"), QStringList({"P13"}));
        Escolhe(f->ComboBoxProduto, U("AEHC ÁLCOOL ETÍLICO HIDRATADO CARBURANTE"));
        EXPECT_EQ(Linhas(*f->VirtualTable(), "PRODUTO"), QStringList({"AEHC"}));
        Escolhe(f->ComboBoxUF, "MG - Minas Gerais");
        // There is no MG row for AEHC: the UF and product conditions combine.
        EXPECT_TRUE(f->VirtualTable()->IsEmpty());
    }
    {
        // only a product: still ordered by UF, product, newest first
        auto f = Abre<TFormMVA2Cons>();
        Escolhe(f->ComboBoxProduto, "GSL GASOLINA");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "UF;PRODUTO;DTINICIO"),
                  QStringList({"MG|GSL|01/01/2024", "MG|GSL|01/01/2023", "SP|GSL|01/01/2023"}));
        EXPECT_EQ(f->SQLConsulta(), "SELECT * FROM TBMVA2 WHERE PRODUTO = :PRODUTO ORDER BY UF, PRODUTO, DTINICIO");
        EXPECT_EQ(f->TextoStatus(), "3 registros.");
    }
    {
        auto f = Abre<TFormTabVlrMedCons>();
        Escolhe(f->ComboBoxUF, "MG - Minas Gerais");
        Escolhe(f->ComboBoxProduto, "B00 BIODIESEL B100");
        // Both boxes together leave the single MG B00 row.
        EXPECT_EQ(Linhas(*f->VirtualTable(), "UF;PRODUTO;VLRMEDIO"), QStringList({"MG|B00|4,1"}));
    }
    {
        // no "Todos": gasoline at the start, premium on choice
        auto f = Abre<TFormTabPercAEACCons>();
        // This form has no UF box.
        EXPECT_EQ(f->ComboBoxUF, nullptr);
        ASSERT_EQ(f->ComboBoxProduto->count(), 2);
        EXPECT_EQ(f->ComboBoxProduto->currentText(), "GSL GASOLINA");
        Escolhe(f->ComboBoxProduto, "GSP GASOLINA PREMIUM");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "PERCAEAC"), QStringList({"25"}));
    }
    {
        auto f = Abre<TFormTabRedBCCons>();
        // This form lists 16 products, more than the 14 of the rate form.
        EXPECT_EQ(f->ComboBoxProduto->count(), 16);
        Escolhe(f->ComboBoxProduto, U("P13 GLP/GLN (até 13 kg)"));
        // TBREDUCAOBC has no P13 row.
        EXPECT_TRUE(f->VirtualTable()->IsEmpty());
        Escolhe(f->ComboBoxProduto, "GSL GASOLINA A");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "PRODUTO"), QStringList({"GSL"}));
    }
}

TEST_F(TConsTabelasTeste, ValorComAspaNaoMudaOComandoEAchaSuaLinha)
{
    Preenche();
    // A UF value with a quote, inserted only for this test.
    InsereVigencia("TBALIQUOTA", "X'", "GSL", QDate(2024, 1, 1), "ALIQUOTA", 1);
    {
        auto f = Abre<TFormTabRedBCCons>();
        // Added to the box by the test. Its code "O'B" is bound and matches the row from Preenche.
        f->ComboBoxProduto->addItem("O'B PRODUTO COM ASPA");
        Escolhe(f->ComboBoxProduto, "O'B PRODUTO COM ASPA");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "PRODUTO;REDUCAO"), QStringList({"O'B|7"}));
        f->ComboBoxProduto->addItem("' OR '1'='1");
        Escolhe(f->ComboBoxProduto, "' OR '1'='1");
        // A text shaped like an always-true condition is compared as one value, matches nothing,
        // and leaves the command text as it was.
        EXPECT_TRUE(f->VirtualTable()->IsEmpty());
        EXPECT_EQ(f->SQLConsulta(), "SELECT * FROM TBREDUCAOBC WHERE PRODUTO = :PRODUTO");
    }
    {
        auto f = Abre<TFormTabAliqCons>();
        f->ComboBoxUF->addItem("X' - aspa");
        Escolhe(f->ComboBoxUF, "X' - aspa");
        // The code part of the item, "X'" with its quote, is bound and finds its row.
        EXPECT_EQ(Linhas(*f->VirtualTable(), "UF;ALIQUOTA"), QStringList({"X'|1"}));
        EXPECT_EQ(f->TextoStatus(), "1 registros.");
    }
}

TEST_F(TConsTabelasTeste, DataDeAtualizacaoNaBarraDeStatus)
{
    Preenche();
    // never refreshed: nothing
    {
        // Built but not shown, and with no update date set, all three write nothing.
        TFormTabAliqCons semMostrar;
        EXPECT_EQ(semMostrar.TextoStatus(), "");
        TFormTabPercBXCons bx;
        EXPECT_EQ(bx.TextoStatus(), "");
        TFormRefBaseCons refBase;
        EXPECT_EQ(refBase.TextoStatus(), "");
    }

    // A date with a time of day; the status shows only the date.
    VarGlobal.DTAtuTabela = EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0);
    const QString data = "Tabelas atualizadas em 05/03/2024";
    {
        // set at creation; the members that count replace it when they fill
        TFormTabAliqCons semMostrar;
        EXPECT_EQ(semMostrar.TextoStatus(), data);
        auto aliquota = Abre<TFormTabAliqCons>();
        // Showing fills the table, and the count replaces the date.
        EXPECT_EQ(aliquota->TextoStatus(), "4 registros.");
        auto pmpf = Abre<TFormPMPFCons>();
        // PMPF writes no count, so the date stays, even after a filter change.
        EXPECT_EQ(pmpf->TextoStatus(), data);
        Escolhe(pmpf->ComboBoxUF, "SP - São Paulo");
        EXPECT_EQ(pmpf->TextoStatus(), data);
        TFormTabPercBXCons bx;  // read at creation, the date written after
        EXPECT_EQ(bx.VirtualTable()->RecordCount(), 3);
        EXPECT_EQ(bx.TextoStatus(), data);
        TFormAliqAdRemCons adRem;
        // Not shown, each of these two still shows the date.
        EXPECT_EQ(adRem.TextoStatus(), data);
        TFormRefBaseCons refBase;
        EXPECT_EQ(refBase.TextoStatus(), data);
    }
}

TEST_F(TConsTabelasTeste, TituloOrdenaComEventosDeGradeEMascarasDeExibicao)
{
    Preenche();
    {
        auto f = Abre<TFormTabAliqCons>();
        f->resize(900, 400);
        TDBGrid& g = *f->DBGrid;
        // A pointing hand over the header shows that the titles can be clicked.
        EXPECT_EQ(g.horizontalHeader()->cursor().shape(), Qt::PointingHandCursor);
        const int col = g.ColumnByFieldName("ALIQUOTA")->Index();
        // A display mask with two decimals over the stored 27,5. The second row is the MG GSL 2024
        // rate.
        EXPECT_EQ(g.Model()->TextoCelula(1, col), "27,50");
        EXPECT_EQ(g.Model()->TextoCelula(0, g.ColumnByFieldName("DTINICIO")->Index()), "01/06/2024");
        // The first click sorts ascending, and a second click on the same title sorts descending.
        ClicaTitulo(g, "ALIQUOTA");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "ALIQUOTA"), QStringList({"15", "18", "25", "27,5"}));
        ClicaTitulo(g, "ALIQUOTA");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "ALIQUOTA"), QStringList({"27,5", "25", "18", "15"}));
    }
    {
        auto f = Abre<TFormFCVCons>();
        const TDBGrid& g = *f->DBGrid;
        // The factor keeps four decimals: row 1 is SP's 1,0125.
        EXPECT_EQ(g.Model()->TextoCelula(1, g.ColumnByFieldName("FATORDSL")->Index()), "1,0125");
    }
    {
        // no grid events: a title click leaves the order
        auto f = Abre<TFormMVA2Cons>();
        f->resize(900, 400);
        const QStringList antes = Linhas(*f->VirtualTable(), "UF;PRODUTO;DTINICIO");
        ClicaTitulo(*f->DBGrid, "DTINICIO");
        EXPECT_EQ(Linhas(*f->VirtualTable(), "UF;PRODUTO;DTINICIO"), antes);
        // Row 0 is MG DSL 2024, whose VALORINT of 53 is shown with two decimals.
        EXPECT_EQ(f->DBGrid->Model()->TextoCelula(0, f->DBGrid->ColumnByFieldName("VALORINT")->Index()), "53,00");
    }
}

TEST_F(TConsTabelasTeste, NavegadorSegueALinhaAtual)
{
    Preenche();
    auto f = Abre<TFormTabAliqCons>();
    TDBNavigator& nav = *f->DBNavigator;
    TVirtualTable& vt = *f->VirtualTable();
    // On the first row, First and Prior are off.
    EXPECT_FALSE(nav.Botao(nbFirst)->isEnabled());
    EXPECT_FALSE(nav.Botao(nbPrior)->isEnabled());
    EXPECT_TRUE(nav.Botao(nbNext)->isEnabled());
    nav.Botao(nbLast)->click();
    // Last goes to the fourth row. RecNo counts from 1 while the grid Row counts from 0, so RecNo
    // 3 is Row 2 below.
    EXPECT_EQ(vt.RecNo(), 4);
    EXPECT_FALSE(nav.Botao(nbNext)->isEnabled());
    EXPECT_TRUE(nav.Botao(nbPrior)->isEnabled());
    nav.Botao(nbPrior)->click();
    EXPECT_EQ(vt.RecNo(), 3);
    EXPECT_EQ(f->DBGrid->Row(), 2);
    Escolhe(f->ComboBoxUF, "RJ - Rio de Janeiro");
    // An RJ filter empties the table, every move button turns off, and the count reads 0.
    EXPECT_TRUE(vt.IsEmpty());
    for (auto b : {nbFirst, nbPrior, nbNext, nbLast})
        EXPECT_FALSE(nav.Botao(b)->isEnabled());
    EXPECT_EQ(f->TextoStatus(), "0 registros.");
}

TEST_F(TConsTabelasTeste, ListasDeCamposOrdenadasPorProdutoComContagemFormatada)
{
    Insere("TBPRANPMO", {{"PRODUTO", "820101034"}, {"SIGLA", "S10B"}, {"DESCRICAO", U("ÓLEO DIESEL B S10 - COMUM")}, {"UNIDADE", "L"}});
    Insere("TBPRANPMO", {{"PRODUTO", "320102001"}, {"SIGLA", "GSC"}, {"DESCRICAO", "GASOLINA C COMUM"}, {"UNIDADE", "L"}});
    Insere("TBPRANPMO", {{"PRODUTO", "210203001"}, {"SIGLA", "GLP"}, {"DESCRICAO", "GLP/GLGN"}, {"UNIDADE", "KG"}});
    {
        auto f = Abre<TFormPRANPMoCons>();
        EXPECT_EQ(f->windowTitle(), U("Produtos ANP Monofásico"));
        // Ordered by PRODUTO, although the rows were inserted out of that order.
        EXPECT_EQ(Linhas(*f->VirtualTable(), "PRODUTO;SIGLA;UNIDADE"),
                  QStringList({"210203001|GLP|KG", "320102001|GSC|L", "820101034|S10B|L"}));
        EXPECT_EQ(Titulos(*f->DBGrid), QStringList({"Produto", "Sigla", U("Descrição"), "Unidade"}));
        // The description column has a fixed width of 400.
        EXPECT_EQ(f->DBGrid->columnWidth(2), 400);
        EXPECT_EQ(f->TextoStatus(), "3 registros.");
        // Sorting by title is off for this form.
        EXPECT_FALSE(f->ClaDBGrid()->UseSort());
        // shown again: not read again
        Insere("TBPRANPMO", {{"PRODUTO", "999999999"}});
        f->hide();
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->VirtualTable()->RecordCount(), 3);
    }

    {
        auto vazia = Abre<TFormAliqAdRemCons>();
        EXPECT_EQ(vazia->TextoStatus(), "0 registros.");
    }
    // One statement, prepared once and run 1234 times with fresh values bound each time.
    TFBSQL& sql = ClaCon->FGST->SQL();
    sql.SetSQL("INSERT INTO TBALIQADREM (NORMA, NUMERO, ANO, PRODUTO, DESCRICAO, UNIDADE, DTINICIO, DTFIM, ALIQUOTA) "
               "VALUES ('Conv. ICMS', '199', '2022', :PRODUTO, 'PRODUTO', 'L', :INICIO, :FIM, :ALIQUOTA)");
    sql.Prepare();
    for (int i = 1234; i >= 1; --i) {
        // The product is "P" plus at least three digits, cut to five characters: 1 gives "P001"
        // and 1234 gives "P1234". The rows go in from 1234 down, so the order checked below comes
        // from the sort.
        sql.ParamByName("PRODUTO").SetAsString(QString("P%1").arg(i, 3, 10, QChar('0')).left(5));
        sql.ParamByName("INICIO").SetAsDate(QDate(2023, 5, 1));
        sql.ParamByName("FIM").SetAsDate(QDate(2099, 12, 31));
        sql.ParamByName("ALIQUOTA").SetAsFloat(1.2571);
        sql.Execute();
    }
    sql.UnPrepare();
    {
        auto f = Abre<TFormAliqAdRemCons>();
        EXPECT_EQ(f->windowTitle(), U("Alíquotas Ad Rem"));
        // The count is written with a point between the thousands.
        EXPECT_EQ(f->TextoStatus(), "1.234 registros.");
        TVirtualTable& vt = *f->VirtualTable();
        // the product of the list, five characters whole; the dates as text
        EXPECT_EQ(Linhas(vt, "PRODUTO;DTINICIO;DTFIM").first(), "P001|01/05/2023|31/12/2099");
        EXPECT_TRUE(Linhas(vt, "PRODUTO").contains("P1234"));
        // The dates come as a text field, which is why Linhas shows them as written.
        EXPECT_EQ(vt.FieldByName("DTINICIO").DataType(), TTipoCampo::Texto);
        EXPECT_EQ(Titulos(*f->DBGrid), QStringList({"Norma", U("Número"), "Ano", "Produto", U("Descrição"), "Unidade",
                                                    "DT Inicial", "DT Final", U("Alíquota")}));
        const TDBGrid& g = *f->DBGrid;
        // The rate shows its four decimals.
        EXPECT_EQ(g.Model()->TextoCelula(0, g.ColumnByFieldName("ALIQUOTA")->Index()), "1,2571");
        // title clicks do not sort
        f->resize(1200, 400);
        ClicaTitulo(*f->DBGrid, "DESCRICAO");
        // Clicking a title keeps the PRODUTO order and leaves the first row current.
        EXPECT_EQ(vt.IndexFieldNames(), "PRODUTO");
        EXPECT_EQ(vt.RecNo(), 1);
    }
}

TEST_F(TConsTabelasTeste, CadaConsultaMostraTodasAsColunas)
{
    Preenche();
    // A refinery row with long texts, so the RefBase form also has wide columns to fit.
    Insere("TBREFBASE", {{"CODIGO", "R1"}, {"CNPJ", "33000167000101"}, {"SIGLA", "REGAP"},
                         {"RAZSOCIAL", "PETROBRAS REFINARIA GABRIEL PASSOS DE BETIM LTDA"},
                         {"ENDERECO", "RODOVIA FERNAO DIAS BR 381 KM 427 DISTRITO INDUSTRIAL"},
                         {"EMAIL", "atendimento.refinaria.gabriel.passos@exemplo.com.br"}, {"UF", "MG"}});
    // The grid pointer is taken before release empties form. The window is then owned as a plain
    // QWidget, so forms of different types fit in one list.
    const auto grade = [](auto form) {
        auto* g = form->DBGrid;
        return std::make_pair(std::unique_ptr<QWidget>(form.release()), g);
    };
    const std::function<std::pair<std::unique_ptr<QWidget>, TDBGrid*>()> janelas[] = {
        [&] { return grade(Abre<TFormTabAliqCons>()); },     [&] { return grade(Abre<TFormFCVCons>()); },
        [&] { return grade(Abre<TFormMVA2Cons>()); },        [&] { return grade(Abre<TFormMVA3Cons>()); },
        [&] { return grade(Abre<TFormPMPFCons>()); },        [&] { return grade(Abre<TFormTabRedBCCons>()); },
        [&] { return grade(Abre<TFormTabPercAEACCons>()); }, [&] { return grade(Abre<TFormTabPercBXCons>()); },
        [&] { return grade(Abre<TFormTabVlrMedCons>()); },   [&] { return grade(Abre<TFormPRANPMoCons>()); },
        [&] { return grade(Abre<TFormAliqAdRemCons>()); },   [&] { return grade(Abre<TFormRefBaseCons>()); },
        [&] { return grade(Abre<TFormConsultaTabDpv>()); },
    };
    for (const auto& cria : janelas) {
        // The window is destroyed at the end of each pass, before the next form opens.
        const auto [janela, g] = cria();
        SCOPED_TRACE(janela->windowTitle().toStdString());
        QApplication::processEvents();
        // The whole header fits inside the visible area of the grid.
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
    }

    // the screen of the tests is narrow: there the widest column gives way;
    // the rate keeps its width
    auto adRem = Abre<TFormAliqAdRemCons>();
    const TDBGrid& g = *adRem->DBGrid;
    EXPECT_LT(g.columnWidth(g.ColumnByFieldName("DESCRICAO")->Index()), 320);
    EXPECT_EQ(g.columnWidth(g.ColumnByFieldName("ALIQUOTA")->Index()), 100);

    // where the screen allows, the window grows and the columns keep their widths
    QDialog janela;
    janela.resize(300, 200);
    auto* layout = new QVBoxLayout(&janela);
    auto* tabela = new QTableView(&janela);
    layout->addWidget(tabela);
    QStandardItemModel modelo(2, 3);
    tabela->setModel(&modelo);
    for (int i = 0; i < 3; ++i)
        tabela->setColumnWidth(i, 150);
    janela.show();
    MostraTodasAsColunas(&janela, tabela);
    QApplication::processEvents();
    // The dialog is widened past 450 to hold the columns, whose total stays 450 and fits the
    // viewport.
    EXPECT_GT(janela.width(), 450);
    EXPECT_EQ(tabela->horizontalHeader()->length(), 450);
    EXPECT_LE(tabela->horizontalHeader()->length(), tabela->viewport()->width());
}

TEST_F(TConsTabelasTeste, RefinariasPelaRazaoSocialDiretoDaConsulta)
{
    Insere("TBREFBASE", {{"CODIGO", "R1"}, {"CNPJ", "33000167000101"}, {"SIGLA", "REGAP"}, {"RAZSOCIAL", "PETROBRAS REGAP"}, {"UF", "MG"}});
    Insere("TBREFBASE", {{"CODIGO", "R2"}, {"CNPJ", "02000000000101"}, {"SIGLA", "BASE"}, {"RAZSOCIAL", "BASE DE ALFA"}, {"UF", "SP"}});
    auto f = Abre<TFormRefBaseCons>();
    EXPECT_EQ(f->windowTitle(), "Refinaria / Base");
    // The grid shows the query itself, not a copied table.
    EXPECT_EQ(f->DBGrid->DataSet(), f->Query());
    // Ordered by razão social: "BASE DE ALFA" comes before "PETROBRAS REGAP", although R1 was
    // inserted first.
    EXPECT_EQ(Linhas(*f->Query(), "SIGLA;UF"), QStringList({"BASE|SP", "REGAP|MG"}));
    EXPECT_EQ(Titulos(*f->DBGrid), QStringList({"CNPJ", "IE", "Sigla", U("Razão Social"), U("Endereço"), "Bairro",
                                                 U("Município"), "UF", "CEP", "E-Mail"}));
    // The header titles are drawn in blue.
    EXPECT_EQ(f->DBGrid->horizontalHeader()->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    f->close();
    // Closing the form closes its query.
    EXPECT_FALSE(f->Query()->Active());
}

TEST_F(TConsTabelasTeste, PrazosMostramOMesMaisRecenteENavegam)
{
    {
        auto vazio = Abre<TFormPrazoCon>();
        EXPECT_EQ(vazio->windowTitle(), U("Calendário Prazo de Transmissão "));
        // With no rows the month box is empty and Prior is off.
        EXPECT_EQ(vazio->EditMesAno->text(), "");
        EXPECT_FALSE(vazio->DBNavigator->Botao(nbPrior)->isEnabled());
    }
    Insere("TBPRAZOS", {{"MESANO", "012024"}, {"TRRDIA", "10/02/2024"}, {"REF2DIA", "15/02/2024"}});
    Insere("TBPRAZOS", {{"MESANO", "022024"}, {"TRRDIA", "10/03/2024"}, {"CTB1DIA", "11/03/2024"}});
    Insere("TBPRAZOS", {{"MESANO", "122023"}, {"TRRDIA", "10/01/2024"}});
    auto f = Abre<TFormPrazoCon>();
    // The month box is shown for reading only.
    EXPECT_FALSE(f->EditMesAno->isEnabled());
    // Opens on the newest month. As text, "012024" < "022024" < "122023", but the form orders by
    // year and then month, so 02/2024 is last and Next is off.
    EXPECT_EQ(f->EditMesAno->text(), "02 / 2024");
    EXPECT_EQ(f->EditTRR->text(), "10/03/2024");
    EXPECT_EQ(f->EditCTB1->text(), "11/03/2024");
    EXPECT_FALSE(f->DBNavigator->Botao(nbNext)->isEnabled());
    f->DBNavigator->Botao(nbPrior)->click();
    EXPECT_EQ(f->EditMesAno->text(), "01 / 2024");
    // January has no CTB1 date, so that box is empty while its REF2 date shows.
    EXPECT_EQ(f->EditCTB1->text(), "");
    EXPECT_EQ(f->EditREF2->text(), "15/02/2024");
    f->DBNavigator->Botao(nbFirst)->click();
    // First goes to 12/2023, the oldest month.
    EXPECT_EQ(f->EditMesAno->text(), "12 / 2023");
    EXPECT_EQ(f->EditTRR->text(), "10/01/2024");
}

TEST_F(TConsTabelasTeste, TabelaDeProdutosPorDescricaoLidaNaPrimeiraVez)
{
    auto f = std::make_unique<TFormConsultaTabDpv>();
    // Nothing is read until the form is first shown.
    EXPECT_FALSE(f->Query()->Active());
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), "Tabela de Produtos");
    EXPECT_EQ(f->DBGrid->DataSet(), f->Query());
    // One row for each entry of ArrayOfProduto.
    ASSERT_EQ(f->Query()->RecordCount(), int(ArrayOfProduto.size()));
    const QStringList produtos = Linhas(*f->Query(), "PRODUTO");
    EXPECT_EQ(produtos.mid(0, 2), QStringList({"99600", "99610"}));  // ALCOOL ANIDRO ...
    EXPECT_EQ(produtos.last(), "63991");                             // QUEROSENE ILUMINANTE
    EXPECT_EQ(Titulos(*f->DBGrid), QStringList({"Produto", U("Descrição"), "Unidade"}));
}

TEST_F(TConsTabelasTeste, SemBancoDeTabelasOErroSobeSemCaixa)
{
    ClaCon->FGST->Close();
    const QString outro = Arvore.Raiz() + "sem_tabelas.fdb";
    // A database that holds none of the reference tables.
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(outro));  // a database without the tables
    // TFormTabPercBXCons reads at construction, so building it throws. TFormTabAliqCons builds and
    // throws only when filled. TearDown then checks that neither showed a message.
    EXPECT_THROW(TFormTabPercBXCons(), Exception);
    TFormTabAliqCons f;
    EXPECT_THROW(f.Preenche(), Exception);
}
