#include "QNMemoria.h"

#include <malloc.h>

#include <utility>

namespace {

constexpr int LimiteBlocoProprio = 1 << 20;
constexpr int LimiteFimLivre = 4 << 20;

QByteArray Novo(qsizetype tamanho)
{
    QByteArray b;
    if (tamanho > 0)
        b.reserve(tamanho);
    return b;
}

}  // namespace

void ConfiguraAlocador()
{
    mallopt(M_MMAP_THRESHOLD, LimiteBlocoProprio);
    mallopt(M_TRIM_THRESHOLD, LimiteFimLivre);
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
    return Novo(tamanho);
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
