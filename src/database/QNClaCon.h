#pragma once
// The program's connection holder: the four databases every subsystem shares.

#include "TClaApiFDB.h"

class TClaCon {
public:
    TClaCon();
    ~TClaCon();
    TClaCon(const TClaCon&) = delete;
    TClaCon& operator=(const TClaCon&) = delete;

    TClaApiFDB* Pri() const { return FPri; }
    TClaApiFDB* GST() const { return FGST; }
    TClaApiFDB* ManBco() const { return FManBco; }
    TClaApiFDB* Temp() const { return FTemp; }

    TClaApiFDB* FPri;     // the open informant's database
    TClaApiFDB* FGST;     // the reference-table database
    TClaApiFDB* FManBco;  // the file being created or upgraded
    TClaApiFDB* FTemp;    // the annex work database of a generation run
};

extern TClaCon* ClaCon;

// Initialization and finalization of the unit: create and free ClaCon.
void InicializaQNClaCon();
void FinalizaQNClaCon();
