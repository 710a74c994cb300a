/*
 * Sorts data grids by title clicks in two ways and paints their rows. The free procedures share
 * one program-wide state, the field and its order in ordenacao: OrdenaColunaGrid advances it, and
 * DesenhaSetaTituloGrid reads it to mark the title. TClaDBGrid hooks a grid's callbacks in Liga,
 * called from SetGrid, and unhooks them in Desliga. Its title clicks keep a TLista of
 * TOrderFieldSort entries, and the sort texts of the sorted entries are joined with ";" into the
 * dataset's index field names. Painting also installs the "Copiar" action lazily, either in the
 * form's menu or in a menu of its own, and RemoveCopiar takes it out when the component is
 * destroyed.
 */
#include "QNClaDBGrid.h"

#include "QNForm.h"
#include "QNUtil.h"
#include "TFBQuery.h"
#include "TFBQueryPaginada.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// The object name by which any component finds the one "Copiar" action of a shared menu, so
// several grids on one form reuse a single item.
const char* const NomeItemCopiar = "PopMenuItemCopiarDBGrid";
// Property on the action that holds the component currently connected to its triggered signal;
// InstalaCopiar compares it with this before taking the action over.
const char* const PropCopiaDe = "quarnCopiaDe";
// Property on the grid that marks it as bound to a component; AoMostrarMenu reads it to leave a
// grid's menu to that grid's own component.
const char* const PropClaDBGrid = "quarnClaDBGrid";

// State of the one-column sort, for the whole program.
struct {
    // Field name of the sorted column; it is empty when no column is sorted.
    QString Campo;
    TOrderSort Estado = pNoSort;
} ordenacao;

// Hourglass while sorting, off again whatever happens.
struct TAmpulheta {
    TAmpulheta() { Ampulheta(true); }
    ~TAmpulheta() { Ampulheta(false); }
};

// A missing field (nullptr) and a Blob field both count as not sortable, so neither changes the
// dataset's order.
bool Ordenavel(const TCampo* campo) { return campo && campo->DataType() != TTipoCampo::Blob; }

// Back to the order the rows came in, read again from the database (a paged
// query reads them again as its order changes).
void RetiraOrdem(TDataSetMem& ds)
{
    ds.SetIndexFieldNames(QString());
    ds.First();
    if (auto* q = qobject_cast<TFBQuery*>(&ds))
        q->Refresh();
}

// Returns the first action of the menu with the shared object name, and nullptr for a null menu or
// when no action has that name.
QAction* ItemCopiar(const QMenu* menu)
{
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(NomeItemCopiar))
            return a;
    return nullptr;
}

}  // namespace

// These texts are the values that Propriedades gives for OrderSort, so TLista searches compare
// against exactly these strings. A value outside the enum falls through to "pNoSort".
QString NomeOrderSort(TOrderSort valor)
{
    switch (valor) {
    case pSortAsc: return QStringLiteral("pSortAsc");
    case pSortDesc: return QStringLiteral("pSortDesc");
    case pNoSort: break;
    }
    return QStringLiteral("pNoSort");
}

QString NomeTipoDataSet(TTipoDataSet valor)
{
    switch (valor) {
    case pQuery: return QStringLiteral("pQuery");
    case pClientDataSet: return QStringLiteral("pClientDataSet");
    case pVirtualTable: return QStringLiteral("pVirtualTable");
    case pNo: break;
    }
    return QStringLiteral("pNo");
}

// Both query classes map to pQuery. This function never returns pClientDataSet, and a null dataset
// gives pNo.
TTipoDataSet TipoDataSetDe(const TDataSetMem* dataSet)
{
    if (qobject_cast<const TFBQuery*>(dataSet) || qobject_cast<const TFBQueryPaginada*>(dataSet))
        return pQuery;
    if (qobject_cast<const TVirtualTable*>(dataSet))
        return pVirtualTable;
    return pNo;
}

// ---------------------------------------------------------------- one column

QString UltimoCampoOrdenadoGrid() { return ordenacao.Campo; }
TOrderSort EstadoOrdenacaoGrid() { return ordenacao.Estado; }

void ReiniciaOrdenacaoGrid()
{
    ordenacao.Campo.clear();
    ordenacao.Estado = pNoSort;
}

// The state cycles per field. A click on a new field gives ascending; repeated clicks on the same
// field go ascending, descending, none, ascending. For example, clicking A three times gives A
// ASC, then A DESC, then no order with the field cleared; a later click on B gives B ASC.
void OrdenaColunaGrid(TColumn& Column)
{
    TDataSetMem* ds = Column.Model()->DataSet();
    if (!ds || !ds->Active())
        return;
    if (Column.FieldName() != ordenacao.Campo) {
        ordenacao.Campo = Column.FieldName();
        ordenacao.Estado = pSortAsc;
    } else {
        ordenacao.Estado = ordenacao.Estado == pNoSort    ? pSortAsc
                           : ordenacao.Estado == pSortAsc ? pSortDesc
                                                          : pNoSort;
    }
    if (ordenacao.Estado == pNoSort) {
        ordenacao.Campo.clear();
        RetiraOrdem(*ds);
        return;
    }
    TCampo* campo = ds->FindField(Column.FieldName());
    if (!Ordenavel(campo))
        return;
    TAmpulheta ampulheta;
    // The index text is the dataset's own spelling of the field plus " ASC" or " DESC", for
    // example "NOME ASC".
    ds->SetIndexFieldNames(campo->FieldName() +
                           (ordenacao.Estado == pSortAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    ds->First();
}

void DesenhaSetaTituloGrid(TDBGrid& Grid, TDrawColumnCell& Celula)
{
    TColumn& c = *Celula.Column;
    // Every column other than the sorted one loses its arrow, so the arrow follows the last sorted
    // column.
    if (c.FieldName() != ordenacao.Campo || ordenacao.Estado == pNoSort) {
        c.SetSeta(TSetaTitulo::Nenhuma);
        return;
    }
    c.SetTitleAlignment(Qt::AlignLeft);
    c.SetSeta(ordenacao.Estado == pSortAsc ? TSetaTitulo::Ascendente : TSetaTitulo::Descendente);
    // The column only ever widens. For example, a title 60 px wide needs 80, so a column 70 px
    // wide grows to 80, and one 90 px wide stays as it is.
    const int necessaria = Grid.TitleTextWidth(c.Title().Caption) + 10 + 10;
    if (Grid.columnWidth(Celula.DataCol) < necessaria)
        c.SetWidth(necessaria);
}

void PintaLinhaGrid(TDBGrid& Grid, TDrawColumnCell& Celula)
{
    // RecNo counts from 1 while RowSelected counts from 0. Unselected odd rows (1, 3, …) get
    // CorLinhaImpar and even rows get the palette base; selected rows keep the default drawing.
    if (!(Celula.State & gdSelected) && !Grid.RowSelected(Celula.RecNo - 1)) {
        Celula.Fundo = Celula.RecNo % 2 != 0 ? CorLinhaImpar : Grid.palette().color(QPalette::Base);
        Celula.Texto = Grid.palette().color(QPalette::Text);
        Celula.FillRect();
    }
    Grid.DefaultDrawColumnCell(Celula);
}

// ---------------------------------------------------------------- sort entries

void TOrderFieldSort::Clear()
{
    FGrid = nullptr;
    FCaption.clear();
    FOrderSort = pNoSort;
    FFieldName.clear();
    FFieldNameSort.clear();
    FTipoDataSet = pNo;
}

// The column is looked up by name on each call, so the entry still finds it after the columns are
// rebuilt. The result is nullptr once the grid is destroyed or has no such column.
TColumn* TOrderFieldSort::Column() const { return FGrid ? FGrid->ColumnByFieldName(FFieldName) : nullptr; }

void TOrderFieldSort::SetColumn(TDBGrid* grid, TColumn* coluna)
{
    FGrid = grid;
    FFieldName = coluna ? coluna->FieldName() : QString();
    // Until the first DefineOrderSort, the sort text is just the bare field name.
    FFieldNameSort = FFieldName;
    FCaption = coluna ? Trim(coluna->Title().Caption) : QString();
    DefineDataSet();
}

TCampo* TOrderFieldSort::Field() const
{
    TDataSetMem* ds = FGrid ? FGrid->DataSet() : nullptr;
    // Returns nullptr when the grid is gone, the dataset is inactive, or the field is missing;
    // TitleClick uses this to skip such entries.
    return ds && ds->Active() ? ds->FindField(FFieldName) : nullptr;
}

void TOrderFieldSort::DefineDataSet() { FTipoDataSet = TipoDataSetDe(FGrid ? FGrid->DataSet() : nullptr); }

void TOrderFieldSort::DefineOrderSort()
{
    TColumn* coluna = Column();
    QString titulo = FCaption;
    // Both markers are stripped, so a title that already carries one is not marked twice.
    titulo.remove(QStringLiteral(" ▼"), Qt::CaseInsensitive);
    titulo.remove(QStringLiteral(" ▲"), Qt::CaseInsensitive);
    if (coluna) {
        coluna->SetTitleNegrito(false);
        coluna->SetTitleCaption(titulo);
    }
    // Ascending is shown with " ▼" and descending with " ▲"; when the cycle returns to none, the
    // plain title is restored.
    FOrderSort = FOrderSort == pNoSort ? pSortAsc : FOrderSort == pSortAsc ? pSortDesc : pNoSort;
    const QString mostrado = FOrderSort == pSortAsc    ? titulo + QStringLiteral(" ▼")
                             : FOrderSort == pSortDesc ? titulo + QStringLiteral(" ▲")
                                                       : titulo;
    if (coluna) {
        coluna->SetTitleCaption(mostrado);
        // FGrid is set here, because Column() gives a column only when there is a grid.
        const int necessaria = FGrid->TitleTextWidth(mostrado) + 4;
        const int indice = coluna->Index();
        if (FGrid->columnWidth(indice) < necessaria)
            coluna->SetWidth(necessaria);
    }
    // For example, field VALOR gives "VALOR ASC", then "VALOR DESC", then "VALOR" again, which
    // TitleClick leaves out of the index.
    FFieldNameSort = FOrderSort == pSortAsc    ? FFieldName + QStringLiteral(" ASC")
                     : FOrderSort == pSortDesc ? FFieldName + QStringLiteral(" DESC")
                                               : FFieldName;
}

const QList<TPropriedade<TOrderFieldSort>>& TOrderFieldSort::Propriedades()
{
    // TLista reads the entries' fields by these names in Find, FindLast, Count and Filter, with
    // the enums given as their texts.
    static const QList<TPropriedade<TOrderFieldSort>> tabela = {
        {QStringLiteral("OrderSort"), TTipoPropriedade::Enumerado,
         [](const TOrderFieldSort& e) { return QVariant(NomeOrderSort(e.FOrderSort)); }},
        {QStringLiteral("FieldName"), TTipoPropriedade::Texto,
         [](const TOrderFieldSort& e) { return QVariant(e.FFieldName); }},
        {QStringLiteral("FieldNameSort"), TTipoPropriedade::Texto,
         [](const TOrderFieldSort& e) { return QVariant(e.FFieldNameSort); }},
        {QStringLiteral("TipoDataSet"), TTipoPropriedade::Enumerado,
         [](const TOrderFieldSort& e) { return QVariant(NomeTipoDataSet(e.FTipoDataSet)); }},
    };
    return tabela;
}

// ---------------------------------------------------------------- component

TClaDBGrid::TClaDBGrid(QObject* AOwner, TDBGrid* Grid) : QObject(AOwner)
{
    // The delimiter joins the sort texts in TitleClick, for example "A ASC;B DESC".
    FListFieldNameSort.SetDelimiter(QStringLiteral(";"));
    SetGrid(Grid);
}

TClaDBGrid::~TClaDBGrid()
{
    Desliga();
    RemoveCopiar();
}

void TClaDBGrid::SetGrid(TDBGrid* Grid)
{
    // The previous grid is unhooked first, so that none of its callbacks still calls this
    // component.
    Desliga();
    FDBGrid = Grid;
    Liga();
    if (FDBGrid)
        FDBGrid->SetOptions(FDBGrid->Options() | dgTitleClick);
    FFieldName.clear();
    FDefault.clear();
    // In DrawColumnCell only the value 3 draws a checked box, so a cell whose text equals FDefault
    // is checked and every other cell is unchecked.
    FIndexIgual = 3;
    FIndexOther = 0;
}

void TClaDBGrid::Liga()
{
    if (!FDBGrid)
        return;
    // If the grid is destroyed first, it is unhooked and forgotten, so the destructor's Desliga
    // finds no grid to touch.
    connect(FDBGrid, &TDBGrid::Destruindo, this, [this] {
        Desliga();
        FDBGrid = nullptr;
    });
    FDBGrid->setProperty(PropClaDBGrid, QVariant::fromValue<QObject*>(this));
    FDBGrid->OnDrawColumnCell = [this](TDrawColumnCell& c) { DrawColumnCell(c); };
    FDBGrid->OnAntesDoPopup = [this] { InstalaCopiar(); };
    // Title clicks are hooked only while sorting is on; SetUseSort changes this later.
    if (FUseSort)
        FDBGrid->OnTitleClick = [this](TColumn& c) { TitleClick(c); };
    FDBGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
}

void TClaDBGrid::Desliga()
{
    if (!FDBGrid)
        return;
    // Only this component's connection to the grid is removed; other receivers keep theirs.
    disconnect(FDBGrid, &TDBGrid::Destruindo, this, nullptr);
    FDBGrid->setProperty(PropClaDBGrid, QVariant());
    FDBGrid->OnDrawColumnCell = nullptr;
    FDBGrid->OnAntesDoPopup = nullptr;
    FDBGrid->OnTitleClick = nullptr;
    FDBGrid->horizontalHeader()->unsetCursor();
}

void TClaDBGrid::SetUseSort(bool valor)
{
    FUseSort = valor;
    if (!FDBGrid)
        return;
    // The handler is cleared before it is set, so turning sorting on twice leaves a single
    // handler.
    FDBGrid->OnTitleClick = nullptr;
    if (valor)
        FDBGrid->OnTitleClick = [this](TColumn& c) { TitleClick(c); };
}

void TClaDBGrid::SetDrawCheckBox(const QString& AFieldName, const QString& ADefault)
{
    FFieldName = AFieldName;
    FDefault = ADefault;
    // Repainting shows or hides the boxes at once, without waiting for the next scroll.
    if (FDBGrid)
        FDBGrid->viewport()->update();
}

// ---------------------------------------------------------------- sorting

void TClaDBGrid::TitleClick(TColumn& Column)
{
    TDataSetMem* ds = FDBGrid ? FDBGrid->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    TLista<TOrderFieldSort>& lista = FListFieldNameSort;
    const QString nome = Column.FieldName();
    TOrderFieldSort* entrada = nullptr;
    // Entries are kept per field name; a new entry is owned by FEntradas, and the list only points
    // to it.
    if (lista.Find(QStringLiteral("FieldName"), nome)) {
        entrada = lista.Get();
    } else {
        FEntradas.push_back(std::make_unique<TOrderFieldSort>());
        entrada = FEntradas.back().get();
        entrada->SetColumn(FDBGrid, &Column);
        lista.Add(entrada);
    }
    const int p = lista.RecNo();

    // A column about to be sorted goes right after the columns already sorted.
    if (entrada->OrderSort() == pNoSort) {
        // q is the last sorted entry for another field. The target position is right after it, and
        // the removal of p shifts later rows down by one. For example, in [D none, A asc, B asc],
        // clicking D gives p=0 and q=2, so D moves to position 2: [A, B, D]. In [A asc, C none],
        // clicking C gives p=1 and q=0, so the target is 1 and nothing moves.
        if (lista.FindLast({QStringLiteral("OrderSort"), QStringLiteral("FieldName")}, pFalse,
                           {NomeOrderSort(pNoSort), nome})) {
            const int q = lista.RecNo();
            const int destino = p > q ? q + 1 : q;
            if (destino != p)
                lista.Move(p, destino);
        } else if (p != 0) {
            // When no other column is sorted, the entry goes first.
            lista.Move(p, 0);
        }
    }

    entrada->DefineOrderSort();
    const bool saiu = entrada->OrderSort() == pNoSort;
    // An entry that leaves the sort goes to the end, so the sorted entries stay first and in click
    // order. Its leaving also makes AplicaOrdem read a TFBQuery again.
    if (saiu) {
        const int pos = int(lista.Lista().indexOf(entrada));
        if (pos != lista.Count() - 1)
            lista.Move(pos, lista.Count() - 1);
    }

    // When no entry is sorted any more, the original order comes back. The list is cleared before
    // FEntradas, so it never holds pointers to deleted entries.
    if (lista.Count(QStringLiteral("OrderSort"), NomeOrderSort(pNoSort), pTrue) == lista.Count()) {
        RetiraOrdem(*ds);
        lista.Clear();
        FEntradas.clear();
        return;
    }
    // A clicked field that is Blob or missing leaves the dataset's order as it was, even though
    // its entry has already advanced.
    if (!Ordenavel(ds->FindField(nome)))
        return;

    TAmpulheta ampulheta;
    // Only sorted entries are visited. For example, A asc and B desc give "A ASC;B DESC". The
    // filter is then removed, so later lookups see every entry.
    lista.Filter({QStringLiteral("OrderSort")}, pFalse, {NomeOrderSort(pNoSort)});
    lista.SetFiltered(true);
    // An entry whose field is gone or cannot be sorted is left out.
    QStringList partes;
    for (lista.First(); !lista.Eof(); lista.Next())
        if (Ordenavel(lista.Get()->Field()))
            partes << lista.Get()->FieldNameSort();
    lista.SetFiltered(false);
    AplicaOrdem(partes.join(lista.Delimiter()), saiu);
}

void TClaDBGrid::AplicaOrdem(const QString& texto, bool recarrega)
{
    TDataSetMem* ds = FDBGrid ? FDBGrid->DataSet() : nullptr;
    if (!ds)
        return;
    // An empty text removes the order. Moving to the first row keeps the cursor on a row of the
    // new order.
    ds->SetIndexFieldNames(texto);
    ds->First();
    if (recarrega)
        if (auto* q = qobject_cast<TFBQuery*>(ds))
            q->Refresh();
}

// ---------------------------------------------------------------- columns

void TClaDBGrid::AtualizarDisplayNames(std::span<const TRegStructDBFTitle> Vetor)
{
    // With an empty vector or no grid, the current columns are kept as they are.
    if (Vetor.empty() || !FDBGrid)
        return;
    TDataSetMem* ds = FDBGrid->DataSet();
    FDBGrid->ClearColumns();
    for (const TRegStructDBFTitle& r : Vetor) {
        TCampo* campo = ds && ds->Active() ? ds->FindField(r.Nome) : nullptr;
        // An entry whose field is not found, or whose name differs from the field's own spelling,
        // gets no column.
        if (!campo || campo->FieldName() != r.Nome)
            continue;
        TColumn& c = FDBGrid->AddColumn(campo->FieldName());
        c.SetTitleCaption(r.Title);
        campo->DisplayLabel = r.Title;
        c.SetVisible(true);
        campo->Visible = true;
        // A width of 0 in the entry means 80 px; date fields always get 80.
        int largura = r.Width != 0 ? r.Width : 80;
        QString formato;
        switch (campo->DataType()) {
        case TTipoCampo::Data:
            largura = 80;
            formato = QStringLiteral("dd/mm/yyyy");
            break;
        case TTipoCampo::Texto: {
            const QString nome = Trim(r.Nome);
            if (nome == QLatin1String("CNPJ")) {
                largura = 150;
                c.SetEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
            } else if (nome == QLatin1String("CPF")) {
                largura = 120;
                c.SetEditMask(QStringLiteral("999.999.999-99;0;_"));
            } else if (r.Width <= 0) {
                // The width is the wider of the title and a row of Tamanho+1 zeros, each followed
                // by "@". For example, Tamanho 5 measures "000000@".
                largura = qMax(FDBGrid->TextWidth(r.Title + u'@'),
                               FDBGrid->TextWidth(QString(qMax(r.Tamanho + 1, 0), u'0') + u'@'));
            }
            break;
        }
        case TTipoCampo::Inteiro:
            c.SetTitleAlignment(Qt::AlignRight);
            c.SetAlignment(Qt::AlignRight);
            formato = QStringLiteral("###,##0");
            break;
        case TTipoCampo::Numero:
            c.SetTitleAlignment(Qt::AlignRight);
            c.SetAlignment(Qt::AlignRight);
            // For example, Decimal 2 gives "##,##0.00".
            formato = r.Decimal == 0 ? QStringLiteral("###,##0")
                                     : QStringLiteral("##,##0.") + QString(r.Decimal, u'0');
            break;
        case TTipoCampo::Blob:
        case TTipoCampo::DataHora:
            break;
        }
        c.SetWidth(largura);
        c.SetDisplayFormat(formato);
        // The format is set both on the column and on the field, so code that reads the field
        // formats the same way.
        campo->DisplayFormat = formato;
    }
    if (!FFieldsEnabled.isEmpty()) {
        for (int i = 0; i < FDBGrid->ColumnCount(); ++i) {
            TColumn& c = FDBGrid->Columns(i);
            // Despite the list's name, the listed fields are hidden; the match ignores case.
            if (FFieldsEnabled.contains(c.FieldName(), Qt::CaseInsensitive)) {
                c.SetVisible(false);
                if (TCampo* campo = c.Field())
                    campo->Visible = false;
            }
        }
    }
}

// ---------------------------------------------------------------- painting

void TClaDBGrid::DrawColumnCell(TDrawColumnCell& Celula)
{
    // The item is installed again when the menu or the item is gone, or when the item no longer
    // names a component that answers it.
    if (!FPopupMenu || !ItemCopiar(FPopupMenu) ||
        !ItemCopiar(FPopupMenu)->property(PropCopiaDe).value<QObject*>())
        InstalaCopiar();
    // This is reached only through the callback that Liga sets and Desliga clears, so the grid
    // exists here.
    TDBGrid& grid = *FDBGrid;
    TDataSetMem* ds = grid.DataSet();
    if (ds && ds->Active()) {
        if ((Celula.State & gdSelected) || grid.RowSelected(Celula.RecNo - 1))
            Celula.Fundo = CorLinhaSelecionada;
        else
            Celula.Fundo = Celula.RecNo % 2 != 0 ? CorLinhaImpar : grid.palette().color(QPalette::Base);
        Celula.FillRect();
        grid.DefaultDrawColumnCell(Celula);
    }
    if (!FFieldName.isEmpty() && Celula.Column->FieldName().compare(FFieldName, Qt::CaseInsensitive) == 0) {
        const TCampo* campo = Celula.Column->Field();
        const bool igual = campo && grid.Model()->TextoCampo(Celula.RecNo - 1, *campo, false) == FDefault;
        // The check-box cell is cleared over the text just drawn, so only the 13×13 box shows, 10
        // px from the left edge.
        Celula.FillRect();
        QStyleOptionButton caixa;
        caixa.rect = QRect(Celula.Rect.left() + 10, Celula.Rect.top() + 1, 13, 13);
        caixa.state = QStyle::State_Enabled | ((igual ? FIndexIgual : FIndexOther) == 3 ? QStyle::State_On
                                                                                        : QStyle::State_Off);
        grid.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, Celula.Painter, &grid);
    }
}

// ---------------------------------------------------------------- the "Copiar" item

void TClaDBGrid::InstalaCopiar()
{
    if (!FDBGrid)
        return;
    // The menu is searched for on the first call, and again when a form menu has since been
    // destroyed. The grid's menu comes first, then the window's; with neither, the component makes
    // a menu of its own.
    if (!FMenuInstalado || (FMenuForm && !FPopupMenu)) {
        FMenuInstalado = true;
        bExistsMenuItem = false;
        QMenu* menu = ::PopupMenu(FDBGrid);
        if (!menu)
            menu = ::PopupMenu(FDBGrid->window());
        if (menu) {
            FMenuForm = true;
            FPopupMenu = menu;
            if (QAction* existente = ItemCopiar(menu)) {
                FMenuPopupCopiar = existente;
                // bExistsMenuItem marks an item that belongs to someone else, which RemoveCopiar
                // releases instead of deleting.
                bExistsMenuItem = true;
            }
        } else {
            FMenuProprio = std::make_unique<QMenu>();
            FPopupMenu = FMenuProprio.get();
            FMenuForm = false;
        }
    } else if (FMenuForm) {
        FMenuPopupCopiar = ItemCopiar(FPopupMenu);
        // The item can be reused after another component created it; it counts as someone else's
        // when its parent is not this component.
        bExistsMenuItem = FMenuPopupCopiar && FMenuPopupCopiar->parent() != this;
    }
    if (!FMenuPopupCopiar) {
        // In a form menu, the new item's parent is this component, so the item is deleted with it;
        // it is inserted as the menu's first item.
        auto* item = new QAction(QStringLiteral("Copiar"), FMenuForm ? static_cast<QObject*>(this) : FPopupMenu.data());
        item->setObjectName(QLatin1String(NomeItemCopiar));
        const QList<QAction*> itens = FPopupMenu->actions();
        FPopupMenu->insertAction(itens.isEmpty() ? nullptr : itens.first(), item);
        FMenuPopupCopiar = item;
        bExistsMenuItem = false;
    }
    QAction* item = FMenuPopupCopiar;
    // The shared item is taken over by dropping every triggered connection and connecting only
    // this component's Copiar.
    if (item->property(PropCopiaDe).value<QObject*>() != this) {
        disconnect(item, &QAction::triggered, nullptr, nullptr);
        connect(item, &QAction::triggered, this, &TClaDBGrid::Copiar);
        item->setProperty(PropCopiaDe, QVariant::fromValue<QObject*>(this));
    }
    SetPopupMenu(FDBGrid, FPopupMenu);
    // UniqueConnection keeps repeated installs from connecting the slot more than once.
    connect(FPopupMenu, &QMenu::aboutToShow, this, &TClaDBGrid::AoMostrarMenu, Qt::UniqueConnection);
}

void TClaDBGrid::AoMostrarMenu()
{
    QAction* item = ItemCopiar(FPopupMenu);
    if (!item)
        return;
    TDBGrid* origem = TDBGrid::OrigemPopup(FPopupMenu);
    // A menu opened from another grid that has its own component is left to that component.
    if (origem && origem != FDBGrid && origem->property(PropClaDBGrid).value<QObject*>())
        return;  // the other grid's component answers
    if (origem && origem == FDBGrid) {
        TDataSetMem* ds = FDBGrid->DataSet();
        item->setVisible(true);
        // The item is shown for this grid but enabled only when it has rows; it is hidden for a
        // grid without a component, or when the grid that opened the menu is unknown.
        item->setEnabled(ds && ds->Active() && ds->RecordCount() > 0);
    } else {
        item->setVisible(false);
    }
}

bool TClaDBGrid::CampoVisivel(const TCampo& campo) const
{
    return campo.Visible && !FFieldsEnabled.contains(campo.FieldName(), Qt::CaseInsensitive);
}

void TClaDBGrid::Copiar()
{
    TDataSetMem* ds = FDBGrid ? FDBGrid->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->RecordCount() == 0)
        return;
    const int linha = ds->RecNo() - 1;
    QString texto;
    // Whole-row copies visit fields from the second one onward; each visible field is trimmed and
    // followed by "|", so two fields give "A|B|".
    if (FDBGrid->Options() & dgRowSelect) {
        for (int i = 1; i < ds->FieldCount(); ++i) {
            const TCampo& campo = ds->Fields(i);
            if (CampoVisivel(campo))
                texto += Trim(FDBGrid->Model()->TextoCampo(linha, campo, false)) + u'|';
        }
    } else if (const TCampo* campo = FDBGrid->SelectedField()) {
        texto = Trim(FDBGrid->Model()->TextoCampo(linha, *campo, false));
    }
    QApplication::clipboard()->setText(texto);
}

void TClaDBGrid::RemoveCopiar()
{
    // An own menu is first taken off the grid if it is still set there, so the grid does not keep
    // a pointer to the deleted menu.
    if (FMenuProprio) {
        if (FDBGrid && ::PopupMenu(FDBGrid) == FMenuProprio.get())
            SetPopupMenu(FDBGrid, nullptr);
        FMenuProprio.reset();
        return;
    }
    if (!FMenuInstalado)
        return;
    if (FPopupMenu)
        disconnect(FPopupMenu, &QMenu::aboutToShow, this, nullptr);
    if (!FMenuPopupCopiar)
        return;
    if (bExistsMenuItem) {
        // A borrowed item is released only if this component is the one answering it, so another
        // grid's connection is left alone.
        if (FMenuPopupCopiar->property(PropCopiaDe).value<QObject*>() == this) {
            disconnect(FMenuPopupCopiar, &QAction::triggered, this, nullptr);
            FMenuPopupCopiar->setProperty(PropCopiaDe, QVariant());
        }
    } else {
        if (FPopupMenu)
            FPopupMenu->removeAction(FMenuPopupCopiar);
        delete FMenuPopupCopiar.data();
    }
}
