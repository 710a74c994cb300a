/*
 * The key of register 45 over TB45. The protected constructor lets a derived register reuse the
 * same five texts and DTEMISSAO on its own table and type.
 */
#include "QNClaKey45.h"

TClaKey45::TClaKey45() : TClaKey45(QStringLiteral("TB45"), QStringLiteral("45")) {}

TClaKey45::TClaKey45(const QString& tabela, const QString& tipo)
    : TClaKey(tabela,
              {QStringLiteral("MODELO"), QStringLiteral("SERIE"), QStringLiteral("NUMNF"), QStringLiteral("CNPJ"),
               QStringLiteral("PRODUTO")},
              QStringLiteral("DTEMISSAO"), tipo)
{
}
