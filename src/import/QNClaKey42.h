#pragma once
// Key index of the GLP/GLN invoices (TBNFGLPGLN): MODELO, SERIE, NUMNF, CNPJ,
// DTEMISSAO.

#include "QNClaKey.h"

class TClaKey42 : public TClaKey {
public:
    TClaKey42();
    // Trimmed texts.
    bool Existe(const QString& modelo, const QString& serie, const QString& numnf, const QString& cnpj,
                TDateTime dtemissao) const
    {
        return TClaKey::Existe({modelo, serie, numnf, cnpj}, dtemissao);
    }
};
