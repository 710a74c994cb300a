#pragma once
// One database of the program: opens its file (creating it when missing,
// bringing an older file to the current engine first), holds the connection
// with its shared query, cursor and command, runs statements and answers the
// catalogue questions of the creation and upgrade code.
//
// Threads: an object (its connection, shared query, cursor and command, and
// every call here, which use them) belongs to one thread at a time. Another
// thread may meanwhile run objects of its own on GetConnection() under the
// rules of TFBConexao.h (the engine serialises the attachment's calls), or,
// to work in parallel, open its own connection to the same file
// (GetConnection()->Database()).

#include "TErroBanco.h"
#include "TFBComando.h"
#include "TFBConexao.h"
#include "TFBQuery.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// The engine version a database object connects with.
enum class TTipoVersaoFB { cNone, cFB257, cFB302, cFB400, cFB500 };

// Check that ConectaBanco runs on an existing file before it connects: brings
// an older file to the current engine, false when the file's on-disk
// structure cannot be told. TClaMigra::Execute unless replaced (tests);
// nullptr restores it.
using TVerificaMigracao = std::function<bool(const QString& arquivo)>;
void DefineVerificaMigracao(TVerificaMigracao verificacao);

// The box of a database error: "Erro DSQL: ", the statement when known, and
// the engine's text.
void MsgErroDSQL(const QString& mensagem, const QString& sql = QString());
// The same for an error raised: for one of the engine, its Portuguese sentence
// first (TErroBanco; comando: the statement that failed, to name a value
// that does not fit its column), then "Erro DSQL: ", the statement and the
// engine's text.
void MsgErroDSQL(const std::exception& erro, const QString& sql, TFBComando* comando = nullptr);
void MsgErroDSQL(const TErroBanco& erro, const QString& sql);

class TClaApiFDB {
public:
    TClaApiFDB();
    ~TClaApiFDB();
    TClaApiFDB(const TClaApiFDB&) = delete;
    TClaApiFDB& operator=(const TClaApiFDB&) = delete;

    // Opens the file, creating it when missing; true when connected. Raises
    // when the file's structure cannot be read or the file cannot be created.
    bool ConectaBanco(const QString& aFilename);
    // Opens a file this program has just made with the current engine,
    // without the conversion check; true when connected.
    bool ConectaBancoCriado(const QString& aFilename);
    // Closes the connection; a query opened afterwards connects it again.
    void Close();
    bool IsConnected() const;
    TFBConexao* GetConnection() { return &FCon; }
    TTipoVersaoFB Versao() const { return FVersao; }

    // The shared objects. Closing Query forgets its in-memory order.
    TFBQuery& Query() { return FQuery; }
    TFBCursor& Cursor() { return FCursor; }
    TFBSQL& SQL() { return FSQL; }
    TFBSQL& GetSQL() { return FSQL; }

    // Runs one statement on SQL; on an error shows "Erro DSQL: " with the
    // statement and the error, and answers false.
    bool RunSql(const QString& sSql);
    // The same with values bound by name (":NAME" in the text).
    bool RunSql(const QString& sSql, const TListaParams& valores);

    // Catalogue questions (names upper-cased); their errors reach the caller.
    bool TableExists(const QString& Tabela);
    bool FieldExists(const QString& Tabela, const QString& Campo);
    bool IndexExists(const QString& Indice);
    bool RecordExists(const QString& Tabela);
    int GetQtdRecord(const QString& Tabela);
    bool CreateTable(const QString& Tabela, const QString& sql);
    void DeleteTable(const QString& Tabela);
    void DeleteIndex(const QString& Indice);
    void CheckFieldSizeVarChar(const QString& Tabela, const QString& Campo, const QString& size);
    // Switches the table's own indexes on (OK) or off; the name as given.
    void SetIndiceTable(const QString& TableName, bool OK);
    // Switches them on side by side: this attachment and attachments of its
    // own to the same file each rebuild the next index, when the table has
    // more than one and the disk has room (else one at a time here); after
    // one fails no other is started, and the first error is raised.
    void ReligaIndicesDaTabela(const QString& TableName);
    // Those indexes: every index of the table but primary keys, foreign keys
    // and system indexes.
    QStringList IndicesProprios(const QString& TableName);
    // The same for several tables at once: table -> its indexes (a table
    // without any is left out).
    QHash<QString, QStringList> IndicesProprios(const QStringList& tabelas);
    // The user tables of the database, one look at the catalogue.
    QSet<QString> Tabelas();
    // The row count of each table, in one statement; the tables must exist.
    QHash<QString, qint64> QtdRecords(const QStringList& tabelas);
    void HabilitaIndicesFromTable(bool OK, const QString& tabela) { SetIndiceTable(tabela, OK); }
    // The user indexes of the database that are switched off, and one of
    // them switched on (rebuilt); errors reach the caller.
    QStringList IndicesInativos();
    void AtivaIndice(const QString& Indice);

private:
    bool ConectaComDll(const QString& aFilename);
    bool OpenBanco(const QString& aFilename);
    bool Conta(const QString& sql, const TListaParams& valores);

    TTipoVersaoFB FVersao = TTipoVersaoFB::cNone;
    TFBConexao FCon;
    TFBQuery FQuery;
    TFBSQL FSQL;
    TFBQuery FQry;
    TFBCursor FCursor;
};

// Indexes rebuilt side by side: the attachments beside the one that asks.
constexpr int ReligadoresExtras = 3;

// A database object for ReligaIndices on the file, with the rebuild's page
// cache; it attaches at its Connect or first statement.
std::unique_ptr<TClaApiFDB> NovoReligador(const QString& arquivo);

// Switches the indexes on, in their order, each attachment taking the next
// (one attachment: one at a time; the first on the calling thread, and the
// others too when no thread can be had); after one fails no other is
// started; feitos counts those switched on. The first error, or none.
std::exception_ptr ReligaIndices(const std::vector<TClaApiFDB*>& bancos, const QStringList& indices,
                                 std::atomic<int>& feitos);

// Whether the disk of the file has room for as much again: indexes are then
// rebuilt side by side. (A write that fails while several attachments rebuild
// can leave them waiting on each other for good.)
bool TemFolgaParaReligar(const QString& arquivo);
