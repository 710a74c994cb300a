// The field checks and the irregularity line, the key indexes and the
// memory table of the import.

#include "ImpTeste.h"

#include "QNClaKey20.h"
#include "QNClaKey40.h"
#include "QNClaVal.h"
#include "QNSysUtils.h"
#include "QNTabelaImp.h"

class TValTeste : public TImpTeste {
protected:
    void SetUp() override
    {
        TImpTeste::SetUp();
        Imp = std::make_unique<TImpVar>(Param);
        Imp->IniciaImportacao();
        Imp->ClaVal = std::make_unique<TClaVal>(*Imp);
        // NumLinha and TipoRegistro are read each time a line is written, not when the checker is
        // built. This is why LinhaDeIrregularidade can change them between calls.
        Imp->NumLinha = 7;
        Imp->TipoRegistro = QStringLiteral("40");
    }
    void TearDown() override
    {
        // Imp is released before the base teardown, which undoes SetUp in reverse order.
        Imp.reset();
        TImpTeste::TearDown();
    }
    // Valid only between SetUp and TearDown, while Imp holds the checker.
    TClaVal& V() { return *Imp->ClaVal; }
    // The lines written so far; the report is closed.
    QStringList Linhas()
    {
        // The preview ends the report before LinhasRelatorio reads it, so tests call this after
        // all their checks. Where only Resumos is compared, this is still called first and its
        // result is dropped.
        Imp->ReportImp->ExecutePreview();
        return LinhasRelatorio();
    }

    std::unique_ptr<TImpVar> Imp;
};

// Sets out one printed irregularity: the line number right-aligned in nine columns, the record
// type as given, the field code, the content cut to 20 characters, and then the description.
// Traced: the 25-digit content keeps "12345678901234567890", an empty content leaves 20 blanks,
// and the nine-digit line number fills its column with nothing cut.
TEST_F(TValTeste, LinhaDeIrregularidade)
{
    V().PrintErro(QStringLiteral("05"), QStringLiteral("1234567890123456789012345"), QStringLiteral("Descrição"));
    V().PrintErro(QStringLiteral("5"), QString(), QStringLiteral("X"));
    Imp->NumLinha = 123456789;
    Imp->TipoRegistro = QStringLiteral("999");
    V().PrintErro(QStringLiteral("--"), QStringLiteral("999"), QStringLiteral("Tipo de Registro Inválido"));
    EXPECT_EQ(Linhas(), (QStringList {QStringLiteral("        7   40 05  12345678901234567890 Descrição"),
                                      QStringLiteral("        7   40 5                        X"),
                                      QStringLiteral("123456789   999 --  999                  Tipo de Registro Inválido")}));
    // Every call counts as an irregularity, including the one with empty content.
    EXPECT_EQ(Imp->QtdIrregularidades, 3);
}

// Runs each field check once and compares how many irregularities it added. At the end it compares
// the summary lines of all checks, in call order.
TEST_F(TValTeste, VerificacoesDeCampo)
{
    const QString n = QStringLiteral("Conteúdo não numérico");
    struct TCaso {
        std::function<void()> Verifica;
        QString Esperada;  // the lines written, separated by "@"; empty: none
    };
    // Cases of note: Numerico takes the empty text but not a point. NumericoPto takes any number
    // of points but no comma or minus. UF takes "ex". CHKIE takes ISENTO in any case and trims the
    // IE before checking it against the UF. MesAno with a letter writes two lines, the numeric one
    // first. ConteudoLista rejects "0|SP" and a text with CR LF, which its line shows as two
    // blanks.
    const QList<TCaso> casos = {
        {[&] { V().Numerico("02", ""); }, {}},
        {[&] { V().Numerico("02", "0123456789"); }, {}},
        {[&] { V().Numerico("02", "12A4"); }, "02|12A4|" + n},
        {[&] { V().Numerico("02", "1.5"); }, "02|1.5|" + n},
        {[&] { V().NumericoPto("02", "1.234.5"); }, {}},
        {[&] { V().NumericoPto("02", "1,5"); }, "02|1,5|" + n},
        {[&] { V().NumericoPto("02", "-1"); }, "02|-1|" + n},
        {[&] { V().NumericoSinalPto("02", "-1.5"); }, {}},
        {[&] { V().NumericoSinalPto("02", "1+2"); }, "02|1+2|" + n},
        {[&] { V().Obrig("03", "  ", "Requerido"); }, "03||Requerido"},
        {[&] { V().Obrig("03", "x", "Requerido"); }, {}},
        {[&] { V().UF("05", "ex"); }, {}},
        {[&] { V().UF("05", "MG"); }, {}},
        {[&] { V().UF("05", "XX"); }, "05|XX|UF inválida ou requerida"},
        {[&] { V().UF("05", ""); }, "05||UF inválida ou requerida"},
        {[&] { V().CHKIE("ISENTO", "RS", "04"); }, {}},
        {[&] { V().CHKIE("isento", "EX", "04"); }, {}},
        {[&] { V().CHKIE(" 110042490000 ", "SP", "04"); }, {}},
        {[&] { V().CHKIE("110042490000", "MG", "04"); }, "04|110042490000|IE MG inválida"},
        {[&] { V().CNPJCPF("03", "52998224725", "Tamanho"); }, {}},
        {[&] { V().CNPJCPF("03", "123", "Tamanho"); }, "03|123|Tamanho"},
        {[&] { V().MesAno("02", "012001", 2002, "Menor", "Invalido"); }, "02|012001|Menor"},
        {[&] { V().MesAno("02", "122016", 2002, "Menor", "Invalido"); }, {}},
        {[&] { V().MesAno("02", "122017", 2002, "Menor", "Invalido"); }, "02|122017|Ano Inválido (maior que ano atual)"},
        {[&] { V().MesAno("02", "1A2016", 2002, "Menor", "Invalido"); }, "02|1A2016|" + n + "@02|1A2016|Invalido"},
        {[&] { V().ConteudoLista("26", "0|SP"); }, "26|0|SP|Conteúdo inválido."},
        {[&] { V().ConteudoLista("26", "a\r\nb"); }, "26|a  b|Conteúdo inválido."},
        {[&] { V().ConteudoLista("26", "SP"); }, {}},
    };
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const int antes = Imp->QtdIrregularidades;
        casos[i].Verifica();
        // Splitting Esperada on "@" gives the expected count. An empty text gives zero parts
        // because of SkipEmptyParts, and the "1A2016" case gives two.
        EXPECT_EQ(Imp->QtdIrregularidades - antes, casos[i].Esperada.split(u'@', Qt::SkipEmptyParts).size())
            << "caso " << i;
    }
    // The expected summaries of all cases, joined in case order, which is the order in which the
    // lines were written.
    QStringList esperadas;
    for (const TCaso& c : casos)
        esperadas << c.Esperada.split(u'@', Qt::SkipEmptyParts);
    // Called only to end the report; Resumos then reads the summaries.
    Linhas();
    EXPECT_EQ(Resumos(), esperadas);
}

TEST_F(TValTeste, NumerosEDatas)
{
    struct TData {
        const char* Texto;
        bool Valida;
    };
    // Dates are YYYYMMDD. 29 February passes in 2016 and fails in 2015, and month 13 fails. Texts
    // shorter than eight characters fail, while a ninth character after a valid date does not make
    // it fail.
    for (const TData& d : {TData {"20160229", true}, TData {"20150229", false}, TData {"2016", false},
                           TData {"", false}, TData {"201602291", true}, TData {"20161301", false}})
        EXPECT_EQ(V().DataValida(QString::fromLatin1(d.Texto)), d.Valida) << d.Texto;

    // The character tests accept texts that hold no number: the empty text and "-." pass, while
    // the exponent letter in "1e5" fails.
    EXPECT_TRUE(TClaVal::IsNumeroPto(QString()));
    EXPECT_TRUE(TClaVal::IsNumeroSinalPto(QStringLiteral("-.")));
    EXPECT_FALSE(TClaVal::IsNumeroPto(QStringLiteral("1e5")));

    double v = -1;
    // v starts at -1, so the next check proves that the value was written.
    EXPECT_TRUE(TClaVal::ConvertePto(QStringLiteral("1234.5"), v));
    EXPECT_EQ(v, 1234.5);
    // ConvertePto refuses the empty text, a lone point or minus, two points, a comma, an exponent
    // and a minus after the digits.
    for (const char* t : {"", ".", "-", "1.2.3", "1,5", "1e5", "1-"})
        EXPECT_FALSE(TClaVal::ConvertePto(QString::fromLatin1(t), v)) << t;

    // A value of digits and points that is no number is reported once; the
    // empty text is none and is not reported.
    EXPECT_FALSE(V().ValorPto(QStringLiteral("18"), QStringLiteral("."), v));
    EXPECT_FALSE(V().ValorPto(QStringLiteral("18"), QStringLiteral("1,5"), v));
    EXPECT_FALSE(V().ValorPto(QStringLiteral("18"), QString(), v));
    EXPECT_TRUE(V().ValorSinalPto(QStringLiteral("07"), QStringLiteral("-2.5"), v));
    EXPECT_EQ(v, -2.5);
    // ValorSinalPto accepts a leading minus, but "2-5", with the minus inside, is reported under
    // field 07.
    EXPECT_FALSE(V().ValorSinalPto(QStringLiteral("07"), QStringLiteral("2-5"), v));
    Linhas();
    // Three lines, in call order; the empty value gave none.
    EXPECT_EQ(Resumos(), (QStringList {QStringLiteral("18|.|Conteúdo não numérico"),
                                       QStringLiteral("18|1,5|Conteúdo não numérico"),
                                       QStringLiteral("07|2-5|Conteúdo não numérico")}));

    // Numbers as files and messages write them, whatever the screen settings.
    EXPECT_EQ(TClaVal::TextoNumero(1000 * 0.73), QStringLiteral("730"));
    // Written with no grouping and only the decimals the value needs: three here, five for
    // 0.00001, and none for 1e15 rather than an exponent form.
    EXPECT_EQ(TClaVal::TextoNumero(1234567.125), QStringLiteral("1234567.125"));
    EXPECT_EQ(TClaVal::TextoNumero(0.00001), QStringLiteral("0.00001"));
    EXPECT_EQ(TClaVal::TextoNumero(1e15), QStringLiteral("1000000000000000"));
    // Negative zero loses its sign.
    EXPECT_EQ(TClaVal::TextoNumero(-0.0), QStringLiteral("0"));
}

TEST_F(TValTeste, ProdutoNaTabelaDeReferencia)
{
    EXPECT_TRUE(V().ExisteProduto(QStringLiteral("62154")));
    EXPECT_FALSE(V().ExisteProduto(QStringLiteral("22450")));
    // Codes that hold quotes are simply not found. The true result for 62154 afterwards shows that
    // the lookup still works after them.
    EXPECT_FALSE(V().ExisteProduto(QStringLiteral("6' OR '1'='1")));
    EXPECT_FALSE(V().ExisteProduto(QStringLiteral("6'")));
    EXPECT_TRUE(V().ExisteProduto(QStringLiteral("62154")));
}

// Builds key indexes from TBNF with the base import fixture. It inserts three rows: two that
// differ only in the case of the series, and one in March.
TEST_F(TImpTeste, IndicesDeChaves)
{
    ASSERT_TRUE(Banco.RunSql(QStringLiteral(
        "INSERT INTO TBNF (MODELO, SERIE, NUMNF, CNPJ, DTEMISSAO, PRODUTO) VALUES ('55', 'a', '000000001', "
        "'11444777000161', '2016-01-15', '62154')")));
    ASSERT_TRUE(Banco.RunSql(QStringLiteral(
        "INSERT INTO TBNF (MODELO, SERIE, NUMNF, CNPJ, DTEMISSAO, PRODUTO) VALUES ('55', 'A', '000000001', "
        "'11444777000161', '2016-01-15', '62154')")));
    ASSERT_TRUE(Banco.RunSql(QStringLiteral(
        "INSERT INTO TBNF (MODELO, SERIE, NUMNF, CNPJ, DTEMISSAO, PRODUTO) VALUES ('55', '1', '000000002', "
        "'11444777000161', '2016-03-01', '62154')")));

    TClaKey40 todas;
    ASSERT_TRUE(todas.LoadKeys(Banco));
    EXPECT_EQ(todas.Count(), 2);  // the two series of one letter are one key
    const TDateTime d = EncodeDate(2016, 1, 15);
    for (const char* serie : {"a", "A"})
        EXPECT_TRUE(todas.Existe("55", QLatin1String(serie), "000000001", "11444777000161", d, "62154"));
    // Every part of the key counts: a date one day later, or another product, is not found.
    EXPECT_FALSE(todas.Existe("55", "A", "000000001", "11444777000161", d + 1, "62154"));
    EXPECT_FALSE(todas.Existe("55", "A", "000000001", "11444777000161", d, "62155"));

    // Only the months of the file: January and February.
    Roteiro.Progresso.clear();
    TClaKey40 meses;
    // The January–February period drops the March row. The two January rows still make one key, so
    // one key remains.
    ASSERT_TRUE(meses.LoadKeys(Banco, {{QDate(2016, 1, 1), QDate(2016, 2, 29)}}));
    EXPECT_EQ(meses.Count(), 1);
    EXPECT_TRUE(Roteiro.Progresso.contains(QStringLiteral("caption:Importando Registro Tipo 40")));

    // An empty table: no progress window, nothing found.
    Roteiro.Progresso.clear();
    TClaKey20 vazio;
    ASSERT_TRUE(vazio.LoadKeys(Banco));
    EXPECT_EQ(vazio.Count(), 0);
    EXPECT_FALSE(vazio.Existe(CNPJSP, IESP, "SP"));
    EXPECT_TRUE(Roteiro.Progresso.isEmpty());
}

TEST(TabelaImp, GuardaOrdenaELocaliza)
{
    // The order of AddField gives the column indexes 0 to 3 that the setters and getters below
    // use.
    TTabelaImp t;
    t.AddField("NUMLINHA", TTabelaImp::TTipo::Inteiro);
    t.AddField("CNPJ", TTabelaImp::TTipo::Texto, 4);
    t.AddField("DT", TTabelaImp::TTipo::Data);
    t.AddField("QTD", TTabelaImp::TTipo::Numero);
    t.Open();
    const struct {
        int Linha;
        const char* CNPJ;
        double Data, Qtd;
    } linhas[] = {{1, "bbbbb", 3, 1.5}, {2, "B", 1, 2}, {3, "a", 2, 0}, {4, "B", 1, -1}, {5, "", 0, 0}};
    // Five rows. "bbbbb" is longer than width 4. Rows 2 and 4 share CNPJ "B" and date 1 and differ
    // only in QTD. Row 5 has an empty CNPJ.
    for (const auto& l : linhas) {
        t.Append();
        t.SetInteiro(0, l.Linha);
        t.SetTexto(1, QString::fromLatin1(l.CNPJ));
        t.SetData(2, l.Data);
        t.SetNumero(3, l.Qtd);
        t.Post();
    }
    ASSERT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(t.AsString(0, 1), QStringLiteral("bbbb"));  // cut to the width

    // Texts by character codes (upper case first), equal keys in arrival order.
    t.SetIndexFieldNames("CNPJ; DT");
    QList<qint64> ordem;
    for (int i = 0; i < t.RecordCount(); ++i)
        ordem << t.Inteiro(i, 0);
    // Sorted by character code: "" < "B" < "a" < "bbbb". Rows 2 and 4 tie on both keys and keep
    // their arrival order, which gives 5, 2, 4, 3, 1.
    EXPECT_EQ(ordem, (QList<qint64> {5, 2, 4, 3, 1}));
    EXPECT_EQ(t.Compara(1, 2, t.IndiceCampos("CNPJ; DT")), 0);
    // Positions 1 and 2 hold rows 2 and 4. They are equal on CNPJ and DT, but QTD 2 against -1
    // makes the first greater, so the result is 1.
    EXPECT_EQ(t.Compara(1, 2, t.IndiceCampos("CNPJ; DT; QTD")), 1);
    // Position 2 is row 4, whose QTD is -1.
    EXPECT_EQ(t.Numero(2, 3), -1);

    // LocalizaInicio gives the first position whose field starts with the text. "bb" matches
    // "bbbb" at 4, no CNPJ starts with "A" so the result is -1, and the empty text matches
    // position 0.
    EXPECT_EQ(t.LocalizaInicio(t.IndiceCampos("CNPJ"), {"bb"}), 4);
    EXPECT_EQ(t.LocalizaInicio(t.IndiceCampos("CNPJ"), {"A"}), -1);
    EXPECT_EQ(t.LocalizaInicio(t.IndiceCampos("CNPJ"), {""}), 0);

    // Texts beyond Latin-1, fields without a width or wider than a record
    // keeps, a text set twice, rows over several blocks.
    TTabelaImp w;
    w.AddField("CURTO", TTabelaImp::TTipo::Texto, 6);
    w.AddField("LIVRE", TTabelaImp::TTipo::Texto);
    w.AddField("LONGO", TTabelaImp::TTipo::Texto, 1024);
    w.AddField("N", TTabelaImp::TTipo::Inteiro);
    w.Open();
    const QString longo = QStringLiteral("x").repeated(1000);
    // CURTO is "€ção" for odd i and "ab" plus i mod 7 for even i. It is then overwritten with "é"
    // plus i mod 5 when i is a multiple of 3. LIVRE holds an en dash and i. Only row 9999 gets the
    // 1000-character LONGO.
    for (int i = 0; i < 10000; ++i) {
        w.Append();
        w.SetTexto(0, i % 2 ? QString::fromUtf8("€ção") : QStringLiteral("ab%1").arg(i % 7));
        if (i % 3 == 0)
            w.SetTexto(0, QString::fromUtf8("é") + QString::number(i % 5));  // set again
        w.SetTexto(1, QString::fromUtf8("–%1").arg(i));
        w.SetTexto(2, i == 9999 ? longo : QString());
        w.SetInteiro(3, i);
        w.Post();
    }
    QString buffer;
    for (int i : {0, 1, 2, 3, 5, 9999}) {
        // Rebuilds the expected CURTO with the same rule as the loop, so 9999, a multiple of 3,
        // expects "é4".
        const QString curto = i % 3 == 0 ? QString::fromUtf8("é") + QString::number(i % 5)
                                         : (i % 2 ? QString::fromUtf8("€ção") : QStringLiteral("ab%1").arg(i % 7));
        EXPECT_EQ(w.AsString(i, 0), curto) << i;
        // Texto, which fills a buffer the caller passes in, must give the same text as AsString.
        EXPECT_EQ(w.Texto(i, 0, buffer), curto) << i;
        EXPECT_EQ(w.AsString(i, 1), QString::fromUtf8("–%1").arg(i));
        EXPECT_EQ(w.Inteiro(i, 3), i);
    }
    EXPECT_EQ(w.AsString(9999, 2), longo);
    // A row given an empty LONGO reads back empty beside the full one.
    EXPECT_EQ(w.AsString(9998, 2), QString());
    w.SetIndexFieldNames("CURTO; N");
    // Sorted by code point, so the "ab" texts come first.
    EXPECT_EQ(w.AsString(0, 0), QStringLiteral("ab0"));
    EXPECT_EQ(w.AsString(w.RecordCount() - 1, 0), QString::fromUtf8("€ção"));  // U+20AC after U+00E9
    // The 3333 odd rows that are not multiples of 3 hold "€ção", so the first "€" is at 10000 −
    // 3333 = 6667.
    EXPECT_EQ(w.LocalizaInicio(w.IndiceCampos("CURTO"), {QString::fromUtf8("€")}), w.RecordCount() - 3333);
    // Before "é4" come the 3333 "ab" rows (even, not multiples of 3) and 2667 rows "é0" to "é3".
    // The 2667 is the 3334 multiples of 3 minus the 667 with i mod 15 = 9, which hold "é4". So the
    // result is 6000.
    EXPECT_EQ(w.LocalizaInicio(w.IndiceCampos("CURTO"), {QString::fromUtf8("é4")}), 3333 + 2667);

    // The months of a date field, as periods of consecutive months.
    TTabelaImp d;
    d.AddField("DT", TTabelaImp::TTipo::Data);
    d.Open();
    // The dates are given out of order. January to March 2016 join through 31 January and 1
    // February, and December 2016 joins January 2017 across the year. Each period runs from the
    // first day of its first month to the last day of its last month.
    for (const QDate& dia : {QDate(2016, 3, 10), QDate(2016, 1, 31), QDate(2016, 2, 1), QDate(2016, 12, 5),
                             QDate(2017, 1, 1), QDate(2016, 1, 2)}) {
        d.Append();
        d.SetData(0, DateTimeFromQDate(dia));
        d.Post();
    }
    EXPECT_EQ(TClaKey::PeriodosDe(d, 0), (TPeriodos {{QDate(2016, 1, 1), QDate(2016, 3, 31)},
                                                     {QDate(2016, 12, 1), QDate(2017, 1, 31)}}));
}
