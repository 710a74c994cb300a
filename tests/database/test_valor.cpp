// Values and parameters without a database: exact decimals, texts of
// numbers, order of values, named parameters in SQL text.

#include "QNSysUtils.h"
#include "TParametro.h"
#include "TValor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

TEST(TValor, RealParaEscaladoArredondaPeloQueONumeroQueriaSer)
{
    struct Caso {
        double valor;
        int escala;
        qint64 esperado;
    };
    // Scale 0 still rounds: 0.5 becomes 1, and 123.456 becomes 123.
    const Caso casos[] = {
        {1000 * 0.86, 3, 860000},     // 859.99999999999989 in binary
        {0.125, 2, 13},               // a binary tie: half away from zero
        {-0.125, 2, -13},
        {1.005, 2, 101},              // 1.00499999999999989 in binary
        {2.675, 2, 268},
        {0.0004, 3, 0},
        {0.0005, 3, 1},
        {999999999999.999, 3, 999999999999999},  // 15 digits: what a double holds
        {-999999999999.999, 3, -999999999999999},
        {123.456, 0, 123},
        {0.5, 0, 1},
        {1e-20, 4, 0},
        {0, 2, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RealParaEscalado(c.valor, c.escala), c.esperado) << c.valor << " escala " << c.escala;
    // A value too large for qint64 at its scale throws rather than wrapping.
    EXPECT_THROW(RealParaEscalado(1e300, 2), EConvertError);
}

// The rule written out: 15 significant digits as printf rounds them, then
// half away from zero at the scale.
qint64 EscaladoPorTexto(double valor, int escala)
{
    char texto[64];
    // '%.14e' prints one digit before the point and fourteen after it, which is 15 significant
    // digits of the absolute value. For example, 1000*0.86 prints as 8.60000000000000e+02.
    std::snprintf(texto, sizeof(texto), "%.14e", std::fabs(valor));
    long double digitos = 0;
    const char* p = texto;
    // Gathers the 15 digits into one integer and stops with p on the 'e', so p+1 points at the
    // signed exponent.
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digitos = digitos * 10 + (*p - '0');
    // k moves the 15-digit integer to the scale. For 8.60000000000000e+02 at scale 3, k = 2 - 14 +
    // 3 = -9, and 860000000000000 / 1e9 = 860000. For 0.125 at scale 2, k = -13 turns
    // 125000000000000 into 12.5, which rounds to 13.
    const int k = std::atoi(p + 1) - 14 + escala;
    // A non-negative k only multiplies, so nothing is rounded. long double keeps the 15-digit
    // integer exact, and std::round takes halves away from zero.
    const long double r = k >= 0 ? digitos * std::pow(10.0L, k) : std::round(digitos / std::pow(10.0L, -k));
    // The sign was left out of the text and is put back after rounding, so -0.125 mirrors 0.125
    // and gives -13.
    return valor < 0 ? -qint64(r) : qint64(r);
}

TEST(TValor, RealParaEscaladoSegueARegraEmValoresDeTodoTipo)
{
    // The fixed seed makes every run check the same 200000 rounds of values, so a failure can be
    // reproduced.
    std::mt19937_64 gerador(20161);
    std::uniform_int_distribution<qint64> inteiros(0, 999999999999999);
    std::uniform_real_distribution<double> reais(-1e6, 1e6);
    for (int i = 0; i < 200000; ++i) {
        const int escala = i % 5;
        // decimals read from text, their products, and doubles of any digits
        const double lido = double(inteiros(gerador) % Potencia10(13)) / double(Potencia10(escala));
        // Multiplying by 0.73 or 0.98, chosen by the parity of i, adds the binary error of a
        // product.
        const double produto = lido * (i % 2 ? 0.73 : 0.98);
        // Any double in ±1e6. Scaled by 1e-7 below, it also gives values with many leading zero
        // decimals. Each value is compared against the reference, and lido is tried with both
        // signs.
        const double qualquer = reais(gerador);
        for (double v : {lido, -lido, produto, qualquer, qualquer * 1e-7})
            ASSERT_EQ(RealParaEscalado(v, escala), EscaladoPorTexto(v, escala)) << v << " escala " << escala;
    }
}

// Texts use a comma as the decimal separator and drop trailing zeros, so 150 at scale 2 is 1,5 and
// 100 at scale 2 is 1.
TEST(TValor, TextosComSeparadorRegional)
{
    EXPECT_EQ(TValor::Escalado(150, 2).AsString(), "1,5");
    EXPECT_EQ(TValor::Escalado(100, 2).AsString(), "1");
    EXPECT_EQ(TValor::Escalado(-5, 3).AsString(), "-0,005");
    EXPECT_EQ(TValor(0.1).AsString(), "0,1");
    // A double prints with at most 15 significant digits, and a very small one switches to
    // exponent form.
    EXPECT_EQ(TValor(1.0 / 3).AsString(), "0,333333333333333");
    EXPECT_EQ(TValor(1e-5).AsString(), "1E-5");
    EXPECT_EQ(TValor(qint64(-42)).AsString(), "-42");
    EXPECT_EQ(TValor(QDate(1, 1, 1)).AsString(), "01/01/0001");
    EXPECT_EQ(TValor().AsString(), "");
    // An invalid QDate counts as a null value.
    EXPECT_TRUE(TValor(QDate()).IsNull());

    EXPECT_DOUBLE_EQ(TValor("1,5").AsFloat(), 1.5);
    EXPECT_THROW(TValor("abc").AsFloat(), EConvertError);
    EXPECT_EQ(TValor("31/12/2023").AsDate(), QDate(2023, 12, 31));
    // Changing scale: 12345 at scale 2 is 123.45, which is 123450 at scale 3. 12345 at scale 3 is
    // 12.345, which rounds half away from zero to 1235 at scale 2, and to -1235 when negative.
    EXPECT_EQ(TValor::Escalado(12345, 2).AsEscalado(3), 123450);
    EXPECT_EQ(TValor::Escalado(12345, 3).AsEscalado(2), 1235);
    EXPECT_EQ(TValor::Escalado(-12345, 3).AsEscalado(2), -1235);
    // Integers from numbers round half to even, as the run-time library does.
    EXPECT_EQ(TValor(2.5).AsLargeInt(), 2);
    EXPECT_EQ(TValor(3.5).AsLargeInt(), 4);
    // Scaled values follow the same half-to-even rule: 250 at scale 2 is 2.5 and gives 2.
    EXPECT_EQ(TValor::Escalado(250, 2).AsLargeInt(), 2);
}

TEST(TValor, OrdemDosValores)
{
    // Null sorts before everything, even empty text.
    EXPECT_LT(TValor::Compara(TValor(), TValor("")), 0);  // null first
    EXPECT_EQ(TValor::Compara(TValor(), TValor()), 0);
    EXPECT_LT(TValor::Compara(TValor("B"), TValor("a")), 0);  // character codes
    // Scaled and floating values compare by amount, so 150 at scale 2 equals 1.5.
    EXPECT_EQ(TValor::Compara(TValor::Escalado(150, 2), TValor(1.5)), 0);
    // Values past 15 significant digits still come out ordered when they differ by one unit in the
    // last place.
    EXPECT_LT(TValor::Compara(TValor::Escalado(9999999999999999, 3), TValor::Escalado(10000000000000000, 3)), 0);
    // Greater gives exactly 1, not just some positive number: 1500 at scale 3 is 1.5, against 1.
    EXPECT_EQ(TValor::Compara(TValor::Escalado(1500, 3), TValor(qint64(1)) ), 1);
    EXPECT_LT(TValor::Compara(TValor(QDate(1, 1, 1)), TValor(QDate(1899, 12, 30))), 0);
}

// Each :name outside single quotes, double-quoted identifiers and both comment forms becomes ?.
// Ocorrencias lists every name as written and in order, repeats included, so values can be bound
// by position. Nomes keeps one entry per name regardless of letter case, in the spelling seen
// first.
TEST(AnalisaSQL, ParametrosNomeadosNoTexto)
{
    struct Caso {
        QString sql;
        QByteArray texto;
        QStringList ocorrencias;
    };
    const Caso casos[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b OR A = :a", "SELECT * FROM T WHERE A = ? AND B = ? OR A = ?",
         {"A", "b", "a"}},
        {"UPDATE T SET H = '12:30' WHERE X = :X", "UPDATE T SET H = '12:30' WHERE X = ?", {"X"}},
        {"SELECT 'it''s :no' FROM T WHERE A=:P01", "SELECT 'it''s :no' FROM T WHERE A=?", {"P01"}},
        {"SELECT \"A:B\" FROM T -- :comentario\nWHERE A = :A /* :outro */",
         "SELECT \"A:B\" FROM T -- :comentario\nWHERE A = ? /* :outro */", {"A"}},
        {"INSERT INTO T (A) VALUES (:MES_ANO)", "INSERT INTO T (A) VALUES (?)", {"MES_ANO"}},
        {"SELECT * FROM T WHERE A = ':' || :X", "SELECT * FROM T WHERE A = ':' || ?", {"X"}},
    };
    for (const Caso& c : casos) {
        const TSQLAnalisado r = AnalisaSQL(c.sql);
        EXPECT_EQ(r.Texto, c.texto) << c.sql.toStdString();
        EXPECT_EQ(r.Ocorrencias, c.ocorrencias) << c.sql.toStdString();
    }
    // One parameter per name, whatever the letter case.
    EXPECT_EQ(AnalisaSQL("SELECT :A, :a, :B FROM T").Nomes, QStringList({"A", "B"}));
    // Bodies of procedures and triggers keep their own variables.
    const QString corpo = "CREATE OR ALTER TRIGGER TG FOR T BEFORE INSERT AS BEGIN NEW.A = :X; END";
    // A procedure or trigger body is passed through byte for byte, and its :X is not treated as a
    // parameter.
    EXPECT_TRUE(AnalisaSQL(corpo).Ocorrencias.isEmpty());
    EXPECT_EQ(AnalisaSQL(corpo).Texto, corpo.toLatin1());
    // Text in Windows-1252: the en dash is byte 0x96.
    EXPECT_EQ(AnalisaSQL(QString::fromUtf8("SELECT 'a – b' FROM T")).Texto, QByteArray("SELECT 'a \x96 b' FROM T"));
}

// Parameter names ignore letter case. The second Add finds the existing parameter, and ParamByName
// and Define reach it whatever the spelling, while an unknown name throws.
TEST(TParametros, PorNomeSemDiferencaDeCaixa)
{
    TParametros p;
    p.Add("CNPJ");
    p.Add("cnpj");
    ASSERT_EQ(p.Count(), 1);
    p.ParamByName("Cnpj").SetAsString("123");
    EXPECT_EQ(p.Items(0).AsString(), "123");
    p.ParamByName("CNPJ").Clear();
    EXPECT_TRUE(p.Items(0).IsNull());
    EXPECT_THROW(p.ParamByName("IE"), EDatabaseError);
    p.Define({{"cnpj", TValor(QDate(2024, 2, 29))}});
    EXPECT_EQ(p.Items(0).AsDate(), QDate(2024, 2, 29));
}
