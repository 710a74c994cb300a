#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNVar.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
struct CasoMascara {
    const char* mascara;
    double valor;
    const char* esperado;
};
} // namespace

TEST(FormatFloat, MascarasComAsConfiguracoesDaTela)
{
    const CasoMascara casos[] = {
        {"###,###,##0.00", 1234.5, "1.234,50"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", -1234.5, "-1.234,50"},
        {"###,###,##0.00", 1234567890123.45, "1.234.567.890.123,45"},  // wider than the mask
        {"###,###,###,##0.000", 0.0005, "0,001"},
        {"#,##0.00", 999.995, "1.000,00"},   // the carry reaches a new group (999.995 is stored above)
        {"0.00", 0.125, "0,13"},             // exact binary tie: away from zero
        {"0.00", -0.125, "-0,13"},
        {"0.00", 0.375, "0,38"},
        {"0.00", 2.675, "2,67"},             // stored just below 2.675
        {"0.00", 1.005, "1,00"},
        {"0.00", 0.135, "0,14"},             // stored just above 0.135
        {"0.00", -0.001, "0,00"},            // no "-" on a zero result
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#.##", 0.5, ",5"},
        {"#.##", 0, ""},
        {"#.##", 1234, "1234"},
        {"0.###", 1.5, "1,5"},
        {"000,000", 5, "000.005"},
        {"##0,00", 17, "017"},               // no point: "," only groups, at least three digits
        {"##0,00", 17.5, "018"},
        {"##0,00", 1234.5, "1.235"},
        {"00", 7, "07"},
        {"00-00", 1234, "12-34"},
        {"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
        {"#,##0.00;(#,##0.00)", -1234, "(1.234,00)"},
        {"#,##0.00;(#,##0.00)", 1234, "1.234,00"},
        {"#,##0.00;;Zero", 0, "Zero"},
        {"#,##0.00;;Zero", -1, "-1,00"},  // empty negative section: the first one with its "-"
        {"", 1.5, "1,5"},
        {"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatFloat(c.mascara, c.valor), QString::fromUtf8(c.esperado))
            << c.mascara << " " << c.valor;
}

TEST(FormataValor, AlinhadoAoTamanhoDaMascara)
{
    EXPECT_EQ(FormataValor("###,###,##0.00", 1234.5), "      1.234,50");
    EXPECT_EQ(FormataValor("###,###,##0.00", 0), "          0,00");
    EXPECT_EQ(FormataValor("###,###,##0.00", -1234.5), "     -1.234,50");
    EXPECT_EQ(FormataValor("##0.00", 1234567.891), "1234567,89");  // longer: stays whole
    EXPECT_EQ(FormataValor("###,###,##0.00", 123456789.5).size(), 14);
    EXPECT_EQ(FormataValor("###,###,##0.00", 1234567890.5), "1.234.567.890,50");

    EXPECT_EQ(FormataQuantidade(1234.5678), "1.234,568");
    EXPECT_EQ(FormataQuantidade(0), "0,000");
    EXPECT_EQ(FormataQuantidade(-0.0005), "-0,001");
}

TEST(FloatToStrPonto, PontoDecimalECasasFixas)
{
    const struct {
        int decimais;
        double valor;
        const char* esperado;
    } casos[] = {
        {2, 1234.5, "1234.50"},
        {0, 2.5, "3"},
        {0, -2.5, "-3"},
        {3, -0.0005, "-0.001"},
        {2, -0.001, "0.00"},
        {2, 0.125, "0.13"},
        {6, 0.1, "0.100000"},
        {3, 1234567.0, "1234567.000"},  // no thousands separator
        {18, 1.0 / 3, "0.333333333333333315"},  // 18 significant digits of the stored value
        {2, 123456789012345678.0, "123456789012345680.00"},
        {20, 0.5, "0.500000000000000000"},  // at most 18 decimals
        {-1, 2.4, "2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FloatToStrPonto(c.decimais, c.valor), c.esperado) << c.decimais << " " << c.valor;
    EXPECT_FALSE(FloatToStrPonto(2, 1e300).isEmpty());
}

TEST(FloatToStrPonto, ZerosNaFrente)
{
    EXPECT_EQ(FloatToStrPontoZeros(8, 2, -12.5), "-0012.50");
    EXPECT_EQ(FloatToStrZeros(8, 2, -12.5), "00-12.50");
    EXPECT_EQ(FloatToStrPontoZeros(8, 2, 12.5), "00012.50");
    EXPECT_EQ(FloatToStrZeros(8, 2, 12.5), "00012.50");
    EXPECT_EQ(FloatToStrPontoZeros(3, 2, -12.5), "-12.50");  // longer: stays whole
    EXPECT_EQ(FloatToStrZeros(3, 2, 12.5), "12.50");
    EXPECT_EQ(FloatToStrPontoZeros(15, 3, 0.0), "00000000000.000");
}

TEST(Inteiros, ZerosNaFrente)
{
    EXPECT_EQ(IntToStrZero(-42, 5), "00042");
    EXPECT_EQ(IntToStrZero(42, 5), "00042");
    EXPECT_EQ(IntToStrZero(123456, 4), "123456");
    EXPECT_EQ(IntToStrZero(std::numeric_limits<qint64>::min(), 1), "9223372036854775808");
    EXPECT_EQ(StrZero(123456, 4), "3456");
    EXPECT_EQ(StrZero(7, 3), "007");
    EXPECT_EQ(StrZero(-42, 5), "00-42");
    EXPECT_EQ(StrZero(5, 0), "");
}

TEST(LeituraDeNumeros, PontoOuVirgula)
{
    EXPECT_DOUBLE_EQ(StrToFloatPonto("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatPonto(" -2.25 "), -2.25);
    EXPECT_EQ(StrToFloatPonto(""), 0);
    EXPECT_EQ(StrToFloatPonto("  "), 0);
    EXPECT_THROW(StrToFloatPonto("1,5"), EConvertError);
    EXPECT_THROW(StrToFloatPonto("abc"), EConvertError);

    EXPECT_DOUBLE_EQ(StrToFloatDecimal("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDecimal("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDecimal(" -0,25 "), -0.25);
    EXPECT_EQ(StrToFloatDecimal(""), 0);
    EXPECT_EQ(StrToFloatDecimal(" "), 0);
    EXPECT_THROW(StrToFloatDecimal("1.234,56"), EConvertError);  // no thousands separators
    EXPECT_THROW(StrToFloatDecimal("1,2,3"), EConvertError);
    EXPECT_THROW(StrToFloatDecimal("x"), EConvertError);
}

TEST(Arredonda, ComoOAlgoritmoEmPrecisaoEstendida)
{
    const struct {
        int decimais;
        bool proximo;
        double valor, esperado;
    } casos[] = {
        // to the nearest, ties to even
        {2, true, 0.125, 0.12},
        {2, true, 0.375, 0.38},
        {0, true, 2.5, 2},
        {0, true, 3.5, 4},
        {0, true, -2.5, -2},
        {2, true, 2.345, 2.35},   // stored just above 2.345
        {2, true, 2.355, 2.35},   // stored just below 2.355
        {2, true, -2.345, -2.35},
        {3, true, 0.0025, 0.003},  // the scaled fraction in double would be 2.5 exactly and go to 2
        {3, true, 0.0055, 0.005},  // ... and here 5.5, going to 6
        {6, true, 1234.5678915, 1234.567892},
        {3, true, 1000 * 0.86, 860},
        // cut, one unit added when the rest passes 0.45
        {3, false, 2.3446, 2.345},
        {2, false, 2.3446, 2.35},
        {2, false, 2.3444, 2.34},
        {2, false, 1.4449999, 1.45},
        {2, false, 1.44, 1.44},
        {2, false, -2.349, -2.34},  // never away from zero
        {2, false, -2.3444, -2.34},
        // a value with no more decimals than asked stays as it is, whatever its binary noise
        {4, false, -98.294, -98.294},
        {5, false, -1.589, -1.589},
        {3, false, -0.001, -0.001},
        {3, false, 98.294, 98.294},
        {3, false, 859.9999999, 860},
        {0, false, 7.44, 7},
        {0, false, 7.46, 8},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Arredonda(c.decimais, c.proximo, c.valor), c.esperado)
            << c.decimais << (c.proximo ? " proximo " : " corte ") << c.valor;
}

TEST(ValorEntre, IgualdadeComToleranciaRelativa)
{
    EXPECT_TRUE(ValorEntre(5, 1, 10));
    EXPECT_TRUE(ValorEntre(1, 1, 10));
    EXPECT_TRUE(ValorEntre(10, 1, 10));
    EXPECT_FALSE(ValorEntre(0.999, 1, 10));
    EXPECT_FALSE(ValorEntre(10.00001, 1, 10));
    EXPECT_TRUE(ValorEntre(10 + 5e-12, 1, 10));     // within 1E-12 of 10 relative
    EXPECT_FALSE(ValorEntre(10 + 5e-11, 1, 10));
    EXPECT_TRUE(ValorEntre(0.1 + 0.2, 0, 0.3));     // 0.30000000000000004 is the same as 0.3
    EXPECT_TRUE(ValorEntre(5e-13, 0, -1));          // near zero: absolute 1E-12
    // low above high: only the bounds themselves
    EXPECT_FALSE(ValorEntre(5, 10, 1));
    EXPECT_TRUE(ValorEntre(10, 10, 1));
    EXPECT_TRUE(ValorEntre(1, 10, 1));
}

// Neither the C locale nor Qt's default locale changes numbers.
TEST(Numeros, NaoDependemDoLocale)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; Qt's default is changed anyway
    EXPECT_EQ(FloatToStrPonto(2, 1234.5), "1234.50");
    EXPECT_EQ(FormataValor("###,###,##0.00", 1234.5), "      1.234,50");
    EXPECT_DOUBLE_EQ(StrToFloatDecimal("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatPonto("1.5"), 1.5);
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(antes);
}

TEST(StrToInt, DecimalOuHexadecimalComoPascal)
{
    EXPECT_EQ(StrToInt("1000"), 1000);
    EXPECT_EQ(StrToInt(" 42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x10"), 16);
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    for (const char* ruim : {"", " ", "1 ", "2147483648", "$", "$1FFFFFFFF", "1.0", "x1", "+"})
        EXPECT_THROW(StrToInt(ruim), EConvertError) << ruim;
}
