/*
 * Owns the four connections of ClaCon, created and deleted together; initialization creates ClaCon
 * only once, and finalization frees it and sets it back to null.
 */
#include "QNClaCon.h"

TClaCon* ClaCon = nullptr;

TClaCon::TClaCon() : FPri(new TClaApiFDB), FGST(new TClaApiFDB), FManBco(new TClaApiFDB), FTemp(new TClaApiFDB) {}

TClaCon::~TClaCon()
{
    delete FPri;
    delete FGST;
    delete FManBco;
    delete FTemp;
}

void InicializaQNClaCon()
{
    if (!ClaCon)
        ClaCon = new TClaCon;
}

void FinalizaQNClaCon()
{
    delete ClaCon;
    ClaCon = nullptr;
}
