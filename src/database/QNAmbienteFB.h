#pragma once
// Environment of the engine's command-line tools. Kept in one place so that
// every child process that reaches a database file sees the same settings.

#include <QProcessEnvironment>
#include <QString>

// Environment of the conversion and compaction tools: the program's lock
// folder, the engine in its installed (Super) mode and the administrator
// password, when the settings hold one, in ISC_PASSWORD: the password never
// travels on a command line. In Super mode a tool takes the file to itself,
// so gbak refuses a file that any connection (of this program or of another
// process) holds, and a backup and restore never replaces a file in use; the
// header tool reads any file. TFBMotor::AmbienteFerramentas gives the shared
// mode, for tools that must work beside open connections.
QProcessEnvironment GetAmbienteFB();
