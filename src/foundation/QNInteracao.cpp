#include "QNInteracao.h"

#include "QNClaGauge.h"
#include "QNClaPath.h"
#include "QNTarefas.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace {

class TJanelaProgressoMuda : public IJanelaProgresso {
public:
    void Mostra(const QString&, const QString&) override {}
    void SetMensagem(const QString&) override {}
    void SetContagem(const QString&, int) override {}
    void SetBotaoCancelarVisivel(bool) override {}
    void SetAoCancelar(std::function<void()>) override {}
    void Esconde() override {}
    void Fecha() override {}
};

// Until something else is installed: shows nothing and answers No.
class TInteracaoMuda : public IInteracao {
public:
    void Mensagem(TTipoMensagem, const QString&, const QString&) override {}
    bool Pergunta(const QString&, const QString&) override { return false; }
    QString EscolheArquivo(TTipoArquivo, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    bool PedeTexto(const QString&, const QString&, QString&) override { return false; }
    void Ampulheta(bool) override {}
    void ProcessaMensagens() override {}
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override
    {
        return std::make_unique<TJanelaProgressoMuda>();
    }
    bool AbreNoShell(const QString&) override { return false; }
};

TInteracaoMuda muda;
IInteracao* atual = &muda;
thread_local IInteracao* daThread = nullptr;

// The workers' calls that reached the interface thread while a pause lived,
// in order, and the pauses living (interface thread only). A call arriving
// while some wait goes behind them.
int pausas = 0;
std::deque<std::function<void()>> adiadas;
bool rodandoAdiadas = false;

void RodaAdiadas()
{
    if (rodandoAdiadas)
        return;
    rodandoAdiadas = true;
    while (pausas == 0 && !adiadas.empty()) {
        const std::function<void()> f = std::move(adiadas.front());
        adiadas.pop_front();
        f();
    }
    rodandoAdiadas = false;
}

void RodaOuAdia(std::function<void()> f)
{
    if (pausas > 0 || rodandoAdiadas || !adiadas.empty())
        adiadas.push_back(std::move(f));
    else
        f();
}

// A worker's call waiting for the interface thread.
struct TChamada {
    std::mutex Trava;
    std::condition_variable Feita;
    bool Pronta = false;
    std::exception_ptr Erro;
};

// A worker's window: made, worked and freed on the interface thread, in the
// order of the worker's calls. A window asked for by a job whose cancel is
// already confirmed (its request waited behind the question, or came after
// it) is not made: the job stops at its next check, and nothing opens after
// the clerk's Sim. The worker waits only for Fecha (after it
// the window calls nothing back); its other calls are queued, and of its
// redraws (SetMensagem, SetContagem) the interface thread shows the last
// given, passing over earlier ones not yet shown (they would not have been
// painted).
class TJanelaProgressoEncaminhada : public IJanelaProgresso {
public:
    TJanelaProgressoEncaminhada()
    {
        PostaNaThreadDaInterface([e = FEstado] {
            if (!TRetemCancelamento::Cancelado())
                e->Janela = atual->CriaProgresso();
        });
    }
    ~TJanelaProgressoEncaminhada() override
    {
        PostaNaThreadDaInterface([e = FEstado] { e->Janela.reset(); });
    }

    void Mostra(const QString& caption, const QString& mensagem) override
    {
        NaJanela([caption, mensagem](IJanelaProgresso& j) { j.Mostra(caption, mensagem); });
    }
    void SetMensagem(const QString& mensagem) override
    {
        Redesenha([&](TRedesenho& r) { r.Mensagem = mensagem; });
    }
    void SetContagem(const QString& texto, int percentual) override
    {
        Redesenha([&](TRedesenho& r) {
            r.Contagem = texto;
            r.Percentual = percentual;
        });
    }
    void SetBotaoCancelarVisivel(bool visivel) override
    {
        NaJanela([visivel](IJanelaProgresso& j) { j.SetBotaoCancelarVisivel(visivel); });
    }
    // the worker's window stays as it is while its question is open
    void SetAoCancelar(std::function<void()> handler) override
    {
        NaJanela([h = SobPausaEncaminhadas(std::move(handler))](IJanelaProgresso& j) { j.SetAoCancelar(h); });
    }
    void Esconde() override
    {
        NaJanela([](IJanelaProgresso& j) { j.Esconde(); });
    }
    void Fecha() override
    {
        ChamaNaThreadDaInterface([this] {
            if (FEstado->Janela)
                FEstado->Janela->Fecha();
        });
    }

private:
    struct TRedesenho {
        std::optional<QString> Mensagem;
        std::optional<QString> Contagem;
        int Percentual = 0;
    };
    struct TEstado {
        std::unique_ptr<IJanelaProgresso> Janela;  // on the interface thread only
        std::mutex Trava;
        TRedesenho Pendente;
        bool Agendado = false;  // a redraw is queued
    };

    // f on the interface thread, after the calls made before; nothing when
    // the window could not be made.
    void NaJanela(std::function<void(IJanelaProgresso&)> f)
    {
        PostaNaThreadDaInterface([e = FEstado, f = std::move(f)] {
            if (e->Janela)
                f(*e->Janela);
        });
    }
    template <class F>
    void Redesenha(F muda)
    {
        {
            std::lock_guard<std::mutex> t(FEstado->Trava);
            muda(FEstado->Pendente);
            if (FEstado->Agendado && !NaThreadDaInterface())
                return;
            FEstado->Agendado = true;
        }
        NaJanela([e = FEstado](IJanelaProgresso& j) {
            TRedesenho r;
            {
                std::lock_guard<std::mutex> t(e->Trava);
                std::swap(r, e->Pendente);
                e->Agendado = false;
            }
            if (r.Mensagem)
                j.SetMensagem(*r.Mensagem);
            if (r.Contagem)
                j.SetContagem(*r.Contagem, r.Percentual);
        });
    }

    const std::shared_ptr<TEstado> FEstado = std::make_shared<TEstado>();
};

QString ultimaPasta;

bool PastaExiste(const QString& pasta) { return QDir::isAbsolutePath(pasta) && QFileInfo(pasta).isDir(); }

bool MesmaPasta(const QString& a, const QString& b)
{
    const QString x = QFileInfo(a).canonicalFilePath();
    return !x.isEmpty() && x == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString InicioDaEscolha(TTipoArquivo tipo, const QString& inicial)
{
    const QString texto = inicial.trimmed();
    QString pasta, nome;
    if (tipo == TTipoArquivo::Pasta) {
        pasta = texto;
    } else if (texto.contains(u'/')) {
        pasta = QFileInfo(texto).path();
        nome = QFileInfo(texto).fileName();
    } else {
        nome = texto;
    }
    if (!PastaExiste(pasta) || MesmaPasta(pasta, TClaPath::GetTemp()))
        pasta = PastaExiste(ultimaPasta) ? ultimaPasta : QDir::homePath();
    pasta = QDir::cleanPath(pasta);
    return nome.isEmpty() ? pasta : QDir(pasta).filePath(nome);
}

void GuardaPastaEscolhida(TTipoArquivo tipo, const QString& escolhido)
{
    if (escolhido.isEmpty())
        return;
    ultimaPasta = tipo == TTipoArquivo::Pasta ? QFileInfo(escolhido).absoluteFilePath()
                                              : QFileInfo(escolhido).absolutePath();
}

void EsquecePastaEscolhida() { ultimaPasta.clear(); }

IInteracao& Interacao() { return daThread ? *daThread : *atual; }

IInteracao* InstalaInteracao(IInteracao* nova)
{
    IInteracao* anterior = atual;
    atual = nova ? nova : &muda;
    return anterior;
}

bool NaThreadDaInterface()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void ChamaNaThreadDaInterface(const std::function<void()>& f)
{
    if (NaThreadDaInterface()) {
        f();
        return;
    }
    const auto c = std::make_shared<TChamada>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [c, &f] {
            RodaOuAdia([c, &f] {
                try {
                    f();
                } catch (...) {
                    c->Erro = std::current_exception();
                }
                std::lock_guard<std::mutex> t(c->Trava);
                c->Pronta = true;
                c->Feita.notify_one();
            });
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> t(c->Trava);
    c->Feita.wait(t, [&c] { return c->Pronta; });
    if (c->Erro)
        std::rethrow_exception(c->Erro);
}

void PostaNaThreadDaInterface(std::function<void()> f)
{
    if (NaThreadDaInterface()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [f = std::move(f)]() mutable {
            RodaOuAdia([f = std::move(f)] {
                try {
                    f();
                } catch (...) {
                }
            });
        },
        Qt::QueuedConnection);
}

TPausaEncaminhadas::TPausaEncaminhadas() : FAtiva(QCoreApplication::instance() && NaThreadDaInterface())
{
    if (FAtiva)
        ++pausas;
}

TPausaEncaminhadas::~TPausaEncaminhadas()
{
    if (FAtiva && --pausas == 0 && !adiadas.empty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { RodaAdiadas(); }, Qt::QueuedConnection);
}

std::function<void()> SobPausaEncaminhadas(std::function<void()> handler)
{
    if (!handler)
        return handler;
    return [h = std::move(handler)] {
        TPausaEncaminhadas pausa;
        h();
    };
}

void ChamaForaDaInterface(const std::function<void()>& f)
{
    if (!QCoreApplication::instance() || !NaThreadDaInterface()) {
        f();
        return;
    }
    QEventLoop laco;
    std::atomic<bool> acabou = false;
    TGrupoTarefas grupo;
    std::future<void> fim = grupo.Inicia([&f, &laco, &acabou] {
        const auto acorda = qScopeGuard([&laco, &acabou] {
            acabou = true;
            QMetaObject::invokeMethod(&laco, [&laco] { laco.quit(); }, Qt::QueuedConnection);
        });
        TEncaminhaInteracao encaminha;
        f();
    });
    laco.exec();
    // the application's end stops every loop at once: the events go on
    // being processed until f ends
    while (!acabou)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    fim.get();
}

// A forwarder calls the implementation installed for the program, never a
// thread's own: on the interface thread it calls straight through.
void TInteracaoEncaminhada::Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto)
{
    ChamaNaThreadDaInterface([&] { atual->Mensagem(tipo, titulo, texto); });
}

bool TInteracaoEncaminhada::Pergunta(const QString& titulo, const QString& texto)
{
    return ExecutaNaThreadDaInterface([&] { return atual->Pergunta(titulo, texto); });
}

QString TInteracaoEncaminhada::EscolheArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                                              const QString& filtro)
{
    return ExecutaNaThreadDaInterface([&] { return atual->EscolheArquivo(tipo, titulo, inicial, filtro); });
}

bool TInteracaoEncaminhada::PedeTexto(const QString& titulo, const QString& rotulo, QString& valor)
{
    return ExecutaNaThreadDaInterface([&] { return atual->PedeTexto(titulo, rotulo, valor); });
}

void TInteracaoEncaminhada::Ampulheta(bool ligada)
{
    ChamaNaThreadDaInterface([&] { atual->Ampulheta(ligada); });
}

void TInteracaoEncaminhada::ProcessaMensagens()
{
    if (NaThreadDaInterface())
        atual->ProcessaMensagens();
}

std::unique_ptr<IJanelaProgresso> TInteracaoEncaminhada::CriaProgresso()
{
    if (NaThreadDaInterface())
        return atual->CriaProgresso();
    return std::make_unique<TJanelaProgressoEncaminhada>();
}

bool TInteracaoEncaminhada::AbreNoShell(const QString& caminho)
{
    return ExecutaNaThreadDaInterface([&] { return atual->AbreNoShell(caminho); });
}

TEncaminhaInteracao::TEncaminhaInteracao() : FAnterior(daThread) { daThread = &FEncaminhada; }

TEncaminhaInteracao::~TEncaminhaInteracao() { daThread = FAnterior; }
