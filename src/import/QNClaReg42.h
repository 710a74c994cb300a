#pragma once
// Record 42 of the movement file: one line of a GLP/GLN invoice (products
// 22500 and 22501) split into GLP and national and imported GLGN. The save
// updates the stored line of the same invoice in TBNFGLPGLN, or inserts it.

#include "QNClaRegNota.h"

#include <vector>

class TClaReg42 : public TClaRegNota {
public:
    explicit TClaReg42(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;

    QString FProduto, FsQtd, FsQtdP, FsQtdn, FsQtdI, FsVlrPartida, FsVlrOpeP, FsVlrIcmsP, FsVlrOPeN, FsVlrIcmsN,
        FsVlrOpeI, FsVlrIcmsI, FTipoInf, FsVlrVSSTP, FsVlrIcmsSTP, FsVlrVSSTN, FsVlrIcmsSTN, FsVlrVSSTI, FsVlrIcmsSTI,
        FUFConsumo;

private:
    // Field indexes of FVT.
    int FCpoProduto = 0, FCpoQtd = 0, FCpoTipoInf = 0, FCpoUFConsumo = 0;
    std::vector<int> FCpoValores;
};
