/*
 * Implements the progress object and a counted hold on the global cancel flag. The constructor
 * gets a window from Interacao(), clears VarGlobal.IsCancelado unless a hold lives, and installs a
 * Cancelar handler. Atualiza adds up the work and redraws only every FMaxStep units. Cancelar runs
 * from the handler under the shared guard's mutex. Finaliza, run by the destructor, fills the bar,
 * closes the window, marks the guard dead and copies the cancel state to
 * VarGlobal.GaugeIsCancelado.
 */
#include "QNClaGauge.h"

#include "QNVar.h"

#include <QLocale>

namespace {
// Number of living TRetemCancelamento objects; atomic so holds made and dropped on different
// threads keep an exact count.
std::atomic<int> Retencoes = 0;
} // namespace

TRetemCancelamento::TRetemCancelamento() { ++Retencoes; }

TRetemCancelamento::~TRetemCancelamento() { --Retencoes; }

bool TRetemCancelamento::Ativo() { return Retencoes > 0; }

bool TRetemCancelamento::Cancelado() { return Ativo() && VarGlobal.IsCancelado; }

TClaGauge::TClaGauge(int64_t nMax, const QString& sCaption, const QString& sMessage)
{
    FJanela = Interacao().CriaProgresso();
    if (!TRetemCancelamento::Ativo())
        VarGlobal.IsCancelado = false;
    FMaxValue = nMax;
    VarGlobal.GaugeIsCancelado = false;
    FMaxStep = PassoPara(nMax);
    // The handler holds its own copy of the guard, so the guard outlives the object. The question
    // is asked before locking, so the mutex is not held while it is open, and `this` is touched
    // only once Vivo is seen under the mutex.
    FJanela->SetAoCancelar([this, guarda = FGuarda] {
        if (!Interacao().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Cancela este processamento?")))
            return;
        std::lock_guard<std::mutex> trava(guarda->Trava);
        if (guarda->Vivo)  // the operation may have ended while the question was open
            Cancelar();
    });
    FJanela->SetBotaoCancelarVisivel(true);
    FJanela->Mostra(sCaption.isEmpty() ? QStringLiteral("Processando ...") : sCaption,
                    sMessage.isEmpty() ? QStringLiteral("Aguarde ...") : sMessage);
    // -1 for an unknown maximum makes a bar without a position; otherwise it starts empty.
    FJanela->SetContagem(QString(), nMax < 0 ? -1 : 0);
}

TClaGauge::~TClaGauge() { Finaliza(); }

// For example, a maximum of 5000 gives a step of 100, so about 50 redraws over the whole job.
int64_t TClaGauge::PassoPara(int64_t nMax)
{
    if (nMax <= 100)
        return 1;
    if (nMax <= 1000)
        return 10;
    if (nMax <= 10000)
        return 100;
    if (nMax <= 200000)
        return 1000;
    if (nMax <= 1000000)
        return 10000;
    return 100000;
}

QString TClaGauge::TextoContagem(int64_t contagem, int64_t maximo)
{
    // The Brazilian locale groups thousands with '.', so 1500 prints as "1.500".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (maximo < 0)
        return br.toString(qlonglong(contagem));
    return br.toString(qlonglong(contagem)) + QStringLiteral(" de ") + br.toString(qlonglong(maximo));
}

int TClaGauge::Percentual(int64_t contagem, int64_t maximo)
{
    if (maximo <= 0)
        return 0;
    // Long double keeps contagem * 100 from overflowing int64. For example, 1500 of 20000 gives
    // 7.5, truncated to 7, and the result is held to 0..100.
    const long double p = (long double)contagem / (long double)maximo * 100.0L;
    if (p >= 100)
        return 100;
    return p < 0 ? 0 : int(p);
}

void TClaGauge::Atualiza(int nSize)
{
    // Copies the window's atomic state, so the caller's loop sees a confirmed cancel at its next
    // Atualiza.
    FIsCancelado = FJanelaCancelada;
    FnStep += nSize;
    FAcumulador += nSize;
    // FnStep restarts at 0, not at its excess. With a step of 100 and nSize 1, the window is
    // redrawn every 100th call.
    if (FnStep >= FMaxStep && FJanela) {
        FnStep = 0;
        const QString texto = FSoPercentual ? QString() : TextoContagem(FAcumulador, FMaxValue);
        {
            // Cancelar reads FUltimoTexto from the handler under the same mutex.
            std::lock_guard<std::mutex> trava(FGuarda->Trava);
            FUltimoTexto = texto;
        }
        FJanela->SetContagem(texto, FMaxValue < 0 ? -1 : Percentual(FAcumulador, FMaxValue));
        // Lets the window repaint and delivers a pending Cancelar click.
        Interacao().ProcessaMensagens();
    }
}

void TClaGauge::SetMaximo(int64_t nMax)
{
    FMaxValue = nMax;
    FMaxStep = PassoPara(nMax);
    FAcumulador = 0;
    FnStep = 0;
}

void TClaGauge::SetVisibleButtonCancelar(bool bVisible)
{
    if (FJanela)
        FJanela->SetBotaoCancelarVisivel(bVisible);
    Interacao().ProcessaMensagens();
}

void TClaGauge::SetMensagem(const QString& sMessage)
{
    if (FJanela)
        FJanela->SetMensagem(sMessage);
}

void TClaGauge::AoCancelar(std::function<void()> acao)
{
    std::lock_guard<std::mutex> trava(FGuarda->Trava);
    FGuarda->AoCancelar = std::move(acao);
    // A cancel confirmed before the action was given runs it at once, still under the mutex.
    if (FJanelaCancelada && FGuarda->AoCancelar)
        FGuarda->AoCancelar();
}

// Under FGuarda->Trava, while the object lives.
void TClaGauge::Cancelar()
{
    VarGlobal.IsCancelado = true;
    FJanelaCancelada = true;
    if (FGuarda->AoCancelar)
        FGuarda->AoCancelar();
    if (FJanela) {
        // a closing window shows a full bar
        FJanela->SetContagem(FUltimoTexto, 100);
        FJanela->Esconde();
    }
}

void TClaGauge::Finaliza()
{
    if (!FJanela)
        return;
    // FIsCancelado reflects the window state as of the last Atualiza.
    if (!FIsCancelado)
        FJanela->SetContagem(FUltimoTexto, 100);
    Interacao().ProcessaMensagens();
    // Cancelar goes inert first: a cancel confirmed while it could be
    // pressed counts (a worker's window waits for its question to close)
    FJanela->Fecha();  // re-enables the form below; the window may stay a moment on screen
    {
        std::lock_guard<std::mutex> trava(FGuarda->Trava);
        // Once Vivo is cleared, a later handler does nothing. A handler already inside Cancelar
        // holds the mutex, so this waits for it to finish.
        FGuarda->Vivo = false;
    }
    FJanela.reset();
    VarGlobal.GaugeIsCancelado = FIsCancelado;
    Interacao().ProcessaMensagens();
}
