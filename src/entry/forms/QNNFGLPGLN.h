#pragma once
// Entry of register-42 invoices (GLP / GLN), bound to TEntradaNF42.
// Localizar opens TFormSelNFGLPGLN.

#include "QNEntradaNFPartes.h"
#include "QNFormNFPartes.h"

class TFormManuNFGLPGLN : public TFormNFPartes {
    Q_OBJECT
public:
    explicit TFormManuNFGLPGLN(QWidget* parent = nullptr);
    ~TFormManuNFGLPGLN() override;

    TEntradaNF42& Motor() { return FMotor; }

private:
    TEntradaNF42 FMotor;
};
