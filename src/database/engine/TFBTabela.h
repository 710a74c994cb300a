#pragma once
// Appends rows to one table: Open reads the table's columns (no rows),
// Append starts a row, the fields are set, Post inserts it. Only the fields
// set go into the INSERT, so the others take their column defaults. One
// prepared INSERT per set of fields is kept until Close, for bulk loads; the
// commits in batches are the caller's (an explicit transaction), otherwise
// each row is committed on its own.
//
// Threads: one thread at a time per table object, but for the one split the
// generation's writer thread uses: while one thread builds rows (Append, the
// fields, TiraLinha), another may insert the rows taken (PostLinha), one
// PostLinha at a time and never with Post, Open or Close. Made, destroyed and
// rebound under the rules of TFBConexao.h.

#include "TDataSet.h"
#include "TFBConexao.h"

#include <atomic>
#include <map>
#include <memory>

class TFBInstrucao;
class TFBTransacao;
struct TContextoFB;

class TFBTabela : public TDataSet, public TFBVinculado {
    Q_OBJECT

public:
    explicit TFBTabela(TFBConexao* conexao = nullptr, QObject* parent = nullptr);
    ~TFBTabela() override;

    // A plain table name (letters, digits, "_", "$"), as in SQL text.
    void SetTableName(const QString& nome);
    const QString& TableName() const { return FNome; }
    void SetTransaction(TFBTransacao* transacao) { FTransacao = transacao; }
    TFBTransacao* Transaction() const { return FTransacao; }

    void Open();
    void Close() override;

    void Append();
    void Insert() { Append(); }
    void Post();
    // Post in two steps, for inserting on another thread: TiraLinha takes
    // the row being built (the dataset leaves insert state as after Post),
    // PostLinha inserts it. The table keeps its columns and statements
    // meanwhile; only one PostLinha or Post runs at a time.
    struct TLinha {
        std::vector<TValor> Valores;
        std::vector<bool> Atribuidos;
    };
    TLinha TiraLinha();
    void PostLinha(const TLinha& linha);
    // Prepares ahead the INSERT that a row with these fields set (one flag
    // per field, in order) uses, as its first Post would.
    void PreparaInsercao(const std::vector<bool>& atribuidos);
    void Cancel();
    // Append, the values to the fields in order, Post.
    void AppendRecord(const QList<TValor>& valores);

    // No rows are read: the dataset is always at its end.
    void First() override {}
    void Next() override {}
    int RecNo() const override { return 0; }
    int RecordCount() const override { return 0; }
    // Rows inserted since Open.
    int Inseridas() const { return FInseridas.load(); }

protected:
    const TValor& ValorAtual(int campo) const override;
    void DefineValorAtual(int campo, TValor valor) override;
    void AoDesconectar() override;

private:
    void LiberaInstrucoes();
    TFBInstrucao& Insercao(const TContextoFB& ctx, const std::vector<bool>& atribuidos);

    QString FNome;
    TFBTransacao* FTransacao = nullptr;
    std::vector<TValor> FBuffer;
    std::vector<bool> FAtribuido;
    QStringList FColunas;  // names as stored, for the INSERT
    std::map<std::vector<bool>, std::unique_ptr<TFBInstrucao>> FInsercoes;
    std::atomic<int> FInseridas = 0;
};
