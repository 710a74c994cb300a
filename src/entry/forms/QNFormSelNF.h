#pragma once
// The invoice search grids: the stored lines of one invoice table with
// filters by number (its beginning), CNPJ, state, IE, CFOP, period and, where
// the register has products of the built-in table, product. OK (also a double
// click or Enter in the grid) answers with the key of the current line in
// VarGlobal.KeyNF and VarGlobal.SelecionouNF true; Cancelar, and OK on an
// empty list, answer SelecionouNF false.
//
// A register's grid is this form fed its definition: the table, the caption
// and the columns. The lines are read as the grid shows them, and a title
// click orders them through the database (a paged query).

#include "QNFiltroNF.h"
#include "QNForm.h"
#include "TFBQueryPaginada.h"

#include <span>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TDBGrid;
class TDBNavigator;

struct TColunaSelNF {
    const char* Campo;
    const char* Titulo;
    int Largura;  // 0: the grid's own
    const char* Formato;
    const char* Mascara;
};

struct TDefSelNF {
    const char* Nome;    // object name of the window
    const char* Titulo;  // caption
    const char* Tabela;
    std::span<const TColunaSelNF> Colunas;
    bool FiltroProduto;  // the product filter of the built-in product table
};

class TFormSelNFBase : public TFormBase {
    Q_OBJECT
public:
    ~TFormSelNFBase() override;

    QLineEdit* EditNumNF;
    QLineEdit* EditCNPJ;
    QComboBox* ComboBoxUF;
    QLineEdit* EditIE;
    QComboBox* ComboBoxProduto = nullptr;  // only with the product filter
    QLineEdit* EditCFOP;
    QLineEdit* MaskEditMesAno;
    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    // The table listed.
    QString Tabela() const { return FTabela; }
    void SetTabela(const QString& tabela) { FTabela = tabela; }

    TFBQueryPaginada& Query() { return FQry; }
    // The filters as typed and chosen.
    TFiltroNF Filtro() const;
    // Reads the list again with the filters; the grid takes the focus. The
    // status bar shows the count of the lines once the first are painted.
    void Filtra();

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    TFormSelNFBase(const TDefSelNF& def, QWidget* parent);

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TFBQueryPaginada FQry;
    QString FTabela;
    QString FColunas;  // the columns read: those of the grid
    bool FContaPendente = false;
};
