#pragma once
// Quadros 3.1 and 3.2 of annex IX-M (TBA9MQ31, TBA9MQ32): the proportions
// of GLGN by state of origin, a national and an imported part each. Printed
// by the annex IX-M view and by the month reports of these two tables.

#include "QNReportBase.h"

struct TOpcoesQuadro3A9M {
    // Rows of the instance of VarGlobal.Header (with its ID), or of its
    // informant and month whatever the annex ID.
    bool ComID = true;
    // A new page before quadro 3.1 (the month report starts with it).
    bool NovaPagina = false;
};

// Into the report, with the page checks against its MaxContlin. Database
// errors go on to the caller.
void ImprimirQuadro31A9M(TMyReport& r, const TOpcoesQuadro3A9M& o = {});
void ImprimirQuadro32A9M(TMyReport& r, const TOpcoesQuadro3A9M& o = {});
