#pragma once
// The split of a stock (TBEST) by supplier into quantities with and without
// ICMS retention (TBESTFO: one row per stock, supplier and kind, TIPOICMS "1"
// with retention, "0" without). The split must add up to the stock's
// quantity within 0.05; saving replaces the stored split in one transaction.

#include "QNEntradaEstoque.h"
#include "QNVar.h"

#include <QList>
#include <QString>

class TClaApiFDB;

// A supplier offered for the split: the line shown (company name in 50
// characters, " CNPJ ", CNPJ, " UF ", UF, " IE ", IE) and the key, kept
// apart from the line.
struct TFornecedorEstoque {
    QString Texto, CNPJ, IE, UF, RazSocial;
};
// The informant first, then every client and supplier by company name.
QList<TFornecedorEstoque> FornecedoresEstoque(TClaApiFDB& banco, const TRecInformante& informante);

// One supplier line of the split.
struct TParteEstoque {
    QString CNPJ, IE, UF, RazSocial;
    double QtdCI = 0;  // with retention
    double QtdSI = 0;  // without
};

class TDivisaoEstoque {
public:
    TDivisaoEstoque(TClaApiFDB& banco, const TLinhaEstoque& estoque);

    const TLinhaEstoque& Estoque() const { return FEstoque; }
    // Reads the stored split; both kinds of a supplier make one line. The
    // company name is the informant's for its own rows, else the registered
    // one (empty when not registered).
    void Carrega(const TRecInformante& informante);
    // A supplier with its quantities: replaces the line of the same CNPJ, IE
    // and UF or adds one. False after the message when no supplier is given or
    // both quantities are 0.
    bool Adiciona(const TFornecedorEstoque* fornecedor, double qtdCI, double qtdSI);
    void Remove(int indice);
    // The split adds up to the stock (an empty split is not tested); false
    // after the message of the difference.
    bool Verifica() const;
    // Verifica, then the stored split replaced; false when refused or when
    // the engine failed (nothing changed then).
    bool Grava();

    QList<TParteEstoque> Partes;

private:
    TClaApiFDB& FBanco;
    TLinhaEstoque FEstoque;
};
