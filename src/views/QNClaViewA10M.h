#pragma once
// Annex X-M: the distributor's operations with GLP and GLGN towards one
// destination state. Per counterpart (TBA10MQ1D in counterpart order, names
// from TBA10MQ1H through the counterpart tree) each invoice with its parts
// P, N and I by state of origin (the DETALHE items) and the counterpart's
// totals, then the period's totals and a summary of the ICMS due by pair of
// states. Two layouts: TClaViewA10M before 03/2025 (12-field items), and
// TClaViewA10MV2 from then on (the ICMS adjustments, wider lines, a smaller
// font and a summary in two sections). The generator writes 14-field items
// only from 05/2025; the 12-field items of 03/2025 and 04/2025 show 0 in the
// adjustment columns.

#include "QNRelAnexoM.h"

class TClaViewA10M : public TViewAnexoM {
public:
    TClaViewA10M() : TClaViewA10M("TClaViewA10M") {}

protected:
    explicit TClaViewA10M(const char* classe);
    void Quadros() override;

private:
    bool FV2;
};

class TClaViewA10MV2 : public TClaViewA10M {
public:
    TClaViewA10MV2() : TClaViewA10M("TClaViewA10MV2") {}
};
