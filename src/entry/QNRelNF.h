#pragma once
// The invoice reports of registers 40 (TBNF), 41 (TBNFGLN) and 42
// (TBNFGLPGLN): the invoices of the filters ordered by NUMNF, one block of
// lines per invoice. One pattern fed three layouts (table in the .cpp).
//
// Conditions, in this order, each only when its filter is set: the period
// (MESANOAPU), the product codes of the gas registers (always), entry
// (CFOP <= 4999) or exit (CFOP >= 5000) compared as integers, the product of
// register 40, the counterpart's CNPJ as typed (a longer text than the
// column's selects nothing), the state. Every filter value is bound.

#include "QNRelTexto.h"

enum class TRegistroNF { Reg40, Reg41, Reg42 };

// The radio items "Entrada", "Saída", "Todas".
enum class TTipoNFRel { Entrada, Saida, Todas };

struct TFiltroRelNF {
    QString MesAno;   // mmyyyy; blank: every period
    TTipoNFRel Tipo = TTipoNFRel::Entrada;
    QString Produto;  // register 40 only: five-digit code; empty: "Todos"
    QString CNPJ;     // blank: any
    QString UF;       // empty: "Todas"
};

// The report of a register for the filters. Register 40 reads its product
// descriptions from the reference-table database (ClaCon->FGST).
TDefRelTexto DefRelNF(TRegistroNF registro, const TFiltroRelNF& filtro);
