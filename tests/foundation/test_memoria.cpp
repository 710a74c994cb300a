// The allocator as the program sets it up at its start: a large block freed
// on a worker thread goes back to the system at once, also after a larger
// one was freed (which by default moves the bound up, so that the next large
// blocks stay in the thread's arena when freed).

#include "QNMemoria.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>

namespace {

void* volatile Bloco = nullptr;  // keeps the compiler from leaving out the blocks

void Usa(size_t tamanho)
{
    Bloco = std::malloc(tamanho);
    std::memset(Bloco, 1, tamanho);
}

void Solta()
{
    std::free(Bloco);
    Bloco = nullptr;
}

}  // namespace

TEST(Memoria, BlocoGrandeVoltaAoSistemaDepoisDeOutroMaior)
{
    ConfiguraAlocador();
    std::thread([] {
        Usa(16 << 20);
        Solta();
        const size_t antes = mallinfo2().hblkhd;
        Usa(2 << 20);
        EXPECT_GE(mallinfo2().hblkhd, antes + (2 << 20));  // mapped for itself
        Solta();
        EXPECT_EQ(mallinfo2().hblkhd, antes);  // and given back
    }).join();
}
