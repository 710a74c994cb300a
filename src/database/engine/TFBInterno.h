#pragma once
// Inside of the data-access layer: the client interfaces. Only the layer's own
// .cpp files include this header; its callers never see a client type.

#include <firebird/Interface.h>

#include <QString>

#include <memory>

Firebird::IMaster* MasterFB();
Firebird::IUtil* UtilFB();
Firebird::IProvider* ProvedorFB();

// Status of client calls. Verifica() raises EDatabaseError with the engine's
// message when the last call failed.
class TStatusFB {
public:
    TStatusFB();
    ~TStatusFB();
    TStatusFB(const TStatusFB&) = delete;
    TStatusFB& operator=(const TStatusFB&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &FWrapper; }
    bool Erro() const;
    QString Texto() const;  // lines joined by CR LF
    void Verifica();
    void Limpa() { FWrapper.init(); }

private:
    Firebird::IStatus* FStatus;
    Firebird::CheckStatusWrapper FWrapper;
};

// ---------------------------------------------------------------- holders

// How each kind of client handle goes when its holder lets it go: an
// attachment is detached, a transaction rolled back, a statement and a
// compiled request freed, a cursor and a blob being read closed, metadata
// released. When that fails the handle is only released; after the engine's
// shutdown nothing is done.
struct TFimFB {
    void operator()(Firebird::IAttachment* p) const;
    void operator()(Firebird::ITransaction* p) const;
    void operator()(Firebird::IStatement* p) const;
    void operator()(Firebird::IResultSet* p) const;
    void operator()(Firebird::IBlob* p) const;
    void operator()(Firebird::IRequest* p) const;
    void operator()(Firebird::IMessageMetadata* p) const { p->release(); }
    void operator()(Firebird::IMetadataBuilder* p) const { p->release(); }
    void operator()(Firebird::IXpbBuilder* p) const { p->dispose(); }
};

// A move-only owner of one client handle.
template <class T>
using TRefFB = std::unique_ptr<T, TFimFB>;

// A transaction that is rolled back unless it was committed.
using TTransacaoFB = TRefFB<Firebird::ITransaction>;

// Short transactions: read committed, record versions, no wait (a conflict
// is an error at once, never a wait on ourselves).
// semDesfazer: no undo log (isc_tpb_no_auto_undo), for long bulk writes.
TTransacaoFB IniciaTransacaoFB(Firebird::IAttachment* att, bool somenteLeitura, bool semDesfazer = false);
// Commits and lets the handle go. When the commit fails the handle stays
// held (and is rolled back when the holder lets it go) and EDatabaseError
// is raised.
void ConfirmaTransacaoFB(TTransacaoFB& tra);

class TFBConexao;
class TFBTransacao;

struct TFBConexaoDados {
    QString Arquivo;
    TRefFB<Firebird::IAttachment> Anexo;
    // the shared reading transaction (TLeituraPartilhada) and its holders
    TTransacaoFB Leitura;
    int Leitores = 0;
    unsigned PaginasCache = 0;  // 0: the engine's setting
};

struct TFBTransacaoDados {
    TTransacaoFB Tra;
    bool SemDesfazer = false;
};

// The attachment of a connection, made again when the connection was closed.
Firebird::IAttachment* AnexoDe(TFBConexao& conexao);
// The handle of an explicit transaction of that connection, started when it
// is not active.
Firebird::ITransaction* TransacaoDe(TFBTransacao& transacao, TFBConexao& conexao);

// ---------------------------------------------------------------- statements

#include "TDataSet.h"

#include <vector>

// Where a statement runs: the explicit transaction of the caller, or a short
// one of its own (read-only for reading), committed by Confirma and rolled
// back when the context goes unconfirmed. For preparing only
// (usaExplicitaInativa false), an explicit transaction that is not active is
// left alone and a short one is used.
struct TContextoFB {
    Firebird::IAttachment* Anexo = nullptr;
    Firebird::ITransaction* Tra = nullptr;
    TTransacaoFB Propria;

    // Commits a transaction of its own; leaves an explicit one.
    void Confirma();
};
TContextoFB AbreContextoFB(TFBConexao& conexao, TFBTransacao* explicita, bool somenteLeitura,
                           bool usaExplicitaInativa = true);

// One prepared statement with its input and output messages.
class TFBInstrucao {
public:
    TFBInstrucao() = default;
    ~TFBInstrucao() = default;
    TFBInstrucao(const TFBInstrucao&) = delete;
    TFBInstrucao& operator=(const TFBInstrucao&) = delete;

    void Prepara(const TContextoFB& ctx, const QByteArray& texto);
    bool Preparada() const { return FStmt != nullptr; }
    bool TemCursor() const;
    void Libera();
    // The engine's plan, its lines trimmed.
    QString Plano() const;

    // Builds the input message from the values, one per "?" in order.
    void MontaEntrada(const TContextoFB& ctx, const std::vector<const TValor*>& valores);
    void Executa(const TContextoFB& ctx);
    // Rows the last execution changed.
    qint64 LinhasAfetadas() const;
    // Whether a column of what the last execution returned is null.
    bool SaidaNula(int campo) const { return NuloDe(FBufSaida.data(), campo); }
    TRefFB<Firebird::IResultSet> AbreCursor(const TContextoFB& ctx);

    const QList<TDefCampo>& DefsSaida() const { return FDefs; }
    unsigned TamanhoSaida() const { return FTamSaida; }
    void LeLinha(const TContextoFB& ctx, const unsigned char* buffer, std::vector<TValor>& linha) const;
    // One column of an output message as a value.
    void LeValor(const TContextoFB& ctx, const unsigned char* buffer, int campo, TValor& v) const;
    bool NuloDe(const unsigned char* buffer, int campo) const;
    // A column of an output message as it stands: the bytes of a text, the
    // Julian day of a date (empty, 0 when null).
    QByteArrayView BytesDe(const unsigned char* buffer, int campo) const;
    qint64 DiaDe(const unsigned char* buffer, int campo) const;

private:
    struct TColuna {
        unsigned Tipo = 0, SubTipo = 0, Tamanho = 0, Offset = 0, OffsetNulo = 0, CharSet = 0;
        int Escala = 0;
    };
    struct TAssinatura {
        unsigned Tipo, SubTipo, Tamanho, CharSet;
        int Escala;
        bool operator==(const TAssinatura&) const = default;
    };
    // A column of a message: its kind, size, character set and places.
    static TColuna LeColuna(Firebird::IMessageMetadata* meta, unsigned i, TStatusFB& st);
    void LeDeclaracoes();

    TRefFB<Firebird::IStatement> FStmt;
    std::vector<TColuna> FDeclEntrada;
    TRefFB<Firebird::IMessageMetadata> FDeclMeta;
    TRefFB<Firebird::IMessageMetadata> FEntrada;
    std::vector<TAssinatura> FAssinatura;
    std::vector<TAssinatura> FAssinaturaNova;
    std::vector<QByteArray> FTextos;
    std::vector<qint64> FInteiros;
    std::vector<TColuna> FColEntrada;
    std::vector<unsigned char> FBufEntrada;
    TRefFB<Firebird::IMessageMetadata> FSaida;
    std::vector<TColuna> FColSaida;
    unsigned FTamSaida = 0;
    std::vector<unsigned char> FBufSaida;
    QList<TDefCampo> FDefs;
};
