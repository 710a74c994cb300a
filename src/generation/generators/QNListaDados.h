#pragma once
// Three quantities totalled per supplier, state and section of annex VIII
// ("Q2", "Q21", "Q22"); used by the annex VIII generator and its view.

#include <QString>

#include <vector>

struct TClaDados {
    QString CNPJ, UF, TipoQuadro;
    double QtdGasC = 0, QtdGasA = 0, QtdAEAMist = 0;
};

class TListaDados {
public:
    // Appends the item.
    void Add(const TClaDados& ClaDados) { FLista.push_back(ClaDados); }
    // Adds the quantities to the first item with the same CNPJ, UF and
    // section (exact comparison), or appends a new item.
    void Add(const QString& aCNPJ, const QString& aUF, const QString& aTipoQuadro, double aQtdGasC, double aQtdGasA,
             double aQtdAEAMist);
    void Clear() { FLista.clear(); }
    // By UF, then CNPJ, letter case ignored.
    void Sort();
    const std::vector<TClaDados>& Lista() const { return FLista; }

private:
    std::vector<TClaDados> FLista;  // insertion order
};
