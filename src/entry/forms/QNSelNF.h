#pragma once
// Search grid of the register-40 invoice lines (TBNF), with filters by number
// (its beginning), CNPJ, state, IE, product, CFOP and period. OK (also a
// double click or Enter in the grid) answers with the key of the current line
// in VarGlobal.KeyNF and VarGlobal.SelecionouNF true; Cancelar, and OK on an
// empty list, answer SelecionouNF false.

#include "QNFiltroNF.h"
#include "QNForm.h"
#include "TFBQuery.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TDBGrid;
class TDBNavigator;

class TFormSelNF : public TFormBase {
    Q_OBJECT
public:
    explicit TFormSelNF(QWidget* parent = nullptr);
    ~TFormSelNF() override;

    QLineEdit* EditNumNF;
    QLineEdit* EditCNPJ;
    QComboBox* ComboBoxUF;
    QLineEdit* EditIE;
    QComboBox* ComboBoxProduto;
    QLineEdit* EditCFOP;
    QLineEdit* MaskEditMesAno;
    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    TFBQuery& Query() { return FQry; }
    // The filters as typed and chosen.
    TFiltroNF Filtro() const;
    // Reads the list again with the filters; the grid takes the focus.
    void Filtra();

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TFBQuery FQry;
};
