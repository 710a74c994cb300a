/*
 * Merges quantities per supplier, state and section by a linear scan, then orders the items for
 * output.
 */
#include "QNListaDados.h"

#include <algorithm>

void TListaDados::Add(const QString& aCNPJ, const QString& aUF, const QString& aTipoQuadro, double aQtdGasC,
                      double aQtdGasA, double aQtdAEAMist)
{
    for (TClaDados& d : FLista) {
        if (d.CNPJ == aCNPJ && d.UF == aUF && d.TipoQuadro == aTipoQuadro) {
            d.QtdGasC += aQtdGasC;
            d.QtdGasA += aQtdGasA;
            d.QtdAEAMist += aQtdAEAMist;
            return;
        }
    }
    FLista.push_back({aCNPJ, aUF, aTipoQuadro, aQtdGasC, aQtdGasA, aQtdAEAMist});
}

void TListaDados::Sort()
{
    // Stable: items equal in UF and CNPJ, such as one supplier's sections, keep their insertion
    // order.
    std::stable_sort(FLista.begin(), FLista.end(), [](const TClaDados& a, const TClaDados& b) {
        const int uf = a.UF.compare(b.UF, Qt::CaseInsensitive);
        return uf != 0 ? uf < 0 : a.CNPJ.compare(b.CNPJ, Qt::CaseInsensitive) < 0;
    });
}
