#pragma once
// Numbers as text: masks for the screen and printed reports (regional
// separators), fixed-point text with a decimal point for files, readers of
// either separator, and the rounding of annex quantities and values.

#include "QNSysUtils.h"

#include <QString>

// Settings of numbers written to files: "." decimal, no thousands separator.
const TFormatSettings& FormatoArquivo();

// The value through the mask ("###,###,##0.00") with the screen settings,
// blanks in front up to the mask's length; a longer text stays whole.
QString FormataValor(const QString& mascara, double valor);
// The value with "###,###,###,##0.000", without leading blanks.
QString FormataQuantidade(double valor);

// Fixed-point text with exactly decimais decimals and a point, 18 significant
// digits at most, "-" first when negative.
QString FloatToStrPonto(int decimais, double valor);
// FloatToStrPonto with zeros in front up to the width; a "-" stays first.
QString FloatToStrPontoZeros(int largura, int decimais, double valor);
// FloatToStrPonto with zeros in front up to the width, in front of a "-" too.
QString FloatToStrZeros(int largura, int decimais, double valor);
// Digits of the integer without its sign, zeros in front up to the width.
QString IntToStrZero(qint64 valor, int largura);
// The last largura characters of largura zeros followed by the integer.
QString StrZero(qint64 valor, int largura);

// Number read with "." as decimal separator; blank text gives 0.
// EConvertError when it is no number.
double StrToFloatPonto(const QString& texto);
// Number read with "." or "," as decimal separator (no thousands separators);
// empty text gives 0. EConvertError when it is no number.
double StrToFloatDecimal(const QString& texto);

// Rounds to decimais decimals. proximo: to the nearest, ties to even.
// Otherwise cut after the decimals, one unit added when the rest reaches 0.45
// of a unit (never away from zero for a negative value).
double Arredonda(int decimais, bool proximo, double valor);

// True when valor equals baixo or alto (relative tolerance 1E-12) or lies
// strictly between them.
bool ValorEntre(double valor, double baixo, double alto);
