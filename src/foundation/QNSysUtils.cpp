/*
 * Run-time basics: exceptions that record where they were raised, date-time values as fractional
 * days counted from 30/12/1899, and text conversions that follow FormatSettings. Calendar work
 * goes through QDate, while the time of day is kept as the fraction of a day in milliseconds.
 * Number formatting runs in two stages. FloatToDecimal turns a double into rounded decimal digits
 * and an exponent (TFloatRec), and FloatToStrF, FormatFloat and ValorFormatado then lay out those
 * digits or read them back. FormatFloat splits its pattern into sections, measures one with
 * ExaminaSecao and writes the text with AplicaSecao.
 */
#include "QNSysUtils.h"

#include <dlfcn.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Day zero of TDateTime: DateTimeFromQDate counts days from it, so 1/1/1900 is 2 and 29/12/1899 is
// -1.
const QDate DataBase(1899, 12, 30);
constexpr double MSegPorDia = 86400000.0;
} // namespace

Exception::Exception(QString mensagem) : FMessage(std::move(mensagem)), FWhat(FMessage.toUtf8())
{
    // The return address of this constructor lies in the code that raised the exception. dladdr
    // finds the module holding that address and its base is subtracted, so the offset does not
    // depend on where the module was loaded. When the lookup fails, the raw address is kept.
    void* origem = __builtin_return_address(0);
    Dl_info info;
    if (dladdr(origem, &info) && info.dli_fbase)
        FEndereco = quintptr(origem) - quintptr(info.dli_fbase);
    else
        FEndereco = quintptr(origem);
}

QString SysErrorMessage(int codigo) { return QString::fromLocal8Bit(std::strerror(codigo)); }

TDateTime DateTimeFromQDate(const QDate& valor) { return double(DataBase.daysTo(valor)); }

TDateTime ComposeDateTime(TDateTime data, TDateTime hora)
{
    // Example: data -1 (29/12/1899) with hora 0.25 gives -1.25, whose integer part is still -1.
    // Adding would give -0.75, which truncates to day 0.
    return data < 0 ? data - hora : data + hora;
}

TDateTime DateTimeFromQDateTime(const QDateTime& valor)
{
    const QTime t = valor.time();
    // The milliseconds since midnight divided by MSegPorDia give the fraction, so 18:00 gives
    // 0.75.
    return ComposeDateTime(DateTimeFromQDate(valor.date()), t.msecsSinceStartOfDay() / MSegPorDia);
}

// trunc rounds toward zero, so a negative value keeps its day as its integer part, matching
// ComposeDateTime.
QDate QDateFromDateTime(TDateTime valor) { return DataBase.addDays(qint64(std::trunc(valor))); }

QDateTime QDateTimeFromDateTime(TDateTime valor)
{
    const double dias = std::trunc(valor);
    // The fraction is taken as an absolute value, as ComposeDateTime stores it, and rounded to
    // whole milliseconds. The modulo keeps the time within one day.
    const qint64 ms = qint64(std::llround(std::fabs(valor - dias) * MSegPorDia));
    return QDateTime(QDateFromDateTime(valor), QTime(0, 0).addMSecs(int(ms % 86400000)));
}

TDateTime Now() { return DateTimeFromQDateTime(QDateTime::currentDateTime()); }

TDateTime Date() { return DateTimeFromQDate(QDate::currentDate()); }

bool TryEncodeDate(int ano, int mes, int dia, TDateTime& resultado)
{
    // Years are limited to 1 to 9999 on top of QDate's calendar check.
    if (ano < 1 || ano > 9999 || !QDate::isValid(ano, mes, dia))
        return false;
    resultado = DateTimeFromQDate(QDate(ano, mes, dia));
    return true;
}

TDateTime EncodeDate(int ano, int mes, int dia)
{
    TDateTime r = 0;
    if (!TryEncodeDate(ano, mes, dia, r))
        throw EConvertError(QStringLiteral("Argumento de data inválido"));
    return r;
}

TDateTime EncodeTime(int hora, int min, int seg, int mseg)
{
    if (hora < 0 || hora > 23 || min < 0 || min > 59 || seg < 0 || seg > 59 || mseg < 0 || mseg > 999)
        throw EConvertError(QStringLiteral("Argumento de hora inválido"));
    // Example: 12:00:00.000 is 43200000 ms, half of MSegPorDia, so the result is 0.5.
    return (((hora * 60 + min) * 60 + seg) * 1000 + mseg) / MSegPorDia;
}

void DecodeDate(TDateTime data, int& ano, int& mes, int& dia)
{
    QDateFromDateTime(data).getDate(&ano, &mes, &dia);
}

void DecodeTime(TDateTime data, int& hora, int& min, int& seg, int& mseg)
{
    // This is the same split as QDateTimeFromDateTime. Example: 0.75 gives 64800000 ms, then 0 ms,
    // 0 s, 0 min and 18 h.
    qint64 ms = qint64(std::llround(std::fabs(data - std::trunc(data)) * MSegPorDia)) % 86400000;
    mseg = int(ms % 1000);
    ms /= 1000;
    seg = int(ms % 60);
    ms /= 60;
    min = int(ms % 60);
    hora = int(ms / 60);
}

QString FormatDateTime(const QString& formato, TDateTime valor)
{
    int ano, mes, dia, hora, min, seg, mseg;
    DecodeDate(valor, ano, mes, dia);
    DecodeTime(valor, hora, min, seg, mseg);
    QString r;
    const int n = formato.size();
    // Counts the run of the letter c from position i, ignoring case, so "DD" and "dd" both count
    // 2.
    auto conta = [&](int i, QChar c) {
        int k = i;
        while (k < n && formato[k].toLower() == c)
            ++k;
        return k - i;
    };
    for (int i = 0; i < n;) {
        const QChar c = formato[i];
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            // Quoted text is copied without its quotes; a quote with no closing one copies the
            // rest of the format.
            const int fim = formato.indexOf(c, i + 1);
            const int ate = fim < 0 ? n : fim;
            r += formato.mid(i + 1, ate - i - 1);
            i = ate + 1;
        } else if (lc == u'd') {
            const int k = conta(i, u'd');
            // A single letter gives no padding (5); two or more pad to two digits (05).
            r += k >= 2 ? QStringLiteral("%1").arg(dia, 2, 10, QChar(u'0')) : QString::number(dia);
            i += k;
        } else if (lc == u'm') {
            const int k = conta(i, u'm');
            r += k >= 2 ? QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')) : QString::number(mes);
            i += k;
        } else if (lc == u'y') {
            const int k = conta(i, u'y');
            // One or two y give the year modulo 100 on two digits. Three or more give the whole
            // year padded to four, so year 7 becomes "0007".
            r += k <= 2 ? QStringLiteral("%1").arg(ano % 100, 2, 10, QChar(u'0'))
                        : QStringLiteral("%1").arg(ano, 4, 10, QChar(u'0'));
            i += k;
        } else if (lc == u'h') {
            const int k = conta(i, u'h');
            r += k >= 2 ? QStringLiteral("%1").arg(hora, 2, 10, QChar(u'0')) : QString::number(hora);
            i += k;
        } else if (lc == u'n') {
            // n is the minute letter; m always stands for the month here.
            const int k = conta(i, u'n');
            r += k >= 2 ? QStringLiteral("%1").arg(min, 2, 10, QChar(u'0')) : QString::number(min);
            i += k;
        } else if (lc == u's') {
            const int k = conta(i, u's');
            r += k >= 2 ? QStringLiteral("%1").arg(seg, 2, 10, QChar(u'0')) : QString::number(seg);
            i += k;
        } else if (lc == u'z') {
            const int k = conta(i, u'z');
            // Three or more z pad the milliseconds to three digits.
            r += k >= 3 ? QStringLiteral("%1").arg(mseg, 3, 10, QChar(u'0')) : QString::number(mseg);
            i += k;
        } else if (c == u'/') {
            r += FormatSettings.DateSeparator;
            ++i;
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

QString DateToStr(TDateTime valor) { return FormatDateTime(FormatSettings.ShortDateFormat, valor); }

bool TryStrToDate(const QString& texto, TDateTime& resultado)
{
    // The parts are day, month and year in that order, split on the regional date separator, and
    // there must be exactly three.
    const QStringList partes = Trim(texto).split(FormatSettings.DateSeparator);
    if (partes.size() != 3)
        return false;
    bool ok1, ok2, ok3;
    const int dia = partes[0].toInt(&ok1);
    const int mes = partes[1].toInt(&ok2);
    int ano = partes[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || partes[2].isEmpty())
        return false;
    // A year written with one or two characters is taken as 2000 plus it, so with "/" as the
    // separator, "5/3/24" is year 2024.
    if (partes[2].size() <= 2)
        ano += 2000;
    return TryEncodeDate(ano, mes, dia, resultado);
}

TDateTime StrToDate(const QString& texto)
{
    TDateTime r = 0;
    if (!TryStrToDate(texto, r))
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return r;
}

bool TryStrToFloat(const QString& texto, double& resultado, QChar separadorDecimal)
{
    const QString t = Trim(texto);
    if (t.isEmpty())
        return false;
    QByteArray b;
    b.reserve(t.size());
    // digito records that any digit was seen. separador allows one decimal separator, and only
    // before the exponent. expoente allows one exponent mark, and only after a digit.
    bool digito = false, separador = false, expoente = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digito = true;
            b += char(c.unicode());
        } else if (c == separadorDecimal && !separador && !expoente) {
            separador = true;
            b += '.';
        } else if ((c == u'+' || c == u'-') && (i == 0 || (expoente && (b.endsWith('e'))))) {
            b += char(c.unicode());
        } else if ((c == u'e' || c == u'E') && digito && !expoente) {
            expoente = true;
            b += 'e';
        } else {
            // Anything else, thousands separators and inner blanks included, rejects the whole
            // text.
            return false;
        }
    }
    // A text with no digits, or one ending in an exponent mark or a sign, is no number.
    if (!digito || b.endsWith('e') || b.endsWith('+') || b.endsWith('-'))
        return false;
    const char* ini = b.constData();
    // from_chars takes a minus but not a plus, so a leading plus is skipped. A result outside the
    // double range sets erro and fails.
    if (*ini == '+')
        ++ini;
    double v = 0;
    const auto [fim, erro] = std::from_chars(ini, b.constData() + b.size(), v);
    if (erro != std::errc() || fim != b.constData() + b.size())
        return false;
    resultado = v;
    return true;
}

bool TryStrToFloat(const QString& texto, double& resultado)
{
    return TryStrToFloat(texto, resultado, FormatSettings.DecimalSeparator);
}

double StrToFloat(const QString& texto)
{
    double r = 0;
    if (!TryStrToFloat(texto, r))
        throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto));
    return r;
}

QString Trim(const QString& texto)
{
    int i = 0, f = int(texto.size()) - 1;
    // Any code up to U+0020 counts as blank, control characters included; an all-blank text gives
    // an empty result.
    while (i <= f && texto[i].unicode() <= 0x20)
        ++i;
    while (f >= i && texto[f].unicode() <= 0x20)
        --f;
    return texto.mid(i, f - i + 1);
}

QStringView Trim(QStringView texto)
{
    qsizetype i = 0, f = texto.size();
    while (i < f && texto[i].unicode() <= 0x20)
        ++i;
    while (f > i && texto[f - 1].unicode() <= 0x20)
        --f;
    return texto.sliced(i, f - i);
}

QString TrimLeft(const QString& texto)
{
    int i = 0;
    while (i < texto.size() && texto[i].unicode() <= 0x20)
        ++i;
    return texto.mid(i);
}

QString TrimRight(const QString& texto)
{
    int f = int(texto.size()) - 1;
    while (f >= 0 && texto[f].unicode() <= 0x20)
        --f;
    return texto.left(f + 1);
}

bool TryStrToInt(const QString& texto, int& resultado)
{
    const int n = int(texto.size());
    int i = 0;
    // Only plain spaces are skipped in front; a tab, or any blank after the digits, fails.
    while (i < n && texto[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    // "$FF" and "0xFF" are hexadecimal, as Pascal reads them
    int base = 10;
    if (i < n && texto[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto[i] == u'0' && (texto[i + 1] == u'x' || texto[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or a sign or prefix with no digits, fails here.
    if (i >= n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        v = v * base + d;
        // The bound is checked while reading, so v never overflows. Decimal allows up to 2^31,
        // which only a minus keeps in range (-2147483648); hexadecimal allows up to FFFFFFFF.
        if (v > (base == 16 ? qint64(UINT32_MAX) : (qint64(1) << 31)))
            return false;
    }
    if (base == 16) {
        // eight hex digits wrap into the sign, as a 32-bit register does
        resultado = int(uint32_t(negativo ? -v : v));
        return true;
    }
    if (negativo)
        v = -v;
    // "2147483648" without a minus fails here.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    resultado = int(v);
    return true;
}

int StrToInt(const QString& texto)
{
    int r = 0;
    if (!TryStrToInt(texto, r))
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return r;
}

TFloatRec FloatToDecimal(double valor, int precisao, int decimais)
{
    TFloatRec r;
    // signbit also catches -0.0, which the zero branch below clears.
    r.Negative = std::signbit(valor);
    if (std::isnan(valor) || std::isinf(valor)) {
        r.Especial = true;
        r.Digits = std::isnan(valor) ? "NAN" : "INF";
        r.Negative = r.Negative && !std::isnan(valor);
        return r;
    }
    if (valor == 0) {
        r.Negative = false;
        return r;
    }
    precisao = std::clamp(precisao, 1, 18);
    // Correctly rounded significant digits, whatever the C locale says.
    char buf[64];
    // Scientific form with precisao - 1 decimals yields precisao significant digits, correctly
    // rounded.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific,
                                   precisao - 1);
    const char* fim = res.ptr;
    // The mantissa digits come before the "e", with the point removed: 1234.5678 at precisao 15
    // gives "123456780000000".
    const char* e = std::find(static_cast<const char*>(buf), fim, 'e');
    QByteArray digitos;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.')
            digitos += *p;
    int expoente = 0;
    // The exponent is read after any plus sign, so "e+03" gives 3. Exponent 4 then places the
    // point after four digits (0.12345678 × 10^4).
    std::from_chars(*(e + 1) == '+' ? e + 2 : e + 1, fim, expoente);
    r.Exponent = expoente + 1;

    // Rounding at the requested decimals, half away from zero.
    const qint64 manter = std::min<qint64>(precisao, qint64(r.Exponent) + decimais);
    // manter is negative when the value lies wholly below the last kept place, as 0.0004 with 2
    // decimals does (Exponent -3, manter -1); the value becomes zero.
    if (manter < 0) {
        digitos.clear();
    } else if (manter < digitos.size()) {
        const bool sobe = digitos[int(manter)] >= '5';
        digitos.truncate(int(manter));
        if (sobe) {
            int i = int(digitos.size()) - 1;
            // A carry runs through nines, and when every digit was 9 a leading 1 is added and the
            // exponent grows. 9.996 with 2 decimals becomes "1" with Exponent 2, that is 10. For
            // 0.006 with 2 decimals manter is 0, so every digit goes, and the carry leaves "1"
            // with Exponent -1, that is 0.01.
            while (i >= 0 && digitos[i] == '9')
                digitos[i--] = '0';
            if (i >= 0) {
                digitos[i] = char(digitos[i] + 1);
            } else {
                digitos.prepend('1');
                ++r.Exponent;
            }
        }
    }
    // Dropping trailing zeros keeps the record's rule. Digits that are empty after rounding mean
    // zero, so the sign and exponent are cleared.
    while (!digitos.isEmpty() && digitos.endsWith('0'))
        digitos.chop(1);
    if (digitos.isEmpty()) {
        r.Negative = false;
        r.Exponent = 0;
    }
    r.Digits = digitos;
    return r;
}

namespace {

QString TextoEspecial(const TFloatRec& r)
{
    return (r.Negative ? QStringLiteral("-") : QString()) + QString::fromLatin1(r.Digits);
}

// Integer and fraction digits of a decimal record (fraction without padding).
void PartesDecimais(const TFloatRec& r, QString& inteiro, QString& fracao)
{
    const QString d = QString::fromLatin1(r.Digits);
    if (r.Exponent > 0) {
        // Integer places past the stored digits are zeros: Digits "12" with Exponent 4 gives
        // "1200" and no fraction.
        inteiro = d.left(r.Exponent).leftJustified(r.Exponent, u'0');
        fracao = d.mid(r.Exponent);
    } else {
        inteiro.clear();
        // The fraction gets leading zeros: Digits "5" with Exponent -2 gives "005", that is 0.005.
        // With no digits, both parts stay empty.
        fracao = QString(-r.Exponent, u'0') + d;
        if (d.isEmpty())
            fracao.clear();
    }
}

// Pascal's general format: shortest text, exponent form for very large or
// very small values.
QString FormatoGeral(const TFloatRec& r, int precisao, const TFormatSettings& fs)
{
    if (r.Especial)
        return TextoEspecial(r);
    if (r.Digits.isEmpty())
        return QStringLiteral("0");
    QString s = r.Negative ? QStringLiteral("-") : QString();
    // The exponent form writes the first digit, the rest after the decimal separator, and "E" with
    // the power of ten. Digits "15" with Exponent -4 (0.000015) gives "1,5E-5" with "," as the
    // separator.
    if (r.Exponent > precisao || r.Exponent < -3) {
        s += QChar(r.Digits[0]);
        if (r.Digits.size() > 1)
            s += fs.DecimalSeparator + QString::fromLatin1(r.Digits.mid(1));
        s += QStringLiteral("E%1").arg(r.Exponent - 1);
        return s;
    }
    QString inteiro, fracao;
    PartesDecimais(r, inteiro, fracao);
    s += inteiro.isEmpty() ? QStringLiteral("0") : inteiro;
    if (!fracao.isEmpty())
        s += fs.DecimalSeparator + fracao;
    return s;
}

// A separator follows each digit that has a positive multiple of three digits after it: "1234567"
// with "." gives "1.234.567".
QString AgrupaMilhares(const QString& inteiro, QChar separador)
{
    QString s;
    const int n = int(inteiro.size());
    for (int i = 0; i < n; ++i) {
        s += inteiro[i];
        const int resto = n - 1 - i;
        if (resto > 0 && resto % 3 == 0)
            s += separador;
    }
    return s;
}

// DigitCount counts the "#" and "0" places, and DecimalIndex the places before the first ".".
// FirstDigit is the place of the first "0". After ExaminaSecao, LastDigit is the number of
// fraction places up to the last "0".
struct TSecao {
    QString Texto;
    int DigitCount = 0;
    int DecimalIndex = -1;
    int FirstDigit = std::numeric_limits<int>::max();
    int LastDigit = 0;
    bool ThousandSep = false;
};

// Splits on ";" outside quotes. The quotes stay in the section text for the later passes, and an
// empty part between semicolons gives an empty section.
QStringList SeparaSecoes(const QString& formato)
{
    QStringList secoes;
    QString atual;
    QChar aspa;
    for (const QChar c : formato) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u';') {
            secoes << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    secoes << atual;
    return secoes;
}

TSecao ExaminaSecao(const QString& texto)
{
    TSecao s;
    s.Texto = texto;
    QChar aspa;
    for (const QChar c : texto) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u'#') {
            ++s.DigitCount;
        } else if (c == u'0') {
            s.FirstDigit = std::min(s.FirstDigit, s.DigitCount);
            ++s.DigitCount;
            s.LastDigit = s.DigitCount;
        } else if (c == u'.') {
            if (s.DecimalIndex < 0)
                s.DecimalIndex = s.DigitCount;
        } else if (c == u',') {
            s.ThousandSep = true;
        }
    }
    if (s.DecimalIndex < 0)
        s.DecimalIndex = s.DigitCount;
    // Example: "#,##0.00" has the places # # # 0 . 0 0, giving DigitCount 6, FirstDigit 3,
    // DecimalIndex 4 and LastDigit 6 - 4 = 2.
    s.LastDigit = std::max(0, s.LastDigit - s.DecimalIndex);
    return s;
}

QString AplicaSecao(const TSecao& s, const TFloatRec& r, bool sinal, const TFormatSettings& fs)
{
    QString inteiro, fracao;
    PartesDecimais(r, inteiro, fracao);
    // A "0" before the point sets how many integer digits must show. For "#,##0.00" that is 4 - 3
    // = 1, so 0.5 shows as "0,50".
    const int minimoInteiro = s.FirstDigit < s.DecimalIndex ? s.DecimalIndex - s.FirstDigit : 0;
    if (inteiro.size() < minimoInteiro)
        inteiro = QString(minimoInteiro - inteiro.size(), u'0') + inteiro;
    if (fracao.size() < s.LastDigit)
        fracao = fracao.leftJustified(s.LastDigit, u'0');

    const int casasInteiras = s.DecimalIndex;
    const int n = int(inteiro.size());
    const bool milhares = s.ThousandSep && !fs.ThousandSeparator.isNull();
    QString saida = sinal ? QStringLiteral("-") : QString();
    auto poeInteiro = [&](int de, int ate) {
        for (int q = std::max(de, 0); q < ate; ++q) {
            saida += inteiro[q];
            const int resto = n - 1 - q;
            if (milhares && resto > 0 && resto % 3 == 0)
                saida += fs.ThousandSeparator;
        }
    };
    // Integer digits normally come out at the integer places. A section with none of them writes
    // the digits at the first ".", the first fraction place or the end, whichever comes first.
    bool inteiroPosto = casasInteiras > 0;
    int lugar = 0;  // digit places met so far
    QChar aspa;
    for (const QChar c : s.Texto) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            else
                saida += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u'#' || c == u'0') {
            if (lugar < casasInteiras) {
                // Place p shows digit n - casasInteiras + p; the first place
                // also shows every digit further left.
                const int q = n - casasInteiras + lugar;
                // Example: "#,##0.00" with 1234567.891 has inteiro "1234567", n 7 and
                // casasInteiras 4. Place 0 writes digits 0 to 3 as "1.234.", and places 1 to 3
                // write 5, 6 and 7.
                poeInteiro(lugar == 0 ? 0 : q, q + 1);
            } else {
                if (!inteiroPosto) {
                    poeInteiro(0, n);
                    inteiroPosto = true;
                }
                const int f = lugar - casasInteiras;
                // Fraction places past the available digits write nothing, so unused "#" places
                // vanish; "0" places are covered by the padding to LastDigit. The decimal
                // separator comes only with the first fraction digit.
                if (f < fracao.size()) {
                    if (f == 0)
                        saida += fs.DecimalSeparator;
                    saida += fracao[f];
                }
            }
            ++lugar;
        } else if (c == u'.' || c == u',') {
            if (c == u'.' && !inteiroPosto) {
                poeInteiro(0, n);
                inteiroPosto = true;
            }
        } else {
            saida += c;
        }
    }
    if (!inteiroPosto)
        poeInteiro(0, n);
    return saida;
}

} // namespace

QString FloatToStrF(double valor, TFloatFormat formato, int precisao, int digitos, const TFormatSettings& fs)
{
    precisao = std::clamp(precisao, 1, 18);
    digitos = std::clamp(digitos, 0, 18);
    const TFloatRec r = FloatToDecimal(valor, precisao, digitos);
    if (r.Especial)
        return TextoEspecial(r);
    // When there are more integer digits than precisao, fixed form cannot show them, so the
    // exponent form is used: 1e20 at precisao 15 gives "1E20".
    if (r.Exponent > precisao)
        return FormatoGeral(r, precisao, fs);
    QString inteiro, fracao;
    PartesDecimais(r, inteiro, fracao);
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    if (formato == TFloatFormat::ffNumber && !fs.ThousandSeparator.isNull())
        inteiro = AgrupaMilhares(inteiro, fs.ThousandSeparator);
    QString s = r.Negative ? QStringLiteral("-") : QString();
    s += inteiro;
    // Example: 1234.5 with digitos 2 and ffNumber, using "." and "," as separators, gives
    // "1.234,50"; the fraction is padded with zeros to digitos.
    if (digitos > 0)
        s += fs.DecimalSeparator + fracao.leftJustified(digitos, u'0');
    return s;
}

QString FormatFloat(const QString& formato, double valor, const TFormatSettings& fs)
{
    if (formato.isEmpty())
        return FormatoGeral(FloatToDecimal(valor, 15, 9999), 15, fs);
    const QStringList secoes = SeparaSecoes(formato);
    TSecao s = ExaminaSecao(secoes[0]);
    // Rounding uses the first section's fraction places, and a value that rounds to zero picks the
    // third section: "0.0;-0.0;zero" shows 0.04 as "zero".
    TFloatRec r = FloatToDecimal(valor, 18, s.DigitCount - s.DecimalIndex);
    if (r.Especial)
        return TextoEspecial(r);
    bool sinal = r.Negative;
    // Switches to section i when it exists and is not empty, and then formats the absolute value
    // with no minus. Otherwise the first section stays, keeping the sign.
    auto usa = [&](int i) {
        if (i >= secoes.size() || secoes[i].isEmpty())
            return false;
        s = ExaminaSecao(secoes[i]);
        r = FloatToDecimal(std::fabs(valor), 18, s.DigitCount - s.DecimalIndex);
        sinal = false;
        return true;
    };
    if (r.Digits.isEmpty())
        usa(2);
    else if (r.Negative)
        usa(1);
    // Values with more than 18 integer digits fall back to the general form, which carries a minus
    // only while the first section is in use.
    if (r.Exponent > 18) {
        r.Negative = sinal;
        return FormatoGeral(r, 18, fs);
    }
    return AplicaSecao(s, r, sinal, fs);
}

double ValorFormatado(const QString& formato, double valor)
{
    // Only the first section counts; an empty format has no fraction places and so rounds to an
    // integer.
    const TSecao s = ExaminaSecao(SeparaSecoes(formato).value(0));
    const TFloatRec r = FloatToDecimal(valor, 18, s.DigitCount - s.DecimalIndex);
    if (r.Especial)
        return valor;
    if (r.Digits.isEmpty())
        return 0;
    // 0.Digits x 10^Exponent, read back correctly rounded
    const QByteArray texto = (r.Negative ? "-0." : "0.") + r.Digits + 'e' + QByteArray::number(r.Exponent);
    double numero = 0;
    std::from_chars(texto.constData(), texto.constData() + texto.size(), numero);
    return numero;
}
