#include "QNSysUtils.h"

#include <dlfcn.h>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
const QDate DataBase(1899, 12, 30);
constexpr double MSegPorDia = 86400000.0;
} // namespace

Exception::Exception(QString mensagem) : FMessage(std::move(mensagem)), FWhat(FMessage.toUtf8())
{
    void* origem = __builtin_return_address(0);
    Dl_info info;
    if (dladdr(origem, &info) && info.dli_fbase)
        FEndereco = quintptr(origem) - quintptr(info.dli_fbase);
    else
        FEndereco = quintptr(origem);
}

QString SysErrorMessage(int codigo) { return QString::fromLocal8Bit(std::strerror(codigo)); }

TDateTime DateTimeFromQDate(const QDate& valor) { return double(DataBase.daysTo(valor)); }

TDateTime DateTimeFromQDateTime(const QDateTime& valor)
{
    const QTime t = valor.time();
    return DateTimeFromQDate(valor.date()) + t.msecsSinceStartOfDay() / MSegPorDia;
}

QDate QDateFromDateTime(TDateTime valor) { return DataBase.addDays(qint64(std::trunc(valor))); }

QDateTime QDateTimeFromDateTime(TDateTime valor)
{
    const double dias = std::trunc(valor);
    const qint64 ms = qint64(std::llround(std::fabs(valor - dias) * MSegPorDia));
    return QDateTime(QDateFromDateTime(valor), QTime(0, 0).addMSecs(int(ms % 86400000)));
}

TDateTime Now() { return DateTimeFromQDateTime(QDateTime::currentDateTime()); }

TDateTime Date() { return DateTimeFromQDate(QDate::currentDate()); }

bool TryEncodeDate(int ano, int mes, int dia, TDateTime& resultado)
{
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
    return (((hora * 60 + min) * 60 + seg) * 1000 + mseg) / MSegPorDia;
}

void DecodeDate(TDateTime data, int& ano, int& mes, int& dia)
{
    QDateFromDateTime(data).getDate(&ano, &mes, &dia);
}

void DecodeTime(TDateTime data, int& hora, int& min, int& seg, int& mseg)
{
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
            const int fim = formato.indexOf(c, i + 1);
            const int ate = fim < 0 ? n : fim;
            r += formato.mid(i + 1, ate - i - 1);
            i = ate + 1;
        } else if (lc == u'd') {
            const int k = conta(i, u'd');
            r += k >= 2 ? QStringLiteral("%1").arg(dia, 2, 10, QChar(u'0')) : QString::number(dia);
            i += k;
        } else if (lc == u'm') {
            const int k = conta(i, u'm');
            r += k >= 2 ? QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')) : QString::number(mes);
            i += k;
        } else if (lc == u'y') {
            const int k = conta(i, u'y');
            r += k <= 2 ? QStringLiteral("%1").arg(ano % 100, 2, 10, QChar(u'0'))
                        : QStringLiteral("%1").arg(ano, 4, 10, QChar(u'0'));
            i += k;
        } else if (lc == u'h') {
            const int k = conta(i, u'h');
            r += k >= 2 ? QStringLiteral("%1").arg(hora, 2, 10, QChar(u'0')) : QString::number(hora);
            i += k;
        } else if (lc == u'n') {
            const int k = conta(i, u'n');
            r += k >= 2 ? QStringLiteral("%1").arg(min, 2, 10, QChar(u'0')) : QString::number(min);
            i += k;
        } else if (lc == u's') {
            const int k = conta(i, u's');
            r += k >= 2 ? QStringLiteral("%1").arg(seg, 2, 10, QChar(u'0')) : QString::number(seg);
            i += k;
        } else if (lc == u'z') {
            const int k = conta(i, u'z');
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
    const QStringList partes = Trim(texto).split(FormatSettings.DateSeparator);
    if (partes.size() != 3)
        return false;
    bool ok1, ok2, ok3;
    const int dia = partes[0].toInt(&ok1);
    const int mes = partes[1].toInt(&ok2);
    int ano = partes[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || partes[2].isEmpty())
        return false;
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
            return false;
        }
    }
    if (!digito || b.endsWith('e') || b.endsWith('+') || b.endsWith('-'))
        return false;
    const char* ini = b.constData();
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
    while (i <= f && texto[i].unicode() <= 0x20)
        ++i;
    while (f >= i && texto[f].unicode() <= 0x20)
        --f;
    return texto.mid(i, f - i + 1);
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
