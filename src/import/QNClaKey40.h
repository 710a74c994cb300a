#pragma once
// Key index of the invoices of the other products (TBNF): MODELO, SERIE,
// NUMNF, CNPJ, DTEMISSAO, PRODUTO.

#include "QNClaKey.h"

class TClaKey40 : public TClaKey {
public:
    TClaKey40();
    // Trimmed texts.
    bool Existe(const QString& modelo, const QString& serie, const QString& numnf, const QString& cnpj,
                TDateTime dtemissao, const QString& produto) const
    {
        return TClaKey::Existe({modelo, serie, numnf, cnpj, produto}, dtemissao);
    }
};
