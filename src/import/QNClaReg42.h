#pragma once
// Record 42 of the movement file: one line of a GLP/GLN invoice (products
// 22500 and 22501) split into GLP and national and imported GLGN. The save
// updates the stored line of the same invoice in TBNFGLPGLN, or inserts it.

#include "QNClaRegNota.h"

class TClaReg42 : public TClaRegNota {
public:
    explicit TClaReg42(TImpVar& imp);

    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;
};
