#pragma once
// Sorting of data grids by title clicks, row colours and the "Copiar" item.
//
// Simple grids call the three procedures from their own events:
//
//     grid->SetOptions(grid->Options() | dgTitleClick);
//     grid->OnTitleClick = [](TColumn& c) { OrdenaColunaGrid(c); };
//     grid->OnDrawColumnCell = [grid](TDrawColumnCell& c) {
//         DesenhaSetaTituloGrid(*grid, c);
//         PintaLinhaGrid(*grid, c);
//     };
//
// They sort by one column at a time, and the sort state is one for the whole
// program. TClaDBGrid, created by a form for one grid, sorts by several
// columns in click order and builds the columns from a field list.

#include "QNListObject.h"
#include "TDBGrid.h"
#include "TRegStructDBFTitle.h"

#include <QPointer>

#include <span>

class QAction;
class QMenu;

enum TOrderSort { pSortAsc, pSortDesc, pNoSort };
enum TTipoDataSet { pQuery, pClientDataSet, pVirtualTable, pNo };

QString NomeOrderSort(TOrderSort valor);      // "pSortAsc", "pSortDesc", "pNoSort"
QString NomeTipoDataSet(TTipoDataSet valor);  // "pQuery", ...
TTipoDataSet TipoDataSetDe(const TDataSetMem* dataSet);

// ---------------------------------------------------------------- one column, program-wide

void OrdenaColunaGrid(TColumn& Column);
void DesenhaSetaTituloGrid(TDBGrid& Grid, TDrawColumnCell& Celula);
void PintaLinhaGrid(TDBGrid& Grid, TDrawColumnCell& Celula);

// The program-wide state: the last sorted field ("" when none) and its order.
QString UltimoCampoOrdenadoGrid();
TOrderSort EstadoOrdenacaoGrid();
// Back to the start state (no column sorted); for tests.
void ReiniciaOrdenacaoGrid();

// Light green of the odd rows.
inline const QColor CorLinhaImpar {0xE2, 0xEF, 0xE2};
inline const QColor CorLinhaSelecionada {0xC0, 0xC0, 0xC0};

// ---------------------------------------------------------------- several columns

// One column that takes or took part in a TClaDBGrid sort.
class TOrderFieldSort {
public:
    TOrderFieldSort() { Clear(); }

    void Clear();
    // The grid's column of this entry (looked up by field name), nullptr when gone.
    TColumn* Column() const;
    void SetColumn(TDBGrid* grid, TColumn* coluna);
    TCampo* Field() const;

    const QString& Caption() const { return FCaption; }
    TOrderSort OrderSort() const { return FOrderSort; }
    const QString& FieldName() const { return FFieldName; }
    const QString& FieldNameSort() const { return FFieldNameSort; }
    TTipoDataSet TipoDataSet() const { return FTipoDataSet; }

    // Next order (none, ascending, descending, none) with its marker in the title.
    void DefineOrderSort();
    void DefineDataSet();

    static const QList<TPropriedade<TOrderFieldSort>>& Propriedades();

private:
    QPointer<TDBGrid> FGrid;
    QString FCaption;
    TOrderSort FOrderSort = pNoSort;
    QString FFieldName;
    QString FFieldNameSort;
    TTipoDataSet FTipoDataSet = pNo;
};

class TClaDBGrid : public QObject {
    Q_OBJECT

public:
    // Binds the component to the grid: title clicks sort, cells are painted,
    // the "Copiar" item goes into the grid's popup menu. Owned by the form.
    TClaDBGrid(QObject* AOwner, TDBGrid* Grid);
    static TClaDBGrid* CreateWithDBGrid(QObject* AOwner, TDBGrid* Grid) { return new TClaDBGrid(AOwner, Grid); }
    ~TClaDBGrid() override;

    TDBGrid* Grid() const { return FDBGrid; }
    void SetGrid(TDBGrid* Grid);

    bool UseSort() const { return FUseSort; }
    void SetUseSort(bool valor);

    // Fields whose columns the next AtualizarDisplayNames hides.
    const QStringList& FieldsEnabled() const { return FFieldsEnabled; }
    void SetFieldsEnabled(const QStringList& campos) { FFieldsEnabled = campos; }

    // Rebuilds the grid's columns: titles, widths, masks and formats by field.
    void AtualizarDisplayNames(std::span<const TRegStructDBFTitle> Vetor);

    // A column drawn as a check box, marked when the field's text equals ADefault.
    void SetDrawCheckBox(const QString& AFieldName, const QString& ADefault);
    const QString& iDefault() const { return FDefault; }

    // Every column clicked so far, the sorted ones first in sort order.
    const TLista<TOrderFieldSort>& ListFieldNameSort() const { return FListFieldNameSort; }

    QMenu* PopupMenu() const { return FPopupMenu; }
    QAction* MenuPopupCopiar() const { return FMenuPopupCopiar; }

    // The copy action: the current row's fields joined with "|" when the grid
    // selects whole rows, else the selected field.
    void Copiar();

private:
    void Liga();
    void Desliga();
    void TitleClick(TColumn& Column);
    void DrawColumnCell(TDrawColumnCell& Celula);
    void InstalaCopiar();
    void AoMostrarMenu();
    void RemoveCopiar();
    void AplicaOrdem(const QString& texto, bool recarrega);
    bool CampoVisivel(const TCampo& campo) const;

    QPointer<TDBGrid> FDBGrid;
    bool FUseSort = true;
    QString FFieldName;
    QString FDefault;
    int FIndexIgual = 3;
    int FIndexOther = 0;
    QStringList FFieldsEnabled;
    QPointer<QMenu> FPopupMenu;
    QPointer<QAction> FMenuPopupCopiar;
    std::unique_ptr<QMenu> FMenuProprio;
    bool FMenuForm = false;
    bool bExistsMenuItem = false;
    bool FMenuInstalado = false;
    TLista<TOrderFieldSort> FListFieldNameSort;
    std::vector<std::unique_ptr<TOrderFieldSort>> FEntradas;
};
