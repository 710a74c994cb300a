#pragma once
// Copy of a run into the informant's database: the month's rows of every
// annex table are replaced by the rows of the work database, which holds
// only this run.

#include "QNCatalogoAnexos.h"
#include "TClaCriTab.h"
#include "TFBComando.h"
#include "TFBConexao.h"

#include <QString>

#include <array>

class TClaApiFDB;

// The annex tables, in the order of deletion and of copying: TBHEADER and
// the work tables of the annexes a run writes.
extern const std::array<const char*, QtdTabelasDosAnexos<&TAnexoCatalogo::Gerado>()> ArrayOfTabAnexo;

// A read-committed transaction with a command bound to it (no commit per
// statement), for bulk inserts.
class TClaTransaction {
public:
    explicit TClaTransaction(TFBConexao* AConnection);
    ~TClaTransaction();  // detaches the command; an open transaction is rolled back
    TClaTransaction(const TClaTransaction&) = delete;
    TClaTransaction& operator=(const TClaTransaction&) = delete;

    void StartTransaction() { FUniTransaction.StartTransaction(); }
    void Commit() { FUniTransaction.Commit(); }
    void Rollback() { FUniTransaction.Rollback(); }
    TFBSQL& SQL() { return FSQL; }
    TFBTransacao& Transacao() { return FUniTransaction; }

private:
    TFBTransacao FUniTransaction;
    TFBSQL FSQL;
};

class TClaAtuBase {
public:
    TClaAtuBase(TClaApiFDB& pri, TClaApiFDB& temp);

    TBarraStatus StatusBar;  // cleared after each copied table
    int Lote = 30000;        // rows copied between two looks at the progress
    // Tables with at least this many rows to copy have their indexes
    // switched off during the copy and rebuilt after it, unless the
    // informant's database holds many other months; smaller ones keep them
    // on.
    qint64 LinhasSemIndices = 2000;

    // Replaces the month's annexes of the informant's database by the run's,
    // all or nothing. First every table must exist there ("Arquivo não
    // encontrado: " + table, nothing touched). The indexes of the tables the
    // run wrote many rows to go off, committed on their own; then one
    // transaction on an attachment of its own deletes the month's rows of
    // every table and inserts the work table's rows in the work table's
    // order (the stored order the declaration files follow), and is
    // committed once: a failure anywhere, or a process killed before the
    // commit, leaves the month as it was. The indexes go on again after the
    // commit, side by side when the disk has room; after a failure one at a
    // time. Those that cannot go on are left to the next opening of the
    // informant, which switches on every index it finds off (a line in the
    // box says so). A
    // failure shows one box: a failing DELETE its statement in the database
    // box, a failing insert its table, a failing commit its error, each
    // saying that the month's annexes stayed as they were. True when the
    // copy went through.
    bool Execute(const QString& aMesAno);

private:
    TClaApiFDB& FPri;
    TClaApiFDB& FTemp;
};
