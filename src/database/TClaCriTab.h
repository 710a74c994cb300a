#pragma once
// Creation and upgrade of the database files: the informant's database, the
// reference-table database, the annex work database and the parameter
// database. Everything runs on the maintenance connection (ClaCon->FManBco):
// connect (creating or converting the file), create each missing table from
// its structure, create each missing index under its fixed name, run the
// upgrade steps an older file needs, close. Every step first asks the
// catalogue, so a procedure may run any number of times on the same file.

#include "TClaStru.h"

#include <QString>

#include <functional>
#include <initializer_list>

class TClaApiFDB;

// The order of the invoice search grids (registers 40, 41, 42, 45 and 47):
// the columns of the index <table>_BUSCA_IDX of each invoice table, so the
// first lines are read through it instead of sorting the whole table.
inline const QString ColunasBuscaNF = QStringLiteral("CNPJ, IE, UF, NUMNF");

// Where a long database job writes its progress line (a window's status bar);
// an empty text clears it. Empty: no progress shown.
using TBarraStatus = std::function<void(const QString& texto)>;

// Informant's database: general tables, then TBHEADER and the annex tables
// with their indexes. False when the file cannot be opened or a table or
// index cannot be created (the box has been shown).
bool CriaBancoCTB(const QString& aFilename, const TBarraStatus& StatusBar = {});
// Switches on every user index of the database that is off, trying a failed
// one again (tentativas in all) before it shows which stayed off; true when
// none is off. CriaBancoCTB runs it on every opening of an informant.
bool ReligaIndicesDesligados(TClaApiFDB& db, int tentativas = 3);
// Reference-table database: its tables and indexes, the product table seeded
// with the built-in products, the norm names spelled one way.
bool CriaBancoGST(const QString& aFilename);
// Annex work database of a generation run: the file is deleted and made
// again, forced writes off, with TBHEADER and the annex tables and no indexes.
// It is a copy of the template kept in the same folder when that was made by
// this program and engine from the same tables and its copy opens with the
// catalogue it was kept with; otherwise it is made by DDL and kept as the new
// template (one per folder). With conexao the file is left open on it.
bool CriaBancoAnexos(const QString& aFilename, const TBarraStatus& StatusBar = {}, TClaApiFDB* conexao = nullptr);
// Parameter database: TBCTB, TBLASTCTB and TBUFANO.
bool CriaBancoParam(const QString& aFilename);

// Common steps of the three creators.
class TClaCriTabBase {
public:
    TClaCriTabBase(const TClaCriTabBase&) = delete;
    TClaCriTabBase& operator=(const TClaCriTabBase&) = delete;

    TBarraStatus FStatusBar;

protected:
    TClaCriTabBase() = default;
    ~TClaCriTabBase() = default;

    static TClaApiFDB& Banco();
    static QStringList Lista(std::initializer_list<const char*> nomes);
    void Status(const QString& texto);

    // True when the table exists; else creates it from its structure.
    bool CriaTabela(const QString& Tabela);
    // "CREATE INDEX " + nome + " ON " + tabelaColunas when the index is
    // missing; true at once when FbCriaIndice is false.
    bool CriaIndice(const QString& nome, const QString& tabelaColunas);
    // The usual index forms: tabela_coluna_IDX on the column; the annex key
    // (tabela_PRI_IDX unless named otherwise); the key and counterpart pair
    // of an H or D table (tabela_PRI1_IDX and tabela_PRI2_IDX).
    bool Indice(const QString& tabela, const QString& coluna);
    bool Indices(const QString& tabela, const QStringList& colunas);
    bool Chave(const QString& tabela, const QString& nome = QString());
    bool ChaveEContraparte(const QString& tabela);
    // tabela_MESANO_IDX of an annex detail table listed under Relatórios >
    // Operações Interestaduais: the listing reads its rows in MESANO order,
    // and its periods, through this index instead of sorting the table.
    bool IndiceListagem(const QString& tabela) { return Indice(tabela, QStringLiteral("MESANO")); }
    // Each table created, then its annex key.
    bool TabelasComChave(const QStringList& tabelas);
    bool TabelasComChaveEContraparte(const QStringList& tabelas);

    // Upgrade steps: a column added when missing, with the existing rows
    // filled (the fill runs only after the column was added); a column
    // dropped when present.
    void AdicionaSeFaltar(const QString& tabela, const QString& coluna, const QString& alter,
                          const QString& update = QString());
    void RemoveSeExistir(const QString& tabela, const QString& coluna);
    // Widens the ID column of an existing table to four characters.
    void VerificaID(const QString& Tabela);

    bool FbCriaIndice = true;
    TClaStru FClaStru;
};

// General tables of the informant's database.
class TClaCriTabG : public TClaCriTabBase {
public:
    bool Execute();
};

// TBHEADER and the ad-valorem annex tables.
class TClaCriTabA : public TClaCriTabBase {
public:
    using TClaCriTabBase::FbCriaIndice;
    bool Execute();

private:
    bool ConverteTBA1Q1();
};

// Monophasic annex tables.
class TClaCriTabM : public TClaCriTabBase {
public:
    using TClaCriTabBase::FbCriaIndice;
    bool Execute();

private:
    // Rows of an earlier table carried into its successor; the earlier table
    // is dropped only when the copy went through.
    void MoveTabela(const QString& antiga, const QString& nova);
};

// Free steps of the same layer, all on the maintenance connection.
bool CriaIndiceSeNaoExiste(const QString& nome, const QString& tabelaColunas);
// Switches off the own indexes of every table whose name begins with "TB".
void DesativaIndicesTB();
// Every NORMA of the table that begins with the word's first four letters
// becomes the word.
void AjustaNorma(const QString& tabela, const QString& palavra);
void AjustaNormas();
// Appends every row of origem to destino, columns matched by position, in
// one statement: all rows or none. False (box shown) when it failed.
bool CopiaTabela(const QString& origem, const QString& destino);
// Rows of TBOLDA1Q1 written into an emptied TBA1Q1 in the current layout, in
// one transaction: false (box shown, TBA1Q1 as it was) when it failed.
bool MigraTBOLDA1Q1();
