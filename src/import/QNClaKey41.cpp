/*
 * Indexes TBNFGLN by MODELO, SERIE, NUMNF and CNPJ, plus DTEMISSAO, under type "41".
 */
#include "QNClaKey41.h"

TClaKey41::TClaKey41()
    : TClaKey(QStringLiteral("TBNFGLN"),
              {QStringLiteral("MODELO"), QStringLiteral("SERIE"), QStringLiteral("NUMNF"), QStringLiteral("CNPJ")},
              QStringLiteral("DTEMISSAO"), QStringLiteral("41"))
{
}
