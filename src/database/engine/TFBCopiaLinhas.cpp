#include "TFBCopiaLinhas.h"

#include "QNSysUtils.h"
#include "TFBInterno.h"
#include "TParametro.h"

#include <QScopeGuard>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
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

    // the reading thread and what it shares with the calling one
    std::thread Leitor;
    std::mutex Trava;
    std::condition_variable Sinal;
    std::deque<TBloco> Livres, Lidos;
    bool Fim = false;     // the reading ended (Erro: how)
    bool Parar = false;   // asked by Fecha
    QString Erro;
    TBloco Atual;         // being inserted
    unsigned PosAtual = 0;

    TDados(TFBConexao& origem, TFBConexao& destino, TFBTransacao& transacao)
        : Origem(origem), Destino(destino), Transacao(transacao)
    {
    }

    void Le()
    {
        for (;;) {
            TBloco bloco;
            {
                std::unique_lock<std::mutex> trava(Trava);
                Sinal.wait(trava, [this] { return Parar || !Livres.empty(); });
                if (Parar)
                    return;
                bloco = std::move(Livres.front());
                Livres.pop_front();
            }
            bool fim = false;
            QString erro;
            try {
                TStatusFB st;
                bloco.Linhas = 0;
                while (bloco.Linhas < LinhasPorBloco) {
                    if (Cursor->fetchNext(&st, bloco.Dados.data() + size_t(bloco.Linhas) * Tamanho)
                        != Firebird::IStatus::RESULT_OK) {
                        st.Verifica();
                        // the last row: the reading ends here
                        Cursor.reset();
                        ConfirmaTransacaoFB(Leitura);
                        fim = true;
                        break;
                    }
                    ++bloco.Linhas;
                }
            } catch (const Exception& e) {
                erro = e.Message();
                fim = true;
            }
            std::lock_guard<std::mutex> trava(Trava);
            Lidos.push_back(std::move(bloco));
            Fim = fim;
            Erro = erro;
            Sinal.notify_all();
            if (fim)
                return;
        }
    }

    // The next row read, nullptr at the end; the reading's error raised.
    unsigned char* Proxima()
    {
        while (PosAtual >= Atual.Linhas) {
            std::unique_lock<std::mutex> trava(Trava);
            if (!Atual.Dados.empty()) {
                Livres.push_back(std::move(Atual));
                Sinal.notify_all();
            }
            Atual = {};
            PosAtual = 0;
            Sinal.wait(trava, [this] { return !Lidos.empty() || Fim; });
            if (Lidos.empty()) {
                if (!Erro.isEmpty())
                    throw EDatabaseError(Erro);
                return nullptr;
            }
            Atual = std::move(Lidos.front());
            Lidos.pop_front();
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
    for (size_t i = 0; i < BlocosEmUso; ++i)
        F->Livres.push_back({std::vector<unsigned char>(size_t(F->Tamanho) * LinhasPorBloco), 0});
    F->Leitor = std::thread([d = F.get()] { d->Le(); });
    falha.dismiss();
}

qint64 TFBCopiaLinhas::Copia(qint64 n)
{
    if (!F->Leitor.joinable())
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
    if (F->Leitor.joinable()) {
        {
            std::lock_guard<std::mutex> trava(F->Trava);
            F->Parar = true;
            F->Sinal.notify_all();
        }
        F->Leitor.join();
    }
    F->Livres.clear();
    F->Lidos.clear();
    F->Atual = {};
    F->PosAtual = 0;
    F->Fim = F->Parar = false;
    F->Erro.clear();
    F->Cursor.reset();
    F->Select.reset();
    F->Insert.reset();
    F->Linha.reset();
    F->Leitura.reset();
}
