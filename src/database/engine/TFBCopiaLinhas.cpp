#include "TFBCopiaLinhas.h"

#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "TFBInterno.h"
#include "TParametro.h"

#include <QScopeGuard>

#include <ibase.h>

#include <vector>

namespace {

// Rows read ahead on a thread of their own, in blocks, while the calling
// thread inserts the rows read before.
constexpr unsigned LinhasPorBloco = 256;
constexpr size_t BlocosEmUso = 4;

struct TBloco {
    std::vector<unsigned char> Dados;
    unsigned Linhas = 0;
};

// The request that stores each message it receives as a row of the table:
// the message declares the SELECT's columns as the engine sends them (each
// with its null flag), so a row read goes to the store as it stands.
std::vector<unsigned char> BlrGravacao(Firebird::IMessageMetadata* linha, const QString& tabela,
                                       const QStringList& colunas)
{
    TStatusFB st;
    std::vector<unsigned char> blr;
    const auto byte = [&blr](unsigned v) { blr.push_back(static_cast<unsigned char>(v)); };
    const auto palavra = [&byte](unsigned v) {
        byte(v & 0xFF);
        byte((v >> 8) & 0xFF);
    };
    // a name as the catalogue holds it (metadata are UTF-8)
    const auto nome = [&](const QString& n) {
        const QByteArray b = n.toUtf8();
        if (b.isEmpty() || b.size() > 63)
            throw EDatabaseError(QStringLiteral("Nome inválido na cópia direta: ") + n);
        byte(unsigned(b.size()));
        for (const char c : b)
            byte(static_cast<unsigned char>(c));
    };
    const unsigned n = linha->getCount(&st);
    st.Verifica();
    byte(blr_version5);
    byte(blr_begin);
    byte(blr_message);
    byte(0);
    palavra(2 * n);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned tipo = linha->getType(&st, i) & ~1u;
        const int escala = linha->getScale(&st, i);
        const unsigned tamanho = linha->getLength(&st, i);
        const unsigned charset = linha->getCharSet(&st, i);
        st.Verifica();
        switch (tipo) {
        case SQL_VARYING:
            byte(blr_varying2);
            palavra(charset);
            palavra(tamanho);
            break;
        case SQL_TEXT:
            byte(blr_text2);
            palavra(charset);
            palavra(tamanho);
            break;
        case SQL_SHORT: byte(blr_short); byte(static_cast<unsigned char>(escala)); break;
        case SQL_LONG: byte(blr_long); byte(static_cast<unsigned char>(escala)); break;
        case SQL_INT64: byte(blr_int64); byte(static_cast<unsigned char>(escala)); break;
        case SQL_FLOAT: byte(blr_float); break;
        case SQL_DOUBLE: byte(blr_double); break;
        case SQL_TYPE_DATE: byte(blr_sql_date); break;
        case SQL_TYPE_TIME: byte(blr_sql_time); break;
        case SQL_TIMESTAMP: byte(blr_timestamp); break;
        case SQL_BOOLEAN: byte(blr_bool); break;
        default: throw EDatabaseError(QStringLiteral("Cópia direta de um tipo de coluna não previsto: %1").arg(tipo));
        }
        byte(blr_short);  // its null flag
        byte(0);
    }
    byte(blr_loop);
    byte(blr_receive);
    byte(0);
    byte(blr_store);
    byte(blr_relation);
    nome(tabela);
    byte(0);  // context
    byte(blr_begin);
    for (unsigned i = 0; i < n; ++i) {
        byte(blr_assignment);
        byte(blr_parameter2);
        byte(0);
        palavra(2 * i);
        palavra(2 * i + 1);
        byte(blr_field);
        byte(0);
        nome(colunas[qsizetype(i)]);
    }
    byte(blr_end);
    byte(blr_end);
    byte(blr_eoc);
    return blr;
}

}  // namespace

struct TFBCopiaLinhas::TDados {
    TFBConexao& Origem;
    TFBConexao& Destino;
    TFBTransacao& Transacao;
    // declared in the order they must go: the cursor before its statement
    // and both before the reading's transaction
    TTransacaoFB Leitura;
    TRefFB<Firebird::IStatement> Select;
    TRefFB<Firebird::IRequest> Gravacao;  // waits for the next row between two sends
    TRefFB<Firebird::IMessageMetadata> Linha;
    TRefFB<Firebird::IResultSet> Cursor;
    unsigned Tamanho = 0;  // of a row's message

    // the reading stage and what it shares with the calling one: blocks
    // read go to Lidos in order, emptied ones come back through Livres
    std::unique_ptr<TFilaOrdenada<TBloco>> Lidos, Livres;
    TBloco Atual;  // being inserted
    unsigned PosAtual = 0;
    bool Lendo = false;
    TGrupoTarefas Leitor;

    TDados(TFBConexao& origem, TFBConexao& destino, TFBTransacao& transacao)
        : Origem(origem), Destino(destino), Transacao(transacao)
    {
    }

    void Le(std::stop_token st)
    {
        for (;;) {
            std::optional<TBloco> bloco = Livres->Tira(st);
            if (!bloco)
                return;
            bool fim = false;
            try {
                TStatusFB status;
                bloco->Linhas = 0;
                while (bloco->Linhas < LinhasPorBloco) {
                    if (Cursor->fetchNext(&status, bloco->Dados.data() + size_t(bloco->Linhas) * Tamanho)
                        != Firebird::IStatus::RESULT_OK) {
                        status.Verifica();
                        // the last row: the reading ends here
                        Cursor.reset();
                        ConfirmaTransacaoFB(Leitura);
                        fim = true;
                        break;
                    }
                    ++bloco->Linhas;
                }
            } catch (...) {
                // the rows read before go in first; the error is raised on
                // the inserting side after them, as a database error
                std::exception_ptr erro = std::current_exception();
                try {
                    throw;
                } catch (const Exception& e) {
                    erro = std::make_exception_ptr(EDatabaseError(e.Message()));
                } catch (...) {
                }
                if (bloco->Linhas == 0 || Lidos->Poe(std::move(*bloco), st))
                    Lidos->Fecha(erro);
                return;
            }
            if (!Lidos->Poe(std::move(*bloco), st))
                return;
            if (fim) {
                Lidos->Fecha();
                return;
            }
        }
    }

    // The next row read, nullptr at the end; the reading's error raised.
    unsigned char* Proxima()
    {
        while (PosAtual >= Atual.Linhas) {
            if (!Atual.Dados.empty())
                Livres->Poe(std::move(Atual));
            Atual = {};
            PosAtual = 0;
            std::optional<TBloco> lido = Lidos->Tira();
            if (!lido)
                return nullptr;
            Atual = std::move(*lido);
        }
        return Atual.Dados.data() + size_t(PosAtual++) * Tamanho;
    }
};

TFBCopiaLinhas::TFBCopiaLinhas(TFBConexao& origem, TFBConexao& destino, TFBTransacao& transacao)
    : F(std::make_unique<TDados>(origem, destino, transacao))
{
}

TFBCopiaLinhas::~TFBCopiaLinhas()
{
    try {
        Fecha();
    } catch (...) {
    }
}

void TFBCopiaLinhas::Abre(const QString& select, const QString& tabela, const QStringList& colunas)
{
    Fecha();
    auto falha = qScopeGuard([this] { Fecha(); });
    TStatusFB st;
    Firebird::IAttachment* origem = AnexoDe(F->Origem);
    F->Leitura = IniciaTransacaoFB(origem, true);
    const QByteArray textoSelect = AnalisaSQL(select).Texto;
    F->Select.reset(origem->prepare(&st, F->Leitura.get(), unsigned(textoSelect.size()), textoSelect.constData(), 3,
                                    Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.Verifica();
    F->Linha.reset(F->Select->getOutputMetadata(&st));
    st.Verifica();
    const unsigned n = F->Linha->getCount(&st);
    for (unsigned i = 0; i < n; ++i)
        if ((F->Linha->getType(&st, i) & ~1u) == SQL_BLOB)
            throw EDatabaseError(QStringLiteral("Cópia direta com coluna blob: ") + select);
    F->Tamanho = F->Linha->getMessageLength(&st);
    st.Verifica();
    if (qsizetype(n) != colunas.size())
        throw EDatabaseError(QStringLiteral("A cópia lê %1 colunas e grava %2").arg(n).arg(colunas.size()));

    // the store waits for its first row from the start
    const std::vector<unsigned char> blr = BlrGravacao(F->Linha.get(), tabela, colunas);
    Firebird::IAttachment* destino = AnexoDe(F->Destino);
    F->Gravacao.reset(destino->compileRequest(&st, unsigned(blr.size()), blr.data()));
    st.Verifica();
    F->Gravacao->start(&st, TransacaoDe(F->Transacao, F->Destino), 0);
    st.Verifica();

    F->Cursor.reset(F->Select->openCursor(&st, F->Leitura.get(), nullptr, nullptr, F->Linha.get(), 0));
    st.Verifica();
    F->Lidos = std::make_unique<TFilaOrdenada<TBloco>>(BlocosEmUso);
    F->Livres = std::make_unique<TFilaOrdenada<TBloco>>(BlocosEmUso);
    for (size_t i = 0; i < BlocosEmUso; ++i)
        F->Livres->Poe({std::vector<unsigned char>(size_t(F->Tamanho) * LinhasPorBloco), 0});
    F->Leitor.Inicia([d = F.get()](std::stop_token st) { d->Le(st); });
    F->Lendo = true;
    falha.dismiss();
}

qint64 TFBCopiaLinhas::Copia(qint64 n)
{
    if (!F->Lendo)
        return 0;
    auto falha = qScopeGuard([this] { Fecha(); });
    TStatusFB st;
    qint64 copiadas = 0;
    while (copiadas < n) {
        unsigned char* linha = F->Proxima();
        if (!linha) {
            F->Gravacao.reset();  // the last row went: the store ends
            break;
        }
        F->Gravacao->send(&st, 0, 0, F->Tamanho, linha);
        st.Verifica();
        ++copiadas;
    }
    falha.dismiss();
    return copiadas;
}

void TFBCopiaLinhas::Fecha()
{
    if (F->Lendo) {
        F->Leitor.Termina();
        F->Lendo = false;
    }
    F->Lidos.reset();
    F->Livres.reset();
    F->Atual = {};
    F->PosAtual = 0;
    F->Cursor.reset();
    F->Select.reset();
    F->Gravacao.reset();
    F->Linha.reset();
    F->Leitura.reset();
}
