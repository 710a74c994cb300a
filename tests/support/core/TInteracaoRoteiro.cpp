/*
 * A scripted IInteracao installed while the object lives: boxes and questions are recorded in
 * Registros, answers come in order from one queue of QVariants, and the progress windows it
 * creates write to the owner's Progresso and may run their cancel handler at a chosen redraw.
 * Every entry point first checks that it runs on the interface thread. EmThreadTrabalhadora runs
 * work on another thread while the calling thread runs an event loop to answer it.
 */
#include "TInteracaoRoteiro.h"

#include <QEventLoop>
#include <gtest/gtest.h>
#include <thread>

// The seam belongs to the interface thread: a call from another one fails
// the running test, is not recorded and gets the empty answer.
bool ChamadaNaInterface(const char* chamada)
{
    // Off that thread ADD_FAILURE marks the test failed but lets it go on.
    if (NaThreadDaInterface())
        return true;
    ADD_FAILURE() << chamada << " chamada fora da thread da interface";
    return false;
}

class TJanelaProgressoRoteiro : public IJanelaProgresso {
public:
    explicit TJanelaProgressoRoteiro(TInteracaoRoteiro& dono) : FDono(dono) {}
    void Mostra(const QString& caption, const QString& mensagem) override
    {
        if (!ChamadaNaInterface("IJanelaProgresso::Mostra"))
            return;
        // Two lines per show, caption then message, before AoMostrar sees the caption.
        FDono.Progresso << QStringLiteral("caption:") + caption << QStringLiteral("mensagem:") + mensagem;
        if (FDono.AoMostrar)
            FDono.AoMostrar(caption);
    }
    void SetMensagem(const QString& mensagem) override
    {
        if (ChamadaNaInterface("IJanelaProgresso::SetMensagem"))
            FDono.Progresso << QStringLiteral("mensagem:") + mensagem;
    }
    void SetContagem(const QString& texto, int percentual) override
    {
        if (!ChamadaNaInterface("IJanelaProgresso::SetContagem"))
            return;
        FDono.Progresso << QStringLiteral("contagem:%1 (%2%)").arg(texto).arg(percentual);
        // Counts redraws per window; with CancelaProgressoNaAtualizacao(3) the third call here
        // runs the handler, and FCancelaEm goes back to 0 so that no later redraw or window
        // cancels again. A window with no handler leaves FCancelaEm set.
        ++FRedesenhos;
        if (FDono.FCancelaEm > 0 && FRedesenhos == FDono.FCancelaEm && FAoCancelar) {
            FDono.FCancelaEm = 0;
            FAoCancelar();
        }
    }
    void SetBotaoCancelarVisivel(bool visivel) override
    {
        if (ChamadaNaInterface("IJanelaProgresso::SetBotaoCancelarVisivel"))
            FDono.Progresso << QStringLiteral("cancelar:%1").arg(visivel ? 1 : 0);
    }
    void SetAoCancelar(std::function<void()> handler) override
    {
        if (ChamadaNaInterface("IJanelaProgresso::SetAoCancelar"))
            FAoCancelar = std::move(handler);
    }
    void Esconde() override
    {
        if (ChamadaNaInterface("IJanelaProgresso::Esconde"))
            FDono.Progresso << QStringLiteral("escondida");
    }
    void Fecha() override
    {
        if (ChamadaNaInterface("IJanelaProgresso::Fecha"))
            FDono.Progresso << QStringLiteral("fechada");
    }

private:
    TInteracaoRoteiro& FDono;
    std::function<void()> FAoCancelar;
    int FRedesenhos = 0;
};

// Keeps what was installed before, to put it back in the destructor, so that nested objects
// restore in reverse order.
TInteracaoRoteiro::TInteracaoRoteiro() { FAnterior = InstalaInteracao(this); }

TInteracaoRoteiro::~TInteracaoRoteiro() { InstalaInteracao(FAnterior); }

QStringList TInteracaoRoteiro::Textos() const
{
    QStringList r;
    for (const auto& reg : Registros)
        r << reg.Texto;
    return r;
}

QString TInteracaoRoteiro::Ultimo() const { return Registros.isEmpty() ? QString() : Registros.last().Texto; }

void TInteracaoRoteiro::Limpa()
{
    Registros.clear();
    Progresso.clear();
    // The queued answers go too, so that leftovers do not answer the next step's questions.
    FRespostas.clear();
    FaltouResposta = 0;
}

void TInteracaoRoteiro::Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto)
{
    if (ChamadaNaInterface("IInteracao::Mensagem"))
        Registros.append({tipo, titulo, texto});
}

bool TInteracaoRoteiro::Pergunta(const QString& titulo, const QString& texto)
{
    if (!ChamadaNaInterface("IInteracao::Pergunta"))
        return false;
    Registros.append({TTipoMensagem::Confirmacao, titulo, texto});
    // With no answer queued the question is still recorded, counted in FaltouResposta and answered
    // with RespostaPadrao.
    if (FRespostas.isEmpty()) {
        ++FaltouResposta;
        return RespostaPadrao;
    }
    // One queue serves Pergunta, EscolheArquivo and PedeTexto, so answers must be queued in call
    // order; a queued text converts through QVariant::toBool.
    return FRespostas.dequeue().toBool();
}

QString TInteracaoRoteiro::EscolheArquivo(TTipoArquivo, const QString& titulo, const QString&, const QString&)
{
    if (!ChamadaNaInterface("IInteracao::EscolheArquivo"))
        return {};
    if (FRespostas.isEmpty()) {
        ++FaltouResposta;
        return {};
    }
    return FRespostas.dequeue().toString();
}

bool TInteracaoRoteiro::PedeTexto(const QString&, const QString&, QString& valor)
{
    if (!ChamadaNaInterface("IInteracao::PedeTexto"))
        return false;
    if (FRespostas.isEmpty()) {
        ++FaltouResposta;
        return false;
    }
    const QVariant r = FRespostas.dequeue();
    // A queued bool is the dialog's result with valor untouched, so Responde(false) is a cancel; a
    // text sets valor and answers true.
    if (r.typeId() == QMetaType::Bool)
        return r.toBool();
    valor = r.toString();
    return true;
}

void TInteracaoRoteiro::Ampulheta(bool ligada)
{
    // Only turning it on is counted.
    if (ChamadaNaInterface("IInteracao::Ampulheta") && ligada)
        ++Ampulhetas;
}

std::unique_ptr<IJanelaProgresso> TInteracaoRoteiro::CriaProgresso()
{
    // The window is made even off the interface thread; the failure is only recorded.
    ChamadaNaInterface("IInteracao::CriaProgresso");
    // The window keeps a reference to this object and must not outlive it.
    return std::make_unique<TJanelaProgressoRoteiro>(*this);
}

bool TInteracaoRoteiro::AbreNoShell(const QString& caminho)
{
    if (!ChamadaNaInterface("IInteracao::AbreNoShell"))
        return false;
    AbertosNoShell << caminho;
    return ShellAbre;
}

void EmThreadTrabalhadora(const std::function<void()>& trabalho)
{
    QEventLoop laco;
    std::thread t([&] {
        trabalho();
        // The quit is posted to the calling thread and runs once laco.exec handles events, even
        // when the work ended before exec began.
        QMetaObject::invokeMethod(&laco, [&laco] { laco.quit(); }, Qt::QueuedConnection);
    });
    laco.exec();
    // Joined after the loop ends; posting the quit is the worker's last step.
    t.join();
}
