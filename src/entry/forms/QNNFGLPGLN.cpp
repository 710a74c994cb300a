/*
 * Builds the register-42 form with true for TFormNFPartes, sets Localizar to open TFormSelNFGLPGLN
 * modally, then binds the motor with Liga.
 */
#include "QNNFGLPGLN.h"

#include "QNSelNF.h"

TFormManuNFGLPGLN::TFormManuNFGLPGLN(QWidget* parent) : TFormNFPartes(true, parent)
{
    setObjectName(QStringLiteral("FormManuNFGLPGLN"));
    setWindowTitle(QStringLiteral("Nota Fiscal GLP / GLN"));
    FMotor.MostraLocalizar = [this] {
        TFormSelNFGLPGLN sel(this);
        ExecutaModal(sel);
    };
    Liga(FMotor);
}

TFormManuNFGLPGLN::~TFormManuNFGLPGLN() = default;
