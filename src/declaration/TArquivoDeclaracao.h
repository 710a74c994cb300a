#pragma once
// A text file of the declaration: Windows-1252, each line ended by CR LF,
// written past the page cache where the file system allows it
// (TEscritaDireta), at once or in the background. What goes into the file
// may also go to a deflate of its bytes (the archive's, made while the file
// is written), or be captured in memory instead (the text a reader prepares
// for the writer).

#include "QNTarefas.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

class QFile;
class TBuffersGrandes;
class TDeflateParalelo;
class TEscritaDireta;
class TPecaDeflate;

// The files of a run written in the background: each file by a stage of the
// tasks kit of its own, in the order its bytes are given, while the next
// ones are made. The disk takes a month's texts more slowly than they are
// made, and faster several files at once: the writer goes on while the
// bytes given and not yet written stay within LimiteBytes. Destroying it
// stops and waits for every write, dropping errors.
// Once parar is asked to stop (a cancelled run, whose files are dropped),
// the files are given up: the bytes not yet written are dropped, the bytes
// given from then on too, and each file is closed as it stands.
// With buffers, the files' buffers come from it and the bytes written go
// back to it (they outlive this object).
class TGravacaoEmFundo {
public:
    explicit TGravacaoEmFundo(std::stop_token parar = {}, TBuffersGrandes* buffers = nullptr);
    ~TGravacaoEmFundo();
    TGravacaoEmFundo(const TGravacaoEmFundo&) = delete;
    TGravacaoEmFundo& operator=(const TGravacaoEmFundo&) = delete;

    // Waits for every file given to it, written and closed; then raises the
    // EInOutError of the first one that failed.
    void Espera();

private:
    friend class TArquivoDeclaracao;
    static constexpr qsizetype LimiteBytes = 256 << 20;
    // The writer's bytes wait for room; the error of a write that failed
    // is raised instead. False when the files were given up: the bytes are
    // dropped.
    bool Reserva(qsizetype bytes);
    void Abandona();
    void Libera(qsizetype bytes);
    void Falhou(std::exception_ptr erro);

    TBuffersGrandes* const FBuffers;
    std::mutex FTrava;
    std::condition_variable FEspaco;
    qsizetype FBytes = 0;  // given and not yet written
    bool FAbandonada = false;
    std::exception_ptr FErro;
    std::vector<std::future<void>> FArquivos;
    TGrupoTarefas FTarefas;  // after the members its stages use
    std::optional<std::stop_callback<std::function<void()>>> FParar;  // dropped before the stages stop
};

class TArquivoDeclaracao {
public:
    TArquivoDeclaracao();
    ~TArquivoDeclaracao();  // closes an open file, dropping its errors
    TArquivoDeclaracao(const TArquivoDeclaracao&) = delete;
    TArquivoDeclaracao& operator=(const TArquivoDeclaracao&) = delete;

    // Opens the file for writing, replacing it (ReescreveArquivo): false
    // after its error box. A file still open is closed first.
    bool Abre(const QString& nome);
    // While given, the files opened next are written by it. A file still
    // open in the background is closed there first.
    void EmFundo(TGravacaoEmFundo* fundo);
    // EInOutError "Erro ao gravar o arquivo <name>: <reason>" when the bytes
    // cannot be written (in the background: the error of a write that
    // failed, raised by the next bytes given, or by TGravacaoEmFundo::Espera).
    void Linha(const QString& texto);
    // Bytes as they stand (lines kept by Captura).
    void Bytes(const QByteArray& bytes);
    // The text of a piece that several files hold; its deflate is shared.
    void Peca(const std::shared_ptr<TPecaDeflate>& peca);
    // While destino is given, lines go there instead of into the file. With
    // buffers, a text that grows past TBuffersGrandes::Minimo goes on in a
    // buffer of it with room for four times that, and past that for the
    // limit of AoEncher.
    void Captura(QByteArray* destino, TBuffersGrandes* buffers = nullptr)
    {
        FCaptura = destino;
        FBuffersCaptura = buffers;
    }
    // While capturing: called whenever the captured text reaches limite
    // bytes, and before bytes that would take it past limite, so that a
    // destination with room for limite bytes grows only for bytes larger
    // than that. cheio takes the text captured so far.
    void AoEncher(qsizetype limite, std::function<void()> cheio)
    {
        FLimiteCaptura = limite;
        FCheio = std::move(cheio);
    }
    // While given, what goes into the file also goes to this deflate of it
    // (Abre drops it).
    void Comprime(std::shared_ptr<TDeflateParalelo> deflate) { FDeflate = std::move(deflate); }
    // Writes what is buffered and closes; EInOutError when that fails. In
    // the background the closing is queued after the bytes.
    void Fecha();
    bool Aberto() const;

private:
    using TFila = TFilaOrdenada<QByteArray>;
    void Grava(const QByteArray& bytes);
    void Envia(QByteArray bytes);
    void Descarrega();
    [[noreturn]] void Falhou(int erro);

    std::unique_ptr<QFile> FArquivo;
    std::unique_ptr<TEscritaDireta> FEscrita;
    QString FNome;  // opened by its descriptor, the file keeps no name
    QByteArray FPendente;  // not yet written
    QByteArray* FCaptura = nullptr;
    TBuffersGrandes* FBuffersCaptura = nullptr;
    qsizetype FLimiteCaptura = 0;
    std::function<void()> FCheio;
    std::shared_ptr<TDeflateParalelo> FDeflate;
    TGravacaoEmFundo* FFundo = nullptr;
    std::shared_ptr<TFila> FFila;  // to the stage writing the open file, in the background
};
