#pragma once
// Lets one database file read external tables from one folder, for the next
// connection to it only.
//
// The embedded engine refuses external files unless its configuration allows
// them. The setting goes into databases.conf of the program's private engine
// root (TFBMotor), as an entry for that one database restricted to that one
// folder. The engine reads the entry when a connection attaches and keeps it
// for the life of that connection, so the caller connects while the entry is
// there and releases it at once: later connections, of this process or of
// another, get the default (no external files) again.

#include <QString>

class TFBAcessoExterno {
public:
    TFBAcessoExterno() = default;
    ~TFBAcessoExterno() { Libera(); }
    TFBAcessoExterno(const TFBAcessoExterno&) = delete;
    TFBAcessoExterno& operator=(const TFBAcessoExterno&) = delete;

    // Writes the entry for the database file and the folder (both existing).
    // False, with the reason in Erro(), when it cannot: no private engine
    // root, a path the configuration file cannot hold, a write error, or
    // another process giving the same file the same access right now.
    bool Permite(const QString& banco, const QString& pasta);
    // Removes the entry (nothing when there is none).
    void Libera();
    QString Erro() const { return FErro; }

    // The engine's configuration file that holds the entries.
    static QString ArquivoConfiguracao();

private:
    QString FMarca;  // first line of our entry, empty when none is written
    QString FErro;
};
