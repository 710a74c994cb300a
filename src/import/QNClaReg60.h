#pragma once
// Record 60 of the movement file: the stock of a product group at a date
// (TBEST), updated when stored, else inserted.

#include "QNClaRegEstoque.h"

class TClaReg60 : public TClaRegEstoque {
public:
    explicit TClaReg60(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;

    QString FProduto, FsDTEstoque, FsQtd, FsVlrBCST, FsQtdTransf, FsAliqMedia, FsVlrIcms;
};
