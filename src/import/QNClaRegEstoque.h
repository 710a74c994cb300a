#pragma once
// The stock records of the movement file (60 stocks, 62 stocks by supplier,
// 70 stock variations): the product-group check they share.

#include "QNClaRegAtualiza.h"

class TClaRegEstoque : public TClaRegAtualiza {
protected:
    using TClaRegAtualiza::TClaRegAtualiza;

    // Position 02: required, and one of the product groups (exact text).
    void ValidaProduto(const QString& produto);
    // Position 03: a stock date written YYYYMMDD. True when valid.
    bool ValidaData(const QString& sdt);

    // A text of digits and "." that is a number, or the empty text (0).
    static bool NumeroOuVazio(const QString& texto, double& numero);
};
