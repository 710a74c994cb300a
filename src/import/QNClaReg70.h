#pragma once
// Record 70 of the movement file: the loss or gain of a product group in a
// month (TBVAREST), updated when stored, else inserted.

#include "QNClaRegEstoque.h"

class TClaReg70 : public TClaRegEstoque {
public:
    explicit TClaReg70(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;

    QString FProduto, FsQtd, FMesAno, FPerdaGanho;
};
