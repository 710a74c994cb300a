#pragma once
// Record 41 of the movement file: one line of a GLN invoice (product 22450)
// split into its national and imported parts. The save updates the stored
// line of the same invoice in TBNFGLN, or inserts it.

#include "QNClaRegNota.h"

class TClaReg41 : public TClaRegNota {
public:
    explicit TClaReg41(TImpVar& imp);

    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;
};
