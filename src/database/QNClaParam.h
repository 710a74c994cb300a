#pragma once
// The parameter database "paramctb.fdb" in Dados: the informants known on the
// machine (the pick list) and the one open last. Every operation opens the
// file (creating or completing it first), does one thing and closes it.

#include "TClaCriTab.h"

#include <QString>

class TVirtualTable;

// The informant open last.
struct TRegLast {
    QString CNPJ, IE, UF, RazSocial, Ano;
};
extern TRegLast RegLast;

// Progress line of the rebuild of the pick list; empty unless the pick
// dialog sets it before asking for a rebuild (it must stay callable until
// the dialog clears it again).
extern TBarraStatus StatusBarParam;

class TClaParam {
public:
    // Full path of the parameter database.
    static QString GetFileNameParam();

    // True when the pick list holds an informant.
    static bool ExisteRec();
    // Rebuilds the pick list from the informant databases found in Dados. A
    // file that cannot be read is reported and passed over. Leaves the
    // informant connection ClaCon->FPri closed.
    static void AtualizarTBCTB();
    // Removes the informant from the pick list and, when it is the one open
    // last, from there too.
    static void Excluir(const QString& CNPJ, const QString& IE, const QString& UF);
    // Records the open informant (VarGlobal.Informante) as the one open last.
    static void GravarLast();
    // Appends the pick list to an open in-memory table with the text fields
    // CNPJ, IE, UF and RAZSOCIAL.
    static void GetVTFromTBCTB(TVirtualTable& vt);
    // Reads the informant open last into RegLast (which keeps what it held
    // when none is recorded); an empty pick list is rebuilt first.
    static void GetRegLast();
};

// Finalization of the unit: releases RegLast.
void FinalizaQNClaParam();
