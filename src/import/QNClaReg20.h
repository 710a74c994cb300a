#pragma once
// Record 20 of the movement file: a client or supplier. The save updates the
// stored row of the same CNPJ, IE and UF, or inserts a new one.

#include "QNClaReg.h"

class TClaReg20 : public TClaReg {
public:
    explicit TClaReg20(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    int ChkRepetidos() override;
    TFimGravacao GravarBco() override;

    QString FCNPJ, FIE, FIEST, FRS, FEndereco, FBairro, FMunicipio, FUF, FCEP, FEmail, FCategoria;
};
