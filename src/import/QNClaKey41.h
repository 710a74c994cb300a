#pragma once
// Key index of the GLN invoices (TBNFGLN): MODELO, SERIE, NUMNF, CNPJ,
// DTEMISSAO.

#include "QNClaKey.h"

class TClaKey41 : public TClaKey {
public:
    TClaKey41();
    // Trimmed texts.
    bool Existe(const QString& modelo, const QString& serie, const QString& numnf, const QString& cnpj,
                TDateTime dtemissao) const
    {
        return TClaKey::Existe({modelo, serie, numnf, cnpj}, dtemissao);
    }
};
