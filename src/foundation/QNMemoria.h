#pragma once
// The process's memory between long jobs. The C library keeps what the
// threads free in their own arenas; a month's run frees hundreds of
// megabytes of texts and buffers on a couple of dozen threads, and without
// these the process would keep most of it and grow from run to run.

#include <QByteArray>

#include <mutex>
#include <vector>

// At start-up, before the first worker thread: blocks of 1 MB and more are
// taken from and given back to the system one by one, and an arena gives
// back its free end above 4 MB at once. By default the library raises both
// bounds (up to 32 and 64 MB) after freeing a large block, after which the
// buffers of the readers and writers stay in the arenas of the threads that
// used them.
void ConfiguraAlocador();

// Gives back to the system the free memory of every arena: at the end of a
// job that freed a lot, once its threads are idle.
void DevolveMemoria();

// The large buffers of one job, used again once given back. A block of 1 MB
// and more comes from the system and goes back to it when freed (see
// ConfiguraAlocador), and every page of a new one is faulted in at its first
// touch: a job that takes a new buffer of a few megabytes for each part of
// its texts pays that on every part. A new one of 2 MB and more is laid on
// pages of 2 MB, one fault each instead of one every 4 KB. Safe between
// threads; the buffers it keeps are freed with it.
class TBuffersGrandes {
public:
    // Smaller buffers are not kept: the allocator reuses them itself.
    static constexpr qsizetype Minimo = 256 << 10;

    // limite: the bytes of the free buffers kept at most, which add to the
    // memory of the job at its peak.
    explicit TBuffersGrandes(qsizetype limite = 32 << 20) : FLimite(limite) {}
    TBuffersGrandes(const TBuffersGrandes&) = delete;
    TBuffersGrandes& operator=(const TBuffersGrandes&) = delete;

    // An empty buffer with room for tamanho bytes at least: the smallest
    // free one that has it and no more than twice that, or a new one
    // (always for less than Minimo).
    QByteArray Toma(qsizetype tamanho);
    // A buffer done with. It is kept for Toma when no other copy shares its
    // bytes (which then stay as that copy has them) and its room is of
    // Minimo or more and within the limit; else it is freed. Past the limit,
    // the free ones given back longest ago are freed.
    void Devolve(QByteArray&& buffer);

private:
    std::mutex FTrava;
    std::vector<QByteArray> FLivres;
    qsizetype FBytesLivres = 0;
    const qsizetype FLimite;
};

// A buffer of pool for tamanho bytes, or a new one without a pool.
QByteArray TomaBuffer(TBuffersGrandes* pool, qsizetype tamanho);
// The buffer back to the pool; without a pool, freed.
void DevolveBuffer(TBuffersGrandes* pool, QByteArray&& buffer);
