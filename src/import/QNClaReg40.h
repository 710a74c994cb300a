#pragma once
// Record 40 of the movement file: one line of an invoice of the products
// outside the special registers. The save replaces the stored lines of the
// same key (model, series, number, CNPJ, date of issue, product) in TBNF.

#include "QNClaRegNota.h"

#include <QHash>

class TClaReg40 : public TClaRegNota {
public:
    explicit TClaReg40(TImpVar& imp);

    void Clear() override;
    void Valida() override;
    int ChkRepetidos() override;
    bool TemChkCom20() const override { return true; }
    int ChkCom20(const TClaReg& reg20) override;
    int Chk40Com20(const TClaReg& reg20) { return ChkCom20(reg20); }
    TFimGravacao GravarBco() override;

    QString FProduto, FsQtd, FsVlrProd, FsQtdGasA, FTipoInf, FsVlrBCST, FsVlrIcmsST, FUFConsumo;
    double FQtd = 0, FVlrProd = 0, FQtdGasA = 0, FVlrBCST = 0, FVlrIcmsST = 0;

    // The pure-fuel part of a quantity of the product on a date.
    QString CalculaQtdGasA(const QString& produto, double qtd, TDateTime dtemissao);

private:
    // Field indexes of FVT.
    int FCpoProduto, FCpoQtd, FCpoVlrProd, FCpoQtdGasA, FCpoTipoInf, FCpoVlrBCST, FCpoVlrIcmsST, FCpoUFConsumo;
};
