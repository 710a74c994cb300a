#pragma once
// Copy of a run into the informant's database: the month's rows of every
// annex table are replaced by the rows of the work database, which holds
// only this run.

#include "TClaCriTab.h"
#include "TFBComando.h"
#include "TFBConexao.h"

#include <QString>

#include <array>

class TClaApiFDB;

// The annex tables, in the order of deletion and of copying.
extern const std::array<const char*, 80> ArrayOfTabAnexo;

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

private:
    TFBTransacao FUniTransaction;
    TFBSQL FSQL;
};

class TClaAtuBase {
public:
    TClaAtuBase(TClaApiFDB& pri, TClaApiFDB& temp);

    TBarraStatus StatusBar;  // cleared after each copied table
    int Lote = 30000;        // rows per commit

    // Replaces the month's annexes of the informant's database by the run's.
    // First every table must exist there ("Arquivo não encontrado: " + table,
    // nothing touched); then the month's rows of every table are deleted in
    // one transaction (a failing statement: its box, nothing deleted); then
    // each work table with rows is copied with the informant table's indexes
    // off, committed every Lote rows and at its end. An insert error rolls
    // the open batch back, switches the indexes on again and says to generate
    // the month again. True when the copy went through.
    bool Execute(const QString& aMesAno);

private:
    bool CopiaTabela(const QString& tabela);

    TClaApiFDB& FPri;
    TClaApiFDB& FTemp;
};
