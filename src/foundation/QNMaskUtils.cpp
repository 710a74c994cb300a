/*
 * Lays a stored value into an edit mask for display. The value comes back unchanged unless the
 * mask body is not empty and the part after the first ';' starts with '0'.
 */
#include "QNMaskUtils.h"

namespace {

bool IsPosicao(QChar c)
{
    switch (c.unicode()) {
    case u'0': case u'9': case u'#': case u'L': case u'l':
    case u'A': case u'a': case u'C': case u'c':
        return true;
    default:
        return false;
    }
}

bool IsDiretiva(QChar c) { return c == u'>' || c == u'<' || c == u'!'; }

}  // namespace

QString FormatMaskText(const QString& mascara, const QString& valor)
{
    const qsizetype fimMascara = mascara.indexOf(u';');
    const QString corpo = fimMascara < 0 ? mascara : mascara.left(fimMascara);
    const QString campos = fimMascara < 0 ? QString() : mascara.mid(fimMascara + 1);
    const bool guardaLiterais = campos.isEmpty() || campos.at(0) != u'0';
    if (corpo.isEmpty() || guardaLiterais)
        return valor;

    QString resultado;
    qsizetype lido = 0;
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const QChar c = corpo.at(i);
        // A backslash at the very end has no next character, so it is copied as a literal.
        if (c == u'\\' && i + 1 < corpo.size()) {
            resultado += corpo.at(++i);
        } else if (IsPosicao(c)) {
            // Example: "00/00;0" with "12" gives "12/  ". A position past the end of the value
            // always gets a space.
            resultado += lido < valor.size() ? valor.at(lido) : QChar(u' ');
            ++lido;
        } else if (c == u'_') {
            resultado += u' ';
        } else if (!IsDiretiva(c)) {
            resultado += c;
        }
    }
    // Leftover value characters are appended, so "0-0;0" with "123" gives "1-23".
    if (lido < valor.size())
        resultado += valor.mid(lido);
    return resultado;
}
