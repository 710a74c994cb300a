/*
 * Runs the pool's two kinds of thread and the groups that count their tasks. EnviaEtapa gives a
 * stage to an idle stage thread or starts a new one. EnviaCalculo queues a computation for the
 * FNucleos calculation threads, which start on the first computation. Both kinds of thread share
 * FTrava, FFim and FThreads, which only grows until the destructor joins it. Arremata runs its
 * work as a stage of a function-local group; Comeca and Acaba count that group's tasks, so
 * EsperaArremates can wait for them.
 */
#include "QNTarefas.h"

#include <QThread>

#include <algorithm>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

TPoolTarefas& TPoolTarefas::Processo()
{
    static TPoolTarefas pool(std::max(1, QThread::idealThreadCount()));
    return pool;
}

TPoolTarefas::TPoolTarefas(int nucleos) : FNucleos(std::max(1, nucleos)) {}

TPoolTarefas::~TPoolTarefas()
{
    {
        std::lock_guard<std::mutex> t(FTrava);
        FFim = true;
    }
    FEtapa.notify_all();
    FCalculo.notify_all();
    for (std::thread& t : FThreads)
        t.join();
}

int TPoolTarefas::Threads() const
{
    std::lock_guard<std::mutex> t(FTrava);
    return int(FThreads.size());
}

void TPoolTarefas::EnviaEtapa(std::function<void()> f)
{
    std::unique_lock<std::mutex> t(FTrava);
    // an idle thread not yet claimed takes it, else a new one: a stage never
    // waits for a thread
    if (FOciosas > FAcordadas) {
        FEtapas.push_back(std::move(f));
        ++FAcordadas;
        t.unlock();
        FEtapa.notify_one();
        return;
    }
    if (FOcupadas >= MaxThreads)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "tarefas demais em curso");
    FEtapas.push_back(std::move(f));
    try {
        FThreads.emplace_back([this] { TrabalhaEtapas(); });
    } catch (...) {
        // The lock is still held, so no thread has taken the stage; removing it means a stage
        // whose sending threw is never run later.
        FEtapas.pop_back();
        throw;
    }
}

void TPoolTarefas::EnviaCalculo(std::function<void()> f)
{
    {
        std::lock_guard<std::mutex> t(FTrava);
        FCalculos.push_back(std::move(f));
        // The calculation threads all start together on the first computation; a pool that only
        // ever gets stages never has them.
        if (!FCalculosIniciados) {
            FCalculosIniciados = true;
            for (int i = 0; i < FNucleos; ++i)
                FThreads.emplace_back([this] { TrabalhaCalculos(); });
        }
    }
    FCalculo.notify_one();
}

void TPoolTarefas::TrabalhaEtapas()
{
    std::unique_lock<std::mutex> t(FTrava);
    for (;;) {
        if (!FEtapas.empty()) {
            std::function<void()> f = std::move(FEtapas.front());
            FEtapas.pop_front();
            ++FOcupadas;
            t.unlock();
            f();
            f = nullptr;  // what it holds goes before the thread is idle
            t.lock();
            --FOcupadas;
            continue;
        }
        if (FFim)
            return;
        ++FOciosas;
        // The wake may be spurious or come from the destructor's notify_all. FAcordadas drops
        // either way, never below zero, and the loop checks the queue again.
        FEtapa.wait(t);
        --FOciosas;
        if (FAcordadas > 0)
            --FAcordadas;
    }
}

void TPoolTarefas::TrabalhaCalculos()
{
    // below the stages, which read and write what the computations work on
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 5);
    std::unique_lock<std::mutex> t(FTrava);
    for (;;) {
        FCalculo.wait(t, [this] { return FFim || !FCalculos.empty(); });
        // An empty queue here means FFim is set: computations still queued when the destructor
        // runs are done first, and a thread returns only once none is left.
        if (FCalculos.empty())
            return;
        std::function<void()> f = std::move(FCalculos.front());
        FCalculos.pop_front();
        t.unlock();
        f();
        f = nullptr;
        t.lock();
    }
}

// ---------------------------------------------------------------------------

namespace {

// Naming Processo() here builds the pool first, and statics are destroyed in reverse order of
// construction, so this group's destructor waits for the finishing work while the pool's threads
// still exist.
struct TArremates {
    // the process's pool goes after this group
    TArremates() : Tarefas(TPoolTarefas::Processo()) {}
    TGrupoTarefas Tarefas;
};

TArremates& Arremates()
{
    static TArremates arremates;
    return arremates;
}

}  // namespace

void Arremata(std::function<void()> trabalho)
{
    auto tarefa = [trabalho = std::move(trabalho)] {
        try {
            trabalho();
        } catch (...) {
        }
    };
    try {
        Arremates().Tarefas.Inicia(tarefa);
    } catch (...) {
        tarefa();  // no thread to be had: here and now
    }
}

void EsperaArremates() { Arremates().Tarefas.Espera(); }

// ---------------------------------------------------------------------------

TGrupoTarefas::TGrupoTarefas(TPoolTarefas& pool) : FPool(pool) {}

TGrupoTarefas::~TGrupoTarefas() { Termina(); }

void TGrupoTarefas::Comeca()
{
    std::lock_guard<std::mutex> t(FTrava);
    ++FEmCurso;
}

void TGrupoTarefas::Acaba()
{
    std::lock_guard<std::mutex> t(FTrava);
    if (--FEmCurso == 0)
        FAcabou.notify_all();
}

void TGrupoTarefas::Espera()
{
    std::unique_lock<std::mutex> t(FTrava);
    FAcabou.wait(t, [this] { return FEmCurso == 0; });
}

void TGrupoTarefas::Termina()
{
    PedeParada();
    Espera();
    // A stop_source stays stopped once requested, so tasks started after Termina need a fresh one;
    // every task holding the old token has ended by this point.
    FParada = std::stop_source();
}
