/*
 * Views a Windows-1252 text file of any size. Abre reads it once to count lines, record the start
 * of every 128th line and measure the longest line. InicioLinha walks line breaks from the nearest
 * recorded start, reusing the last located line for sequential access. Line reads go through a
 * cache of 64 KiB pages that drops the least recently used page. Procura reads the file directly
 * in 1 MiB blocks and compares bytes through a case-folding table.
 */
#include "QNArquivoTexto.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// These tables are built once from the Windows-1252 decoder: byte to character, character to byte,
// and byte to the byte of its lower-case form.
struct TCodigo {
    std::array<QChar, 256> Caractere;
    QHash<char16_t, uchar> Byte;
    std::array<uchar, 256> Dobra;  // the byte of the lower-case letter

    TCodigo()
    {
        QStringDecoder decodificador("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const QString s = decodificador.decode(QByteArray(1, char(b)));
            // A byte the decoder does not turn into exactly one character maps to the QChar of its
            // own value, so every byte has a character.
            Caractere[b] = s.size() == 1 ? s[0] : QChar(b);
            // When two bytes give the same character, the later byte replaces the earlier one, and
            // Codifica then answers the later byte.
            Byte.insert(Caractere[b].unicode(), uchar(b));
        }
        for (int b = 0; b < 256; ++b) {
            const char16_t minuscula = Caractere[b].toLower().unicode();
            // When the lower-case form has no byte, the byte folds to itself. Example: 'A' (65)
            // folds to 'a' (97).
            Dobra[b] = Byte.value(minuscula, uchar(b));
        }
    }
};

const TCodigo& Codigo()
{
    static const TCodigo codigo;
    return codigo;
}

constexpr qint64 TamBloco = 1024 * 1024;
constexpr qint64 TamBlocoBusca = 1024 * 1024;

} // namespace

QChar TClaArquivoTexto::Caractere(uchar b) { return Codigo().Caractere[b]; }

QString TClaArquivoTexto::Decodifica(const QByteArray& bytes)
{
    const TCodigo& c = Codigo();
    // One character per byte, so the string's length equals the byte count.
    QString r(bytes.size(), Qt::Uninitialized);
    QChar* d = r.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = c.Caractere[uchar(bytes[i])];
    return r;
}

bool TClaArquivoTexto::Codifica(const QString& texto, QByteArray& bytes)
{
    const TCodigo& c = Codigo();
    // On the first unmapped character the answer is false and bytes keeps its full length, filled
    // only before that character.
    bytes.resize(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        auto it = c.Byte.constFind(texto[i].unicode());
        if (it == c.Byte.constEnd())
            return false;
        bytes[i] = char(*it);
    }
    return true;
}

bool TClaArquivoTexto::Abre(const QString& nome, const TProgresso& progresso)
{
    Fecha();
    FArquivo.setFileName(nome);
    if (!FArquivo.open(QIODevice::ReadOnly)) {
        FErro = FArquivo.errorString();
        return false;
    }
    FNome = nome;
    FTamanho = FArquivo.size();
    // Mark k is the start of line k*128, and mark 0 is always offset 0.
    FMarcas.push_back(0);

    // One pass: count the lines, mark every LinhasPorMarca-th start and
    // measure the longest line (a CR before the LF is not part of it).
    qint64 inicio = 0;
    qint64 lidos = 0;
    // This holds the last byte of the previous block, so a CR just before a block boundary is
    // still seen.
    char anterior = 0;
    std::unique_ptr<char[]> bloco(new char[size_t(TamBloco)]);
    auto fimDeLinha = [&](const char* p, qint64 j) {
        const char antes = j > 0 ? p[j - 1] : anterior;
        const qint64 fim = lidos + j;
        // Example: "ab\r\n" from offset 0 has its LF at 3, and the byte before it is '\r', so the
        // length is 3-0-1 = 2.
        FMaiorLinha = std::max(FMaiorLinha, fim - inicio - ((fim > inicio && antes == '\r') ? 1 : 0));
        ++FLinhas;
        inicio = fim + 1;
        if (FLinhas % LinhasPorMarca == 0)
            FMarcas.push_back(inicio);
    };
    while (lidos < FTamanho) {
        const qint64 n = FArquivo.read(bloco.get(), std::min(TamBloco, FTamanho - lidos));
        // The error text is saved before Fecha clears it.
        if (n <= 0) {
            const QString erro = FArquivo.errorString();
            Fecha();
            FErro = erro;
            return false;
        }
        const char* p = bloco.get();
        qint64 i = 0;
#if defined(__SSE2__)
        // 16 bytes at a time: the line ends of each as the bits of a mask.
        const __m128i lf = _mm_set1_epi8('\n');
        for (; i + 16 <= n; i += 16) {
            // Each bit marks a byte equal to LF. countr_zero gives the lowest bit and mascara &=
            // mascara-1 clears it, so line ends are handled in order. Example: LFs at 2 and 9 give
            // bits 2 and 9.
            unsigned mascara = unsigned(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lf)));
            while (mascara) {
                fimDeLinha(p, i + std::countr_zero(mascara));
                mascara &= mascara - 1;
            }
        }
#endif
        // These are the last bytes of the block, or all of them when SSE2 is not available.
        for (; i < n; ++i)
            if (p[i] == '\n')
                fimDeLinha(p, i);
        anterior = p[n - 1];
        lidos += n;
        // Stopping closes the file with Erro() empty, which tells a stop apart from a read
        // failure.
        if (progresso && !progresso(lidos, FTamanho)) {
            Fecha();
            return false;
        }
    }
    // A last line without a final LF is counted. "a\nb" has 2 lines and "a\n" has 1.
    if (inicio < FTamanho) {
        FMaiorLinha = std::max(FMaiorLinha, FTamanho - inicio - (anterior == '\r' ? 1 : 0));
        ++FLinhas;
    }
    return true;
}

void TClaArquivoTexto::Fecha()
{
    FArquivo.close();
    FNome.clear();
    FErro.clear();
    FTamanho = FLinhas = FMaiorLinha = 0;
    FMarcas.clear();
    FPaginas.clear();
    FUsoPagina.clear();
    // -1 turns off InicioLinha's sequential shortcut.
    FUltLinha = -1;
    FUltInicio = 0;
}

// When all 512 pages are cached, the page with the smallest use stamp goes first. Callers use the
// returned reference before their next call, because an insert or removal changes the hash.
const QByteArray& TClaArquivoTexto::Pagina(qint64 indice) const
{
    auto it = FPaginas.find(indice);
    if (it == FPaginas.end()) {
        if (FPaginas.size() >= MaxPaginas) {
            auto velha = std::min_element(FUsoPagina.begin(), FUsoPagina.end());
            FPaginas.remove(velha.key());
            FUsoPagina.erase(velha);
        }
        QByteArray dados;
        // A failed seek or a short read is cached as an empty or short page.
        if (FArquivo.seek(indice * TamPagina))
            dados = FArquivo.read(TamPagina);
        it = FPaginas.insert(indice, dados);
    }
    FUsoPagina[indice] = ++FRelogio;
    return *it;
}

// Example: de=65530 with tamanho 10 takes 6 bytes from page 0 and then 4 from page 1.
QByteArray TClaArquivoTexto::Le(qint64 de, qint64 tamanho) const
{
    QByteArray r;
    tamanho = std::min(tamanho, FTamanho - de);
    if (de < 0 || tamanho <= 0)
        return r;
    r.reserve(tamanho);
    while (tamanho > 0) {
        const QByteArray& pag = Pagina(de / TamPagina);
        const qint64 pos = de % TamPagina;
        if (pos >= pag.size())
            break;  // the file shrank
        const qint64 n = std::min(tamanho, pag.size() - pos);
        r.append(pag.constData() + pos, n);
        de += n;
        tamanho -= n;
    }
    return r;
}

qint64 TClaArquivoTexto::ProximaQuebra(qint64 de) const
{
    while (de < FTamanho) {
        const QByteArray& pag = Pagina(de / TamPagina);
        const qint64 pos = de % TamPagina;
        if (pos >= pag.size())
            return FTamanho;
        // The search stays within the page, and the next round starts at the start of the next
        // page.
        const void* achado = std::memchr(pag.constData() + pos, '\n', size_t(pag.size() - pos));
        if (achado)
            return de + (static_cast<const char*>(achado) - (pag.constData() + pos));
        de += pag.size() - pos;
    }
    return FTamanho;
}

qint64 TClaArquivoTexto::InicioLinha(qint64 linha) const
{
    // The line is clamped to the last one.
    if (linha <= 0 || FLinhas == 0)
        return 0;
    linha = std::min(linha, FLinhas - 1);
    qint64 de, inicio;
    if (FUltLinha >= 0 && linha >= FUltLinha && linha - FUltLinha < LinhasPorMarca) {
        de = FUltLinha;
        inicio = FUltInicio;
    } else {
        de = linha / LinhasPorMarca * LinhasPorMarca;
        inicio = FMarcas[size_t(linha / LinhasPorMarca)];
    }
    for (; de < linha; ++de)
        inicio = ProximaQuebra(inicio) + 1;
    FUltLinha = linha;
    FUltInicio = inicio;
    return inicio;
}

qint64 TClaArquivoTexto::TamanhoLinha(qint64 linha) const
{
    if (linha < 0 || linha >= FLinhas)
        return 0;
    const qint64 inicio = InicioLinha(linha);
    qint64 fim = ProximaQuebra(inicio);
    // At the end of a file with no final LF, a trailing CR is dropped too, as in Abre.
    if (fim > inicio && Le(fim - 1, 1) == "\r")
        --fim;
    return fim - inicio;
}

QByteArray TClaArquivoTexto::LinhaBytes(qint64 linha, qint64 coluna, qint64 maximo) const
{
    const qint64 tam = TamanhoLinha(linha);
    if (coluna >= tam)
        return {};
    // A negative column counts as 0, and a negative maximo reads to the end of the line.
    coluna = std::max<qint64>(coluna, 0);
    qint64 n = tam - coluna;
    if (maximo >= 0)
        n = std::min(n, maximo);
    return Le(InicioLinha(linha) + coluna, n);
}

QString TClaArquivoTexto::Linha(qint64 linha, qint64 coluna, qint64 maximo) const
{
    return Decodifica(LinhaBytes(linha, coluna, maximo));
}

TClaArquivoTexto::TPos TClaArquivoTexto::PosicaoDe(qint64 deslocamento) const
{
    if (FLinhas == 0)
        return {};
    deslocamento = std::clamp<qint64>(deslocamento, 0, FTamanho);
    // upper_bound finds the first mark beyond the offset, so k is the mark at or before it; mark 0
    // is 0, so k is never negative.
    auto it = std::upper_bound(FMarcas.begin(), FMarcas.end(), deslocamento);
    const size_t k = size_t(it - FMarcas.begin()) - 1;
    qint64 linha = qint64(k) * LinhasPorMarca;
    qint64 inicio = FMarcas[k];
    while (linha < FLinhas - 1) {
        const qint64 quebra = ProximaQuebra(inicio);
        if (quebra >= deslocamento)
            break;
        inicio = quebra + 1;
        ++linha;
    }
    return {linha, deslocamento - inicio};
}

qint64 TClaArquivoTexto::Deslocamento(const TPos& pos) const
{
    if (FLinhas == 0)
        return 0;
    const qint64 linha = std::clamp<qint64>(pos.Linha, 0, FLinhas - 1);
    // The column may equal the line's length, meaning the end of the line.
    return InicioLinha(linha) + std::clamp<qint64>(pos.Coluna, 0, TamanhoLinha(linha));
}

qint64 TClaArquivoTexto::Procura(const QString& texto, qint64 de, bool paraTras) const
{
    QByteArray padrao;
    // A pattern that is empty, cannot be encoded, or holds CR or LF is refused, so any match lies
    // within one line.
    if (texto.isEmpty() || !Codifica(texto, padrao) || padrao.contains('\n') || padrao.contains('\r'))
        return -1;
    const TCodigo& c = Codigo();
    const qint64 m = padrao.size();
    for (char& b : padrao)
        b = char(c.Dobra[uchar(b)]);
    const uchar primeiro = uchar(padrao[0]);
    auto confere = [&](const char* p) {
        for (qint64 k = 1; k < m; ++k)
            if (c.Dobra[uchar(p[k])] != uchar(padrao[k]))
                return false;
        return true;
    };
    // The search reads around the page cache, so it does not evict the pages being viewed.
    auto leBloco = [&](qint64 pos, qint64 tam) {
        QByteArray r;
        if (FArquivo.seek(pos))
            r = FArquivo.read(tam);
        return r;
    };

    if (!paraTras) {
        for (qint64 pos = std::max<qint64>(de, 0); pos + m <= FTamanho; pos += TamBlocoBusca) {
            // Each block has m-1 extra bytes, so a match that crosses into the next block is
            // found. Only starts up to TamBlocoBusca-1 are tried, so no start is tried twice.
            // Example: with m=3, a block of 1 MiB+2 bytes tries starts 0 to 1 MiB-1.
            const QByteArray bloco = leBloco(pos, TamBlocoBusca + m - 1);
            const char* p = bloco.constData();
            const qint64 ultimo = std::min<qint64>(bloco.size() - m, TamBlocoBusca - 1);
            for (qint64 i = 0; i <= ultimo; ++i)
                if (c.Dobra[uchar(p[i])] == primeiro && confere(p + i))
                    return pos + i;
            // A short block means the end of the file was reached.
            if (bloco.size() < TamBlocoBusca + m - 1)
                break;
        }
        return -1;
    }
    // starts before de, and a match must end inside the file
    qint64 fim = std::min(de, FTamanho - m + 1);
    while (fim > 0) {
        // Each block covers the starts from pos up to fim, reads m-1 extra bytes and is scanned
        // from its end, so the last match is found first.
        const qint64 pos = std::max<qint64>(0, fim - TamBlocoBusca);
        const QByteArray bloco = leBloco(pos, fim - pos + m - 1);
        const char* p = bloco.constData();
        for (qint64 i = std::min(fim - pos, qint64(bloco.size()) - m + 1) - 1; i >= 0; --i)
            if (c.Dobra[uchar(p[i])] == primeiro && confere(p + i))
                return pos + i;
        fim = pos;
    }
    return -1;
}
