// The allocator as the program sets it up at its start: a large block freed
// on a worker thread goes back to the system at once, also after a larger
// one was freed (which by default moves the bound up, so that the next large
// blocks stay in the thread's arena when freed).

#include "QNMemoria.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>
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

// A buffer given back is handed out again, empty, to the request it fits
// best, if not more than twice as large; one that another copy still shares
// is not (the copy keeps its bytes); past the limit the free ones given back
// longest ago go back to the system, and what the buffers keep goes with them.
TEST(Memoria, BuffersGrandesUsadosDeNovo)
{
    ConfiguraAlocador();
    const size_t antes = mallinfo2().hblkhd;
    {
        TBuffersGrandes buffers(4 << 20);
        QByteArray grande = buffers.Toma(2 << 20);
        QByteArray menor = buffers.Toma(1 << 20);
        ASSERT_GE(grande.capacity(), 2 << 20);
        ASSERT_GE(menor.capacity(), 1 << 20);
        grande.append(1500, 'g');
        menor.append(1000, 'm');
        const char* const emGrande = grande.constData();
        const char* const emMenor = menor.constData();
        buffers.Devolve(std::move(grande));
        buffers.Devolve(std::move(menor));

        QByteArray a = buffers.Toma(512 << 10);
        EXPECT_EQ(a.constData(), emMenor);
        EXPECT_TRUE(a.isEmpty());
        QByteArray b = buffers.Toma(1500 << 10);
        EXPECT_EQ(b.constData(), emGrande);
        EXPECT_TRUE(b.isEmpty());

        b.append("texto de um arquivo");
        const QByteArray copia = b;
        buffers.Devolve(std::move(b));
        QByteArray c = buffers.Toma(2 << 20);
        EXPECT_NE(c.constData(), copia.constData());
        c.append(64, 'x');
        EXPECT_EQ(copia, "texto de um arquivo");

        // past the limit of 4 MB the free ones given back longest ago go
        // back to the system: the 2 MB kept makes room for 3 MB, then 1 MB
        // fits beside it
        buffers.Devolve(std::move(c));
        QByteArray d = buffers.Toma(3 << 20);
        const char* const emD = d.constData();
        const size_t comTodos = mallinfo2().hblkhd;
        buffers.Devolve(std::move(d));
        EXPECT_LE(mallinfo2().hblkhd, comTodos - (2 << 20));
        EXPECT_GT(mallinfo2().hblkhd, comTodos - (3 << 20));
        const size_t semC = mallinfo2().hblkhd;
        buffers.Devolve(std::move(a));
        EXPECT_EQ(mallinfo2().hblkhd, semC);
        // one larger than the limit is not kept
        QByteArray enorme = buffers.Toma(5 << 20);
        const size_t comEnorme = mallinfo2().hblkhd;
        buffers.Devolve(std::move(enorme));
        EXPECT_LE(mallinfo2().hblkhd, comEnorme - (5 << 20));

        // not a buffer of more than twice the room asked
        const QByteArray e = buffers.Toma(600 << 10);
        EXPECT_EQ(e.constData(), emMenor);
        const QByteArray f = buffers.Toma(600 << 10);
        EXPECT_NE(f.constData(), emD);
        const QByteArray g = buffers.Toma(2 << 20);
        EXPECT_EQ(g.constData(), emD);
    }
    EXPECT_EQ(mallinfo2().hblkhd, antes);
}
