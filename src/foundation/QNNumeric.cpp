/*
 * Formats and reads numbers: the regional FormatSettings for screen text and a fixed '.'-decimal
 * setting for files. It also rounds values with a tolerance for binary noise. The padding helpers
 * only add zeros or blanks in front, and a text already at or beyond the width comes back whole.
 */
#include "QNNumeric.h"

#include "QNString.h"

#include <algorithm>
#include <cmath>
#include <limits>

const TFormatSettings& FormatoArquivo()
{
    static const TFormatSettings fs = [] {
        TFormatSettings s;
        s.DecimalSeparator = u'.';
        s.ThousandSeparator = QChar();
        return s;
    }();
    return fs;
}

QString FormataValor(const QString& mascara, double valor)
{
    const QString s = FormatFloat(mascara, valor, FormatSettings);
    // Padding counts mask characters, not digits. A 4-character result under a 10-character mask
    // gets 6 blanks in front.
    if (s.size() >= mascara.size())
        return s;
    return Espacos(int(mascara.size() - s.size())) + s;
}

QString FormataQuantidade(double valor)
{
    return FormatFloat(QStringLiteral("###,###,###,##0.000"), valor, FormatSettings);
}

QString FloatToStrPonto(int decimais, double valor)
{
    return FloatToStrF(valor, TFloatFormat::ffFixed, 18, decimais, FormatoArquivo());
}

QString FloatToStrPontoZeros(int largura, int decimais, double valor)
{
    QString s = FloatToStrPonto(decimais, valor);
    if (s.size() >= largura)
        return s;
    const QString zeros(largura - s.size(), u'0');
    // With width 8, -1.5 at 2 decimals gives "-1.50". Here that becomes "-0001.50", whereas
    // FloatToStrZeros gives "000-1.50".
    if (s.startsWith(u'-'))
        return QStringLiteral("-") + zeros + s.mid(1);
    return zeros + s;
}

QString FloatToStrZeros(int largura, int decimais, double valor)
{
    const QString s = FloatToStrPonto(decimais, valor);
    if (s.size() >= largura)
        return s;
    return QString(largura - s.size(), u'0') + s;
}

QString IntToStrZero(qint64 valor, int largura)
{
    // Negating in unsigned arithmetic keeps the minimum qint64 defined, since its magnitude
    // 9223372036854775808 fits in quint64.
    const quint64 absoluto = valor < 0 ? quint64(0) - quint64(valor) : quint64(valor);
    const QString s = QString::number(absoluto);
    if (s.size() >= largura)
        return s;
    return QString(largura - s.size(), u'0') + s;
}

QString StrZero(qint64 valor, int largura)
{
    if (largura <= 0)
        return {};
    // Unlike IntToStrZero, the sign stays and the text is cut from the left. StrZero(123, 2) gives
    // "23" and StrZero(-5, 3) gives "0-5".
    return Direita(QString(largura, u'0') + QString::number(valor), largura);
}

double StrToFloatPonto(const QString& texto)
{
    if (StrVazia(texto))
        return 0;
    double v = 0;
    if (!TryStrToFloat(texto, v, u'.'))
        throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto));
    return v;
}

double StrToFloatDecimal(const QString& texto)
{
    QString t = Trim(texto);
    if (t.isEmpty())
        return 0;
    for (QChar& c : t)
        if (c == u'.' || c == u',')
            c = FormatSettings.DecimalSeparator;
    return StrToFloat(t);
}

double Arredonda(int decimais, bool proximo, double valor)
{
    // The scaled fraction is taken in extended precision.
    using Ext = long double;
    const Ext c = std::pow(Ext(10), Ext(decimais));
    // Only the fractional part is scaled by 10^decimais, so a large integer part does not use up
    // the precision of f. With no decimals, nothing is split off and f is the whole value.
    const Ext e = decimais >= 1 ? std::trunc(Ext(valor)) : Ext(0);
    const Ext f = (Ext(valor) - e) * c;
    Ext g = std::trunc(f);
    // A value that has no more than d decimals is kept whole: its binary noise
    // (-98.294 is stored as -98.29399999...) must not cut a unit from it.
    const Ext ruido = Ext(1E-7) + std::fabs(Ext(valor)) * c * Ext(1E-15);
    if (std::fabs(f - std::nearbyint(f)) <= ruido)
        g = std::nearbyint(f);
    if (proximo)
        return double(e + std::nearbyint(f) / c);  // ties to even
    // The first digit after the kept ones decides. For 2.346 to 2 places, f is 34.6 and that digit
    // is 6, giving 2.35. For -2.346 the digit is -6, so the result stays -2.34.
    const Ext r = std::nearbyint((f - g) * 10);
    return double(r >= 5 ? e + (g + 1) / c : e + g / c);
}

namespace {
bool Igual(double a, double b)
{
    // The tolerance is relative to the smaller magnitude, with 1E-12 as a floor, so 0 and 1E-13
    // count as equal.
    const double eps = std::max(std::min(std::fabs(a), std::fabs(b)) * 1E-12, 1E-12);
    return a > b ? a - b <= eps : b - a <= eps;
}
} // namespace

bool ValorEntre(double valor, double baixo, double alto)
{
    return Igual(valor, baixo) || Igual(valor, alto) || (valor > baixo && valor < alto);
}
