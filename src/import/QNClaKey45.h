#pragma once
// Key index of the monophasic invoices of register 45 (TB45): MODELO,
// SERIE, NUMNF, CNPJ, DTEMISSAO, PRODUTO.

#include "QNClaKey.h"

class TClaKey45 : public TClaKey {
public:
    TClaKey45();
    // Trimmed texts.
    bool Existe(const QString& modelo, const QString& serie, const QString& numnf, const QString& cnpj,
                TDateTime dtemissao, const QString& produto) const
    {
        return TClaKey::Existe({modelo, serie, numnf, cnpj, produto}, dtemissao);
    }

protected:
    TClaKey45(const QString& tabela, const QString& tipo);
};
