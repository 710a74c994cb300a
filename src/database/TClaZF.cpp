/*
 * Builds and extracts ZIP archives, optionally behind a progress window. Zip lists the source
 * files, expanding masks through subfolders and skipping duplicates and the archive itself, and
 * starts one pool deflate per file. It then writes the archive itself through GravaEntradasProntas
 * when every deflate exists, no window is shown, the entry count fits 16 bits and the stored names
 * are distinct. In every other case it hands the entries to libzip through a custom source. UnZip
 * checks every entry name before writing, creates folders that must resolve inside the base
 * folder, authenticates AES entries itself and writes each file through QSaveFile. Executa wraps
 * both, catching exceptions, closing the window and turning a cancel into false.
 */
#include "TClaZF.h"

#include "QNAnsi.h"
#include "QNMsg.h"
#include "QNTarefas.h"
#include "QNUtil.h"
#include "TDeflateParalelo.h"
#include "TEscritaDireta.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zip.h>
#include <zlib.h>

// ---------------------------------------------------------------------------
// Progress window

TFormGaugeZF::TFormGaugeZF(const QString& caption) : FCaption(caption) {}

// Closes the window when Finalize never ran, for example after an exception. Finalize resets
// FJanela, so the window is closed only once.
TFormGaugeZF::~TFormGaugeZF()
{
    if (FJanela)
        FJanela->Fecha();
}

// Must run before Progresso, which ignores every call while FJanela is null. The cancel button
// leads to ButtonCancelarClick.
void TFormGaugeZF::Inicialize()
{
    FJanela = Interacao().CriaProgresso();
    FJanela->SetAoCancelar([this] { ButtonCancelarClick(); });
    FJanela->SetBotaoCancelarVisivel(true);
    FJanela->Mostra(FCaption, FLabelTotal);
    FTotal = 0;
    FJanela->SetContagem(QString(), 0);
    Interacao().ProcessaMensagens();
}

void TFormGaugeZF::Progresso(const QString& item, int total)
{
    // Skips window updates when neither the item nor the percentage changed. That is frequent,
    // because the callers report after every read buffer.
    if (!FJanela || (item == FLabelItem && total == FTotal))
        return;
    FLabelItem = item;
    FTotal = total;
    FJanela->SetContagem(item, total);
}

void TFormGaugeZF::Finalize()
{
    if (!FJanela)
        return;
    // A cancelled run keeps its last percentage instead of jumping to 100.
    if (!bCancel)
        FJanela->SetContagem(FLabelItem, 100);
    FJanela->Fecha();
    FJanela.reset();
    Interacao().ProcessaMensagens();
}

// ---------------------------------------------------------------------------
// Archive

namespace {

// Pairs Ampulheta(true) with Ampulheta(false) over the object's lifetime, so every exit,
// exceptions included, undoes it. Constructed with false, it does nothing.
struct TAmpulhetaZF {
    bool Ligada;
    explicit TAmpulhetaZF(bool ligada) : Ligada(ligada)
    {
        if (Ligada)
            Ampulheta(true);
    }
    ~TAmpulhetaZF()
    {
        if (Ligada)
            Ampulheta(false);
    }
};

// Paths in the local 8-bit file-system encoding, as the C calls and libzip take them.
QByteArray Caminho8(const QString& caminho) { return QFile::encodeName(caminho); }

bool EhMascara(const QString& nome) { return nome.contains(u'*') || nome.contains(u'?'); }

// Example: "a/b/c.txt" gives "c.txt". A name without a slash comes back whole.
QString SemPasta(const QString& nome)
{
    const qsizetype p = nome.lastIndexOf(u'/');
    return p < 0 ? nome : nome.mid(p + 1);
}

bool DentroDe(const QString& caminho, const QString& pasta)
{
    // The appended slash keeps "/base2" from counting as inside "/base".
    return caminho == pasta || caminho.startsWith(pasta.endsWith(u'/') ? pasta : pasta + u'/');
}

// An entry name that would leave the target folder, or that names a link.
bool EntradaPerigosa(zip_t* za, zip_uint64_t indice, const QString& nome)
{
    // An absolute name, a drive letter or any ".." component below would place the file outside
    // the target folder.
    if (nome.isEmpty() || nome.startsWith(u'/'))
        return true;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(nome).hasMatch())
        return true;
    const QStringList partes = nome.split(u'/');
    if (partes.contains(QStringLiteral("..")))
        return true;
    // Only entries with UNIX attributes are tested for links. Their high 16 bits hold st_mode.
    zip_uint8_t opsys = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(za, indice, 0, &opsys, &atributos) == 0 && opsys == ZIP_OPSYS_UNIX
        && ((atributos >> 16) & S_IFMT) == S_IFLNK)
        return true;
    return false;
}

bool EhAes(uint16_t metodo)
{
    return metodo == ZIP_EM_AES_128 || metodo == ZIP_EM_AES_192 || metodo == ZIP_EM_AES_256;
}

// The authentication code of an AES entry (WinZip format: salt, password
// check, data, 10-byte HMAC-SHA1 of the data). Entries of the second version
// carry no CRC, and this libzip leaves their code unchecked when compressed
// and reports a CRC error when not: it is checked here over the raw entry.
bool AutenticacaoAesValida(zip_t* za, zip_uint64_t indice, uint16_t metodo, zip_uint64_t tamBruto,
                           const QByteArray& senha)
{
    // AES-128, AES-192 and AES-256 take 16, 24 or 32 key bytes. The salt is half the key length,
    // for example 8 bytes for AES-128.
    const int tamChave = metodo == ZIP_EM_AES_128 ? 16 : metodo == ZIP_EM_AES_192 ? 24 : 32;
    const int tamSal = tamChave / 2;
    constexpr int tamCodigo = 10;

    // ZIP_FL_ENCRYPTED reads the stored bytes still enciphered, which are the bytes the
    // authentication code covers.
    zip_file_t* zf = zip_fopen_index(za, indice, ZIP_FL_ENCRYPTED);
    if (!zf)
        return false;
    struct TFechaArquivo {
        zip_file_t* zf;
        ~TFechaArquivo() { zip_fclose(zf); }
    } fechaArquivo {zf};

    // A stored entry is read through a CRC check even raw, which fails at its
    // end: the end of the raw bytes is the end.
    std::vector<unsigned char> buffer(1 << 16);
    zip_uint64_t lidos = 0;
    // Counts the raw bytes read. A CRC error that comes once all tamBruto bytes are in is turned
    // into an end of data (0).
    auto proximo = [&]() -> zip_int64_t {
        const zip_int64_t n = zip_fread(zf, buffer.data(), buffer.size());
        if (n > 0)
            lidos += zip_uint64_t(n);
        else if (n < 0 && lidos == tamBruto && zip_error_code_zip(zip_file_get_error(zf)) == ZIP_ER_CRC)
            return 0;
        return n;
    };
    QByteArray pendente;
    // Fills pendente to at least minimo bytes. It returns true also on a clean end before that
    // point, so callers recheck the size, and false only on a read error.
    auto le = [&](qsizetype minimo) {
        while (pendente.size() < minimo) {
            const zip_int64_t n = proximo();
            if (n <= 0)
                return n == 0;
            pendente.append(reinterpret_cast<const char*>(buffer.data()), n);
        }
        return true;
    };
    // The salt and the 2-byte password verifier must both be present.
    if (!le(tamSal + 2) || pendente.size() < tamSal + 2)
        return false;

    // PBKDF2 with 1000 rounds yields the cipher key, the MAC key and the 2-byte verifier, in that
    // order. For example, AES-256 gives 2*32+2 = 66 bytes.
    std::vector<unsigned char> chaves(size_t(2 * tamChave + 2));
    if (PKCS5_PBKDF2_HMAC_SHA1(senha.constData(), int(senha.size()),
                               reinterpret_cast<const unsigned char*>(pendente.constData()), tamSal, 1000,
                               int(chaves.size()), chaves.data()) != 1)
        return false;
    // A verifier mismatch means a wrong password and ends the check before any data is read.
    if (CRYPTO_memcmp(chaves.data() + 2 * tamChave, pendente.constData() + tamSal, 2) != 0)
        return false;
    pendente.remove(0, tamSal + 2);

    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    struct TLibera {
        EVP_MAC* mac;
        EVP_MAC_CTX* ctx;
        ~TLibera()
        {
            EVP_MAC_CTX_free(ctx);
            EVP_MAC_free(mac);
        }
    } libera {mac, ctx};
    char digest[] = "SHA1";
    const OSSL_PARAM parametros[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
    // The MAC key is the second block of tamChave bytes of the derived keys.
    if (!ctx || EVP_MAC_init(ctx, chaves.data() + tamChave, size_t(tamChave), parametros) != 1)
        return false;

    // everything but the last 10 bytes is data
    for (;;) {
        // Holds back the last 10 bytes, because where the code starts is known only when the
        // stream ends.
        if (pendente.size() > tamCodigo) {
            const qsizetype dados = pendente.size() - tamCodigo;
            if (EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(pendente.constData()), size_t(dados)) != 1)
                return false;
            pendente.remove(0, dados);
        }
        const zip_int64_t n = proximo();
        if (n < 0)
            return false;
        if (n == 0)
            break;
        pendente.append(reinterpret_cast<const char*>(buffer.data()), n);
    }
    // A stream with fewer than 10 bytes after the salt and verifier fails here.
    if (pendente.size() != tamCodigo)
        return false;
    unsigned char calculado[EVP_MAX_MD_SIZE];
    size_t tamCalculado = 0;
    if (EVP_MAC_final(ctx, calculado, &tamCalculado, sizeof calculado) != 1 || tamCalculado < size_t(tamCodigo))
        return false;
    // CRYPTO_memcmp compares the first 10 bytes of the HMAC-SHA1 digest in constant time.
    return CRYPTO_memcmp(calculado, pendente.constData(), tamCodigo) == 0;
}

// An entry whose deflate data is made: libzip takes it as compressed and,
// with a password, only enciphers it. Stamp and attributes are the file's,
// as a file source gives them; the flags say maximum compression.
struct TFonteDeflate {
    std::shared_ptr<TDeflateParalelo> Deflate;  // waited for at the first use
    bool Pronta = false;
    // The deflated data in order. Parte and Posicao read across the boundaries between parts.
    std::vector<QByteArray> Partes;
    uint32_t Crc = 0;
    uint64_t Tamanho = 0, Comprimido = 0;
    time_t Data = 0;
    mode_t Modo = 0;
    // Read cursor: the index of the current part and the offset within it, reset on each OPEN.
    size_t Parte = 0;
    qsizetype Posicao = 0;
    // Error handed back to libzip through ZIP_SOURCE_ERROR and freed with the source.
    zip_error_t Erro;
};

// The entry's data, made by now: libzip writes the entries before it while
// the pool still deflates the later ones.
bool Prepara(TFonteDeflate& f)
{
    // Waits only once. Later OPEN and STAT calls reuse the copied parts, and resetting Deflate
    // drops this source's share of the pool job.
    if (f.Pronta)
        return true;
    // A failed deflate reaches libzip as an internal error.
    if (!f.Deflate->Espera()) {
        zip_error_set(&f.Erro, ZIP_ER_INTERNAL, 0);
        return false;
    }
    f.Partes = f.Deflate->Partes();
    f.Crc = f.Deflate->Crc();
    f.Tamanho = f.Deflate->Tamanho();
    f.Comprimido = f.Deflate->TamanhoComprimido();
    f.Deflate.reset();
    f.Pronta = true;
    return true;
}

// The libzip source callback. The source owns f, which is deleted on ZIP_SOURCE_FREE.
zip_int64_t LeFonteDeflate(void* estado, void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando)
{
    auto* f = static_cast<TFonteDeflate*>(estado);
    switch (comando) {
    case ZIP_SOURCE_OPEN:
        if (!Prepara(*f))
            return -1;
        f->Parte = 0;
        f->Posicao = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t lidos = 0;
        auto* destino = static_cast<char*>(dados);
        // Copies across part boundaries until the request is filled or the parts run out.
        // Returning 0 after the last part tells libzip the data has ended.
        while (lidos < tamanho && f->Parte < f->Partes.size()) {
            const QByteArray& p = f->Partes[f->Parte];
            const qsizetype n = qsizetype(std::min<zip_uint64_t>(tamanho - lidos, zip_uint64_t(p.size() - f->Posicao)));
            std::memcpy(destino + lidos, p.constData() + f->Posicao, size_t(n));
            lidos += zip_uint64_t(n);
            f->Posicao += n;
            if (f->Posicao == p.size()) {
                ++f->Parte;
                f->Posicao = 0;
            }
        }
        return zip_int64_t(lidos);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, dados, tamanho, &f->Erro);
        if (!st || !Prepara(*f))
            return -1;
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME
                    | ZIP_STAT_ENCRYPTION_METHOD;
        // comp_size is the deflated length, so STAT goes through Prepara and may block until the
        // pool has finished this file.
        st->size = f->Tamanho;
        st->comp_size = f->Comprimido;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->crc = f->Crc;
        st->mtime = f->Data;
        return sizeof(*st);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        auto* a = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, dados, tamanho, &f->Erro);
        if (!a)
            return -1;
        a->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES
                   | ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        a->host_system = ZIP_OPSYS_UNIX;
        // The UNIX mode goes in the high 16 bits. The low bit is the DOS read-only flag, set when
        // the owner cannot write. Example: mode 0100644 gives 0x81A40000.
        a->external_file_attributes = (zip_uint32_t(f->Modo) << 16) | ((f->Modo & S_IWUSR) ? 0 : 1);
        a->version_needed = 20;
        a->general_purpose_bit_flags = 0x2;  // deflate, maximum compression
        // The mask limits the override to bits 1 and 2 of the flags.
        a->general_purpose_bit_mask = 0x6;
        return sizeof(*a);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->Erro, dados, tamanho);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&f->Erro);
        // Once zip_source_function has succeeded, this is the only place that deletes f.
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS,
                                              ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&f->Erro, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The source of a file's deflate data, made or being made; null when the
// file cannot be read.
zip_source_t* FonteDeflate(zip_t* za, const QString& arquivo, const std::shared_ptr<TDeflateParalelo>& deflate)
{
    // The stamp and mode are taken when the source is made, not when libzip writes the entry.
    struct stat st {};
    if (::stat(Caminho8(arquivo).constData(), &st) != 0)
        return nullptr;
    auto* f = new TFonteDeflate;
    f->Deflate = deflate;
    f->Data = st.st_mtime;
    f->Modo = st.st_mode;
    zip_error_init(&f->Erro);
    zip_source_t* fonte = zip_source_function(za, LeFonteDeflate, f);
    // When libzip refuses the source, f still belongs to this function and is freed here, and the
    // caller gets null.
    if (!fonte) {
        zip_error_fini(&f->Erro);
        delete f;
    }
    return fonte;
}

// The file's text sent to the pool; null for a file that cannot be read,
// which libzip then takes itself.
std::shared_ptr<TDeflateParalelo> DeflateDoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    // Acrescenta receives the file block by block in order, and Conclui follows the last block.
    auto d = std::make_shared<TDeflateParalelo>();
    // one buffer for the whole file, small enough for the allocator to keep
    QByteArray bloco(256 << 10, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = f.read(bloco.data(), bloco.size());
        // A read error drops the job. Zip then reads this file through zip_source_file, and the
        // archive goes through libzip.
        if (lidos < 0)
            return nullptr;
        if (lidos == 0)
            break;
        d->Acrescenta(bloco.constData(), qsizetype(lidos));
    }
    d->Conclui();
    return d;
}

// Traditional PKWARE encryption of an entry: the keys made from the
// password, then every byte enciphered in turn.
class TCifraPkware {
public:
    // Each password byte advances the three keys from the initial values below.
    explicit TCifraPkware(const QByteArray& senha)
    {
        for (const char c : senha)
            Atualiza(uint8_t(c));
    }
    // de and para may be the same buffer, as with the header: each byte is read before it is
    // written.
    void Cifra(const char* de, char* para, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            // The keystream byte comes from the low 16 bits of FK2 with bit 1 forced on.
            const uint32_t t = (FK2 | 2) & 0xffff;
            const auto k = uint8_t((t * (t ^ 1)) >> 8);
            const auto c = uint8_t(de[i]);
            // The keys advance on the plain byte, so the bytes must be enciphered in archive order
            // through one object.
            Atualiza(c);
            para[i] = char(c ^ k);
        }
    }

private:
    void Atualiza(uint8_t c)
    {
        FK0 = Crc(FK0, c);
        // Unsigned arithmetic wraps modulo 2^32.
        FK1 = (FK1 + (FK0 & 0xff)) * 134775813u + 1;
        FK2 = Crc(FK2, uint8_t(FK1 >> 24));
    }
    // One CRC-32 step using zlib's table.
    static uint32_t Crc(uint32_t crc, uint8_t c) { return uint32_t(get_crc_table()[(crc ^ c) & 0xff]) ^ (crc >> 8); }
    uint32_t FK0 = 0x12345678u, FK1 = 0x23456789u, FK2 = 0x34567890u;
};

// Little-endian, the order every ZIP field uses.
void Poe16(QByteArray& b, uint16_t v)
{
    b += char(v & 0xff);
    b += char(v >> 8);
}

void Poe32(QByteArray& b, uint32_t v)
{
    Poe16(b, uint16_t(v & 0xffff));
    Poe16(b, uint16_t(v >> 16));
}

// One entry of an archive written by GravaEntradasProntas.
struct TEntradaPronta {
    QByteArray Nome;  // as stored
    bool Utf8 = false;
    std::shared_ptr<TDeflateParalelo> Deflate;
    // DOS time and date fields as set by DataDos.
    uint16_t Hora = 0, Data = 0;
    // External attributes, with the UNIX mode in the high 16 bits.
    uint32_t Atributos = 0;
    // made on a worker: the header and data as they go into the archive
    uint32_t Crc = 0;
    uint64_t Tamanho = 0, Comprimido = 0;
    std::vector<QByteArray> Dados;
    // Feita is set under trava when a worker has finished. Only then does Ok tell whether the
    // entry can be written.
    bool Feita = false, Ok = false;
};

// The date and time of a file as an archive stores them (local time).
void DataDos(time_t quando, uint16_t& hora, uint16_t& data)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(quando)).toLocalTime();
    const QDate d = t.date();
    // DOS dates start in 1980. An earlier file gets year offset 0, month 1, day 1 and time 0.
    if (d.year() < 1980) {
        hora = 0;
        data = (1 << 5) | 1;
        return;
    }
    // Seconds are stored halved. Example: 14:30:45 gives (14<<11)|(30<<5)|22 = 0x73D6. The date
    // holds the year offset from 1980 in bits 9 to 15.
    hora = uint16_t((t.time().hour() << 11) | (t.time().minute() << 5) | (t.time().second() / 2));
    data = uint16_t(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
}

// An archive of entries whose deflate data is made (or being made): each
// entry enciphered on a thread of its own as its data is ready, the archive
// written in entry order past the page cache under a temporary name and
// renamed when complete. False when anything failed (nothing is left).
bool GravaEntradasProntas(std::vector<TEntradaPronta>& entradas, const QByteArray& senha, const QString& arquivo,
                          TBuffersGrandes* buffers)
{
    std::mutex trava;
    std::condition_variable feita;
    std::atomic<size_t> proxima {0};
    auto trabalha = [&] {
        // Workers take entries in index order through the atomic counter, the same order in which
        // the writer waits for them.
        for (size_t i; (i = proxima++) < entradas.size();) {
            TEntradaPronta& e = entradas[i];
            bool ok = false;
            try {
                // Blocks this worker until the pool has deflated this entry.
                if (e.Deflate->Espera()) {
                    e.Crc = e.Deflate->Crc();
                    e.Tamanho = e.Deflate->Tamanho();
                    e.Comprimido = e.Deflate->TamanhoComprimido();
                    e.Dados = e.Deflate->Partes();
                    e.Deflate.reset();
                    if (!senha.isEmpty()) {
                        // 11 random bytes and the high byte of the time (the
                        // sizes follow the data), enciphered before the data
                        TCifraPkware cifra(senha);
                        QByteArray cabecalho(12, '\0');
                        // Three 32-bit words fill 12 bytes, and byte 11 is then overwritten with
                        // the check byte.
                        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(cabecalho.data()), 3);
                        cabecalho[11] = char(e.Hora >> 8);
                        cifra.Cifra(cabecalho.constData(), cabecalho.data(), cabecalho.size());
                        for (QByteArray& d : e.Dados) {
                            QByteArray cifrado(d.size(), Qt::Uninitialized);
                            cifra.Cifra(d.constData(), cifrado.data(), d.size());
                            d = std::move(cifrado);
                        }
                        // The 12 enciphered header bytes go first and count in the compressed
                        // size.
                        e.Dados.insert(e.Dados.begin(), cabecalho);
                        e.Comprimido += 12;
                    }
                    // Both sizes must fit the 32-bit fields, because no ZIP64 records are written.
                    ok = e.Tamanho < 0xffffffffu && e.Comprimido < 0xffffffffu;
                }
            } catch (...) {
                // An exception marks the entry as failed instead of leaving the thread, so the
                // writer still wakes.
                ok = false;
            }
            // Taken under the lock so the writer's wait predicate sees Ok and Feita together.
            std::lock_guard<std::mutex> t(trava);
            e.Ok = ok;
            e.Feita = true;
            feita.notify_all();
        }
    };
    // stages: they wait for the deflates, which are computations
    TGrupoTarefas trabalhadores;
    // One worker per core at most, and never more workers than entries.
    for (size_t n = std::min(entradas.size(), size_t(TPoolTarefas::Processo().Nucleos())); n > 0; --n)
        trabalhadores.Inicia(trabalha);
    // On every exit this pushes the counter past the end so workers take no more entries, then
    // joins them before entradas and the lock go out of scope.
    const auto junta = qScopeGuard([&] {
        proxima = entradas.size();
        trabalhadores.Espera();
    });

    // mkstemp fills in the XXXXXX in place. The temporary file lies in the target's folder, so the
    // final rename stays on one file system.
    QByteArray temporario = Caminho8(arquivo) + ".XXXXXX";
    const int fd = ::mkstemp(temporario.data());
    if (fd < 0)
        return false;
    bool ok = false;
    // Declared after junta, so it runs first on exit and removes the temporary file after a
    // failure.
    const auto fim = qScopeGuard([&] {
        if (!ok)
            ::unlink(temporario.constData());
    });
    {
        // The descriptor is closed at the end of this block, before the rename.
        const auto fecha = qScopeGuard([fd] { ::close(fd); });
        // as libzip makes it: readable and writable as the mask allows
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        ::fchmod(fd, 0666 & ~mascara);
        TEscritaDireta escrita(fd, buffers);
        const uint16_t versao = 20;
        // as libzip writes them: an enciphered entry is followed by its sizes
        const bool cifrado = !senha.isEmpty();
        auto bits = [&](const TEntradaPronta& e) {
            // enciphered; deflated at maximum compression; sizes after the
            // data; UTF-8 name
            return uint16_t((cifrado ? 1 | 8 : 0) | 2 | (e.Utf8 ? 0x0800 : 0));
        };
        // what the entry's local header and its central record share: from
        // the version needed to the extra field's length
        auto comum = [&](QByteArray& b, const TEntradaPronta& e) {
            Poe16(b, versao);
            Poe16(b, bits(e));
            // Compression method 8, deflate.
            Poe16(b, 8);
            Poe16(b, e.Hora);
            Poe16(b, e.Data);
            Poe32(b, e.Crc);
            Poe32(b, uint32_t(e.Comprimido));
            Poe32(b, uint32_t(e.Tamanho));
            Poe16(b, uint16_t(e.Nome.size()));
            // Extra field length 0, since no extra fields are written.
            Poe16(b, 0);
        };
        uint64_t posicao = 0;
        QByteArray central;
        for (TEntradaPronta& e : entradas) {
            {
                std::unique_lock<std::mutex> t(trava);
                // Waits in entry order, so the file is written in sequence while later entries are
                // still being deflated or enciphered.
                feita.wait(t, [&] { return e.Feita; });
            }
            // The offset must fit the 32-bit central-directory field.
            if (!e.Ok || posicao >= 0xffffffffu)
                return false;
            QByteArray local;
            Poe32(local, 0x04034b50);
            comum(local, e);
            local += e.Nome;

            Poe32(central, 0x02014b50);
            Poe16(central, (3 << 8) | 63);  // made on UNIX
            comum(central, e);
            Poe16(central, 0);  // comment
            Poe16(central, 0);  // disk
            Poe16(central, 0);  // internal attributes
            Poe32(central, e.Atributos);
            // Offset of this entry's local header, read before posicao advances.
            Poe32(central, uint32_t(posicao));
            central += e.Nome;

            if (!escrita.Escreve(local.constData(), local.size()))
                return false;
            for (const QByteArray& d : e.Dados)
                if (!escrita.Escreve(d.constData(), d.size()))
                    return false;
            // Example: a 5-byte name gives a local header of 30 + 5 bytes, so 100 compressed bytes
            // move posicao by 135.
            posicao += uint64_t(local.size()) + e.Comprimido;
            // With a password, a 16-byte data descriptor follows the data and counts in the
            // offset.
            if (cifrado) {
                QByteArray descritor;
                Poe32(descritor, 0x08074b50);
                Poe32(descritor, e.Crc);
                Poe32(descritor, uint32_t(e.Comprimido));
                Poe32(descritor, uint32_t(e.Tamanho));
                if (!escrita.Escreve(descritor.constData(), descritor.size()))
                    return false;
                posicao += uint64_t(descritor.size());
            }
            // Frees the entry's data once it is written, so held memory shrinks as the archive
            // grows.
            e.Dados.clear();
        }
        if (posicao >= 0xffffffffu)
            return false;
        QByteArray final;
        // End record: two disk numbers of 0, the entry count twice, the directory's size, its
        // offset right after the last entry, and no comment. The caller keeps the count below
        // 0xffff.
        Poe32(final, 0x06054b50);
        Poe16(final, 0);
        Poe16(final, 0);
        Poe16(final, uint16_t(entradas.size()));
        Poe16(final, uint16_t(entradas.size()));
        Poe32(final, uint32_t(central.size()));
        Poe32(final, uint32_t(posicao));
        Poe16(final, 0);
        // A failed Conclui fails the archive like any failed write.
        if (!escrita.Escreve(central.constData(), central.size()) || !escrita.Escreve(final.constData(), final.size())
            || !escrita.Conclui())
            return false;
    }
    // rename replaces any existing archive in one step. On failure ok stays false, and fim removes
    // the temporary file.
    ok = ::rename(temporario.constData(), Caminho8(arquivo).constData()) == 0;
    return ok;
}

}  // namespace

// Per-run state that Zip or UnZip receives. It is also the state pointer of libzip's callbacks, so
// it lives in Executa until the operation returns.
struct TClaZF::TExecucao {
    TClaZF* Dono = nullptr;
    std::unique_ptr<TFormGaugeZF> Gauge;
    QStringList NomesPorIndice;  // ExecZip: stored names by entry index
};

TClaZF::TClaZF() = default;

TClaZF::~TClaZF() = default;

void TClaZF::Progresso(TExecucao& exec, const QString& item, double total)
{
    if (!exec.Gauge || FCancel)
        return;
    // total is clamped to 0..1 and turned into a percentage, for example 0.456 gives 46. Once the
    // window reports a cancel, FCancel stays set and later calls return at once.
    exec.Gauge->Progresso(item, int(std::lround(std::clamp(total, 0.0, 1.0) * 100.0)));
    if (exec.Gauge->bCancel)
        FCancel = true;
    Interacao().ProcessaMensagens();
}

void TClaZF::AddFile(const QString& arquivo, std::shared_ptr<TDeflateParalelo> deflate)
{
    FFiles.append(arquivo);
    // Keyed by absolute path so Zip finds the deflate for the file ListaArquivos resolves. A null
    // deflate makes Zip deflate the file itself.
    FComprimidos.insert(Absoluto(arquivo), std::move(deflate));
}

QString TClaZF::Absoluto(const QString& arquivo) const
{
    // Relative names resolve against FBaseDir, or against the current folder when it is empty, the
    // same base ListaArquivos uses.
    const QString base = QDir::cleanPath(QDir(FBaseDir.isEmpty() ? QDir::currentPath() : FBaseDir).absolutePath());
    return QDir::cleanPath(QFileInfo(QDir::isAbsolutePath(arquivo) ? arquivo : QDir(base).filePath(arquivo))
                               .absoluteFilePath());
}

// Fills parallel lists of absolute sources and stored names. It returns false only when a name
// without a mask is not a file.
bool TClaZF::ListaArquivos(QStringList& origens, QStringList& nomes) const
{
    const QString base = QDir::cleanPath(QDir(FBaseDir.isEmpty() ? QDir::currentPath() : FBaseDir).absolutePath());
    const QString arquivoZip = QDir::cleanPath(QFileInfo(FFileNameZip).absoluteFilePath());
    QSet<QString> vistos;

    auto acrescenta = [&](const QString& arquivo) {
        const QString abs = QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath());
        // Skips the archive being written and any file already listed, such as a file named
        // directly and matched again by a mask.
        if (abs == arquivoZip || vistos.contains(abs))
            return;
        vistos.insert(abs);
        QString nome = QFileInfo(abs).fileName();
        // Example: with base /d, /d/sub/a.txt is stored as "sub/a.txt", while /x/a.txt outside the
        // base keeps only "a.txt".
        if (FStorePath == TStorePath::spRelativePath) {
            const QString rel = QDir(base).relativeFilePath(abs);
            if (!rel.startsWith(QStringLiteral("../")) && !QDir::isAbsolutePath(rel))
                nome = rel;
        }
        origens.append(abs);
        nomes.append(nome);
    };

    for (const QString& item : FFiles) {
        const QString caminho = QDir::isAbsolutePath(item) ? item : QDir(base).filePath(item);
        const QFileInfo info(caminho);
        const QString nome = info.fileName();
        if (!EhMascara(nome)) {
            if (!info.isFile())
                return false;  // a named file that is not there
            acrescenta(caminho);
            continue;
        }
        // A mask matches in its folder and in the folders below it.
        const QString filtro = nome == QStringLiteral("*.*") ? QStringLiteral("*") : nome;
        QStringList achados;
        QDirIterator it(info.path(), {filtro}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            achados.append(it.next());
        // Sorted so the archive's order does not depend on the order of the directory listing.
        achados.sort();
        for (const QString& a : achados)
            acrescenta(a);
    }
    return true;
}

bool TClaZF::ExecZip()
{
    // An empty list counts as success and leaves any existing archive untouched.
    if (FFiles.isEmpty())
        return true;
    return Executa(&TClaZF::Zip);
}

bool TClaZF::Executa(bool (TClaZF::*operacao)(TExecucao&))
{
    // Ampulheta is used only when no progress window is shown and FAmpulheta asks for it.
    TAmpulhetaZF ampulheta(!FShowGauge && FAmpulheta);
    TExecucao exec;
    exec.Dono = this;
    bool resultado = false;
    try {
        resultado = (this->*operacao)(exec);
    } catch (...) {
        resultado = false;
    }
    if (exec.Gauge)
        exec.Gauge->Finalize();
    // A cancel turns even a finished operation into false.
    return resultado && !FCancel;
}

bool TClaZF::Zip(TExecucao& exec)
{
    QStringList origens, nomes;
    if (!ListaArquivos(origens, nomes))
        return false;
    if (origens.isEmpty())
        return true;

    // every entry goes to the pool before the first is waited for
    std::vector<std::shared_ptr<TDeflateParalelo>> deflates(size_t(origens.size()));
    // With a progress window no deflates are started, so every entry goes through libzip, whose
    // callbacks drive the window.
    if (!FShowGauge)
        for (qsizetype i = 0; i < origens.size(); ++i) {
            std::shared_ptr<TDeflateParalelo> d = FComprimidos.value(origens[i]);
            deflates[size_t(i)] = d ? d : DeflateDoArquivo(origens[i]);
        }

    // Entries deflated here, with distinct names, are written here; libzip
    // makes any other archive.
    if (!FShowGauge && origens.size() < 0xffff
        && std::all_of(deflates.begin(), deflates.end(), [](const auto& d) { return d != nullptr; })
        && QSet<QString>(nomes.begin(), nomes.end()).size() == nomes.size()) {
        std::vector<TEntradaPronta> entradas(size_t(origens.size()));
        for (qsizetype i = 0; i < origens.size(); ++i) {
            TEntradaPronta& e = entradas[size_t(i)];
            struct stat st {};
            if (::stat(Caminho8(origens[i]).constData(), &st) != 0)
                return false;
            const QString& nome = nomes[i];
            // A name with any non-ASCII character is stored as UTF-8 with its flag set. Other
            // names are stored as Latin-1, which for ASCII is the same bytes.
            e.Utf8 = std::any_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() >= 0x80; });
            e.Nome = e.Utf8 ? nome.toUtf8() : nome.toLatin1();
            e.Deflate = deflates[size_t(i)];
            DataDos(st.st_mtime, e.Hora, e.Data);
            // File type and permissions go into the high 16 bits of the external attributes.
            e.Atributos = uint32_t(st.st_mode & 0xffff) << 16;
        }
        // Drops this function's references, so the entries now hold the deflates.
        deflates.clear();
        return GravaEntradasProntas(entradas, StrToAnsi(FPassWord), FFileNameZip, FBuffers);
    }

    int erro = 0;
    zip_t* za = zip_open(Caminho8(FFileNameZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!za)
        return false;
    // zip_discard frees the handle without writing, so the target file is left as it was.
    auto descarta = [&] {
        zip_discard(za);
        return false;
    };

    const QByteArray senha = StrToAnsi(FPassWord);
    for (qsizetype i = 0; i < origens.size(); ++i) {
        const std::shared_ptr<TDeflateParalelo>& deflate = deflates[size_t(i)];
        zip_source_t* fonte = deflate ? FonteDeflate(za, origens[i], deflate)
                                      : zip_source_file(za, Caminho8(origens[i]).constData(), 0, -1);
        if (!fonte)
            return descarta();
        // With ZIP_FL_OVERWRITE the returned index may be that of an existing entry of the same
        // name.
        const zip_int64_t indice =
            zip_file_add(za, nomes[i].toUtf8().constData(), fonte, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
        if (indice < 0) {
            zip_source_free(fonte);
            return descarta();
        }
        // Keeps NomesPorIndice aligned with the entry indices: a new index is appended, and a
        // replaced one is overwritten.
        if (indice == exec.NomesPorIndice.size())
            exec.NomesPorIndice.append(nomes[i]);
        else
            exec.NomesPorIndice[indice] = nomes[i];
        // Level 9, matching the maximum-compression flag that made entries carry.
        if (zip_set_file_compression(za, zip_uint64_t(indice), ZIP_CM_DEFLATE, 9) != 0)
            return descarta();
        if (!senha.isEmpty()
            && zip_file_set_encryption(za, zip_uint64_t(indice), ZIP_EM_TRAD_PKWARE, senha.constData()) != 0)
            return descarta();
    }

    if (FShowGauge) {
        exec.Gauge = std::make_unique<TFormGaugeZF>(QStringLiteral("Compactando ..."));
        exec.Gauge->SetLabelTotal(QFileInfo(FFileNameZip).fileName());
        exec.Gauge->Inicialize();
        zip_register_progress_callback_with_state(
            za, 0.01,
            [](zip_t*, double total, void* dados) {
                auto* e = static_cast<TExecucao*>(dados);
                const qsizetype n = e->NomesPorIndice.size();
                // Maps overall progress to the entry being written. Example: with 3 entries, a
                // total of 0.5 gives floor(1.5) = 1, the second name, and 1.0 is clamped to the
                // last. The 1e-9 keeps exact boundaries from rounding down.
                const qsizetype atual = std::clamp<qsizetype>(qsizetype(std::floor(total * double(n) + 1e-9)), 0, n - 1);
                e->Dono->Progresso(*e, SemPasta(e->NomesPorIndice[atual]), total);
            },
            nullptr, &exec);
        // Returning 1 makes libzip stop, and the failed zip_close then discards the archive.
        zip_register_cancel_callback_with_state(
            za, [](zip_t*, void* dados) { return static_cast<TExecucao*>(dados)->Dono->FCancel ? 1 : 0; }, nullptr,
            &exec);
    }

    // The archive is written under a temporary name and renamed when complete.
    if (zip_close(za) != 0)
        return descarta();
    return true;
}

bool TClaZF::ExecUnZip()
{
    // A missing archive shows a message and fails without opening any window.
    if (!QFileInfo::exists(FFileNameZip)) {
        MsgInformacao(QStringLiteral("Arquivo não encontrado: ") + FFileNameZip);
        return false;
    }
    return Executa(&TClaZF::UnZip);
}

bool TClaZF::UnZip(TExecucao& exec)
{
    int erro = 0;
    zip_t* za = zip_open(Caminho8(FFileNameZip).constData(), ZIP_RDONLY, &erro);
    if (!za)
        return false;
    // Discards the read-only handle on every exit.
    struct TFecha {
        zip_t* za;
        ~TFecha() { zip_discard(za); }
    } fecha {za};

    const QByteArray senha = StrToAnsi(FPassWord);
    // This password is used for every encrypted entry.
    if (!senha.isEmpty() && zip_set_default_password(za, senha.constData()) != 0)
        return false;

    // Every name is checked before anything is written.
    struct TItem {
        zip_uint64_t Indice;
        QString Destino;  // relative to the base folder
        zip_uint64_t Tamanho;
        zip_uint64_t TamanhoBruto;
        time_t Data;
        uint16_t Criptografia;
        uint32_t Crc;
    };
    std::vector<TItem> itens;
    QStringList pastas;
    zip_uint64_t totalBytes = 0;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)
            || !(st.valid & ZIP_STAT_SIZE))
            return false;
        QString nome = QString::fromUtf8(st.name);
        // Backslashes count as separators, so a name like "..\x" is caught by the checks that
        // follow.
        nome.replace(u'\\', u'/');
        if (EntradaPerigosa(za, zip_uint64_t(i), nome))
            return false;
        // A trailing slash marks a folder entry, which is only created and never written as a
        // file.
        const bool pasta = nome.endsWith(u'/');
        const QString relativo = QDir::cleanPath(nome);
        if (pasta) {
            if (FCreateDirs && relativo != QStringLiteral("."))
                pastas.append(relativo);
            continue;
        }
        // Without FCreateDirs every file goes straight into the base folder under its bare name.
        TItem item {zip_uint64_t(i),
                    FCreateDirs ? relativo : SemPasta(relativo),
                    st.size,
                    (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0,
                    (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0,
                    (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : uint16_t(ZIP_EM_NONE),
                    (st.valid & ZIP_STAT_CRC) ? st.crc : 0};
        // A name that cleans down to nothing fails the whole run before any file is written.
        if (item.Destino.isEmpty() || item.Destino == QStringLiteral("."))
            return false;
        totalBytes += item.Tamanho;
        itens.push_back(item);
    }

    // FFiles now holds the files' destinations relative to the base, in archive order.
    FFiles.clear();
    for (const TItem& item : itens)
        FFiles.append(item.Destino);

    const QString pastaBase = FBaseDir.isEmpty() ? QDir::currentPath() : FBaseDir;
    if (!QDir().mkpath(pastaBase))
        return false;
    // The base is resolved through links, so the inside checks compare real paths.
    const QString base = QFileInfo(pastaBase).canonicalFilePath();
    if (base.isEmpty())
        return false;

    // A folder to write into: created when needed, and it must lie inside the base.
    auto pastaSegura = [&](const QString& relativo) {
        // mkpath runs first, because canonicalFilePath of a missing path is empty and would fail
        // the check.
        const QString caminho = base + u'/' + relativo;
        if (!QDir().mkpath(caminho))
            return false;
        return DentroDe(QFileInfo(caminho).canonicalFilePath(), base);
    };
    for (const QString& p : pastas)
        if (!pastaSegura(p))
            return false;

    if (FShowGauge) {
        exec.Gauge = std::make_unique<TFormGaugeZF>(QStringLiteral("Desompactando ..."));
        exec.Gauge->SetLabelTotal(QFileInfo(FFileNameZip).fileName());
        exec.Gauge->Inicialize();
    }

    zip_uint64_t feitos = 0;
    std::vector<char> buffer(1 << 16);
    for (size_t k = 0; k < itens.size(); ++k) {
        const TItem& item = itens[k];
        const qsizetype barra = item.Destino.lastIndexOf(u'/');
        // Each file's parent folder is created and checked here, including folders that had no
        // entry of their own.
        if (barra >= 0 && !pastaSegura(item.Destino.left(barra)))
            return false;
        const QString destino = base + u'/' + item.Destino;
        const QFileInfo infoDestino(destino);
        // An existing link or folder at the target fails the run rather than being written through
        // or replaced.
        if (infoDestino.isSymLink() || infoDestino.isDir())
            return false;

        const QString nomeItem = SemPasta(item.Destino);
        auto total = [&] {
            // Progress is measured in bytes. An archive of empty files falls back to counting
            // entries.
            return totalBytes > 0 ? double(feitos) / double(totalBytes) : double(k) / double(itens.size());
        };
        Progresso(exec, nomeItem, total());
        if (FCancel)
            return false;

        // An AES entry without CRC is trusted on its authentication code alone.
        const bool aesSemCrc = EhAes(item.Criptografia) && item.Crc == 0;
        // Every AES entry is authenticated on its raw bytes before its plain data is read.
        if (EhAes(item.Criptografia) && !AutenticacaoAesValida(za, item.Indice, item.Criptografia, item.TamanhoBruto, senha))
            return false;

        zip_file_t* zf = zip_fopen_index(za, item.Indice, 0);
        if (!zf)
            return false;
        // QSaveFile writes to a temporary file and replaces destino only on commit, so a failed
        // entry leaves no partial file.
        QSaveFile saida(destino);
        if (!saida.open(QIODevice::WriteOnly)) {
            zip_fclose(zf);
            return false;
        }
        bool ok = true;
        zip_uint64_t gravados = 0;
        for (;;) {
            const zip_int64_t lidos = zip_fread(zf, buffer.data(), buffer.size());
            if (lidos < 0) {
                // wrong password, damaged data, CRC error
                ok = aesSemCrc && zip_error_code_zip(zip_file_get_error(zf)) == ZIP_ER_CRC && gravados == item.Tamanho;
                break;
            }
            if (lidos == 0)
                break;
            if (saida.write(buffer.data(), lidos) != lidos) {
                ok = false;
                break;
            }
            feitos += zip_uint64_t(lidos);
            gravados += zip_uint64_t(lidos);
            Progresso(exec, nomeItem, total());
            if (FCancel) {
                ok = false;
                break;
            }
        }
        // zip_fclose reports the same CRC error for those entries, so it is ignored for them.
        if (zip_fclose(zf) != 0 && !aesSemCrc)
            ok = false;
        // A stream shorter or longer than the stated size fails even without a libzip error.
        if (gravados != item.Tamanho)
            ok = false;
        if (!ok) {
            saida.cancelWriting();
            return false;
        }
        if (!saida.commit())
            return false;
        if (item.Data > 0) {
            // Both the access and modification times take the entry's stamp. Entries without a
            // stamp keep the time they were written.
            const struct timespec tempos[2] = {{item.Data, 0}, {item.Data, 0}};
            utimensat(AT_FDCWD, Caminho8(destino).constData(), tempos, 0);
        }
    }
    return true;
}
