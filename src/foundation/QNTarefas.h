#pragma once
// Work off the interface thread: the process's pool of threads, tasks with a
// stop token and a future, the group that owns the tasks it starts, and a
// bounded ordered queue between producers and a consumer.
//
// Two kinds of task:
// - a stage (Inicia): work that may wait for other work (a reader feeding a
//   writer, a consumer of a queue, a loop over shared items). It gets a
//   thread at once: an idle one of the pool, else a new one, up to
//   TPoolTarefas::MaxThreads. Stages that wait for each other therefore
//   never wait for a free thread, however many are in flight.
// - a computation (Calcula): a short piece of work that never waits for
//   another task (a block deflated). Computations run in the order sent on
//   Nucleos() threads of their own, below the stages (nice 5): the stages
//   read and write what they work on.
// Threads are kept idle for the next task when their task ends.
//
// A task is a callable taking a std::stop_token (the group's) or nothing; an
// exception it throws comes back through its future. Tasks talk to the user
// only through a forwarder (TEncaminhaInteracao, QNInteracao.h).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

class TPoolTarefas {
public:
    static constexpr int MaxThreads = 1024;  // stages in flight at once, at most

    // The process's pool: Nucleos() is the machine's thread count, set once.
    static TPoolTarefas& Processo();

    explicit TPoolTarefas(int nucleos);
    ~TPoolTarefas();  // lets every task sent end, then ends its threads
    TPoolTarefas(const TPoolTarefas&) = delete;
    TPoolTarefas& operator=(const TPoolTarefas&) = delete;

    // Raw sending (the groups use these): f must not throw.
    // A stage starts at once; std::system_error when MaxThreads are busy.
    void EnviaEtapa(std::function<void()> f);
    void EnviaCalculo(std::function<void()> f);

    int Nucleos() const { return FNucleos; }
    int Threads() const;  // started so far (stage and computation threads)

private:
    void TrabalhaEtapas();
    void TrabalhaCalculos();

    const int FNucleos;
    mutable std::mutex FTrava;
    std::condition_variable FEtapa, FCalculo;
    std::deque<std::function<void()>> FEtapas, FCalculos;
    std::vector<std::thread> FThreads;
    int FOciosas = 0;    // stage threads waiting for a task
    int FAcordadas = 0;  // of them, woken for a task not yet taken
    int FOcupadas = 0;   // stage threads running a task
    bool FCalculosIniciados = false;
    bool FFim = false;
};

// The owner of the tasks it starts: its destructor asks them to stop (their
// stop token) and waits for every one, so that a task never outlives what
// it uses, whatever the order of the members around it. A class whose tasks
// use its other members calls Termina() first in its destructor, or
// declares the group after them.
class TGrupoTarefas {
public:
    explicit TGrupoTarefas(TPoolTarefas& pool = TPoolTarefas::Processo());
    ~TGrupoTarefas();  // Termina()
    TGrupoTarefas(const TGrupoTarefas&) = delete;
    TGrupoTarefas& operator=(const TGrupoTarefas&) = delete;

    // A stage: on a thread at once (see above).
    template <class F>
    auto Inicia(F&& f)
    {
        return Envia(true, std::forward<F>(f));
    }
    // A computation: in order, on the pool's computing threads.
    template <class F>
    auto Calcula(F&& f)
    {
        return Envia(false, std::forward<F>(f));
    }

    void PedeParada() { FParada.request_stop(); }
    bool ParadaPedida() const { return FParada.stop_requested(); }
    std::stop_token Token() const { return FParada.get_token(); }
    // Waits for every task started (their errors stay in their futures).
    void Espera();
    // PedeParada, then Espera. The group may start tasks again afterwards,
    // with a new stop token.
    void Termina();

private:
    template <class F>
    auto Envia(bool etapa, F&& f)
    {
        using TFuncao = std::decay_t<F>;
        constexpr bool comToken = std::is_invocable_v<TFuncao&, std::stop_token>;
        using R = std::conditional_t<comToken, std::invoke_result<TFuncao&, std::stop_token>,
                                     std::invoke_result<TFuncao&>>::type;
        auto promessa = std::make_shared<std::promise<R>>();
        std::future<R> futuro = promessa->get_future();
        Comeca();
        // the callable goes before the group counts the task ended: what it
        // holds never outlives the group's wait
        auto tarefa = [this, promessa, funcao = std::make_shared<TFuncao>(std::forward<F>(f)), token = Token()]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    if constexpr (comToken)
                        (*funcao)(token);
                    else
                        (*funcao)();
                    promessa->set_value();
                } else {
                    if constexpr (comToken)
                        promessa->set_value((*funcao)(token));
                    else
                        promessa->set_value((*funcao)());
                }
            } catch (...) {
                promessa->set_exception(std::current_exception());
            }
            funcao.reset();
            promessa.reset();
            Acaba();
        };
        try {
            if (etapa)
                FPool.EnviaEtapa(std::function<void()>(std::move(tarefa)));
            else
                FPool.EnviaCalculo(std::function<void()>(std::move(tarefa)));
        } catch (...) {
            Acaba();
            throw;
        }
        return futuro;
    }
    void Comeca();
    void Acaba();

    TPoolTarefas& FPool;
    std::stop_source FParada;
    std::mutex FTrava;
    std::condition_variable FAcabou;
    int FEmCurso = 0;
};

// What finishes a job after it has answered, while the program goes on
// (deleting a large work file, giving memory back): a stage of the
// process's pool (done at once when no thread can be had, as it is called
// from scope guards that must not raise); its exceptions are dropped.
// EsperaArremates waits for all of it: the program calls it before a job
// that meets what that work touches, and before it ends.
void Arremata(std::function<void()> trabalho);
void EsperaArremates();

// A bounded queue between producers and one consumer, taken in order. Items
// are numbered 0, 1, 2... in the order they are put (Poe), or by the
// producer (PoeNaOrdem, for producers that finish out of order); the
// consumer takes them by number. Item n waits to go in while the consumer
// has not yet taken item n - limite, so that at most limite items are held
// and the one the consumer needs can always go in.
//
// The first error stored (Falha) wins: it wakes everyone, puts are refused
// from then on and Tira throws it. A stop (Para, or the stop token given to
// a call) wakes the waiting calls too: puts answer false, Tira nothing.
template <class T>
class TFilaOrdenada {
public:
    explicit TFilaOrdenada(size_t limite) : FLimite(limite < 1 ? 1 : limite) {}

    // False when the queue was stopped or failed (the item is dropped).
    bool Poe(T item, std::stop_token st = {})
    {
        std::unique_lock<std::mutex> t(FTrava);
        return Coloca(t, FNumerados++, std::move(item), st);
    }
    bool PoeNaOrdem(uint64_t n, T item, std::stop_token st = {})
    {
        std::unique_lock<std::mutex> t(FTrava);
        return Coloca(t, n, std::move(item), st);
    }
    // No more items: once those put are taken (up to the first missing
    // number), Tira answers nothing.
    void Fecha()
    {
        std::lock_guard<std::mutex> t(FTrava);
        FFechada = true;
        FItem.notify_all();
    }
    // No more items, and an error in their place: the consumer takes the
    // items put before it, then gets the error (unlike Falha, which stops
    // everyone at once).
    void Fecha(std::exception_ptr erro)
    {
        std::lock_guard<std::mutex> t(FTrava);
        FFechada = true;
        if (!FErroNoFim)
            FErroNoFim = std::move(erro);
        FItem.notify_all();
    }
    // The next item in order; nothing at the end or on a stop; the error
    // stored is thrown.
    std::optional<T> Tira(std::stop_token st = {})
    {
        std::unique_lock<std::mutex> t(FTrava);
        const bool pronto = FItem.wait(t, st, [this] {
            return FErro || FParada || (!FItens.empty() && FItens.front()) || FFechada;
        });
        if (FErro)
            std::rethrow_exception(FErro);
        if (pronto && !FParada && FFechada && FErroNoFim && (FItens.empty() || !FItens.front()))
            std::rethrow_exception(FErroNoFim);
        if (!pronto || FParada || FItens.empty() || !FItens.front())
            return std::nullopt;
        std::optional<T> item = std::move(FItens.front());
        FItens.pop_front();
        ++FProximo;
        FEspaco.notify_all();
        return item;
    }
    void Falha(std::exception_ptr erro)
    {
        std::lock_guard<std::mutex> t(FTrava);
        if (!FErro)
            FErro = std::move(erro);
        Acorda();
    }
    void Para()
    {
        std::lock_guard<std::mutex> t(FTrava);
        FParada = true;
        Acorda();
    }
    std::exception_ptr Erro() const
    {
        std::lock_guard<std::mutex> t(FTrava);
        return FErro;
    }
    // Stopped or failed.
    bool Encerrada() const
    {
        std::lock_guard<std::mutex> t(FTrava);
        return FParada || FErro;
    }

private:
    bool Coloca(std::unique_lock<std::mutex>& t, uint64_t n, T&& item, const std::stop_token& st)
    {
        const bool cabe = FEspaco.wait(t, st, [this, n] { return FErro || FParada || n < FProximo + FLimite; });
        if (!cabe || FErro || FParada || n < FProximo)
            return false;
        const size_t lugar = size_t(n - FProximo);
        if (FItens.size() <= lugar)
            FItens.resize(lugar + 1);
        FItens[lugar] = std::move(item);
        if (lugar == 0)
            FItem.notify_all();
        return true;
    }
    void Acorda()
    {
        FItem.notify_all();
        FEspaco.notify_all();
    }

    const size_t FLimite;
    mutable std::mutex FTrava;
    std::condition_variable_any FItem, FEspaco;
    std::deque<std::optional<T>> FItens;  // from number FProximo on
    uint64_t FProximo = 0;                // the next the consumer takes
    uint64_t FNumerados = 0;              // the next Poe gives
    bool FFechada = false, FParada = false;
    std::exception_ptr FErro;
    std::exception_ptr FErroNoFim;  // of Fecha(erro)
};
