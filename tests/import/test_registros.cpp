// The checks of records 10, 20, 40 and 90, each a table of lines and the
// irregularities they draw (position|content|description), and what record
// 40 keeps of a line.

#include "RegistroTeste.h"

#include "QNClaReg90.h"

// Each case pairs a line of type 10 with the summaries it should draw, written as
// position|content|description; an empty list means the line passes.
TEST_F(TRegistroTeste, Registro10)
{
    // A line whose CNPJ, IE and UF all differ from those of L10. It is used as it is, and again
    // with the CNPJ's last digit changed from 1 to 2; in that case "CNPJ Inválido" is listed ahead
    // of the three "diferente" summaries.
    const QString outro = QStringLiteral("10,11444777000161,110042490000,SP,OUTRA EMPRESA");
    // In the "10,,,MG,X" case an empty CNPJ draws both "requerido" and "Inválido", and the empty
    // IE is still checked against UF MG. The trailing space in "CNPJ/MF requerido " is part of the
    // expected text.
    Confere({
        {L10, {}},
        {Troca(L10, 5, QString()), {QStringLiteral("05||Razão Social requerida")}},
        {outro,
         {QStringLiteral("02|11444777000161|CNPJ diferente do Informante aberto."),
          QStringLiteral("03|110042490000|IE diferente do Informante aberto."),
          QStringLiteral("04|SP|UF diferente do Informante aberto.")}},
        {Troca(outro, 2, QStringLiteral("11444777000162")),
         {QStringLiteral("02|11444777000162|CNPJ Inválido"),
          QStringLiteral("02|11444777000162|CNPJ diferente do Informante aberto."),
          QStringLiteral("03|110042490000|IE diferente do Informante aberto."),
          QStringLiteral("04|SP|UF diferente do Informante aberto.")}},
        {QStringLiteral("10,,,MG,X"),
         {QStringLiteral("02||CNPJ/MF requerido "), QStringLiteral("02||CNPJ Inválido"),
          QStringLiteral("03||Inscrição Estadual requerida"), QStringLiteral("02||CNPJ diferente do Informante aberto."),
          QStringLiteral("03||IE diferente do Informante aberto."), QStringLiteral("03||IE MG inválida")}},
        // the registrations are not checked
        {L10 + QStringLiteral(",SP,123,XX,456,EX,789"), {}},
    });
}

// Field 2 takes a CNPJ or a CPF. A 13-digit value draws only "CNPJ/CPF Inválido". A value of the
// right length with a wrong check digit names CNPJ or CPF instead.
TEST_F(TRegistroTeste, Registro20)
{
    // The IE is checked against the UF in field 9. For EX only ISENTO passes. The cases with an
    // empty or unknown UF set the IE to ISENTO, so only the UF summaries appear. The CEP must be
    // all digits, so "01001-000" fails on its hyphen.
    Confere({
        {L20, {}},
        {Troca(Troca(L20, 2, QStringLiteral("52998224725")), 3, QStringLiteral("ISENTO")), {}},
        {ComCampos(L20, 11),
         {QStringLiteral("--|Registro|Qtd. Campos <> 12"), QStringLiteral("12||Categoria requerida"),
          QStringLiteral("12||Categoria Inválida")}},
        {Troca(L20, 2, QString()), {QStringLiteral("02||CNPJ/MF requerido "), QStringLiteral("02||CNPJ/CPF Inválido")}},
        {Troca(L20, 2, QStringLiteral("1144477700016")), {QStringLiteral("02|1144477700016|CNPJ/CPF Inválido")}},
        {Troca(L20, 2, QStringLiteral("11444777000162")), {QStringLiteral("02|11444777000162|CNPJ Inválido")}},
        {Troca(L20, 2, QStringLiteral("52998224724")), {QStringLiteral("02|52998224724|CPF Inválido")}},
        {Troca(L20, 3, QString()), {QStringLiteral("03||IE requerida"), QStringLiteral("03||IE SP inválida")}},
        {Troca(L20, 3, QStringLiteral("110042490001")), {QStringLiteral("03|110042490001|IE SP inválida")}},
        // abroad: ISENTO passes, any other IE fails for EX
        {Troca(Troca(L20, 9, QStringLiteral("EX")), 3, QStringLiteral("ISENTO")), {}},
        {Troca(L20, 9, QStringLiteral("EX")), {QStringLiteral("03|110042490000|IE EX inválida")}},
        {Troca(Troca(Troca(Troca(L20, 5, QString()), 6, QString()), 7, QString()), 8, QString()),
         {QStringLiteral("05||Social requerida"), QStringLiteral("06||Endereço requerido"),
          QStringLiteral("07||Bairro requerido"), QStringLiteral("08||Município requerido")}},
        {Troca(Troca(L20, 9, QString()), 3, QStringLiteral("ISENTO")),
         {QStringLiteral("09||UF requerida"), QStringLiteral("09||UF Inválida")}},
        {Troca(Troca(L20, 9, QStringLiteral("XY")), 3, QStringLiteral("ISENTO")), {QStringLiteral("09|XY|UF Inválida")}},
        {Troca(L20, 10, QString()), {QStringLiteral("10||Cep requerido")}},
        {Troca(L20, 10, QStringLiteral("01001-000")), {QStringLiteral("10|01001-000|Conteúdo não numérico")}},
        {Troca(L20, 12, QStringLiteral("XYZ")), {QStringLiteral("12|XYZ|Categoria Inválida")}},
        // IEST and e-mail are not checked
        {Troca(Troca(L20, 4, QStringLiteral("ABC")), 11, QStringLiteral("x")), {}},
    });
}

// Each case replaces one field of L40. The month/year cases bound the year from 2001 up to the
// current year as this fixture runs it: 012001 passes and 012017 is rejected as later.
TEST_F(TRegistroTeste, Registro40)
{
    // A CPF with valid check digits. Changing its last digit to 4 gives the "CPF Inválido" cases
    // below.
    const QString cpf = QStringLiteral("52998224725");
    // The reported content is not always the raw text. "12-3" in field 9 is shown padded to
    // "0000012-3". An empty quantity is shown as "0", and quotes are dropped, so "1,5" is shown
    // without them. The column limits leave 13 integer digits for the quantity (16,3):
    // 9999999999999.5 passes and 10000000000000 fails. They leave 12 integer digits for the values
    // (14,2): 999999999999.99 passes and 1000000000000 fails. CFOP 1202 requires the ST base and
    // the ST tax, reported as 0.00 when missing, and 6667 requires a 24th field.
    Confere({
        {L40, {}},
        {ComCampos(L40, 22), {QStringLiteral("--|Registro|Qtd. Campos <> 24")}},
        {ComCampos(L40, 24) + QStringLiteral("XX"), {}},  // 24th field ignored unless 6667
        {ComCampos(L40, 25), {QStringLiteral("--|Registro|Qtd. Campos <> 24")}},
        // month of assessment
        {Troca(L40, 2, QStringLiteral("132016")), {QStringLiteral("02|132016|Mes Inválido (01 a 12)")}},
        {Troca(L40, 2, QStringLiteral("002016")), {QStringLiteral("02|002016|Mes Inválido (01 a 12)")}},
        {Troca(L40, 2, QStringLiteral("012000")), {QStringLiteral("02|012000|Ano Inválido (menor que 2001)")}},
        {Troca(L40, 2, QStringLiteral("012001")), {}},
        {Troca(L40, 2, QStringLiteral("012017")), {QStringLiteral("02|012017|Ano Inválido (maior que ano atual)")}},
        {Troca(L40, 2, QStringLiteral("0116")), {QStringLiteral("02|0116|Mes/Ano Inválido")}},
        {Troca(L40, 2, QStringLiteral("01A016")),
         {QStringLiteral("02|01A016|Conteúdo não numérico"), QStringLiteral("02|01A016|Mes/Ano Inválido")}},
        {Troca(L40, 2, QString()),
         {QStringLiteral("02||Mes/Ano de Apuração"), QStringLiteral("02||Mes/Ano Inválido")}},
        // counterpart
        {Troca(L40, 3, QString()), {QStringLiteral("03||CNPJ/CPF requerido "), QStringLiteral("03||CNPJ/CPF Inválido")}},
        {Troca(L40, 3, QStringLiteral("123456789012")), {QStringLiteral("03|123456789012|CNPJ/CPF Inválido")}},
        {Troca(L40, 3, QStringLiteral("11444777000162")), {QStringLiteral("03|11444777000162|CNPJ Inválido")}},
        {Troca(L40, 3, QStringLiteral("52998224724")), {QStringLiteral("03|52998224724|CPF Inválido")}},
        {Troca(L40, 3, cpf), {}},
        {Troca(L40, 4, QStringLiteral("ISENTO")), {}},
        {Troca(L40, 4, QString()), {QStringLiteral("04||IE requerida ou ISENTO"), QStringLiteral("04||IE SP inválida")}},
        {Troca(Troca(L40, 5, QStringLiteral("sp")), 4, QStringLiteral("ISENTO")), {}},
        {Troca(Troca(L40, 5, QString()), 4, QStringLiteral("ISENTO")),
         {QStringLiteral("05||UF requerida"), QStringLiteral("05||UF inválida ou requerida")}},
        // invoice
        {Troca(L40, 6, QStringLiteral("20160230")), {QStringLiteral("06|20160230|Data Inválida ou Requerida!")}},
        {Troca(L40, 6, QStringLiteral("201601151")), {}},
        {Troca(L40, 6, QString()), {QStringLiteral("06||Data Inválida ou Requerida!")}},
        {Troca(L40, 7, QString()), {QStringLiteral("07||Modelo requerido")}},
        {Troca(L40, 8, QString()), {}},
        {Troca(L40, 9, QStringLiteral("12-3")), {QStringLiteral("09|0000012-3|Conteúdo não numérico")}},
        // CFOP
        {Troca(L40, 10, QString()), {QStringLiteral("10||CFOP requerida")}},
        {Troca(L40, 10, QStringLiteral("9999")), {QStringLiteral("10|9999|CFOP inválido")}},
        {Troca(L40, 10, QStringLiteral("0000")), {}},
        {Troca(L40, 10, QStringLiteral("1663")), {QStringLiteral("10|1663|CFOP de Armazenamento inválido")}},
        {Troca(L40, 10, QStringLiteral("5102")), {}},
        // freight and carrier
        {Troca(L40, 11, QStringLiteral("0")), {}},
        {Troca(L40, 11, QStringLiteral("2")), {}},
        {Troca(L40, 11, QStringLiteral("3")), {QStringLiteral("11|3|Tipo do Frete inválido")}},
        {Troca(L40, 11, QStringLiteral("20")), {QStringLiteral("11|20|Tipo do Frete inválido")}},
        {Troca(L40, 11, QString()), {QStringLiteral("11||Tipo do Frete")}},
        {Troca(Troca(L40, 12, CNPJSP), 13, QStringLiteral("SP")), {}},
        {Troca(L40, 12, cpf), {}},
        {Troca(L40, 12, QStringLiteral("1234")), {QStringLiteral("12|1234|Tamanho CNPJ/CPF Inválido")}},
        {Troca(L40, 12, QStringLiteral("11444777000162")), {QStringLiteral("12|11444777000162|CNPJ Inválido")}},
        {Troca(L40, 12, QStringLiteral("52998224724")), {QStringLiteral("12|52998224724|CPF Inválido")}},
        {Troca(L40, 13, QStringLiteral("XX")), {QStringLiteral("13|XX|UF do frete Inválido")}},
        // product, quantity, value
        {Troca(L40, 17, QStringLiteral("22450")),
         {QStringLiteral("17|22450| Produto Inválido."), QStringLiteral("17|22450|Produto Inválido.")}},
        {Troca(L40, 17, QStringLiteral("99999")), {QStringLiteral("17|99999|Produto Inválido.")}},
        {Troca(L40, 17, QStringLiteral("621540")), {QStringLiteral("17|621540|Produto Inválido.")}},
        {Troca(L40, 17, QStringLiteral("6215A")),
         {QStringLiteral("17|6215A|Conteúdo não numérico"), QStringLiteral("17|6215A|Produto Inválido.")}},
        {Troca(L40, 17, QString()),
         {QStringLiteral("17||Código do Produto requerido"), QStringLiteral("17||Produto Inválido.")}},
        {Troca(L40, 18, QString()), {QStringLiteral("18|0| Quantidade do Produto requerida.")}},
        {Troca(L40, 18, QStringLiteral("0.000")), {QStringLiteral("18|0.000| Quantidade do Produto requerida.")}},
        {Troca(L40, 18, QStringLiteral("1.2.3")), {QStringLiteral("18|1.2.3|Conteúdo não numérico")}},
        {Troca(L40, 18, QStringLiteral(".")), {QStringLiteral("18|.|Conteúdo não numérico")}},
        {Troca(L40, 18, QStringLiteral("-5")), {QStringLiteral("18|-5|Conteúdo não numérico")}},
        {Troca(L40, 18, QStringLiteral("\"1,5\"")), {QStringLiteral("18|1,5|Conteúdo não numérico")}},
        {Troca(L40, 19, QStringLiteral("\"3.500,00\"")), {QStringLiteral("19|3.500,00|Conteúdo não numérico")}},
        {Troca(L40, 19, QString()), {}},
        // numbers beyond their columns (QTD 16,3; VLRPROD, VLRBCST, VLRICMSST 14,2)
        {Troca(L40, 18, QStringLiteral("99999999999999999999")),
         {QStringLiteral("18|99999999999999999999|Valor excede o tamanho do campo")}},
        {Troca(L40, 18, QStringLiteral("9999999999999.5")), {}},
        {Troca(L40, 18, QStringLiteral("10000000000000")),
         {QStringLiteral("18|10000000000000|Valor excede o tamanho do campo")}},
        {Troca(L40, 19, QStringLiteral("999999999999.99")), {}},
        {Troca(L40, 19, QStringLiteral("1000000000000")),
         {QStringLiteral("19|1000000000000|Valor excede o tamanho do campo")}},
        {Troca(Troca(L40, 22, QStringLiteral("99999999999999999999")), 23, QStringLiteral("1e3")),
         {QStringLiteral("22|99999999999999999999|Valor excede o tamanho do campo"),
          QStringLiteral("23|1e3|Conteúdo não numérico")}},
        {Troca(L40, 23, QStringLiteral("12345678901234")),
         {QStringLiteral("23|12345678901234|Valor excede o tamanho do campo")}},
        {Troca(L40, 20, QStringLiteral("ABC")), {}},  // read, then replaced by the derived value
        // information type and tax-substitution values
        {Troca(L40, 21, QStringLiteral("2")), {}},
        {Troca(L40, 21, QStringLiteral("3")), {QStringLiteral("21|3|Conteúdo inválido.")}},
        {Troca(L40, 21, QStringLiteral("A")),
         {QStringLiteral("21|A|Conteúdo não numérico"), QStringLiteral("21|A|Conteúdo inválido.")}},
        {Troca(L40, 21, QString()), {QStringLiteral("21||Conteúdo inválido.")}},
        {Troca(L40, 22, QStringLiteral("1..")), {QStringLiteral("22|1..|Conteúdo não numérico")}},
        {Troca(L40, 23, QStringLiteral("x")), {QStringLiteral("23|x|Conteúdo não numérico")}},
        {Troca(L40, 10, QStringLiteral("1202")),
         {QStringLiteral("22|0.00|Valor BC ST requerido."), QStringLiteral("23|0.00|Valor ICMS ST requerido.")}},
        {Troca(Troca(Troca(L40, 10, QStringLiteral("1202")), 22, QStringLiteral("100")), 23, QStringLiteral("18")), {}},
        // sale for consumption in another state
        {Troca(L40, 10, QStringLiteral("6667")), {QStringLiteral("24||UF de consumo requerida")}},
        {ComCampos(L40, 23) + QStringLiteral(",SP"), {}},
        {Troca(ComCampos(L40, 23) + QStringLiteral(",RJ"), 10, QStringLiteral("6667")), {}},
    });
}

// The rows kept in FVT carry a QTDGASA derived from the product code, the date and the quantity.
// For example, 64475 turns 1000 into 980, and 64483 turns 0.29 into 0.2842, which is the same
// factor of 0.98. Product 62154 gives 730 on 20160115 but 1000 on 20150101. Product 62103 gives 0.
TEST_F(TRegistroTeste, Registro40GuardaALinha)
{
    // One case: the product code for field 17, the date for field 6, the quantity for field 18,
    // and the QTDGASA the kept row should hold.
    struct TQtd {
        const char* Produto;
        const char* Data;
        const char* Qtd;
        double QtdGasA;
    };
    const TQtd casos[] = {
        {"64475", "20160115", "1000", 980},       {"62154", "20160115", "1000", 730},
        {"62154", "20150101", "1000", 1000},      // no share in force: the quantity
        {"62456", "20160115", "1000", 750},       {"62006", "20160115", "1000", 1000},
        {"64300", "20160115", "12.5", 12.5},      {"62103", "20160115", "1000", 0},
        {"64483", "20160115", "0.29", 0.2842},
    };
    QStringList linhas;
    // Each case is written into a copy of L40 with field 20 set to 555. The table above shows
    // field 20 is read and then replaced, so 555 never reaches the result.
    for (const TQtd& c : casos)
        linhas << Troca(Troca(Troca(Troca(L40, 17, QLatin1String(c.Produto)), 6, QLatin1String(c.Data)), 18,
                              QLatin1String(c.Qtd)),
                        20, QStringLiteral("555"));
    // Every line here is clean, so each is kept. The check below reads rows by index against the
    // cases, which relies on the rows keeping the input order.
    TClaReg& r = Critica(linhas, QStringLiteral("40"));
    ASSERT_EQ(r.FVT.RecordCount(), int(std::size(casos)));
    const int qtdgasa = r.FVT.FieldIndex(QStringLiteral("QTDGASA"));
    for (int i = 0; i < r.FVT.RecordCount(); ++i)
        EXPECT_DOUBLE_EQ(r.FVT.Numero(i, qtdgasa), casos[i].QtdGasA) << casos[i].Produto;
    EXPECT_EQ(r.FVT.Inteiro(0, 0), 2);  // NUMLINHA
    // NUMNF is kept left-padded with zeros to nine characters, the same padding the "12-3" report
    // shows.
    EXPECT_EQ(r.FVT.AsString(0, r.FVT.FieldIndex(QStringLiteral("NUMNF"))), QStringLiteral("000000123"));
    // FQtdReg counts the type-40 lines read. Here it equals the number of rows only because no
    // line was rejected.
    EXPECT_EQ(r.FQtdReg, int(std::size(casos)));

    // Lines that are reported but not kept: a storage CFOP, a number that is
    // none, an empty information type; a 24th field kept with 6667 only.
    TClaReg& r2 = Critica({Troca(L40, 10, QStringLiteral("1663")), Troca(L40, 19, QStringLiteral("1.2.3")),
                           Troca(L40, 21, QString()), Troca(L40, 23, QStringLiteral("-1")),
                           ComCampos(L40, 23) + QStringLiteral(",SP"),
                           Troca(ComCampos(L40, 23) + QStringLiteral(",RJ"), 10, QStringLiteral("6667"))},
                          QStringLiteral("40"));
    // Only the last two lines are kept. The first four draw irregularities: storage CFOP 1663,
    // "1.2.3", an empty information type and "-1". FQtdReg still counts all six lines.
    ASSERT_EQ(r2.FVT.RecordCount(), 2);
    EXPECT_EQ(r2.FQtdReg, 6);
    // In the first kept row the CFOP is not 6667, so its 24th field "SP" is dropped and UFCONSUMO
    // stays empty. The second row, with CFOP 6667, keeps "RJ".
    const int ufc = r2.FVT.FieldIndex(QStringLiteral("UFCONSUMO"));
    EXPECT_EQ(r2.FVT.AsString(0, ufc), QString());
    EXPECT_EQ(r2.FVT.AsString(1, ufc), QStringLiteral("RJ"));
}

TEST_F(TRegistroTeste, Registro90)
{
    // Writes a two-line file (L10 and a trailer built from the given pairs). A new TImportacaoCTB
    // is built on each call, so no totals carry over from the previous call. The records are
    // created and the file is checked before record 90 is fetched and cast.
    auto totais = [this](const QString& pares) {
        GravaArquivo({L10, QStringLiteral("90,") + CNPJInf + u',' + pares});
        FImp = std::make_unique<TImportacaoCTB>(Param);
        FImp->CriaRegistros();
        FImp->CriticaArquivo();
        return static_cast<TclaReg90*>(FImp->Registro(QStringLiteral("90")));
    };
    // Read as type,count pairs: 10→1, 20→5, 45→100, 90→1 and 99→107, where 99 supplies FTotal.
    TclaReg90* r = totais(QStringLiteral("10,1,20,5,45,100,90,1,99,107"));
    EXPECT_EQ(r->FTot10, 1);
    EXPECT_EQ(r->FTot20, 5);
    EXPECT_EQ(r->FTot45, 100);
    EXPECT_EQ(r->FTot90, 1);
    EXPECT_EQ(r->FTotal, 107);

    // Pairs of the same type add up, so 45 gives 10+5 = 15. Both 99,2 and 98,4 feed FTotal, and
    // 98,4 comes later.
    r = totais(QStringLiteral("45,10,45,5,46,3,99,2,98,4,1"));
    EXPECT_EQ(r->FTot45, 15);
    EXPECT_EQ(r->FTot46, 3);
    EXPECT_EQ(r->FTotal, 4);  // the last such pair wins
    EXPECT_EQ(r->FTot90, 1);  // a lone number counts type-90 lines

    // "4A" is not a type, so its count 2 goes nowhere. "40" has an empty count and is taken as a
    // lone number, which gives FTot90 = 40. "47,X" leaves FTot47 at 0, and the pairing still
    // reaches "10,1".
    r = totais(QStringLiteral("4A,2,40,,47,X,10,1"));
    EXPECT_EQ(r->FTot40, 0);
    EXPECT_EQ(r->FTot90, 40);  // a type whose count is empty is a lone number
    EXPECT_EQ(r->FTot47, 0);
    EXPECT_EQ(r->FTot10, 1);

    // Fields after position 40 are ignored.
    QString pares;
    // With "90" and the CNPJ in fields 1 and 2, 19 pairs fill fields 3 to 40. The 20th pair lands
    // in fields 41 and 42, so FTot10 stays at 19.
    for (int i = 0; i < 19; ++i)
        pares += QStringLiteral("10,1,");
    r = totais(pares + QStringLiteral("10,1"));
    EXPECT_EQ(r->FTot10, 19);

    // The trailer's CNPJ is checked, not compared with the informant's.
    Importa({L10, QStringLiteral("90,11222333000180,10,1,90,1,99,2")});
    // 11222333000180 is L10's CNPJ with its last digit changed, and it draws only "CNPJ Inválido".
    // CNPJSP below is another valid CNPJ and draws nothing.
    EXPECT_EQ(Resumos(), QStringList {QStringLiteral("02|11222333000180|CNPJ Inválido")});
    Importa({L10, QStringLiteral("90,,10,1,90,1,99,2")});
    EXPECT_EQ(Resumos(), (QStringList {QStringLiteral("02||CNPJ/MF requerido "), QStringLiteral("02||CNPJ Inválido")}));
    Importa({L10, QStringLiteral("90,%1,10,1,90,1,99,2").arg(CNPJSP)});
    EXPECT_EQ(Resumos(), QStringList {});
    // A count too large for a line count is reported, and the critique goes on.
    Importa({L10, QStringLiteral("90,%1,10,1,40,99999999999,90,1,99,2").arg(CNPJInf)});
    // The oversized count is the sixth field, the one following "40". The other counts still agree
    // with the two-line file (one 10, one 90, total 2), so nothing else is reported.
    EXPECT_EQ(Resumos(), QStringList {QStringLiteral("06|99999999999|Conteúdo inválido.")});
}
