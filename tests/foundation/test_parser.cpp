/*
 * Checks TClaParser, which splits a line into fields at a chosen separator. The line comes either
 * from a string passed to ParseString or from a file opened by ResetFile and read line by line
 * with GetNextLine. The typed getters GetString, GetInteger, GetDouble and GetDate read one field
 * by index: they return an empty or zero value outside the range and throw EConvertError on bad
 * content. Divide parses one line and also checks Count against the field list. GravaArquivo
 * writes the given bytes into one fixed file inside a temporary folder.
 */
#include "QNClaParser.h"
#include "QNSysUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QStringList Divide(const QString& linha, QChar sep = u',')
{
    TClaParser p;
    p.ParseString(linha, sep);
    // For every line parsed, Count must agree with the size of Fields.
    EXPECT_EQ(p.Count(), p.Fields().size());
    return p.Fields();
}

// Every call overwrites the same "dados.txt". The QFile is closed when it leaves scope, so the
// bytes are on disk before ResetFile reads the returned name.
QString GravaArquivo(const QTemporaryDir& dir, const QByteArray& conteudo)
{
    QFile f(dir.filePath("dados.txt"));
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    return f.fileName();
}
} // namespace

TEST(TClaParser, RegrasDaDivisao)
{
    const struct {
        QString linha;
        QChar sep;
        QStringList campos;
    } casos[] = {
        {"a,b,", u',', {"a", "b", ""}},
        {",", u',', {"", ""}},
        {"", u',', {}},
        {"a", u',', {"a"}},
        {" a , b ", u',', {" a ", " b "}},  // fields are kept as written
        {"\"x\",\"y,z\"", u',', {"x", "y,z"}},
        {"a, \"b\"", u',', {"a", " \"b\""}},  // a quote after a blank opens nothing
        {"\"\",x", u',', {"", "x"}},
        {"\"a\"b\",c", u',', {"a\"b", "c"}},  // a quote inside the field stays
        {"\"a\"\"b\",c", u',', {"a\"\"b", "c"}},  // a doubled quote stays doubled
        {"\"a,b", u',', {"a,b"}},  // never closed: the rest of the line
        {"\"", u',', {""}},
        {"a\"b,c", u',', {"a\"b", "c"}},
        {"5102|Venda|x", u'|', {"5102", "Venda", "x"}},
        {"Courier New;10;N", u';', {"Courier New", "10", "N"}},
        {"a,b|c", u'|', {"a,b", "c"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Divide(c.linha, c.sep), c.campos) << c.linha.toStdString();
}

TEST(TClaParser, NullSoEsvaziadoEmParseString)
{
    // In ParseString, a field equal to NULL in any case becomes empty, but one with a blank in
    // front is left alone. Read from a file, the same fields keep their text.
    EXPECT_EQ(Divide("a,NULL,null,NuLl, NULL"), QStringList({"a", "", "", "", " NULL"}));

    QTemporaryDir dir;
    TClaParser p;
    p.ResetFile(GravaArquivo(dir, "a,NULL,null\n"), u',');
    ASSERT_TRUE(p.GetNextLine());
    EXPECT_EQ(p.Fields(), QStringList({"a", "NULL", "null"}));
}

TEST(TClaParser, LeituraDoArquivo)
{
    QTemporaryDir dir;
    TClaParser p;
    // Windows-1252 text, CR LF and LF endings, comments and blank lines skipped
    p.ResetFile(GravaArquivo(dir, "; header\r\n\r\n   ;indented comment\r\n  10,A\xE7\xE3o \x96 x  \r\n"
                                  "\t\r\n20,\"b,c\"\n"),
                u',');
    ASSERT_TRUE(p.GetNextLine());
    // The Windows-1252 bytes decode to ç, ã and an en dash, and the blanks at both ends of the
    // line are trimmed.
    EXPECT_EQ(p.Linha(), QString::fromUtf8("10,Ação – x"));
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.GetInteger(0), 10);
    EXPECT_EQ(p.GetString(1), QString::fromUtf8("Ação – x"));
    ASSERT_TRUE(p.GetNextLine());
    EXPECT_EQ(p.Fields(), QStringList({"20", "b,c"}));
    // Reading past the end keeps returning false and leaves the last fields in place.
    EXPECT_FALSE(p.GetNextLine());
    EXPECT_EQ(p.Fields(), QStringList({"20", "b,c"}));  // unchanged at the end
    EXPECT_FALSE(p.GetNextLine());
    p.CloseFile();

    // only blank lines and comments: nothing
    p.ResetFile(GravaArquivo(dir, "\r\n;a\r\n  ;b\r\n   \r\n"), u'|');
    EXPECT_FALSE(p.GetNextLine());
    // an empty file and a last line without a break
    p.ResetFile(GravaArquivo(dir, ""), u',');
    EXPECT_FALSE(p.GetNextLine());
    p.ResetFile(GravaArquivo(dir, "1|2"), u'|');
    ASSERT_TRUE(p.GetNextLine());
    EXPECT_EQ(p.Fields(), QStringList({"1", "2"}));
}

TEST(TClaParser, ArquivoAusenteLevantaErroDeArquivo)
{
    TClaParser p;
    EXPECT_THROW(p.ResetFile("/nao/existe/dados.txt", u','), EInOutError);
    // After a failed open, GetNextLine also raises EInOutError rather than returning false.
    EXPECT_THROW(p.GetNextLine(), EInOutError);  // nothing open
}

TEST(TClaParser, TextoComEscapes)
{
    TClaParser p;
    // GetString decodes %XX escapes and then trims, so "%20y%20" becomes "y". Escapes written with
    // a lowercase hex digit, and a lone "%", stay as written. Index 6 is one past the six fields.
    p.ParseString("  a%2Fb  ,50%,x%2f,%41%,%20y%20, c ", u',');
    EXPECT_EQ(p.GetString(0), "a/b");
    EXPECT_EQ(p.GetString(1), "50%");
    EXPECT_EQ(p.GetString(2), "x%2f");
    EXPECT_EQ(p.GetString(3), "A%");
    EXPECT_EQ(p.GetString(4), "y");
    EXPECT_EQ(p.GetString(5), "c");
    EXPECT_EQ(p.GetString(6), "");
    EXPECT_EQ(p.GetString(-1), "");
    // A field whose quote follows a blank keeps its quotes.
    p.ParseString("a, \"b\"", u',');
    EXPECT_EQ(p.GetString(1), "\"b\"");
}

TEST(TClaParser, InteirosENumeros)
{
    TClaParser p;
    p.ParseString(" 42,42 ,-7,+7,,x,2147483648,1.5, 1.5 ,2,25,", u',');
    EXPECT_EQ(p.GetInteger(0), 42);  // blanks in front are allowed
    EXPECT_THROW(p.GetInteger(1), EConvertError);  // not trimmed
    EXPECT_EQ(p.GetInteger(2), -7);
    EXPECT_EQ(p.GetInteger(3), 7);
    // An empty field is an error for GetInteger, while GetDouble reads it as 0. An index past the
    // end gives 0 for both.
    EXPECT_THROW(p.GetInteger(4), EConvertError);
    EXPECT_THROW(p.GetInteger(5), EConvertError);
    EXPECT_THROW(p.GetInteger(6), EConvertError);  // beyond 32 bits
    EXPECT_EQ(p.GetInteger(99), 0);

    EXPECT_DOUBLE_EQ(p.GetDouble(7), 1.5);
    // GetDouble accepts surrounding blanks, which GetInteger rejects.
    EXPECT_DOUBLE_EQ(p.GetDouble(8), 1.5);
    EXPECT_EQ(p.GetDouble(4), 0);
    EXPECT_THROW(p.GetDouble(5), EConvertError);
    EXPECT_EQ(p.GetDouble(99), 0);
    // Quotes keep the comma inside the field, and GetDouble takes it as the decimal separator,
    // giving 2.25. Unquoted, the earlier "2,25" was split into two fields.
    p.ParseString("\"2,25\"", u',');
    EXPECT_DOUBLE_EQ(p.GetDouble(0), 2.25);
}

TEST(TClaParser, Datas)
{
    TClaParser p;
    p.ParseString("20160831,31/08/2016,,\"20160831\",'31/08/2016',2016-08-31,123,20161301,31/02/2016,2016083,"
                  "201608311",
                  u',');
    const TDateTime d = EncodeDate(2016, 8, 31);
    EXPECT_EQ(p.GetDate(0), d);
    EXPECT_EQ(p.GetDate(1), d);
    EXPECT_EQ(p.GetDate(2), EncodeDate(1900, 1, 1));  // empty
    EXPECT_EQ(p.GetDate(3), d);                       // quotes dropped
    // Single quotes are dropped as well.
    EXPECT_EQ(p.GetDate(4), d);
    EXPECT_EQ(p.GetDate(5), 0);                       // ten characters with hyphens
    EXPECT_EQ(p.GetDate(6), EncodeDate(1900, 1, 1));  // fewer than eight
    // Eight digits, or a dd/mm/yyyy form, that name no real day throw. A wrong length only gives 1
    // January 1900 or 0.
    EXPECT_THROW(p.GetDate(7), EConvertError);
    EXPECT_THROW(p.GetDate(8), EConvertError);
    EXPECT_EQ(p.GetDate(9), EncodeDate(1900, 1, 1));
    // Nine digits give 0 here, whereas AAAAMMDDToDate gives 1 January 1900. Index 11 is past the
    // last field.
    EXPECT_EQ(p.GetDate(10), 0);
    EXPECT_EQ(p.GetDate(11), 0);
}
