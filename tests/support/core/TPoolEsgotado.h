#pragma once
// The process's pool of threads with none to give while the object lives:
// every stage thread it may run (TPoolTarefas::MaxThreads) is held busy, so
// that a stage started meanwhile is refused with std::system_error, as where
// the system has no thread left to give.

#include "QNTarefas.h"

#include <condition_variable>
#include <mutex>

class TPoolEsgotado {
public:
    TPoolEsgotado();
    ~TPoolEsgotado();  // lets the held threads go and waits for them
    TPoolEsgotado(const TPoolEsgotado&) = delete;
    TPoolEsgotado& operator=(const TPoolEsgotado&) = delete;

private:
    std::mutex FTrava;
    std::condition_variable FSolta;
    bool FSolto = false;  // the held threads may go
    TGrupoTarefas FGrupo;  // first to go: waits for the held threads
};
