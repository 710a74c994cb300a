#include "TDeflateParalelo.h"

#include "QNTarefas.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <zlib.h>

namespace {

constexpr qsizetype TamBloco = 128 * 1024;
constexpr qsizetype Janela = 32 * 1024;  // what a deflate match can reach back

}  // namespace

struct TBlocoDeflate {
    enum class TEstado { Pendente, Feito, Falhou };

    // the text: Tamanho bytes of Fonte from Inicio; the dictionary is the
    // text of Fonte before it, or Dicionario when it starts Fonte
    QByteArray Fonte;
    qsizetype Inicio = 0;
    qsizetype Tamanho = 0;
    QByteArray Dicionario;
    bool Ultimo = false;
    std::atomic<bool> Cancelado {false};
    std::stop_token Parar;  // of its stream: stopped, the block is dropped

    // set by the pool; read after TPoolDeflate::Espera
    TEstado Estado = TEstado::Pendente;
    QByteArray Comprimido;
    uint32_t Crc = 0;
};

namespace {

bool Comprime(TBlocoDeflate& b, z_stream& z)
{
    if (deflateReset(&z) != Z_OK)
        return false;
    const auto* texto = reinterpret_cast<const Bytef*>(b.Fonte.constData() + b.Inicio);
    if (b.Inicio > 0) {
        const qsizetype n = std::min(b.Inicio, Janela);
        if (deflateSetDictionary(&z, texto - n, uInt(n)) != Z_OK)
            return false;
    } else if (!b.Dicionario.isEmpty()) {
        if (deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(b.Dicionario.constData()),
                                 uInt(b.Dicionario.size())) != Z_OK)
            return false;
    }
    QByteArray saida;
    saida.resize(qsizetype(deflateBound(&z, uLong(b.Tamanho))) + 64);
    z.next_in = const_cast<Bytef*>(texto);
    z.avail_in = uInt(b.Tamanho);
    qsizetype feitos = 0;
    const int modo = b.Ultimo ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(saida.data() + feitos);
        z.avail_out = uInt(saida.size() - feitos);
        const int rc = deflate(&z, modo);
        feitos = saida.size() - qsizetype(z.avail_out);
        if (rc == Z_STREAM_ERROR)
            return false;
        // a sync flush is complete when output space is left over
        if (b.Ultimo ? rc == Z_STREAM_END : z.avail_out > 0)
            break;
        saida.resize(saida.size() * 2);
    }
    // kept until the archive is written: no room of the bound left over
    b.Comprimido = QByteArray(saida.constData(), feitos);
    b.Crc = uint32_t(crc32(0, texto, uInt(b.Tamanho)));
    return true;
}

// A block that holds its text alone (a piece's blocks share the piece's).
bool TextoProprio(const TBlocoDeflate& b) { return b.Inicio == 0 && b.Fonte.size() == b.Tamanho; }

// A computing thread's deflate state, made once.
struct TZlib {
    z_stream Z {};
    bool Iniciado;
    TZlib() : Iniciado(deflateInit2(&Z, 9, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK) {}
    ~TZlib()
    {
        if (Iniciado)
            deflateEnd(&Z);
    }
};

// The blocks of every stream, deflated oldest first as computations of the
// tasks kit (which run below the threads that read and write the texts: a
// block is waited for only when its archive is closed).
class TPoolDeflate {
public:
    static TPoolDeflate& Instancia()
    {
        static TPoolDeflate pool;
        return pool;
    }

    // A block with text of its own waits while the queue holds LimiteFila
    // bytes of such text (the computations never send); a block whose
    // stream is stopped meanwhile is dropped.
    void Envia(const std::shared_ptr<TBlocoDeflate>& bloco)
    {
        {
            std::unique_lock<std::mutex> trava(FTrava);
            if (TextoProprio(*bloco)) {
                if (!FEspaco.wait(trava, bloco->Parar, [this] { return FNaFila < LimiteFila; })) {
                    bloco->Estado = TBlocoDeflate::TEstado::Falhou;
                    return;
                }
                FNaFila += bloco->Tamanho;
            }
            FFila.push_back(bloco);
        }
        FTarefas.Calcula([this] { Deflate(); });
    }

    bool Espera(const TBlocoDeflate& bloco)
    {
        std::unique_lock<std::mutex> trava(FTrava);
        FFeito.wait(trava, [&] { return bloco.Estado != TBlocoDeflate::TEstado::Pendente; });
        return bloco.Estado == TBlocoDeflate::TEstado::Feito;
    }

private:
    // the process's pool goes after this one
    TPoolDeflate() { TPoolTarefas::Processo(); }

    // One computation a block sent: the oldest block waiting.
    void Deflate()
    {
        thread_local TZlib zlib;
        std::unique_lock<std::mutex> trava(FTrava);
        if (FFila.empty())
            return;
        std::shared_ptr<TBlocoDeflate> b = std::move(FFila.front());
        FFila.pop_front();
        if (TextoProprio(*b)) {
            FNaFila -= b->Tamanho;
            FEspaco.notify_all();
        }
        trava.unlock();
        bool ok = false;
        if (zlib.Iniciado && !b->Cancelado.load() && !b->Parar.stop_requested()) {
            try {
                ok = Comprime(*b, zlib.Z);
            } catch (...) {
                ok = false;
            }
        }
        b->Fonte = QByteArray();
        b->Dicionario = QByteArray();
        trava.lock();
        b->Estado = ok ? TBlocoDeflate::TEstado::Feito : TBlocoDeflate::TEstado::Falhou;
        FFeito.notify_all();
    }

    std::mutex FTrava;
    static constexpr qsizetype LimiteFila = 32 << 20;
    std::condition_variable FFeito;
    std::condition_variable_any FEspaco;
    qsizetype FNaFila = 0;  // bytes of text of their own in the queue
    std::deque<std::shared_ptr<TBlocoDeflate>> FFila;
    TGrupoTarefas FTarefas;  // the computations sent, waited for at the end
};

// The last 32 KB of antes followed by depois.
QByteArray Cauda(const QByteArray& antes, const QByteArray& depois)
{
    if (depois.size() >= Janela)
        return depois.right(Janela);
    return (antes.right(Janela - depois.size()) + depois);
}

}  // namespace

// ---------------------------------------------------------------------------

TPecaDeflate::TPecaDeflate(const QByteArray& texto) : FTexto(texto)
{
    for (qsizetype inicio = 0; inicio < texto.size(); inicio += TamBloco) {
        auto b = std::make_shared<TBlocoDeflate>();
        b->Fonte = texto;
        b->Inicio = inicio;
        b->Tamanho = std::min(TamBloco, texto.size() - inicio);
        FBlocos.push_back(b);
        TPoolDeflate::Instancia().Envia(b);
    }
}

TPecaDeflate::~TPecaDeflate()
{
    for (const auto& b : FBlocos)
        b->Cancelado = true;
}

// ---------------------------------------------------------------------------

TDeflateParalelo::TDeflateParalelo(std::stop_token parar) : FParar(std::move(parar)) { FBuffer.reserve(TamBloco); }

TDeflateParalelo::~TDeflateParalelo() { Cancela(); }

void TDeflateParalelo::Acrescenta(const char* dados, qsizetype tamanho)
{
    if (FParar.stop_requested())
        return;
    while (tamanho > 0) {
        const qsizetype parte = std::min(tamanho, TamBloco - FBuffer.size());
        FBuffer.append(dados, parte);
        dados += parte;
        tamanho -= parte;
        if (FBuffer.size() == TamBloco)
            EnviaBloco(false);
    }
}

void TDeflateParalelo::Acrescenta(const std::shared_ptr<TPecaDeflate>& peca)
{
    if (!peca || peca->FTexto.isEmpty())
        return;
    if (!FBuffer.isEmpty())
        EnviaBloco(false);
    FBlocos.insert(FBlocos.end(), peca->FBlocos.begin(), peca->FBlocos.end());
    FPecas.push_back(peca);
    FDicionario = Cauda(FDicionario, peca->FTexto);
}

void TDeflateParalelo::EnviaBloco(bool ultimo)
{
    auto b = std::make_shared<TBlocoDeflate>();
    b->Tamanho = FBuffer.size();
    b->Dicionario = FDicionario;
    b->Ultimo = ultimo;
    b->Parar = FParar;
    FDicionario = Cauda(FDicionario, FBuffer);
    b->Fonte = std::move(FBuffer);
    FBuffer = QByteArray();
    if (!ultimo)
        FBuffer.reserve(TamBloco);
    FBlocos.push_back(b);
    FProprios.push_back(b);
    TPoolDeflate::Instancia().Envia(b);
}

void TDeflateParalelo::Conclui()
{
    if (FConcluido)
        return;
    EnviaBloco(true);
    FDicionario = QByteArray();
    FConcluido = true;
}

void TDeflateParalelo::Cancela()
{
    // the pieces' blocks belong to their pieces
    for (const auto& b : FProprios)
        b->Cancelado = true;
}

bool TDeflateParalelo::Espera()
{
    if (!FConcluido)
        return false;
    uint32_t crc = 0;
    uint64_t tamanho = 0, comprimido = 0;
    for (const auto& b : FBlocos) {
        if (!TPoolDeflate::Instancia().Espera(*b))
            return false;
        crc = uint32_t(crc32_combine(crc, b->Crc, z_off_t(b->Tamanho)));
        tamanho += uint64_t(b->Tamanho);
        comprimido += uint64_t(b->Comprimido.size());
    }
    FCrc = crc;
    FTamanho = tamanho;
    FComprimido = comprimido;
    return true;
}

std::vector<QByteArray> TDeflateParalelo::Partes() const
{
    std::vector<QByteArray> r;
    r.reserve(FBlocos.size());
    for (const auto& b : FBlocos)
        r.push_back(b->Comprimido);
    return r;
}
