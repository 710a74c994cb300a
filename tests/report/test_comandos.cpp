/*
 * Tests the parsers and helpers behind the report command file: telling a command line from a text
 * line and splitting off its argument, font styles and colors to and from text, applying a font
 * description to a TFonteRel, measuring Courier New, and the TClaCabAnexo table of header cells.
 * Each test calls the functions directly, with literal or table-driven cases and no writer or
 * window.
 */
#include "QNReportCabAnexo.h"
#include "QNReportPagina.h"
#include "QNReportUtil.h"
#include "QNSysUtils.h"

#include <QFontInfo>
#include <gtest/gtest.h>

TEST(GetComandoRel, PalavrasExatasEArgumento)
{
    // A line is a command only when it starts with '/' and an exact upper-case keyword, followed
    // by the end of the line or a blank. Anything else is cmdTextoRel with the whole line as its
    // argument; that includes "/TITLEX", a lower-case keyword, a leading blank or a lone '/'. Only
    // the single blank after the keyword is consumed, so "/TITLE  dois brancos " yields " dois
    // brancos ".
    struct Caso {
        const char* linha;
        int numero;
        const char* argumento;
    } casos[] = {
        {"/ORIENTATION poPortrait", cmdOrientation, "poPortrait"},
        {"/TOPMARGIN 1000", cmdTopMargin, "1000"},
        {"/LEFTMARGIN 2000", cmdLeftMargin, "2000"},
        {"/BOTTOMMARGIN 500", cmdBottomMargin, "500"},
        {"/RIGHTMARGIN 1000", cmdRightMargin, "1000"},
        {"/SETFONT Name Courier New; Size 8", cmdSetFont, "Name Courier New; Size 8"},
        {"/TITLE", cmdTitle, ""},                         // alone: empty title
        {"/TITLE  dois brancos ", cmdTitle, " dois brancos "},  // the rest of the line, untouched
        {"/HEADERCLEAR", cmdHeaderClear, ""},
        {"/HEADERADD", cmdHeaderAdd, ""},
        {"/HEADERADD ---", cmdHeaderAdd, "---"},
        {"/PREHEADERCLEAR", cmdPreHeaderClear, ""},
        {"/PREHEADERADD x", cmdPreHeaderAdd, "x"},
        {"/NEWPAGE", cmdNewPage, ""},
        {"/NEWPAGE e outro texto", cmdNewPage, "e outro texto"},
        {"/SETFONTNORMAL", cmdSetFontNormal, ""},
        {"/SETFONTSTYLENEGRITO", cmdSetFontStyleNegrito, ""},
        {"/SETFONTSTYLENORMAL", cmdSetFontStyleNormal, ""},
        // text lines
        {"/TITLEX", cmdTextoRel, "/TITLEX"},
        {"/title Relatorio", cmdTextoRel, "/title Relatorio"},
        {" /NEWPAGE", cmdTextoRel, " /NEWPAGE"},
        {"/", cmdTextoRel, "/"},
        {"/ NEWPAGE", cmdTextoRel, "/ NEWPAGE"},
        {"", cmdTextoRel, ""},
        {"Total geral", cmdTextoRel, "Total geral"},
    };
    for (const auto& c : casos) {
        // The argument starts as junk, so every case also proves GetComandoRel overwrites it,
        // including the empty ones.
        QString arg = QStringLiteral("lixo");
        EXPECT_EQ(GetComandoRel(QString::fromUtf8(c.linha), arg), c.numero) << c.linha;
        EXPECT_EQ(arg, QString::fromUtf8(c.argumento)) << c.linha;
    }
}

TEST(EstiloFonte, TextoDeUmEstiloEVolta)
{
    // The empty style and each single style survive a round trip through text.
    const TFontStyles um[] = {0, fsBold, fsItalic, fsUnderline, fsStrikeOut};
    for (TFontStyles e : um)
        EXPECT_EQ(StrToFontStyle(FontStyleToStr(e)), e);
    EXPECT_EQ(FontStyleToStr(0), "[]");
    EXPECT_EQ(FontStyleToStr(fsBold), "[fsBold]");
    // A combination has no text form. StrToFontStyle reads that empty text, a set of several
    // names, and upper-case names all as no style.
    EXPECT_EQ(FontStyleToStr(fsBold | fsItalic), "");  // more than one: empty text
    EXPECT_EQ(StrToFontStyle(""), 0u);
    EXPECT_EQ(StrToFontStyle("[fsBold,fsItalic]"), 0u);
    EXPECT_EQ(StrToFontStyle("[FSBOLD]"), 0u);
}

TEST(Cores, NomeOuHexadecimal)
{
    // Named constants print by name and any other value as '$' and eight hex digits. Parsing
    // accepts names in any case, '$' hex and plain decimal: "255" equals clRed, and CorQt(clRed)
    // is QColor(255, 0, 0). An unknown word throws EConvertError.
    EXPECT_EQ(ColorToString(clBlack), "clBlack");
    EXPECT_EQ(ColorToString(clRed), "clRed");
    EXPECT_EQ(ColorToString(0x00FF8040), "$00FF8040");
    EXPECT_EQ(StringToColor("clNavy"), clNavy);
    EXPECT_EQ(StringToColor("CLWHITE"), clWhite);
    EXPECT_EQ(StringToColor("$00FF8040"), 0x00FF8040);
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(CorQt(clRed), QColor(255, 0, 0));
    EXPECT_EQ(CorQt(clNavy), QColor(0, 0, 128));
    EXPECT_THROW(StringToColor("vermelho"), EConvertError);
}

TEST(SetFonteRel, AplicaChavesConhecidas)
{
    TFonteRel f;
    // The description is a list of "Key value" items split on ';'. Name keeps its inner blanks, so
    // "Arial Narrow" arrives whole.
    SetFonteRel("Name Arial Narrow; Style [fsItalic]; Size 12; Color clRed", f);
    EXPECT_EQ(f.Name, "Arial Narrow");
    EXPECT_EQ(f.Style, fsItalic);
    EXPECT_EQ(f.Size, 12);
    EXPECT_EQ(f.Color, clRed);

    // keys in any case, items trimmed, other keys ignored, missing keys keep the value
    SetFonteRel("  size 7 ;STYLE [];Charset 0;Pitch fpFixed", f);
    EXPECT_EQ(f.Name, "Arial Narrow");
    EXPECT_EQ(f.Style, 0u);
    EXPECT_EQ(f.Size, 7);

    // what the writer gives for more than one style reads back as no style
    f.Style = fsBold;
    // An empty Style value resets the style to none even though it was bold before, while the
    // other keys in the same text still apply.
    SetFonteRel("Name Courier New; Style ; Size 8; Color $00FF8040", f);
    EXPECT_EQ(f.Name, "Courier New");
    EXPECT_EQ(f.Style, 0u);
    EXPECT_EQ(f.Color, 0x00FF8040);
}

TEST(SetFonteRel, TamanhoOuCorInvalidosSaoErroDeConversao)
{
    TFonteRel f;
    // Size must be present and an integer, so a decimal, a word or a bare key each throw.
    EXPECT_THROW(SetFonteRel("Size 8.5", f), EConvertError);
    EXPECT_THROW(SetFonteRel("Size oito", f), EConvertError);
    EXPECT_THROW(SetFonteRel("Size", f), EConvertError);
    EXPECT_THROW(SetFonteRel("Color azulado", f), EConvertError);
}


TEST(FonteRel, CourierNewTemAsMedidasDoProjeto)
{
    // Liberation Mono serves Courier New with the same metrics: 1.1328 em lines,
    // 0.6 em letters.
    EXPECT_EQ(QFontInfo(TFonteRel("Courier New", 8).ParaQFont()).family(), "Liberation Mono");
    // The height is the size times 2320/2048; for 8 points that is about 9.06. A letter's width is
    // 0.6 of the size, so ten letters at 9 points measure 54.
    const TMedidaFonte m8 = MedidaFonteRel(TFonteRel("Courier New", 8));
    EXPECT_NEAR(m8.Altura, 8 * 2320.0 / 2048, 0.01);
    EXPECT_NEAR(m8.LarguraX, 8 * 0.6, 0.01);
    // Bold does not change the line height.
    const TMedidaFonte m11 = MedidaFonteRel(TFonteRel("Courier New", 11, fsBold));
    EXPECT_NEAR(m11.Altura, 11 * 2320.0 / 2048, 0.01);
    EXPECT_NEAR(LarguraTextoRel(TFonteRel("Courier New", 9), QString(10, u'X')), 10 * 9 * 0.6, 0.01);
}

TEST(TClaCabAnexo, AddFindEIdsPorLinha)
{
    TClaCabAnexo cab;
    cab.Add(1, 1, true, "Anexo");
    cab.Add(1, 1, false, "outro");  // same line and column: the first stays
    cab.Add(3, 10, false, "L3 C10");
    cab.Add(3, 40, false, "L3 C40");
    cab.Add(2, 5, false, "L2 C5");  // line 2 after line 3 still starts at ID 1
    cab.Add(2, 30, true, "L2 C30");
    cab.Add(1, 50, false, "L1 C50");
    EXPECT_EQ(cab.Count(), 6);

    ASSERT_TRUE(cab.Find(1, 1));
    EXPECT_EQ(cab.Get().Text, "Anexo");
    EXPECT_TRUE(cab.Get().IsBold);
    ASSERT_TRUE(cab.Find(1, 2));
    EXPECT_EQ(cab.Get().Text, "L1 C50");
    ASSERT_TRUE(cab.Find(2, 1));
    EXPECT_EQ(cab.Get().Text, "L2 C5");
    ASSERT_TRUE(cab.Find(2, 2));
    EXPECT_EQ(cab.Get().Coluna, 30);
    ASSERT_TRUE(cab.Find(3, 2));
    EXPECT_EQ(cab.Get().Text, "L3 C40");

    EXPECT_FALSE(cab.Find(2, 3));
    EXPECT_EQ(cab.Get().Text, "");  // a failed Find empties Get
    EXPECT_EQ(cab.Get().ID, 0);

    // After Clear even the first cell is gone.
    cab.Clear();
    EXPECT_EQ(cab.Count(), 0);
    EXPECT_FALSE(cab.Find(1, 1));
}
