#pragma once
// Writing a large file past the page cache (O_DIRECT) where the file system
// allows it: filling the cache with hundreds of MB costs more here than the
// disk. The bytes go through an aligned block and are written in whole
// blocks; the tail is written through the cache at the end. Where direct
// writes are refused, every byte goes through the cache as usual.

#include <QByteArray>

class TBuffersGrandes;

class TEscritaDireta {
public:
    // fd: a file open for writing at its start; it stays the caller's. The
    // block comes from buffers when given, and goes back to it.
    explicit TEscritaDireta(int fd, TBuffersGrandes* buffers = nullptr);
    ~TEscritaDireta();
    TEscritaDireta(const TEscritaDireta&) = delete;
    TEscritaDireta& operator=(const TEscritaDireta&) = delete;

    // False with errno set when a write fails.
    bool Escreve(const char* dados, qsizetype tamanho);
    // Writes what is left in the block; false with errno set when it fails.
    bool Conclui();

private:
    bool EscreveTudo(const char* dados, qsizetype tamanho);
    void Indireta();

    int FFd;
    bool FDireto = false;
    TBuffersGrandes* FBuffers;
    QByteArray FMemoria;     // holds the block
    char* FBloco = nullptr;  // aligned, within FMemoria
    qsizetype FNoBloco = 0;
};
