#pragma once
// Deflate (raw, level 9) of a text in blocks on a pool of threads. Each block
// is deflated with the 32 KB of text before it as dictionary and ends on a
// byte boundary (sync flush); the last one ends the stream. The blocks in
// order are one deflate stream of the whole text, as a zip entry holds it.
//
// A piece of text that several texts hold (TPecaDeflate) is deflated once,
// without the text before it, and its blocks go into each of them.

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

struct TBlocoDeflate;

// A text held by several streams, deflated once. Its blocks go to the pool
// when it is made.
class TPecaDeflate {
public:
    explicit TPecaDeflate(const QByteArray& texto);
    ~TPecaDeflate();  // blocks not yet started are dropped
    TPecaDeflate(const TPecaDeflate&) = delete;
    TPecaDeflate& operator=(const TPecaDeflate&) = delete;

    const QByteArray& Texto() const { return FTexto; }
    // Once every stream that holds the piece has taken it: its text, which
    // its blocks still share until they are deflated.
    QByteArray SoltaTexto() { return std::exchange(FTexto, QByteArray()); }

private:
    friend class TDeflateParalelo;
    QByteArray FTexto;
    std::vector<std::shared_ptr<TBlocoDeflate>> FBlocos;
};

class TDeflateParalelo {
public:
    // Once parar is asked to stop, the text given is dropped and so are the
    // blocks not yet started; a call waiting for room in the pool's queue
    // goes on at once. Espera then answers false.
    explicit TDeflateParalelo(std::stop_token parar = {});
    ~TDeflateParalelo();  // blocks not yet started are dropped
    TDeflateParalelo(const TDeflateParalelo&) = delete;
    TDeflateParalelo& operator=(const TDeflateParalelo&) = delete;

    // Text that follows what was given; each full block goes to the pool.
    void Acrescenta(const char* dados, qsizetype tamanho);
    void Acrescenta(const QByteArray& dados) { Acrescenta(dados.constData(), dados.size()); }
    // The text of a piece follows; its blocks are shared, not deflated again.
    void Acrescenta(const std::shared_ptr<TPecaDeflate>& peca);
    // The text is complete: the last block goes to the pool.
    void Conclui();
    // Blocks not yet started are dropped: Espera then answers false.
    void Cancela();

    // Waits for every block (after Conclui); false when one failed or was
    // dropped. The figures below hold after a true answer.
    bool Espera();
    uint32_t Crc() const { return FCrc; }
    uint64_t Tamanho() const { return FTamanho; }
    uint64_t TamanhoComprimido() const { return FComprimido; }
    // The deflate data: the parts in order.
    std::vector<QByteArray> Partes() const;

private:
    void EnviaBloco(bool ultimo);

    std::vector<std::shared_ptr<TBlocoDeflate>> FBlocos;  // in text order, pieces' blocks included
    std::vector<std::shared_ptr<TBlocoDeflate>> FProprios;  // the blocks of its own text
    std::vector<std::shared_ptr<TPecaDeflate>> FPecas;    // kept while their blocks are used
    std::stop_token FParar;
    QByteArray FBuffer;      // text of the block being filled
    QByteArray FDicionario;  // the last 32 KB of text before it
    bool FConcluido = false;
    uint32_t FCrc = 0;
    uint64_t FTamanho = 0;
    uint64_t FComprimido = 0;
};
