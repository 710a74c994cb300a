#pragma once
// Run-time library basics the whole program relies on: the exception classes,
// date-time values and the conversions that follow the regional formats.

#include "QNVar.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString mensagem);
    const QString& Message() const { return FMessage; }
    // Where it was raised, as an offset in the program file (0 when unknown).
    quintptr Endereco() const { return FEndereco; }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
    quintptr FEndereco = 0;
};

#define QUARN_DECLARA_EXCECAO(Nome, Base)                                  \
    class Nome : public Base {                                            \
    public:                                                               \
        using Base::Base;                                                 \
        QString ClassName() const override { return QStringLiteral(#Nome); } \
    };

QUARN_DECLARA_EXCECAO(EConvertError, Exception)
QUARN_DECLARA_EXCECAO(EAbort, Exception)
QUARN_DECLARA_EXCECAO(EUserCanceled, EAbort)

// An error of the database. Raised by the engine, it carries the engine's
// error codes in the order given (the first is the main one) and the
// operating system's error code when one came with them (0 otherwise); an
// error of the data layer's own carries none.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString mensagem, QList<qint64> codigos = {}, int erroSistema = 0)
        : Exception(std::move(mensagem)), FCodigos(std::move(codigos)), FErroSistema(erroSistema)
    {
    }
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
    const QList<qint64>& Codigos() const { return FCodigos; }
    int ErroSistema() const { return FErroSistema; }

private:
    QList<qint64> FCodigos;
    int FErroSistema = 0;
};

// A file input/output error with the system's error code.
class EInOutError : public Exception {
public:
    EInOutError(int codigo, QString mensagem) : Exception(std::move(mensagem)), ErrorCode(codigo) {}
    QString ClassName() const override { return QStringLiteral("EInOutError"); }
    int ErrorCode;
};

// Text of a system error code (strerror).
QString SysErrorMessage(int codigo);

// Date-time values (days since 30/12/1899).
TDateTime Now();
TDateTime Date();
TDateTime EncodeDate(int ano, int mes, int dia);  // EConvertError when invalid
bool TryEncodeDate(int ano, int mes, int dia, TDateTime& resultado);
TDateTime EncodeTime(int hora, int min, int seg, int mseg);
void DecodeDate(TDateTime data, int& ano, int& mes, int& dia);
void DecodeTime(TDateTime data, int& hora, int& min, int& seg, int& mseg);
// A date plus a time of day; before 30/12/1899 the time is counted away from
// zero, so that the day stays the integer part.
TDateTime ComposeDateTime(TDateTime data, TDateTime hora);
TDateTime DateTimeFromQDateTime(const QDateTime& valor);
TDateTime DateTimeFromQDate(const QDate& valor);
QDate QDateFromDateTime(TDateTime valor);
QDateTime QDateTimeFromDateTime(TDateTime valor);

// Pascal FormatDateTime: d dd m mm yy yyyy h hh n nn s ss z zzz, "/" the date
// separator, ":" the time separator, text between quotes copied.
QString FormatDateTime(const QString& formato, TDateTime valor);
QString DateToStr(TDateTime valor);  // dd/mm/yyyy
// Reads a date in the regional short format; EConvertError when it is no date.
TDateTime StrToDate(const QString& texto);
bool TryStrToDate(const QString& texto, TDateTime& resultado);

// Number conversions with the regional decimal separator (",").
double StrToFloat(const QString& texto);  // EConvertError when it is no number
bool TryStrToFloat(const QString& texto, double& resultado);
bool TryStrToFloat(const QString& texto, double& resultado, QChar separadorDecimal);

// Integer conversion: optional blanks in front, an optional sign, decimal
// digits (or "$"/"0x" and hexadecimal digits), nothing after them; 32-bit
// range. EConvertError when it is no integer.
int StrToInt(const QString& texto);
bool TryStrToInt(const QString& texto, int& resultado);

// Decimal digits of a value: value = 0.Digits * 10^Exponent, no trailing zeros
// in Digits; zero has no digits and is never negative.
struct TFloatRec {
    bool Negative = false;
    bool Especial = false;  // NaN or infinity: Digits holds "NAN" or "INF"
    int Exponent = 0;
    QByteArray Digits;
};
// The value to at most precisao significant digits, then rounded to decimais
// digits after the point, half away from zero.
TFloatRec FloatToDecimal(double valor, int precisao, int decimais);

enum class TFloatFormat { ffFixed, ffNumber };
// Fixed-point text with digitos decimals (0-18) and at most precisao (1-18)
// significant digits; ffNumber adds the thousands separator.
QString FloatToStrF(double valor, TFloatFormat formato, int precisao, int digitos,
                    const TFormatSettings& fs = FormatSettings);

// Pascal FormatFloat: "0" and "#" digit places, the first "." the decimal
// point, a "," anywhere in the integer part turns thousands grouping on, text
// between quotes and any other character copied, up to three sections
// (positive;negative;zero). Ties are rounded away from zero. No exponent form.
QString FormatFloat(const QString& formato, double valor, const TFormatSettings& fs = FormatSettings);
// The number FormatFloat shows: the value rounded, half away from zero, to
// the decimals of the format's first section.
double ValorFormatado(const QString& formato, double valor);

// Pascal Trim: removes characters up to U+0020 at both ends (not NBSP).
QString Trim(const QString& texto);
QStringView Trim(QStringView texto);
QString TrimLeft(const QString& texto);
QString TrimRight(const QString& texto);
