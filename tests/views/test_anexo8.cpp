// The view of annex VIII in both layouts (07/2016 and 08/2016) on one small
// instance: the figures of quadro 2 with suppliers unmerged or merged and
// sorted, the state lines and the period total, quadro 3 per kind of fuel,
// quadros 4 and 5 by CFOP direction, quadro 6 and the texts by product.

#include "AnexoTeste.h"
#include "QNClaViewAnexo.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Three supplier identifiers shared by the quadro-2 rows, the quadro-4 headers and the invoices.
// The report is expected to print them punctuated, so D1 appears as 12.345.678/0001-95.
const QString D1 = QStringLiteral("12345678000195"), D2 = QStringLiteral("22222222000191"),
              D3 = QStringLiteral("33333333000100");

// Takes a field out of a fixed-width report line by its 1-based column and trims the padding. For
// example, Em(l, 61, 19) reads indexes 60 to 78 of the line.
QString Em(const QString& linha, int coluna, int largura) { return linha.mid(coluna - 1, largura).trimmed(); }

class Anexo8 : public TAnexoTeste {
protected:
    // Inserts one quadro-2 row. tipoQuadro picks the block: "Q2" in the 07/2016 layout, "Q21" or
    // "Q22" in the 08/2016 one. TIPO picks the kind of line, UF and CNPJ give the state and
    // supplier, and c, a and m are the three figures printed on each line.
    static void Q2(const QString& mesAno, const QString& id, const QString& tipoQuadro, const QString& tipo,
                   const QString& uf, const QString& cnpj, double c, double a, double m)
    {
        Insere("TBA8Q2", mesAno, id,
               {{"TIPOQUADRO", tipoQuadro}, {"TIPO", tipo}, {"UF", uf}, {"CNPJ", cnpj}, {"QTDGASC", c}, {"QTDGASA", a},
                {"QTDAEAMIST", m}});
    }
    // Inserts one quadro-3 row. VLRMEDIO is the same constant for every row, so only mixture,
    // proportion, base, rate and ICMS differ.
    static void Q3(const QString& mesAno, const QString& id, const QString& tipoQuadro, const QString& uf, double mist,
                   double prop, double bc, double aliq, double icms)
    {
        Insere("TBA8Q3", mesAno, id,
               {{"TIPOQUADRO", tipoQuadro}, {"UF", uf}, {"QTDAEAMIST", mist}, {"QTDPROP", prop}, {"VLRMEDIO", 2.123456},
                {"VLRBC", bc}, {"ALIQMEDIA", aliq}, {"VLRICMS", icms}});
    }
    // Inserts one invoice with a fixed issue date. VLRBCST is set to the operation value. The CFOP
    // decides which quadro the view puts it in: 2652 is expected in quadro 4 and 6652 in quadro 5.
    static void Nota(const QString& mesAno, const QString& id, const QString& cnpj, const QString& uf,
                     const QString& numero, const QString& cfop, double qtd, double unit, double ope, double icms)
    {
        Insere("TBA8Q4D", mesAno, id,
               {{"CNPJ", cnpj},   {"IE", "ISENTO"},  {"UF", uf},         {"NUMNF", numero},
                {"MODELO", "55"}, {"SERIE", "1"},    {"DTEMISSAO", TValor(QDate(2016, 7, 20))},
                {"CFOP", cfop},   {"QTD", qtd},      {"VLRUNIT", unit},  {"VLROPE", ope},
                {"VLRBCST", ope}, {"ALIQICMS", 12},  {"VLRICMSST", icms}});
    }
    // One instance of the layout of the period.
    static void Instancia(const QString& mesAno, const QString& id, const QString& produto = "AEA")
    {
        // The header row holds period, id, annex "8" and product. The product picks titles and
        // labels: AEA by default, B00 or GSL in the product test.
        InsereHeader({mesAno, id, "8", produto, ""});
        // Quadro-1 figures, the same for every instance. The GSL test reads QTDSAIMIST (500) back
        // on the unlabelled mixture line.
        Insere("TBA8Q1", mesAno, id,
               {{"QTDEI", 1000},      {"VLRMEDIOEI", 2.5},   {"BCEI", 2500},      {"ALIQMEDEI", 12},
                {"VLRICMSEI", 300},   {"QTDENT", 1500},      {"BCENT", 3900},     {"ICMSENT", 468},
                {"TOTQTDENT", 2500},  {"TOTBCENT", 6400},    {"TOTICMSENT", 768}, {"VLRMEDPOND", 2.56},
                {"ALIQMEDPOND", 12},  {"QTDSAI", 1200},      {"QTDSAIMIST", 500}, {"TOTQTDSAI", 1700},
                {"QTDPERDA", 1.5},    {"QTDGANHO", 0.5},     {"QTDEF", 799},      {"VLRMEDEF", 2.56},
                {"BCEF", 2045.44},    {"ALIQMEDEF", 12},     {"VLRICMSEF", 245.45}});
        // The data follows the layout of the period. Here only 082016 gets the 08/2016 rows, split
        // into quadros 2.1 and 2.2; any other period gets the 07/2016 rows.
        const bool v2 = mesAno == u"082016";
        const QString t = v2 ? "Q21" : "Q2";
        // The opening-stock line, common to both layouts.
        Q2(mesAno, id, t, "EI", "", "", 1000, 0, 0);
        if (v2) {
            // In the 08/2016 layout, supplier rows carry a state. The two D1/SP rows are expected
            // to merge into 250, 182.5 and 67.5, and the merged lines to print ordered by state:
            // BA, MG, SP.
            Q2(mesAno, id, t, "CNPJ", "MG", D3, 100, 73, 27);
            Q2(mesAno, id, t, "CNPJ", "SP", D1, 200, 146, 54);
            Q2(mesAno, id, t, "CNPJ", "SP", D1, 50, 36.5, 13.5);
            Q2(mesAno, id, t, "CNPJ", "BA", D1, 10, 7.3, 2.7);
            // Its 70 stays out of the expected entries total of 360 (10 + 100 + 250).
            Q2(mesAno, id, t, "CNPJ", "", D2, 70, 70, 70);  // no state: left out
            // Quadro-2.2 rows. The test expects the D2/RJ line right under the 2.2 entries
            // heading.
            Q2(mesAno, id, "Q22", "CNPJ", "RJ", D2, 40, 29.2, 10.8);
            Q2(mesAno, id, "Q22", "TRANSF", "", "", 5, 4, 1);
            // Its 1.234,000 must appear nowhere in the report.
            Q2(mesAno, id, "Q9", "CNPJ", "AM", D2, 1234, 1234, 1234);  // neither kind
        } else {
            // The 07/2016 layout does not merge suppliers. D1's two rows print on two lines, and
            // D2's all-zero row prints no line.
            Q2(mesAno, id, t, "CNPJ", "", D1, 1000, 730, 270);
            Q2(mesAno, id, t, "CNPJ", "", D1, 500, 365, 135);
            Q2(mesAno, id, t, "CNPJ", "", D2, 0, 0, 0);
        }
        Q2(mesAno, id, t, "ENTRA", "", "", 1500, 1095, 405);
        Q2(mesAno, id, t, "TRANSF", "", "", 100, 73, 27);
        Q2(mesAno, id, t, "CONGEN", "", "", 50, 36.5, 13.5);
        Q2(mesAno, id, t, "OUTRAS", "", "", 0, 0, 0);
        // Rows with no TIPO are per state. The expected 07/2016 period total adds TRANSF, CONGEN,
        // OUTRAS and these states except MG: 100 + 50 + 0 + 200 + 10 - 5 = 355, 73 + 36.5 + 146 +
        // 7.3 = 262.8, and 27 + 13.5 + 54 + 2.7 = 97.2.
        Q2(mesAno, id, t, "", "SP", "", 200, 146, 54);
        Q2(mesAno, id, t, "", "MG", "", 999, 999, 999);  // the informant's own state
        Q2(mesAno, id, t, "", "EX", "", 10, 7.3, 2.7);
        Q2(mesAno, id, t, "", "RJ", "", -5, 0, 0);  // not listed, still counted
        Q2(mesAno, id, t, "TERCEI", "", "", 300, 0, 81);
        // The 07/2016 "Soma Saídas de Gasolina C" line is expected at 150,000 and 40,500. That is
        // the sum of TRAN02 and PROPRI (100 + 50 and 27 + 13.5); TERCEI's 300 and 81 stay out.
        Q2(mesAno, id, t, "TRAN02", "", "", 100, 0, 27);
        Q2(mesAno, id, t, "PROPRI", "", "", 50, 0, 13.5);
        // Printed with three decimals, so 33.3333 shows as 33,333.
        Q2(mesAno, id, t, "PROPOR", "", "", 33.3333, 0, 0);
        // The first quadro-3 block is expected to total 54 + 2.7 = 56,700 of mixture, 18 + 0.9 =
        // 18,900 of proportion and 4.59 + 0 = 4,59 of ICMS.
        Q3(mesAno, id, t, "SP", 54, 18, 38.22, 12, 4.59);
        Q3(mesAno, id, t, "EX", 2.7, 0.9, 1.8, 0, 0);
        if (v2) {
            // The Q22 row makes a second quadro-3 block under the same main title, totalling its
            // own figures. The 999,99 of the Q9 row must not be printed anywhere.
            Q3(mesAno, id, "Q22", "RJ", 10.8, 3.6, 7.56, 18, 1.36);
            Q3(mesAno, id, "Q9", "AM", 1, 1, 1, 1, 999.99);
        }
        // Counterpart headers for quadros 4 and 5. D3 has only an exit invoice, so its header is
        // expected in quadro 5 and not in quadro 4.
        for (const auto& [cnpj, uf, razao] : {std::tuple{D1, "SP", "USINA UM SA"}, std::tuple{D3, "MG", "POSTO TRES"}})
            Insere("TBA8Q4H", mesAno, id,
                   {{"CNPJ", cnpj}, {"IE", "ISENTO"}, {"UF", uf}, {"RAZSOCIAL", razao}, {"ENDERECO", "RUA X, 1"},
                    {"MUNICIPIO", "CIDADE"}, {"CEP", "01001000"}});
        // Invoice 1 is the only entry; quadro 4 totals 1.000,000, 2.500,00 and 300,00. Invoices 2
        // and 9 are exits; quadro 5 shows recipient totals of 200/520 and 50/135 and a remittance
        // total of 250/655.
        Nota(mesAno, id, D1, "SP", "1", "2652", 1000, 2.5, 2500, 300);
        Nota(mesAno, id, D1, "SP", "2", "6652", 200, 2.6, 520, 62.4);
        Nota(mesAno, id, D3, "MG", "9", "6652", 50, 2.7, 135, 16.2);
        // Quadro-6 rows: TIPO marks own-state lines and UF the other states. The zero CONGEN and
        // the negative OUTRAS are expected to get no line. The -10 still lowers the total: 100 +
        // 30 + 200 + 10 - 10 = 330.
        for (const auto& [uf, tipo, qtd] : {std::tuple{"", "TRANSF", 100.0}, {"", "CONGEN", 0.0}, {"", "OUTRAS", -10.0},
                                             {"SP", "", 200.0}, {"MG", "", 30.0}, {"EX", "", 10.0}})
            Insere("TBA8Q6", mesAno, id, {{"UF", uf}, {"TIPO", tipo}, {"QTDAEA", qtd}});
    }
    // Loads the instance's header and runs the annex-8 view. It expects no entry in Roteiro,
    // printing the last one if there is, and returns the last report Captura holds.
    const TCapturaRel& Mostra(const QString& mesAno, const QString& id)
    {
        CarregaHeader(mesAno, id);
        TClaViewAnexo::Execute("8");
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
        return Captura.Ultimo();
    }
    // The three figures of the quadro-2 line that starts with the label.
    static QString Tripla(const QString& l, int d)
    {
        return Em(l, 61 + d, 19) + u' ' + Em(l, 85 + d, 19) + u' ' + Em(l, 107 + d, 19);
    }
};

} // namespace

// Both instances are stored before either report is made, so each report must pick only its own
// period and id. Each is then compared with its stored text.
TEST_F(Anexo8, AsDuasVersoesIguaisAosArquivosEsperados)
{
    Instancia("072016", "0040");
    Instancia("082016", "0041");
    ComparaEsperado(Mostra("072016", "0040"), "anexo8_ver1.txt");
    ComparaEsperado(Mostra("082016", "0041"), "anexo8_ver2.txt");
}

TEST_F(Anexo8, Quadro2DasDuasVersoes)
{
    Instancia("072016", "0040");
    Instancia("082016", "0041");
    {
        SCOPED_TRACE("07/2016");
        const TCapturaRel& r = Mostra("072016", "0040");
        const QStringList t = r.Texto();
        // The assertion ends this block when the heading is missing, because the t.mid reads below
        // would then look at the wrong lines.
        const int i = r.IndiceInicio("Recebimentos (Entradas) por fornecedor  (CNPJ)");
        ASSERT_GT(i, 0);
        // the supplier rows each on a line of its own; a zero row gives none
        EXPECT_EQ(t.mid(i + 1, 3), QStringList({
                                       "CNPJ 12.345.678/0001-95                                 |             1.000,000 |"
                                       "               730,000 |             270,000",
                                       "CNPJ 12.345.678/0001-95                                 |               500,000 |"
                                       "               365,000 |             135,000",
                                       "Total das Entradas                                      |             1.500,000 |"
                                       "             1.095,000 |             405,000",
                                   }));
        QStringList estados;
        // Collects the state lines from the first one down to the next dashed rule; the loop
        // relies on such a rule following them.
        for (int k = r.IndiceInicio("Ao Próprio Estado Transferência"); !t[k].startsWith("---"); ++k)
            estados << t[k].left(56).trimmed() + u' ' + Tripla(t[k], 0);
        EXPECT_EQ(estados, QStringList({"Ao Próprio Estado Transferência 100,000 73,000 27,000",
                                        "Ao Próprio Estado Congeneres 50,000 36,500 13,500",
                                        "Ao Próprio Estado Outras Saídas 0,000 0,000 0,000",
                                        "A Unidade Federada SP 200,000 146,000 54,000",
                                        "Ao Exterior 10,000 7,300 2,700"}));
        // own state left out; RJ's negative figure still counts
        EXPECT_EQ(Tripla(t[r.IndiceInicio("Total do Período  ")], 0), "355,000 262,800 97,200");
        const QString soma = t[r.IndiceInicio("Soma Saídas de Gasolina C")];
        // The middle field of the sum line is read 25 wide because it holds a bar, not a figure.
        EXPECT_EQ(Em(soma, 61, 19) + u' ' + Em(soma, 81, 25) + u' ' + Em(soma, 107, 19),
                  "150,000 | ///////////////////// | 40,500");
        EXPECT_EQ(Em(t[r.IndiceInicio("Proporção saídas de Gasolina C")], 61, 19), "33,333");
    }
    {
        SCOPED_TRACE("08/2016");
        const TCapturaRel& r = Mostra("082016", "0041");
        const QStringList t = r.Texto();
        const int i = r.IndiceInicio("Recebimentos (Entradas) por fornecedor  (CNPJ e UF)");
        ASSERT_GT(i, 0);
        // merged per supplier and state, ordered by state
        QStringList linhas;
        // Reads the three merged supplier lines and the entries total. The label is cut at 83
        // columns and the figures are read with the 27-column shift.
        for (int k = i + 1; k <= i + 4; ++k)
            linhas << t[k].left(83).trimmed() + u' ' + Tripla(t[k], 27);
        EXPECT_EQ(linhas, QStringList({"CNPJ 12.345.678/0001-95  UF BA 10,000 7,300 2,700",
                                       "CNPJ 33.333.333/0001-00  UF MG 100,000 73,000 27,000",
                                       "CNPJ 12.345.678/0001-95  UF SP 250,000 182,500 67,500",
                                       "Total das Entradas 360,000 262,800 97,200"}));
        EXPECT_EQ(t[i].size(), 84);
        // 2.2: its own supplier and figures
        const int q22 = r.Indice("QUADRO 2.2 -  OPERAÇÕES COM GASOLINA PREMIUM");
        ASSERT_GT(q22, i);
        // e22 is the first entries heading. t.indexOf(t[e22], q22) finds the same heading inside
        // 2.2, and the D2/RJ line must come right after it.
        const int e22 = r.IndiceInicio("Recebimentos (Entradas) por fornecedor  (CNPJ e UF)") ;
        EXPECT_EQ(t.indexOf(t[e22], q22) + 1, t.indexOf(QRegularExpression("^CNPJ 22.222.222/0001-91  UF RJ +\\|.*"), q22));
        EXPECT_FALSE(t.join(u'\n').contains("1.234,000"));
        EXPECT_FALSE(t.join(u'\n').contains("999,99"));
        // quadro 3 once per kind, same main title
        EXPECT_EQ(t.filter("QUADRO 3 - APURAÇÃO DO IMPOSTO DIFERIDO REFERENTE AO BIOCOMBUSTÍVEL NA MISTURA").size(), 2);
        QStringList totais3;
        const int q4 = r.IndiceInicio("QUADRO 4 - ");
        // Only lines before quadro 4 are searched, so later "Total do Período|" lines are not
        // counted. Columns 22, 44 and 116 read the summed mixture, proportion and ICMS.
        for (const QString& l : t.mid(0, q4).filter(QRegularExpression("^Total do Período\\|")))
            totais3 << Em(l, 22, 19) + u' ' + Em(l, 44, 19) + u' ' + Em(l, 116, 18);
        EXPECT_EQ(totais3, QStringList({"56,700 18,900 4,59", "10,800 3,600 1,36"}));
    }
}

TEST_F(Anexo8, Quadros4a6PorDirecaoDoCFOP)
{
    Instancia("072016", "0040");
    Instancia("082016", "0041");
    // Both layouts are expected to split the invoices between quadros 4 and 5 the same way.
    for (const char* mesAno : {"072016", "082016"}) {
        SCOPED_TRACE(mesAno);
        const bool v2 = QLatin1String(mesAno) == QLatin1String("082016");
        const TCapturaRel& r = Mostra(mesAno, v2 ? "0041" : "0040");
        const QStringList t = r.Texto();
        const int q4 = r.Indice("QUADRO 4 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (ENTRADAS) DE AEAC");
        const int q5 = r.Indice("QUADRO 5 - RELAÇÃO DAS REMESSAS NO PERÍODO (SAÍDAS) DE AEAC");
        ASSERT_GT(q4, 0);
        ASSERT_GT(q5, q4);
        const QStringList quadro4 = t.mid(q4, q5 - q4), quadro5 = t.mid(q5);
        // the entry invoice in quadro 4 only; D3 (exits only) in quadro 5 only
        EXPECT_EQ(quadro4.filter(QRegularExpression("^\\d+ +\\|")).size(), 1);
        EXPECT_EQ(quadro4.filter("CNPJ........: 33.333.333/0001-00").size(), 0);
        EXPECT_EQ(quadro5.filter(QRegularExpression("^\\d+ +\\|")).size(), 2);
        EXPECT_EQ(quadro5.filter("CNPJ........: 33.333.333/0001-00").size(), 1);
        const QString rec = quadro4[quadro4.indexOf(QRegularExpression("^Total dos Recebimentos.*"))];
        // Reads the quantity, operation value and ICMS of the single entry invoice: 1000, 2500 and
        // 300.
        EXPECT_EQ(Em(rec, 44, 15) + u' ' + Em(rec, 77, 14) + u' ' + Em(rec, 122, 14), "1.000,000 2.500,00 300,00");
        // The two recipient totals, then the remittance total, in that order. The remittance total
        // line must be exactly 90 characters wide.
        const QStringList dest = quadro5.filter(QRegularExpression("^Total d(o Destinatário|as Remessas)"));
        QStringList valores;
        for (const QString& l : dest)
            valores << Em(l, 44, 15) + u' ' + Em(l, 77, 14);
        EXPECT_EQ(valores, QStringList({"200,000 520,00", "50,000 135,00", "250,000 655,00"}));
        EXPECT_EQ(quadro5.filter(QRegularExpression("^Total das Remessas")).first().size(), 90);

        // quadro 6: positive own-state figures and states in table order; the
        // negative own-state figure lowers the total
        const int q6 = r.Indice("QUADRO 6 -  RESUMO DAS REMESSAS (SAÍDAS) DE AEAC");
        ASSERT_GT(q6, q5);
        // Skips the four heading lines of quadro 6. The states are expected in the order MG, SP,
        // EX, not the order in which they were inserted.
        EXPECT_EQ(t.mid(q6 + 4, 6),
                  QStringList({"Ao Próprio Estado Transferência   |               100,000",
                               "A Unidade Federada MG             |                30,000",
                               "A Unidade Federada SP             |               200,000",
                               "A Unidade Federada EX             |                10,000", Regra(57),
                               "Total do Período|                                 330,000"}));
        if (v2) {
            // each counterpart and quadro 6 on a page of its own
            int paginas = 0;
            // A page counts when a quadro-4 or quadro-5 title is in its first four lines. D1 in
            // quadro 4, plus D1 and D3 in quadro 5, make three pages.
            for (const QStringList& p : r.PorPagina())
                paginas += p.size() > 3 && (p.mid(0, 4).join(u'\n').contains("QUADRO 4 - ") ||
                                            p.mid(0, 4).join(u'\n').contains("QUADRO 5 - "));
            EXPECT_EQ(paginas, 3);
            bool q6Abre = false;
            for (const QStringList& p : r.PorPagina())
                q6Abre |= p.size() > 2 && p[2].startsWith("QUADRO 6");
            EXPECT_TRUE(q6Abre);
        }
    }
}

TEST_F(Anexo8, OutroProdutoSemTitulosNemLegendas)
{
    // Two other products, both in the 08/2016 layout. B00 gets its own title and diesel labels.
    // GSL gets no title command and none of the texts of quadros 2 and 4 to 6.
    Instancia("082016", "0042", "B00");
    Instancia("082016", "0043", "GSL");
    const TCapturaRel& b = Mostra("082016", "0042");
    EXPECT_EQ(b.Comandos[0], QStringLiteral("/TITLE ANEXO VIII - RELATÓRIO DE APURAÇÃO DAS SAÍDAS INTERESTADUAIS DE B100 MISTURADO AO DIESEL"));
    EXPECT_GE(b.Indice("QUADRO 2.1 -  OPERAÇÕES COM OLEO DIESEL"), 0);
    EXPECT_GE(b.IndiceInicio("PROPORÇÃO Saídas Óleo Diesel BX de produção própria"), 0);
    EXPECT_GE(b.IndiceInicio("(-) B100 Misturado ao Diesel"), 0);

    const TCapturaRel& g = Mostra("082016", "0043");
    EXPECT_TRUE(g.Comandos.filter(QRegularExpression("^/TITLE")).isEmpty());
    const QString texto = g.Texto().join(u'\n');
    // On failure, each text that was found is reported by name.
    for (const char* ausente : {"QUADRO 2 -", "QUADRO 2.1", "QUADRO 4 -", "QUADRO 5 -", "QUADRO 6 -", "Descrição",
                                "UF Destinatária", "Nro.NF", "Misturado", "PROPORÇÃO"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
    // quadro 1's mixture line has neither label nor bar
    const QStringList t = g.Texto();
    const int saidas = g.IndiceInicio("(-) Remessas (Saídas) de");
    // The line after "(-) Remessas (Saídas) de" is the mixture line: its label field is blank and
    // its figure comes from QTDSAIMIST.
    EXPECT_EQ(t[saidas + 1].left(43).trimmed(), "");
    EXPECT_EQ(Em(t[saidas + 1], 44, 19), "500,000");
}

TEST_F(Anexo8, ImprimirPeloMenuGravaAsDuasVersoes)
{
    Instancia("072016", "0040");
    Instancia("082016", "0041");
    // Printing everything from the menu must yield only the batch notice. The PDF text of each
    // version is then read by a name made of period, id, annex and product.
    EXPECT_EQ(ImprimeTodosPeloMenu(), SoAvisoDoLote());
    const QString v1 = TextoPdfAnexo("072016_ID0040_Anexo8__AEA"), v2 = TextoPdfAnexo("082016_ID0041_Anexo8__AEA");
    // The expected PDF lines have single spaces around the bars, unlike the padded report lines.
    for (const char* l : {"Recebimentos (Entradas) por fornecedor (CNPJ) |",
                          "Total do Período | 355,000 | 262,800 | 97,200",
                          "Total das Remessas.......................| 250,000 | /////////// | 655,00"})
        EXPECT_TRUE(v1.contains(QString::fromUtf8(l))) << l << "\n" << v1.toStdString();
    for (const char* l : {"QUADRO 2.1 - OPERAÇÕES COM GASOLINA COMUM",
                          "CNPJ 12.345.678/0001-95 UF SP | 250,000 | 182,500 | 67,500",
                          "Total do Período| 330,000"})
        EXPECT_TRUE(v2.contains(QString::fromUtf8(l))) << l << "\n" << v2.toStdString();
}
