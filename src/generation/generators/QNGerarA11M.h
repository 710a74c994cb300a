#pragma once
// Annexes XI-M and XI-M-AJ: the ICMS of annex X-M totalled by pair of states
// (origin, destination) from the items of its DETALHE texts, so the totals
// are sums of the amounts as rounded there. One instance per pair with a
// positive total, in the order of destination, then origin, addressed to
// the refinery of the informant's state.
//
// TClaGerarA11M: the ICMS due to the state of origin and to the
// destination (item fields 11 and 12, either layout). TClaGerarA11MAJ: the
// adjustment to pass from the origin to the destination (field 14 of the
// second layout; a first-layout item has none and adds 0).

#include "QNGeradorAnexo.h"

class TGeradorA11MBase : public TGeradorAnexo {
public:
    void Execute();

protected:
    TGeradorA11MBase(TContextoGeracao& ctx, bool ajuste);

private:
    bool FAjuste;
};

class TClaGerarA11M : public TGeradorA11MBase {
public:
    explicit TClaGerarA11M(TContextoGeracao& ctx) : TGeradorA11MBase(ctx, false) {}
};

class TClaGerarA11MAJ : public TGeradorA11MBase {
public:
    explicit TClaGerarA11MAJ(TContextoGeracao& ctx) : TGeradorA11MBase(ctx, true) {}
};
