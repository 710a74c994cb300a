/*
 * Holds the checks shared by the stock records, each reporting through Val() at its fixed
 * position.
 */
#include "QNClaRegEstoque.h"

#include "QNClaVal.h"
#include "QNTabelas.h"

void TClaRegEstoque::ValidaProduto(const QString& produto)
{
    TClaVal& v = Val();
    v.Obrig(QStringLiteral("02"), produto, QStringLiteral("Código do Produto requerido"));
    for (const auto& grupo : ArrayOfGrupoProduto)
        if (produto == QLatin1String(grupo[0]))
            return;
    v.PrintErro(QStringLiteral("02"), produto, QStringLiteral("Produto Inválido."));
}

bool TClaRegEstoque::ValidaData(const QString& sdt)
{
    if (Val().DataValida(sdt))
        return true;
    Val().PrintErro(QStringLiteral("03"), sdt, QStringLiteral("Data Inválida ou Requerida!"));
    return false;
}

// numero is reset first, so an empty text yields true with 0, while a non-number gives false.
bool TClaRegEstoque::NumeroOuVazio(const QString& texto, double& numero)
{
    numero = 0;
    return TClaVal::IsNumeroPto(texto) && (texto.isEmpty() || TClaVal::ConvertePto(texto, numero));
}
