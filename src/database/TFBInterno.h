#pragma once
// Inside of the data-access layer: the client interfaces. Only the layer's own
// .cpp files include this header; its callers never see a client type.

#include <firebird/Interface.h>

#include <QString>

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

// Short transactions: read committed, record versions, no wait (a conflict
// is an error at once, never a wait on ourselves).
Firebird::ITransaction* IniciaTransacaoFB(Firebird::IAttachment* att, bool somenteLeitura);
// Commits; on failure rolls back and raises.
void ConfirmaTransacaoFB(Firebird::ITransaction*& tra);
// Rolls back quietly (used on the way out of an error).
void DesfazTransacaoFB(Firebird::ITransaction*& tra);

class TFBConexao;
class TFBTransacao;

struct TFBConexaoDados {
    QString Arquivo;
    Firebird::IAttachment* Anexo = nullptr;
};

struct TFBTransacaoDados {
    Firebird::ITransaction* Tra = nullptr;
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
// one of its own (read-only for reading) committed at once. For preparing
// only (usaExplicitaInativa false), an explicit transaction that is not
// active is left alone and a short one is used.
struct TContextoFB {
    Firebird::IAttachment* Anexo = nullptr;
    Firebird::ITransaction* Tra = nullptr;
    bool Propria = false;
};
TContextoFB AbreContextoFB(TFBConexao& conexao, TFBTransacao* explicita, bool somenteLeitura,
                           bool usaExplicitaInativa = true);
// Commits (ok) or rolls back a transaction of its own; leaves an explicit one.
void FechaContextoFB(TContextoFB& ctx, bool ok);

// One prepared statement with its input and output messages.
class TFBInstrucao {
public:
    TFBInstrucao() = default;
    ~TFBInstrucao();
    TFBInstrucao(const TFBInstrucao&) = delete;
    TFBInstrucao& operator=(const TFBInstrucao&) = delete;

    void Prepara(const TContextoFB& ctx, const QByteArray& texto);
    bool Preparada() const { return FStmt != nullptr; }
    bool TemCursor() const;
    void Libera();

    // Builds the input message from the values, one per "?" in order.
    void MontaEntrada(const TContextoFB& ctx, const std::vector<const TValor*>& valores);
    qint64 Executa(const TContextoFB& ctx);  // rows affected
    Firebird::IResultSet* AbreCursor(const TContextoFB& ctx);

    const QList<TDefCampo>& DefsSaida() const { return FDefs; }
    unsigned TamanhoSaida() const { return FTamSaida; }
    void LeLinha(const TContextoFB& ctx, const unsigned char* buffer, std::vector<TValor>& linha) const;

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
    void LeDeclaracoes();

    Firebird::IStatement* FStmt = nullptr;
    std::vector<TColuna> FDeclEntrada;
    Firebird::IMessageMetadata* FDeclMeta = nullptr;
    Firebird::IMessageMetadata* FEntrada = nullptr;
    std::vector<TAssinatura> FAssinatura;
    std::vector<TColuna> FColEntrada;
    std::vector<unsigned char> FBufEntrada;
    Firebird::IMessageMetadata* FSaida = nullptr;
    std::vector<TColuna> FColSaida;
    unsigned FTamSaida = 0;
    QList<TDefCampo> FDefs;
};
