#pragma once
// Record 62 of the movement file: a stock split by supplier and ICMS type
// (TBESTFO), updated when stored, else inserted.

#include "QNClaRegEstoque.h"

class TClaReg62 : public TClaRegEstoque {
public:
    explicit TClaReg62(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;

    QString FProduto, FsDTEstoque, FsQtd, FTipoIcms, FCNPJFornec, FIEFornec, FUFFornec;
};
