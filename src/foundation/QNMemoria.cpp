#include "QNMemoria.h"

#include <malloc.h>

namespace {

constexpr int LimiteBlocoProprio = 1 << 20;
constexpr int LimiteFimLivre = 4 << 20;

}  // namespace

void ConfiguraAlocador()
{
    mallopt(M_MMAP_THRESHOLD, LimiteBlocoProprio);
    mallopt(M_TRIM_THRESHOLD, LimiteFimLivre);
}

void DevolveMemoria() { malloc_trim(0); }
