#pragma once
// A connection to one embedded database file, and the explicit transaction.
// Statements outside an explicit transaction run each in a short
// read-committed transaction of their own, committed at once.
//
// Threads. The engine serialises the calls made on one attachment: two
// threads may run statements of their own objects on one connection at the
// same time, and they take turns inside the engine (work meant to run in
// parallel opens a connection of its own, as the read-aheads do). What the
// layer keeps per connection is not guarded, so on one connection only one
// thread at a time may:
// - connect or disconnect it (a use of a closed connection connects it:
//   connect it first, on the thread that owns it, before other threads use
//   it; disconnect it only when no other thread uses it);
// - make, destroy or rebind (SetConnection) an object bound to it (queries,
//   cursors, commands, tables, transactions, TLeituraPartilhada): the
//   connection's list of them is a plain vector;
// - run a statement outside an explicit transaction while a
//   TLeituraPartilhada lives (the shared reading transaction is started and
//   counted unguarded).
// A bound object (and a TFBTransacao with what runs in it) is used by one
// thread at a time; it may pass from one thread to another through a
// hand-over that orders memory (a mutex, a queue, a future), as the prepared
// work tables of a generation run do.

#include <QString>

#include <memory>
#include <vector>

class TFBConexao;
struct TFBConexaoDados;
struct TFBTransacaoDados;

// An object bound to a connection (query, cursor, command, table,
// transaction): it lets go of everything it holds of the connection when the
// connection closes or is destroyed.
class TFBVinculado {
public:
    TFBVinculado(const TFBVinculado&) = delete;
    TFBVinculado& operator=(const TFBVinculado&) = delete;

    TFBConexao* Connection() const { return FConexao; }
    void SetConnection(TFBConexao* conexao);

protected:
    explicit TFBVinculado(TFBConexao* conexao = nullptr);
    virtual ~TFBVinculado();
    // Called before the connection closes: release statements, cursors and
    // transactions of the connection.
    virtual void AoDesconectar() = 0;
    // The connection in use, connected (again) when closed; EDatabaseError
    // when there is none.
    TFBConexao& ConexaoAtiva() const;

private:
    friend class TFBConexao;
    TFBConexao* FConexao = nullptr;
};

class TFBConexao {
public:
    TFBConexao();
    ~TFBConexao();
    TFBConexao(const TFBConexao&) = delete;
    TFBConexao& operator=(const TFBConexao&) = delete;

    // The database file (a plain path: embedded engine, no server).
    void SetDatabase(const QString& arquivo);
    QString Database() const;

    // Attaches as the configured user with character set ISO8859_1;
    // EDatabaseError when it cannot.
    // Pages of the attachment's own cache, from the next Connect; 0: the
    // engine's setting.
    void SetPaginasCache(unsigned paginas);
    void Connect();
    // Closes the bound datasets and cursors, rolls back open explicit
    // transactions and detaches. A later use connects again to the same file.
    void Disconnect();
    bool Connected() const;

    // Creates a database file: default character set ISO8859_1, collation
    // PT_BR. EDatabaseError when it cannot (the file exists, no folder...).
    static void CreateDatabase(const QString& arquivo);
    // Switches the file's forced writes on or off (a header flag kept by the
    // file). Off suits a scratch file: writes wait on no disk flush, and a
    // crash may lose the file. EDatabaseError when it cannot attach.
    static void DefineEscritaForcada(const QString& arquivo, bool ligada);
    // Sets the transactions between two automatic sweeps of the file (a
    // header value kept by the file); 0: never. EDatabaseError when it
    // cannot attach.
    static void DefineVarreduraAutomatica(const QString& arquivo, int intervalo);

    // Inside of the layer.
    TFBConexaoDados& Dados() { return *FDados; }

private:
    friend class TFBVinculado;
    void Registra(TFBVinculado* v);
    void Remove(TFBVinculado* v);

    std::unique_ptr<TFBConexaoDados> FDados;
    std::vector<TFBVinculado*> FVinculados;
};

// While one lives, the statements that only read and run outside an explicit
// transaction of the connection share one read-only read-committed
// transaction instead of starting and committing one each: every statement
// still sees what was committed when it started. The transaction is started
// on the first such statement and committed when the last of these objects
// goes (or rolled back when the connection closes); cursors opened in it are
// to be closed before. For runs of many small lookups.
class TLeituraPartilhada : public TFBVinculado {
public:
    explicit TLeituraPartilhada(TFBConexao* conexao);
    ~TLeituraPartilhada() override;

protected:
    void AoDesconectar() override {}
};

// An explicit transaction: read committed, committed or rolled back by the
// caller. Commands, queries, cursors and tables given it run inside it; when
// it is not active, their first statement starts it.
class TFBTransacao : public TFBVinculado {
public:
    explicit TFBTransacao(TFBConexao* conexao = nullptr);
    ~TFBTransacao() override;  // rolls back when still active

    // For long bulk writes: the engine keeps no undo log, so memory stays
    // flat however many rows are written; a rollback (or a process killed
    // before the commit) still leaves nothing of the transaction behind.
    // Takes effect at the next start.
    void SetSemDesfazer(bool semDesfazer);
    void StartTransaction();  // EDatabaseError when already active
    void Commit();
    void Rollback();
    bool Active() const;

    // Inside of the layer.
    TFBTransacaoDados& Dados() { return *FDados; }

protected:
    void AoDesconectar() override;

private:
    std::unique_ptr<TFBTransacaoDados> FDados;
};
