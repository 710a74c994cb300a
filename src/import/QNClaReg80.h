#pragma once
// Record 80 of the movement file: a GNRE, the guide with which ICMS was paid
// to a state (TBGNRE), updated when stored, else inserted.

#include "QNClaRegAtualiza.h"

class TClaReg80 : public TClaRegAtualiza {
public:
    explicit TClaReg80(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;

    QString FCNPJ, FIE, FsDTEmissao, FUFSubst, FUFFavor, FBanco, FAgencia, FNumero, FsValor, FsDTVencto, FMesAnoRef,
        FObs;

private:
    int FTamanhoAgencia = 0;  // of the stored column
};
