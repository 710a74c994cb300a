#pragma once
// Entry of register-45 invoices ("Nota Fiscal Tributação Monofásica Registro
// 45"), bound to TEntradaNF45: the A and B parts with their ICMS, "% por UF".

#include "QNEntradaNFMono.h"
#include "QNFormNFMono.h"

class QPushButton;

class TFormNF45 : public TFormNFMono {
    Q_OBJECT
public:
    explicit TFormNF45(QWidget* parent = nullptr);
    ~TFormNF45() override;

    TEntradaNF45& Motor() { return FMotor; }

    QLabel* LabelA;
    TCurrencyEdit* CEQtdA;
    TCurrencyEdit* CEVlrIcmsA;
    QLabel* LabelB;
    TCurrencyEdit* CEQtdB;
    TCurrencyEdit* CEVlrIcmsB;
    QPushButton* ButtonPerc;

private:
    TEntradaNF45 FMotor;
};
