#pragma once
// The databases of the generation benchmarks: a program tree in a folder,
// then an informant's database, a reference-table database and an annex
// work database, created empty by the program's own routines and open.

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"

#include <QDir>

// raiz ends with "/"; raises when a database cannot be made or opened.
inline void BancosGeracao(const QString& raiz, TClaApiFDB& inf, TClaApiFDB& gst, TClaApiFDB& temp)
{
    QDir().mkpath(raiz + "Bin");
    TClaPath::DefinePastaPrograma(raiz + "Bin/");
    InicializaQNClaCon();
    if (!CriaBancoCTB(raiz + "inf.fdb") || !CriaBancoGST(raiz + "gst.fdb") || !CriaBancoAnexos(raiz + "temp.fdb")
        || !inf.ConectaBanco(raiz + "inf.fdb") || !gst.ConectaBanco(raiz + "gst.fdb")
        || !temp.ConectaBanco(raiz + "temp.fdb"))
        throw Exception("bancos não criados");
}
