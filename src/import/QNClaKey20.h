#pragma once
// Key index of the clients and suppliers (TBFORCLI): CNPJ, IE, UF.

#include "QNClaKey.h"

class TClaKey20 : public TClaKey {
public:
    TClaKey20();
    // Trimmed texts.
    bool Existe(const QString& cnpj, const QString& ie, const QString& uf) const
    {
        return TClaKey::Existe({cnpj, ie, uf});
    }
};
