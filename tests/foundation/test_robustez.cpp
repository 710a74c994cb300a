// Arbitrary input: no routine may crash, and the only errors allowed are the
// conversion errors they document.

#include "QNAnsi.h"
#include "QNClaParser.h"
#include "QNMesAno.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "TInteracaoRoteiro.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {
// Draws random texts, integers and values from a Mersenne Twister seeded by the caller, so a fixed
// seed always yields the same sequence.
class TGerador {
public:
    explicit TGerador(unsigned semente) : FRng(semente) {}

    // Both bounds are included.
    int Inteiro(int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(FRng); }

    // Builds a text of 0 to maximo characters. About one character in 41 is any UTF-16 code unit;
    // the rest come from an alphabet weighted toward digits and mixed with separators, quotes,
    // blanks, accented letters and fragments of NULL.
    QString Texto(int maximo = 24)
    {
        static const QString alfabeto = QString::fromUtf8(
            "0123456789012345678901234567890123456789aZ.,;|@%%\"'  -+/\\eE\t\r\nçÃêÁ–€NULnul");
        QString s;
        const int n = Inteiro(0, maximo);
        for (int i = 0; i < n; ++i) {
            const int k = Inteiro(0, 40);
            if (k == 0)
                s += QChar(char16_t(Inteiro(0, 0xFFFF)));  // any code unit, lone surrogates too
            else
                s += alfabeto[Inteiro(0, int(alfabeto.size()) - 1)];
        }
        return s;
    }

    // Chooses one of six kinds with equal chance: thousandths, integers scaled by powers of two
    // over a wide exponent range, eighths, uniform reals in two ranges, and special values such as
    // signed zero, the smallest subnormal, infinities and NaN.
    double Valor()
    {
        switch (Inteiro(0, 5)) {
        case 0: return Inteiro(-100000, 100000) / 1000.0;
        case 1: return std::ldexp(Inteiro(-1000000, 1000000), Inteiro(-60, 60));
        case 2: return Inteiro(-1000, 1000) / 8.0;  // exact binary ties
        case 3: return std::uniform_real_distribution<double>(-1e6, 1e6)(FRng);
        case 4: return std::uniform_real_distribution<double>(-1e15, 1e15)(FRng);
        default: {
            static const double especiais[] = {0.0, -0.0, 1e300, -1e-300, 5e-324, INFINITY, -INFINITY, NAN};
            return especiais[Inteiro(0, 7)];
        }
        }
    }

private:
    std::mt19937 FRng;
};

// Runs f and swallows only EConvertError; any other exception escapes and fails the test.
template <typename F>
void SemFalhaNaoDocumentada(F f)
{
    try {
        f();
    } catch (const EConvertError&) {
    }
}
} // namespace

TEST(Robustez, RotinasDeTextoENumero)
{
    TInteracaoRoteiro roteiro;
    TGerador g(20160831);
    const QStringList mascaras = {"###,###,##0.00", "###,###,###,##0.000", "0", "#.##", "0.00;(0.00);-",
                                  "\"R$\"#,##0.00", "", "00-00", ";;", "'", "#,#.#.#"};
    for (int volta = 0; volta < 3000; ++volta) {
        const QString t = g.Texto();
        const QString u = g.Texto();
        const int n = g.Inteiro(-3, 40);
        const double v = g.Valor();

        StrVazia(t);
        IsNumerico(t);
        // SomenteNumeros returns either an empty string or one that IsNumerico accepts.
        EXPECT_TRUE(IsNumerico(SomenteNumeros(t)) || SomenteNumeros(t).isEmpty());
        StrInArray(t, {u, t});
        // PadLeft gives exactly n characters, and a negative n counts as zero.
        EXPECT_EQ(PadLeft(t, n).size(), std::max(n, 0));
        EXPECT_LE(Direita(t, n).size(), t.size());
        QString linha = t;
        InsereNaColuna(linha, uint16_t(n < 0 ? 0 : n), u);
        // The line is padded to n-1 characters when shorter and then gets u, so its length is the
        // larger of t's size and n-1, plus u's size.
        EXPECT_EQ(linha.size(), std::max<qsizetype>(t.size(), n - 1) + u.size());
        EXPECT_EQ(TiraAcentos(t).size(), t.size());
        QStringList pedacos;
        QuebraEmPedacos(t, pedacos, n);
        // Splitting into pieces neither loses nor adds characters.
        EXPECT_EQ(pedacos.join(QString()), t);
        EncurtaCaminho(t, n);
        DecodificaURL(CodificaURL(t));
        DecodificaURL(t);
        // For Latin-1 text, converting to Ansi and back changes nothing after the first pass.
        EXPECT_EQ(AnsiToStr(StrToAnsi(AnsiToStr(t.toLatin1()))), AnsiToStr(t.toLatin1()));

        // a list whose items hold neither "@" nor line breaks comes back whole
        QString semQuebras = u;
        semQuebras.replace(u'\r', u'@').replace(u'\n', u'@');
        const QStringList itens = semQuebras.split(u'@');
        // A list made of a single empty item is left out of the round-trip check.
        if (itens.size() > 1 || !itens.value(0).isEmpty()) {
            QStringList volta2;
            StrToLista(ListaToStr(itens), volta2);
            EXPECT_EQ(volta2, itens);
        }
        NormalizaLista(t);

        for (const QString& m : mascaras)
            FormatFloat(m, v);
        FormataValor(mascaras[volta % mascaras.size()], v);
        FormataQuantidade(v);
        const QString ponto = FloatToStrPonto(n % 20, v);
        // The round trip through text is checked only for finite values below 1e17 with 0 to 18
        // decimals, where n % 20 equals n. The tolerance is half a unit of the last decimal plus a
        // relative 1e-15 for digits the double cannot hold.
        if (std::isfinite(v) && std::fabs(v) < 1e17 && n >= 0 && n <= 18) {
            EXPECT_NEAR(StrToFloatPonto(ponto), v, std::pow(10.0, -n) / 2 + std::fabs(v) * 1e-15) << v << " " << n;
        }
        FloatToStrPontoZeros(n, n % 7, v);
        FloatToStrZeros(n, n % 7, v);
        IntToStrZero(qint64(g.Inteiro(INT32_MIN, INT32_MAX)) * g.Inteiro(-3, 3), n);
        StrZero(g.Inteiro(INT32_MIN, INT32_MAX), n);
        SemFalhaNaoDocumentada([&] { StrToFloatPonto(t); });
        SemFalhaNaoDocumentada([&] { StrToFloatDecimal(t); });

        const int d = g.Inteiro(0, 6);
        const double a1 = Arredonda(d, true, v);
        const double a2 = Arredonda(d, false, v);
        // Both rounding modes must land within one unit of the last decimal, with 0.1% slack for
        // binary error. Large and non-finite values only have to run without crashing.
        if (std::isfinite(v) && std::fabs(v) < 1e6) {
            // within one unit of the last decimal
            EXPECT_NEAR(a1, v, std::pow(10.0, -d) * 1.001) << v << " " << d;
            EXPECT_NEAR(a2, v, std::pow(10.0, -d) * 1.001) << v << " " << d;
        }
        ValorEntre(v, g.Valor(), g.Valor());
    }
}

TEST(Robustez, PeriodosEDatas)
{
    TInteracaoRoteiro roteiro;
    TGerador g(82016);
    for (int volta = 0; volta < 3000; ++volta) {
        QString t = g.Texto(10);
        if (volta % 3 == 0)  // mostly digits of the right size
            t = QString::number(g.Inteiro(0, 999999)).rightJustified(6, u'0');
        const bool valido = ValidaMesAno(t);
        if (valido) {
            const QString p = Trim(t);
            EXPECT_EQ(CompararMesAno(MesAnoAnterior(p), p), -1) << p.toStdString();
            EXPECT_EQ(CompararMesAno(MesAnoPosterior(p), p), 1) << p.toStdString();
            // Year 0000 is left out of the period checks.
            if (p.mid(2).toInt() >= 1) {
                TDateTime inicio, fim;
                PeriodoMesAno(p, inicio, fim);
                EXPECT_EQ(DateToMesAno(fim), p);
                // The period starts on the last day of the previous month, so the day after it
                // falls in the month.
                EXPECT_EQ(DateToMesAno(inicio + 1), p);
            }
        }
        SemFalhaNaoDocumentada([&] { CompararMesAno(t, g.Texto(8)); });
        SemFalhaNaoDocumentada([&] { MesAnoAnterior(t); });
        SemFalhaNaoDocumentada([&] { MesAnoPosterior(t); });
        SemFalhaNaoDocumentada([&] { MesAnoToFimDoMes(t); });
        AAAAMMDDToDate(t);
        AAAAMMDDToDate(QString::number(g.Inteiro(0, 99999999)).rightJustified(8, u'0'));
        DDMMAAAAToDate(QString::number(g.Inteiro(0, 99999999)).rightJustified(8, u'0'));
        DDMMAAAAToDate(g.Texto(9));
    }
}

TEST(Robustez, Parser)
{
    TGerador g(1124);
    const QChar separadores[] = {u',', u'|', u';'};
    for (int volta = 0; volta < 3000; ++volta) {
        const QString linha = g.Texto(40);
        const QChar sep = separadores[volta % 3];
        TClaParser p;
        p.ParseString(linha, sep);
        if (!linha.contains(u'"')) {
            // without quotes the fields are the line cut at each separator
            QStringList esperado = linha.isEmpty() ? QStringList() : linha.split(sep);
            for (QString& c : esperado)
                if (c.compare(u"NULL", Qt::CaseInsensitive) == 0)
                    c.clear();
            EXPECT_EQ(p.Fields(), esperado) << linha.toStdString();
        }
        // The indices run from -1 to Count, one past each end, so the out-of-range getters are
        // exercised too.
        for (int i = -1; i <= p.Count(); ++i) {
            p.GetString(i);
            SemFalhaNaoDocumentada([&] { p.GetInteger(i); });
            SemFalhaNaoDocumentada([&] { p.GetDouble(i); });
            SemFalhaNaoDocumentada([&] { p.GetDate(i); });
        }
    }
}
