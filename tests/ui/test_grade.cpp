// Data grids: title-click sorting by one column (program-wide state) and by
// several columns (TClaDBGrid), columns and formats from a field list, row
// colours and the "Copiar" item.

#include "QNClaDBGrid.h"
#include "QNForm.h"
#include "QNProcArquivos.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TFBQueryPaginada.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void DefineCampos(TVirtualTable& vt)
{
    vt.AddField("ID", TTipoCampo::Inteiro);
    vt.AddField("UF", TTipoCampo::Texto, 2);
    vt.AddField("CNPJ", TTipoCampo::Texto, 14);
    vt.AddField("NOME", TTipoCampo::Texto, 30);
    vt.AddField("QTD", TTipoCampo::Numero, 0, 3);
    vt.AddField("DATA", TTipoCampo::Data);
    vt.AddField("OBS", TTipoCampo::Blob);
}

void Preenche(TVirtualTable& vt)
{
    DefineCampos(vt);
    vt.Open();
    vt.AppendRecord({1, "SP", "22222222000100", "BETA ", 1234.5, QDate(2024, 3, 5), "x"});
    vt.AppendRecord({2, "MG", "11111111000100", "ALFA", 2.0, QDate(2024, 3, 6), "y"});
    vt.AppendRecord({3, "SP", "11111111000100", "GAMA", 1234567.125, QDate(2024, 3, 7), "z"});
    vt.AppendRecord({4, "MG", "22222222000100", "DELTA", 0.5, QDate(2024, 3, 8), "w"});
    vt.AppendRecord({5, "SP", "33333333000100", "EPSILON", 7.0, QDate(2024, 3, 9), "v"});
}

// The NOME of every row in the dataset's order.
QStringList Nomes(const TDataSetMem& ds)
{
    QStringList r;
    const int campo = ds.FieldByName("NOME").Index();
    for (int i = 0; i < ds.RecordCount(); ++i)
        r << Trim(ds.ValorEm(i, campo).AsString());
    return r;
}

int IndiceColuna(const TDBGrid& g, const QString& campo)
{
    const TColumn* c = g.ColumnByFieldName(campo);
    return c ? c->Index() : -1;
}

// A mouse click on a column title.
void ClicaTitulo(TDBGrid& g, const QString& campo)
{
    QHeaderView* h = g.horizontalHeader();
    const int i = IndiceColuna(g, campo);
    ASSERT_GE(i, 0) << campo.toStdString();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(i) + 4, h->height() / 2));
}

QColor CorDaCelula(TDBGrid& g, int linha, const QString& campo)
{
    const QImage img = g.viewport()->grab().toImage();
    const QRect r = g.visualRect(g.Model()->index(linha, IndiceColuna(g, campo)));
    return img.pixelColor(r.right() - 4, r.top() + 3);
}

void Mostra(QWidget& w)
{
    w.resize(900, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

class TGradeTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReiniciaOrdenacaoGrid();
        Preenche(vt);
        grid.SetDataSet(&vt);
        Mostra(grid);
    }
    void TearDown() override { ReiniciaOrdenacaoGrid(); }

    // The simple grid: one-column sort, arrow and row colours from its events.
    void UsaOrdenacaoSimples(TDBGrid& g)
    {
        g.SetOptions(g.Options() | dgTitleClick);
        g.OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
        g.OnDrawColumnCell = [&g](TDrawColumnCell& c) {
            DesenhaSetaTituloGrid(g, c);
            PintaLinhaGrid(g, c);
        };
    }

    TInteracaoRoteiro roteiro;
    TVirtualTable vt;
    TDBGrid grid;
};

const QStringList OrdemOriginal {"BETA", "ALFA", "GAMA", "DELTA", "EPSILON"};

}  // namespace

// ---------------------------------------------------------------- one column

TEST_F(TGradeTeste, UmaColunaAscendenteDescendenteESemOrdem)
{
    UsaOrdenacaoSimples(grid);
    vt.SetRecNo(4);
    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC");
    // ties keep the order the rows came in
    EXPECT_EQ(Nomes(vt), QStringList({"ALFA", "DELTA", "BETA", "GAMA", "EPSILON"}));
    EXPECT_EQ(vt.RecNo(), 1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_GT(roteiro.Ampulhetas, 0);

    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "UF DESC");
    EXPECT_EQ(Nomes(vt), QStringList({"BETA", "GAMA", "EPSILON", "ALFA", "DELTA"}));
    EXPECT_EQ(EstadoOrdenacaoGrid(), pSortDesc);

    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "");
    EXPECT_EQ(Nomes(vt), OrdemOriginal);
    EXPECT_EQ(EstadoOrdenacaoGrid(), pNoSort);
    EXPECT_EQ(UltimoCampoOrdenadoGrid(), "");

    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC");

    // another title: that column alone, ascending, and the arrow moves to it
    TColumn& qtd = *grid.ColumnByFieldName("QTD");
    qtd.SetWidth(10);
    ClicaTitulo(grid, "QTD");
    EXPECT_EQ(vt.IndexFieldNames(), "QTD ASC");
    EXPECT_EQ(Nomes(vt), QStringList({"DELTA", "ALFA", "EPSILON", "BETA", "GAMA"}));
    grid.viewport()->grab();
    EXPECT_EQ(grid.ColumnByFieldName("UF")->Seta(), TSetaTitulo::Nenhuma);
    EXPECT_EQ(qtd.Seta(), TSetaTitulo::Ascendente);
    EXPECT_EQ(qtd.Title().Alignment, Qt::AlignLeft);
    // a narrow column is widened to hold the title and the arrow
    EXPECT_EQ(grid.columnWidth(qtd.Index()), grid.TitleTextWidth("QTD") + 20);
}

TEST_F(TGradeTeste, OEstadoDaOrdenacaoEUmSoParaOPrograma)
{
    UsaOrdenacaoSimples(grid);
    ClicaTitulo(grid, "UF");
    ASSERT_EQ(vt.IndexFieldNames(), "UF ASC");

    // a grid of another form continues from there: its first click on UF descends
    TVirtualTable vt2;
    Preenche(vt2);
    TDBGrid outra;
    outra.SetDataSet(&vt2);
    Mostra(outra);
    UsaOrdenacaoSimples(outra);
    ClicaTitulo(outra, "UF");
    EXPECT_EQ(vt2.IndexFieldNames(), "UF DESC");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC");  // the first grid's order stays

    // both grids draw the arrow of the shared state
    outra.viewport()->grab();
    grid.viewport()->grab();
    EXPECT_EQ(outra.ColumnByFieldName("UF")->Seta(), TSetaTitulo::Descendente);
    EXPECT_EQ(grid.ColumnByFieldName("UF")->Seta(), TSetaTitulo::Descendente);

    ClicaTitulo(outra, "NOME");
    grid.viewport()->grab();
    EXPECT_EQ(grid.ColumnByFieldName("UF")->Seta(), TSetaTitulo::Nenhuma);
    EXPECT_EQ(grid.ColumnByFieldName("NOME")->Seta(), TSetaTitulo::Ascendente);
}

TEST_F(TGradeTeste, ColunaQueNaoOrdenaAvancaOEstadoSemMudarAOrdem)
{
    UsaOrdenacaoSimples(grid);
    grid.AddColumn("NOME");
    grid.AddColumn("OBS");
    grid.AddColumn("FALTA");
    ClicaTitulo(grid, "NOME");
    ASSERT_EQ(vt.IndexFieldNames(), "NOME ASC");
    for (const char* campo : {"OBS", "FALTA"}) {
        ClicaTitulo(grid, campo);
        EXPECT_EQ(UltimoCampoOrdenadoGrid(), campo);
        EXPECT_EQ(EstadoOrdenacaoGrid(), pSortAsc);
        EXPECT_EQ(vt.IndexFieldNames(), "NOME ASC");
    }
    // a closed dataset: nothing happens
    vt.Close();
    grid.TitleClick(0);
    EXPECT_EQ(UltimoCampoOrdenadoGrid(), "FALTA");
}

TEST_F(TGradeTeste, LinhasAlternadasNaOrdenacaoSimples)
{
    UsaOrdenacaoSimples(grid);
    vt.SetRecNo(3);
    grid.SetOptions(grid.Options() | dgRowSelect);
    EXPECT_EQ(CorDaCelula(grid, 0, "NOME"), CorLinhaImpar);
    EXPECT_EQ(CorDaCelula(grid, 1, "NOME"), grid.palette().color(QPalette::Base));
    EXPECT_EQ(CorDaCelula(grid, 3, "NOME"), grid.palette().color(QPalette::Base));
    EXPECT_EQ(CorDaCelula(grid, 4, "NOME"), CorLinhaImpar);
    // the current row keeps the grid's own selection colour
    EXPECT_EQ(CorDaCelula(grid, 2, "NOME"), grid.palette().color(QPalette::Highlight));
}

// ---------------------------------------------------------------- several columns

TEST_F(TGradeTeste, DuasColunasNaOrdemDosCliques)
{
    auto* cla = TClaDBGrid::CreateWithDBGrid(&grid, &grid);
    EXPECT_TRUE(grid.Options() & dgTitleClick);
    const TColumn& uf = *grid.ColumnByFieldName("UF");
    auto lista = [&] {
        QStringList r;
        for (TOrderFieldSort* e : cla->ListFieldNameSort().Lista())
            r << e->FieldName();
        return r;
    };

    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC");
    EXPECT_EQ(uf.Title().Caption, "UF ▼");
    ClicaTitulo(grid, "CNPJ");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC;CNPJ ASC");
    EXPECT_EQ(Nomes(vt), QStringList({"ALFA", "DELTA", "GAMA", "BETA", "EPSILON"}));

    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "UF DESC;CNPJ ASC");
    EXPECT_EQ(uf.Title().Caption, "UF ▲");
    EXPECT_EQ(Nomes(vt), QStringList({"GAMA", "BETA", "EPSILON", "ALFA", "DELTA"}));

    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "CNPJ ASC");
    EXPECT_EQ(uf.Title().Caption, "UF");
    EXPECT_EQ(lista(), QStringList({"CNPJ", "UF"}));
    EXPECT_EQ(Nomes(vt), QStringList({"ALFA", "GAMA", "BETA", "DELTA", "EPSILON"}));

    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "CNPJ ASC;UF ASC");
    EXPECT_EQ(Nomes(vt), QStringList({"ALFA", "GAMA", "DELTA", "BETA", "EPSILON"}));

    // CNPJ leaves the sort: UF stays, CNPJ goes to the end of the list
    ClicaTitulo(grid, "CNPJ");
    ClicaTitulo(grid, "CNPJ");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC");
    EXPECT_EQ(lista(), QStringList({"UF", "CNPJ"}));
    EXPECT_EQ(grid.ColumnByFieldName("CNPJ")->Title().Caption, "CNPJ");

    // the last sorted column leaves: no order, the list is emptied
    ClicaTitulo(grid, "UF");
    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "");
    EXPECT_EQ(Nomes(vt), OrdemOriginal);
    EXPECT_EQ(cla->ListFieldNameSort().Count(), 0);
    EXPECT_EQ(uf.Title().Caption, "UF");

    // the simple sort's state is not touched
    EXPECT_EQ(EstadoOrdenacaoGrid(), pNoSort);
}

TEST_F(TGradeTeste, UseSortDesligaOsCliques)
{
    auto* cla = TClaDBGrid::CreateWithDBGrid(&grid, &grid);
    cla->SetUseSort(false);
    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "");
    cla->SetUseSort(true);
    ClicaTitulo(grid, "UF");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC");
    // a field that cannot be sorted moves the marker but not the order
    ClicaTitulo(grid, "OBS");
    EXPECT_EQ(grid.ColumnByFieldName("OBS")->Title().Caption, "OBS ▼");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC");
    ClicaTitulo(grid, "NOME");
    EXPECT_EQ(vt.IndexFieldNames(), "UF ASC;NOME ASC");
    // freed with its owner: the grid's events are unbound
    delete cla;
    EXPECT_FALSE(grid.OnTitleClick);
    EXPECT_FALSE(grid.OnDrawColumnCell);
}

TEST_F(TGradeTeste, ColunasEFormatosPelaListaDeCampos)
{
    // one list makes the in-memory table and the grid's columns
    QList<TRegStructDBFTitle> campos = {
        {"ID", "I", 0, 0, 0, "Código"},
        {"CNPJ", "C", 14, 0, 40, "CNPJ"},
        {"CPF", "C", 11, 0, 0, "CPF"},
        {"NOME", "C", 30, 0, 0, "Razão Social"},
        {"UF", "C", 2, 0, 35, "UF"},
        {"QTD", "N", 16, 3, 0, "Quantidade"},
        {"VALOR", "N", 16, 0, 90, "Valor"},
        {"DATA", "D", 0, 0, 200, "Emissão"},
    };
    std::unique_ptr<TVirtualTable> tabela;
    CriaVirtualTable(tabela, campos);
    tabela->AppendRecord({1234, "12345678000195", "12345678909", "POSTO", "SP", 1234.5, 1234.5, QDate(2024, 3, 5)});
    tabela->AppendRecord({7, "", "", "", "MG", TValor(), 0.4, TValor()});
    grid.SetDataSet(tabela.get());

    auto* cla = TClaDBGrid::CreateWithDBGrid(&grid, &grid);
    const int colunasAntes = grid.ColumnCount();
    cla->AtualizarDisplayNames({});
    EXPECT_EQ(grid.ColumnCount(), colunasAntes);  // an empty list changes nothing

    cla->SetFieldsEnabled({"ID"});
    campos.insert(5, {"FALTA", "C", 5, 0, 0, "Não existe"});
    cla->AtualizarDisplayNames(campos);
    ASSERT_EQ(grid.ColumnCount(), 8);  // FALTA skipped
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
        const char* linha1;
        const char* linha2;
        Qt::Alignment alinhamento;
    } casos[] = {
        {"ID", "Código", 80, "1.234", "7", Qt::AlignRight},
        {"CNPJ", "CNPJ", 150, "12.345.678/0001-95", "  .   .   /    -  ", Qt::AlignLeft},
        {"CPF", "CPF", 120, "123.456.789-09", "   .   .   -  ", Qt::AlignLeft},
        {"UF", "UF", 35, "SP", "MG", Qt::AlignLeft},
        {"QTD", "Quantidade", 80, "1.234,500", "", Qt::AlignRight},
        {"VALOR", "Valor", 90, "1.235", "0", Qt::AlignRight},
        {"DATA", "Emissão", 80, "05/03/2024", "", Qt::AlignLeft},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        const TColumn& col = *grid.ColumnByFieldName(c.campo);
        EXPECT_EQ(col.Title().Caption, c.titulo);
        EXPECT_EQ(tabela->FieldByName(c.campo).DisplayLabel, c.titulo);
        EXPECT_EQ(col.Width(), c.largura);
        EXPECT_EQ(grid.Model()->TextoCelula(0, col.Index()), c.linha1);
        EXPECT_EQ(grid.Model()->TextoCelula(1, col.Index()), c.linha2);
        EXPECT_EQ(col.Alignment(), c.alinhamento);
        EXPECT_EQ(col.Title().Alignment, c.alinhamento);
    }
    EXPECT_EQ(grid.ColumnByFieldName("QTD")->DisplayFormat(), "##,##0.000");
    EXPECT_EQ(grid.ColumnByFieldName("VALOR")->DisplayFormat(), "###,##0");
    // a text column without width: the wider of its title and its size in zeros
    EXPECT_EQ(grid.ColumnByFieldName("NOME")->Width(),
              qMax(grid.TextWidth("Razão Social@"), grid.TextWidth(QString(31, u'0') + "@")));
    // hidden field: column and field
    EXPECT_FALSE(grid.ColumnByFieldName("ID")->Visible());
    EXPECT_TRUE(grid.isColumnHidden(IndiceColuna(grid, "ID")));
    EXPECT_FALSE(tabela->FieldByName("ID").Visible);
    EXPECT_EQ(grid.model()->headerData(IndiceColuna(grid, "DATA"), Qt::Horizontal).toString(), "Emissão");
}

TEST_F(TGradeTeste, ColunaMascaradaOuDataNuncaMaisEstreitaQueSeuValor)
{
    TColumn& cnpj = *grid.ColumnByFieldName("CNPJ");
    TColumn& data = *grid.ColumnByFieldName("DATA");
    cnpj.SetEditMask("99.999.999/9999-99;0;_");
    data.SetDisplayFormat("dd/mm/yyyy");
    for (TColumn* c : {&cnpj, &data})
        c->SetWidth(30);
    for (const auto& [c, texto] : {std::pair {&cnpj, "22.222.222/0001-00"}, {&data, "05/03/2024"}}) {
        SCOPED_TRACE(texto);
        ASSERT_EQ(grid.Model()->TextoCelula(0, c->Index()), texto);
        EXPECT_EQ(c->Width(), 30);
        EXPECT_GE(grid.columnWidth(c->Index()) - 5, grid.TextWidth(texto));
    }
    // the user may still drag it narrower
    grid.horizontalHeader()->resizeSection(cnpj.Index(), 40);
    EXPECT_EQ(grid.columnWidth(cnpj.Index()), 40);
    EXPECT_EQ(cnpj.Width(), 40);
}

TEST_F(TGradeTeste, TextoSemMascaraNuncaMaisEstreitoQueSeusValores)
{
    // a registration of its full size (14 digits), a name as long as its
    // field, a short text that fits the width it was given
    vt.Last();
    vt.Edit();
    vt.FieldByName("NOME").SetAsString(QString(30, u'W'));
    vt.Post();
    TColumn& uf = *grid.ColumnByFieldName("UF");
    uf.SetWidth(60);
    EXPECT_EQ(grid.columnWidth(uf.Index()), 60);
    for (const char* nome : {"CNPJ", "NOME"}) {
        SCOPED_TRACE(nome);
        TColumn& c = *grid.ColumnByFieldName(nome);
        c.SetWidth(30);
        const QString valor = grid.Model()->TextoCelula(vt.RecordCount() - 1, c.Index());
        ASSERT_EQ(valor.size(), vt.FieldByName(nome).Size());
        EXPECT_GE(grid.columnWidth(c.Index()) - 5, grid.TextWidth(valor));
    }
    // the rows read again, then a row added: the column follows their values
    const int nome = grid.ColumnByFieldName("NOME")->Index();
    const int largo = grid.columnWidth(nome);
    vt.Close();
    vt.Open();
    grid.ColumnByFieldName("NOME")->SetWidth(30);
    vt.AppendRecord({6, "RJ", "44444444000100", "CURTO", 1.0, QDate(2024, 3, 10), "u"});
    EXPECT_LT(grid.columnWidth(nome), largo);
    EXPECT_GE(grid.columnWidth(nome) - 5, grid.TextWidth("CURTO"));
    vt.AppendRecord({7, "RJ", "44444444000100", QString(30, u'W'), 1.0, QDate(2024, 3, 10), "u"});
    EXPECT_EQ(grid.columnWidth(nome), largo);
}

TEST_F(TGradeTeste, CoresDasLinhasComOComponente)
{
    TClaDBGrid::CreateWithDBGrid(&grid, &grid);
    grid.SetOptions(grid.Options() | dgRowSelect);
    vt.SetRecNo(2);
    EXPECT_EQ(CorDaCelula(grid, 0, "NOME"), CorLinhaImpar);
    EXPECT_EQ(CorDaCelula(grid, 1, "NOME"), CorLinhaSelecionada);
    EXPECT_EQ(CorDaCelula(grid, 2, "NOME"), CorLinhaImpar);
    EXPECT_EQ(CorDaCelula(grid, 3, "NOME"), grid.palette().color(QPalette::Base));
    // the colours follow the order, not the stored rows
    vt.SetIndexFieldNames("NOME DESC");
    vt.SetRecNo(5);
    EXPECT_EQ(CorDaCelula(grid, 0, "NOME"), CorLinhaImpar);
    EXPECT_EQ(CorDaCelula(grid, 1, "NOME"), grid.palette().color(QPalette::Base));
    EXPECT_EQ(CorDaCelula(grid, 4, "NOME"), CorLinhaSelecionada);
}

TEST_F(TGradeTeste, ColunaDeMarcacao)
{
    auto* cla = TClaDBGrid::CreateWithDBGrid(&grid, &grid);
    vt.SetIndexFieldNames("NOME");  // ALFA MG, BETA SP, DELTA MG, EPSILON SP, GAMA SP
    vt.SetRecNo(2);
    auto celula = [&](int linha) {
        const QImage img = grid.viewport()->grab().toImage();
        return img.copy(grid.visualRect(grid.Model()->index(linha, IndiceColuna(grid, "UF"))));
    };
    // the box takes the place of the text: two unmarked rows of one colour look alike
    cla->SetDrawCheckBox("UF", "XX");
    EXPECT_EQ(celula(0), celula(4));
    cla->SetDrawCheckBox("UF", "SP");
    EXPECT_EQ(cla->iDefault(), "SP");
    EXPECT_EQ(celula(0), celula(2));
    EXPECT_NE(celula(0), celula(4));
}

TEST_F(TGradeTeste, CopiarLinhaOuCampo)
{
    auto* cla = TClaDBGrid::CreateWithDBGrid(&grid, &grid);
    cla->SetFieldsEnabled({"DATA"});
    const TRegStructDBFTitle campos[] = {{"ID", "I", 0, 0, 0, "Id"},
                                         {"CNPJ", "C", 14, 0, 0, "CNPJ"},
                                         {"NOME", "C", 30, 0, 0, "Nome"},
                                         {"QTD", "N", 16, 3, 0, "Qtd"},
                                         {"DATA", "D", 0, 0, 0, "Data"}};
    cla->AtualizarDisplayNames(campos);
    grid.viewport()->grab();  // painting puts the item in place
    ASSERT_TRUE(cla->MenuPopupCopiar());
    EXPECT_EQ(cla->MenuPopupCopiar()->text(), "Copiar");
    EXPECT_EQ(cla->MenuPopupCopiar()->objectName(), "PopMenuItemCopiarDBGrid");
    EXPECT_EQ(PopupMenu(&grid), cla->PopupMenu());

    // a whole row: every visible field but the first, trimmed, each followed by "|"
    grid.SetOptions(grid.Options() | dgRowSelect);
    vt.SetRecNo(1);
    cla->MenuPopupCopiar()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "SP|22222222000100|BETA|1.234,500|x|");

    // one cell: the selected field
    grid.SetOptions(grid.Options() & ~dgRowSelect);
    grid.setCurrentIndex(grid.Model()->index(2, IndiceColuna(grid, "QTD")));
    EXPECT_EQ(vt.RecNo(), 3);
    cla->MenuPopupCopiar()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "1.234.567,125");
}

TEST_F(TGradeTeste, ItemCopiarNoMenuDoFormulario)
{
    TFormBase form;
    QMenu menuForm;
    menuForm.addAction("Sair");
    SetPopupMenu(&form, &menuForm);
    auto* g1 = new TDBGrid(&form);
    auto* g2 = new TDBGrid(&form);
    TVirtualTable vazia;
    DefineCampos(vazia);
    vazia.Open();
    g1->SetDataSet(&vt);
    g2->SetDataSet(&vazia);
    auto* c1 = TClaDBGrid::CreateWithDBGrid(&form, g1);
    auto* c2 = TClaDBGrid::CreateWithDBGrid(&form, g2);
    Mostra(form);
    g1->resize(400, 200);
    g2->setGeometry(0, 200, 400, 100);
    form.grab();

    // the item goes first into the form's menu
    ASSERT_EQ(menuForm.actions().size(), 2);
    EXPECT_EQ(menuForm.actions().first()->text(), "Copiar");
    EXPECT_EQ(c1->PopupMenu(), &menuForm);

    // opened from a grid: enabled only when that grid has rows; the second
    // grid takes the item over instead of adding another
    auto abreMenu = [&](QWidget* alvo) {
        bool visivel = false, habilitado = false;
        QTimer::singleShot(50, [&] {
            visivel = menuForm.actions().first()->isVisible();
            habilitado = menuForm.actions().first()->isEnabled();
            menuForm.close();
        });
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(20, 20), alvo->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(alvo, &evento);
        return std::make_pair(visivel, habilitado);
    };
    EXPECT_EQ(abreMenu(g1->viewport()), std::make_pair(true, true));
    EXPECT_EQ(abreMenu(g2->viewport()), std::make_pair(true, false));
    EXPECT_EQ(c2->MenuPopupCopiar(), c1->MenuPopupCopiar());
    EXPECT_EQ(menuForm.actions().size(), 2);
    // opened from the form itself: no copy item
    EXPECT_FALSE(abreMenu(&form).first);

    // freeing the component that inserted the item takes it out of the menu
    delete c1;
    EXPECT_EQ(menuForm.actions().size(), 1);
    // the other one puts its own back, and removes it when freed
    abreMenu(g2->viewport());
    ASSERT_EQ(menuForm.actions().size(), 2);
    delete c2;
    EXPECT_EQ(menuForm.actions().size(), 1);
    EXPECT_EQ(menuForm.actions().first()->text(), "Sair");
}

// ---------------------------------------------------------------- over a query

TEST(TGradeConsulta, ConsultaRelidaQuandoSaiDaOrdenacao)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TClaApiFDB db;
    ASSERT_TRUE(db.ConectaBanco(arvore.Raiz() + "grade.fdb"));
    ASSERT_TRUE(db.RunSql("CREATE TABLE T (UF VARCHAR(2), NOME VARCHAR(20))"));
    ASSERT_TRUE(db.RunSql("INSERT INTO T VALUES ('SP', 'BETA')"));
    ASSERT_TRUE(db.RunSql("INSERT INTO T VALUES ('MG', 'ALFA')"));
    TFBQuery q(db.GetConnection());
    q.Open("SELECT UF, NOME FROM T");
    ReiniciaOrdenacaoGrid();

    for (bool componente : {false, true}) {
        SCOPED_TRACE(componente ? "TClaDBGrid" : "OrdenaColunaGrid");
        TDBGrid grid;
        grid.SetDataSet(&q);
        Mostra(grid);
        if (componente) {
            TClaDBGrid::CreateWithDBGrid(&grid, &grid);
        } else {
            grid.SetOptions(dgTitleClick);
            grid.OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
        }
        ClicaTitulo(grid, "NOME");
        ClicaTitulo(grid, "NOME");
        EXPECT_EQ(q.IndexFieldNames(), "NOME DESC");
        ASSERT_TRUE(db.RunSql(componente ? "INSERT INTO T VALUES ('RJ', 'GAMA')" : "INSERT INTO T VALUES ('RS', 'DELTA')"));
        EXPECT_EQ(Nomes(q).size(), componente ? 3 : 2);
        ClicaTitulo(grid, "NOME");
        EXPECT_EQ(q.IndexFieldNames(), "");
        EXPECT_EQ(Nomes(q).size(), componente ? 4 : 3);  // read again from the database
        EXPECT_EQ(grid.Model()->rowCount(), q.RecordCount());
    }
    ReiniciaOrdenacaoGrid();
}

TEST(TGradeConsulta, ConsultaPaginadaLidaAoRolarEOrdenadaPeloBanco)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TClaApiFDB db;
    ASSERT_TRUE(db.ConectaBanco(arvore.Raiz() + "grade.fdb"));
    ASSERT_TRUE(db.RunSql("CREATE TABLE T (ID INTEGER, UF VARCHAR(2), CNPJ VARCHAR(14), NOME VARCHAR(20) COLLATE PT_BR)"));
    const char* const nomes[] = {"beta", "ALFA", "Beta", "gama", "DELTA", "alfa", "Épsilon", "ZETA", "eta", "BETA"};
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(db.RunSql("INSERT INTO T VALUES (:ID, :UF, :CNPJ, :NOME)",
                              {{"ID", i + 1},
                               {"UF", i % 3 ? "SP" : "MG"},
                               {"CNPJ", QString::number(11222333000100LL + i)},
                               {"NOME", QString::fromUtf8(nomes[i])}}));
    ReiniciaOrdenacaoGrid();
    TFBQueryPaginada q(db.GetConnection());
    q.FetchRows = 3;
    q.Open("SELECT ID, UF, CNPJ, NOME FROM T", {}, "ID");
    // the rows of the whole statement in an in-memory order
    auto naMemoria = [&](const QString& indice) {
        TFBQuery m(db.GetConnection());
        m.Open("SELECT ID, UF, CNPJ, NOME FROM T ORDER BY ID");
        m.SetIndexFieldNames(indice);
        return Nomes(m);
    };
    TDBGrid grid;
    grid.SetDataSet(&q);
    auto* cla = TClaDBGrid::CreateWithDBGrid(&grid, &grid);
    const TRegStructDBFTitle campos[] = {{"ID", "I", 0, 0, 0, "Id"},
                                         {"UF", "C", 2, 0, 30, "UF"},
                                         {"CNPJ", "C", 14, 0, 0, "CNPJ"},
                                         {"NOME", "C", 20, 0, 0, "Nome"}};
    cla->AtualizarDisplayNames(campos);
    grid.SetOptions(grid.Options() | dgRowSelect);
    grid.resize(600, grid.horizontalHeader()->height() + 3 * grid.rowHeight(0) + 4);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QApplication::processEvents();
    EXPECT_LT(q.RecordCount(), 10);  // no more than the grid shows

    // scrolled to the end: the rows are read, the current row and the view stay
    while (q.CanFetchMore()) {
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_EQ(grid.Model()->rowCount(), 10);
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_GT(grid.verticalScrollBar()->value(), 0);

    // a row past the first page: chosen by a click, copied, painted in its colour
    grid.setCurrentIndex(grid.Model()->index(8, 0));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 9);
    cla->MenuPopupCopiar()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "SP|11222333000108|eta|");
    EXPECT_EQ(grid.Model()->TextoCelula(8, IndiceColuna(grid, "CNPJ")), "11.222.333/0001-08");
    EXPECT_EQ(CorDaCelula(grid, 8, "NOME"), CorLinhaSelecionada);
    EXPECT_EQ(CorDaCelula(grid, 7, "NOME"), grid.palette().color(QPalette::Base));
    EXPECT_EQ(CorDaCelula(grid, 6, "NOME"), CorLinhaImpar);
    grid.scrollToTop();
    EXPECT_EQ(CorDaCelula(grid, 0, "NOME"), CorLinhaImpar);

    // several columns by the database, as the in-memory order has them
    const struct {
        const char* Clique;
        const char* Indice;
    } cliques[] = {{"UF", "UF ASC"}, {"NOME", "UF ASC;NOME ASC"}, {"UF", "UF DESC;NOME ASC"}, {"UF", "NOME ASC"},
                   {"NOME", "NOME DESC"}};
    for (const auto& c : cliques) {
        SCOPED_TRACE(c.Indice);
        ClicaTitulo(grid, c.Clique);
        EXPECT_EQ(q.IndexFieldNames(), c.Indice);
        EXPECT_EQ(q.RecNo(), 1);
        EXPECT_LT(q.RecordCount(), 10);
        q.Last();
        EXPECT_EQ(Nomes(q), naMemoria(c.Indice));
    }
    // the last column out of the sort: the statement's own order again
    ClicaTitulo(grid, "NOME");
    EXPECT_EQ(q.IndexFieldNames(), "");
    q.Last();
    EXPECT_EQ(Nomes(q), naMemoria(""));
    EXPECT_EQ(grid.Model()->rowCount(), 10);
    ReiniciaOrdenacaoGrid();
}
