#pragma once
// Entry of register-40 invoices ("Demais Produtos"): the invoice bands of
// TFormEntradaNF, the product band and the ST values, bound to TEntradaNF40.
// Localizar opens TFormSelNF, the product field TFormSelecionarPR.

#include "QNEntradaNF40.h"
#include "QNFormEntradaNF.h"

class TCurrencyEdit;
class TRadioGroup;

class TFormManuNF : public TFormEntradaNF {
    Q_OBJECT
public:
    explicit TFormManuNF(QWidget* parent = nullptr);
    ~TFormManuNF() override;

    TEntradaNF40& Motor() { return FMotor; }

    QLabel* LabelItemNF;
    QLineEdit* EditProduto;
    QLabel* LabelDescProd;
    TCurrencyEdit* CEQtd;
    QLabel* LabelVlrProd;
    TCurrencyEdit* CEVlrProd;
    QLabel* LabelQtdGasA;
    TCurrencyEdit* CEQtdGasA;
    TRadioGroup* RadioGroupTipoInf;
    QLabel* LabelVlrBCST;
    TCurrencyEdit* CEVlrBCST;
    QLabel* LabelVlrIcmsST;
    TCurrencyEdit* CEVlrIcmsST;

private:
    TEntradaNF40 FMotor;
};
