/*
 * Writes one declaration file, either directly or through a background stage. Text arrives by
 * Linha, Bytes or Peca and gathers in FPendente up to 1 MiB. Descarrega then passes it to Envia,
 * which writes it on the calling thread through TEscritaDireta, or queues it as a part that a
 * TGravacaoEmFundo task writes in order. The TGravacaoEmFundo is shared by the files of a run: it
 * bounds their queued bytes, keeps the first stage failure for writers and Espera to rethrow, and
 * abandons the queues on a stop request. Abre picks the mode from what EmFundo set beforehand.
 * While a capture buffer is set, Bytes collects into it instead.
 */
#include "TArquivoDeclaracao.h"

#include "QNAnsi.h"
#include "QNMemoria.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "TDeflateParalelo.h"
#include "TEscritaDireta.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>

namespace {

// Bytes gathered before they go to the file: a line at a time would be a
// system call each where direct writes are refused.
constexpr qsizetype TamPendente = 1 << 20;
// What bounds a file's parts not yet written is their bytes
// (TGravacaoEmFundo::LimiteBytes), not their count.
constexpr size_t PartesEmFundo = size_t(1) << 30;

EInOutError ErroDeGravacao(const QString& nome, int erro)
{
    return EInOutError(erro, QStringLiteral("Erro ao gravar o arquivo ") + nome + QStringLiteral(": ") +
                                 SysErrorMessage(erro));
}

}  // namespace

TGravacaoEmFundo::TGravacaoEmFundo(std::stop_token parar, TBuffersGrandes* buffers) : FBuffers(buffers)
{
    // If the stop was already requested, Abandona runs at once, in this constructor.
    FParar.emplace(std::move(parar), [this] { Abandona(); });
}

TGravacaoEmFundo::~TGravacaoEmFundo()
{
    // The callback is removed first, so a stop requested during teardown no longer reaches this
    // object while the tasks end.
    FParar.reset();
    FTarefas.Termina();
}

void TGravacaoEmFundo::Abandona()
{
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FAbandonada = true;
    }
    // This wakes writers blocked in Reserva, which then return false.
    FEspaco.notify_all();
    // the stages leave their queues at once
    FTarefas.PedeParada();
}

bool TGravacaoEmFundo::Reserva(qsizetype bytes)
{
    std::unique_lock<std::mutex> trava(FTrava);
    // The limit is checked before adding, so the queued total can pass LimiteBytes by one part.
    FEspaco.wait(trava, [&] { return FErro || FAbandonada || FBytes < LimiteBytes; });
    if (FErro)
        std::rethrow_exception(FErro);
    if (FAbandonada)
        return false;
    FBytes += bytes;
    return true;
}

void TGravacaoEmFundo::Libera(qsizetype bytes)
{
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FBytes -= bytes;
    }
    FEspaco.notify_all();
}

void TGravacaoEmFundo::Falhou(std::exception_ptr erro)
{
    {
        std::lock_guard<std::mutex> trava(FTrava);
        // Only the first failure is kept.
        if (!FErro)
            FErro = std::move(erro);
    }
    FEspaco.notify_all();
}

void TGravacaoEmFundo::Espera()
{
    std::exception_ptr erro;
    // Every task is waited for, even after a failure, and the first exception is rethrown once all
    // have ended.
    for (std::future<void>& f : FArquivos) {
        try {
            f.get();
        } catch (...) {
            if (!erro)
                erro = std::current_exception();
        }
    }
    FArquivos.clear();
    if (erro)
        std::rethrow_exception(erro);
}

// ---------------------------------------------------------------------------

TArquivoDeclaracao::TArquivoDeclaracao() = default;

TArquivoDeclaracao::~TArquivoDeclaracao()
{
    // Only the queue is closed here. The stage ends with the parts already queued, and Fecha is
    // what sends FPendente.
    if (FFila)
        FFila->Fecha();
}

void TArquivoDeclaracao::EmFundo(TGravacaoEmFundo* fundo)
{
    if (FFila)
        std::exchange(FFila, nullptr)->Fecha();
    FFundo = fundo;
}

bool TArquivoDeclaracao::Abre(const QString& nome)
{
    FDeflate.reset();
    FEscrita.reset();
    if (FFila)
        std::exchange(FFila, nullptr)->Fecha();
    FPendente.resize(0);
    FArquivo = std::make_unique<QFile>();
    FNome = nome;
    if (!ReescreveArquivo(*FArquivo, nome))
        return false;
    if (!FFundo) {
        FPendente.reserve(TamPendente);
        FEscrita = std::make_unique<TEscritaDireta>(FArquivo->handle());
        return true;
    }
    // The gathering buffer comes from the shared pool unless the one already held is large enough.
    if (FPendente.capacity() < TamPendente)
        FPendente = TomaBuffer(FFundo->FBuffers, TamPendente);
    // the stage writes the parts in order and closes the file; a failure
    // stops the queue, so that the next part given raises it
    FFila = std::make_shared<TFila>(PartesEmFundo);
    // FArquivo moves into the task, so Aberto recognises an open background file by FFila alone.
    FFundo->FArquivos.push_back(FFundo->FTarefas.Inicia(
        [fundo = FFundo, fila = FFila, arquivo = std::shared_ptr<QFile>(std::move(FArquivo)),
         nome](std::stop_token parar) {
            const auto fecha = qScopeGuard([&] { arquivo->close(); });
            try {
                TEscritaDireta escrita(arquivo->handle(), fundo->FBuffers);
                bool ok = true;
                while (ok) {
                    std::optional<QByteArray> bytes = fila->Tira(parar);
                    if (!bytes)
                        break;
                    ok = escrita.Escreve(bytes->constData(), bytes->size());
                    // errno is saved across Libera and DevolveBuffer, so the exception reports the
                    // write's own error.
                    const int erro = errno;
                    fundo->Libera(bytes->size());
                    DevolveBuffer(fundo->FBuffers, std::move(*bytes));
                    errno = erro;
                }
                if (!ok || !escrita.Conclui())
                    throw ErroDeGravacao(nome, errno);
            } catch (...) {
                // the writer learns of it at its next bytes
                const std::exception_ptr erro = std::current_exception();
                fila->Falha(erro);
                // Falhou also wakes writers blocked in Reserva so they rethrow the error. The
                // rethrow below stores it in the future that Espera reads.
                fundo->Falhou(erro);
                throw;
            }
        }));
    return true;
}

bool TArquivoDeclaracao::Aberto() const { return FFila || (FArquivo && FArquivo->isOpen()); }

void TArquivoDeclaracao::Falhou(int erro) { throw ErroDeGravacao(FNome, erro); }

void TArquivoDeclaracao::Envia(QByteArray bytes)
{
    if (FFila) {
        // False means the run was abandoned, and the bytes are dropped without an error.
        if (!FFundo->Reserva(bytes.size()))
            return;
        if (!FFila->Poe(std::move(bytes))) {
            if (const std::exception_ptr erro = FFila->Erro())
                std::rethrow_exception(erro);
            Falhou(EIO);
        }
        return;
    }
    if (!FEscrita)
        Falhou(EBADF);
    if (!FEscrita->Escreve(bytes.constData(), bytes.size()))
        Falhou(errno);
}

void TArquivoDeclaracao::Descarrega()
{
    if (FPendente.isEmpty())
        return;
    if (FFila) {
        // The whole buffer goes to the queue and a fresh pooled one replaces it; the stage returns
        // the sent buffer to the pool.
        Envia(std::exchange(FPendente, TomaBuffer(FFundo->FBuffers, TamPendente)));
        return;
    }
    const auto esvazia = qScopeGuard([this] { FPendente.resize(0); });  // keeps its room
    Envia(FPendente);
}

void TArquivoDeclaracao::Grava(const QByteArray& bytes)
{
    // Say 900 KiB are pending and 200 KiB arrive. Together they reach 1 MiB, so the 900 KiB are
    // sent and the 200 KiB start the next batch.
    if (FPendente.size() + bytes.size() < TamPendente) {
        FPendente += bytes;
        return;
    }
    Descarrega();
    // a large text goes as it is
    if (bytes.size() < TamPendente)
        FPendente += bytes;
    else
        Envia(bytes);
}

void TArquivoDeclaracao::Linha(const QString& texto)
{
    QByteArray bytes = StrToAnsi(texto);
    bytes += "\r\n";
    Bytes(bytes);
}

void TArquivoDeclaracao::Bytes(const QByteArray& bytes)
{
    if (FCaptura) {
        // FCheio is called before a text would push a non-empty capture past the limit. An empty
        // capture takes a text of any size, and the check after appending then calls FCheio.
        if (FCheio && !FCaptura->isEmpty() && FCaptura->size() + bytes.size() > FLimiteCaptura)
            FCheio();
        const qsizetype tamanho = FCaptura->size() + bytes.size();
        if (FBuffersCaptura && tamanho > FCaptura->capacity() && tamanho >= TBuffersGrandes::Minimo
            && tamanho <= FLimiteCaptura) {
            // a text of a few hundred kilobytes, as most instances, does
            // not hold the room of a whole part
            constexpr qsizetype Medio = 4 * TBuffersGrandes::Minimo;
            QByteArray maior = FBuffersCaptura->Toma(tamanho <= Medio ? qMin(Medio, FLimiteCaptura) : FLimiteCaptura);
            maior.append(FCaptura->constData(), FCaptura->size());
            FBuffersCaptura->Devolve(std::exchange(*FCaptura, std::move(maior)));
        }
        *FCaptura += bytes;
        if (FCheio && FCaptura->size() >= FLimiteCaptura)
            FCheio();
        return;
    }
    Grava(bytes);
    // The same bytes also go to the deflate stream when one is attached.
    if (FDeflate)
        FDeflate->Acrescenta(bytes);
}

void TArquivoDeclaracao::Peca(const std::shared_ptr<TPecaDeflate>& peca)
{
    Grava(peca->Texto());
    if (FDeflate)
        FDeflate->Acrescenta(peca);
}

void TArquivoDeclaracao::Fecha()
{
    // A file that was never opened, or is already closed, is left alone.
    if (!Aberto())
        return;
    if (FFila) {
        // The queue closes even if the last flush throws.
        const auto fecha = qScopeGuard([this] { std::exchange(FFila, nullptr)->Fecha(); });
        Descarrega();
        return;
    }
    // The writer is released and the file closed even when the flush or Conclui fails.
    const auto fecha = qScopeGuard([this] {
        FPendente.clear();
        FEscrita.reset();
        FArquivo->close();
    });
    Descarrega();
    if (!FEscrita->Conclui())
        Falhou(errno);
}
