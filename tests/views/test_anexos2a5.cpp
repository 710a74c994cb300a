// The views of annexes II, III, IV and V on instances written from compact
// tables: annex II's client operations subtracted per destinatário, annex III
// in both layouts, the receipts and carriers of annex IV, the tax summary of
// annex V, titles by product and page breaks; then the road from the menu to
// one PDF of each.

#include "AnexoTeste.h"
#include "QNClaViewAnexo.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Four fourteen-digit CNPJs that play every party in the instances; the views print them
// formatted, as D4 appears as 44.444.444/0001-44 in the annex II test.
const QString D1 = QStringLiteral("12345678000195"), D2 = QStringLiteral("22222222000191"),
              D3 = QStringLiteral("33333333000100"), D4 = QStringLiteral("44444444000144");

// The text at a 1-based column, trimmed.
QString Em(const QString& linha, int coluna, int largura) { return linha.mid(coluna - 1, largura).trimmed(); }

// Each helper writes rows under one (mesAno, id) pair, so tests that build several instances give
// each a different id, or a different period for annex III, and read them back independently.
class Anexos2a5 : public TAnexoTeste {
protected:
    // The header has to be loaded before Execute so the view finds the instance to print. An empty
    // Roteiro means the view logged nothing, and on failure the last entry is streamed. The
    // capture returned is the newest one, which is why tests may also read Captura.Ultimo() after
    // a call.
    const TCapturaRel& Mostra(const QString& codigo, const QString& mesAno, const QString& id)
    {
        CarregaHeader(mesAno, id);
        TClaViewAnexo::Execute(codigo);
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
        return Captura.Ultimo();
    }
    // Writes one party row into an H table with a fixed address; the padded " AV BRASIL, 10 "
    // checks that the view does not depend on trimmed input.
    static void Parte(const QString& tabela, const QString& mesAno, const QString& id, const QString& cnpj,
                      const QString& ie, const QString& uf, const QString& razao)
    {
        Insere(tabela, mesAno, id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"RAZSOCIAL", razao}, {"ENDERECO", " AV BRASIL, 10 "},
                {"MUNICIPIO", "RIO DE JANEIRO"}, {"CEP", "20040002"}});
    }

    // ---- annex II: GSL to RJ. D1 with two invoices and two client
    // operations, D2 with client operations only, D3 with an invoice only,
    // D4 with a client operation and no row in H.
    static void NotaA2(const QString& id, const QString& cnpj, const QString& numero, double qtd, double qtdA,
                       double bc, double icms, const QString& frete, const QString& destinacao)
    {
        // Invoices differ only in the arguments; the date, CFOP 6652 and plates are fixed. PLACA3
        // is empty, so the carrier test expects exactly "ABC1234  DEF5678" from column 85.
        Insere("TBA2Q2D", "082016", id,
               {{"CNPJ", cnpj},         {"IE", "ISENTO"},       {"UF", "RJ"},
                {"NUMNF", numero},      {"MODELO", "55"},       {"SERIE", "1"},
                {"DTEMISSAO", TValor(QDate(2016, 8, 5))},       {"CFOP", "6652"},
                {"PRODUTO", "GSL"},     {"QTD", qtd},           {"QTDGASA", qtdA},
                {"VLRPARTIDA", 2.1234}, {"VLRBCST", bc},        {"ALIQICMS", 18},
                {"VLRICMSST", icms},    {"TIPOFRETE", frete},   {"DESTINACAO", destinacao},
                {"PLACA1", "ABC1234"},  {"PLACA2", "DEF5678"},  {"PLACA3", ""}});
    }
    // A client operation carries its own CNPJ but no invoice data. The view subtracts these from
    // the destinatário with the same CNPJ.
    static void OpeCli(const QString& id, const QString& cnpj, double qtd, double qtdA, double bc, double icms)
    {
        Insere("TBA2OPECLI", "082016", id,
               {{"CNPJ", cnpj}, {"IE", "ISENTO"}, {"UF", "RJ"}, {"UFDEST", "RJ"}, {"PRODUTO", "GSL"}, {"QTD", qtd},
                {"QTDGASA", qtdA}, {"VLRBCST", bc}, {"VLRICMSST", icms}});
    }
    // The default product GSL yields the expected file. Other products only change the column
    // captions checked in the carrier test.
    static void InstanciaA2(const QString& id, const QString& produto = "GSL")
    {
        InsereHeader({"082016", id, "2", produto, "RJ"});
        Parte("TBA2Q2H", "082016", id, D1, "ISENTO", "RJ", "POSTO UM LTDA");
        Parte("TBA2Q2H", "082016", id, D2, "ISENTO", "RJ", "POSTO DOIS LTDA");
        Parte("TBA2Q2H", "082016", id, D3, "ISENTO", "RJ", "POSTO TRES LTDA");
        // D1's invoices sum to 15000.5 in quantity (10000 + 5000.5) and 9450.32 in ICMS; its
        // client operations below sum to 4000.25 (3000 + 1000.25), which gives the net 11000.25
        // expected in the totals test.
        NotaA2(id, D1, "101", 10000, 7300, 35000, 6300, "2", "1");
        // Freight "0" and destination "4" are the cases the carrier test expects to print as
        // "1-CIF" with an empty destination.
        NotaA2(id, D1, "102", 5000.5, 3650.37, 17501.75, 3150.32, "0", "4");
        // Empty freight is expected to print as "1-CIF", like "0".
        NotaA2(id, D3, "7", 2000, 1460, 7000, 1260, "", "3");
        OpeCli(id, D1, 3000, 2190, 10500, 1890);
        OpeCli(id, D1, 1000.25, 730.18, 3500.88, 630.16);
        OpeCli(id, D2, 800, 584, 2800, 504);
        // D4 has no row in TBA2Q2H, so its block is printed after the three listed destinatários
        // with blank labels. Its 100 still counts in the period's client operations: 4000.25 + 800
        // + 100 = 4900.25.
        OpeCli(id, D4, 100, 73, 350, 63);
    }

    // ---- annex III: two own operations, one by a client, one of another
    // quadro; the parties and the result.
    static void InstanciaA3(const QString& mesAno, const QString& id, bool comLinhas = true)
    {
        InsereHeader({mesAno, id, "3", "GSL", "RJ"});
        // With comLinhas false only the header exists, which is what Anexo3SemLinhas needs for the
        // empty parties and zero totals.
        if (!comLinhas)
            return;
        // The spaces around " NITEROI " and " RUA A, 1 " are padding the view has to cope with.
        Insere("TBA3Q23", mesAno, id,
               {{"CNPJDEST", D3}, {"IEDEST", "ISENTO"}, {"RZDEST", "DISTRIBUIDORA RIO SA"}, {"ENDDEST", " RUA A, 1 "},
                {"MUNDEST", " NITEROI "}, {"UFDEST", "RJ"}, {"CEPDEST", "24020000"}, {"CNPJFOR", D1},
                {"IEFOR", "ISENTO"}, {"RZFOR", "REFINARIA PAULISTA SA"}, {"ENDFOR", "AV B, 2"}, {"MUNFOR", "PAULINIA"},
                {"UFFOR", "SP"}, {"CEPFOR", "13140000"}});
        // Quadro "1" rows are own operations with an empty CNPJ, "2" rows are operations by a
        // client, and any other quadro is expected to be left out of the printout.
        auto linha = [&](const char* quadro, const QString& cnpj, double prop, double total, double qtdProp,
                         double qtdA, double bc, double bio, double cob, double dev) {
            Insere("TBA3Q4", mesAno, id,
                   {{"QUADRO", quadro}, {"CNPJ", cnpj}, {"PRODUTO", "GSL"}, {"PROPORCAO", prop}, {"QTDTOTAL", total},
                    {"QTDPROP", qtdProp}, {"QTDGASA", qtdA}, {"VLRMED", 3.5}, {"VLRBCST", bc}, {"ALIQICMS", 18},
                    {"VLRICMSBIO", bio}, {"VLRICMSCOB", cob}, {"VLRICMSDEV", dev}});
        };
        // The two own rows give the Soma of 4.1: charged 3780.45 + 2520.30 = 6300.75 and due
        // 4200.10 + 2800.07 = 7000.17. Their biofuel ICMS would sum to 166.66, which the test
        // expects never to appear.
        linha("1", "", 60, 10000, 6000, 4380, 21000, 111.11, 3780.45, 4200.10);
        linha("1", "", 40, 10000, 4000, 2920, 14000, 55.55, 2520.30, 2800.07);
        linha("2", D2, 100, 500, 500, 365, 1750, 9.99, 315.25, 350.33);
        // The 999.99 of this quadro "3" row is a marker: the test checks it appears nowhere in the
        // text.
        linha("3", D4, 100, 1, 1, 1, 1, 1, 999.99, 999.99);
        // VLR51 and VLR52 equal the period totals of 4.1 plus 4.2: 6300.75 + 315.25 = 6616 and
        // 7000.17 + 350.33 = 7350.5. The negative VLR57 checks sign formatting in quadro 5.
        Insere("TBA3Q5", mesAno, id,
               {{"VLR51", 6616}, {"VLR52", 7350.5}, {"VLR53", 734.5}, {"VLR54", 0}, {"VLR55", 1.11}, {"VLR56", 2.22},
                {"VLR57", -1.11}, {"VLR58", 3.33}, {"VLR59", 4.44}});
    }

    // ---- annex IV: D1 with two receipts, D2 without, D3 with one.
    static void NotaA4(const QString& id, const QString& cnpj, const QString& numero, double qtd, double unit,
                       double ope, double icms, const QString& frete)
    {
        // VLRBCST is set to the operation value, so the two columns carry the same sums in the
        // totals test. PLACA2 is empty, so the plates print with a gap: "AAA1111
        // CCC3333".
        Insere("TBA4Q2D", "082016", id,
               {{"CNPJ", cnpj},       {"IE", "ISENTO"},   {"UF", "SP"},     {"NUMNF", numero},
                {"MODELO", "55"},     {"SERIE", "2"},     {"DTEMISSAO", TValor(QDate(2016, 8, 9))},
                {"CFOP", "2652"},     {"QTD", qtd},       {"VLRUNIT", unit}, {"VLROPE", ope},
                {"VLRBCST", ope},     {"ALIQICMS", 12},   {"VLRICMSST", icms}, {"TIPOFRETE", frete},
                {"PLACA1", "AAA1111"}, {"PLACA2", ""},    {"PLACA3", "CCC3333"}});
    }
    static void InstanciaA4(const QString& id, const QString& produto = "AEA")
    {
        InsereHeader({.MesAno = "082016", .ID = id, .Anexo = "4", .Produto = produto, .UFOrigem = "SP"});
        Parte("TBA4Q2H", "082016", id, D1, "ISENTO", "SP", "USINA UM SA");
        Parte("TBA4Q2H", "082016", id, D2, "ISENTO", "SP", "USINA DOIS SA");
        Parte("TBA4Q2H", "082016", id, D3, "ISENTO", "SP", "USINA TRES SA");
        // D1's receipts sum to 45000.5 (30000 + 15000.5), 113797.25 (76296 + 37501.25) and
        // 13655.67 in ICMS (9155.52 + 4500.15). Freight "1" is expected as CIF and "2" as FOB.
        NotaA4(id, D1, "10", 30000, 2.5432, 76296, 9155.52, "1");
        NotaA4(id, D1, "11", 15000.5, 2.5, 37501.25, 4500.15, "2");
        // Here empty freight is expected to print as FOB, unlike annex II, where it gives "1-CIF".
        // D2 gets no receipt, which checks the zero total.
        NotaA4(id, D3, "5", 1000, 2.6, 2600, 312, "");
    }

    // ---- annex V: two own rows, one by a client, one of another quadro.
    static void InstanciaA5(const QString& id, const QString& produto = "AEA")
    {
        // Annex V is the only instance with a destination state; the test reads it back as cell
        // "*MG".
        InsereHeader({.MesAno = "082016", .ID = id, .Anexo = "5", .Produto = produto, .UFDestino = "MG",
                      .UFOrigem = "SP"});
        Insere("TBA5Q23", "082016", id,
               {{"CNPJDEST", D3}, {"IEDEST", "ISENTO"}, {"RZDEST", "DISTRIBUIDORA MG SA"}, {"ENDDEST", "RUA C, 3"},
                {"MUNDEST", "CONTAGEM"}, {"UFDEST", "MG"}, {"CEPDEST", "32010000"}, {"CNPJFOR", D1},
                {"IEFOR", "ISENTO"}, {"RZFOR", "USINA UM SA"}, {"ENDFOR", "ROD SP 1"}, {"MUNFOR", "SERTAOZINHO"},
                {"UFFOR", "SP"}, {"CEPFOR", "14160000"}});
        auto linha = [&](const char* quadro, const QString& cnpj, double prop, double total, double qtdProp, double bc,
                         double icms) {
            Insere("TBA5Q4", "082016", id,
                   {{"QUADRO", quadro}, {"UFEMITENTE", "SP"}, {"CNPJ", cnpj}, {"IE", "ISENTO"}, {"UF", "SP"},
                    {"PROPORCAO", prop}, {"QTDTOTAL", total}, {"QTDPROP", qtdProp}, {"VLRBC", bc}, {"ALIQICMS", 12},
                    {"VLRICMS", icms}});
        };
        // The two own rows sum to 9000.12 + 3000.04 = 12000.16 in ICMS, the first SOMA the test
        // expects.
        linha("1", D1, 75, 40000, 30000, 75000, 9000.12);
        linha("1", D3, 25, 40000, 10000, 25000, 3000.04);
        linha("2", D2, 100, 1000, 1000, 1254.17, 150.5);
        // The quadro "9" row and its 7777 must stay out of the printout.
        linha("9", D4, 100, 1, 1, 1, 7777);
        // VLR51 is the period total 12000.16 + 150.5 = 12150.66, so quadro 5 and the SOMA lines
        // agree.
        Insere("TBA5Q5", "082016", id, {{"VLR51", 12150.66}, {"VLR52", 333.33}});
    }
};

} // namespace

// ---------------------------------------------------------------- annex II

TEST_F(Anexos2a5, Anexo2IgualAoArquivoEsperado)
{
    InstanciaA2("0003");
    // Runs the view for annex code "2" on the instance just written; the cells checked next come
    // after the comparison with the expected file.
    const TCapturaRel& r = Mostra("2", "082016", "0003");
    ComparaEsperado(r, "anexo2_gsl.txt");
    EXPECT_EQ(r.Celula(1, 68), "*RJ");
    EXPECT_EQ(r.Celula(1, 91), "*GSL GASOLINA");
    EXPECT_EQ(r.Celula(3, 89), "*DISTRIBUIDOR");
}

// D1 checks netting, D2 a destinatário with client operations only, D3 one with invoices only, and
// D4 client operations with no party row. The last three lines are the period totals.
TEST_F(Anexos2a5, Anexo2SubtraiAsOperacoesDeClientesPorDestinatario)
{
    InstanciaA2("0003");
    const TCapturaRel& r = Mostra("2", "082016", "0003");
    const QStringList t = r.Texto();
    // quantity, quantity A, tax base and ICMS of each totals line, in order
    auto valores = [](const QString& l) {
        // The columns of the totals lines: quantity at 44, quantity A at 62, tax base at 95 and
        // ICMS at 122, all 1-based.
        return QStringList{Em(l, 44, 15), Em(l, 62, 15), Em(l, 95, 14), Em(l, 122, 14)}.join(u' ');
    };
    QStringList obtidas;
    for (const QString& l : t)
        if (l.startsWith("Sub-Total") || l.startsWith("(-) Opera") || l.startsWith("Total d"))
            obtidas << l.left(9) + u' ' + valores(l);
    const QStringList esperadas = {
        // D1: its invoices, its two client operations summed, the net
        "Sub-Total 15.000,500 10.950,370 52.501,75 9.450,32",
        "(-) Opera 4.000,250 2.920,180 14.000,88 2.520,16",
        "Total do  11.000,250 8.030,190 38.500,87 6.930,16",
        // D2: client operations only
        "Sub-Total 0,000 0,000 0,00 0,00",
        "(-) Opera 800,000 584,000 2.800,00 504,00",
        "Total do  -800,000 -584,000 -2.800,00 -504,00",
        // D3: invoices only
        "Sub-Total 2.000,000 1.460,000 7.000,00 1.260,00",
        "(-) Opera 0,000 0,000 0,00 0,00",
        "Total do  2.000,000 1.460,000 7.000,00 1.260,00",
        // D4: no row in H, printed after the last destinatário
        "Sub-Total 0,000 0,000 0,00 0,00",
        "(-) Opera 100,000 73,000 350,00 63,00",
        "Total do  -100,000 -73,000 -350,00 -63,00",
        // the period: every client operation once
        "Sub-Total 17.000,500 12.410,370 59.501,75 10.710,32",
        "(-) Opera 4.900,250 3.577,180 17.150,88 3.087,16",
        "Total das 12.100,250 8.833,190 42.350,87 7.623,16",
    };
    EXPECT_EQ(obtidas, esperadas);
    // D4's block has the labels alone, and the period totals follow it
    const int d4 = t.indexOf("CNPJ........: 44.444.444/0001-44       Inscrição Estadual: ISENTO");
    ASSERT_GE(d4, 0);
    EXPECT_EQ(t[d4 + 1], "Razão Social: ");
    EXPECT_GT(r.IndiceInicio("Totais do Período "), d4);
}

TEST_F(Anexos2a5, Anexo2TransportadorFreteDestinacaoELegendas)
{
    InstanciaA2("0003");
    const TCapturaRel& r = Mostra("2", "082016", "0003");
    const QStringList t = r.Texto();
    const struct {
        const char *Nota, *Frete, *Destinacao;
    } casos[] = {
        {"101", "2-FOB", "1-Remessa para comercialização"},
        {"102", "1-CIF", ""},  // freight "0", destination "4"
        {"7", "1-CIF", "3-Remessa para consumo"},  // freight empty
    };
    // The search for each invoice starts here so that the invoice rows of the quadro 1 list above
    // are not matched.
    const int q2 = r.Indice("QUADRO 2 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO - Transportador");
    ASSERT_GT(q2, 0);
    for (const auto& c : casos) {
        int i = q2;
        // Rows start with the invoice number padded to ten characters and a bar, so "7" cannot
        // match a number that merely begins with 7.
        while (i < t.size() && !t[i].startsWith(QString::fromLatin1(c.Nota).leftJustified(10) + "|"))
            ++i;
        ASSERT_LT(i, t.size()) << c.Nota;
        EXPECT_EQ(Em(t[i], 44, 5), c.Frete);
        EXPECT_EQ(Em(t[i], 52, 31), QString::fromUtf8(c.Destinacao));
        EXPECT_EQ(t[i].mid(84).trimmed(), "ABC1234  DEF5678");
    }
    // quadro 1's column caption by product; the period totals leave GSP out
    const struct {
        const char *Produto, *Q1, *Periodo;
    } legendas[] = {
        {"GSL", " Qtd.Gasolina A  ", " Qtd.Gasolina A  "},
        {"GSP", " Qtd.Gas.Premium ", "/////////////////"},
        {"DSL", "      Qtd. DIESEL", "      Qtd. DIESEL"},
        {"DSM", "/////////////////", "/////////////////"},
    };
    // The counter gives ids 0011 to 0014, one instance per product, kept apart from instance 0003.
    int id = 10;
    for (const auto& l : legendas) {
        const QString i = QString::number(++id).rightJustified(4, '0');
        InstanciaA2(i, l.Produto);
        const TCapturaRel& p = Mostra("2", "082016", i);
        // The heading must be 135 characters wide. The 17 characters from index 60 are the
        // quantity A caption, and slashes mark a product with no such column.
        const QString cab = p.Texto()[p.IndiceInicio("Nro.NF    | Mod | SE |   Data     | CFOP | Qtd.Comb")];
        EXPECT_EQ(cab.size(), 135);
        EXPECT_EQ(cab.mid(60, 17), l.Q1) << l.Produto;
        // The period totals use the same column. GSP gets slashes here although quadro 1 has its
        // own caption.
        EXPECT_EQ(p.Texto()[p.IndiceInicio("Totais do Período")].mid(60, 17), l.Periodo) << l.Produto;
    }
}

TEST_F(Anexos2a5, Anexo2SemLinhasSoOsTotaisDoPeriodo)
{
    // Only the header is written: no party, invoice or client operation.
    InsereHeader({"082016", "0009", "2", "GSL", "RJ"});
    const TCapturaRel& r = Mostra("2", "082016", "0009");
    const QStringList t = r.Texto();
    // With no rows no quadro is printed at all, yet the period total reads zero and the
    // declaration still follows.
    EXPECT_EQ(r.IndiceInicio("QUADRO"), -1);
    EXPECT_EQ(Em(t[r.IndiceInicio("Total das Operações no período")], 122, 14), "0,00");
    EXPECT_GE(r.IndiceInicio("Declaro"), 0);
}

// ---------------------------------------------------------------- annex III

TEST_F(Anexos2a5, Anexo3NasDuasVersoesIgualAosArquivosEsperados)
{
    // The two periods select the two layouts compared against anexo3_ver1 and anexo3_ver2.
    InstanciaA3("072016", "0004");
    InstanciaA3("082016", "0005");
    ComparaEsperado(Mostra("3", "072016", "0004"), "anexo3_ver1.txt");
    ComparaEsperado(Mostra("3", "082016", "0005"), "anexo3_ver2.txt");
    // Captura.Ultimo() is now the 082016 capture, the second layout.
    EXPECT_EQ(Captura.Ultimo().Celula(2, 46), "Inscrição Estadual:");
    // an exempt party keeps "ISENTO"
    EXPECT_GE(Captura.Ultimo().Indice("CNPJ: 33.333.333/0001-00               Inscrição Estadual: ISENTO"), 0);
    EXPECT_EQ(Captura.Ultimo().Celula(1, 66), "*RJ");
}

TEST_F(Anexos2a5, Anexo3DiferencasEntreAsVersoes)
{
    InstanciaA3("072016", "0004");
    InstanciaA3("082016", "0005");
    // The per-layout geometry: rule widths of 4.1 and 4.2, the columns of charged and due ICMS in
    // each part, the value column of quadro 5, whether biofuel ICMS is printed, and whether 4.2
    // opens a page.
    const struct {
        const char* MesAno;
        const char* ID;
        int Regra41, Regra42;
        int Cob41, Dev41, Cob42, Dev42;  // value columns of the charged and due ICMS
        int Coluna5;
        bool Bio, NovaPagina42;
        const char* Rotulo51;
    } casos[] = {
        {"072016", "0004", 146, 146, 116, 133, 120, 134, 71, false, false,
         "5.1 IMPOSTO COBRADO EM FAVOR DE UNIDADE FEDERADA DE ORIGEM..........."},
        {"082016", "0005", 151, 152, 123, 138, 127, 140, 87, true, true,
         "5.1 IMPOSTO COBRADO EM FAVOR DA UNIDADE FEDERADA DE ORIGEM (DISPONÍVEL PARA REPASSE)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.MesAno);
        const TCapturaRel& r = Mostra("3", c.MesAno, c.ID);
        const QStringList t = r.Texto();
        // In the layout with biofuel ICMS the 4.1 title line is padded to 151 characters, so the
        // search looks for the padded form.
        const int q41 = r.Indice(c.Bio ? QString("QUADRO 4.1 OPERAÇÕES PRÓPRIAS").leftJustified(151)
                                       : QString("QUADRO 4.1 OPERAÇÕES PRÓPRIAS"));
        ASSERT_GT(q41, 0);
        EXPECT_EQ(t[q41 + 1], Regra(c.Regra41));
        // three heading lines of the rule's width, then the own operations
        for (int i = 2; i <= 4; ++i)
            EXPECT_EQ(t[q41 + i].size(), c.Regra41) << t[q41 + i].toStdString();
        // The title, a rule, three heading lines and one more line come first, so the first own
        // operation is six lines below the title.
        const QString l1 = t[q41 + 6];
        EXPECT_TRUE(l1.startsWith("GASOLINA")) << l1.toStdString();
        EXPECT_EQ(Em(l1, 13, 10), "60,000000");
        EXPECT_EQ(Em(l1, c.Cob41, 14), "3.780,45");
        EXPECT_EQ(Em(l1, c.Dev41, 14), "4.200,10");
        // The 111.11 of biofuel ICMS shows in the row only in the second layout.
        EXPECT_EQ(l1.contains("111,11"), c.Bio);
        // Soma of 4.1: the two own rows; the biofuel ICMS is not summed
        const QString soma41 = t[q41 + 9];
        EXPECT_TRUE(soma41.startsWith("Soma ")) << soma41.toStdString();
        EXPECT_EQ(Em(soma41, c.Cob41, 14), "6.300,75");
        EXPECT_EQ(Em(soma41, c.Dev41, 14), "7.000,17");
        EXPECT_FALSE(soma41.contains("166,66"));
        const int nota = r.IndiceInicio("(*)  ICMS BIOCOMBUSTÍVEL");
        // The footnote sits two lines below the Soma in the second layout and is absent in the
        // first. The filter below expects two such notes there.
        EXPECT_EQ(nota, c.Bio ? q41 + 11 : -1);
        EXPECT_EQ(t.filter(QRegularExpression("^\\(\\*\\)  ICMS BIO")).size(), c.Bio ? 2 : 0);

        // 4.2: the client row, its Soma, the period total
        const int q42 = r.IndiceInicio("QUADRO 4.2 OPERAÇÕES REALIZADAS POR CLIENTES DO EMITENTE");
        // The 4.2 title line is as wide as its rule.
        EXPECT_EQ(t[q42].size(), c.Regra42);
        EXPECT_EQ(t[q42 + 1], Regra(c.Regra42));
        const QString cliente = t[q42 + 6];
        EXPECT_TRUE(cliente.startsWith("22.222.222/0001-91")) << cliente.toStdString();
        EXPECT_EQ(Em(cliente, c.Cob42, 12), "315,25");
        EXPECT_EQ(Em(cliente, c.Dev42, 13), "350,33");
        // The client row is followed by its Soma two lines down and the period total four lines
        // down; the total equals VLR51 and VLR52 of the instance.
        const QString soma42 = t[q42 + 8], total = t[q42 + 10];
        EXPECT_EQ(Em(soma42, c.Cob42, 12), "315,25");
        EXPECT_EQ(Em(soma42, c.Dev42, 13), "350,33");
        EXPECT_TRUE(total.startsWith("Total do Período")) << total.toStdString();
        EXPECT_EQ(Em(total, c.Cob42, 12), "6.616,00");
        EXPECT_EQ(Em(total, c.Dev42, 13), "7.350,50");
        // the row of quadro "3" is printed in neither part
        EXPECT_FALSE(r.Texto().join(u'\n').contains("999,99"));
        // 4.2 opens a page in the second layout only
        const QList<QStringList> paginas = r.PorPagina();
        bool abrePagina = false;
        for (const QStringList& p : paginas)
            abrePagina |= p.size() > 1 && p[1].startsWith("QUADRO 4.2");
        EXPECT_EQ(abrePagina, c.NovaPagina42);

        // quadro 5: nine labels with their values at the layout's column
        const int q5 = r.IndiceInicio(QString::fromUtf8(c.Rotulo51));
        ASSERT_GT(q5, 0);
        EXPECT_EQ(Em(t[q5], c.Coluna5, 14), "6.616,00");
        // The line is Coluna5 + 13 long, so the value ends the line: 71 + 13 = 84 in the first
        // layout and 87 + 13 = 100 in the second, the widths of the rules that close quadro 5.
        EXPECT_EQ(t[q5].size(), c.Coluna5 + 13);
        // Six lines below 5.1 is the -1.11 of VLR57, and eight lines below is the 4.44 of VLR59.
        EXPECT_EQ(Em(t[q5 + 6], c.Coluna5, 14), "-1,11");
        EXPECT_EQ(Em(t[q5 + 8], c.Coluna5, 14), "4,44");
        EXPECT_EQ(t[q5 + 9], Regra(c.Coluna5 == 71 ? 84 : 100));
    }
}

TEST_F(Anexos2a5, Anexo3SemLinhas)
{
    // Period 082016 gives the second layout with only a header.
    InstanciaA3("082016", "0006", false);
    const TCapturaRel& r = Mostra("3", "082016", "0006");
    const QStringList t = r.Texto();
    // the parties' labels alone
    EXPECT_EQ(t.filter(QRegularExpression("^CNPJ: +Inscrição Estadual: $")).size(), 2);
    // 4.1: titles and heading, no Soma; 4.2: zero Soma and period total
    EXPECT_EQ(t.filter(QRegularExpression("^Soma ")).size(), 1);
    const QString total = t[r.IndiceInicio("Total do Período")];
    EXPECT_EQ(Em(total, 127, 12), "0,00");
    EXPECT_EQ(Em(total, 140, 13), "0,00");
    // With 4.1 empty only one biofuel footnote remains.
    EXPECT_EQ(t.filter(QRegularExpression("^\\(\\*\\)  ICMS BIO")).size(), 1);
    // quadro 5: title and rules only
    const int q5 = r.Indice("QUADRO 5 RESULTADO DA APURAÇÃO");
    EXPECT_EQ(t[q5 + 1], Regra(100));
    EXPECT_EQ(t[q5 + 2], Regra(100));
    // After quadro 5's title and two rules comes either an empty line or a dashed line, and no
    // value lines.
    EXPECT_TRUE(t[q5 + 3].isEmpty() || t[q5 + 3].startsWith("------------------------"));
}

// ---------------------------------------------------------------- annexes IV and V

TEST_F(Anexos2a5, Anexos4e5IguaisAosArquivosEsperados)
{
    // The ids 0007 and 0008 are the same instances the menu test prints to PDF.
    InstanciaA4("0007");
    InstanciaA5("0008");
    ComparaEsperado(Mostra("4", "082016", "0007"), "anexo4_aea.txt");
    EXPECT_EQ(Captura.Ultimo().Celula(1, 60), "*SP");
    EXPECT_EQ(Captura.Ultimo().Celula(2, 40), "Inscrição Estadual:");
    ComparaEsperado(Mostra("5", "082016", "0008"), "anexo5_aea.txt");
    EXPECT_EQ(Captura.Ultimo().Celula(1, 87), "*MG");
    EXPECT_EQ(Captura.Ultimo().Celula(2, 36), "Inscrição Estadual:");
}

// AEA and B00 each yield exactly one /TITLE command per annex with the text shown, and GSL yields
// none.
TEST_F(Anexos2a5, Anexos4e5TituloPeloProduto)
{
    const struct {
        const char *Produto, *Titulo4, *Titulo5;
    } casos[] = {
        {"AEA",
         "ANEXO IV - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL RECEBIDO POR DISTRIBUIDORA",
         "ANEXO V - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL RECEBIDO POR DISTRIBUIDORA"},
        {"B00", "ANEXO IV - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM BIO DIESEL 100%",
         "ANEXO V - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM BIO DIESEL 100%"},
        {"GSL", nullptr, nullptr},
    };
    // Each product gets two new ids, 0021/0022, 0023/0024 and 0025/0026, one for annex IV and one
    // for annex V.
    int id = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Produto);
        const QString i4 = QString::number(++id).rightJustified(4, '0');
        const QString i5 = QString::number(++id).rightJustified(4, '0');
        InstanciaA4(i4, c.Produto);
        InstanciaA5(i5, c.Produto);
        // Inside this loop id is the instance id from the tuple, not the counter above.
        for (const auto& [codigo, id, titulo] :
             {std::tuple{"4", i4, c.Titulo4}, std::tuple{"5", i5, c.Titulo5}}) {
            const QStringList comandos = Mostra(codigo, "082016", id).Comandos;
            const QStringList titulos = comandos.filter(QRegularExpression("^/TITLE"));
            EXPECT_EQ(titulos, titulo ? QStringList("/TITLE " + QString::fromUtf8(titulo)) : QStringList()) << codigo;
        }
    }
}

TEST_F(Anexos2a5, Anexo4RecebimentosTransportadoresETotais)
{
    InstanciaA4("0007");
    const TCapturaRel& r = Mostra("4", "082016", "0007");
    const QStringList t = r.Texto();
    // Four totals are expected: D1, D2, D3 and the period.
    const QStringList totais = t.filter(QRegularExpression("^Total d"));
    auto valores = [](const QString& l) {
        // The columns are quantity at 44, operation value at 77, tax base at 95 and ICMS at 122.
        return QStringList{Em(l, 44, 15), Em(l, 77, 14), Em(l, 95, 14), Em(l, 122, 14)}.join(u' ');
    };
    ASSERT_EQ(totais.size(), 4);
    // 45000.5, 113797.25 and 13655.67 are the sums of D1's two receipts.
    EXPECT_EQ(valores(totais[0]), "45.000,500 113.797,25 113.797,25 13.655,67");
    // D2 has no receipts: a zero total right after D1's
    EXPECT_EQ(valores(totais[1]), "0,000 0,00 0,00 0,00");
    const int t1 = t.indexOf(totais[0]);
    // Two rules of width 135 close D1's total, and D2's zero total follows right after them.
    EXPECT_EQ(t[t1 + 1], Regra(135));
    EXPECT_EQ(t[t1 + 2], Regra(135));
    EXPECT_EQ(t[t1 + 3], totais[1]);
    EXPECT_EQ(valores(totais[2]), "1.000,000 2.600,00 2.600,00 312,00");
    EXPECT_TRUE(totais[3].startsWith("Total dos Recebimentos...................|"));
    // The period total adds D3's single receipt to D1's: 45000.5 + 1000 = 46000.5 and 13655.67 +
    // 312 = 13967.67.
    EXPECT_EQ(valores(totais[3]), "46.000,500 116.397,25 116.397,25 13.967,67");
    // The unit value column has no total and prints slashes.
    EXPECT_EQ(Em(totais[3], 60, 15), "| /////////// |");

    // carriers: freight and plates; D2 prints nothing; each supplier on a page
    const int q = r.Indice("QUADRO 2 RELAÇAO DOS RECEBIMENTOS NO PERÍODO - Transportador");
    ASSERT_GT(q, 0);
    QStringList fretes;
    // A carrier row is longer than 68 characters, has a bar at index 10 and is not the heading.
    // The key keeps the note number, the empty text at column 44, the freight at 68 and the plates
    // from index 73.
    for (int i = q; i < t.size(); ++i)
        if (t[i].size() > 68 && t[i][10] == u'|' && !t[i].startsWith("Nro.NF"))
            fretes << t[i].left(10).trimmed() + u' ' + Em(t[i], 44, 20) + u'/' + Em(t[i], 68, 4) + u'/' + t[i].mid(73);
    EXPECT_EQ(fretes, QStringList({"10 /CIF/AAA1111           CCC3333", "11 /FOB/AAA1111           CCC3333",
                                   "5 /FOB/AAA1111           CCC3333"}));
    // A page counts when its second line is a QUADRO 2 title.
    int paginasComTitulo = 0;
    for (const QStringList& p : r.PorPagina())
        paginasComTitulo += p.size() > 1 && p[1].startsWith("QUADRO 2");
    EXPECT_EQ(paginasComTitulo, 4);  // receipts and carriers of D1 and D3
}

TEST_F(Anexos2a5, Anexo4TotalDoRemetenteEmNovaPaginaQuandoNaoCabe)
{
    // a page holds 9 lines of block, then rows; with 26 rows the total fits
    // (35 + 3 = 38), with 27 it moves to a new page under the block again
    for (int notas : {26, 27}) {
        // Ids 0026 and 0027 equal the number of invoices and stay clear of the other instances.
        SCOPED_TRACE(notas);
        const QString id = QString::number(notas).rightJustified(4, '0');
        InsereHeader({.MesAno = "082016", .ID = id, .Anexo = "4", .Produto = "B00", .UFOrigem = "SP"});
        Parte("TBA4Q2H", "082016", id, D1, "ISENTO", "SP", "USINA UM SA");
        for (int i = 1; i <= notas; ++i)
            NotaA4(id, D1, QString::number(i).rightJustified(3, '0'), 1, 1, 1, 0.12, "1");
        const QList<QStringList> p = Mostra("4", "082016", id).PorPagina();
        ASSERT_GE(p.size(), 2);
        // the period total has no page check of its own
        EXPECT_EQ(p[0].size(), 9 + notas + (notas == 26 ? 3 + 2 : 0));
        if (notas == 27) {
            // The block is repeated at the top of the new page, and D1's total follows it on the
            // eighth line.
            EXPECT_TRUE(p[1][1].startsWith("CNPJ........: 12.345.678/0001-95")) << p[1][1].toStdString();
            EXPECT_TRUE(p[1][8].startsWith("Total do Remetente")) << p[1][8].toStdString();
            EXPECT_EQ(Em(p[1][8], 122, 14), "3,24");
        }
    }
}

TEST_F(Anexos2a5, Anexo5Quadro4SomasENovaPagina)
{
    InstanciaA5("0008");
    const TCapturaRel& r = Mostra("5", "082016", "0008");
    const QStringList t = r.Texto();
    // Both SOMA lines and the period total are caught: 4.1's 12000.16, 4.2's 150.50 and their sum
    // 12150.66.
    const QStringList somas = t.filter(QRegularExpression("^(SOMA|Total do Período)"));
    ASSERT_EQ(somas.size(), 3);
    EXPECT_EQ(Em(somas[0], 108, 14), "12.000,16");
    EXPECT_EQ(Em(somas[1], 108, 14), "150,50");
    EXPECT_EQ(Em(somas[2], 108, 14), "12.150,66");
    for (const QString& s : somas) {
        // Each of these lines is 121 characters wide with a bar at index 105, just before the ICMS
        // column.
        EXPECT_EQ(s[105], u'|');
        EXPECT_EQ(s.size(), 121);
    }
    EXPECT_FALSE(t.join(u'\n').contains("7.777,00"));
    // The first row that starts with the emitting state is D1's own operation.
    const QString linha = t[r.IndiceInicio("SP      |")];
    EXPECT_EQ(Em(linha, 11, 18), "12.345.678/0001-95");
    EXPECT_EQ(Em(linha, 32, 10), "75,000000");
    EXPECT_EQ(Em(linha, 81, 15), "75.000,000");
    EXPECT_EQ(Em(linha, 99, 5), "12,00");
    // 4.2 opens a page, also without rows in 4.1
    bool abre = false;
    for (const QStringList& p : r.PorPagina())
        abre |= p.size() > 1 && p[1].startsWith("QUADRO 4.2");
    EXPECT_TRUE(abre);
    const int q5 = r.IndiceInicio("5.1 IMPOSTO A SER REPASSADO");
    EXPECT_EQ(Em(t[q5], 71, 14), "12.150,66");
    EXPECT_EQ(Em(t[q5 + 1], 71, 14), "333,33");

    // A header with no rows and no states: 4.2 must still open its own page and both party blocks
    // print bare labels.
    InsereHeader({.MesAno = "082016", .ID = "0030", .Anexo = "5", .Produto = "B00"});
    const TCapturaRel& v = Mostra("5", "082016", "0030");
    bool abreVazio = false;
    for (const QStringList& p : v.PorPagina())
        abreVazio |= p.size() > 1 && p[1].startsWith("QUADRO 4.2");
    EXPECT_TRUE(abreVazio);
    EXPECT_EQ(v.Texto().filter(QRegularExpression("^CNPJ: +Inscrição Estadual: $")).size(), 2);
}

// ---------------------------------------------------------------- the road

TEST_F(Anexos2a5, ImprimirPeloMenuGravaUmPdfDeCada)
{
    InstanciaA2("0003");
    InstanciaA3("072016", "0004");
    InstanciaA3("082016", "0005");
    InstanciaA4("0007");
    InstanciaA5("0008");
    EXPECT_EQ(ImprimeTodosPeloMenu(), SoAvisoDoLote());
    const struct {
        const char* Arquivo;
        // Each case names an expected PDF and lines that must occur in its text.
        QStringList Linhas;
    } casos[] = {
        {"082016_ID0003_Anexo2_RJ_GSL",
         {"ANEXO II - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS REALIZADAS COM COMBUSTÍVEL DERIVADO DE PETRÓLEO",
          "05/08/2016 | 6652 | 10.000,000 | 7.300,000 | 2,1234 | 35.000,00 | 18,00 | 6.300,00",
          "Total das Operações no período...........| 12.100,250 | 8.833,190 | /////////// | 42.350,87 | /////// | 7.623,16",
          "05/08/2016 | 6652 | 2-FOB | 1-Remessa para comercialização | ABC1234 DEF5678"}},
        {"072016_ID0004_Anexo3_RJ",
         {"QUADRO 4.1 OPERAÇÕES PRÓPRIAS", "Total do Período | 6.616,00 | 7.350,50",
          "5.1 IMPOSTO COBRADO EM FAVOR DE UNIDADE FEDERADA DE ORIGEM........... 6.616,00"}},
        {"082016_ID0005_Anexo3_RJ",
         {"(*) ICMS BIOCOMBUSTÍVEL (**) ICMS COBRADO (DISPONÍVEL PARA REPASSE)",
          "5.9 VALOR A SER PROVISIONADO PELA REFINARIA.......................................... 4,44"}},
        {"082016_ID0007_Anexo4__AEA",
         {"QUADRO 2 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO",
          "Total dos Recebimentos...................| 46.000,500 | /////////// | 116.397,25 | 116.397,25 | /////// | 13.967,67",
          "09/08/2016 | 2652 | | CIF | AAA1111 CCC3333"}},
        {"082016_ID0008_Anexo5_MG_AEA",
         {"QUADRO 4.2 AQUISIÇOES EFETUADAS POR CLIENTES DO EMITENTE DO RELATÓRIO",
          "5.2 IMPOSTO A SER PROVISIONADO PELA REFINARIA........................ 333,33"}},
    };
    for (const auto& c : casos) {
        // Each expected line is searched with runs of whitespace collapsed, so only the order of
        // the words is checked, not the column padding.
        const QString texto = TextoPdfAnexo(QString::fromLatin1(c.Arquivo));
        for (const QString& l : c.Linhas)
            EXPECT_TRUE(texto.contains(l.simplified())) << c.Arquivo << ": " << l.toStdString() << "\n"
                                                        << texto.toStdString();
    }
}
