#pragma once
// Environment of the engine's command-line tools. Kept in one place so that
// every child process that reaches a database file sees the same settings.

#include <QProcessEnvironment>
#include <QString>

// Folder of the engine's lock files: the program's FIREBIRD_LOCK when it has
// one, else <root>/Temp/firebird/. Created when missing.
QString GetPastaLockFB();

// The program's own environment with FIREBIRD_LOCK set as above and the
// administrator password, when the settings hold one, in ISC_PASSWORD: the
// password never travels on a command line.
QProcessEnvironment GetAmbienteFB();
