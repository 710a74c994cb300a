// The views of the gas annexes IX, X and XI and their three-part twins IXa,
// Xa and XIa on small instances: the lines at their columns, the totals of
// suppliers and recipients (with and without invoices), the kept rates of
// annex Xa, the page checks and the 7-point font of the twins.

#include "AnexoTeste.h"
#include "QNClaViewAnexo.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Tests for the report views of the gas annexes 9, 10 and 11 and their three-part forms 9A, 10A
// and 11A, all for month 082016. The Instancia helpers insert a header plus quadro rows whose
// values differ per column, so each expected total can be traced to its sources. Mostra runs the
// view, expects no message, and returns the last captured report. The tests then read fields by
// 1-based column with Em, and check column layouts with Barras.
const QString S1 = QStringLiteral("12345678000195"), S2 = QStringLiteral("22222222000191"),
              S3 = QStringLiteral("33333333000100");

// Em reads a field by its 1-based column: mid counts from 0, and trimming drops the padding.
QString Em(const QString& linha, int coluna, int largura) { return linha.mid(coluna - 1, largura).trimmed(); }

// The columns of the "|" characters of a line.
QList<int> Barras(const QString& l)
{
    // The columns are 1-based to match Em's. For example, "a|b|" gives {2, 4}.
    QList<int> r;
    for (int i = 0; i < l.size(); ++i)
        if (l[i] == u'|')
            r << i + 1;
    return r;
}

class AnexosGas : public TAnexoTeste {
protected:
    const TCapturaRel& Mostra(const QString& codigo, const QString& id)
    {
        CarregaHeader("082016", id);
        TClaViewAnexo::Execute(codigo);
        // gtest evaluates the streamed message only when the check fails, so Ultimo is read only
        // when a message exists. The capture is returned either way, and the test goes on.
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
        return Captura.Ultimo();
    }
    static void Parte(const QString& tabela, const QString& id, const QString& cnpj, const QString& razao)
    {
        // One party row: a supplier for annex 9 or a recipient for annex 10. Only the CNPJ and
        // razão social change between calls.
        Insere(tabela, "082016", id,
               {{"CNPJ", cnpj}, {"IE", "ISENTO"}, {"UF", "SP"}, {"RAZSOCIAL", razao}, {"ENDERECO", "RUA DO GAS, 5"},
                {"MUNICIPIO", "SANTOS"}, {"CEP", "11010000"}});
    }
    // The stock quadro of IX and IXa.
    static void Quadro1(const QString& tabela, const QString& id)
    {
        // Stock values that make the totals traceable. In annex 9, entries less returns are 3000 -
        // 100 = 2.900,000. The available stock is 1000 + 2900 = 3.900,000 with a base of 2500 +
        // 7250 = 9.750,00. Exits less returns are 2500 - 60 = 2.440,000.
        Insere(tabela, "082016", id,
               {{"QTDEI", 1000}, {"VLRMEDEI", 2.5}, {"BCEI", 2500}, {"QTDENT", 3000}, {"QTDENTDEV", 100},
                {"BCENT", 7250}, {"VLRMEDPOND", 2.4375}, {"QTDSAI", 2500}, {"QTDSAIDEV", 60}, {"QTDPERDA", 10},
                {"QTDGANHO", 5}, {"QTDEF", 1345}, {"VLRMEDEF", 2.4375}, {"BCEF", 3278.44}});
    }
    // An invoice of annex IX(a) quadro 3: per part quantity, operation value,
    // own ICMS, ST base and ST ICMS (rates 12 and 18).
    static void NotaQ3(const QString& tabela, const QString& id, const QString& numero, double qtd,
                       const QList<std::pair<QChar, QList<double>>>& partes)
    {
        // The invoice always belongs to S1. Each entry of partes gives a part letter and five
        // values: quantity, operation value, own ICMS, ST base and ST ICMS. The column names are
        // the field name plus the letter, so part N of QTD is QTDN.
        TListaParams v{{"CNPJ", S1}, {"IE", "ISENTO"}, {"UF", "SP"}, {"NUMNF", numero},
                       {"DTEMISSAO", TValor(QDate(2016, 8, 2))}, {"CFOP", "2659"}, {"QTD", qtd}};
        for (const auto& [p, x] : partes)
            v << qMakePair("QTD" + QString(p), TValor(x[0])) << qMakePair("VLROPE" + QString(p), TValor(x[1]))
              << qMakePair("ALIQOPE" + QString(p), TValor(12.0)) << qMakePair("VLRICMS" + QString(p), TValor(x[2]))
              << qMakePair("VLRBCST" + QString(p), TValor(x[3])) << qMakePair("ALIQST" + QString(p), TValor(18.0))
              << qMakePair("VLRICMSST" + QString(p), TValor(x[4]));
        Insere(tabela, "082016", id, v);
    }
    static void InstanciaA9(const QString& id)
    {
        InsereHeader({"082016", id, "9", "GPN", ""});
        Quadro1("TBA9Q1", id);
        // Rows A and B of quadro 2 differ by the factor k, so 2a and 2b can be told apart. Row B's
        // MEDIATRI is 23.3333 * 0.5, shown as 11,6667, and row A's QTDGLN2 of 100 is read on the
        // second-month line.
        for (const auto& [q, k] : {std::pair{"A", 1.0}, {"B", 0.5}})
            Insere("TBA9Q2", "082016", id,
                   {{"QUADRO", q},          {"MESANO2", "062016"}, {"MESANO3", "052016"}, {"MESANO4", "042016"},
                    {"QTD2", 1000},         {"QTD3", 2000},        {"QTD4", 3000},        {"PROP2", 10 * k},
                    {"PROP3", 20 * k},      {"PROP4", 30 * k},     {"QTDGLN2", 100 * k},  {"QTDGLN3", 400 * k},
                    {"QTDGLN4", 900 * k},   {"QTDTOT", 6000},      {"QTDTOTGLN", 1400 * k}, {"MEDIATRI", 23.3333 * k}});
        Parte("TBA9Q3H", id, S1, "GAS UM SA");
        Parte("TBA9Q3H", id, S2, "GAS DOIS SA");
        // Two invoices from S1. The n totals are 600 + 300 = 900,000 in quantity and 144 + 72 =
        // 216,00 in ST ICMS. The i totals are 400 + 200 = 600,000 and 96 + 48 = 144,00. S2 gets no
        // invoice and therefore zero totals.
        NotaQ3("TBA9Q3D", id, "1", 1000, {{u'N', {600, 1500, 180, 1800, 144}}, {u'I', {400, 1000, 120, 1200, 96}}});
        NotaQ3("TBA9Q3D", id, "2", 500, {{u'N', {300, 750, 90, 900, 72}}, {u'I', {200, 500, 60, 600, 48}}});
        // The quadro 4 rows are EX, MG and SP with 100, 200 and 300. The period total is 600,000,
        // split 60/40 into 360,000 and 240,000.
        for (const auto& [uf, qtd] : {std::pair{"EX", 100.0}, {"MG", 200.0}, {"SP", 300.0}})
            Insere("TBA9Q4", "082016", id,
                   {{"UF", uf}, {"QTD", qtd}, {"PROPN", 60}, {"QTDN", qtd * 0.6}, {"PROPI", 40}, {"QTDI", qtd * 0.4}});
    }
    static void InstanciaA9A(const QString& id)
    {
        InsereHeader({"082016", id, "9A", "GPN", ""});
        Quadro1("TBA9AQ1", id);
        TListaParams q2{{"MESANO2", "062016"}, {"MESANO3", "052016"}, {"MESANO4", "042016"}};
        for (int m = 2; m <= 4; ++m) {
            const QString n = QString::number(m);
            q2 << qMakePair("QTD" + n, TValor(1000.0 * m)) << qMakePair("QTD" + n + "P", TValor(500.0 * m))
               << qMakePair("QTD" + n + "N", TValor(300.0 * m)) << qMakePair("QTD" + n + "I", TValor(200.0 * m))
               << qMakePair("PROP" + n + "P", TValor(50.0)) << qMakePair("PROP" + n + "N", TValor(30.0))
               << qMakePair("PROP" + n + "I", TValor(20.0));
        }
        q2 << qMakePair(QString("QTDTOT"), TValor(9000.0)) << qMakePair(QString("QTDTOTP"), TValor(4500.0))
           << qMakePair(QString("QTDTOTN"), TValor(2700.0)) << qMakePair(QString("QTDTOTI"), TValor(1800.0))
           << qMakePair(QString("MEDIATRIP"), TValor(50.0)) << qMakePair(QString("MEDIATRIN"), TValor(30.0))
           << qMakePair(QString("MEDIATRII"), TValor(20.0));
        Insere("TBA9AQ2", "082016", id, q2);
        Parte("TBA9AQ3H", id, S1, "GAS UM SA");
        Parte("TBA9AQ3H", id, S2, "GAS DOIS SA");
        // One invoice in three parts, with P carrying no operation value or own ICMS. The totals
        // are quantity 500 + 300 + 200 = 1.000,000 and operation value 0 + 750 + 500 = 1.250,00.
        // ST base is 1250 + 900 + 600 = 2.750,00, and ST ICMS is 225 + 72 + 48 = 345,00.
        NotaQ3("TBA9AQ3D", id, "7", 1000,
               {{u'P', {500, 0, 0, 1250, 225}}, {u'N', {300, 750, 90, 900, 72}}, {u'I', {200, 500, 60, 600, 48}}});
        // Quadro 4 rows SP 300 and MG 100 give a period total of 400,000. It splits 50/30/20 into
        // 200,000, 120,000 and 80,000.
        for (const auto& [uf, qtd] : {std::pair{"SP", 300.0}, {"MG", 100.0}})
            Insere("TBA9AQ4", "082016", id,
                   {{"UF", uf}, {"QTD", qtd}, {"PROPP", 50}, {"QTDP", qtd * 0.5}, {"PROPN", 30}, {"QTDN", qtd * 0.3},
                    {"PROPI", 20}, {"QTDI", qtd * 0.2}});
    }
    // An invoice of annex X(a): per part proportion, quantity, operation
    // value, interstate rate, ST base, destination rate, ICMS at origin, ST
    // ICMS at destination.
    static void NotaX(const QString& tabela, const QString& id, const QString& cnpj, const QString& numero,
                      const QString& frete, const QString& dest, double qtd,
                      const QList<std::pair<QChar, QList<double>>>& partes)
    {
        TListaParams v{{"CNPJ", cnpj},        {"IE", "ISENTO"},  {"UF", "SP"},     {"NUMNF", numero},
                       {"DTEMISSAO", TValor(QDate(2016, 8, 3))}, {"CFOP", "6659"}, {"FRETE", frete},
                       {"QTD", qtd}};
        // Only the annex 10 detail table gets DEST. The 10A table gets VLRPARTIDA instead.
        if (tabela == u"TBA10Q1D")
            v << qMakePair(QString("DEST"), TValor(dest));
        else
            v << qMakePair(QString("VLRPARTIDA"), TValor(1.25));
        const char* campos[] = {"PROP", "QTD", "VLROPE", "ALIQINT", "BCSTDEST", "ALIQDEST", "ICMSORI", "ICMSDES"};
        // Each entry of partes must hold eight values in the order of campos. The column name is
        // the field name plus the part letter, for example ICMSDESN.
        for (const auto& [p, x] : partes)
            for (int i = 0; i < 8; ++i)
                v << qMakePair(QLatin1String(campos[i]) + p, TValor(x[i]));
        Insere(tabela, "082016", id, v);
    }
    static void InstanciaA10(const QString& codigo, const QString& id)
    {
        const bool a = codigo == u"10A";
        const QString h = a ? "TBA10AQ1H" : "TBA10Q1H", d = a ? "TBA10AQ1D" : "TBA10Q1D";
        InsereHeader({"082016", id, codigo, "GPN", "SP"});
        Parte(h, id, S1, "CLIENTE UM");
        Parte(h, id, S2, "CLIENTE DOIS");  // no invoices
        Parte(h, id, S3, "CLIENTE TRES");
        // Annex 10 totals over the two invoices. The n part has quantity 600 + 700 = 1.300,000,
        // operation value 3.250,00, ST base 3.900,00, origin ICMS 180 + 122.5 = 302,50 and
        // destination ICMS 144 + 234.5 = 378,50. The i part has quantity 700,000 and destination
        // ICMS 176 + 63 = 239,00.
        QList<std::pair<QChar, QList<double>>> p1 = {{u'N', {60, 600, 1500, 12, 1800, 18, 180, 144}},
                                                     {u'I', {40, 400, 1000, 4, 1200, 18, 40, 176}}};
        QList<std::pair<QChar, QList<double>>> p2 = {{u'N', {70, 700, 1750, 7, 2100, 17, 122.5, 234.5}},
                                                     {u'I', {30, 300, 750, 12, 900, 17, 90, 63}}};
        if (a) {
            p1.prepend({u'P', {50, 500, 0, 0, 1250, 18, 0, 225}});
            p2.prepend({u'P', {25, 250, 0, 0, 625, 12, 0, 75}});
        }
        // The test expects invoice 11, with FRETE "2" and DEST "1", to show "2-FOB" and "1-Remessa
        // para comercialização". Invoice 12, with "1" and "4", shows "1-CIF" and an empty
        // destination text.
        NotaX(d, id, S1, "11", "2", "1", 1000, p1);
        NotaX(d, id, S3, "12", "1", "4", 1000, p2);
    }
    static void InstanciaA11(const QString& codigo, const QString& id)
    {
        const bool a = codigo == u"11A";
        InsereHeader({"082016", id, codigo, "DSL", "SP"});
        // Annexes 11 and 11A keep the same data in differently named tables: TBA11Q12, Q3 and Q4
        // against TBA11AQ1, Q2 and Q3.
        Insere(a ? "TBA11AQ1" : "TBA11Q12", "082016", id,
               {{"CNPJDEST", S3}, {"IEDEST", "ISENTO"}, {"RZDEST", "DISTRIBUIDORA GAS SP"}, {"ENDDEST", "RUA Y, 2"},
                {"MUNDEST", "SANTOS"}, {"UFDEST", "SP"}, {"CEPDEST", "11010000"}});
        // S2 is inserted with factor 1 before S1 with factor 2. The 11A view must still list S1
        // first, in CNPJ order. The period totals are three times the base values: quantity
        // 3.000,000, N 900,000, I 600,000, BCDEST 6.000,30, origin ICMS 330,33 and destination
        // ICMS 1.080,06.
        for (const auto& [cnpj, k] : {std::pair{S2, 1.0}, {S1, 2.0}}) {
            TListaParams v{{"CNPJ", cnpj},          {"QTD", 1000 * k},       {"QTDN", 300 * k},   {"QTDI", 200 * k},
                           {"VLROPEN", 750.25 * k}, {"VLROPEI", 500.5 * k},  {"ALIQUOTAN", 12},   {"ALIQUOTAI", 4},
                           {"BCDEST", 2000.1 * k},  {"ALIQDEST", 18},        {"ICMSDEVORI", 110.11 * k},
                           {"ICMSDEVDES", 360.02 * k}};
            if (a)
                v << qMakePair(QString("QTDP"), TValor(500 * k));
            Insere(a ? "TBA11AQ2" : "TBA11Q3", "082016", id, v);
        }
        TListaParams r;
        const QStringList campos = a ? QStringList{"VLR31", "VLR32", "VLR33", "VLR34", "VLR341", "VLR342", "VLR35",
                                                   "VLR36", "VLR37", "VLR38", "VLR39"}
                                     : QStringList{"VLR41", "VLR42", "VLR43", "VLR44", "VLR45", "VLR46", "VLR47",
                                                   "VLR48", "VLR49"};
        // Result item i holds 100(i + 1) + 0.01. The first is 100,01, the ninth 900,01 (the last
        // of annex 11) and the eleventh 1.100,01 (the last of 11A). VLR341, the fifth 11A item, is
        // 500,01.
        for (int i = 0; i < campos.size(); ++i)
            r << qMakePair(campos[i], TValor(100.0 * (i + 1) + 0.01));
        Insere(a ? "TBA11AQ3" : "TBA11Q4", "082016", id, r);
    }
};

} // namespace

TEST_F(AnexosGas, IgualAosArquivosEsperados)
{
    // Each instance has its own ID, so every Mostra call loads only its own header and rows.
    InstanciaA9("0051");
    InstanciaA9A("0052");
    InstanciaA10("10", "0053");
    InstanciaA10("10A", "0054");
    InstanciaA11("11", "0055");
    InstanciaA11("11A", "0056");
    const struct {
        const char *Codigo, *ID, *Arquivo;
    } casos[] = {{"9", "0051", "anexo9.txt"},    {"9A", "0052", "anexo9a.txt"},  {"10", "0053", "anexo10.txt"},
                 {"10A", "0054", "anexo10a.txt"}, {"11", "0055", "anexo11.txt"}, {"11A", "0056", "anexo11a.txt"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo);
        ComparaEsperado(Mostra(c.Codigo, c.ID), c.Arquivo);
    }
}

TEST_F(AnexosGas, Anexo9Quadros1a4)
{
    InstanciaA9("0051");
    InstanciaA9A("0052");
    const TCapturaRel& r = Mostra("9", "0051");
    const QStringList t = r.Texto();
    EXPECT_EQ(r.Celula(1, 40), "Combustível: GPN  GLP/GLGN");
    // q1 reads a quadro 1 line as quantity at column 57, unit value at 87 and base at 117.
    auto q1 = [&](const char* rotulo) {
        const QString l = t[r.IndiceInicio(QString::fromUtf8(rotulo))];
        return Em(l, 57, 19) + u' ' + Em(l, 87, 20) + u' ' + Em(l, 117, 18);
    };
    // entries less returns; available = entries + stock; exits less returns
    EXPECT_EQ(q1("(+) Recebimentos (Entradas)"), "2.900,000 //////////////////// 7.250,00");
    EXPECT_EQ(q1("(=) Total Disponível no Período"), "3.900,000 //////////////////// 9.750,00");
    EXPECT_EQ(q1("(-) Saídas"), "2.440,000 //////////////////// //////////////////");
    EXPECT_GE(r.IndiceInicio("(+) Recebimentos (Devoluções)"), 0);
    // quadro 2a and 2b from their own rows
    const QString m2a = t[r.IndiceInicio("Segundo Mês Imediatamente Anterior")];
    EXPECT_EQ(Em(m2a, 44, 7), "06/2016");
    EXPECT_EQ(Em(m2a, 116, 19), "100,000");
    EXPECT_EQ(Em(t[r.IndiceInicio("Média Trimestral Proporção de GLGNi (%)")], 88, 20), "11,6667");

    // quadro 3: an invoice in three lines; S1's totals, S2's zero totals under them, the period
    const int nota = r.IndiceInicio("1         | 02/08/2016 |");
    ASSERT_GT(nota, 0);
    EXPECT_EQ(Barras(t[nota]), QList<int>({11, 24, 31, 71}));
    EXPECT_EQ(Barras(t[nota + 1]), QList<int>({24, 31, 51, 71, 80, 95, 111, 120}));
    EXPECT_EQ(Em(t[nota + 1], 32, 19) + u' ' + Em(t[nota + 1], 121, 14), "600,000 144,00");
    QStringList totais;
    const int q4 = r.IndiceInicio("QUADRO 4");
    // The scan stops at QUADRO 4, so the quadro 4 "Total do Período" is not collected. The two
    // blanks after "Período" match only the quadro 3 label. Each total line is followed by its n
    // and i lines.
    for (int i = 0; i < q4; ++i)
        if (t[i].startsWith("Total do Remetente") || t[i].startsWith("Total do Período  ")) {
            const QString n = t[i + 1], ii = t[i + 2];
            totais << Em(t[i], 51, 19) + " n " + Em(n, 32, 19) + u' ' + Em(n, 52, 18) + u' ' + Em(n, 81, 14) + u' ' +
                          Em(n, 97, 14) + u' ' + Em(n, 121, 14) + " i " + Em(ii, 32, 19) + u' ' + Em(ii, 121, 14);
            EXPECT_EQ(Em(n, 73, 6), "");  // no rate in the totals
        }
    // Expected in order: S1's totals, S2's zero totals, then the period totals, which equal S1's
    // because S2 has no invoice.
    EXPECT_EQ(totais, QStringList({"1.500,000 n 900,000 2.250,00 270,00 2.700,00 216,00 i 600,000 144,00",
                                   "0,000 n 0,000 0,00 0,00 0,00 0,00 i 0,000 0,00",
                                   "1.500,000 n 900,000 2.250,00 270,00 2.700,00 216,00 i 600,000 144,00"}));
    // quadro 4: the destination labels in UF order, the totals
    QStringList destinos;
    for (const QString& l : t)
        if (l.startsWith("AO EXTERIOR") || l.startsWith("Ao Próprio") || l.startsWith("A UNIDADE FEDERADA"))
            destinos << l.left(24).trimmed() + u' ' + Em(l, 33, 19);
    EXPECT_EQ(destinos, QStringList({"AO EXTERIOR 100,000", "Ao Próprio Estado 200,000", "A UNIDADE FEDERADA SP 300,000"}));
    const QString total4 = t[r.IndiceInicio("Total do Período        |")];
    EXPECT_EQ(Em(total4, 33, 19) + u' ' + Em(total4, 74, 19) + u' ' + Em(total4, 116, 19), "600,000 360,000 240,000");
    // The unit-value column of the quadro 4 total is hatched rather than filled.
    EXPECT_EQ(total4.mid(52, 14), "|////////////|");
}

TEST_F(AnexosGas, Anexo9ATresPartes)
{
    InstanciaA9A("0052");
    const TCapturaRel& r = Mostra("9A", "0052");
    const QStringList t = r.Texto();
    // The three-part form sets its left margin exactly once.
    EXPECT_EQ(r.Comandos.filter("/LEFTMARGIN").size(), 1);
    EXPECT_EQ(r.Celula(1, 40), "Combustível: GPN (GLP/GLGN)");
    // quadro 1: the unit value of the available stock; no return lines
    const QString disp = t[r.IndiceInicio("(=) Total Disponível no Período")];
    EXPECT_EQ(Em(disp, 57, 19) + u' ' + Em(disp, 87, 20) + u' ' + Em(disp, 117, 18), "3.900,000 2,5000 9.750,00");
    EXPECT_EQ(Em(t[r.IndiceInicio("(-) Saídas")], 57, 19), "2.460,000");
    EXPECT_EQ(r.IndiceInicio("(+) Recebimentos (Devoluções)"), -1);
    EXPECT_EQ(r.IndiceInicio("(-) Remessas (Devoluções)"), -1);
    // one quadro 2 of three gases
    EXPECT_EQ(r.IndiceInicio("QUADRO 2a"), -1);
    const QString m4 = t[r.IndiceInicio("Quarto Mês Imediadamente Anterior")];
    EXPECT_EQ(Em(m4, 39, 7) + u' ' + Em(m4, 67, 15) + u' ' + Em(m4, 141, 8), "04/2016 2.000,000 20,0000");

    // quadro 3: (p), (n) with the invoice, (i), and the totals with |Total|
    const int p = r.IndiceInicio("         |            |     |                   | (p) |");
    ASSERT_GT(p, 0);
    EXPECT_TRUE(t[p + 1].startsWith("7        | 02/08/2016 | 2659|")) << t[p + 1].toStdString();
    EXPECT_EQ(Em(t[p + 1], 30, 19), "1.000,000");
    EXPECT_EQ(Barras(t[p]), QList<int>({10, 23, 29, 49, 55, 75, 90, 98, 113, 128, 136}));
    // The combined |Total| line closes the sender's block. The n line of "Total do Remetente" is
    // two lines above it.
    const int total = r.IndiceInicio("                            |                   |Total|");
    ASSERT_GT(total, p);
    EXPECT_TRUE(t[total - 2].startsWith("Total do Remetente          |          1.000,000| (n) |"))
        << t[total - 2].toStdString();
    EXPECT_EQ(Em(t[total], 56, 19) + u' ' + Em(t[total], 76, 14) + u' ' + Em(t[total], 114, 14) + u' ' +
                  Em(t[total], 137, 14),
              "1.000,000 1.250,00 2.750,00 345,00");
    // The rate column of the combined total is hatched with seven slashes.
    EXPECT_EQ(t[total].mid(90, 7), "///////");
    // S2 without invoices: its four zero lines right after S1's block
    EXPECT_TRUE(t[total + 3].startsWith("Total do Remetente          |              0,000")) << t[total + 3].toStdString();
    // quadro 4: every rule 146 wide
    const int q4 = r.Indice("QUADRO 4 - RELAÇÃO DAS REMESSAS REALIZADAS NO PERÍODO (SAÍDAS)");
    // The line just above the quadro 4 title is a rule of 146.
    EXPECT_EQ(t[q4 - 1], Regra(146));
    const QString t4 = t[r.IndiceInicio("Total do Período       |")];
    EXPECT_EQ(Em(t4, 29, 19) + u' ' + Em(t4, 62, 19) + u' ' + Em(t4, 95, 19) + u' ' + Em(t4, 128, 19),
              "400,000 200,000 120,000 80,000");
    EXPECT_EQ(Barras(t4), QList<int>({24, 49, 60, 82, 93, 115, 126}));
}

TEST_F(AnexosGas, Anexos10e10ADestinatarios)
{
    InstanciaA10("10", "0053");
    InstanciaA10("10A", "0054");
    {
        SCOPED_TRACE("10");
        const TCapturaRel& r = Mostra("10", "0053");
        const QStringList t = r.Texto();
        // Column 36 holds the freight text and column 79 the destination text.
        const QString n1 = t[r.IndiceInicio("11        |")];
        EXPECT_EQ(Em(n1, 36, 5) + u' ' + Em(n1, 79, 40), "2-FOB 1-Remessa para comercialização");
        const QString n2 = t[r.IndiceInicio("12        |")];
        EXPECT_EQ(Em(n2, 36, 5) + u'/' + Em(n2, 79, 40), "1-CIF/");
        // every recipient's totals, the one without invoices with zeros
        QStringList totais;
        // For each total, the line above holds the combined quantity at column 57, the line itself
        // the n part, and the next line the i part. For S1 that is 1.000,000, then 600,000 and
        // 400,000.
        for (int i = 0; i < t.size(); ++i)
            if (t[i].startsWith("Total do Destinatario") || t[i].startsWith("Total do Período")) {
                totais << Em(t[i - 1], 57, 19) + " n " + Em(t[i], 43, 15) + u' ' + Em(t[i], 62, 14) + u' ' +
                              Em(t[i], 89, 14) + u' ' + Em(t[i], 117, 14) + u' ' + Em(t[i], 134, 14) + " i " +
                              Em(t[i + 1], 43, 15) + u' ' + Em(t[i + 1], 134, 14);
            }
        EXPECT_EQ(totais, QStringList({"1.000,000 n 600,000 1.500,00 1.800,00 180,00 144,00 i 400,000 176,00",
                                       "0,000 n 0,000 0,00 0,00 0,00 0,00 i 0,000 0,00",
                                       "1.000,000 n 700,000 1.750,00 2.100,00 122,50 234,50 i 300,000 63,00",
                                       "2.000,000 n 1.300,000 3.250,00 3.900,00 302,50 378,50 i 700,000 239,00"}));
    }
    {
        SCOPED_TRACE("10A");
        const TCapturaRel& r = Mostra("10A", "0054");
        const QStringList t = r.Texto();
        // Annex 10A switches to a 7-point font with a single SETFONT command.
        EXPECT_EQ(r.Comandos.filter(QRegularExpression("^/SETFONT ")).size(), 1);
        EXPECT_TRUE(r.Comandos.filter(QRegularExpression("^/SETFONT ")).first().contains("7"));
        EXPECT_EQ(r.Celula(1, 50), "GPN (GLP/GLGN)");
        EXPECT_EQ(r.Celula(1, 80), "*SP");
        // the recipient without invoices prints nothing
        EXPECT_EQ(t.filter("CLIENTE DOIS").size(), 0);
        EXPECT_EQ(t.filter(QRegularExpression("^Total do Destinatário")).size(), 2);
        // the period's proportions and rates are the last invoice's, its amounts the sums
        const int i = r.IndiceInicio("Total do Período");
        ASSERT_GT(i, 0);
        const QString p = t[i - 1], n = t[i], ii = t[i + 1], tot = t[i + 2];
        EXPECT_EQ(Em(p, 86, 8) + u' ' + Em(p, 97, 15) + u' ' + Em(p, 141, 14) + u' ' + Em(p, 158, 6) + u' ' +
                      Em(p, 184, 14),
                  "25,0000 750,000 1.875,00 12,00 300,00");
        EXPECT_EQ(Em(n, 41, 15) + u' ' + Em(n, 86, 8) + u' ' + Em(n, 132, 6) + u' ' + Em(n, 158, 6) + u' ' +
                      Em(n, 167, 14),
                  "2.000,000 70,0000 7,00 17,00 302,50");
        EXPECT_EQ(Em(ii, 86, 8) + u' ' + Em(ii, 132, 6), "30,0000 12,00");
        // The combined period line adds all parts. Quantity is 750 + 1300 + 700 = 2.750,000 and ST
        // base 1875 + 3900 + 2100 = 7.875,00. Origin ICMS is 302.5 + 130 = 432,50, and destination
        // ICMS is 300 + 378.5 + 239 = 917,50.
        EXPECT_EQ(Em(tot, 97, 15) + u' ' + Em(tot, 115, 14) + u' ' + Em(tot, 141, 14) + u' ' + Em(tot, 167, 14) + u' ' +
                      Em(tot, 184, 14),
                  "2.750,000 5.000,00 7.875,00 432,50 917,50");
        EXPECT_EQ(Barras(tot), QList<int>({39, 61, 78, 84, 95, 113, 130, 139, 156, 165, 182}));
        EXPECT_EQ(t[i + 3], Regra(197));
    }
}

TEST_F(AnexosGas, Anexos11e11A)
{
    InstanciaA11("11", "0055");
    InstanciaA11("11A", "0056");
    {
        SCOPED_TRACE("11");
        const TCapturaRel& r = Mostra("11", "0055");
        const QStringList t = r.Texto();
        EXPECT_EQ(r.Celula(1, 105), "*DSL DIESEL");
        const int total = r.IndiceInicio("Total do Período");
        const QString l1 = t[total], l2 = t[total + 1];
        EXPECT_EQ(Em(l1, 25, 19) + u' ' + Em(l1, 45, 15) + u' ' + Em(l1, 61, 15) + u' ' + Em(l1, 77, 14) + u' ' +
                      Em(l1, 92, 14) + u' ' + Em(l1, 121, 14),
                  "3.000,000 900,000 600,000 2.250,75 1.501,50 6.000,30");
        // The two rate columns of the total line are hatched.
        EXPECT_EQ(l1.mid(105, 15), "|//////|//////|");
        EXPECT_EQ(Em(l2, 92, 14) + u' ' + Em(l2, 129, 14), "330,33 1.080,06");
        const int q4 = r.Indice("QUADRO 4 - RESULTADO DA APURAÇÃO");
        // The result lines start two lines under the title. The ninth, 900,01, is followed by a
        // rule of 87.
        EXPECT_EQ(Em(t[q4 + 2], 74, 14), "100,01");
        EXPECT_EQ(Em(t[q4 + 10], 74, 14), "900,01");
        EXPECT_EQ(t[q4 + 11], Regra(87));
    }
    {
        SCOPED_TRACE("11A");
        const TCapturaRel& r = Mostra("11A", "0056");
        const QStringList t = r.Texto();
        EXPECT_EQ(r.Celula(1, 69), "GPN (GLP/GLGN)");
        EXPECT_GE(r.Indice("QUADRO 1 DADOS DO DESTINATÁRIO DO RELATÓRIO"), 0);
        // rows in CNPJ order without rules between them
        const int primeira = r.IndiceInicio("12.345.678/0001-95");
        // S1's row is first even though it was inserted after S2's, and S2's row follows with no
        // rule in between.
        EXPECT_TRUE(t[primeira + 1].startsWith("22.222.222/0001-91"));
        const QString total = t[r.IndiceInicio("Total do Período")];
        EXPECT_EQ(Em(total, 22, 19) + u' ' + Em(total, 44, 15) + u' ' + Em(total, 150, 14) + u' ' + Em(total, 194, 14),
                  "3.000,000 1.500,000 6.000,30 1.080,06");
        // The three rate columns are hatched, six slashes each, so they concatenate to 18 slashes.
        EXPECT_EQ(Em(total, 132, 6) + Em(total, 141, 6) + Em(total, 167, 6), "//////////////////");
        const int q3 = r.Indice("QUADRO 3 - RESULTADO DA APURAÇÃO");
        EXPECT_EQ(Em(t[q3 + 2], 86, 14), "100,01");
        EXPECT_EQ(Em(t[q3 + 12], 86, 14), "1.100,01");
        EXPECT_EQ(t[q3 + 2][82], u'|');
    }
}

TEST_F(AnexosGas, SemLinhas)
{
    for (const char* codigo : {"9", "9A", "10", "10A", "11", "11A"})
        InsereHeader({"082016", QString::fromLatin1(codigo).rightJustified(4, '0'), codigo, "GPN", "SP"});
    // IX: the period totals with zeros right after quadro 2, no quadro 4
    const QStringList t9 = Mostra("9", "0009").Texto();
    EXPECT_EQ(t9.filter(QRegularExpression("^QUADRO 3")).size(), 0);
    EXPECT_EQ(t9.filter(QRegularExpression("^QUADRO 4")).size(), 0);
    EXPECT_EQ(t9.filter(QRegularExpression("^Total do Período")).size(), 1);
    // X: the period totals; Xa likewise
    EXPECT_EQ(Mostra("10", "0010").Texto().filter(QRegularExpression("^Total do Período")).size(), 1);
    EXPECT_EQ(Mostra("10A", "010A").Texto().filter(QRegularExpression("^Total do Período")).size(), 1);
    // XI: quadro 3's title and zero totals; no quadro 4
    const TCapturaRel& r11 = Mostra("11", "0011");
    EXPECT_GE(r11.Indice("QUADRO 3 - APURAÇÃO DO IMPOSTO DAS OPERAÇÕES REALIZADAS NO PERÍODO"), 0);
    EXPECT_EQ(r11.IndiceInicio("QUADRO 4"), -1);
    EXPECT_EQ(Em(r11.Texto()[r11.IndiceInicio("Total do Período")], 25, 19), "0,000");
}

TEST_F(AnexosGas, ImprimirPeloMenuGravaUmPdfDeCada)
{
    InstanciaA9("0051");
    InstanciaA9A("0052");
    InstanciaA10("10", "0053");
    InstanciaA10("10A", "0054");
    InstanciaA11("11", "0055");
    InstanciaA11("11A", "0056");
    // Printing from the menu must produce only the lot notice, with no error or unsaved-file
    // message.
    EXPECT_EQ(ImprimeTodosPeloMenu(), SoAvisoDoLote());
    const struct {
        const char *Arquivo, *Linha;
    } casos[] = {
        {"082016_ID0051_Anexo9__GPN", "Total do Período | 600,000 |////////////| 360,000 |////////////| 240,000"},
        {"082016_ID0052_Anexo9A__GPN", "(=) Total Disponível no Período | 3.900,000 | 2,5000 | 9.750,00"},
        {"082016_ID0053_Anexo10_SP_GPN", "Total do Destinatario | (n) |//////////| 700,000 | 1.750,00 |/////////| 2.100,00"},
        {"082016_ID0054_Anexo10A_SP_GPN", "|Total| //////// | 2.750,000 | 5.000,00 | ////// | 7.875,00 | ////// | 432,50 | 917,50"},
        {"082016_ID0055_Anexo11_SP_DSL", "4.9 VALOR A SER COMPLEMENTADO (4.7 - 4.8) | 900,01"},
        {"082016_ID0056_Anexo11A_SP_DSL", "3.4.1 ICMS DEVIDO A UNIDADE FEDERADA DE DESTINO (GLP) | 500,01"},
    };
    for (const auto& c : casos) {
        // Each PDF is found by month, ID, annex code, UF and product. It must hold one
        // characteristic line of its annex, with columns joined by " | ".
        const QString texto = TextoPdfAnexo(QString::fromLatin1(c.Arquivo));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.Linha))) << c.Arquivo << "\n" << texto.toStdString();
    }
}
