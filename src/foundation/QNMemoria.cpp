#include "QNMemoria.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr int LimiteBlocoProprio = 1 << 20;
constexpr int LimiteFimLivre = 4 << 20;

constexpr qsizetype PaginaGrande = 2 << 20;

// Whether a large block comes from the system (ConfiguraAlocador), new and
// untouched.
std::atomic<bool> BlocosDoSistema {false};

// Where QByteArray's bytes start after its header, in a block of its own
// taken with malloc and given back with free; -1 if this Qt lays it out
// otherwise.
qsizetype InicioDosBytes()
{
    static const qsizetype inicio = [] {
        QByteArray b;
        b.reserve(TBuffersGrandes::Minimo);
        auto& d = b.data_ptr();
        const auto* cabecalho = reinterpret_cast<const char*>(d.d_ptr());
        const qsizetype n = b.constData() - cabecalho;
        return n == qsizetype(sizeof(QArrayData)) && d.d_ptr()->alloc == b.capacity() ? n : qsizetype(-1);
    }();
    return inicio;
}

QByteArray Novo(qsizetype tamanho)
{
    QByteArray b;
    if (tamanho > 0)
        b.reserve(tamanho);
    return b;
}

// A new buffer whose block starts on a 2 MB boundary, its whole 2 MB pages
// faulted in as such: one fault a 2 MB page instead of one each 4 KB, which
// costs more than filling it. The header is QByteArray's own, so that Qt
// frees the block as one of its own.
QByteArray NovoEmPaginasGrandes(qsizetype tamanho)
{
    const qsizetype inicio = InicioDosBytes();
    // the bytes, then room for the terminator as Qt keeps it
    const qsizetype bloco = inicio + tamanho + qsizetype(sizeof(char16_t));
    if (inicio < 0 || bloco < PaginaGrande || !BlocosDoSistema.load(std::memory_order_relaxed))
        return Novo(tamanho);
    void* p = nullptr;
    if (posix_memalign(&p, size_t(PaginaGrande), size_t(bloco)) != 0)
        throw std::bad_alloc();
    // a page only partly used stays in pages of 4 KB
    madvise(p, size_t(bloco / PaginaGrande * PaginaGrande), MADV_HUGEPAGE);
    auto* d = static_cast<QTypedArrayData<char>*>(p);
    d->ref_.storeRelaxed(1);
    d->flags = QArrayData::CapacityReserved;
    d->alloc = tamanho;
    char* bytes = static_cast<char*>(p) + inicio;
    bytes[0] = '\0';
    return QByteArray(QByteArray::DataPointer(d, bytes, 0));
}

}  // namespace

void ConfiguraAlocador()
{
    mallopt(M_MMAP_THRESHOLD, LimiteBlocoProprio);
    mallopt(M_TRIM_THRESHOLD, LimiteFimLivre);
    BlocosDoSistema = true;
}

void DevolveMemoria() { malloc_trim(0); }

QByteArray TBuffersGrandes::Toma(qsizetype tamanho)
{
    if (tamanho >= Minimo) {
        std::lock_guard<std::mutex> trava(FTrava);
        auto melhor = FLivres.end();
        // a buffer much larger than asked would hold its whole room in
        // memory for a short text
        for (auto it = FLivres.begin(); it != FLivres.end(); ++it)
            if (it->capacity() >= tamanho && it->capacity() <= 2 * tamanho
                && (melhor == FLivres.end() || it->capacity() < melhor->capacity()))
                melhor = it;
        if (melhor != FLivres.end()) {
            QByteArray b = std::move(*melhor);
            FLivres.erase(melhor);
            FBytesLivres -= b.capacity();
            return b;
        }
    }
    return NovoEmPaginasGrandes(tamanho);
}

void TBuffersGrandes::Devolve(QByteArray&& buffer)
{
    QByteArray b = std::move(buffer);
    if (!b.isDetached() || b.capacity() < Minimo || b.capacity() > FLimite)
        return;
    b.resize(0);  // keeps its room
    // the ones given back longest ago make room: a size the job no longer
    // asks for does not keep out the ones it does; freed after the lock
    std::vector<QByteArray> velhos;
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FBytesLivres += b.capacity();
        FLivres.push_back(std::move(b));
        auto fim = FLivres.begin();
        while (FBytesLivres > FLimite) {
            FBytesLivres -= fim->capacity();
            velhos.push_back(std::move(*fim));
            ++fim;
        }
        FLivres.erase(FLivres.begin(), fim);
    }
}

QByteArray TomaBuffer(TBuffersGrandes* pool, qsizetype tamanho)
{
    return pool ? pool->Toma(tamanho) : Novo(tamanho);
}

void DevolveBuffer(TBuffersGrandes* pool, QByteArray&& buffer)
{
    if (pool)
        pool->Devolve(std::move(buffer));
    else
        buffer = QByteArray();
}
