#pragma once
// Entry of register-47 invoices ("GLP e GLG Tributação Monofásica Registro
// 47"), bound to TEntradaNF47: the GLP, GLGNn and GLGNi proportions with
// their ICMS, "% por UF" of the two GLGN parts.

#include "QNEntradaNFMono.h"
#include "QNFormNFMono.h"

class QPushButton;

class TFormNF47 : public TFormNFMono {
    Q_OBJECT
public:
    explicit TFormNF47(QWidget* parent = nullptr);
    ~TFormNF47() override;

    TEntradaNF47& Motor() { return FMotor; }

    TCurrencyEdit* CEPercGLP;
    TCurrencyEdit* CEIcmsGLP;
    TCurrencyEdit* CEPercGLGNn;
    TCurrencyEdit* CEIcmsGLGNn;
    QPushButton* ButtonPercGLGNn;
    TCurrencyEdit* CEPercGLGNi;
    TCurrencyEdit* CEIcmsGLGNi;
    QPushButton* ButtonPercGLGNi;

private:
    TEntradaNF47 FMotor;
};
