/*
 * Buffers writes to a caller's descriptor in an aligned block so they can use O_DIRECT, and falls
 * back to ordinary cached writes when that is refused. The constructor sets O_DIRECT and takes the
 * block; Escreve fills it and writes only full blocks; Conclui clears O_DIRECT and writes the
 * short tail. The destructor does not write what the block holds, so Conclui must come last.
 */
#include "TEscritaDireta.h"

#include "QNMemoria.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <utility>

namespace {

constexpr qsizetype Alinhamento = 4096;
// 2 MiB, a multiple of Alinhamento, so every full block written keeps the aligned size.
constexpr qsizetype TamBloco = 2 << 20;

}  // namespace

TEscritaDireta::TEscritaDireta(int fd, TBuffersGrandes* buffers) : FFd(fd), FBuffers(buffers)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0)
        return;
    try {
        // One extra Alinhamento guarantees an aligned start with a whole block after it.
        FMemoria = TomaBuffer(FBuffers, TamBloco + Alinhamento);
        FMemoria.resize(TamBloco + Alinhamento);
    } catch (const std::bad_alloc&) {
        ::fcntl(fd, F_SETFL, flags);
        return;
    }
    const auto inicio = reinterpret_cast<quintptr>(FMemoria.data());
    // For an address with remainder 100 the block starts 3996 bytes in; the outer modulo makes an
    // already aligned address start at 0.
    FBloco = FMemoria.data() + ((Alinhamento - inicio % Alinhamento) % Alinhamento);
    FDireto = true;
}

TEscritaDireta::~TEscritaDireta()
{
    if (FDireto)
        Indireta();
    DevolveBuffer(FBuffers, std::move(FMemoria));
}

void TEscritaDireta::Indireta()
{
    const int flags = ::fcntl(FFd, F_GETFL);
    if (flags >= 0)
        ::fcntl(FFd, F_SETFL, flags & ~O_DIRECT);
    FDireto = false;
}

bool TEscritaDireta::EscreveTudo(const char* dados, qsizetype tamanho)
{
    while (tamanho > 0) {
        const ssize_t n = ::write(FFd, dados, size_t(tamanho));
        if (n < 0 && errno == EINTR)
            continue;
        // Only while direct; after the fallback an EINVAL is a real failure.
        if (n < 0 && errno == EINVAL && FDireto) {
            // the file system refused the direct write after all
            Indireta();
            continue;
        }
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        dados += n;
        tamanho -= n;
    }
    return true;
}

bool TEscritaDireta::Escreve(const char* dados, qsizetype tamanho)
{
    while (tamanho > 0) {
        if (!FDireto) {
            // what the block holds goes first
            if (FNoBloco > 0 && !EscreveTudo(FBloco, std::exchange(FNoBloco, 0)))
                return false;
            return EscreveTudo(dados, tamanho);
        }
        const qsizetype parte = std::min(tamanho, TamBloco - FNoBloco);
        std::memcpy(FBloco + FNoBloco, dados, size_t(parte));
        FNoBloco += parte;
        dados += parte;
        tamanho -= parte;
        if (FNoBloco == TamBloco && !EscreveTudo(FBloco, std::exchange(FNoBloco, 0)))
            return false;
    }
    return true;
}

bool TEscritaDireta::Conclui()
{
    if (FDireto)
        Indireta();
    // O_DIRECT goes off first because the tail is usually not a whole block.
    return FNoBloco == 0 || EscreveTudo(FBloco, std::exchange(FNoBloco, 0));
}
