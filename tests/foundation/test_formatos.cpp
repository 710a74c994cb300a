/*
 * Checks that number and date conversions follow the program's regional formats (decimal comma,
 * day-first dates with four-digit years) even when Qt's default locale and the C locale are set
 * otherwise. Also checks the day-count date epoch and which characters Trim removes.
 */
#include "QNSysUtils.h"
#include "QNVar.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

// The program's formats hold whatever the environment's locale says.
class FormatosRegionais : public ::testing::Test {
protected:
    // Both locales are set first, so that calling AplicaFormatosRegionais afterwards shows its
    // formats win over them, including Qt's default QLocale checked in the tests.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        std::setlocale(LC_ALL, "C.UTF-8");
        AplicaFormatosRegionais();
    }
};

TEST_F(FormatosRegionais, VirgulaDecimalNaTela)
{
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("1,5", v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(TryStrToFloat("1.5", v));
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloat(" -0,25 "), -0.25);
    EXPECT_FALSE(TryStrToFloat("1.000,00", v));  // no thousands separators
    EXPECT_FALSE(TryStrToFloat("", v));
    EXPECT_FALSE(TryStrToFloat(",", v));
    EXPECT_EQ(QLocale().toString(1.5), "1,5");
    EXPECT_EQ(QLocale().toDouble("1,5"), 1.5);
}

TEST_F(FormatosRegionais, DataComDiaPrimeiroEAnoDeQuatroDigitos)
{
    const TDateTime d = EncodeDate(2016, 8, 1);
    EXPECT_EQ(DateToStr(d), "01/08/2016");
    EXPECT_EQ(StrToDate("01/08/2016"), d);
    EXPECT_THROW(StrToDate("31/02/2016"), EConvertError);
    EXPECT_THROW(StrToDate("2016-08-01"), EConvertError);
    EXPECT_EQ(QLocale().toString(QDate(2016, 8, 1), QLocale::ShortFormat), "01/08/2016");
}

TEST(DataHora, ConversoesComOEpocoDoPascal)
{
    // Dates count days from 30 December 1899, so 1 January 1900 falls two days later.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(DateToStr(EncodeDate(1, 1, 1)), "01/01/0001");
    const TDateTime t = EncodeDate(2020, 2, 29) + EncodeTime(23, 59, 59, 999);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", t), "29/02/2020 23:59:59.999");
    EXPECT_EQ(QDateTimeFromDateTime(t).toString("yyyy-MM-dd HH:mm:ss.zzz"), "2020-02-29 23:59:59.999");
}

TEST(Trim, SoCaracteresAteEspaco)
{
    // Characters up to the space are removed, so tab, CR and LF go, but the non-breaking space
    // 0xA0 stays.
    EXPECT_EQ(Trim(QString(" \t a b \r\n")), "a b");
    EXPECT_EQ(Trim(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x");
    EXPECT_EQ(TrimLeft("  x "), "x ");
    EXPECT_EQ(TrimRight("  x "), "  x");
}
