#pragma once
// The stock lists: the stocks of TBEST in a grid filtered by product group.
// One list fed three ways: the pick list of the stock form
// (TFormSelEstoque: OK answers with the current row), the stock deletion
// (TFormExcluirEstoque, unit QNExcluirEst) and the stocks to split by
// supplier (TFormEstoqueBy, unit QNEstByFor).

#include "QNEntradaEstoque.h"
#include "QNForm.h"
#include "TFBQuery.h"

class QComboBox;
class QPushButton;
class TDBGrid;
class TDBNavigator;

class TFormListaEstoque : public TFormBase {
    Q_OBJECT
public:
    ~TFormListaEstoque() override;

    QComboBox* ComboBoxProduto;
    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;

    TFBQuery& Query() { return FQry; }
    // Reads the list again with the filter; the grid takes the focus.
    void Carrega();
    // The current row; false when the list is empty.
    bool Linha(TLinhaEstoque& linha) const;
    virtual void ButtonOKClick() = 0;

protected:
    // decrescente: the latest date of each product first. fechar: the
    // second button is Fechar (else Cancelar).
    TFormListaEstoque(const char* nome, const QString& titulo, bool decrescente, bool fechar, QWidget* parent);
    void FormShow() override;

private:
    TFBQuery FQry;
    bool FDecrescente;
};

class TFormSelEstoque : public TFormListaEstoque {
    Q_OBJECT
public:
    explicit TFormSelEstoque(QWidget* parent = nullptr);
    void ButtonOKClick() override;
};
