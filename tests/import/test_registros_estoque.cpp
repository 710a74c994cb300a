// The checks of the stock records 60, 62 and 70 and of the GNRE record 80,
// each a table of lines and the irregularities they draw, and what the
// records keep of a line.

#include "RegistroTeste.h"

TEST_F(TRegistroTeste, Registro60)
{
    // Each row pairs a line, built from the valid L60 by swapping one field, with the exact
    // irregularities it must draw, each as position, value as read and message; an empty list
    // means the line passes. An empty product draws both the required and the invalid message, so
    // the emptiness check does not stop the code check. Lower-case gln is refused even though GPN
    // is accepted. In the rows that also spoil the next field, only the first fault is reported,
    // so faults in fields 4, 5 and 6 each end the line's checks.
    Confere({
        {L60, {}},
        {Troca(L60, 2, QStringLiteral("XYZ")), {QStringLiteral("02|XYZ|Produto Inválido.")}},
        {Troca(L60, 2, QStringLiteral("gln")), {QStringLiteral("02|gln|Produto Inválido.")}},
        {Troca(L60, 2, QString()),
         {QStringLiteral("02||Código do Produto requerido"), QStringLiteral("02||Produto Inválido.")}},
        {Troca(L60, 2, QStringLiteral("GPN")), {}},
        {Troca(L60, 3, QStringLiteral("20160230")), {QStringLiteral("03|20160230|Data Inválida ou Requerida!")}},
        {Troca(L60, 3, QString()), {QStringLiteral("03||Data Inválida ou Requerida!")}},
        // quantity: a fault ends the line's checks
        {Troca(Troca(L60, 4, QStringLiteral("-5")), 5, QStringLiteral("x")), {QStringLiteral("04|-5|Quantidade inválida")}},
        {Troca(L60, 4, QStringLiteral("1.2.3")), {QStringLiteral("04|1.2.3|Quantidade inválida")}},
        {Troca(L60, 4, QString()), {QStringLiteral("04||Quantidade de Estoque requerido")}},
        {Troca(Troca(L60, 5, QStringLiteral("x")), 6, QStringLiteral("y")), {QStringLiteral("05|x|Valor BC ST inválida")}},
        {Troca(L60, 5, QString()), {QStringLiteral("05||Valor BC ST requerido")}},
        {Troca(Troca(L60, 6, QStringLiteral("1-0")), 7, QStringLiteral("y")),
         {QStringLiteral("06|1-0|Qtd.Estoque Prov.de Transf. inválida")}},
        // rate and ICMS may be negative
        {Troca(Troca(L60, 7, QStringLiteral("-1.5")), 8, QStringLiteral("-10")), {}},
        {Troca(L60, 7, QStringLiteral("\"1,5\"")), {QStringLiteral("07|1,5|Conteúdo não numérico")}},
        {Troca(L60, 8, QStringLiteral("--")), {QStringLiteral("08|--|Conteúdo não numérico")}},
        // optional from position 6 on; no field count
        {ComCampos(L60, 5), {}},
        {L60 + QStringLiteral(",X"), {}},
    });
}

// Record 62 must have exactly 8 fields. A type 2 and a non-numeric A both fail the ICMS type, and
// A draws two messages. An empty CNPJ draws both required and invalid, and an eleven-digit value
// is refused as well. The IE in field 8 is checked against the state in field 7. With XX as the
// state, the unchanged IE is reported as IE XX, and with an empty IE the message names SP.
// Expected texts are matched exactly, including the leading space of the quantity message and the
// trailing space of the CNPJ one.
TEST_F(TRegistroTeste, Registro62)
{
    // With an empty state, ISENTO in field 8 keeps the IE check from adding a message, so only the
    // two state messages remain.
    Confere({
        {L62, {}},
        {L62 + QStringLiteral(",X"), {QStringLiteral("--|Registro|Qtd. Campos <> 8")}},
        {Troca(L62, 2, QStringLiteral("XYZ")), {QStringLiteral("02|XYZ|Produto Inválido.")}},
        {Troca(L62, 3, QStringLiteral("20161301")), {QStringLiteral("03|20161301|Data Inválida ou Requerida!")}},
        // quantity: a fault ends the line's checks
        {Troca(Troca(L62, 4, QStringLiteral("x")), 5, QStringLiteral("2")), {QStringLiteral("04|x|Quantidade inválida")}},
        {Troca(L62, 4, QString()), {QStringLiteral("04|| Quantidade requerida")}},
        {Troca(L62, 5, QStringLiteral("1")), {}},
        {Troca(L62, 5, QStringLiteral("2")), {QStringLiteral("05|2|Tipo Icms inválido")}},
        {Troca(L62, 5, QStringLiteral("A")),
         {QStringLiteral("05|A|Conteúdo não numérico"), QStringLiteral("05|A|Tipo Icms inválido")}},
        {Troca(L62, 6, QString()),
         {QStringLiteral("06||CNPJ/MF Fornecedor requerido "), QStringLiteral("06||CNPJ Fornecedor Inválido")}},
        {Troca(L62, 6, QStringLiteral("11444777000162")), {QStringLiteral("06|11444777000162|CNPJ Fornecedor Inválido")}},
        {Troca(L62, 6, QStringLiteral("52998224725")), {QStringLiteral("06|52998224725|CNPJ Fornecedor Inválido")}},
        {Troca(L62, 7, QStringLiteral("XX")),
         {QStringLiteral("07|XX|UF inválida ou requerida"), QStringLiteral("08|110042490000|IE XX inválida")}},
        {Troca(Troca(L62, 7, QString()), 8, QStringLiteral("ISENTO")),
         {QStringLiteral("07||UF requerida"), QStringLiteral("07||UF inválida ou requerida")}},
        {Troca(L62, 8, QString()),
         {QStringLiteral("08||Inscrição Estadual requerida"), QStringLiteral("08||IE SP inválida")}},
        {Troca(L62, 8, QStringLiteral("110042490001")), {QStringLiteral("08|110042490001|IE SP inválida")}},
    });
}

// Record 70 must have exactly 5 fields. A line cut to 4 fields draws both the count message and
// the empty loss-or-gain message, so a missing field is still checked as empty. The quantity
// accepts neither a sign nor a second dot, and both draw the non-numeric message.
TEST_F(TRegistroTeste, Registro70)
{
    // The month field is MMYYYY: 13 fails the month, 2001 is below the 2002 floor and 2002 passes.
    // The 2017 row expects the above-current-year message, which holds only while the year the
    // check compares with is earlier than 2017. A four-digit value gets only the Mês/Ano message,
    // while 01-016 also fails as non-numeric. For loss or gain, G passes but lower-case p does
    // not.
    Confere({
        {L70, {}},
        {ComCampos(L70, 4), {QStringLiteral("--|Registro|Qtd. Campos <> 05"), QStringLiteral("05||Perda ou Ganho Inválido")}},
        {L70 + QStringLiteral(",X"), {QStringLiteral("--|Registro|Qtd. Campos <> 05")}},
        {Troca(L70, 2, QStringLiteral("XYZ")), {QStringLiteral("02|XYZ|Produto Inválido.")}},
        {Troca(L70, 3, QString()), {QStringLiteral("03||Quantidade do Estoque requerida")}},
        {Troca(L70, 3, QStringLiteral("-1")), {QStringLiteral("03|-1|Conteúdo não numérico")}},
        {Troca(L70, 3, QStringLiteral("1.2.3")), {QStringLiteral("03|1.2.3|Conteúdo não numérico")}},
        // month
        {Troca(L70, 4, QStringLiteral("132016")), {QStringLiteral("04|132016|Mes Inválido (01 a 12)")}},
        {Troca(L70, 4, QStringLiteral("012001")), {QStringLiteral("04|012001|Ano Inválido (menor que 2002)")}},
        {Troca(L70, 4, QStringLiteral("012002")), {}},
        {Troca(L70, 4, QStringLiteral("012017")), {QStringLiteral("04|012017|Ano Inválido (maior que ano atual)")}},
        {Troca(L70, 4, QStringLiteral("0116")), {QStringLiteral("04|0116|Mês/Ano Inválido")}},
        {Troca(L70, 4, QStringLiteral("01-016")),
         {QStringLiteral("04|01-016|Conteúdo não numérico"), QStringLiteral("04|01-016|Mês/Ano Inválido")}},
        {Troca(L70, 4, QString()), {QStringLiteral("04||Ano /Mês requerido "), QStringLiteral("04||Mês/Ano Inválido")}},
        // loss or gain
        {Troca(L70, 5, QStringLiteral("G")), {}},
        {Troca(L70, 5, QStringLiteral("X")), {QStringLiteral("05|X|Perda ou Ganho Inválido")}},
        {Troca(L70, 5, QStringLiteral("p")), {QStringLiteral("05|p|Perda ou Ganho Inválido")}},
    });
}

// Record 80 takes 12 or 13 fields; the 13th is the remark. With only 11 fields, the missing month
// of reference in field 12 is checked as empty, so it adds its required and invalid messages to
// the count message.
TEST_F(TRegistroTeste, Registro80)
{
    const QString semObs = ComCampos(L80, 12);
    // Changing only the state in field 5 to MG makes the unchanged IE in field 3 fail as an MG
    // one, so field 3 is checked against field 5. The state in field 6 accepts lower-case ex,
    // while XX fails. The agency accepts 7 characters and refuses 8. The amount takes no sign. The
    // remark is reported upper-cased, so demais shows as DEMAIS.
    Confere({
        {L80, {}},
        {semObs, {}},
        {ComCampos(L80, 11),
         {QStringLiteral("--|Registro|Qtd. Campos <> 12 e 13"), QStringLiteral("12||Mês Ano requerido "),
          QStringLiteral("12||Mês/Ano Inválido")}},
        {L80 + QStringLiteral(",X"), {QStringLiteral("--|Registro|Qtd. Campos <> 12 e 13")}},
        {Troca(L80, 2, QString()), {QStringLiteral("02||CNPJ/MF requerido "), QStringLiteral("02||CNPJ Inválido")}},
        {Troca(L80, 2, QStringLiteral("11222333000180")), {QStringLiteral("02|11222333000180|CNPJ Inválido")}},
        // the IE of the state of substitution
        {Troca(L80, 3, QString()),
         {QStringLiteral("03||Inscrição Estadual requerida"), QStringLiteral("03||IE SP inválida")}},
        {Troca(L80, 5, QStringLiteral("MG")), {QStringLiteral("03|110042490000|IE MG inválida")}},
        {Troca(L80, 4, QStringLiteral("20160230")), {QStringLiteral("04|20160230|Data Inválida ou Requerida!")}},
        {Troca(Troca(L80, 5, QString()), 3, QStringLiteral("ISENTO")),
         {QStringLiteral("05||UF requerida"), QStringLiteral("05||UF inválida ou requerida")}},
        {Troca(L80, 6, QStringLiteral("XX")), {QStringLiteral("06|XX|UF inválida ou requerida")}},
        {Troca(L80, 6, QStringLiteral("ex")), {}},
        {Troca(L80, 7, QString()), {QStringLiteral("07||Código do Banco requerido")}},
        // the agency must fit its stored column
        {Troca(L80, 8, QString()), {QStringLiteral("08||Código da Agencia requerido")}},
        {Troca(L80, 8, QStringLiteral("1234567")), {}},
        {Troca(L80, 8, QStringLiteral("12345678")), {QStringLiteral("08|12345678|Conteúdo inválido.")}},
        {Troca(L80, 9, QString()), {QStringLiteral("09||Numero Autenticação requerido")}},
        {Troca(L80, 10, QString()), {QStringLiteral("10||Valor requerido")}},
        {Troca(L80, 10, QStringLiteral("1.2.3")), {QStringLiteral("10|1.2.3|Conteúdo não numérico")}},
        {Troca(L80, 10, QStringLiteral("-5")), {QStringLiteral("10|-5|Conteúdo não numérico")}},
        {Troca(L80, 11, QStringLiteral("20160230")), {QStringLiteral("11|20160230|Data Inválida ou Requerida!")}},
        // month of reference
        {Troca(L80, 12, QStringLiteral("132016")), {QStringLiteral("12|132016|Mes Inválido (01 a 12)")}},
        {Troca(L80, 12, QStringLiteral("012001")), {QStringLiteral("12|012001|Ano Inválido (menor que 2002)")}},
        {Troca(L80, 12, QStringLiteral("122016")), {}},
        {Troca(L80, 12, QStringLiteral("2016")), {QStringLiteral("12|2016|Mês/Ano Inválido")}},
        // remark: empty, GLN or GPN in any letter case
        {Troca(L80, 13, QStringLiteral("gpn")), {}},
        {Troca(L80, 13, QStringLiteral("demais")),
         {QStringLiteral("13|DEMAIS|Observação deve ser branco, GLN ou GPN")}},
    });
}

// Critica runs the given lines through the named record and returns the record. Its FVT table
// holds only the lines that were kept.
TEST_F(TRegistroTeste, EstoquesEGuiasGuardamALinha)
{
    // Record 60: a transfer above the stock takes the stock; empty rate and
    // ICMS are 0; a faulty date is still kept.
    TClaReg& r60 = Critica({Troca(L60, 6, QStringLiteral("1600")), ComCampos(L60, 5),
                            Troca(L60, 3, QStringLiteral("20160230")), Troca(L60, 4, QStringLiteral("x"))},
                           QStringLiteral("60"));
    // Of the four lines, the one whose quantity is x is the one dropped. The assert guards the row
    // reads below.
    ASSERT_EQ(r60.FVT.RecordCount(), 3);
    const TTabelaImp& t60 = r60.FVT;
    const int transf = t60.FieldIndex(QStringLiteral("QTDTRANSF"));
    // The transfer of 1600 is stored capped at the line's stock quantity, 1500.
    EXPECT_DOUBLE_EQ(t60.Numero(0, transf), 1500);
    // Row 1 is the line cut to 5 fields, so its absent transfer, rate and ICMS are stored as 0.
    EXPECT_DOUBLE_EQ(t60.Numero(1, transf), 0);
    EXPECT_DOUBLE_EQ(t60.Numero(1, t60.FieldIndex(QStringLiteral("ALIQMEDIA"))), 0);
    EXPECT_DOUBLE_EQ(t60.Numero(1, t60.FieldIndex(QStringLiteral("VLRICMS"))), 0);
    // The format takes mm as the month. Row 0 carries L60's unchanged date.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy"), t60.Data(0, t60.FieldIndex(QStringLiteral("DTESTOQUE")))),
              QStringLiteral("31/01/2016"));

    // Record 62: kept only with a valid date.
    TClaReg& r62 = Critica({L62, Troca(L62, 3, QStringLiteral("20160230")), Troca(L62, 5, QStringLiteral("2"))},
                           QStringLiteral("62"));
    // Of the three lines, the one with 30 February is dropped. The ICMS type 2 line is kept even
    // though it draws a message.
    EXPECT_EQ(r62.FVT.RecordCount(), 2);

    // Record 70: kept when the quantity is a number or empty.
    TClaReg& r70 = Critica({L70, Troca(L70, 3, QStringLiteral("1.2.3")), Troca(L70, 3, QString()),
                            Troca(L70, 5, QStringLiteral("X"))},
                           QStringLiteral("70"));
    // Only the line whose quantity is 1.2.3 is dropped. The empty quantity and the bad
    // loss-or-gain letter do not stop the line being kept.
    EXPECT_EQ(r70.FVT.RecordCount(), 3);

    // Record 80: kept when the amount is decimal text and the issue date is
    // valid; the remark upper-cased.
    TClaReg& r80 = Critica({Troca(L80, 13, QStringLiteral(" gln ")), Troca(L80, 4, QStringLiteral("20160230")),
                            Troca(L80, 10, QStringLiteral("\"1,5\"")), Troca(L80, 11, QStringLiteral("2016"))},
                           QStringLiteral("80"));
    // Two of the four lines are kept; the rows below read the first, whose remark is " gln ".
    ASSERT_EQ(r80.FVT.RecordCount(), 2);
    // The remark " gln " is trimmed and upper-cased before it is stored.
    EXPECT_EQ(r80.FVT.AsString(0, r80.FVT.FieldIndex(QStringLiteral("OBS"))), QStringLiteral("GLN"));
    EXPECT_DOUBLE_EQ(r80.FVT.Numero(0, r80.FVT.FieldIndex(QStringLiteral("VALOR"))), 1500);
}
