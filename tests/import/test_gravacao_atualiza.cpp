// The save of the records whose stored rows are updated rather than
// replaced (41, 42, 60, 62, 70, 80): what each writes, a second import that
// updates, a stored line that only shares the invoice key, values that
// would change a statement, and their duplicate sections.

#include "RegistroTeste.h"

// Checks what a save writes for record types 41, 42, 60, 62, 70 and 80, and how a later import in
// the same test updates or adds to those rows. Each test imports files built by ComMoldura from
// the fixture lines, changed one field at a time with Troca. It then compares table contents read
// back through Linhas as single strings. Rows stored by one import stay for the next import of the
// same test, so the expectations show which fields decide whether a stored row is matched.
class TAtualizaTeste : public TImpTeste {
protected:
    // Declaring this one-argument Executa hides every Executa of TImpTeste, which is why the
    // import run below has to be called as TImpTeste::Executa.
    void Executa(const QString& sql) { ASSERT_TRUE(Banco.RunSql(sql)) << qPrintable(sql); }
    // Columns of the rows of a table joined by "|", rows by "@" in the order given.
    QString Linhas(const QString& tabela, const QString& colunas, const QString& ordem)
    {
        // Turns the column list into one SQL concatenation, so "IE, QTD" becomes "IE || '|' ||
        // QTD"; columns must be separated by exactly a comma and one space, while ordem is used
        // unchanged and may name several columns.
        QString expr = colunas;
        expr.replace(QStringLiteral(", "), QStringLiteral(" || '|' || "));
        // LIST joins the rows of the ordered subquery with '@', giving for example
        // "22500|1100.000@22501|1000.000" for two rows.
        return Valor(QStringLiteral("SELECT LIST(L, '@') FROM (SELECT ") + expr + QStringLiteral(" AS L FROM ") + tabela
                     + QStringLiteral(" ORDER BY ") + ordem + u')');
    }
};

TEST_F(TAtualizaTeste, ArquivoLimpoGravaNotasGasEstoquesEGuias)
{
    Param.Arquivo = Fixture(QStringLiteral("import/movimento_limpo.txt"));
    ASSERT_EQ(TImpTeste::Executa(), TResultadoImp::Gravado);

    // Dates are stored as YYYY-MM-DD, quantities with three decimals and amounts with two. In this
    // row QTDN 600 plus QTDI 400 make QTD 1000, and each ICMS is 12% of its value (144.00 of
    // 1200.00, 96.00 of 800.00).
    EXPECT_EQ(Linhas(QStringLiteral("TBNFGLN"),
                     QStringLiteral("MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, UFCONSUMO, "
                                    "TIPOFRETE, CNPJFRETE, UFFRETE, PLACA1, PLACA2, PLACA3, PRODUTO, QTD, QTDN, QTDI, "
                                    "VLROPEN, VLRICMSN, VLROPEI, VLRICMSI, TIPOINF, VLRBCSTN, VLRICMSSTN, VLRBCSTI, "
                                    "VLRICMSSTI"),
                     QStringLiteral("NUMNF")),
              QStringLiteral("012016|11444777000161|110042490000|SP|2016-01-15|55|1|000000124|6102||1|||ABC1234|||"
                             "22450|1000.000|600.000|400.000|1200.00|144.00|800.00|96.00|0|0.00|0.00|0.00|0.00"));
    // The partial quantities QTDP 500, QTDN 300 and QTDI 200 add to QTD 1000, and VLRICMSP 120.00
    // is 12% of VLROPEP 1000.00.
    EXPECT_EQ(Linhas(QStringLiteral("TBNFGLPGLN"),
                     QStringLiteral("MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, TIPOFRETE, "
                                    "PLACA1, PRODUTO, QTD, QTDP, QTDN, QTDI, VLRPARTIDA, VLROPEP, VLRICMSP, VLROPEN, "
                                    "VLRICMSN, VLROPEI, VLRICMSI, TIPOINF, VLRBCSTP, VLRICMSSTP, VLRBCSTN, "
                                    "VLRICMSSTN, VLRBCSTI, VLRICMSSTI, UFCONSUMO"),
                     QStringLiteral("NUMNF")),
              QStringLiteral("012016|11444777000161|110042490000|SP|2016-01-15|55|1|000000125|6102|1|ABC1234|22500|"
                             "1000.000|500.000|300.000|200.000|1.50|1000.00|120.00|600.00|72.00|400.00|48.00|1|"
                             "0.00|0.00|0.00|0.00|0.00|0.00|"));
    // VLRICMS 360.00 is the average rate ALIQMEDIA 12.00% of VLRBCST 3000.00.
    EXPECT_EQ(Linhas(QStringLiteral("TBEST"), QStringLiteral("PRODUTO, DTESTOQUE, QTD, VLRBCST, QTDTRANSF, ALIQMEDIA, VLRICMS"),
                     QStringLiteral("PRODUTO")),
              QStringLiteral("GLN|2016-01-31|1500.000|3000.00|200.000|12.00|360.00"));
    EXPECT_EQ(Linhas(QStringLiteral("TBESTFO"),
                     QStringLiteral("PRODUTO, DTESTOQUE, TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, UFFORNEC"),
                     QStringLiteral("PRODUTO")),
              QStringLiteral("GLN|2016-01-31|0|1500.000|11444777000161|110042490000|SP"));
    EXPECT_EQ(Linhas(QStringLiteral("TBVAREST"), QStringLiteral("PRODUTO, QTD, MESANO, PERDAGANHO"), QStringLiteral("PRODUTO")),
              QStringLiteral("GLN|10.500|012016|P"));
    EXPECT_EQ(Linhas(QStringLiteral("TBGNRE"),
                     QStringLiteral("CNPJ, IE, UF, DTEMISSAO, UFSUBST, UFFAVOR, BANCO, AGENCIA, NUMERO, VALOR, "
                                    "DTVENCTO, MESANOREF, OBS"),
                     QStringLiteral("NUMERO")),
              QStringLiteral("11222333000181|110042490000||2016-01-20|SP|SP|00001|1234|123456789012345|1500.00|"
                             "2016-02-09|012016|GLN"));
}

TEST_F(TAtualizaTeste, NotasGasAtualizadasOuIncluidas)
{
    // Stores one row in TBNFGLN and one in TBNFGLPGLN, which the second import must find again.
    ASSERT_EQ(Importa(ComMoldura({L41, L42})), TResultadoImp::Gravado);

    // The same invoices with other values: updated in place.
    const QString l41 = Troca(Troca(Troca(Troca(Troca(L41, 17, QStringLiteral("2000")), 18, QStringLiteral("1200")), 19,
                                          QStringLiteral("800")),
                                    10, QStringLiteral("6667")),
                              29, QStringLiteral("RJ"));
    const QString l42 = Troca(Troca(L42, 18, QStringLiteral("1100")), 22, QStringLiteral("2.25"));
    // Each table still holds a single row afterwards. So fields 10, 17 to 19 and 29 of a 41 line,
    // and 18 and 22 of a 42 line, are not used to match: the stored rows simply take CFOP 6667,
    // UFCONSUMO RJ, quantities 2000/1200/800, QTD 1100 and VLRPARTIDA 2.25.
    ASSERT_EQ(Importa(ComMoldura({l41, l42})), TResultadoImp::Gravado);
    EXPECT_EQ(Linhas(QStringLiteral("TBNFGLN"), QStringLiteral("PRODUTO, CFOP, UFCONSUMO, QTD, QTDN, QTDI"),
                     QStringLiteral("IE")),
              QStringLiteral("22450|6667|RJ|2000.000|1200.000|800.000"));
    EXPECT_EQ(Linhas(QStringLiteral("TBNFGLPGLN"), QStringLiteral("PRODUTO, QTD, VLRPARTIDA"), QStringLiteral("PRODUTO")),
              QStringLiteral("22500|1100.000|2.25"));

    // A stored line that shares only the invoice key (another IE, another
    // product) stays as it is, and the file's line is added.
    Executa(QStringLiteral("UPDATE TBNFGLN SET IE = 'ISENTO'"));
    // With the stored IE now ISENTO, the original 41 line no longer matches and becomes a second
    // row. The 42 line with product 22501 is added beside the 22500 row, which keeps its QTD 1100
    // from the previous import.
    ASSERT_EQ(Importa(ComMoldura({L41, Troca(L42, 17, QStringLiteral("22501"))})), TResultadoImp::Gravado);
    // Ordered by IE as text, the digits sort before ISENTO.
    EXPECT_EQ(Linhas(QStringLiteral("TBNFGLN"), QStringLiteral("IE, QTD"), QStringLiteral("IE")),
              QStringLiteral("110042490000|1000.000@ISENTO|2000.000"));
    EXPECT_EQ(Linhas(QStringLiteral("TBNFGLPGLN"), QStringLiteral("PRODUTO, QTD"), QStringLiteral("PRODUTO")),
              QStringLiteral("22500|1100.000@22501|1000.000"));

    // Another date of issue is another invoice.
    ASSERT_EQ(Importa(ComMoldura({Troca(L41, 6, QStringLiteral("20160116"))})), TResultadoImp::Gravado);
    // Two earlier rows plus the one issued 20160116, so the issue date belongs to the invoice key.
    EXPECT_EQ(Conta(QStringLiteral("TBNFGLN")), 3);
}

TEST_F(TAtualizaTeste, EstoquesAtualizadosOuIncluidos)
{
    ASSERT_EQ(Importa(ComMoldura({L60, L62, L70})), TResultadoImp::Gravado);

    // The same keys with other values, and one new key of each.
    ASSERT_EQ(Importa(ComMoldura({Troca(Troca(L60, 4, QStringLiteral("1800")), 6, QStringLiteral("1900")),
                                  Troca(L60, 3, QStringLiteral("20160229")), Troca(L62, 4, QStringLiteral("1700")),
                                  Troca(L62, 5, QStringLiteral("1")),
                                  Troca(Troca(L70, 3, QStringLiteral("20")), 5, QStringLiteral("G")),
                                  Troca(L70, 4, QStringLiteral("022016"))})),
              TResultadoImp::Gravado);
    // The 2016-01-31 row was updated in place, while the line dated 20160229 added a second row
    // with the original 1500.000 and 200.000. So the stock date is part of the key and field 4 is
    // not.
    EXPECT_EQ(Linhas(QStringLiteral("TBEST"), QStringLiteral("DTESTOQUE, QTD, QTDTRANSF"), QStringLiteral("DTESTOQUE")),
              QStringLiteral("2016-01-31|1800.000|1800.000@2016-02-29|1500.000|200.000"));
    // Field 5 of a 62 line sets TIPOICMS: the stored type 0 row is updated to 1700, and type 1 is
    // added with the original quantity.
    EXPECT_EQ(Linhas(QStringLiteral("TBESTFO"), QStringLiteral("TIPOICMS, QTD"), QStringLiteral("TIPOICMS")),
              QStringLiteral("0|1700.000@1|1500.000"));
    // Month 012016 was updated to 20.000 with G, and month 022016 was added with the original
    // 10.500 and P.
    EXPECT_EQ(Linhas(QStringLiteral("TBVAREST"), QStringLiteral("MESANO, QTD, PERDAGANHO"), QStringLiteral("MESANO")),
              QStringLiteral("012016|20.000|G@022016|10.500|P"));

    // Two variations of a month that differ in quantity or in loss or gain
    // are no duplicates: the later one is what stays.
    ASSERT_EQ(Importa(ComMoldura({Troca(L70, 4, QStringLiteral("032016")),
                                  Troca(Troca(L70, 4, QStringLiteral("032016")), 5, QStringLiteral("G"))})),
              TResultadoImp::Gravado);
    // Ordered by MESANO the rows are 012016, 022016 and 032016, so section 2 picks 032016. That
    // text order matches month order only because all three share the year 2016. The row holds G
    // from the second of the two lines.
    EXPECT_EQ(Linhas(QStringLiteral("TBVAREST"), QStringLiteral("QTD, PERDAGANHO"), QStringLiteral("MESANO")).section(u'@', 2),
              QStringLiteral("10.500|G"));
}

TEST_F(TAtualizaTeste, GuiasAtualizadasOuIncluidas)
{
    ASSERT_EQ(Importa(ComMoldura({L80})), TResultadoImp::Gravado);
    // The same guide with another amount, due date and remark: updated.
    ASSERT_EQ(Importa(ComMoldura({Troca(Troca(Troca(L80, 10, QStringLiteral("2500.5")), 11, QStringLiteral("20160210")),
                                        13, QStringLiteral("gpn"))})),
              TResultadoImp::Gravado);
    // The amount 2500.5 is stored with two decimals, the due date 20160210 as 2016-02-10 and the
    // remark gpn upper-cased, all on the one stored guide.
    EXPECT_EQ(Linhas(QStringLiteral("TBGNRE"), QStringLiteral("VALOR, DTVENCTO, OBS"), QStringLiteral("NUMERO")),
              QStringLiteral("2500.50|2016-02-10|GPN"));
    // Another agency is another guide.
    ASSERT_EQ(Importa(ComMoldura({Troca(L80, 8, QStringLiteral("1234567"))})), TResultadoImp::Gravado);
    // AGENCIA 1234567 added a row with the original 1500.00, while the updated guide kept 2500.50;
    // text order puts 1234 before 1234567.
    EXPECT_EQ(Linhas(QStringLiteral("TBGNRE"), QStringLiteral("AGENCIA, VALOR"), QStringLiteral("AGENCIA")),
              QStringLiteral("1234|2500.50@1234567|1500.00"));
}

TEST_F(TAtualizaTeste, ValorHostilNaChaveNaoAlteraOutrasLinhas)
{
    // Two guides that differ only in NUMERO, A1 and B2, let the checks below see whether an update
    // reaches rows other than the matching one.
    ASSERT_EQ(Importa(ComMoldura({L41, Troca(L80, 9, QStringLiteral("A1")), Troca(L80, 9, QStringLiteral("B2"))})),
              TResultadoImp::Gravado);

    // Key texts that a statement built as text would read as SQL.
    const QString numero = QStringLiteral("X' OR '1'='1");
    const QString serie = QStringLiteral("'--");
    // The series '-- is a new invoice key, so this 41 line is added with quantities 5, 5 and 0;
    // the guide with the quoted number is likewise added with 9.99.
    ASSERT_EQ(Importa(ComMoldura({Troca(Troca(Troca(Troca(L41, 8, serie), 17, QStringLiteral("5")), 18,
                                              QStringLiteral("5")),
                                        19, QStringLiteral("0")),
                                  Troca(Troca(L80, 9, numero), 10, QStringLiteral("9.99"))})),
              TResultadoImp::Gravado);
    // QTD sorts numerically, so 5.000 comes before 1000.000, and the series 1 invoice keeps its
    // quantity.
    EXPECT_EQ(Linhas(QStringLiteral("TBNFGLN"), QStringLiteral("SERIE, QTD"), QStringLiteral("QTD")),
              serie + QStringLiteral("|5.000@1|1000.000"));
    // VALOR puts 9.99 before the two 1500.00 rows, and NUMERO then orders those as A1 and B2; both
    // kept their amount.
    EXPECT_EQ(Linhas(QStringLiteral("TBGNRE"), QStringLiteral("NUMERO, VALOR"), QStringLiteral("VALOR, NUMERO")),
              numero + QStringLiteral("|9.99@A1|1500.00@B2|1500.00"));

    // Again: the stored guide of that text is updated, the others stay.
    ASSERT_EQ(Importa(ComMoldura({Troca(Troca(L80, 9, numero), 10, QStringLiteral("7"))})), TResultadoImp::Gravado);
    // Only the guide with the quoted number moved from 9.99 to 7.00, so the match compared that
    // whole text with the stored key.
    EXPECT_EQ(Linhas(QStringLiteral("TBGNRE"), QStringLiteral("NUMERO, VALOR"), QStringLiteral("VALOR, NUMERO")),
              numero + QStringLiteral("|7.00@A1|1500.00@B2|1500.00"));
}

TEST_F(TAtualizaTeste, RepetidosRecusamAGravacao)
{
    // Duplicates: lines 2 and 3 (another IE), 6 and 7 (another quantity),
    // 8 and 9, 10 and 11 (not 12: another quantity), 13 and 14 (another
    // bank). Lines 4 and 5 differ in the product.
    ASSERT_EQ(Importa(ComMoldura({L41, Troca(L41, 4, QStringLiteral("ISENTO")), L42, Troca(L42, 17, QStringLiteral("22501")),
                                  L60, Troca(L60, 4, QStringLiteral("1600")), L62, L62, L70, L70,
                                  Troca(L70, 3, QStringLiteral("11")), L80, Troca(L80, 7, QStringLiteral("00002"))})),
              TResultadoImp::Inconsistente);
    // Each report section has its own rule width, and the type 80 section uses the same 77 dashes
    // as type 62; r42 matches the 42 characters of the type 60 header.
    const QString r80(80, u'-'), r42(42, u'-'), r77(77, u'-'), r58(58, u'-');
    EXPECT_EQ(LinhasRelatorio(),
              (QStringList {
                  QString(), QStringLiteral("Registro Tipo 41 Repetidos"), r80,
                  QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF"), r80,
                  QStringLiteral("41   2          11444777000161  000000124 55 1    15/01/2016  110042490000    SP"),
                  QStringLiteral("41   3          11444777000161  000000124 55 1    15/01/2016  ISENTO          SP"),
                  QString(), r80,
                  QString(), QStringLiteral("Registro Tipo 60 Repetidos"), r42,
                  QStringLiteral("Reg  Nro.Linha  Produto         DT.Estoque"), r42,
                  QStringLiteral("60   6          GLN             31/01/2016"),
                  QStringLiteral("60   7          GLN             31/01/2016"), QString(), r42,
                  QString(), QStringLiteral("Registro Tipo 62 Repetidos"), r77,
                  QStringLiteral("Reg  Nro.Linha Produto        DT.Estoque CNPJ-Fornecedor IE-Fornecedor   ICMS"), r77,
                  QStringLiteral("62   8         GLN            31/01/2016 11444777000161  110042490000    0"),
                  QStringLiteral("62   9         GLN            31/01/2016 11444777000161  110042490000    0"), QString(),
                  r77,
                  QString(), QStringLiteral("Registro Tipo 70 Repetidos"), r58,
                  QStringLiteral("Reg  Nro.Linha  Produto          MesAno    Quantidade   PG"), r58,
                  QStringLiteral("70   10         GLN              012016   10.5          P"),
                  QStringLiteral("70   11         GLN              012016   10.5          P"), QString(), r58,
                  QString(), QStringLiteral("Registro Tipo 80 Repetidos"), r77,
                  QStringLiteral("Reg  Nro.Linha  CNPJ             DT.Emissão  Banco   Agência  Número GNRE"), r77,
                  QStringLiteral("80   13         11222333000181   20/01/2016  00001   1234     123456789012345"),
                  QStringLiteral("80   14         11222333000181   20/01/2016  00002   1234     123456789012345"),
                  QString(), r77}));
    // An Inconsistente result leaves every table empty, including TBNFGLPGLN, even though its two
    // lines were not duplicates.
    for (const char* t : {"TBNFGLN", "TBNFGLPGLN", "TBEST", "TBESTFO", "TBVAREST", "TBGNRE"})
        EXPECT_EQ(Conta(QString::fromLatin1(t)), 0) << t;
}
