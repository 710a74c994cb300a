#pragma once
// Table structures held as data: one column list per table in three families
// (general, annex, monophasic annex), the facade that finds a list by table
// name and the CREATE TABLE text built from it.
//
// The column order of a list is the table's column order; table creation,
// the declaration files, the copy of a generation run and the in-memory
// invoice tables all follow it.

#include "QNVar.h"
#include "TClaStruDados.h"

#include <QString>
#include <QStringList>

// Common body of the three list classes.
class TClaStruLista {
public:
    TClaStruLista(const TClaStruLista&) = delete;
    TClaStruLista& operator=(const TClaStruLista&) = delete;

    void Clear();
    // Appends the columns of TableName when it is one of the family's tables
    // (exact, case-sensitive name); any other name leaves Data untouched.
    void GetStru(const QString& TableName);

    TArrayOfStru& Data() { return FData; }
    const TArrayOfStru& Data() const { return FData; }

protected:
    explicit TClaStruLista(std::span<const TTabelaFixa> tabelas) : FTabelas(tabelas) {}
    static QStringList Nomes(std::span<const TTabelaFixa> tabelas);

private:
    void AddCampo(const QString& Nome, const QString& Tipo, int Tamanho, int Decimal,
                  const QString& Obs);

    std::span<const TTabelaFixa> FTabelas;
    TArrayOfStru FData;
};

// General tables: informant and reference-table databases.
class TClaStruG : public TClaStruLista {
public:
    TClaStruG() : TClaStruLista(FamiliaStruG()) {}
    static QStringList Tabelas() { return Nomes(FamiliaStruG()); }
};

// TBHEADER, the ad-valorem annex tables and TBOLDA1Q1.
class TClaStruA : public TClaStruLista {
public:
    TClaStruA() : TClaStruLista(FamiliaStruA()) {}
    static QStringList Tabelas() { return Nomes(FamiliaStruA()); }
};

// Monophasic annex tables.
class TClaStruM : public TClaStruLista {
public:
    TClaStruM() : TClaStruLista(FamiliaStruM()) {}
    static QStringList Tabelas() { return Nomes(FamiliaStruM()); }
};

// CREATE TABLE statement of a structure, with the system's exact spacing:
// CREATE TABLE T (A VARCHAR(2)  DEFAULT '' , B NUMERIC(16,3)  DEFAULT 0 )
QString TextoSQLCreate(const QString& TableName, const TArrayOfStru& Data);

class TClaStru {
public:
    TClaStru() { Clear(); }
    ~TClaStru() { Clear(); }
    TClaStru(const TClaStru&) = delete;
    TClaStru& operator=(const TClaStru&) = delete;

    void Clear();
    // Loads the columns of TableName, looked up in the general, then the
    // annex, then the monophasic annex family. An unknown name shows
    // "ClaStru Tabela não criada: <name>" and leaves Data empty.
    void SetEstruTo(const QString& TableName);
    // SetEstruTo, then the CREATE TABLE text of the structure.
    QString SQLCreate(const QString& TableName);
    // Creates sTab on the given database when it is missing; an existing
    // table is left as it is. The database answers TableExists(name) and
    // RunSql(statement), the latter reporting its own failures.
    template <class TBanco>
    bool CreateTabela(TBanco& Banco, const QString& sTab)
    {
        if (Banco.TableExists(sTab))
            return true;
        return Banco.RunSql(SQLCreate(sTab));
    }

    // The same on the maintenance connection (ClaCon->FManBco).
    bool CreateTabela(const QString& sTab);

    const TArrayOfStru& Data() const { return FData; }

private:
    QString FTableName;
    TArrayOfStru FData;
};
