// The views of annexes VIII-M and IX-M on instances written from compact
// tables.

#include "AnexoMTeste.h"
#include "QNClaViewA9M.h"
#include "QNTabelas.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// CNPJRef has invoices in the 9M test; CNPJRio has a header with no invoices.
const QString CNPJRef = QStringLiteral("12345678000195"), CNPJRio = QStringLiteral("33000167000101");

// Builds QStrings from UTF-8 literals, which the accented labels need.
QString DeUtf8(const char* s) { return QString::fromUtf8(s); }

class AnexosM89 : public TAnexoMTeste {
protected:
    // Inserts a counterpart header row for period 082023 with a fixed address, then appends extra,
    // such as PRODUTO.
    void Parte(const QString& tabela, const QString& id, const QString& cnpj, const QString& ie, const QString& uf,
               const QString& razao, const TListaParams& extra = {})
    {
        Insere(tabela, "082023", id,
               TListaParams{{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"RAZSOCIAL", razao}, {"ENDERECO", "RUA UM, 10"},
                            {"MUNICIPIO", "CURITIBA"}, {"CEP", "80000000"}} +
                   extra);
    }
    // A VIII-M instance of B00: quadros 1 and 2, one supplier with a pure
    // line (quadro 31) split 10 % AC imported, 50.5 % SP and 39.5 % BA
    // national, and a blended line (32) all from PR national; quadros 4.1
    // and 4.2.
    void InstanciaA8M(const QString& id)
    {
        InsereHeader({"082023", id, "8M", "B00", ""});
        TListaParams q1{{"PRODUTO", "B00"}};
        // The quadro-1 fields get 1000·n + 0.125 in the order listed. QTDEI is 1000.125 and QTDEF,
        // the eleventh, is 11000.125, which the "(=) Estoque Final" line shows.
        int n = 0;
        for (const char* c : {"QTDEI", "QTDENT", "QTDTOTDIS", "QTDENTDEV", "QTDTOTENT", "QTDSAI", "QTDSAIDEV",
                              "QTDTOTSAI", "QTDPERDA", "QTDGANHO", "QTDEF"})
            q1 << qMakePair(QString::fromLatin1(c), TValor(1000.0 * ++n + 0.125));
        Insere("TBA8MQ1", "082023", id, q1);
        // Quadro-2.1 rows with two decimals. 60.125 prints as 60,13 (a tie rounds away from zero),
        // and the total line adds to 200, 400, 600, 100,00 and 100.
        for (const auto& [uf, origem, prop] : {std::tuple{"PR", "0", 60.125}, {"SP", "1", 39.875}})
            Insere("TBA8MQ21", "082023", id,
                   {{"PRODUTO", "B00"}, {"UF", uf}, {"ORIGEMPR", origem}, {"QTDEI", 100}, {"QTDENT", 200},
                    {"QTDDISP", 300}, {"PROPORCAO", prop}, {"QTDEF", 50}});
        // Quadro-2.2 rows with three decimals. SP's empty origin prints as 1-Imp, and 44.8765
        // shows as 44,877.
        for (const auto& [uf, origem, seg, ant] : {std::tuple{"PR", "0", 55.1235, 60.0}, {"SP", "", 44.8765, 40.0}})
            Insere("TBA8MQ22", "082023", id,
                   {{"PRODUTO", "B00"}, {"UF", uf}, {"ORIGEMPR", origem}, {"PROPMESSEG", seg}, {"PROPMESANT", ant}});
        Parte("TBA8MQ3H", id, CNPJRef, "110042490114", "SP", "USINA PAULISTA SA", {{"PRODUTO", "B00"}});
        // QTDA is the remainder QTD - QTDB. DETALHE holds parts separated by "@", each with
        // origin, state and percentage; the percentage may use a comma or a dot.
        auto nota = [&](const char* numero, const char* quadro, double qtd, double qtdB, const char* detalhe) {
            Insere("TBA8MQ3D", "082023", id,
                   {{"PRODUTO", "B00"}, {"CNPJ", CNPJRef}, {"IE", "110042490114"}, {"UF", "SP"}, {"NUMNF", numero},
                    {"MODELO", "55"}, {"SERIE", "1"}, {"DTEMISSAO", TValor(QDate(2023, 8, 4))}, {"CFOP", "2652"},
                    {"QUADRO", quadro}, {"QTD", qtd}, {"QTDA", qtd - qtdB}, {"QTDB", qtdB}, {"DETALHE", detalhe}});
        };
        // Quadro-3.1 parts take their share of QTD: 1000 × 10 % = 100, 1000 × 50.5 % = 505 and
        // 1000 × 39.5 % = 395.
        nota("10", "31", 1000, 1000, "1|AC|10@0|SP|50,5@0|BA|39.5");
        // Quadro-3.2 parts take their share of QTDB instead: 240 × 100 % = 240.
        nota("11", "32", 2000, 240, "0|PR|100");
        // The biofuel of quadros 4.1 and 4.2 is expected to total 700 + 300.5 + 600 = 1.600,500.
        // The 5000 of QTD is not counted.
        for (const auto& [uf, qtdB] : {std::pair{"RJ", 700.0}, {"MG", 300.5}})
            Insere("TBA8MQ41", "082023", id, {{"PRODUTO", "B00"}, {"UF", uf}, {"QTDB", qtdB}});
        Insere("TBA8MQ42", "082023", id, {{"PRODUTO", "B00"}, {"UF", "SP"}, {"QTD", 5000}, {"QTDB", 600}});
    }
};

} // namespace

TEST_F(AnexosM89, A8MQuadrosEmOrdem)
{
    InstanciaA8M("0001");
    const TCapturaRel r = Mostra("8M", "082023", "0001");
    ComparaEsperado(r, "anexo8m_b00.txt");
    const QStringList t = r.Texto();
    EXPECT_EQ(r.Celula(1, 53), "*B00 BIO DIESEL - 100%");
    EXPECT_EQ(r.Celula(3, 80), "");
    EXPECT_EQ(Linha(t, "(=) Estoque Final"), "(=) Estoque Final                                  |            11.000,125");
    // 2.1 with two decimals (a tie rounds away from zero), 2.2 with three; any origin but "0" is imported
    EXPECT_EQ(Linha(t, "PR | 0-Nac  |"), "PR | 0-Nac  |             100,000 |             200,000 |             300,000 |    60,13  |              50,000");
    EXPECT_EQ(Linha(t, "Total       |"), "Total       |             200,000 |             400,000 |             600,000 |   100,00  |             100,000");
    EXPECT_EQ(Linha(t, "SP | 1-Imp         |"), "SP | 1-Imp         |                            44,877 |                     40,000");
    // quadro 3.1: the item quantities from QTD; the totals by state, national before imported
    const int nota = Inicio(t, "10        | 55  | 1   | 04/08/2023 | 2652 |");
    ASSERT_GE(nota, 0);
    EXPECT_EQ(t.mid(nota, 3),
              QStringList({"10        | 55  | 1   | 04/08/2023 | 2652 |              1.000,000 | 1-Imp  |     AC    |      10,0000 |              100,000",
                           "                                                                   | 0-Nac  |     SP    |      50,5000 |              505,000",
                           "                                                                   | 0-Nac  |     BA    |      39,5000 |              395,000"}));
    // The sender total regroups the parts as national before imported, then by state (BA, SP, AC),
    // and ends with a rule of width 125.
    const int rem = Inicio(t, "Total do Remetente");
    EXPECT_EQ(t.mid(rem, 4),
              QStringList({"Total do Remetente                        |              1.000,000 | 0-Nac  |     BA    | //////////// |              395,000",
                           "                                                                   | 0-Nac  |     SP    | //////////// |              505,000",
                           "                                                                   | 1-Imp  |     AC    | //////////// |              100,000",
                           Regra(125)}));
    // quadro 3.2: from QTDB; then the sum of both quadros by state
    EXPECT_EQ(Linha(t, "11        |"), "11        | 55  | 1   | 04/08/2023 | 2652 |        2.000,000 |         240,000 | 0-Nac  |     PR    |     100,0000 |              240,000");
    // The sum of 3.1 and 3.2 adds the B quantities, 1000 + 240 = 1.240,000, and lists PR beside
    // the 3.1 states, national first.
    const int soma = Inicio(t, "Total do Período (3.1 + 3.2)");
    EXPECT_EQ(t.mid(soma, 5),
              QStringList({DeUtf8("Total do Período (3.1 + 3.2)              | //////////////// |       1.240,000 | 0-Nac  |     BA    | //////////// |              395,000"),
                           "                                                                               | 0-Nac  |     PR    | //////////// |              240,000",
                           "                                                                               | 0-Nac  |     SP    | //////////// |              505,000",
                           "                                                                               | 1-Imp  |     AC    | //////////// |              100,000",
                           Regra(137)}));
    // quadro 4: biofuel of both exits only
    EXPECT_EQ(Linha(t, DeUtf8("Total do Período (4.1 + 4.2)")),
              DeUtf8("Total do Período (4.1 + 4.2)       Qtd. Biocombustível Puro e Misturado |                               1.600,500"));
    // the footer at once after quadro 4
    EXPECT_EQ(t[Inicio(t, DeUtf8("Total do Período (4.1 + 4.2)")) + 3], Regra(121));
}

TEST_F(AnexosM89, A8MFormasVazias)
{
    // Only the header is stored, so every quadro is printed in its empty form.
    InsereHeader({"082023", "0002", "8M", "AEA", ""});
    const TCapturaRel r = Mostra("8M", "082023", "0002");
    const QList<QStringList> p = r.PorPagina();
    // no quadro 1: the quadro 2.1 headings open the report
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].mid(0, 3), QStringList({"", Regra(111), DeUtf8("QUADRO 2 - PROPORÇÃO POR UF DE ORIGEM DO BIOCOMBUSTÍVEL")}));
    EXPECT_EQ(Linha(p[0], "Total       |"), "Total       |               0,000 |               0,000 |               0,000 |     0,00  |               0,000");
    EXPECT_EQ(Linha(p[0], "Total              |"), "Total              |                             0,000 |                      0,000");
    // quadros 3.1 and 3.2 in their zero form, without the 3.1 + 3.2 line
    for (int i : {1, 2}) {
        const QStringList& q = p[i];
        // The rule is 125 wide in quadro 3.1 and 137 wide in quadro 3.2.
        const int largura = i == 1 ? 125 : 137;
        const int rem = Inicio(q, "Total do Remetente");
        ASSERT_GE(rem, 0);
        EXPECT_EQ(q.mid(rem - 1, 7).first(), Regra(largura));
        // The empty sender total still shows one national line, one imported line and zeros.
        EXPECT_TRUE(q[rem].contains("| 0-Nac  |           | //////////// |                0,000")) << q[rem].toStdString();
        EXPECT_TRUE(q[rem + 1].startsWith("Total do Remetente") && q[rem + 1].contains("1-Imp"));
        EXPECT_TRUE(q[rem + 3].startsWith(DeUtf8("Total do Período")) && q[rem + 3].contains("0-Nac"));
        EXPECT_EQ(q[rem + 5], Regra(largura));
    }
    EXPECT_TRUE(p[2][5].startsWith(DeUtf8("NRO. NF   | Mod |  Se |    Data    | CFOP | Qtd. Combustível |Qtd. Biocombust. |")));
    // With nothing in quadros 3.1 and 3.2, their combined total line is not printed.
    EXPECT_EQ(r.IndiceInicio(DeUtf8("Total do Período (3.1 + 3.2)")), -1);
    EXPECT_EQ(Linha(p[2], DeUtf8("Total do Período (4.1)")), DeUtf8("Total do Período (4.1)                   |                        0,000"));
}

namespace {

class AnexoA9M : public AnexosM89 {
protected:
    // A 9M instance of product GPN. Quadro 2 has five months, indexed 0 to 4, from 102023 down to
    // 062023. QTDk is 10000 + k and its imported share is 500 + k.
    void Instancia(const QString& mesAno, const QString& id)
    {
        InsereHeader({mesAno, id, "9M", "GPN", ""});
        Insere("TBA9MQ1", mesAno, id,
               {{"PRODUTO", "GPN"}, {"QTDEI", 1000}, {"ALIQEI", 1.2571}, {"ICMSEI", 1257.1}, {"QTDENT", 5000},
                {"ALIQENT", 1.4}, {"ICMSENT", 7000}, {"QTDTOTDIS", 6000}, {"ALIQTOTDIS", 1.3762},
                {"ICMSTOTDIS", 8257.1}, {"ALIQADREM", 1.3762}, {"QTDSAI", 4000}, {"QTDENTDEV", 10},
                {"QTDSAIDEV", 20}, {"QTDPERDA", 5}, {"QTDGANHO", 2}, {"QTDEF", 1987}, {"ALIQEF", 1.3762},
                {"ICMSEF", 2734.51}});
        TListaParams q2{{"QTDTOT", 30000}, {"QTDTOTP", 24000}, {"QTDTOTN", 4500}, {"QTDTOTI", 1500},
                        {"MEDIATRIP", 80}, {"MEDIATRIN", 15}, {"MEDIATRII", 5}};
        const char* meses[] = {"102023", "092023", "082023", "072023", "062023"};
        for (int k = 0; k < 5; ++k) {
            const QString n = QString::number(k);
            q2 << qMakePair("MESANO" + n, TValor(QString::fromLatin1(meses[k])))
               << qMakePair("QTD" + n, TValor(10000.0 + k)) << qMakePair("QTD" + n + "P", TValor(8000.0))
               << qMakePair("QTD" + n + "N", TValor(1500.0)) << qMakePair("QTD" + n + "I", TValor(500.0 + k))
               << qMakePair("PROP" + n + "P", TValor(80.0)) << qMakePair("PROP" + n + "N", TValor(15.0))
               << qMakePair("PROP" + n + "I", TValor(5.0));
        }
        Insere("TBA9MQ2", mesAno, id, q2);
    }
    // One quadro-3.1 row. The 9M tests expect origin "0" rows in the national part 3.1.1 and
    // origin "1" rows in the imported part 3.1.2.
    void Q31(const QString& mesAno, const QString& id, const char* uf, const char* origem, double prop)
    {
        Insere("TBA9MQ31", mesAno, id,
               {{"UF", uf}, {"ORIGEMPR", origem}, {"QTDEI", 10}, {"QTDENT", 90}, {"QTDDISP", 100},
                {"PROPORCAO", prop}, {"QTDEF", 5}});
    }
    // One quadro-3.2 row. The 9M tests expect origin "1" rows in part 3.2.2 and origin "2" rows to
    // be left out.
    void Q32(const QString& mesAno, const QString& id, const char* uf, const char* origem, double seg, double ant)
    {
        Insere("TBA9MQ32", mesAno, id, {{"UF", uf}, {"ORIGEMPR", origem}, {"PROPMESSEG", seg}, {"PROPMESANT", ant}});
    }
};

} // namespace

TEST_F(AnexoA9M, Quadro2PorPeriodo)
{
    // For each period, Linhas lists the expected starts of the lines that follow the five quadro-2
    // heading lines. A "-" is checked only against a line's first character.
    const struct {
        const char* MesAno;
        QStringList Linhas;
    } casos[] = {
        {"082023", {"Segundo Mês Imediatamente Anterior", "Terceiro Mês Imediatamente Anterior",
                    "Quarto Mês Imediadamente Anterior", "-", "Total das Entradas", "-", "Média Trimestral", "-"}},
        {"092023", {"Mês Imediatamente Anterior", "-", "Segundo Mês Imediatamente Anterior",
                    "Terceiro Mês Imediatamente Anterior", "Quarto Mês Imediadamente Anterior", "-",
                    "Total das Entradas", "-", "Média Trimestral", "-"}},
        {"102023", {"Mês Atual", "Mês Imediatamente Anterior", "Segundo Mês Imediatamente Anterior", "-"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.MesAno);
        Instancia(c.MesAno, "0001");
        const TCapturaRel r = Mostra("9M", c.MesAno, "0001");
        const QStringList t = r.Texto();
        const int inicio = Inicio(t, DeUtf8("QUADRO 2 - ")) + 5;
        QStringList obtidas;
        for (int i = inicio; i < inicio + c.Linhas.size(); ++i)
            obtidas << t[i].left(c.Linhas[obtidas.size()].size());
        QStringList esperadas;
        for (const QString& l : c.Linhas)
            esperadas << (l == "-" ? QString("-") : DeUtf8(l.toUtf8()));
        EXPECT_EQ(obtidas, esperadas);
        // The tables are emptied between cases, so the reused id "0001" holds only the current
        // period's instance.
        Executa("DELETE FROM TBA9MQ1");
        Executa("DELETE FROM TBA9MQ2");
        Executa("DELETE FROM TBHEADER");
    }
}

TEST_F(AnexoA9M, QuadrosTresQuatroECinco)
{
    Instancia("082023", "0002");
    // SP and PR are national and sum to 100,00. BA is imported, so it goes to 3.1.2 and stays out
    // of the 3.1.1 total of 20, 180 and 200.
    Q31("082023", "0002", "SP", "0", 60.125);
    Q31("082023", "0002", "PR", "0", 39.875);
    Q31("082023", "0002", "BA", "1", 100);
    // The only quadro-3.2 row, and it is national. So 3.2.2 gets no heading, only a total of
    // zeros.
    Q32("082023", "0002", "PR", "0", 55.5, 45.25);
    Parte("TBA9MQ4H", "0002", CNPJRef, "110042490114", "SP", "REFINARIA PAULISTA SA");
    Parte("TBA9MQ4H", "0002", CNPJRio, "ISENTO", "RJ", "SEM NOTAS LTDA");
    // GLP 600 kg; two national parts of PR that add up; an imported part of a
    // state outside the table, printed but not totalled; a type outside P/N/I
    Insere("TBA9MQ4D", "082023", "0002",
           {{"CNPJ", CNPJRef}, {"IE", "110042490114"}, {"UF", "SP"}, {"NUMNF", "123"}, {"MODELO", "55"},
            {"SERIE", "1"}, {"DTEMISSAO", TValor(QDate(2023, 8, 15))}, {"CFOP", "1652"}, {"QTD", 1000},
            {"PROPP", 60}, {"PROPN", 30}, {"PROPI", 10},
            {"DETALHE", "P|60|0||0|600|1.5|900@N|30|0|PR|50|150|1.5|225@N|30|0|PR|50|150|1,5|225@"
                        "I|10|1|XX|100|100|1.5|150@Z|1|1|SP|1|1|1|1"}});
    // Quadro 5 splits 800 and 200 by 80, 15 and 5 %. The period total is 1000, 800, 150 and 50.
    for (const auto& [uf, qtd] : {std::pair{"SP", 800.0}, {"RJ", 200.0}})
        Insere("TBA9MQ5", "082023", "0002",
               {{"UF", uf}, {"QTD", qtd}, {"PROPP", 80}, {"QTDP", qtd * 0.8}, {"PROPN", 15}, {"QTDN", qtd * 0.15},
                {"PROPI", 5}, {"QTDI", qtd * 0.05}});
    const TCapturaRel r = Mostra("9M", "082023", "0002");
    ComparaEsperado(r, "anexo9m.txt");
    const QList<QStringList> p = r.PorPagina();
    const QStringList t = r.Texto();
    EXPECT_EQ(r.Celula(1, 40), DeUtf8("Combustível: GPN (GLP/GLGN)"));

    // quadro 3.1: the national part on a new page, the imported one under it
    int q31 = 0;
    // Finds the page that holds quadro 3.1.1. It must open with a rule of width 89.
    while (q31 < p.size() && Inicio(p[q31], DeUtf8("QUADRO 3.1.1")) < 0)
        ++q31;
    ASSERT_LT(q31, p.size());
    EXPECT_EQ(p[q31][0], Regra(89));
    EXPECT_EQ(Linha(p[q31], "PR   |"), "PR   |          10,000 |          90,000 |          100,000 |   39,88   |           5,000");
    EXPECT_EQ(Linha(p[q31], "Total"), "Total|          20,000 |         180,000 |          200,000 |  100,00   |          10,000");
    EXPECT_GE(Inicio(p[q31], DeUtf8("QUADRO 3.1.2 - OPERAÇÕES COM GLGNi (Importado)")), 0);
    // quadro 3.2: no imported rows, a total of zeros without headings
    const int q322 = r.IndiceInicio(DeUtf8("QUADRO 3.2.1"));
    ASSERT_GE(q322, 0);
    EXPECT_EQ(r.IndiceInicio(DeUtf8("QUADRO 3.2.2")), -1);
    EXPECT_EQ(t.filter(QRegularExpression("^Total             \\|")),
              QStringList({"Total             |                            55,50   |                    45,25",
                           "Total             |                             0,00   |                     0,00"}));

    // quadro 4: the P line with the invoice, N lines below it, the I line of XX
    const int nota = r.IndiceInicio("123      |");
    ASSERT_GE(nota, 0);
    EXPECT_EQ(t.mid(nota, 5),
              QStringList({"123      |  55 | 1  | 15/08/2023 | 1652 |           1.000,000 | (p) |   60,0000 | ////// | //////// |             600,000 |   1,5000  |         900,00",
                           "                                                              | (n) |   30,0000 |   PR   |  50,0000 |             150,000 |   1,5000  |         225,00",
                           "                                                              | (n) |   30,0000 |   PR   |  50,0000 |             150,000 |   1,5000  |         225,00",
                           "                                                              | (i) |   10,0000 |   XX   | 100,0000 |             100,000 |   1,5000  |         150,00",
                           Regra(150)}));
    // the totals: P, the one N entry; "|Total|" adds the printed entries only
    const int rem = r.IndiceInicio("Total do Remetente");
    // P gives 600 and 900. The two PR parts of N add to 150 + 150 = 300 and 225 + 225 = 450. The
    // XX import is left out, so the "|Total|" line is 600 + 300 = 900 and 900 + 450 = 1.350,00.
    EXPECT_EQ(t.mid(rem, 5),
              QStringList({"Total do Remetente                                            | (p) | ///////// | ////// | //////// |             600,000 | ////////  |         900,00",
                           "                                                              | (n) | ///////// |   PR   | //////// |             300,000 | ////////  |         450,00",
                           Regra(150),
                           "                                                              |Total| ///////// | ////// | //////// |             900,000                     1.350,00",
                           Regra(150)}));
    // the supplier without lines: a block of zeros
    EXPECT_EQ(t.filter("Total do Remetente").size(), 2);
    EXPECT_TRUE(t.filter("Total do Remetente").last().contains("|               0,000 | ////////  |           0,00"));
    // quadro 5 on a page of its own
    EXPECT_EQ(p.last().mid(0, 3), QStringList({"", Regra(146), DeUtf8("QUADRO 5 - RESUMO DAS REMESSAS REALIZADAS NO PERÍODO (SAÍDAS)")}));
    EXPECT_EQ(Linha(p.last(), DeUtf8("Total do Período       |")),
              DeUtf8("Total do Período       |              1.000,000 | //////// |             800,000 | //////// |             150,000 | //////// |              50,000"));
}

TEST_F(AnexoA9M, Quadro4SemRemetentes)
{
    Instancia("082023", "0003");
    const TCapturaRel r = Mostra("9M", "082023", "0003");
    const QStringList t = r.Texto();
    // the headings with a plain rule, where quadro 3.2 ended; the period's zeros
    const int q4 = r.IndiceInicio(DeUtf8("QUADRO 4 -  RELAÇÃO"));
    ASSERT_GE(q4, 0);
    // With no counterparts, the quadro-4 headings follow a plain rule of width 150, and the
    // period's zeros are printed twice.
    EXPECT_EQ(t[q4 + 1], Regra(150));
    EXPECT_TRUE(t[q4 + 2].startsWith("          Nota Fiscal"));
    EXPECT_EQ(t.filter(DeUtf8("Total do Período      ")).size(), 2);
    EXPECT_EQ(r.IndiceInicio("Total do Remetente"), -1);
    EXPECT_EQ(r.PorPagina().size(), 3);  // quadros 1-3, quadro 4 with them, quadro 5 and the footer
}

TEST_F(AnexoA9M, Quadro3QuebraRepeteOsCabecalhosDaParte)
{
    Instancia("082023", "0004");
    Q32("082023", "0004", "PR", "0", 100, 100);
    for (int i = 0; i < 40; ++i)
        Q32("082023", "0004", ArrayOfUF[i % QtdUF], "1", 1, 2);
    for (int i = 0; i < QtdUF; ++i)
        Q32("082023", "0004", ArrayOfUF[i], "2", 1, 2);  // not national: left out
    const TCapturaRel r = Mostra("9M", "082023", "0004");
    const QList<QStringList> p = r.PorPagina();
    // the national part of 3.2 on a new page (3.1 without rows: zeros only);
    // its 9 headings, 1 row and 4 closing lines; the imported part follows on
    // the same page (14 + 11 <= 54), 9 headings and 31 of its 40 rows up to
    // line 54; the rest on a new page under the 3.2.2 headings again
    int q = 0;
    while (Inicio(p[q], DeUtf8("QUADRO 3.2.1")) < 0)
        ++q;
    EXPECT_EQ(Inicio(p[q], DeUtf8("QUADRO 3.2.1")), 3);
    EXPECT_EQ(Inicio(p[q], DeUtf8("QUADRO 3.2.2 - OPERAÇÕES COM GLGNi (Importado)")), 17);
    EXPECT_EQ(p[q].size(), 54);
    EXPECT_EQ(Inicio(p[q + 1], DeUtf8("QUADRO 3.2.2 - OPERAÇÕES COM GLGNi (Importado)")), 3);
    // The national total is PR's 100 alone. The imported total adds 40 rows of 1 and 2, giving
    // 40,00 and 80,00.
    EXPECT_EQ(Linha(r.Texto(), "Total             |"), "Total             |                           100,00   |                   100,00");
    EXPECT_EQ(r.Texto().filter("Total             |").last(), "Total             |                            40,00   |                    80,00");
}
