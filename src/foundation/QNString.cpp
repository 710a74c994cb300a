/*
 * Plain text functions over QString: blank and digit tests, fixed-width column layout, paths
 * shortened for display, percent coding, and the list kept in one text field. Each function stands
 * alone and works on UTF-16 characters. Blank tests rely on Trim from the system utilities, which
 * treats every code up to U+0020 as blank. The padding helpers build on Replica and Espacos.
 * NormalizaLista runs StrToLista and then ListaToStr, so a list written one item per line comes
 * back as a single "@" line.
 */
#include "QNString.h"

#include "QNSysUtils.h"

bool StrVazia(const QString& texto) { return Trim(texto).isEmpty(); }

bool IsNumerico(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString SomenteNumeros(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

bool StrInArray(const QString& texto, const QStringList& itens)
{
    return itens.contains(texto, Qt::CaseSensitive);
}

QString Replica(QChar c, int quantidade) { return quantidade > 0 ? QString(quantidade, c) : QString(); }

QString Espacos(int quantidade) { return Replica(u' ', quantidade); }

QString Direita(const QString& texto, int quantidade)
{
    if (quantidade <= 0)
        return {};
    return texto.size() <= quantidade ? texto : texto.right(quantidade);
}

QString PadLeft(const QString& texto, int largura)
{
    if (largura <= 0)
        return {};
    if (texto.size() >= largura)
        return texto.left(largura);
    return Espacos(largura - int(texto.size())) + texto;
}

QString AlinhaDireita(const QString& texto, int largura) { return PadLeft(texto, largura); }

void InsereNaColuna(QString& linha, uint16_t coluna, const QString& texto)
{
    // antes is how many characters must stand before the text. Coluna 1 gives 0 and coluna 0 gives
    // -1, which the max below clamps to the start. Example: line "AB" at coluna 5 gives antes 4,
    // so two blanks are added and the result is "AB  X".
    const int antes = int(coluna) - 1;
    if (linha.size() < antes) {
        linha += Espacos(antes - int(linha.size()));
        linha += texto;
    } else {
        linha.insert(std::max(antes, 0), texto);
    }
}

QString TiraAcentos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        switch (c.unicode()) {
        // The cases compare UTF-16 code units, so only these six letters change; others such as
        // "á" pass through.
        case u'Ã': c = u'A'; break;
        case u'Ç': c = u'C'; break;
        case u'Ê': c = u'E'; break;
        case u'ã': c = u'a'; break;
        case u'ç': c = u'c'; break;
        case u'ê': c = u'e'; break;
        case u'\'': c = u' '; break;
        default: break;
        }
    }
    return r;
}

void QuebraEmPedacos(const QString& texto, QStringList& lista, int tamanho)
{
    if (tamanho < 1) {
        if (!texto.isEmpty())
            lista << texto;
        return;
    }
    // Example: "ABCDE" with tamanho 2 appends "AB", "CD" and "E"; an empty text appends nothing.
    for (qsizetype i = 0; i < texto.size(); i += tamanho)
        lista << texto.mid(i, tamanho);
}

QString EncurtaCaminho(const QString& caminho, int maximo)
{
    // A backslash wins when both separators occur; a path with neither is returned unchanged.
    const QChar sep = caminho.contains(u'\\') ? u'\\' : caminho.contains(u'/') ? u'/' : QChar();
    if (sep.isNull())
        return caminho;
    QStringList partes = caminho.split(sep);
    // A trailing separator is dropped so that the name is the last real component.
    if (partes.size() > 1 && partes.last().isEmpty())
        partes.removeLast();
    const QString nome = partes.takeLast();
    QString montado;
    int i = 0;
    // The size test runs before each folder is added, so the result can exceed maximo. Example:
    // "C:\Dados\Clientes\Notas\a.txt" with maximo 12 keeps "C:\Dados\" (9 + 5 reaches 12) and
    // gives "C:\Dados\..\a.txt".
    while (i < partes.size() && montado.size() + nome.size() < maximo) {
        montado += partes[i] + sep;
        ++i;
    }
    if (i < partes.size())
        return montado + QStringLiteral("..") + sep + nome;
    return montado + nome;
}

void AcrescentaURL(QByteArray& destino, QStringView texto)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
            destino += char(c);
        } else if (c <= 0xFF) {
            destino += '%';
            destino += hex[c >> 4];
            destino += hex[c & 0xF];
        } else {
            destino += '%';
            // Above 0xFF the digits start at the first nonzero nibble: U+20AC gives "%20AC" and
            // U+0100 gives "%100".
            int desloca = 12;
            while ((c >> desloca) == 0)
                desloca -= 4;
            for (; desloca >= 0; desloca -= 4)
                destino += hex[(c >> desloca) & 0xF];
        }
    }
}

QString CodificaURL(const QString& texto)
{
    QByteArray r;
    // Three bytes per character covers the Latin-1 worst case; longer codes let the array grow.
    r.reserve(texto.size() * 3);
    AcrescentaURL(r, texto);
    return QString::fromLatin1(r);
}

namespace {
int DigitoHexMaiusculo(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}
} // namespace

QString DecodificaURL(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Two characters must follow the "%". Lower-case hex digits and short sequences are copied
        // verbatim: "%41%4g" gives "A%4g".
        if (texto[i] == u'%' && i + 2 < n) {
            const int a = DigitoHexMaiusculo(texto[i + 1]);
            const int b = DigitoHexMaiusculo(texto[i + 2]);
            if (a >= 0 && b >= 0) {
                r += QChar(char16_t(a * 16 + b));
                i += 2;
                continue;
            }
        }
        r += texto[i];
    }
    // Blanks decoded at either end are dropped too, so "%20x" gives "x".
    return Trim(r);
}

void StrToLista(const QString& texto, QStringList& lista)
{
    lista.clear();
    // Any "@" makes it the only separator, and line breaks then stay inside the items. An empty
    // text gives an empty list.
    if (texto.contains(u'@')) {
        lista = texto.split(u'@');
        return;
    }
    // Lines as a string list reads them: CR LF, LF or CR end a line, and a
    // break at the very end opens no further line.
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            // Consecutive breaks give empty items: "a\n\nb" gives "a", "" and "b".
            lista << texto.mid(inicio, i - inicio);
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n)
        lista << texto.mid(inicio);
}

QString ListaToStr(const QStringList& lista) { return lista.join(u'@'); }

QString NormalizaLista(const QString& texto)
{
    QStringList lista;
    StrToLista(texto, lista);
    return ListaToStr(lista);
}
