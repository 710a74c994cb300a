/*
 * Implements TValor, the typed value of a field or parameter, and its conversions. Exact numbers
 * are kept as an integer with a decimal scale (Escalado) and converted by integer arithmetic with
 * explicit rounding. Doubles become scaled integers through RealParaEscalado, which tries a quick
 * rounding, then extended precision, then 15 significant digits read from text. Dates are held as
 * Julian days and date-times as TDateTime doubles counted from JulianoBase. Compara gives the
 * in-memory order: nulls first, then by kind.
 */
#include "TValor.h"

#include "QNSysUtils.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>

namespace {

// The Julian day of 30/12/1899, day 0 of TDateTime.
const qint64 JulianoBase = QDate(1899, 12, 30).toJulianDay();

// The quotient is rounded half away from zero in 128 bits, so the scaled value may exceed qint64
// before the division: 25/10 gives 3, -25/10 gives -3, 24/10 gives 2. A quotient outside qint64
// raises EConvertError.
qint64 DivideMeioAfastado(__int128 v, __int128 p)
{
    __int128 q = v / p;
    __int128 r = v % p;
    if (r < 0)
        r = -r;
    if (2 * r >= p)
        q += (v < 0) ? -1 : 1;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw EConvertError(QStringLiteral("Valor numérico fora do intervalo"));
    return qint64(q);
}

// The quotient is rounded half to even: 25/10 gives 2, 35/10 gives 4, -25/10 gives -2, 26/10 gives
// 3.
qint64 DivideMeioPar(qint64 v, qint64 p)
{
    qint64 q = v / p;
    qint64 r = v % p;
    const qint64 dobro = 2 * (r < 0 ? -r : r);
    if (dobro > p || (dobro == p && (q % 2) != 0))
        q += (v < 0) ? -1 : 1;
    return q;
}

// The product is formed in 128 bits and checked before narrowing; an exponent outside 0..18 raises
// from Potencia10.
qint64 MultiplicaVerificado(__int128 v, int expoente)
{
    const __int128 r = v * __int128(Potencia10(expoente));
    if (r > std::numeric_limits<qint64>::max() || r < std::numeric_limits<qint64>::min())
        throw EConvertError(QStringLiteral("Valor numérico fora do intervalo"));
    return qint64(r);
}

int Sinal(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// These are the kinds that compare with each other: the three numeric types together, and the two
// date types together.
enum class TClasse { Nulo, Texto, Numero, Data };

TClasse Classe(TValor::TTipo t)
{
    switch (t) {
    case TValor::TTipo::Nulo: return TClasse::Nulo;
    case TValor::TTipo::Texto: return TClasse::Texto;
    case TValor::TTipo::Inteiro:
    case TValor::TTipo::Escalado:
    case TValor::TTipo::Real: return TClasse::Numero;
    case TValor::TTipo::Data:
    case TValor::TTipo::DataHora: return TClasse::Data;
    }
    return TClasse::Nulo;
}

}  // namespace

void TValor::SetTexto(QStringView texto)
{
    const QChar* proprio = FTexto.constData();
    const bool dentro = texto.data() >= proprio && texto.data() < proprio + FTexto.size();
    // The buffer is reused only for a text value whose storage no other QString shares, and only
    // when the view does not point into it, since the resize could move that storage; otherwise a
    // new text is built.
    if (FTipo != TTipo::Texto || !FTexto.isDetached() || dentro) {
        *this = TValor(texto.toString());
        return;
    }
    FTexto.resize(texto.size());
    std::copy(texto.begin(), texto.end(), FTexto.data());
}

qint64 Potencia10(int expoente)
{
    static const qint64 tabela[] = {1LL,
                                    10LL,
                                    100LL,
                                    1000LL,
                                    10000LL,
                                    100000LL,
                                    1000000LL,
                                    10000000LL,
                                    100000000LL,
                                    1000000000LL,
                                    10000000000LL,
                                    100000000000LL,
                                    1000000000000LL,
                                    10000000000000LL,
                                    100000000000000LL,
                                    1000000000000000LL,
                                    10000000000000000LL,
                                    100000000000000000LL,
                                    1000000000000000000LL};
    // 10^18 is the largest power of ten below the qint64 limit.
    if (expoente < 0 || expoente > 18)
        throw EConvertError(QStringLiteral("Valor numérico fora do intervalo"));
    return tabela[expoente];
}

qint64 RealParaEscalado(double valor, int escala)
{
    if (!std::isfinite(valor))
        throw EConvertError(QStringLiteral("Valor numérico inválido"));
    // Zero returns here, before the exponent is taken, since log10 of zero is minus infinity.
    if (valor == 0)
        return 0;
    // Within a fraction of its 15th digit of a whole number of units, below
    // 10^15 units: the rounding gives that number (the usual case, a decimal
    // read from text). The margin covers the error of the product.
    if (escala >= 0 && escala <= 15) {
        static const double potencias[] = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // 12.34 at scale 2 gives an x within the margin of 1234, so 1234 is returned; 123.456 at
        // scale 2 gives 12345.6, not near a whole number, and goes on to the next step.
        const double x = std::fabs(valor) * potencias[escala];
        if (x < 9e14) {
            const double n = std::round(x);
            if (std::fabs(x - n) < 3e-16 * x)
                return valor < 0 ? -qint64(n) : qint64(n);
        }
    }
    // Any other: the 15 digits are the product by a power of ten in extended
    // precision (64-bit mantissa: an error below 1e-4 of the last digit),
    // rounded where no tie is near; then half away from zero at the scale.
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
        static const auto potencias = [] {
            std::array<long double, 28> p {};
            p[0] = 1;
            for (size_t i = 1; i < p.size(); ++i)
                p[i] = p[i - 1] * 10;  // exact up to 10^27
            return p;
        }();
        const long double a = std::fabs(static_cast<long double>(valor));
        // m shifts the value to 15 integer digits, and k is how many of them lie past the scale
        // (negative: digits to drop).
        const int e = int(std::floor(std::log10(std::fabs(valor))));  // the exponent, checked below
        const int m = 14 - e;
        const int k = e - 14 + escala;
        if (m >= 0 && m < int(potencias.size()) && k < 0 && k >= -18 && escala >= 0) {
            const long double produto = a * potencias[size_t(m)];
            const long double inteiro = std::floor(produto);
            const long double fracao = produto - inteiro;
            // The product must have 15 digits and stay below 1e15 - 1, so that rounding up cannot
            // reach 16; a fraction within 1e-4 of a half is too close to decide and falls through
            // to the text path.
            if (produto >= 1e14L && produto < 1e15L - 1 && std::fabs(fracao - 0.5L) > 1e-4L) {
                const qint64 digitos = qint64(inteiro) + (fracao > 0.5L ? 1 : 0);
                const qint64 divisor = Potencia10(-k);
                // For 123.456 at scale 2: e = 2, m = 12, digitos 123456000000000, k = -10, so
                // 123456000000000 / 10^10 is 12345 with remainder 6·10^9, twice of which reaches
                // the divisor, giving 12346.
                const qint64 r = digitos / divisor + (2 * (digitos % divisor) >= divisor ? 1 : 0);
                return valor < 0 ? -r : r;
            }
        }
    }
    // 15 significant digits: d.dddddddddddddde+XX
    char texto[64];
    // The leading digit and the 14 decimals are read as one 15-digit integer, and the exponent is
    // read after the "e".
    std::snprintf(texto, sizeof(texto), "%.14e", std::fabs(valor));
    qint64 digitos = 0;
    const char* p = texto;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digitos = digitos * 10 + (*p - '0');
    const int expoente = (*p == 'e') ? std::atoi(p + 1) : 0;
    const int k = expoente - 14 + escala;
    qint64 r;
    // For 2.5e16 at scale 0: digits 250000000000000, exponent 16, k = 2, multiplied to
    // 25000000000000000; a product beyond qint64 raises EConvertError. A k below -18 drops every
    // digit, so 1e-30 at scale 2 gives 0.
    if (k >= 0) {
        if (k > 18)
            throw EConvertError(QStringLiteral("Valor numérico fora do intervalo"));
        r = MultiplicaVerificado(digitos, k);
    } else if (-k > 18) {
        r = 0;
    } else {
        r = DivideMeioAfastado(digitos, Potencia10(-k));
    }
    return valor < 0 ? -r : r;
}

QString EscaladoParaTexto(qint64 valor, int escala)
{
    if (escala <= 0)
        return QString::number(valor);
    const bool negativo = valor < 0;
    // The value is negated in unsigned arithmetic so that the lowest qint64 still has a magnitude.
    const quint64 abs = negativo ? quint64(0) - quint64(valor) : quint64(valor);
    // Padding to escala + 1 digits keeps at least one integer digit: -5 at scale 2 gives "005", so
    // "-0", the separator and "05"; 100 at scale 2 gives "1", with the zero fraction dropped.
    QString digitos = QString::number(abs).rightJustified(escala + 1, u'0');
    QString inteira = digitos.left(digitos.size() - escala);
    QString fracao = digitos.right(escala);
    while (!fracao.isEmpty() && fracao.endsWith(u'0'))
        fracao.chop(1);
    QString r = negativo ? QStringLiteral("-") + inteira : inteira;
    if (!fracao.isEmpty())
        r += FormatSettings.DecimalSeparator + fracao;
    return r;
}

QString RealParaTexto(double valor) { return RealParaTexto(valor, FormatSettings.DecimalSeparator); }

QString RealParaTexto(double valor, QChar separador)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The 'g' format keeps 15 significant digits, so 0.1 gives "0.1" before the separator is put
    // in.
    QString t = QString::number(valor, 'g', 15);
    const qsizetype e = t.indexOf(u'e');
    if (e >= 0) {
        // 1e-05 -> 1E-5, 1e+15 -> 1E15
        QString mantissa = t.left(e);
        const int expoente = t.mid(e + 1).toInt();
        t = mantissa + QStringLiteral("E") + QString::number(expoente);
    }
    t.replace(u'.', separador);
    return t;
}

TValor::TValor(const QDate& data)
{
    if (data.isValid()) {
        FTipo = TTipo::Data;
        FInteiro = data.toJulianDay();
    }
}

TValor TValor::Escalado(qint64 valor, int escala)
{
    TValor v;
    v.FTipo = TTipo::Escalado;
    v.FInteiro = valor;
    v.FEscala = qint8(escala);
    return v;
}

TValor TValor::DataHora(TDateTime valor)
{
    TValor v;
    v.FTipo = TTipo::DataHora;
    v.FReal = valor;
    return v;
}

QString TValor::AsString() const
{
    switch (FTipo) {
    case TTipo::Nulo: return QString();
    case TTipo::Texto: return FTexto;
    case TTipo::Inteiro: return QString::number(FInteiro);
    case TTipo::Escalado: return EscaladoParaTexto(FInteiro, FEscala);
    case TTipo::Real: return RealParaTexto(FReal);
    case TTipo::Data: return DateToStr(AsDateTime());
    case TTipo::DataHora:
        // A date-time with no fraction of a day is shown as a date only.
        if (FReal == std::trunc(FReal))
            return DateToStr(FReal);
        return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), FReal);
    }
    return QString();
}

double TValor::AsFloat() const
{
    switch (FTipo) {
    case TTipo::Nulo: return 0;
    case TTipo::Texto: return StrToFloat(FTexto);
    case TTipo::Inteiro: return double(FInteiro);
    case TTipo::Escalado: return double(FInteiro) / double(Potencia10(FEscala));
    case TTipo::Real: return FReal;
    // Days are counted from 30/12/1899, so 31/12/1899 gives 1.
    case TTipo::Data: return double(FInteiro - JulianoBase);
    case TTipo::DataHora: return FReal;
    }
    return 0;
}

qint64 TValor::AsLargeInt() const
{
    switch (FTipo) {
    case TTipo::Nulo: return 0;
    case TTipo::Texto: {
        bool ok = false;
        const qint64 v = Trim(FTexto).toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(FTexto));
        return v;
    }
    case TTipo::Inteiro: return FInteiro;
    // This rounds half to even, unlike AsEscalado: 25 at scale 1 gives 2, and 35 gives 4.
    case TTipo::Escalado: return FEscala == 0 ? FInteiro : DivideMeioPar(FInteiro, Potencia10(FEscala));
    case TTipo::Real:
    case TTipo::DataHora: {
        // nearbyint rounds in the current rounding mode, ties to even by default; the 9.2e18 bound
        // stays inside qint64.
        const double r = std::nearbyint(FReal);
        if (!(r >= -9.2e18 && r <= 9.2e18))
            throw EConvertError(QStringLiteral("Valor numérico fora do intervalo"));
        return qint64(r);
    }
    case TTipo::Data: return FInteiro - JulianoBase;
    }
    return 0;
}

qint64 TValor::AsEscalado(int escala) const
{
    switch (FTipo) {
    case TTipo::Nulo: return 0;
    case TTipo::Texto: return RealParaEscalado(StrToFloat(FTexto), escala);
    case TTipo::Inteiro: return MultiplicaVerificado(FInteiro, escala);
    case TTipo::Escalado:
        if (escala >= FEscala)
            return MultiplicaVerificado(FInteiro, escala - FEscala);
        // Asking for fewer places rounds half away from zero: 125 at scale 2 asked at scale 1
        // gives 13.
        return DivideMeioAfastado(FInteiro, Potencia10(FEscala - escala));
    case TTipo::Real:
    case TTipo::DataHora: return RealParaEscalado(FReal, escala);
    case TTipo::Data: return MultiplicaVerificado(FInteiro - JulianoBase, escala);
    }
    return 0;
}

QDate TValor::AsDate() const
{
    switch (FTipo) {
    case TTipo::Nulo: return QDate();
    case TTipo::Data: return QDate::fromJulianDay(FInteiro);
    case TTipo::Texto: return QDateFromDateTime(StrToDate(FTexto));
    default: return QDateFromDateTime(AsFloat());
    }
}

TDateTime TValor::AsDateTime() const
{
    switch (FTipo) {
    case TTipo::Nulo: return 0;
    case TTipo::Texto: return StrToDate(FTexto);
    default: return AsFloat();
    }
}

QVariant TValor::AsVariant() const
{
    switch (FTipo) {
    case TTipo::Nulo: return QVariant();
    case TTipo::Texto: return FTexto;
    case TTipo::Inteiro: return QVariant(qlonglong(FInteiro));
    case TTipo::Escalado:
    // An Escalado goes out as a double.
    case TTipo::Real: return AsFloat();
    case TTipo::Data: return QDate::fromJulianDay(FInteiro);
    case TTipo::DataHora: return QDateTimeFromDateTime(FReal);
    }
    return QVariant();
}

int TValor::Compara(const TValor& a, const TValor& b)
{
    const TClasse ca = Classe(a.FTipo);
    const TClasse cb = Classe(b.FTipo);
    if (ca == TClasse::Nulo || cb == TClasse::Nulo)
        return (ca == TClasse::Nulo ? 0 : 1) - (cb == TClasse::Nulo ? 0 : 1);
    if (ca != cb) {
        // Values of different kinds, such as a number and a text, compare by their texts.
        const int c = a.AsString().compare(b.AsString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    switch (ca) {
    case TClasse::Texto: {
        // QString::compare compares UTF-16 code units, with letter case counting.
        const int c = a.FTexto.compare(b.FTexto);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case TClasse::Numero: {
        const bool exatoA = a.FTipo != TTipo::Real;
        const bool exatoB = b.FTipo != TTipo::Real;
        if (exatoA && exatoB) {
            const int ea = a.FTipo == TTipo::Escalado ? a.FEscala : 0;
            const int eb = b.FTipo == TTipo::Escalado ? b.FEscala : 0;
            const int e = std::max(ea, eb);
            // Both values are brought to the larger scale in 128 bits: 150 at scale 2 and 15 at
            // scale 1 become 150 and 150, which are equal.
            const __int128 va = __int128(a.FInteiro) * Potencia10(e - ea);
            const __int128 vb = __int128(b.FInteiro) * Potencia10(e - eb);
            return va < vb ? -1 : (va > vb ? 1 : 0);
        }
        // With a Real on either side, both values go through double.
        const double da = a.AsFloat();
        const double db = b.AsFloat();
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    case TClasse::Data: {
        // Two DATEs compare by Julian day; when a DataHora is on either side, both go through
        // TDateTime.
        if (a.FTipo == TTipo::Data && b.FTipo == TTipo::Data)
            return Sinal(a.FInteiro - b.FInteiro);
        const double da = a.AsDateTime();
        const double db = b.AsDateTime();
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    case TClasse::Nulo: break;
    }
    return 0;
}
