#pragma once
// New database files as the program's creation routines make them, copied
// from models made once per build of the test program (ModeloDoPrograma).

#include <QString>

// The informant's database as CriaBancoCTB makes a new file.
bool CriaBancoCTBDoModelo(const QString& arquivo);
// The reference-table database as CriaBancoGST makes a new file.
bool CriaBancoGSTDoModelo(const QString& arquivo);
// The annex work database's template as CriaBancoAnexos keeps it, copied into
// the folder (a run there copies it instead of making its tables).
bool ModeloBancoAnexosNaPasta(const QString& pasta);
