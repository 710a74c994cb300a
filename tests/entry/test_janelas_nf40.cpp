// The register-40 windows offscreen: the entry window driven by keys and
// clicks (its controls bound to the engine, the counterpart and product
// windows, OK, a refused field swallowing the click on OK, Cancelar,
// Localizar, Excluir, Fechar), the search grid and the product picker.

#include "EntradaTeste.h"
#include "QNForm.h"
#include "QNNF.h"
#include "QNSelFC.h"
#include "QNSelNF.h"
#include "QNSelPR.h"
#include "QNClaDBGrid.h"
#include "QNEnterAsTab.h"
#include "QNFiltroNF.h"
#include "QNSysUtils.h"
#include "TCurrencyEdit.h"
#include "TDBGrid.h"
#include "TesteSQL.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

namespace {

// Drives the register-40 entry window, its search grid and its product picker on screen through
// real key and mouse events, then checks the labels, focus, messages and TBNF rows that result.
// Each test first inserts its own counterparts, products or invoices through the TEntradaTeste
// helpers. It then shows a window with Ativa and acts on it with Clica, Escreve and Tab. Modal
// windows opened along the way are answered by a function installed for a scope through TModal.
// Roteiro collects the message texts that appear, so a test can assert that none or exactly some
// were shown.
class TJanelasNF40 : public TEntradaTeste {};

// Plays every modal window with the given function while it lives.
class TModal {
public:
    explicit TModal(std::function<int(QDialog&)> f) : FAnterior(DefineExecucaoModal(std::move(f))) {}
    ~TModal() { DefineExecucaoModal(FAnterior); }

private:
    TExecucaoModal FAnterior;
};

// Shows the window and waits until it is exposed and then active, so that later key clicks reach
// its focused control; on failure the ASSERTs end this helper, not the calling test.
void Ativa(QWidget& janela)
{
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
}

// A click as the mouse gives it: through the window, before any control.
void Clica(QWidget& janela, QWidget* controle)
{
    // Going through the window handle rather than the control lets the focus leave the current
    // control first, so its exit checks run before the click lands. This is how a refused field
    // can swallow a click on OK; processEvents then delivers whatever the click queued.
    QTest::mouseClick(janela.windowHandle(), Qt::LeftButton, {}, controle->mapTo(&janela, controle->rect().center()));
    QCoreApplication::processEvents();
}

void Escreve(QLineEdit* edit, const QString& texto)
{
    // Selecting first makes the typed keys replace the old content instead of being inserted into
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

void Tab(QWidget* controle) { QTest::keyClick(controle, Qt::Key_Tab); }

// Localizar clicked, the grid answering with its current line.
void LocalizaNaGrade(TFormManuNF& f)
{
    {
        // The handler checks that the dialog really is the search grid, shows it and presses its
        // OK. Pressing OK returns the grid's current line to the entry window.
        TModal m([](QDialog& d) {
            auto* sel = qobject_cast<TFormSelNF*>(&d);
            EXPECT_TRUE(sel);
            Ativa(d);
            sel->ButtonOKClick();
            return sel->ModalResult();
        });
        Clica(f, f.ButtonLocalizar);
    }
    // The modal is gone here, so the entry window is brought back to the front before further key
    // input.
    Ativa(f);
}

// The rows of a grid's dataset: the field's texts.
QStringList Coluna(TDataSetMem& ds, const char* campo)
{
    // Rows are read by index through ValorEm with the field's column index, and the value of every
    // row in the dataset is returned.
    QStringList r;
    for (int i = 0; i < ds.RecordCount(); ++i)
        r << ds.ValorEm(i, ds.FieldByName(QString::fromLatin1(campo)).Index()).AsString();
    return r;
}

}  // namespace

TEST_F(TJanelasNF40, NotaDigitadaGravadaLocalizadaEExcluida)
{
    // One counterpart (categoria DIS) and the GSL rate of 27 in TBPAEAC that the later gasoline-A
    // quantity depends on.
    InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"), QStringLiteral("DIS"));
    InsereTab(QStringLiteral("TBPAEAC"), QStringLiteral("GSL"), 27);
    TFormManuNF f;
    Ativa(f);
    // The window opens with the focus on the period field and no item counted yet.
    ASSERT_EQ(QApplication::focusWidget(), f.MaskEditMesAno);
    EXPECT_EQ(f.LabelItemNF->text(), "Ítem 000");

    Escreve(f.MaskEditMesAno, "042024");
    Tab(f.MaskEditMesAno);
    ASSERT_EQ(QApplication::focusWidget(), f.DateEditEmissao);
    Escreve(f.DateEditEmissao, "15042024");
    Tab(f.DateEditEmissao);
    Escreve(f.EditModelo, "55");
    Tab(f.EditModelo);
    Escreve(f.EditSerie, "1");
    Tab(f.EditSerie);
    Escreve(f.EditNumNF, "123");
    Tab(f.EditNumNF);
    // Leaving the number field pads it to nine digits: 123 becomes 000000123. The focus then moves
    // to CFOP.
    EXPECT_EQ(f.EditNumNF->text(), "000000123");
    ASSERT_EQ(QApplication::focusWidget(), f.EditCFOP);
    Escreve(f.EditCFOP, "5102");
    Tab(f.EditCFOP);
    EXPECT_EQ(f.LabelDescCFOP->text(), "Venda de mercadoria adquirida ou recebida de terceiros");
    // With CFOP 5102 the consumption UF and product value fields stay disabled.
    EXPECT_FALSE(f.EditUFConsumo->isEnabled());
    EXPECT_FALSE(f.CEVlrProd->isEnabled());

    {
        TModal m([](QDialog& d) {
            auto* sel = qobject_cast<TFormSelForCli*>(&d);
            // The counterpart picker must come up allowing a new entry; OK takes its current line,
            // the only counterpart inserted.
            EXPECT_TRUE(sel && sel->HabilitaNovo());
            Ativa(d);
            sel->ButtonOKClick();
            return sel->ModalResult();
        });
        Clica(f, f.ButtonLocForCli);
    }
    Ativa(f);
    EXPECT_EQ(f.EditRazSocial->text(), "RAZAO 11444777000161");
    EXPECT_EQ(f.EditCategoria->text(), "DISTRIBUIDOR");

    // a click into the product field opens the picker
    {
        TModal m([](QDialog& d) {
            auto* pr = qobject_cast<TFormSelecionarPR*>(&d);
            EXPECT_TRUE(pr);
            Ativa(d);
            TVirtualTable& vt = *pr->VT();
            // Moves the picker's table to product 62154 before OK; if no such row exists the loop
            // stops at Eof.
            for (vt.First(); !vt.Eof() && vt.FieldByName("PRODUTO").AsString() != "62154"; vt.Next()) {
            }
            pr->ButtonOKClick();
            return pr->ModalResult();
        });
        Clica(f, f.EditProduto);
    }
    Ativa(f);
    EXPECT_EQ(f.EditProduto->text(), "62154");
    EXPECT_EQ(f.LabelDescProd->text(), "GASOLINA C - L");
    // The picker fills the field and a short label. Tabbing out of the field then replaces that
    // label with the longer description and the gasoline-A caption.
    f.EditProduto->setFocus();
    Tab(f.EditProduto);
    EXPECT_EQ(f.LabelDescProd->text(), "GASOLINA C - [Litros]");
    EXPECT_EQ(f.LabelQtdGasA->text(), "Qtd. Gasolina \"A\"");
    ASSERT_EQ(QApplication::focusWidget(), f.CEQtd);
    Escreve(f.CEQtd, "1000");
    Tab(f.CEQtd);
    // 730 is 1000 less 27 percent, the rate stored for GSL above. Both quantities show three
    // decimals with Brazilian separators.
    EXPECT_EQ(f.CEQtdGasA->text(), "730,000");
    EXPECT_EQ(f.CEQtd->text(), "1.000,000");

    Clica(f, f.ButtonOK);
    // No message may appear on a good save; any that did is printed to explain the failure.
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    EXPECT_EQ(Linhas("SELECT NUMNF, DTEMISSAO, PRODUTO, QTD, QTDGASA, TIPOFRETE, CFOP FROM TBNF"),
              QStringList {"000000123|15/04/2024|62154|1000|730|1|5102"});
    // After the save the item count becomes 001, the focus returns to the product for the next
    // item, and the number is locked.
    EXPECT_EQ(f.LabelItemNF->text(), "Ítem 001");
    EXPECT_EQ(QApplication::focusWidget(), f.EditProduto);
    EXPECT_FALSE(f.EditNumNF->isEnabled());

    // Nova NF; a refused number keeps the focus and swallows the click on OK
    Clica(f, f.ButtonNovaNF);
    EXPECT_EQ(QApplication::focusWidget(), f.MaskEditMesAno);
    EXPECT_EQ(f.EditNumNF->text(), "");
    // 12A is refused when the focus leaves the number field, which happens through the click on
    // OK. Exactly one message appears, and the focus stays in the field.
    Clica(f, f.EditNumNF);
    Escreve(f.EditNumNF, "12A");
    Clica(f, f.ButtonOK);
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Conteudo inválido."});
    EXPECT_EQ(QApplication::focusWidget(), f.EditNumNF);
    Clica(f, f.ButtonCancelar);
    // Cancelar shows no further message and clears the number.
    EXPECT_EQ(Roteiro.Textos().size(), 1);
    EXPECT_EQ(f.EditNumNF->text(), "");

    // Localizar: the line chosen in the grid comes back for change
    LocalizaNaGrade(f);
    EXPECT_EQ(f.LabelItemNF->text(), "Ítem 001");
    EXPECT_EQ(f.EditNumNF->text(), "000000123");
    EXPECT_FALSE(f.EditNumNF->isEnabled());
    EXPECT_FALSE(f.EditProduto->isEnabled());
    EXPECT_EQ(f.CEQtd->Value(), 1000);
    EXPECT_EQ(f.MaskEditMesAno->text(), "04/2024");
    EXPECT_EQ(f.ComboBoxTipoFrete->currentText(), "1 - Emitente");

    // The confirmation that Excluir asks is answered yes; mid(1) skips the message from the
    // refused number earlier.
    Roteiro.Responde(true);
    Clica(f, f.ButtonExcluir);
    EXPECT_EQ(Roteiro.Textos().mid(1), QStringList({"Exclui esta Nota Fiscal?", "Nota Fiscal excluída com sucesso."}));
    EXPECT_TRUE(Linhas("SELECT NUMNF FROM TBNF").isEmpty());

    // Fechar hides the window with the close result.
    Clica(f, f.ButtonFechar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ModalResult(), mrClose);
}

TEST_F(TJanelasNF40, BuscaFiltraERespondeComAChave)
{
    // Three invoices in TBNF; the third has its own CNPJ, the other two use the helper's default.
    InsereNF(QStringLiteral("000100000"), QDate(2024, 3, 5), QStringLiteral("62154"), 1);
    InsereNF(QStringLiteral("000100001"), QDate(2024, 4, 5), QStringLiteral("62006"), 1);
    InsereNF(QStringLiteral("000000123"), QDate(2024, 3, 6), QStringLiteral("62154"), 1, QStringLiteral("52998224725"));
    TFormSelNF s;
    // The UF and product combos are filled when the grid is built, before it is shown.
    EXPECT_EQ(s.ComboBoxUF->count(), 28);
    EXPECT_EQ(s.ComboBoxUF->itemText(1), "AC - Acre");
    EXPECT_EQ(s.ComboBoxProduto->count(), 39);
    EXPECT_EQ(s.ComboBoxProduto->itemText(1), "22450 GLN GÁS LIQUEFEITO DE GÁS NATURAL KG");
    Ativa(s);
    // The grid opens unfiltered, listing all three, with the focus in the grid.
    EXPECT_EQ(Coluna(s.Query(), "NUMNF"), QStringList({"000100000", "000100001", "000000123"}));
    EXPECT_EQ(QApplication::focusWidget(), s.DBGrid);

    s.EditNumNF->setFocus();
    // Leaving the number field with 0001 keeps the two numbers that begin with it.
    Escreve(s.EditNumNF, "0001");
    Tab(s.EditNumNF);
    EXPECT_EQ(Coluna(s.Query(), "NUMNF"), QStringList({"000100000", "000100001"}));
    // Choosing a product in the combo filters at once, with no Tab: only 000100001 carries 62006.
    s.ComboBoxProduto->setCurrentIndex(s.ComboBoxProduto->findText("62006", Qt::MatchStartsWith));
    EXPECT_EQ(Coluna(s.Query(), "NUMNF"), QStringList {"000100001"});

    // Enter in the grid answers with the current line (Enter elsewhere moves on)
    s.DBGrid->setFocus();
    {
        // While TEnterAsTab lives, Enter in the grid still answers with the current line instead
        // of moving on. The answer sets the selection flag and KeyNF from that row.
        TEnterAsTab enter;
        QTest::keyClick(s.DBGrid, Qt::Key_Return);
    }
    EXPECT_TRUE(VarGlobal.SelecionouNF);
    EXPECT_EQ(s.ModalResult(), mrOk);
    EXPECT_EQ(VarGlobal.KeyNF.NumNF, "000100001");
    EXPECT_EQ(VarGlobal.KeyNF.Produto, "62006");
    EXPECT_EQ(VarGlobal.KeyNF.CNPJ, "11444777000161");
    EXPECT_EQ(VarGlobal.KeyNF.DTEmissao, DateTimeFromQDate(QDate(2024, 4, 5)));

    // OK on an empty list answers as Cancelar
    Ativa(s);
    s.EditCNPJ->setFocus();
    Escreve(s.EditCNPJ, "X' OR '1'='1");
    Tab(s.EditCNPJ);
    EXPECT_TRUE(Coluna(s.Query(), "NUMNF").isEmpty());
    s.ButtonOKClick();
    EXPECT_FALSE(VarGlobal.SelecionouNF);
    EXPECT_EQ(s.ModalResult(), mrCancel);
}

// The lines a search grid shows, in its order, all its pages read: the
// texts of one column.
QStringList Mostradas(TFormSelNFBase& s, const char* campo)
{
    // The grid's model reads its rows in pages, so every page is fetched before the rows are
    // counted and read.
    QAbstractItemModel* m = s.DBGrid->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    QStringList r;
    const int coluna = s.DBGrid->ColumnByFieldName(QString::fromLatin1(campo))->Index();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, coluna)).toString();
    return r;
}

// Nine invoices across CNPJs, IEs, CFOPs, quantities and dates; the UPDATE puts two of them in RJ
// for the UF case.
TEST_F(TJanelasNF40, BuscaPaginadaDaAsLinhasDaConsultaInteira)
{
    InsereNF("000100000", QDate(2024, 3, 5), "62154", 5);
    InsereNF("000100001", QDate(2024, 4, 5), "62006", 1);
    InsereNF("000000123", QDate(2024, 3, 6), "62154", 3, "52998224725");
    InsereNF("000100002", QDate(2024, 3, 7), "62154", 3, "11444777000161", "isento");
    InsereNF("000000124", QDate(2024, 3, 8), "62006", 10, "52998224725", "110042490114", "1", "5102");
    InsereNF("000200000", QDate(2024, 3, 5), "62154", 0.5, "11222333000181");
    InsereNF("000200001", QDate(2024, 4, 1), "64475", 7, "11222333000181", "ISENTO", "1", "5102");
    InsereNF("000000125", QDate(2024, 3, 9), "62154", 3, "52998224725");
    InsereNF("1000", QDate(2024, 3, 9), "62154", 3, "52998224725");
    Executa("UPDATE TBNF SET UF = 'RJ' WHERE NUMNF IN ('000100001', '000200001')");

    // Builds a filter from its default by letting the given function set the fields one case
    // needs.
    const auto filtro = [](std::function<void(TFiltroNF&)> define) {
        TFiltroNF f;
        define(f);
        return f;
    };
    // Each case sets a filter and clicks column titles. Indice is the sort the clicks must leave
    // on the dataset: one click on a title sorts ascending, two descending, and three on CNPJ
    // return to the list order, the empty string.
    const struct {
        const char* Nome;
        TFiltroNF Filtro;
        QStringList Cliques;  // titles clicked, by field
        const char* Indice;   // the in-memory order they stand for
    } casos[] = {
        {"nenhum", {}, {}, ""},
        {"numero", filtro([](TFiltroNF& f) { f.NumNF = "0001"; }), {}, ""},
        {"periodo, numero", filtro([](TFiltroNF& f) { f.MesAno = "032024"; }), {"NUMNF"}, "NUMNF ASC"},
        {"periodo, numero desc", filtro([](TFiltroNF& f) { f.MesAno = "032024"; }), {"NUMNF", "NUMNF"}, "NUMNF DESC"},
        {"cfop", filtro([](TFiltroNF& f) { f.CFOP = "5102"; }), {}, ""},
        {"cnpj, quantidade", filtro([](TFiltroNF& f) { f.CNPJ = "52998224725"; }), {"QTD"}, "QTD ASC"},
        {"uf", filtro([](TFiltroNF& f) { f.UF = "RJ"; }), {}, ""},
        {"ie sem caixa, ie com caixa", filtro([](TFiltroNF& f) { f.IE = "ISENTO"; }), {"IE"}, "IE ASC"},
        {"produto", filtro([](TFiltroNF& f) { f.Produto = "62006"; }), {}, ""},
        {"quantidade desc", {}, {"QTD", "QTD"}, "QTD DESC"},
        {"emissao", {}, {"DTEMISSAO"}, "DTEMISSAO ASC"},
        {"volta a ordem da lista", {}, {"CNPJ", "CNPJ", "CNPJ"}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        // Sort state is reset before every case, and again after the loop, so one case's clicks do
        // not carry into the next or into other tests.
        ReiniciaOrdenacaoGrid();
        TFormSelNF s;
        // Pages of two rows force the grid to read several pages for most cases.
        s.Query().FetchRows = 2;
        Ativa(s);
        s.EditNumNF->setText(c.Filtro.NumNF);
        s.MaskEditMesAno->setText(c.Filtro.MesAno);
        s.EditCFOP->setText(c.Filtro.CFOP);
        s.EditCNPJ->setText(c.Filtro.CNPJ);
        s.EditIE->setText(c.Filtro.IE);
        if (!c.Filtro.UF.isEmpty())
            s.ComboBoxUF->setCurrentIndex(s.ComboBoxUF->findText(c.Filtro.UF, Qt::MatchStartsWith));
        if (!c.Filtro.Produto.isEmpty())
            s.ComboBoxProduto->setCurrentIndex(s.ComboBoxProduto->findText(c.Filtro.Produto, Qt::MatchStartsWith));
        // The filter fields are set without key events, so Filtra applies them explicitly.
        s.Filtra();
        // Counts the pages appended from here on, after the first one opened by Filtra.
        QSignalSpy paginas(&s.Query(), &TDataSetMem::LinhasAcrescentadas);
        for (const QString& campo : c.Cliques)
            s.DBGrid->TitleClick(s.DBGrid->ColumnByFieldName(campo)->Index());
        EXPECT_EQ(s.Query().IndexFieldNames(), c.Indice);

        TListaParams valores;
        // The same filter's SQL, opened whole on the same connection and sorted the same way,
        // gives the rows the paged grid must show in the same order.
        TFBQuery inteira(ClaCon->FPri->GetConnection());
        inteira.Open(c.Filtro.SQL("TBNF", valores), valores);
        inteira.SetIndexFieldNames(c.Indice);
        const QStringList esperadas = Coluna(inteira, "NUMNF");
        EXPECT_EQ(Mostradas(s, "NUMNF"), esperadas);
        // With two rows a page, the rows beyond the first page need at least (n-1)/2 further
        // pages: for 9 rows, (9-1)/2 = 4.
        EXPECT_GE(paginas.size(), (esperadas.size() - 1) / 2);
        // the count follows the first painted lines
        for (int i = 0; i < 200 && s.StatusBar->currentMessage().isEmpty(); ++i)
            QTest::qWait(10);
        // The record count is written to the status bar after the first lines are painted, so the
        // test waits up to 200 times 10 ms for it.
        EXPECT_EQ(s.StatusBar->currentMessage(), QString::number(esperadas.size()) + " registros.");
    }
    ReiniciaOrdenacaoGrid();
}

TEST_F(TJanelasNF40, LinhaEscolhidaDepoisDaPrimeiraPaginaVaiParaAJanela)
{
    // Invoices 000000001 to 000000009, each dated April i with quantity 100 times i.
    for (int i = 1; i <= 9; ++i)
        InsereNF(QStringLiteral("%1").arg(i, 9, 10, QChar(u'0')), QDate(2024, 4, i), "62154", 100 * i);
    TFormManuNF f;
    Ativa(f);
    {
        TModal m([](QDialog& d) {
            auto* sel = qobject_cast<TFormSelNF*>(&d);
            EXPECT_TRUE(sel);
            // Two-row pages and a short window keep the grid from reading all nine rows before it
            // is scrolled.
            sel->Query().FetchRows = 2;
            sel->resize(sel->width(), 260);
            Ativa(d);
            TDBGrid* g = sel->DBGrid;
            EXPECT_LT(g->model()->rowCount(), 9);
            // scrolled down until the seventh line is read, then a double click on it
            while (g->model()->rowCount() < 7) {
                g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
                QApplication::processEvents();
            }
            const QModelIndex linha = g->model()->index(6, 0);
            g->scrollTo(linha);
            const QPoint ponto = g->visualRect(linha).center();
            // A click selects the line and the double click then answers with it.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
            return sel->ModalResult();
        });
        Clica(f, f.ButtonLocalizar);
    }
    Ativa(f);
    EXPECT_TRUE(VarGlobal.SelecionouNF);
    // The seventh line carries number 7, dated 7 April with quantity 700. It reaches the entry
    // window even though it was read after the first page.
    EXPECT_EQ(f.EditNumNF->text(), "000000007");
    EXPECT_EQ(f.DateEditEmissao->text(), "07/04/2024");
    EXPECT_EQ(f.CEQtd->Value(), 700);
    EXPECT_EQ(f.LabelItemNF->text(), "Ítem 001");
}

// The search grid of each invoice table, as its entry window makes it.
const struct {
    const char* Tabela;
    std::function<std::unique_ptr<TFormSelNFBase>()> Cria;
} GradesDeBusca[] = {
    {"TBNF", [] { return std::make_unique<TFormSelNF>(); }},
    {"TBNFGLN", [] { return std::make_unique<TFormSelNFGLN>(); }},
    {"TBNFGLPGLN", [] { return std::make_unique<TFormSelNFGLPGLN>(); }},
    {"TB45", [] { return std::make_unique<TFormSelNF4547>(); }},
    {"TB47",
     [] {
         auto s = std::make_unique<TFormSelNF4547>();
         s->SetTabela("TB47");
         return s;
     }},
};

// Each search grid shown over one line of its table, then checked.
void EmCadaGradeDeBusca(const std::function<void(TFormSelNFBase& s, const QString& tabela)>& verifica)
{
    for (const auto& g : GradesDeBusca) {
        SCOPED_TRACE(g.Tabela);
        const QString tabela = QLatin1String(g.Tabela);
        // One row per table, the same values in each, inserted before that table's grid is built.
        ExecutaSQL(*ClaCon->FPri, "INSERT INTO " + tabela + " (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, "
                                  "NUMNF, CFOP, PRODUTO, QTD) VALUES ('122024', '88888888000188', 'ISENTO', 'MG', "
                                  "'2024-12-28', '55', '1', '000000001', '5102', '62154', 1)");
        const auto s = g.Cria();
        Ativa(*s);
        verifica(*s, tabela);
    }
}

TEST_F(TJanelasNF40, CNPJEDataInteirosEmCadaGradeDeBusca)
{
    EmCadaGradeDeBusca([](TFormSelNFBase& s, const QString&) {
        TDBGrid& grade = *s.DBGrid;
        for (const auto& [campo, texto] : {std::pair {"CNPJ", "88.888.888/0001-88"}, {"DTEMISSAO", "28/12/2024"}}) {
            const int coluna = grade.ColumnByFieldName(campo)->Index();
            // The grid shows the CNPJ with its punctuation and the date as day/month/year.
            ASSERT_EQ(grade.Model()->TextoCelula(0, coluna), texto);
            // the cell's text between its margins, the grid line apart
            EXPECT_GE(grade.columnWidth(coluna) - 5, grade.TextWidth(texto)) << campo;
        }
    });
}

// The first lines of each grid come through the table's search index, with
// no sort of the table: as the grid opens, and with the period. (Filters
// that other indexes narrow may be sorted: the engine's choice.)
TEST_F(TJanelasNF40, CadaGradeDeBuscaLeAOrdemPeloIndice)
{
    EmCadaGradeDeBusca([](TFormSelNFBase& s, const QString& tabela) {
        const auto verifica = [&](const char* filtros) {
            SCOPED_TRACE(filtros);
            EXPECT_EQ(Coluna(s.Query(), "NUMNF"), QStringList {"000000001"});
            // The plan of the grid's own query must read through the table's _BUSCA_IDX index and
            // contain no sort, both unfiltered and with the period set.
            const QString plano = PlanoSQL(ClaCon->FPri->GetConnection(), s.Query().SQL());
            EXPECT_TRUE(plano.contains("ORDER " + tabela + "_BUSCA_IDX")) << plano.toStdString();
            EXPECT_FALSE(plano.contains("SORT")) << plano.toStdString();
        };
        verifica("nenhum");
        s.MaskEditMesAno->setText("122024");
        s.Filtra();
        verifica("periodo");
    });
}

TEST_F(TJanelasNF40, SeletorDeProdutosSemGLNPorDescricao)
{
    TFormSelecionarPR p;
    Ativa(p);
    TVirtualTable& vt = *p.VT();
    const QStringList produtos = Coluna(vt, "PRODUTO");
    // The picker lists 37 products; 22450, present in the search grid's product combo, is left out
    // here.
    EXPECT_EQ(produtos.size(), 37);
    EXPECT_FALSE(produtos.contains("22450"));
    const QStringList descricoes = Coluna(vt, "DESCRICAO");
    // by description as the database orders it: accents do not count
    EXPECT_EQ(descricoes.mid(0, 3), QStringList({"ALCOOL ANIDRO", "ALCOOL ANIDRO IMPORTADO", "BIODIESEL B100"}));
    // The accented Ó sorts with plain O, between OLEO COMBUSTIVEL and QUEROSENE.
    const qsizetype maritimo = descricoes.indexOf("ÓLEO DIESEL MARÍTIMO (DMA-MGO, DMB-MDO)–Sem adição de B100");
    EXPECT_EQ(descricoes.value(maritimo - 1), "OLEO COMBUSTIVEL TIPO 8A");
    EXPECT_EQ(descricoes.value(maritimo + 1), "QUEROSENE DE AVIACAO");
    EXPECT_EQ(p.DBGrid->Columns(1).Title().Caption, "Descrição");

    vt.Last();
    // OK on the last row copies its product and description into VarGlobal; Cancelar afterwards
    // clears the flag, the product and the unit.
    p.ButtonOKClick();
    EXPECT_TRUE(VarGlobal.SelecionouProduto);
    EXPECT_EQ(VarGlobal.produto, produtos.last());
    EXPECT_EQ(VarGlobal.descricao, descricoes.last());
    p.ButtonCancelarClick();
    EXPECT_FALSE(VarGlobal.SelecionouProduto);
    EXPECT_EQ(VarGlobal.produto, "");
    EXPECT_EQ(VarGlobal.unidade, "");
}

TEST_F(TJanelasNF40, SaidaInterestadualLocalizadaMostraEGuardaABaseST)
{
    // an interstate exit to MG with no PMPF price: the ST base is asked, and
    // the stored one is what the clerk sees and OK keeps
    InsereNF(QStringLiteral("000000321"), QDate(2024, 4, 15), QStringLiteral("62154"), 5000,
             QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("1"), QStringLiteral("6102"));
    // The stored ST base is 31000 with no ST ICMS; the loaded window must enable the field and
    // show that value.
    Executa(QStringLiteral("UPDATE TBNF SET VLRBCST = 31000, VLRICMSST = 0"));
    TFormManuNF f;
    Ativa(f);
    LocalizaNaGrade(f);
    EXPECT_EQ(f.EditCFOP->text(), "6102");
    EXPECT_TRUE(f.CEVlrBCST->isEnabled());
    EXPECT_EQ(f.CEVlrBCST->text(), "31.000,00");
    // the CFOP left as it was clears nothing
    Clica(f, f.EditCFOP);
    // Entering CFOP and leaving it unchanged keeps the ST base instead of clearing it.
    Tab(f.EditCFOP);
    EXPECT_EQ(f.CEVlrBCST->Value(), 31000);

    Clica(f, f.ButtonOK);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    // OK saves without any message and keeps the CFOP, quantity and the ST base as loaded.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CFOP, QTD, VLRBCST FROM TBNF")), QStringList {"6102|5000|31000"});
}
