#pragma once
// The filters of the invoice search grids and the statement they make. An
// empty filter is left out; the number is the beginning of the stored number
// (which the entry forms fill with zeros: "0001" finds 000100000), the other
// filters compare whole. Every value is bound, so a quote, "%" or "_" typed
// in a filter matches only itself.

#include "TClaCriTab.h"
#include "TParametro.h"

#include <QString>

struct TFiltroNF {
    QString NumNF;
    QString MesAno;  // mmyyyy
    QString CFOP;
    QString CNPJ;
    QString UF;       // a state code; empty for every state
    QString IE;
    QString Produto;  // a product code; empty for every product

    // "SELECT colunas FROM tabela WHERE ..." (no WHERE without filters); the
    // values go into valores. colunas: column names of the program's own
    // separated by ", ", or "*".
    QString Select(const QString& tabela, const QString& colunas, TListaParams& valores) const;
    // The order of the list: that of the table's index <table>_BUSCA_IDX,
    // which the engine walks for the first lines instead of sorting them all.
    static inline const QString Ordem = ColunasBuscaNF;
    // Every column, ordered: "SELECT * ... ORDER BY CNPJ, IE, UF, NUMNF".
    QString SQL(const QString& tabela, TListaParams& valores) const;
};
