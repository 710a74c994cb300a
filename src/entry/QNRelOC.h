#pragma once
// Reports of one period (mmyyyy, bound): the client operations that the tax
// administration returned (TBOCPR of annex V, TBOC of annex III, TBOCM of
// annex III-M), one block per operation with the client's name and category
// from the informant's register; and quadro 5 of annex III (TBA3Q5) and
// quadro 4 of annex XI (TBA11Q4) and quadro 3 of annex XIa (TBA11AQ3), one
// line per annex instance with its addressee and destination state.

#include "QNRelTexto.h"

enum class TRelOC { A5, A3, A3M };
enum class TRelQuadro { Q5A3, Q4A11, Q3A11A };

TDefRelTexto DefRelOC(TRelOC rel, const QString& mesAno);
TDefRelTexto DefRelQuadro(TRelQuadro rel, const QString& mesAno);
