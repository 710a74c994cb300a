/*
 * Indexes TBNF by MODELO, SERIE, NUMNF, CNPJ and PRODUTO, plus DTEMISSAO, so reading is limited to
 * the file's months.
 */
#include "QNClaKey40.h"

TClaKey40::TClaKey40()
    : TClaKey(QStringLiteral("TBNF"),
              {QStringLiteral("MODELO"), QStringLiteral("SERIE"), QStringLiteral("NUMNF"), QStringLiteral("CNPJ"),
               QStringLiteral("PRODUTO")},
              QStringLiteral("DTEMISSAO"), QStringLiteral("40"))
{
}
