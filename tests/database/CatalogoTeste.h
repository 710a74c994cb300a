#pragma once
// Tests of database creation and upgrade: the schema of a file read back
// from its catalogue as text, the schema a fixture describes, and databases
// of an older layout built from SQL scripts.

#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TInteracaoRoteiro.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include "TesteSQL.h"

struct TCatalogo {
    // Table -> its columns in order: "NAME C14 PT_BR DEFAULT ''",
    // "NAME N16.3 DEFAULT 0", "NAME D DEFAULT '01/01/0001'", "IE C14 PT_BR NOT NULL".
    QMap<QString, QStringList> Colunas;
    // Index -> "TABLE(COL, COL)", with " INATIVO" when switched off.
    QMap<QString, QString> Indices;
    // Table -> format number: every change of its columns raises it.
    QMap<QString, int> Formatos;
};

TCatalogo LeCatalogo(TClaApiFDB& db);
TCatalogo LeCatalogo(const QString& arquivo);

// A fixture of "TABELA name" lines (columns as the structure lists give
// them) and "INDICE name TABLE(COL, COL)" lines; "#" starts a comment.
TCatalogo CatalogoEsperado(const QString& fixture);
// A column as LeCatalogo writes it, from a structure list.
QString ColunaEsperada(const TRecStru& campo);

// Creates the database with the statements (their text passes as UTF-8 and
// is stored in the database's character set), or those of a fixture script.
bool CriaBancoSQL(const QString& arquivo, const QString& statements);
bool CriaBancoDoScript(const QString& arquivo, const QString& fixture);

// One value of a query, as text ("" for no row).
QString ValorSQL(TClaApiFDB& db, const QString& select);

// A program tree with the connection holder, a scripted responder and the
// database files in Dados.
class TCriaBancoTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Dados(const QString& nome) const;

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};
