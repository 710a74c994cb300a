#pragma once
// The folder tree under the program root (the folder above the program's own
// Bin folder). Every folder is created the moment it is asked for.

#include <QString>

// Full path of the open informant's database file.
extern QString NomeBancoCTB;

class TClaPath {
public:
    static QString GetApp();
    static QString GetBin();
    static QString GetDados();
    static QString GetDoc();
    static QString GetGerados();
    static QString GetTabelas();
    static QString GetTemp();
    static QString GetFileNameCFOP();
    static QString GetFileNameBcoGST();

    // The root for a program folder: its parent when the folder is named Bin
    // (any case), otherwise empty (folders relative to the current folder).
    static QString RaizDe(const QString& pastaPrograma);

    // The program's folder; tests set their own. Empty = the running program's.
    static void DefinePastaPrograma(const QString& pasta);
    static QString PastaPrograma();

private:
    static QString Pasta(const QString& nome);
};
