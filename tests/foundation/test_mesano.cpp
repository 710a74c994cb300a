/*
 * Exercises the month-year helpers on six-character "MMYYYY" strings: validation and the messages
 * it reports, ordering, stepping a month back or forward, the date span of a month, and conversion
 * of eight-digit file dates. Each validation case gets its own TInteracaoRoteiro, whose Registros
 * and Textos expose what was reported. Date results are compared either as formatted text or
 * against EncodeDate values, so both sides use the same TDateTime day numbering.
 */
#include "QNMesAno.h"
#include "QNSysUtils.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

TEST(ValidaMesAno, MensagensDoMesEDoAno)
{
    const struct {
        const char* texto;
        bool valido;
        const char* mensagem;
    } casos[] = {
        {" 082016 ", true, ""},
        {"011899", true, ""},
        {"122099", true, ""},
        {"82016", false, "Mês/Ano inválido!"},
        {"0820161", false, "Mês/Ano inválido!"},
        {"", false, "Mês/Ano inválido!"},
        {"132016", false, "Mês inválido: 13"},
        {"002016", false, "Mês inválido: 00"},
        {"AB2016", false, "Mês inválido: AB"},
        {"+12016", false, "Mês inválido: +1"},
        {"08ABCD", false, "Mês/Ano inválido!"},  // the year must be four digits
        {"08 016", false, "Mês/Ano inválido!"},
    };
    for (const auto& c : casos) {
        // A fresh recorder per case keeps one case's messages out of the next. A valid entry must
        // report nothing, and an invalid one exactly one message.
        TInteracaoRoteiro roteiro;
        EXPECT_EQ(ValidaMesAno(c.texto), c.valido) << c.texto;
        if (c.valido)
            EXPECT_TRUE(roteiro.Registros.isEmpty()) << c.texto;
        else
            EXPECT_EQ(roteiro.Textos(), QStringList{QString::fromUtf8(c.mensagem)}) << c.texto;
    }
}

TEST(CompararMesAno, AnoAntesDoMes)
{
    EXPECT_EQ(CompararMesAno("122015", "012016"), -1);  // although "12..." sorts after "01..."
    EXPECT_EQ(CompararMesAno("012016", "122015"), 1);
    EXPECT_EQ(CompararMesAno("082016", "082016"), 0);
    EXPECT_EQ(CompararMesAno("072016", "082016"), -1);
    EXPECT_EQ(CompararMesAno("082017", "082016"), 1);
    // Unlike ValidaMesAno, which reports and returns false, a non-numeric year here throws
    // EConvertError.
    EXPECT_THROW(CompararMesAno("08ABCD", "082016"), EConvertError);
}

TEST(MesAno, AnteriorEPosterior)
{
    EXPECT_EQ(MesAnoAnterior("012016"), "122015");
    EXPECT_EQ(MesAnoAnterior("082016"), "072016");
    EXPECT_EQ(MesAnoPosterior("122015"), "012016");
    EXPECT_EQ(MesAnoPosterior("092016"), "102016");
    EXPECT_EQ(MesAnoPosterior("010999"), "020999");
    QString p = "012016";
    // Twenty-five months forward from January 2016: 12 reach January 2017, 24 reach January 2018
    // and 25 reach February 2018. The backward loop crosses the same two year boundaries back to
    // the start.
    for (int i = 0; i < 25; ++i)
        p = MesAnoPosterior(p);
    EXPECT_EQ(p, "022018");
    for (int i = 0; i < 25; ++i)
        p = MesAnoAnterior(p);
    EXPECT_EQ(p, "012016");
}

TEST(MesAno, LimitesDoMes)
{
    TDateTime inicio = 0, fim = 0;
    // The period starts at midnight on the last day of the previous month and ends at the last
    // millisecond of the month itself. February 2016 is a leap month, so it ends on the 29th.
    PeriodoMesAno("022016", inicio, fim);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", inicio), "31/01/2016 00:00:00.000");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", fim), "29/02/2016 23:59:59.999");
    PeriodoMesAno("012016", inicio, fim);
    EXPECT_EQ(DateToStr(inicio), "31/12/2015");
    // 2100 is divisible by 100 but not by 400, so it is not a leap year and February ends on the
    // 28th.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", MesAnoToFimDoMes("022100")), "28/02/2100 23:59:59.999");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", FimDoMes(EncodeDate(2016, 12, 15) + 0.5)),
              "31/12/2016 23:59:59.999");
    EXPECT_EQ(DateToMesAno(EncodeDate(2016, 8, 31)), "082016");
    EXPECT_EQ(DateToMesAno(EncodeDate(2016, 8, 31) + EncodeTime(23, 59, 59, 999)), "082016");
    EXPECT_THROW(PeriodoMesAno("132016", inicio, fim), EConvertError);

    // before 30/12/1899 the time of day must not move the day
    PeriodoMesAno("011899", inicio, fim);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", fim), "31/01/1899 23:59:59.999");
    EXPECT_EQ(DateToMesAno(fim), "011899");
    EXPECT_EQ(DateToStr(inicio), "31/12/1898");
    // An afternoon time on a day before the epoch must still convert to that same calendar day.
    EXPECT_EQ(DateToStr(DateTimeFromQDateTime(QDateTime(QDate(1899, 1, 1), QTime(18, 0)))), "01/01/1899");
}

TEST(DatasDeArquivo, OitoDigitos)
{
    EXPECT_EQ(AAAAMMDDToDate("20160831"), EncodeDate(2016, 8, 31));
    EXPECT_EQ(AAAAMMDDToDate("2016-08-31"), EncodeDate(2016, 8, 31));
    // Empty text and any length other than eight give 1 January 1900. Eight digits that form no
    // date give 0 instead, so a wrong length can be told apart from an impossible date.
    EXPECT_EQ(AAAAMMDDToDate(""), EncodeDate(1900, 1, 1));
    EXPECT_EQ(AAAAMMDDToDate("2016083"), EncodeDate(1900, 1, 1));
    EXPECT_EQ(AAAAMMDDToDate("201608311"), EncodeDate(1900, 1, 1));
    // eight digits that form no date: the empty date
    EXPECT_EQ(AAAAMMDDToDate("20161301"), 0);
    EXPECT_EQ(AAAAMMDDToDate("20160230"), 0);
    EXPECT_EQ(AAAAMMDDToDate("00000101"), 0);

    EXPECT_EQ(DDMMAAAAToDate("31082016"), EncodeDate(2016, 8, 31));
    // Unlike AAAAMMDDToDate, a wrong length here gives 0 rather than 1 January 1900.
    EXPECT_EQ(DDMMAAAAToDate("3108201"), 0);
    EXPECT_EQ(DDMMAAAAToDate("32082016"), 0);
    EXPECT_EQ(DDMMAAAAToDate("31132016"), 0);
    EXPECT_EQ(DDMMAAAAToDate("31/08/16"), 0);
    EXPECT_EQ(DDMMAAAAToDate("AB082016"), 0);
}
