#include "TFBCopiaLinhas.h"

#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "TFBInterno.h"
#include "TParametro.h"

#include <QScopeGuard>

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

}  // namespace

struct TFBCopiaLinhas::TDados {
    TFBConexao& Origem;
    TFBConexao& Destino;
    TFBTransacao& Transacao;
    // declared in the order they must go: the cursor before its statement
    // and both before the reading's transaction
    TTransacaoFB Leitura;
    TRefFB<Firebird::IStatement> Select;
    TRefFB<Firebird::IStatement> Insert;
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

void TFBCopiaLinhas::Abre(const QString& select, const QString& insert)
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
    const unsigned colunas = F->Linha->getCount(&st);
    for (unsigned i = 0; i < colunas; ++i)
        if ((F->Linha->getType(&st, i) & ~1u) == SQL_BLOB)
            throw EDatabaseError(QStringLiteral("Cópia direta com coluna blob: ") + select);
    F->Tamanho = F->Linha->getMessageLength(&st);
    st.Verifica();

    Firebird::IAttachment* destino = AnexoDe(F->Destino);
    const QByteArray textoInsert = AnalisaSQL(insert).Texto;
    F->Insert.reset(destino->prepare(&st, TransacaoDe(F->Transacao, F->Destino), unsigned(textoInsert.size()),
                                     textoInsert.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.Verifica();
    const TRefFB<Firebird::IMessageMetadata> parametros(F->Insert->getInputMetadata(&st));
    st.Verifica();
    const unsigned n = parametros->getCount(&st);
    st.Verifica();
    if (n != colunas)
        throw EDatabaseError(QStringLiteral("A cópia lê %1 colunas e grava %2").arg(colunas).arg(n));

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
    Firebird::ITransaction* tra = TransacaoDe(F->Transacao, F->Destino);
    qint64 copiadas = 0;
    while (copiadas < n) {
        unsigned char* linha = F->Proxima();
        if (!linha)
            break;
        F->Insert->execute(&st, tra, F->Linha.get(), linha, nullptr, nullptr);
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
    F->Insert.reset();
    F->Linha.reset();
    F->Leitura.reset();
}
