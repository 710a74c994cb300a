/*
 * Converts between QString and Windows-1252 bytes and tells whether a device holds UTF-8 text.
 * StrToAnsi copies characters that map to themselves in a fast loop. At the first other character
 * it switches to a slower loop that looks characters up in the inverse of Tabela80. AnsiToStr maps
 * each byte back through the same table, so writing and reading again gives back every character
 * the code page holds. EhTextoUTF8 is a byte-level state machine over the device's whole content.
 */
#include "QNAnsi.h"

#include <QHash>
#include <QIODevice>

namespace {
// Characters of the bytes 0x80-0x9F.
constexpr char16_t Tabela80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The reverse of Tabela80, built on the first call only (a function-local static), e.g. U+20AC
// gives byte 0x80 and U+0081 gives 0x81.
const QHash<char16_t, char>& Inversa()
{
    static const QHash<char16_t, char> h = [] {
        QHash<char16_t, char> m;
        for (int i = 0; i < 32; ++i)
            m.insert(Tabela80[i], char(0x80 + i));
        return m;
    }();
    return h;
}
} // namespace

QByteArray StrToAnsi(const QString& texto)
{
    const qsizetype n = texto.size();
    // Latin-1 outside the C1 range maps to itself, byte for byte
    QByteArray r(n, Qt::Uninitialized);
    const char16_t* origem = reinterpret_cast<const char16_t*>(texto.constData());
    char* destino = r.data();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t u = origem[i];
        // Only code units below 0x80 or in 0xA0..0xFF equal their byte; U+00E9 gives 0xE9, while
        // U+0080..U+009F and anything above U+00FF leave the fast loop.
        if (!(u < 0x80 || (u >= 0xA0 && u <= 0xFF)))
            break;
        destino[i] = char(u);
    }
    if (i == n)
        return r;
    // Keeps the i bytes already written; the rest is appended one character at a time.
    r.truncate(i);
    for (; i < n; ++i) {
        const char16_t u = texto[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r += char(u);
            continue;
        }
        const auto it = Inversa().constFind(u);
        if (it != Inversa().constEnd()) {
            r += it.value();
            continue;
        }
        // A pair of surrogates is one character.
        if (QChar::isHighSurrogate(u) && i + 1 < n && texto[i + 1].isLowSurrogate())
            ++i;
        // Any other character becomes one '?', including a lone surrogate; a whole surrogate pair
        // also gives a single '?'.
        r += '?';
    }
    return r;
}

QString AnsiToStr(const QByteArray& bytes)
{
    // Exactly one character per byte, so the string is as long as the input.
    QString r(bytes.size(), Qt::Uninitialized);
    QChar* d = r.data();
    for (const char b : bytes) {
        const auto u = uchar(b);
        *d++ = QChar(u >= 0x80 && u <= 0x9F ? Tabela80[u - 0x80] : char16_t(u));
    }
    return r;
}

bool EhTextoUTF8(QIODevice& dispositivo)
{
    // Continuation bytes still owed, and the range the next one must fall
    // in (narrower after E0, ED, F0 and F4: no overlong forms, surrogates or
    // code points past U+10FFFF).
    int faltam = 0;
    unsigned char minimo = 0x80, maximo = 0xBF;
    bool multibyte = false;
    QByteArray bloco;
    // Blocks of 1 MiB until read gives nothing; the state survives between blocks, so a sequence
    // split across two blocks is still checked.
    while (!(bloco = dispositivo.read(1 << 20)).isEmpty()) {
        for (const char ch : std::as_const(bloco)) {
            const auto c = static_cast<unsigned char>(ch);
            if (faltam > 0) {
                if (c < minimo || c > maximo)
                    return false;
                --faltam;
                minimo = 0x80;
                maximo = 0xBF;
                continue;
            }
            if (c < 0x80)
                continue;
            multibyte = true;
            // C0 and C1 (overlong two-byte leads), stray continuation bytes 80..BF and F5..FF all
            // fall to the final else and reject the content.
            if (c >= 0xC2 && c <= 0xDF) {
                faltam = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                faltam = 2;
                // E0 80 80 fails because its second byte is below A0, and ED A0 80, which would be
                // U+D800, fails on the ED limit.
                if (c == 0xE0)
                    minimo = 0xA0;
                else if (c == 0xED)
                    maximo = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                faltam = 3;
                if (c == 0xF0)
                    minimo = 0x90;
                else if (c == 0xF4)
                    maximo = 0x8F;
            } else {
                return false;
            }
        }
    }
    // A sequence cut off at the end is rejected, and so is content with no byte at or above 0x80.
    return multibyte && faltam == 0;
}
