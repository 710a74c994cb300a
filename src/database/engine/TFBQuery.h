#pragma once
// The buffered query (every row read into memory, two-way, ordered in memory)
// and the forward-only cursor (rows read in blocks as they are walked).
// Each object is used by one thread at a time (threads: TFBConexao.h); a
// query's rows, once read, are plain memory (TDataSetMem).

#include "TDataSetMem.h"
#include "TFBComando.h"

#include <QHash>

#include <memory>
#include <vector>

// A SELECT whose rows are all read at Open, in one short read-only
// transaction committed at once (or in the explicit transaction). Rows may
// be edited, appended or deleted in memory; nothing goes back to the database.
class TFBQuery : public TDataSetMem, public TFBComando {
    Q_OBJECT

public:
    explicit TFBQuery(TFBConexao* conexao = nullptr, QObject* parent = nullptr);
    ~TFBQuery() override;

    void Open();
    // Sets the text and the values, then opens (closing first).
    void Open(const QString& texto, const TListaParams& valores = {});
    // Reads the rows again with the same text and values; the order stays, the
    // current row by its number.
    void Refresh();

protected:
    void AoDesconectar() override;
    void AntesDeLiberar() override { Close(); }
};

// A SELECT read forward only, FetchRows rows at a time. Its rows are read in
// a read-only transaction of its own that ends with the last row or at Close
// (or in the explicit transaction).
class TFBCursor : public TDataSet, public TFBComando {
    Q_OBJECT

public:
    explicit TFBCursor(TFBConexao* conexao = nullptr, QObject* parent = nullptr);
    ~TFBCursor() override;

    void Open();
    void Open(const QString& texto, const TListaParams& valores = {});
    void Close() override;

    // First is allowed only before the second row (forward only).
    void First() override;
    void Next() override;
    int RecNo() const override { return FRecNo; }
    // Rows read so far.
    int RecordCount() const override { return FLidas; }

    int FetchRows = 100;
    // Set before Open: the rows are kept as the engine sends them and a
    // column's value is built only when Fields asks for it; Bytes and Dia
    // read the current row without building any (for walking large tables).
    // A statement with a blob column does not open this way.
    bool Bruto = false;
    // The bytes of a text column of the current row, in the database's
    // character set (OCTETS as they are); a CHAR column keeps its blanks.
    // Empty when null.
    QByteArrayView Bytes(int campo) const;
    // The Julian day of a DATE column of the current row; 0 when null.
    qint64 Dia(int campo) const;
    // Whether a column of the current row is null (Bruto), without its value.
    bool NuloBruto(int campo) const;
    // Bruto: the current row as the engine sent it; empty past the rows.
    QByteArrayView Mensagem() const;
    // The values of a row taken by Mensagem, one per field. Safe on other
    // threads while the cursor stays open (no blob is read).
    void LeMensagem(const unsigned char* mensagem, std::vector<TValor>& valores) const;

protected:
    const TValor& ValorAtual(int campo) const override;
    void AoDesconectar() override;
    void AntesDeLiberar() override { Close(); }

private:
    void LeBloco();
    void TerminaLeitura(bool ok);

    struct TLeitura;
    std::unique_ptr<TLeitura> FLeitura;
    int QtdBloco() const { return Bruto ? FQtdBrutas : int(FBloco.size()); }
    const unsigned char* LinhaBruta() const;

    std::vector<std::vector<TValor>> FBloco;
    std::vector<unsigned char> FBrutas;  // Bruto: the block's messages one after the other
    int FQtdBrutas = 0;
    mutable std::vector<TValor> FValoresBrutos;  // Bruto: the values of the row FPosValores
    mutable std::vector<bool> FLidosBrutos;      // which of them were built
    mutable int FPosValores = -1;
    int FPosBloco = -1;
    int FRecNo = 0;
    int FLidas = 0;
};

// Statements of one job kept by their text, each prepared once on the first
// use and given new values on every use; freed with the object. A query or
// a cursor (TFBQuery, TFBCursor).
template <class TConsulta>
class TConsultasPreparadas {
public:
    explicit TConsultasPreparadas(TFBConexao* conexao) : FConexao(conexao) {}

    TConsulta& operator()(const QString& sql)
    {
        std::shared_ptr<TConsulta>& q = FItens[sql];
        if (!q) {
            q = std::make_shared<TConsulta>(FConexao);
            q->SetSQL(sql);
            q->SetTransaction(FTransacao);
        }
        if (!q->Prepared())
            q->Prepare();
        return *q;
    }
    void Clear() { FItens.clear(); }
    // The transaction every statement runs in, those made later too; none
    // (the default): each in a short transaction of its own.
    void SetTransaction(TFBTransacao* transacao)
    {
        FTransacao = transacao;
        for (const auto& q : std::as_const(FItens))
            q->SetTransaction(transacao);
    }

private:
    TFBConexao* FConexao;
    TFBTransacao* FTransacao = nullptr;
    QHash<QString, std::shared_ptr<TConsulta>> FItens;
};
