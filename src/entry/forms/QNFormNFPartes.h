#pragma once
// Window of the gas invoices split into parts (registers 41 and 42): the
// invoice bands of TFormEntradaNF, the band of the total and the parts
// (quantity, operation value and ICMS of each) and the band of the ST values
// (the source of the values, ST base and ST ICMS of each part). Register 42
// adds the product, the starting value and the GLP part.

#include "QNFormEntradaNF.h"

class QGridLayout;
class TCurrencyEdit;
class TRadioGroup;

class TFormNFPartes : public TFormEntradaNF {
    Q_OBJECT
public:
    QLabel* LabelItemNF;
    TCurrencyEdit* CEQtd;
    QLabel* LabelQtdn;
    TCurrencyEdit* CEQtdn;
    TCurrencyEdit* CEVlrOpen;
    TCurrencyEdit* CEVlrIcmsn;
    QLabel* LabelQtdi;
    TCurrencyEdit* CEQtdi;
    TCurrencyEdit* CEVlrOpei;
    TCurrencyEdit* CEVlrIcmsi;
    TRadioGroup* RadioGroupTipoInf;
    TCurrencyEdit* CEVlrBCSTn;
    TCurrencyEdit* CEVlrIcmsSTn;
    TCurrencyEdit* CEVlrBCSTi;
    TCurrencyEdit* CEVlrIcmsSTi;

    // Register 42 only.
    QLineEdit* EditProduto = nullptr;
    QLabel* LabelDescProd = nullptr;
    TCurrencyEdit* CEVlrPartida = nullptr;
    TCurrencyEdit* CEQtdP = nullptr;
    TCurrencyEdit* CEVlrOpeP = nullptr;
    TCurrencyEdit* CEVlrIcmsP = nullptr;
    TCurrencyEdit* CEVlrBCSTp = nullptr;
    TCurrencyEdit* CEVlrIcmsSTp = nullptr;

protected:
    // comGLP: the product and the GLP part of register 42.
    TFormNFPartes(bool comGLP, QWidget* parent);
};
