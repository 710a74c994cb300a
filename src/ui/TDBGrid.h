#pragma once
// Data grid: the rows of an in-memory dataset (buffered query or in-memory
// table) in a read-only table whose current row follows the dataset's cursor
// both ways. Forms react to title clicks and paint cells through the
// OnTitleClick and OnDrawColumnCell events.

#include "TDataSetModel.h"

#include <QHash>
#include <QTableView>

#include <functional>

// Grid options.
enum TDBGridOption : unsigned {
    dgRowSelect = 1,    // the whole row is selected
    dgMultiSelect = 2,  // several rows can be selected (SelectedRows)
    dgTitleClick = 4,   // title clicks reach OnTitleClick
    dgEditing = 8,      // cells are edited in place (a drop-down for a column with a pick list)
};

// State of a cell being drawn.
enum TGridDrawStateFlag : unsigned {
    gdSelected = 1,
    gdFocused = 2,
};

class TDBGrid;

// One cell being drawn. Fundo is the brush of the cell: FillRect paints the
// rectangle with it and TDBGrid::DefaultDrawColumnCell draws the text over it.
struct TDrawColumnCell {
    QPainter* Painter = nullptr;
    QRect Rect;
    int DataCol = 0;
    TColumn* Column = nullptr;
    unsigned State = 0;  // TGridDrawStateFlag
    int RecNo = 0;       // 1-based number of the row's record
    QColor Fundo;
    QColor Texto;
    void FillRect() const;
};

class TDBGrid : public QTableView {
    Q_OBJECT

public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    void SetDataSet(TDataSetMem* dataSet);
    TDataSetMem* DataSet() const { return FModel->DataSet(); }
    TDataSetModel* Model() const { return FModel; }

    int ColumnCount() const { return FModel->ColumnCount(); }
    TColumn& Columns(int indice) const { return FModel->Columns(indice); }
    TColumn& AddColumn(const QString& fieldName) { return FModel->AddColumn(fieldName); }
    void ClearColumns() { FModel->ClearColumns(); }
    TColumn* ColumnByFieldName(const QString& nome) const { return FModel->ColumnByFieldName(nome); }

    unsigned Options() const { return FOptions; }
    void SetOptions(unsigned opcoes);

    // The current row (0-based, -1 when none), its column and its field.
    int Row() const;
    TColumn* SelectedColumn() const;
    TCampo* SelectedField() const;
    // With dgMultiSelect: whether the row is among the selected rows.
    bool RowSelected(int linha) const;
    QList<int> SelectedRows() const;

    // Width of a text in the grid's font.
    int TextWidth(const QString& texto) const;
    // The width a column needs for the whole of its values: a text through
    // its edit mask, or as wide as its longest value among the rows read (the
    // first 2,000, up to 100 characters), a date in its display format (0 for
    // other columns). A column is never laid out narrower, whatever its
    // Width, unless the user (or the window) sizes it so; a row added or
    // changed widens it, the rows read again lay it out again.
    int LarguraMinima(const TColumn& coluna) const;
    int TitleTextWidth(const QString& texto) const;

    // Events. OnDrawColumnCell, when set, paints every data cell (usually
    // through DefaultDrawColumnCell); OnTitleClick needs dgTitleClick.
    std::function<void(TColumn&)> OnTitleClick;
    std::function<void(TDrawColumnCell&)> OnDrawColumnCell;
    // Called just before the grid's popup menu opens.
    std::function<void()> OnAntesDoPopup;

    // Fills the cell with its brush and draws the column's text.
    void DefaultDrawColumnCell(TDrawColumnCell& celula) const;

    // A click on the title of a column, as the mouse gives it.
    void TitleClick(int coluna);

    // The grid a popup menu is being opened from, nullptr when the menu was
    // not opened from a grid.
    static TDBGrid* OrigemPopup(const QMenu* menu);

signals:
    // The grid is being destroyed (its children and properties still exist).
    void Destruindo();

protected:
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void currentChanged(const QModelIndex& atual, const QModelIndex& anterior) override;

private:
    friend class TDBGridDelegate;
    void AplicaColuna(int coluna);
    int LarguraDoValor(int linha, int coluna) const;
    int LarguraDosValores(const TColumn& coluna) const;
    // The values of rows added or changed: their columns widened if need be.
    void MedeLinhas(int primeira, int ultima);
    void AplicaColunas();
    void SegueCursor();
    void PintaCelula(QPainter* painter, const QStyleOptionViewItem& opcao, const QModelIndex& indice);

    TDataSetModel* FModel;
    unsigned FOptions = 0;
    bool FSeguindo = false;
    bool FArrastando = false;  // the user is sizing a column
    mutable QHash<QString, int> FLarguraValores;  // by field, of the rows read
};
