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
    // Worker threads, each with attachments of its own to both databases;
    // 0: one for every few thousand rows, as many as the machine has cores,
    // at most 4.
    int Trabalhadores = 0;
    // Tables with at least this many rows to copy have their indexes
    // switched off during the copy and rebuilt after it, unless the
    // informant's database holds many other months; smaller ones keep them
    // on.
    qint64 LinhasSemIndices = 2000;
    // From this many rows in the largest table, it goes to the first worker,
    // whose large cache copies it fastest, and the others to whichever
    // worker is free; below, the tables whose indexes go off go to workers
    // with a short commit, after which their indexes are rebuilt. (Measured:
    // 64,000 rows copy about a fifth faster from the large cache; 6,400 gain
    // more from the early rebuild.)
    qint64 LinhasMaiorNoPrimeiro = 20000;

    // Replaces the month's annexes of the informant's database by the run's,
    // all or nothing. First every table must exist there ("Arquivo não
    // encontrado: " + table, nothing touched). The indexes of the tables the
    // run wrote many rows to go off; then the workers share the tables, largest first,
    // each worker in one transaction of its own: the month's rows of a table
    // are deleted and the work table's rows inserted in the work table's
    // order (the stored order the declaration files follow). Only when every
    // table went through are the transactions committed; any error before
    // rolls every one back, leaving the informant's database as it was: a
    // failing DELETE shows its statement in the database box, a failing
    // insert names its table. (A commit that fails after another went
    // through, or a process killed between two commits, leaves the month
    // incomplete.) The indexes go on again in every case. True when the copy
    // went through.
    bool Execute(const QString& aMesAno);

private:
    TClaApiFDB& FPri;
    TClaApiFDB& FTemp;
};
