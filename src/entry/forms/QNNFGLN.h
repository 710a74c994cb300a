#pragma once
// Entry of register-41 invoices (GLN - Gás Liquefeito de Gás Natural), bound
// to TEntradaNF41. Localizar opens TFormSelNFGLN.

#include "QNEntradaNFPartes.h"
#include "QNFormNFPartes.h"

class TFormManuNFGLN : public TFormNFPartes {
    Q_OBJECT
public:
    explicit TFormManuNFGLN(QWidget* parent = nullptr);
    ~TFormManuNFGLN() override;

    TEntradaNF41& Motor() { return FMotor; }

private:
    TEntradaNF41 FMotor;
};
