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
        // what each new buffer maps (those of 2 MB and over take whole
        // 2 MB pages)
        const size_t semGrande = mallinfo2().hblkhd;
        QByteArray grande = buffers.Toma(2 << 20);
        const size_t mapaGrande = mallinfo2().hblkhd - semGrande;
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
        EXPECT_EQ(mallinfo2().hblkhd, comTodos - mapaGrande);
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

// A new buffer of 2 MB and over starts on a 2 MB boundary (the system backs
// it with pages of that size) and behaves as any QByteArray of Qt's own:
// filled to its room without moving, grown past it, copied and written to
// apart, freed back to the system.
TEST(Memoria, BufferNovoEmPaginasDe2MB)
{
    ConfiguraAlocador();
    constexpr qsizetype Pagina = 2 << 20;
    const size_t antes = mallinfo2().hblkhd;
    {
        TBuffersGrandes buffers;
        QByteArray b = buffers.Toma(4 << 20);
        const auto bloco = reinterpret_cast<quintptr>(b.data_ptr().d_ptr());
        EXPECT_EQ(bloco % Pagina, 0u);
        EXPECT_GE(b.capacity(), 4 << 20);
        EXPECT_TRUE(b.isDetached());
        const char* const inicio = b.constData();
        for (int i = 0; b.size() < (4 << 20); ++i)
            b.append(char('a' + i % 26));
        EXPECT_EQ(b.constData(), inicio);
        EXPECT_EQ(*(b.constData() + b.size()), '\0');

        b.append(QByteArray(3 << 20, 'z'));
        ASSERT_EQ(b.size(), 7 << 20);
        EXPECT_EQ(b.at(0), 'a');
        EXPECT_EQ(b.at((4 << 20) - 1), char('a' + ((4 << 20) - 1) % 26));
        EXPECT_EQ(b.at(4 << 20), 'z');

        QByteArray copia = b;
        copia[0] = 'X';
        EXPECT_EQ(b.at(0), 'a');
        EXPECT_EQ(copia.at(0), 'X');
        buffers.Devolve(std::move(b));

        // one below 2 MB is an ordinary one
        const QByteArray menor = buffers.Toma(1 << 20);
        EXPECT_GE(menor.capacity(), 1 << 20);
    }
    EXPECT_EQ(mallinfo2().hblkhd, antes);
}
