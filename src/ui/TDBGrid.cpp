/*
 * Table view over a dataset through TDataSetModel that keeps the grid's current row and the
 * dataset's cursor in step both ways, and sizes columns from their settings, captions and measured
 * values. SegueCursor moves the view to the dataset's RecNo, and currentChanged moves RecNo to the
 * view's row. The FSeguindo flag keeps each of them from setting off the other, and also keeps
 * column widths set by code from being written back into the columns. Measured value widths are
 * cached per field name in FLarguraValores, cleared when rows are read again and widened as rows
 * are added or changed. A header subclass draws the titles, and a delegate hands each cell to
 * PintaCelula, where OnDrawColumnCell can replace the default drawing.
 */
#include "TDBGrid.h"

#include "QNForm.h"
#include "QNMaskUtils.h"
#include "QNSysUtils.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

// Property of a popup menu naming the grid it is being opened from.
const char* const PropOrigemPopup = "quarnOrigemPopup";

// Draws a 10 by 10 filled triangle on a transparent pixmap, pointing up for ascending and down
// otherwise.
QPixmap Seta(bool ascendente)
{
    QPixmap p(10, 10);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(64, 64, 64));
    const QPolygonF triangulo = ascendente ? QPolygonF({QPointF(5, 1), QPointF(9.5, 8), QPointF(0.5, 8)})
                                           : QPolygonF({QPointF(0.5, 2), QPointF(9.5, 2), QPointF(5, 9)});
    pintor.drawPolygon(triangulo);
    return p;
}

}  // namespace

// Column titles: the caption at the left edge (or as aligned), bold when
// asked, and the column's arrow right after the text.
class TDBGridTitulo : public QHeaderView {
public:
    TDBGridTitulo(TDBGrid* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int secao) const override
    {
        // Sections beyond the grid's column list draw nothing at all.
        if (!rect.isValid() || secao >= FGrid->ColumnCount())
            return;
        const TColumn& c = FGrid->Columns(secao);
        QStyleOptionHeader opcao;
        initStyleOption(&opcao);
        opcao.rect = rect;
        opcao.section = secao;
        // With the text cleared, the style draws only the section's background, and the caption is
        // drawn below in the column's boldness and alignment.
        opcao.text.clear();
        style()->drawControl(QStyle::CE_HeaderSection, &opcao, painter, this);
        painter->save();
        QFont fonte = font();
        fonte.setBold(c.Title().Negrito);
        painter->setFont(fonte);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setClipRect(rect);
        painter->drawText(rect.adjusted(2, 0, -2, 0), int(c.Title().Alignment | Qt::AlignVCenter),
                          c.Title().Caption);
        if (c.Seta() != TSetaTitulo::Nenhuma) {
            // Both arrow pixmaps are built once, on first use.
            static const QPixmap asc = Seta(true), desc = Seta(false);
            const QPixmap& p = c.Seta() == TSetaTitulo::Ascendente ? asc : desc;
            // The arrow sits 6 pixels past the caption's width in the possibly bold font, counted
            // from the section's left edge whatever the caption's alignment.
            const int x = rect.left() + QFontMetrics(fonte).horizontalAdvance(c.Title().Caption) + 6;
            painter->drawPixmap(x, rect.top() + (rect.height() - p.height()) / 2, p);
        }
        painter->restore();
    }

private:
    TDBGrid* FGrid;
};

class TDBGridDelegate : public QStyledItemDelegate {
public:
    TDBGridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        FGrid->PintaCelula(painter, opcao, indice);
    }
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        // A column with a pick list is edited through a combo box of its items; any other column
        // gets the default editor.
        if (indice.column() < FGrid->ColumnCount() && !FGrid->Columns(indice.column()).PickList().isEmpty()) {
            auto* lista = new QComboBox(pai);
            lista->addItems(FGrid->Columns(indice.column()).PickList());
            return lista;
        }
        return QStyledItemDelegate::createEditor(pai, opcao, indice);
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        if (auto* lista = qobject_cast<QComboBox*>(editor))
            lista->setCurrentIndex(lista->findText(indice.data(Qt::EditRole).toString().trimmed()));
        else
            QStyledItemDelegate::setEditorData(editor, indice);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        if (auto* lista = qobject_cast<QComboBox*>(editor))
            modelo->setData(indice, lista->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, modelo, indice);
    }

private:
    TDBGrid* FGrid;
};

// Fills the cell's rectangle with the background colour PintaCelula chose.
void TDrawColumnCell::FillRect() const { Painter->fillRect(Rect, Fundo); }

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), FModel(new TDataSetModel(this))
{
    setHorizontalHeader(new TDBGridTitulo(this));
    setModel(FModel);
    setItemDelegate(new TDBGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Row height is the font's height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Starts with no options: no editing, cell selection and a single selection.
    SetOptions(0);

    // A rebuilt set of columns gets its widths and visibility applied, then the current row is
    // placed again.
    connect(FModel, &TDataSetModel::ColunasRefeitas, this, [this] {
        AplicaColunas();
        SegueCursor();
    });
    connect(FModel, &TDataSetModel::ColunaAlterada, this, &TDBGrid::AplicaColuna);
    // the widths of the values: measured again when the rows are read again,
    // widened for a row added or changed
    connect(FModel, &TDataSetModel::LinhasRelidas, this, [this] { FLarguraValores.clear(); });
    connect(FModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int primeira, int ultima) { MedeLinhas(primeira, ultima); });
    connect(FModel, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& de, const QModelIndex& ate) {
        // A change covering one whole column from row 0 to the last row is read as a format change
        // and drops that field's cached width; any other range widens the widths with those rows.
        const bool coluna = de.column() == ate.column() && de.row() == 0 && ate.row() == FModel->rowCount() - 1;
        if (!coluna)
            MedeLinhas(de.row(), ate.row());
        else if (de.column() < ColumnCount())  // the column's format: laid out next
            FLarguraValores.remove(Columns(de.column()).FieldName());
    });
    // rows read on leave the current row and the view where they are
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] {
        // While the model reports Acrescentando, inserted rows do not move the current row.
        if (!FModel->Acrescentando())
            SegueCursor();
    });
    connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] { SegueCursor(); });
    connect(FModel, &QAbstractItemModel::rowsMoved, this, [this] { SegueCursor(); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::TitleClick);
    // A width the user drags is stored in the column. While FArrastando is set, AplicaColuna keeps
    // the dragged width without raising it to the measured minimum. Widths set by code are skipped
    // through FSeguindo.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int secao, int, int largura) {
        if (FSeguindo || secao >= ColumnCount())
            return;
        FArrastando = true;
        Columns(secao).SetWidth(largura);
        FArrastando = false;
    });
}

// Emitted from the destructor, while the grid is still a TDBGrid.
TDBGrid::~TDBGrid() { emit Destruindo(); }

void TDBGrid::SetDataSet(TDataSetMem* dataSet)
{
    // Only the old dataset's PosicaoMudou connections to this grid are removed.
    if (TDataSetMem* antigo = DataSet())
        disconnect(antigo, &TDataSetMem::PosicaoMudou, this, nullptr);
    FModel->SetDataSet(dataSet);
    if (dataSet)
        connect(dataSet, &TDataSetMem::PosicaoMudou, this, [this] { SegueCursor(); });
    // Runs even for a null dataset, so the current index is cleared.
    SegueCursor();
}

void TDBGrid::SetOptions(unsigned opcoes)
{
    FOptions = opcoes;
    // dgEditing both makes the model editable and turns on editing by double click, the edit key
    // or any key.
    FModel->SetEditavel(opcoes & dgEditing);
    setEditTriggers((opcoes & dgEditing) ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
    setSelectionBehavior((opcoes & dgRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode((opcoes & dgMultiSelect) ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    viewport()->update();
}

int TDBGrid::Row() const
{
    const QModelIndex i = currentIndex();
    // -1 when there is no current cell.
    return i.isValid() ? i.row() : -1;
}

TColumn* TDBGrid::SelectedColumn() const
{
    const QModelIndex i = currentIndex();
    if (i.isValid() && i.column() < ColumnCount())
        return &Columns(i.column());
    return nullptr;
}

TCampo* TDBGrid::SelectedField() const
{
    TColumn* c = SelectedColumn();
    return c ? c->Field() : nullptr;
}

bool TDBGrid::RowSelected(int linha) const
{
    // Always false outside multi-select mode; there the current row is shown through gdSelected
    // instead.
    return (FOptions & dgMultiSelect) && selectionModel() && selectionModel()->isRowSelected(linha, {});
}

QList<int> TDBGrid::SelectedRows() const
{
    QList<int> linhas;
    if (!(FOptions & dgMultiSelect) || !selectionModel())
        return linhas;
    // Walks every row of the model, so its cost grows with the row count.
    for (int i = 0; i < FModel->rowCount(); ++i)
        if (selectionModel()->isRowSelected(i, {}))
            linhas << i;
    return linhas;
}

int TDBGrid::TextWidth(const QString& texto) const { return fontMetrics().horizontalAdvance(texto); }

namespace {
// The values of a text column measured: those of the first rows, their
// first characters.
constexpr int LinhasMedidas = 2000;
// With these limits, a column of 5000 rows is measured over rows 0 to 1999 only, each value cut to
// 100 characters.
constexpr int MaiorTexto = 100;
}  // namespace

int TDBGrid::LarguraMinima(const TColumn& coluna) const
{
    const TCampo* campo = coluna.Field();
    if (!campo)
        return 0;
    QString amostra;
    switch (campo->DataType()) {
    case TTipoCampo::Texto:
        // A masked text column is sized from Size zeros (at least one) put through its mask; an
        // unmasked one is sized from its measured values.
        if (!coluna.EditMask().isEmpty())
            amostra = FormatMaskText(coluna.EditMask(), QString(qMax(campo->Size(), 1), u'0'));
        else
            return LarguraDosValores(coluna);
        break;
    case TTipoCampo::Data:
    case TTipoCampo::DataHora: {
        // The column's display format takes precedence over the field's.
        const QString formato = !coluna.DisplayFormat().isEmpty() ? coluna.DisplayFormat() : campo->DisplayFormat;
        if (!formato.isEmpty())
            amostra = FormatDateTime(formato, DateTimeFromQDate(QDate(2000, 12, 28)) + 0.5);
        break;
    }
    default:
        break;
    }
    // the text's margins (2 each side) and the grid line
    return amostra.isEmpty() ? 0 : TextWidth(amostra) + 6;
}

int TDBGrid::LarguraDoValor(int linha, int coluna) const
{
    QString texto = FModel->TextoCelula(linha, coluna).left(MaiorTexto);
    // Trailing spaces are dropped, so padded values do not widen the column.
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    // the text's margins (2 each side) and the grid line
    return texto.isEmpty() ? 0 : TextWidth(texto) + 6;
}

int TDBGrid::LarguraDosValores(const TColumn& coluna) const
{
    // The cache is keyed by field name, so columns sharing a field name share one width.
    const auto lida = FLarguraValores.constFind(coluna.FieldName());
    if (lida != FLarguraValores.cend())
        return *lida;
    int largura = 0;
    const int linhas = qMin(FModel->rowCount(), LinhasMedidas);
    for (int i = 0; i < linhas; ++i)
        largura = qMax(largura, LarguraDoValor(i, coluna.Index()));
    FLarguraValores.insert(coluna.FieldName(), largura);
    return largura;
}

void TDBGrid::MedeLinhas(int primeira, int ultima)
{
    for (int c = 0; c < ColumnCount(); ++c) {
        const auto medida = FLarguraValores.find(Columns(c).FieldName());
        if (medida == FLarguraValores.end())
            continue;  // measured when it is laid out
        int largura = *medida;
        for (int i = primeira; i <= ultima && i < LinhasMedidas; ++i)
            largura = qMax(largura, LarguraDoValor(i, c));
        // Only a wider result is stored and laid out again; added or changed rows never narrow a
        // column.
        if (largura > *medida) {
            *medida = largura;
            AplicaColuna(c);
        }
    }
}

int TDBGrid::TitleTextWidth(const QString& texto) const
{
    return horizontalHeader()->fontMetrics().horizontalAdvance(texto);
}


void TDBGrid::AplicaColuna(int coluna)
{
    if (coluna < 0 || coluna >= ColumnCount())
        return;
    const TColumn& c = Columns(coluna);
    // A width of 0 or less means automatic: 80 pixels, or for a text field the width of n zeros
    // plus 8, with n being Size held between the caption's length and 40. For caption "Nome" (4),
    // Size 60 gives 40 zeros and Size 2 gives 4.
    int largura = c.Width();
    if (largura <= 0) {
        largura = 80;
        if (const TCampo* campo = c.Field(); campo && campo->DataType() == TTipoCampo::Texto)
            largura = TextWidth(QString(qBound(int(c.Title().Caption.size()), campo->Size(), 40), u'0')) + 8;
    }
    // Outside a user drag, the width is never below LarguraMinima.
    if (!FArrastando)
        largura = qMax(largura, LarguraMinima(c));
    const bool antes = FSeguindo;
    // FSeguindo is set so that the sectionResized this raises is not written back into the column,
    // and it is restored to its earlier value because a caller may already hold it.
    FSeguindo = true;
    setColumnWidth(coluna, largura);
    setColumnHidden(coluna, !c.Visible());
    FSeguindo = antes;
}

void TDBGrid::AplicaColunas()
{
    for (int i = 0; i < ColumnCount(); ++i)
        AplicaColuna(i);
}

// The grid's current row follows the dataset's cursor.
void TDBGrid::SegueCursor()
{
    // Returns while a sync is already running in either direction.
    if (FSeguindo || !selectionModel())
        return;
    FSeguindo = true;
    TDataSetMem* ds = DataSet();
    // RecNo counts from 1, so the row is RecNo - 1, or -1 when there is no dataset or it is not
    // active.
    const int linha = ds && ds->Active() ? ds->RecNo() - 1 : -1;
    if (linha >= 0 && linha < FModel->rowCount() && ColumnCount() > 0) {
        // The current column is kept, or column 0 when there is none.
        const int coluna = qMax(currentIndex().column(), 0);
        // In multi-select mode only the current index moves and the user's selection stays;
        // otherwise the row or cell becomes the whole selection.
        QItemSelectionModel::SelectionFlags modo = (FOptions & dgMultiSelect)
                                                       ? QItemSelectionModel::NoUpdate
                                                       : QItemSelectionModel::ClearAndSelect;
        if ((FOptions & dgRowSelect) && !(FOptions & dgMultiSelect))
            modo |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(FModel->index(linha, coluna), modo);
        scrollTo(FModel->index(linha, coluna));
    } else {
        selectionModel()->clearCurrentIndex();
    }
    FSeguindo = false;
    viewport()->update();
}

// The dataset's cursor follows the grid's current row.
void TDBGrid::currentChanged(const QModelIndex& atual, const QModelIndex& anterior)
{
    QTableView::currentChanged(atual, anterior);
    viewport()->update();
    TDataSetMem* ds = DataSet();
    // Returns when this grid is the one moving, or when the row already matches the cursor, so
    // SetRecNo runs only for a real change.
    if (FSeguindo || !atual.isValid() || !ds || !ds->Active() || atual.row() == ds->RecNo() - 1)
        return;
    FSeguindo = true;
    // FSeguindo stays set while SetRecNo runs, so SegueCursor does nothing until it returns.
    ds->SetRecNo(atual.row() + 1);
    FSeguindo = false;
}

void TDBGrid::TitleClick(int coluna)
{
    if ((FOptions & dgTitleClick) && OnTitleClick && coluna >= 0 && coluna < ColumnCount())
        OnTitleClick(Columns(coluna));
}

void TDBGrid::PintaCelula(QPainter* painter, const QStyleOptionViewItem& opcao, const QModelIndex& indice)
{
    if (indice.column() >= ColumnCount())
        return;
    TDrawColumnCell celula;
    celula.Painter = painter;
    celula.Rect = opcao.rect;
    celula.DataCol = indice.column();
    celula.Column = &Columns(indice.column());
    celula.RecNo = indice.row() + 1;
    const QModelIndex atual = currentIndex();
    // The current row counts as selected: the whole row with dgRowSelect, otherwise only the
    // current cell, and it is focused while the grid has the focus.
    if (atual.isValid() && atual.row() == indice.row() &&
        ((FOptions & dgRowSelect) || atual.column() == indice.column())) {
        celula.State |= gdSelected;
        if (hasFocus())
            celula.State |= gdFocused;
    }
    // Rows of a multi-selection use the highlight colours as well.
    const bool destacada = (celula.State & gdSelected) || RowSelected(indice.row());
    celula.Fundo = palette().color(destacada ? QPalette::Highlight : QPalette::Base);
    celula.Texto = palette().color(destacada ? QPalette::HighlightedText : QPalette::Text);
    // The painter is saved and clipped, so OnDrawColumnCell cannot draw outside the cell or leave
    // its pen and brush behind.
    painter->save();
    painter->setClipRect(opcao.rect);
    if (OnDrawColumnCell)
        OnDrawColumnCell(celula);
    else
        DefaultDrawColumnCell(celula);
    painter->restore();
}

void TDBGrid::DefaultDrawColumnCell(TDrawColumnCell& celula) const
{
    celula.FillRect();
    const QString texto = FModel->TextoCelula(celula.RecNo - 1, celula.DataCol);
    // An empty value leaves only the background.
    if (texto.isEmpty())
        return;
    celula.Painter->setPen(celula.Texto);
    celula.Painter->drawText(celula.Rect.adjusted(2, 0, -2, 0), int(celula.Column->Alignment() | Qt::AlignVCenter),
                             texto);
}

void TDBGrid::contextMenuEvent(QContextMenuEvent* evento)
{
    // Runs before the menu is looked up, so the handler can prepare it first.
    if (OnAntesDoPopup)
        OnAntesDoPopup();
    QPointer<QMenu> menu = PopupMenu(this);
    if (!menu) {
        evento->ignore();  // the form's menu, if any
        return;
    }
    // While exec runs, the menu's actions can find this grid through OrigemPopup.
    menu->setProperty(PropOrigemPopup, QVariant::fromValue<QObject*>(this));
    menu->exec(evento->globalPos());
    // The menu may be deleted during exec; the QPointer lets the property be cleared only if the
    // menu still exists.
    if (menu)
        menu->setProperty(PropOrigemPopup, QVariant());
    evento->accept();
}

TDBGrid* TDBGrid::OrigemPopup(const QMenu* menu)
{
    // Null for a null menu or for one not being opened from a grid.
    return menu ? qobject_cast<TDBGrid*>(menu->property(PropOrigemPopup).value<QObject*>()) : nullptr;
}
