/*
 * Indexes TBNFGLPGLN by MODELO, SERIE, NUMNF and CNPJ, plus DTEMISSAO, under type "42".
 */
#include "QNClaKey42.h"

TClaKey42::TClaKey42()
    : TClaKey(QStringLiteral("TBNFGLPGLN"),
              {QStringLiteral("MODELO"), QStringLiteral("SERIE"), QStringLiteral("NUMNF"), QStringLiteral("CNPJ")},
              QStringLiteral("DTEMISSAO"), QStringLiteral("42"))
{
}
