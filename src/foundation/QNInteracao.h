#pragma once
// The one way core code talks to the user. The program installs the Qt
// implementation at start-up; tests install a scripted responder. Core code
// never includes a widget header.
//
// Threads. The seam belongs to the interface thread (the thread of the
// application object):
// - every call of IInteracao and of a progress window is made there, except
//   ProcessaMensagens, which any thread may call (off the interface thread it
//   does nothing);
// - Interacao() may be called on any thread: a thread with a forwarder
//   installed (TEncaminhaInteracao) gets it, every other one the program's
//   implementation;
// - a worker thread talks to the user only through its forwarder, which runs
//   each call on the interface thread, in order, and waits for those that
//   must be done before the worker goes on (TInteracaoEncaminhada); the
//   interface thread must keep processing events meanwhile (its event loop, a
//   modal box, or ProcessaMensagens in a waiting loop), or the worker waits
//   for ever;
// - the handler of SetAoCancelar runs on the interface thread; while the
//   handler of a worker's window runs (its question open), the calls that
//   workers forward wait (TPausaEncaminhadas);
// - InstalaInteracao is called on the interface thread while no worker uses
//   the seam.
// A long job started from the interface thread runs on a task of the kit
// through ExecutaForaDaInterface, which keeps the interface thread in its
// event loop meanwhile.
// The Qt implementation and the scripted responder refuse a call made on
// another thread (see theirs).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>

enum class TTipoMensagem { Erro, Informacao, Confirmacao, Aviso };

enum class TTipoArquivo { Abrir, Salvar, Pasta };

// A progress window as the core sees it. The window calls the handler given
// to SetAoCancelar when the user presses its Cancelar button; the logic of the
// question and the flags stays with the caller (TClaGauge). Fecha ends the
// window for its caller: it may stay a moment on screen, but calls nothing
// back after it.
class IJanelaProgresso {
public:
    virtual ~IJanelaProgresso() = default;
    virtual void Mostra(const QString& caption, const QString& mensagem) = 0;
    virtual void SetMensagem(const QString& mensagem) = 0;
    // The count's label and the bar's position, 0 to 100; a negative
    // position: the bar runs without one (the maximum is not known yet).
    virtual void SetContagem(const QString& texto, int percentual) = 0;
    virtual void SetBotaoCancelarVisivel(bool visivel) = 0;
    virtual void SetAoCancelar(std::function<void()> handler) = 0;
    virtual void Esconde() = 0;
    virtual void Fecha() = 0;
};

class IInteracao {
public:
    virtual ~IInteracao() = default;

    // Modal box with one OK button (Erro, Informacao, Aviso).
    virtual void Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto) = 0;
    // Modal Yes/No question, Yes the default, Esc answers No.
    virtual bool Pergunta(const QString& titulo, const QString& texto) = 0;
    // File or folder choice; empty text when the user cancels.
    virtual QString EscolheArquivo(TTipoArquivo tipo, const QString& titulo,
                                   const QString& inicial, const QString& filtro) = 0;
    // Free text asked to the user; false when cancelled.
    virtual bool PedeTexto(const QString& titulo, const QString& rotulo, QString& valor) = 0;
    virtual void Ampulheta(bool ligada) = 0;
    virtual void ProcessaMensagens() = 0;
    virtual std::unique_ptr<IJanelaProgresso> CriaProgresso() = 0;
    // Opens a file with the desktop's program for it; false when nothing opened it.
    virtual bool AbreNoShell(const QString& caminho) = 0;
};

// Where a file or folder chooser opens, for the name its field holds (a
// file, a folder, a bare name or nothing): the folder of that name when it is
// a full path to a folder that exists, other than the program's Temp folder
// (which holds only the program's own proposals); else the last folder chosen
// in this run (GuardaPastaEscolhida) while it exists; else the user's home.
// The answer keeps the name's file part (none for TTipoArquivo::Pasta).
QString InicioDaEscolha(TTipoArquivo tipo, const QString& inicial);
// Records the folder of a choice: the folder itself for TTipoArquivo::Pasta,
// the file's folder otherwise. An empty choice (cancelled) changes nothing.
void GuardaPastaEscolhida(TTipoArquivo tipo, const QString& escolhido);
// Forgets the last folder chosen (tests).
void EsquecePastaEscolhida();

// The calling thread's implementation: its forwarder when one is installed,
// else the installed one (never null: a silent one answering No is there
// until the program or a test installs its own).
IInteracao& Interacao();
// Installs an implementation (not owned) and returns the previous one.
IInteracao* InstalaInteracao(IInteracao* nova);

// True on the thread of the application object, and while there is none.
bool NaThreadDaInterface();

// Runs f on the interface thread and returns what it returns: at once on the
// interface thread, else queued to it, in the order the calls were made,
// while the calling thread waits (an exception thrown by f is thrown again
// here).
void ChamaNaThreadDaInterface(const std::function<void()>& f);
template <typename F>
auto ExecutaNaThreadDaInterface(F&& f) -> decltype(f())
{
    if constexpr (std::is_void_v<decltype(f())>)
        ChamaNaThreadDaInterface(f);
    else {
        decltype(f()) r {};
        ChamaNaThreadDaInterface([&] { r = f(); });
        return r;
    }
}

// Queues f to the interface thread, in order with the calls of
// ChamaNaThreadDaInterface, and goes on without waiting (runs it at once on
// the interface thread): for what answers nothing and need not be done
// before the caller goes on, such as a redraw. Queued, an exception of f is
// dropped.
void PostaNaThreadDaInterface(std::function<void()> f);

// Made on the interface thread around something that must not see the
// workers' windows change under it (a question of a Cancelar): while one
// lives, the calls that workers forward to the interface thread wait, and
// then run in their order. Elsewhere it does nothing.
class TPausaEncaminhadas {
public:
    TPausaEncaminhadas();
    ~TPausaEncaminhadas();
    TPausaEncaminhadas(const TPausaEncaminhadas&) = delete;
    TPausaEncaminhadas& operator=(const TPausaEncaminhadas&) = delete;

private:
    bool FAtiva;
};
// The handler of a worker's window: runs under a TPausaEncaminhadas (an
// empty one stays empty).
std::function<void()> SobPausaEncaminhadas(std::function<void()> handler);

// Runs f on a stage of the process's pool (QNTarefas.h) with a forwarder
// installed there, and waits for it in a local event loop: the interface
// thread goes on painting its windows, answering their buttons and running
// the worker's forwarded calls meanwhile. Answers what f answers; an
// exception thrown by f is thrown again here. Off the interface thread, or
// without an application object, f simply runs on the calling thread.
void ChamaForaDaInterface(const std::function<void()>& f);
template <typename F>
auto ExecutaForaDaInterface(F&& f) -> decltype(f())
{
    if constexpr (std::is_void_v<decltype(f())>)
        ChamaForaDaInterface(f);
    else {
        decltype(f()) r {};
        ChamaForaDaInterface([&] { r = f(); });
        return r;
    }
}

// The seam of a worker thread: every call, and every call of the progress
// windows it makes, runs on the interface thread on the implementation
// installed there, in the order made. The worker waits for the calls that
// answer something and for a window's Fecha; a window's other calls are
// queued without waiting, of its redraws (SetContagem, SetMensagem) the
// latest passing over earlier ones not yet shown. A Cancelar pressed in a
// window thus reaches the worker's loop a moment later, and surely before
// its next call that waits. ProcessaMensagens does nothing.
// On the interface thread itself it calls straight through.
class TInteracaoEncaminhada : public IInteracao {
public:
    void Mensagem(TTipoMensagem tipo, const QString& titulo, const QString& texto) override;
    bool Pergunta(const QString& titulo, const QString& texto) override;
    QString EscolheArquivo(TTipoArquivo tipo, const QString& titulo, const QString& inicial,
                           const QString& filtro) override;
    bool PedeTexto(const QString& titulo, const QString& rotulo, QString& valor) override;
    void Ampulheta(bool ligada) override;
    void ProcessaMensagens() override;
    std::unique_ptr<IJanelaProgresso> CriaProgresso() override;
    bool AbreNoShell(const QString& caminho) override;
};

// Made on a worker thread: while it lives, Interacao() on that thread answers
// a forwarder to the interface thread.
class TEncaminhaInteracao {
public:
    TEncaminhaInteracao();
    ~TEncaminhaInteracao();
    TEncaminhaInteracao(const TEncaminhaInteracao&) = delete;
    TEncaminhaInteracao& operator=(const TEncaminhaInteracao&) = delete;

private:
    TInteracaoEncaminhada FEncaminhada;
    IInteracao* FAnterior;
};
