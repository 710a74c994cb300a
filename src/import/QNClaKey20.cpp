/*
 * Indexes TBFORCLI by CNPJ, IE and UF, with no date column.
 */
#include "QNClaKey20.h"

TClaKey20::TClaKey20()
    : TClaKey(QStringLiteral("TBFORCLI"), {QStringLiteral("CNPJ"), QStringLiteral("IE"), QStringLiteral("UF")},
              QString(), QStringLiteral("20"))
{
}
