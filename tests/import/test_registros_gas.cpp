// The checks of records 41 (GLN) and 42 (GLP/GLN), each a table of lines and
// the irregularities they draw, the quantity-sum tolerances, and what the
// records keep of a line.

#include "RegistroTeste.h"

namespace {

// Both the total of 1000 and the parts of 600 and 400.001 share this message text. It is reported
// on field 17 with the total's value.
const QString Soma41 = QStringLiteral("A Quantidade Total é maior que a soma das Quantidades GLGNn + GLGNi.");

// Record 41 with its total, national and imported quantities.
QString Qtd41(const char* qtd, const char* qtdn, const char* qtdi)
{
    // Each Troca replaces the field at a fixed position, so the order of the three nested calls
    // does not change the result.
    return Troca(Troca(Troca(L41, 17, QLatin1String(qtd)), 18, QLatin1String(qtdn)), 19, QLatin1String(qtdi));
}

// Record 42 with its total, GLP, national and imported quantities.
QString Qtd42(const char* qtd, const char* qtdp, const char* qtdn, const char* qtdi)
{
    // Fields 18 to 21 are the total, GLP, national and imported quantities.
    return Troca(Troca(Troca(Troca(L42, 18, QLatin1String(qtd)), 19, QLatin1String(qtdp)), 20, QLatin1String(qtdn)),
                 21, QLatin1String(qtdi));
}

} // namespace

// Record 41 must have exactly 29 fields, so 28 and 30 both fail. Field 9 is reported as 0000012-3,
// so the invoice number is padded to nine characters before it is checked. An empty, zero or
// non-numeric total also draws the sum message. An information type of 2 is reported with its own
// message, and a non-numeric A draws that same message besides. CFOP 6667 makes the state of
// consumption in field 29 required.
TEST_F(TRegistroTeste, Registro41)
{
    // The sum may exceed the total by up to 0.001: 600 + 400.001 = 1000.001 passes, while 400.0011
    // and 401 fail. Parts that add to less than the total pass, as with 300 + 300 for 1000. The
    // fill message sits on field 17 but carries the national part's text, 0 in one row and - in
    // the other. The last pair sits on the boundary: a plain comparison of the raw binary
    // difference with 0.001 would refuse the first row.
    Confere({
        {L41, {}},
        {ComCampos(L41, 28), {QStringLiteral("--|Registro|Qtd. Campos <> 29")}},
        {ComCampos(L41, 30), {QStringLiteral("--|Registro|Qtd. Campos <> 29")}},
        // the invoice header is checked as in record 40
        {Troca(L41, 2, QStringLiteral("012000")), {QStringLiteral("02|012000|Ano Inválido (menor que 2001)")}},
        {Troca(L41, 3, QStringLiteral("11444777000162")), {QStringLiteral("03|11444777000162|CNPJ Inválido")}},
        {Troca(L41, 6, QStringLiteral("20160230")), {QStringLiteral("06|20160230|Data Inválida ou Requerida!")}},
        {Troca(L41, 9, QStringLiteral("12-3")), {QStringLiteral("09|0000012-3|Conteúdo não numérico")}},
        {Troca(L41, 10, QStringLiteral("1663")), {QStringLiteral("10|1663|CFOP de Armazenamento inválido")}},
        {Troca(L41, 11, QStringLiteral("3")), {QStringLiteral("11|3|Tipo do Frete inválido")}},
        {Troca(L41, 13, QStringLiteral("XX")), {QStringLiteral("13|XX|UF do frete Inválido")}},
        // total quantity: required, a number, not 0
        {Troca(L41, 17, QString()),
         {QStringLiteral("17||Quantidade do Produto requerido"), QStringLiteral("17||") + Soma41}},
        {Troca(L41, 17, QStringLiteral("0")),
         {QStringLiteral("17|0|Quantidade do Produto requerida."), QStringLiteral("17|0|") + Soma41}},
        {Troca(L41, 17, QStringLiteral("1.2.3")),
         {QStringLiteral("17|1.2.3|Conteúdo não numérico"), QStringLiteral("17|1.2.3|") + Soma41}},
        // the parts and values: required, numbers
        {Troca(L41, 20, QString()), {QStringLiteral("20||Valor OP GLGNn")}},
        {Troca(L41, 21, QStringLiteral("\"1,5\"")), {QStringLiteral("21|1,5|Conteúdo não numérico")}},
        {Troca(L41, 23, QStringLiteral("-1")), {QStringLiteral("23|-1|Conteúdo não numérico")}},
        {Troca(L41, 26, QString()), {QStringLiteral("26||Valor BC ICMS-ST GLGNn")}},
        {Troca(L41, 28, QStringLiteral(".")), {QStringLiteral("28|.|Conteúdo não numérico")}},
        // information type 0 or 1 only
        {Troca(L41, 24, QStringLiteral("1")), {}},
        {Troca(L41, 24, QStringLiteral("2")), {QStringLiteral("24|2|Valores da BCST e ICMSST obtidos na NF.")}},
        {Troca(L41, 24, QStringLiteral("A")),
         {QStringLiteral("24|A|Conteúdo não numérico"), QStringLiteral("24|A|Valores da BCST e ICMSST obtidos na NF.")}},
        // state of consumption with 6667
        {Troca(L41, 10, QStringLiteral("6667")), {QStringLiteral("29||UF de consumo requerida")}},
        {Troca(Troca(L41, 10, QStringLiteral("6667")), 29, QStringLiteral("RJ")), {}},
        // quantities: one part at least, and their sum not above the total
        {Qtd41("500", "0", "500"), {}},
        {Qtd41("1000", "0", "0"), {QStringLiteral("17|0|Favor preencher uma quantidade de GLGNn ou GLGNi.")}},
        {Qtd41("1000", "-", "0"),
         {QStringLiteral("18|-|Conteúdo não numérico"),
          QStringLiteral("17|-|Favor preencher uma quantidade de GLGNn ou GLGNi.")}},
        {Qtd41("1000", "300", "300"), {}},
        {Qtd41("1000", "600", "400.0005"), {}},
        {Qtd41("1000", "600", "400.001"), {}},
        {Qtd41("1000", "600", "400.0011"), {QStringLiteral("17|1000|") + Soma41}},
        {Qtd41("1000", "600", "401"), {QStringLiteral("17|1000|") + Soma41}},
        // a difference of exactly the tolerance, 0.0010000000000000564 in binary
        {Qtd41("0.3", "0.1", "0.201"), {}},
        {Qtd41("0.3", "0.1", "0.2011"), {QStringLiteral("17|0.3|") + Soma41}},
    });
}

// Record 42 takes 35 or 36 fields, and the 36th is the state of consumption. With 34 fields, the
// missing field 35 is checked as empty. Unlike record 41, the zero or empty total puts the sum
// message on position --. An empty information type fails like 2, while 0 passes. A single part
// equal to the total passes. The tolerance is again 0.001: 200.001 passes and 200.002 fails for a
// total of 1000.
TEST_F(TRegistroTeste, Registro42)
{
    // This is the same text as Soma41, kept locally for this test.
    const QString soma = QStringLiteral("A Quantidade Total é maior que a soma das Quantidades GLGNn + GLGNi.");
    Confere({
        {L42, {}},
        {L42 + QStringLiteral(",SP"), {}},
        {ComCampos(L42, 34),
         {QStringLiteral("--|Registro|Qtd. Campos <> 35 e 36"), QStringLiteral("35||Valor ICMS ST GLGNi")}},
        {L42 + QStringLiteral(",SP,X"), {QStringLiteral("--|Registro|Qtd. Campos <> 35 e 36")}},
        {Troca(L42, 2, QStringLiteral("132016")), {QStringLiteral("02|132016|Mes Inválido (01 a 12)")}},
        {Troca(L42, 10, QString()), {QStringLiteral("10||CFOP requerida")}},
        // product 22500 or 22501
        {Troca(L42, 17, QStringLiteral("22501")), {}},
        {Troca(L42, 17, QStringLiteral("22450")), {QStringLiteral("17|22450|Produto Inválido.")}},
        {Troca(L42, 17, QString()),
         {QStringLiteral("17|| Código do Produto requerido"), QStringLiteral("17||Produto Inválido.")}},
        {Troca(L42, 17, QStringLiteral("2250A")),
         {QStringLiteral("17|2250A|Conteúdo não numérico"), QStringLiteral("17|2250A|Produto Inválido.")}},
        // total quantity
        {Troca(L42, 18, QStringLiteral("0")),
         {QStringLiteral("18|0|Quantidade total requerido."), QStringLiteral("--|0|") + soma}},
        {Troca(L42, 18, QString()),
         {QStringLiteral("18||Quantidade total requerido"), QStringLiteral("--||") + soma}},
        // the parts and values
        {Troca(L42, 19, QString()), {QStringLiteral("19||Quantidade GLP requerido")}},
        {Troca(L42, 22, QString()), {QStringLiteral("22||Valor de Partida requerido")}},
        {Troca(L42, 28, QStringLiteral("4O")), {QStringLiteral("28|4O|Conteúdo não numérico")}},
        {Troca(L42, 30, QString()), {QStringLiteral("30|| Valor BC ST GLP")}},
        {Troca(L42, 32, QStringLiteral("x")), {QStringLiteral("32|x|Conteúdo não numérico")}},
        {Troca(L42, 35, QStringLiteral("1.2.3")), {QStringLiteral("35|1.2.3|Conteúdo não numérico")}},
        // information type
        {Troca(L42, 29, QStringLiteral("0")), {}},
        {Troca(L42, 29, QStringLiteral("2")), {QStringLiteral("29|2|Valores da BCST e ICMSST obtidos na NF.")}},
        {Troca(L42, 29, QString()), {QStringLiteral("29||Valores da BCST e ICMSST obtidos na NF.")}},
        // state of consumption with 6667
        {Troca(L42, 10, QStringLiteral("6667")), {QStringLiteral("36||UF de consumo requerida")}},
        {Troca(L42 + QStringLiteral(",RJ"), 10, QStringLiteral("6667")), {}},
        // quantities
        {Qtd42("1000", "0", "0", "0"),
         {QStringLiteral("--|0|Favor preencher uma quantidade de GLP ou GLGNn ou GLGNi.")}},
        {Qtd42("1000", "0", "0", "1000"), {}},
        {Qtd42("1000", "100", "100", "100"), {}},
        {Qtd42("1000", "500", "300", "200.001"), {}},
        {Qtd42("1000", "500", "300", "200.002"), {QStringLiteral("--|1000|") + soma}},
        // a difference of exactly the tolerance, 0.0010000000000000009 in binary
        {Qtd42("0.5", "0.1", "0.1", "0.301"), {}},
        {Qtd42("0.5", "0.1", "0.1", "0.302"), {QStringLiteral("--|0.5|") + soma}},
    });
}

TEST_F(TRegistroTeste, NotasGasGuardamALinha)
{
    // Kept: the clean line, a line of another number and a line whose only
    // fault is its information type. Reported but not kept: a storage CFOP,
    // a value that is no number, an information type that is none.
    TClaReg& r41 = Critica({L41, Troca(L41, 10, QStringLiteral("1663")), Troca(L41, 20, QStringLiteral("1.2.3")),
                            Troca(L41, 24, QStringLiteral("A")), Troca(L41, 9, QStringLiteral("7")),
                            Troca(L41, 24, QStringLiteral("2"))},
                           QStringLiteral("41"));
    // FQtdReg counts every line read, including the three that are not kept.
    EXPECT_EQ(r41.FQtdReg, 6);
    ASSERT_EQ(r41.FVT.RecordCount(), 3);
    const TTabelaImp& t = r41.FVT;
    // Column 0 holds a number one ahead of the line's 1-based place in the list. The first line
    // gives 2 and the fifth, the line with invoice 7, gives 6.
    EXPECT_EQ(t.Inteiro(0, 0), 2);
    EXPECT_EQ(t.Inteiro(1, 0), 6);
    // The invoice number 7 is stored padded to nine digits.
    EXPECT_EQ(t.AsString(1, t.FieldIndex(QStringLiteral("NUMNF"))), QStringLiteral("000000007"));
    EXPECT_DOUBLE_EQ(t.Numero(0, t.FieldIndex(QStringLiteral("QTDI"))), 400);
    EXPECT_DOUBLE_EQ(t.Numero(0, t.FieldIndex(QStringLiteral("VLRICMSI"))), 96);
    // Row 2 is the type 2 line, kept with its type as read.
    EXPECT_EQ(t.Inteiro(2, t.FieldIndex(QStringLiteral("TIPOINF"))), 2);
    // FindField returns -1 for an absent column, which shows that record 41's table has no product
    // column.
    EXPECT_EQ(t.FindField(QStringLiteral("PRODUTO")), -1);

    TClaReg& r42 = Critica({Troca(L42 + QStringLiteral(",RJ"), 17, QStringLiteral("22501")),
                            Troca(L42, 22, QStringLiteral("1..5"))},
                           QStringLiteral("42"));
    // The second line, whose starting value is 1..5, is dropped.
    ASSERT_EQ(r42.FVT.RecordCount(), 1);
    const TTabelaImp& t2 = r42.FVT;
    EXPECT_EQ(t2.AsString(0, t2.FieldIndex(QStringLiteral("PRODUTO"))), QStringLiteral("22501"));
    // The value stored is the one from the first line, whose field 22 is unchanged.
    EXPECT_DOUBLE_EQ(t2.Numero(0, t2.FieldIndex(QStringLiteral("VLRPARTIDA"))), 1.5);
    EXPECT_EQ(t2.Inteiro(0, t2.FieldIndex(QStringLiteral("TIPOINF"))), 1);
    // The 36th field, added as RJ, is stored as the state of consumption.
    EXPECT_EQ(t2.AsString(0, t2.FieldIndex(QStringLiteral("UFCONSUMO"))), QStringLiteral("RJ"));
}
