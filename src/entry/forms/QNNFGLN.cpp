/*
 * Titles the window for register 41 and sets FMotor's Localizar to open TFormSelNFGLN modally,
 * before Liga binds the motor to the form.
 */
#include "QNNFGLN.h"

#include "QNSelNF.h"

TFormManuNFGLN::TFormManuNFGLN(QWidget* parent) : TFormNFPartes(false, parent)
{
    setObjectName(QStringLiteral("FormManuNFGLN"));
    setWindowTitle(QStringLiteral("Nota Fiscal GLN - Gás Liquefeito de Gás Natural"));
    FMotor.MostraLocalizar = [this] {
        TFormSelNFGLN sel(this);
        ExecutaModal(sel);
    };
    Liga(FMotor);
}

TFormManuNFGLN::~TFormManuNFGLN() = default;
