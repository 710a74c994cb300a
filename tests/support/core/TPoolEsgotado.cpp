#include "TPoolEsgotado.h"

#include <system_error>

TPoolEsgotado::TPoolEsgotado()
{
    // Each stage sent takes a new thread or an idle one and holds it, so the
    // pool never has an idle thread again: it refuses a stage once
    // MaxThreads of them run, and every one sent after.
    for (;;) {
        try {
            FGrupo.Inicia([this] {
                std::unique_lock<std::mutex> t(FTrava);
                FSolta.wait(t, [this] { return FSolto; });
            });
        } catch (const std::system_error&) {
            return;
        }
    }
}

TPoolEsgotado::~TPoolEsgotado()
{
    {
        std::lock_guard<std::mutex> t(FTrava);
        FSolto = true;
    }
    FSolta.notify_all();
    FGrupo.Espera();
}
