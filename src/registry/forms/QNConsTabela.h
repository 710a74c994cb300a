#pragma once
// Read-only consult forms of the reference tables (the reference-table
// database, ClaCon->FGST). Nothing here writes to the database.
//
// TFormConsTabela is the common pattern: optional UF and product boxes whose
// choice filters the table (values bound as parameters), the rows copied into
// an in-memory table that carries the display formats and the order, a grid,
// a navigator, Fechar and a status bar. Its members differ only in their
// definition (TDefConsTabela, in the .cpp):
//
// | form                   | table       | UF  | products           | count | grid events |
// |------------------------|-------------|-----|--------------------|-------|-------------|
// | TFormTabAliqCons       | TBALIQUOTA  | yes | 13 + "Todos"       | yes   | yes         |
// | TFormFCVCons           | TBFCV       | no  | none               | yes   | yes         |
// | TFormMVA2Cons          | TBMVA2      | yes | 4 + "Todos"        | yes   | no          |
// | TFormMVA3Cons          | TBMVA3      | yes | 4 + "Todos"        | yes   | no          |
// | TFormPMPFCons          | TBPMPF      | yes | 11 + "Todos"       | no    | yes         |
// | TFormTabRedBCCons      | TBREDUCAOBC | yes | 15 + "Todos"       | no    | yes         |
// | TFormTabPercAEACCons   | TBPAEAC     | no  | GSL, GSP           | no    | yes         |
// | TFormTabPercBXCons     | TBPBX       | no  | none, read at once | no    | yes         |
// | TFormTabVlrMedCons     | TBVMED      | yes | 2 + "Todos"        | no    | yes         |
//
// TFormConsCampos builds its in-memory table from a field list and shows it
// through a TClaDBGrid: TFormPRANPMoCons (TBPRANPMO) and TFormAliqAdRemCons
// (TBALIQADREM).

#include "QNForm.h"
#include "TDataSetMem.h"
#include "TRegStructDBFTitle.h"

#include <memory>
#include <span>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class TClaDBGrid;
class TDBGrid;
class TDBNavigator;
class TFBQuery;

// "Tabelas atualizadas em " and the date of the last refresh of the reference
// tables in this run; empty while there was none.
QString TextoAtualizacaoTabelas();

// Before a consult window is first shown, once its columns are there: the
// window grows to show every column of the grid, as far as the screen allows,
// and stays centred on the screen; beyond that the widest columns narrow to
// one width until all fit.
void MostraTodasAsColunas(QWidget* janela, QTableView* grade);

// The frame the consult forms share: notice, filter row, grid over the
// in-memory table, navigator, Fechar and the status bar (the update date).
class TFormConsBase : public TFormBase {
    Q_OBJECT
public:
    ~TFormConsBase() override;

    QLabel* LabelAviso;
    QWidget* PanelFiltro;
    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonFechar;
    QStatusBar* StatusBar;

    TVirtualTable* VirtualTable() const { return FVT.get(); }
    QString TextoStatus() const;

protected:
    TFormConsBase(const QString& caption, QWidget* parent);
    // The first show shows every column (MostraTodasAsColunas).
    void showEvent(QShowEvent* evento) override;
    void SetTextoStatus(const QString& texto);
    // Binds the grid and the navigator to FVT (again after it is rebuilt).
    void LigaTabela();

    std::unique_ptr<TVirtualTable> FVT;

private:
    QLabel* FStatus;
    bool FColunasAjustadas = false;
};

// What a member of the pattern differs in.
struct TDefConsTabela {
    const char* Caption;
    const char* Tabela;
    bool CaixaUF;
    // Items of the product box (none: no box). An item "Todos" sets no filter;
    // otherwise the filter value is its first TamanhoCodigo characters, trimmed.
    std::span<const char* const> Produtos;
    int TamanhoCodigo;
    const char* OrdemSQL;  // ORDER BY of the statement; empty: none
    // Fields of the in-memory table; a field without title has no column.
    std::span<const TRegStructDBFTitle> Campos;
    const char* Ordem;  // order of the in-memory table (IndexFieldNames)
    bool Contagem;      // the status bar shows the count after a fill
    bool EventosGrade;  // title sort, arrow, alternate rows, hand cursor
    bool LeNaCriacao;   // every row read once at creation
};

class TFormConsTabela : public TFormConsBase {
    Q_OBJECT
public:
    ~TFormConsTabela() override;

    QComboBox* ComboBoxUF = nullptr;
    QComboBox* ComboBoxProduto = nullptr;

    // Reads the rows of the current choice into the in-memory table.
    void Preenche();
    // The statement of the last fill (its values are bound, never in the text).
    const QString& SQLConsulta() const { return FSQL; }
    const TDefConsTabela& Definicao() const { return FDef; }

protected:
    TFormConsTabela(const TDefConsTabela& def, QWidget* parent);
    void FormShow() override;

private:
    void MontaColunas();

    const TDefConsTabela& FDef;
    TFBQuery* FQuery;
    QString FSQL;
};

class TFormTabAliqCons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormTabAliqCons(QWidget* parent = nullptr);
};

class TFormFCVCons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormFCVCons(QWidget* parent = nullptr);
};

class TFormMVA2Cons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormMVA2Cons(QWidget* parent = nullptr);
};

class TFormMVA3Cons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormMVA3Cons(QWidget* parent = nullptr);
};

class TFormPMPFCons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormPMPFCons(QWidget* parent = nullptr);
};

class TFormTabRedBCCons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormTabRedBCCons(QWidget* parent = nullptr);
};

class TFormTabPercAEACCons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormTabPercAEACCons(QWidget* parent = nullptr);
};

class TFormTabPercBXCons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormTabPercBXCons(QWidget* parent = nullptr);
};

class TFormTabVlrMedCons : public TFormConsTabela {
    Q_OBJECT
public:
    explicit TFormTabVlrMedCons(QWidget* parent = nullptr);
};

// A consult form whose in-memory table comes from a field list, read on the
// first show through the database's general query, ordered by PRODUTO.
struct TDefConsCampos {
    const char* Caption;
    const char* Tabela;
    std::span<const TRegStructDBFTitle> Campos;
};

class TFormConsCampos : public TFormConsBase {
    Q_OBJECT
public:
    TClaDBGrid* ClaDBGrid() const { return FClaDBGrid; }

protected:
    TFormConsCampos(const TDefConsCampos& def, QWidget* parent);
    void FormShow() override;

private:
    void Carrega();

    const TDefConsCampos& FDef;
    TClaDBGrid* FClaDBGrid;
    bool bFirst = true;
};

class TFormPRANPMoCons : public TFormConsCampos {
    Q_OBJECT
public:
    explicit TFormPRANPMoCons(QWidget* parent = nullptr);
};

class TFormAliqAdRemCons : public TFormConsCampos {
    Q_OBJECT
public:
    explicit TFormAliqAdRemCons(QWidget* parent = nullptr);
};
