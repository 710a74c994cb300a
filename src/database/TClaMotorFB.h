#pragma once
// The engine versions a database file may come from, each with the folder of
// its tools, and the one engine this build connects with.

#include <QList>
#include <QString>

struct TMotorFB {
    const char* Pasta;   // key and folder name under the program's folder
    const char* ODS;     // on-disk structure it writes, as the header tool reads it
    const char* Versao;  // engine version for messages
};

// The engine of this build (Firebird 3.0 here; a Firebird 5 build says "FB500").
inline constexpr const char* cMotorAtual = "FB302";

// Folder of the system's own engine tools (Debian's firebird3.0-utils).
inline constexpr const char* cPastaSistemaFB = "/usr/bin/";

class TClaMotorFB {
public:
    // FB257 "11", FB302 "12", FB400 "13.0", FB500 "13.1", oldest first.
    static const QList<TMotorFB>& Motores();

    static QString GetMotorAtual();
    static QString GetODSAtual();
    static QString GetVersaoAtual();  // "3.0"

    // Key of the engine that writes the ODS, empty when none does.
    static QString GetMotorDoODS(const QString& ods);
    // Place of the ODS against the current engine's: <0 older, 0 current,
    // >0 newer; unknown ODS texts count as newer.
    static int ComparaComAtual(const QString& ods);

    // Folder of an engine's tools, with its trailing "/": the program's folder
    // + key when that folder exists; for the current engine the system's tool
    // folder otherwise. The folder may be missing: callers check.
    static QString GetPasta(const QString& motor);
    static QString GetGBak(const QString& motor);
    // Header and statistics tool of the current engine ("fbstat" on Debian,
    // "gstat" in Firebird's own packages).
    static QString GetGStat();

    // Tests: another current engine, another folder for an engine. Empty
    // texts restore the built-in values.
    static void DefineMotorAtual(const QString& motor);
    static void DefinePasta(const QString& motor, const QString& pasta);
};
