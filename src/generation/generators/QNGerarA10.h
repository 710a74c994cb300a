#pragma once
// Annexes X (GLN, register 41: national and imported GLGN) and Xa (GPN,
// register 42: GLP, national and imported GLGN): one instance per other
// state that received exits in the month, listing each exit to it and each
// returned sale from it (negative), the quantity split by the three-month
// shares annex IX or IXa left in GerarVar, with the ICMS due to the state of
// origin and to the destination for each part.

#include "QNGeradorAnexo.h"

class TTabelaNF;

class TGeradorA10Base : public TGeradorAnexo {
public:
    void Execute();

protected:
    // gln: annex X (parts N and I, VT41); otherwise annex Xa (P, N and I, VT42)
    TGeradorA10Base(TContextoGeracao& ctx, bool gln);
    void GerarAnexo(const QString& destino);

    bool FGLN;
};

class TClaGerarA10 : public TGeradorA10Base {
public:
    explicit TClaGerarA10(TContextoGeracao& ctx) : TGeradorA10Base(ctx, true) {}
};

class TClaGerarA10A : public TGeradorA10Base {
public:
    explicit TClaGerarA10A(TContextoGeracao& ctx) : TGeradorA10Base(ctx, false) {}
};
