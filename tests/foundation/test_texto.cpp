/*
 * Tests the text helpers by example: blank and digit checks, fixed-width padding and column
 * insertion, accent removal, cutting into pieces, path shortening, URL escaping, the @-separated
 * field lists, and the Windows-1252 conversion with UTF-8 detection over a device. Each test calls
 * the helpers directly with literal inputs and compares exact results. The expected strings
 * therefore also pin down the edge cases: nonpositive widths, empty input, lengths counted in
 * characters and characters the code page lacks.
 */
#include "QNAnsi.h"
#include "QNString.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(Texto, BrancosDigitosEListas)
{
    // Only ASCII blanks count as empty, so the empty string and space, tab, CR and LF all pass.
    EXPECT_TRUE(StrVazia(""));
    EXPECT_TRUE(StrVazia(" \t\r\n"));
    EXPECT_FALSE(StrVazia(QString(QChar(0xA0))));  // NBSP is text
    EXPECT_FALSE(StrVazia(" x "));

    // IsNumerico wants at least one character, and every character must be 0 to 9: no sign,
    // decimal point or padding.
    EXPECT_TRUE(IsNumerico("0123456789"));
    EXPECT_FALSE(IsNumerico(""));
    EXPECT_FALSE(IsNumerico("-1"));
    EXPECT_FALSE(IsNumerico("1.5"));
    EXPECT_FALSE(IsNumerico(" 1"));
    EXPECT_FALSE(IsNumerico(QString::fromUtf8("١٢")));  // other scripts' digits are not 0-9

    // SomenteNumeros keeps the digits in order and drops everything else, so text without digits
    // gives an empty string.
    EXPECT_EQ(SomenteNumeros("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(SomenteNumeros("abc"), "");

    // The lookup is exact and case-sensitive, and an empty list never matches.
    EXPECT_TRUE(StrInArray("SP", {"RJ", "SP"}));
    EXPECT_FALSE(StrInArray("sp", {"RJ", "SP"}));
    EXPECT_FALSE(StrInArray("", {}));
}

TEST(Texto, ColunasDeLarguraFixa)
{
    // Every width below 1 yields an empty string rather than an error, for Replica, Direita and
    // PadLeft alike.
    EXPECT_EQ(Replica(u'-', 3), "---");
    EXPECT_EQ(Replica(u'-', 0), "");
    EXPECT_EQ(Replica(u'-', -2), "");
    EXPECT_EQ(Espacos(2), "  ");

    EXPECT_EQ(Direita("abcdef", 2), "ef");
    // Direita returns the whole text when the asked count exceeds its length.
    EXPECT_EQ(Direita("ab", 5), "ab");
    EXPECT_EQ(Direita("ab", 0), "");
    EXPECT_EQ(Direita("ab", -1), "");

    EXPECT_EQ(PadLeft("12", 5), "   12");
    EXPECT_EQ(PadLeft("123456", 4), "1234");  // a longer text keeps its start
    EXPECT_EQ(PadLeft("12", 0), "");
    // Widths count QChar units, so the accented word of three characters gets two blanks to reach
    // 5.
    EXPECT_EQ(AlinhaDireita("São", 5), "  São");  // characters, not bytes
}

TEST(Texto, InsereNaColuna)
{
    // One table row: the starting line, the column (1-based), the text to insert and the line
    // expected after the call.
    struct Caso {
        QString linha;
        int coluna;
        QString texto;
        QString esperado;
    };
    const Caso casos[] = {
        {"", 5, "AB", "    AB"},
        {"123456", 3, "X", "12X3456"},
        {"123", 4, "X", "123X"},     // right after the end
        {"12", 4, "X", "12 X"},      // one blank to reach the column
        {"123", 1, "X", "X123"},
        {"123", 0, "X", "X123"},
        {"Ação", 6, "ç", "Ação ç"},  // accented text counts characters
        {"Ação", 3, "-", "Aç-ão"},
    };
    for (const Caso& c : casos) {
        QString linha = c.linha;
        // InsereNaColuna changes the line in place, so each case works on a copy of the row's
        // text.
        InsereNaColuna(linha, uint16_t(c.coluna), c.texto);
        EXPECT_EQ(linha, c.esperado) << c.linha.toStdString() << " @" << c.coluna;
    }
}

TEST(Texto, TiraAcentosSoOsSeisEAApostrofo)
{
    // Only Ã, Ç, Ê, ã, ç and ê lose their accent, and the apostrophe becomes a blank. Every other
    // accented letter, Á included, is kept as it is.
    EXPECT_EQ(TiraAcentos("São João D'Ávila"), "Sao Joao D Ávila");
    EXPECT_EQ(TiraAcentos("ÃÇÊãçê"), "ACEace");
    EXPECT_EQ(TiraAcentos("áéíóúÁÉõÕâô"), "áéíóúÁÉõÕâô");
}

TEST(Texto, QuebraEmPedacos)
{
    // QuebraEmPedacos appends to the list it gets instead of clearing it, so the "antes" item
    // stays first. The last piece holds whatever is left over ("g").
    QStringList l{"antes"};
    QuebraEmPedacos("abcdefg", l, 3);
    EXPECT_EQ(l, QStringList({"antes", "abc", "def", "g"}));
    l.clear();
    QuebraEmPedacos("abcdef", l, 3);
    EXPECT_EQ(l, QStringList({"abc", "def"}));
    l.clear();
    // Empty text adds nothing, which leaves the list empty for the size-0 call below.
    QuebraEmPedacos("", l, 3);
    EXPECT_TRUE(l.isEmpty());
    // a size below 1 cannot cut: the text goes whole
    QuebraEmPedacos("abc", l, 0);
    EXPECT_EQ(l, QStringList({"abc"}));
}

TEST(Texto, EncurtaCaminho)
{
    // The limit is a target, not a cap: the result here has 24 characters against a limit of 20.
    // Folders between the first ones and the name become "..", and the file name itself is never
    // cut (see "planilha.xls" with limit 3).
    EXPECT_EQ(EncurtaCaminho("C:\\Dados\\Empresa\\Exportacao\\planilha.xls", 20), "C:\\Dados\\..\\planilha.xls");
    EXPECT_EQ(EncurtaCaminho("C:\\Dados\\Empresa\\Exportacao\\planilha.xls", 100),
              "C:\\Dados\\Empresa\\Exportacao\\planilha.xls");
    EXPECT_EQ(EncurtaCaminho("planilha.xls", 3), "planilha.xls");
    // With too little room every folder goes, and only ".." and the name remain.
    EXPECT_EQ(EncurtaCaminho("C:\\Dados\\planilha.xls", 5), "..\\planilha.xls");
    // a trailing separator makes the last folder the name
    EXPECT_EQ(EncurtaCaminho("C:\\Dados\\Empresa\\", 100), "C:\\Dados\\Empresa");
    // paths of this system
    EXPECT_EQ(EncurtaCaminho("/home/usuario/QUARN/Gerados/anexo.txt", 20), "/home/usuario/../anexo.txt");
}

TEST(Texto, CodificacaoURL)
{
    const struct {
        QString texto, codificado, volta;
    } casos[] = {
        {"a-b c", "a%2Db%20c", "a-b c"},
        {"ç", "%E7", "ç"},
        {"Az09", "Az09", "Az09"},
        {"\n", "%0A", ""},                       // decoded, then trimmed
        {QString(QChar(0x2013)), "%2013", "13"},  // above 255: more digits than decoding reads
        {"", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CodificaURL(c.texto), c.codificado);
        EXPECT_EQ(DecodificaURL(c.codificado), c.volta);
    }
    EXPECT_EQ(DecodificaURL("a%2Fb"), "a/b");
    // Decoding needs exactly two upper-case hex digits after "%". Anything else stays literal:
    // lower case, a "%" at the end, or one digit only.
    EXPECT_EQ(DecodificaURL("%2d"), "%2d");  // lower case is not an escape
    EXPECT_EQ(DecodificaURL("50%"), "50%");
    EXPECT_EQ(DecodificaURL("5%A"), "5%A");
    // "%25" yields "%", and the decoder moves past it without rereading it, so the following "41"
    // stays text.
    EXPECT_EQ(DecodificaURL("%2541"), "%41");  // a decoded character is not read again
    EXPECT_EQ(DecodificaURL("%20x%20"), "x");  // trimmed after decoding
}

TEST(ListaNumCampo, SeparadaPorArrobaOuLinhas)
{
    QStringList l;
    // StrToLista replaces the list's contents, unlike QuebraEmPedacos. Two adjacent separators
    // give an empty item, and ListaToStr joins the items back with "@".
    StrToLista("a@@c", l);
    EXPECT_EQ(l, QStringList({"a", "", "c"}));
    EXPECT_EQ(ListaToStr(l), "a@@c");

    // Text with line breaks splits on CRLF or LF instead of "@". The "|" inside each item is not a
    // separator.
    StrToLista("a|1\r\nb|2", l);
    EXPECT_EQ(l, QStringList({"a|1", "b|2"}));
    StrToLista("a\nb\r\n", l);  // a final break opens no item
    EXPECT_EQ(l, QStringList({"a", "b"}));
    StrToLista("a\r\n\r\nb", l);
    EXPECT_EQ(l, QStringList({"a", "", "b"}));
    StrToLista("", l);
    EXPECT_TRUE(l.isEmpty());
    // Unlike a final line break, a trailing "@" does open an empty last item. The round trips in
    // the next test rely on this.
    StrToLista("x@", l);
    EXPECT_EQ(l, QStringList({"x", ""}));

    // NormalizaLista turns a CRLF list into the "@" form and leaves text already in that form
    // unchanged.
    EXPECT_EQ(NormalizaLista("a|1\r\nb|2\r\nc|3"), "a|1@b|2@c|3");
    EXPECT_EQ(NormalizaLista("a|1@b|2"), "a|1@b|2");
}

TEST(ListaNumCampo, ItensVaziosNaFrenteNaoSePerdem)
{
    // every field keeps its place, a leading empty one included
    const QList<QStringList> listas = {
        {"", "x"}, {"", "", "c"}, {"a", "", ""}, {"a", "", "c"}, {"1|2|3", "4|5|6"}, {"", ""},
    };
    for (const QStringList& lista : listas) {
        QStringList volta;
        StrToLista(ListaToStr(lista), volta);
        EXPECT_EQ(volta, lista);
    }
    EXPECT_EQ(ListaToStr({"", "x"}), "@x");
}

TEST(Ansi, Windows1252IdaEVolta)
{
    // Characters mapped to bytes 0x80 to 0x9F by the code page travel both ways, and the euro sign
    // is written as byte 0x80.
    EXPECT_EQ(StrToAnsi(QString(QChar(0x2013))), QByteArray("\x96"));
    EXPECT_EQ(AnsiToStr("\x96"), QString(QChar(0x2013)));
    EXPECT_EQ(StrToAnsi("Ação €"), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_EQ(AnsiToStr("A\xE7\xE3o \x80"), "Ação €");

    // every byte reads as one character and writes back to itself
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    // Each of the 256 bytes, control bytes and unmapped ones included, must read as exactly one
    // character and write back to the same byte.
    const QString texto = AnsiToStr(todos);
    EXPECT_EQ(texto.size(), 256);
    EXPECT_EQ(StrToAnsi(texto), todos);
    // A byte with no character of its own reads as the character with the same number, which keeps
    // the round trip exact.
    EXPECT_EQ(texto[0x81], QChar(0x81));

    // what the code page lacks becomes one "?" per character
    EXPECT_EQ(StrToAnsi(QString::fromUtf8("a\u0101b\U0001F600c")), QByteArray("a?b?c"));
    // The character numbered 0x80 has no byte, because byte 0x80 already stands for the euro sign,
    // as shown above.
    EXPECT_EQ(StrToAnsi(QString(QChar(0x80))), QByteArray("?"));
}

TEST(Ansi, TextoUTF8ReconhecidoSoComSequenciasMultibyteValidas)
{
    // The longo prefix has 1048575 bytes of 'A', so a two-byte sequence added after it starts at
    // offset 1048575 and ends at 1048576.
    const QByteArray longo = QByteArray((1 << 20) - 1, 'A');  // the letter crosses a block
    const struct {
        const char* Caso;
        QByteArray Bytes;
        bool UTF8;
    } casos[] = {
        {"vazio", "", false},
        {"só ASCII", "10,11222333000181,MG,POSTO\r\n", false},
        {"Windows-1252", StrToAnsi(QString::fromUtf8("POSTO SÃO JOSÉ\r\n")), false},
        {"UTF-8", QString::fromUtf8("POSTO SÃO JOSÉ\r\n").toUtf8(), true},
        {"UTF-8 de três e quatro bytes", QString::fromUtf8("— € 😀").toUtf8(), true},
        {"marca de ordem", "\xEF\xBB\xBF" "10,A", true},
        {"sequência cortada no fim", "JOS\xC3", false},
        {"forma longa", "\xC0\xAF", false},
        {"metade de par substituto", "\xED\xA0\x80", false},
        {"além de U+10FFFF", "\xF4\x90\x80\x80", false},
        {"entre dois blocos", longo + "\xC3\xA9", true},
        {"UTF-8 e depois um byte de 8 bits", longo + "\xC3\xA9 \xE9", false},
    };
    for (const auto& c : casos) {
        QByteArray bytes = c.Bytes;
        // EhTextoUTF8 reads from an open QIODevice, so each case wraps a copy of its bytes in a
        // read-only QBuffer.
        QBuffer b(&bytes);
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(EhTextoUTF8(b), c.UTF8) << c.Caso;
    }
}
