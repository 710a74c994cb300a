#pragma once
// One value of a field or of a parameter: null, text, integer, exact decimal
// (a 64-bit integer with its scale), floating point, date or date-time.
// Conversions follow the run-time library: "," decimals, dd/mm/yyyy dates.

#include "QNVar.h"

#include <QDate>
#include <QString>
#include <QVariant>

enum class TTipoCampo : char {
    Texto = 'C',
    Numero = 'N',
    Inteiro = 'I',
    Data = 'D',
    Blob = 'B',     // text blob
    DataHora = 'T',
};

class TValor {
public:
    enum class TTipo : quint8 { Nulo, Texto, Inteiro, Escalado, Real, Data, DataHora };

    TValor() = default;
    TValor(const QString& texto) : FTexto(texto), FTipo(TTipo::Texto) {}
    TValor(QString&& texto) : FTexto(std::move(texto)), FTipo(TTipo::Texto) {}
    TValor(const char* texto) : FTexto(QString::fromUtf8(texto)), FTipo(TTipo::Texto) {}
    TValor(int valor) : FInteiro(valor), FTipo(TTipo::Inteiro) {}
    TValor(long valor) : FInteiro(valor), FTipo(TTipo::Inteiro) {}
    TValor(long long valor) : FInteiro(valor), FTipo(TTipo::Inteiro) {}
    TValor(double valor) : FReal(valor), FTipo(TTipo::Real) {}
    // An invalid date is null.
    TValor(const QDate& data);
    static TValor Escalado(qint64 valor, int escala);
    static TValor DataHora(TDateTime valor);
    // Makes the value this text, in the storage of its former text when no
    // other value shares it.
    void SetTexto(QStringView texto);

    TTipo Tipo() const { return FTipo; }
    bool IsNull() const { return FTipo == TTipo::Nulo; }
    int Escala() const { return FEscala; }  // places of an exact decimal

    // Conversions; a null value gives "", 0 or an invalid date. Text that is
    // not a number or a date raises EConvertError.
    QString AsString() const;
    double AsFloat() const;
    qint64 AsLargeInt() const;           // numbers rounded half to even
    qint64 AsEscalado(int escala) const;  // exact, rounded half away from zero
    QDate AsDate() const;
    TDateTime AsDateTime() const;
    QVariant AsVariant() const;

    // Raw parts, by kind: the text, the integer (also the scaled integer of
    // an exact decimal and the Julian day of a date), the double (also a
    // date-time).
    const QString& TextoBruto() const { return FTexto; }
    qint64 InteiroBruto() const { return FInteiro; }
    double RealBruto() const { return FReal; }

    bool operator==(const TValor& outro) const { return Compara(*this, outro) == 0; }

    // Order of two values: null first, numbers by value, texts by character
    // codes (letter case counts), dates by day.
    static int Compara(const TValor& a, const TValor& b);

private:
    QString FTexto;
    union {
        qint64 FInteiro = 0;
        double FReal;
    };
    TTipo FTipo = TTipo::Nulo;
    qint8 FEscala = 0;
};

// A double as an exact decimal of the given places: rounded at 15
// significant digits first (what the number was meant to be), then half away
// from zero. 1000 * 0.86 gives 860.000; 0.125 at 2 places gives 0.13.
qint64 RealParaEscalado(double valor, int escala);
// The text of a number as the run-time library writes it: up to 15
// significant digits, no trailing zeros, the regional decimal separator
// unless another is given; exponent form (1E-5, 1.5E20) below 0.0001 or from
// 1E15 on.
QString RealParaTexto(double valor);
QString RealParaTexto(double valor, QChar separador);
QString EscaladoParaTexto(qint64 valor, int escala);
qint64 Potencia10(int expoente);
