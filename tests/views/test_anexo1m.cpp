// The frame of the monophasic annex views (the table of the fifteen views,
// the page guard, the footer's room) and the annex I-M view on instances
// written from compact tables.

#include "AnexoMTeste.h"
#include "QNRelAnexoM.h"

#include "QNNumeric.h"
#include "QNUtilQN.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Both CNPJs are written raw here, and the report prints them masked, so tests look for
// "12.345.678/0001-95" and "33.000.167/0001-01" in the text.
const QString CNPJRef = QStringLiteral("12345678000195"), CNPJRio = QStringLiteral("33000167000101");

// Adds nothing to TAnexoMTeste. It gives the view-table test its own fixture name.
class AnexoM : public TAnexoMTeste {};

// Each helper writes rows for one instance, keyed by month/year and id, into the annex tables that
// the 1M view reads: TBA1MQ1 to TBA1MQ4, plus TBA1MQ3H and TBA1MQ3D for quadro 3.
class Anexo1M : public TAnexoMTeste {
protected:
    // Writes a full instance except quadro 3: the header, one quadro-1 row, two quadro-2 suppliers
    // and two quadro-4 states. Callers add senders and invoices when they need quadro 3.
    void Instancia(const QString& mesAno, const QString& id, const QString& produto)
    {
        InsereHeader({mesAno, id, "1M", produto, ""});
        // MEDPOND is printed in the Ad Rem column of the "Alíquota Ad Rem Média Ponderada" line as
        // 1,2571.
        TListaParams q1{{"PRODUTO", produto}, {"MEDPOND", 1.2571}};
        // group n: quantity 1000 n + 0.5, A part 90 %, B part 10 %, ICMS A = 1.2 x A, ICMS B = 1.3 x B
        const char* grupos[] = {"EI", "ENT", "CV", "TOTDIS", "ENTDEV", "TOTENT", "SAI", "SAIDEV", "TOTSAI", "PERDA",
                                "GANHO", "EF"};
        // n is pre-incremented, so groups get 1000 n + 0.5 in list order. EI gets 1000.5, giving A
        // 900.45, ICMS A 1080.54 and ICMS B 100.05 x 1.3 = 130.065, printed 130,07. PERDA, the
        // 10th group, gets 10000.5 and EF, the 12th, gets 12000.5.
        int n = 0;
        for (const char* g : grupos) {
            const QString s = QLatin1String(g);
            const double qtd = 1000.0 * ++n + 0.5;
            q1 << qMakePair("QTD" + s, TValor(qtd)) << qMakePair("QTDA" + s, TValor(qtd * 0.9))
               << qMakePair("QTDB" + s, TValor(qtd * 0.1)) << qMakePair("VIA" + s, TValor(qtd * 0.9 * 1.2))
               << qMakePair("VIB" + s, TValor(qtd * 0.1 * 1.3));
        }
        // One row holds all 12 groups x 5 columns plus PRODUTO and MEDPOND. The expected quadro-1
        // lines in the tests are computed from it.
        Insere("TBA1MQ1", mesAno, id, q1);
        // The proportions 40.000001 and 60 sum to 100.000001, and the Soma line prints 100,000000.
        // Tipo "0" prints as SEM and "1" as COM.
        Fornecedor(mesAno, id, produto, CNPJRio, "0", 4000, 20000.5, 24000.5, 40.000001, 8052.345);
        Fornecedor(mesAno, id, produto, CNPJRef, "1", 6000, 30000, 36000, 60, 12000);
        // QTDA is 90 % of QTD, so RJ prints 250,500 and 225,450. The quadro-4 period total is
        // 10250.5 and 9225.45.
        for (const auto& [uf, qtd] : {std::pair{"SP", 10000.0}, {"RJ", 250.5}})
            Insere("TBA1MQ4", mesAno, id, {{"UF", uf}, {"PRODUTO", produto}, {"QTD", qtd}, {"QTDA", qtd * 0.9}});
    }
    // Writes one quadro-2 row. IE and UF are fixed, so only the CNPJ, tipo and the five quantities
    // vary between suppliers.
    void Fornecedor(const QString& mesAno, const QString& id, const QString& produto, const QString& cnpj,
                    const QString& tipo, double ei, double ent, double disp, double prop, double ef)
    {
        Insere("TBA1MQ2", mesAno, id,
               {{"PRODUTO", produto}, {"CNPJ", cnpj}, {"IE", "ISENTO"}, {"UF", "SP"}, {"TIPOICMS", tipo},
                {"QTDEI", ei}, {"QTDENT", ent}, {"TOTDISP", disp}, {"PROPORCAO", prop}, {"QTDEF", ef}});
    }
    // Writes the sender header row that quadro 3 prints as a CNPJ / IE / name / address block
    // above that sender's invoices.
    void Remetente(const QString& mesAno, const QString& id, const QString& cnpj, const QString& ie,
                   const QString& uf, const QString& razao)
    {
        Insere("TBA1MQ3H", mesAno, id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"RAZSOCIAL", razao}, {"ENDERECO", " AV INDUSTRIAL, 500 "},
                {"MUNICIPIO", "PAULINIA"}, {"CEP", "13140000"}});
    }
    // Writes one invoice row. Emission date, model, series, CFOP and the ad rem rate 1.0635 are
    // fixed, so the tests only vary sender, number, product and the five amounts.
    void Nota(const QString& mesAno, const QString& id, const QString& cnpj, const QString& ie, const QString& uf,
              const QString& numero, const QString& produto, double qtd, double qtdA, double qtdB, double icmsA,
              double icmsB)
    {
        Insere("TBA1MQ3D", mesAno, id,
               {{"CNPJ", cnpj},     {"IE", ie},         {"UF", uf},           {"NUMNF", numero},
                {"MODELO", "55"},   {"SERIE", "1"},     {"DTEMISSAO", TValor(QDate(2023, 8, 3))},
                {"CFOP", "1652"},   {"PRODNF", "420105001"}, {"PRODUTO", produto}, {"QTD", qtd},
                {"QTDA", qtdA},     {"QTDB", qtdB},     {"ALIQADREM", 1.0635}, {"VLRICMSA", icmsA},
                {"VLRICMSB", icmsB}});
    }
    // The DSL instance of 08/2023: two suppliers with invoices, one of them
    // also with an S10 invoice (another product), a third without invoices.
    void InstanciaDiesel()
    {
        Instancia("082023", "0002", "DSL");
        Remetente("082023", "0002", CNPJRef, "110042490114", "SP", "REFINARIA PAULISTA SA");
        Remetente("082023", "0002", CNPJRio, "ISENTO", "RJ", "PETROLEO RIO SA");
        // This sender has no invoices, so no quadro-3 block is expected for it. The test counts
        // only two "Total do Remetente" lines.
        Remetente("082023", "0002", "44444444000144", "ISENTO", "BA", "SEM NOTAS LTDA");
        // The two DSL invoices of this sender sum to 30000 / 25800 / 4200 / 27438.30 / 4466.70,
        // the sender total checked in the test.
        Nota("082023", "0002", CNPJRef, "110042490114", "SP", "000001234", "DSL", 20000, 17000, 3000, 18079.5, 3190.5);
        Nota("082023", "0002", CNPJRef, "110042490114", "SP", "000001240", "DSL", 10000, 8800, 1200, 9358.8, 1276.2);
        // This invoice is for another product, so the DSL view must drop it. Its number 000001250
        // is expected to be absent.
        Nota("082023", "0002", CNPJRef, "110042490114", "SP", "000001250", "S10", 99, 99, 99, 99, 99);
        // Adding this to the 30000 of the other sender gives the period total 60000.5 / 51300.425
        // / 8700.075 / 54558.00 / 9252.53.
        Nota("082023", "0002", CNPJRio, "ISENTO", "RJ", "77", "DSL", 30000.5, 25500.425, 4500.075, 27119.7, 4785.83);
    }
};

// Literals holding accented text are UTF-8 in the source and are converted explicitly before they
// are compared with report text.
QString DeUtf8(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST_F(AnexoM, TabelaDasQuinzeViews)
{
    // code, class, lines per page, margins (L/R, L, none), font, line-1
    // cells after the ID, IE column, line-3 category column, footer room
    const struct {
        const char *Codigo, *Classe;
        int Linhas;
        const char* Margens;
        int Fonte;
        const char* Linha1;
        int IE, Categoria, Rodape;
    } casos[] = {
        {"1M", "TClaViewA1M", 52, "LR", 7, "40 Combustível:|53 *DSL DIESEL|79 Categoria:|90 *DISTRIBUIDOR", 40, 0, 0},
        {"2M", "TClaViewA2M", 52, "LR", 7, "40 UF Destinatária do Produto:|68 *RJ|78 Combustível:|91 *DSL DIESEL", 40, 78, 9},
        {"3M", "TClaViewA3M", 52, "LR", 7, "38 UF Destinatária do Produto:|66 *RJ", 46, 80, 10},
        {"4M", "TClaViewA4MA", 58, "LR", 7, "38 UF Destinatária:|60 *RJ|80 Combustível:|93 *DSL DIESEL", 40, 80, 9},
        {"4MA", "TClaViewA4MA", 58, "LR", 7, "38 UF Destinatária:|60 *RJ|80 Combustível:|93 *DSL DIESEL", 40, 80, 9},
        {"4MB", "TClaViewA4MB", 58, "LR", 7, "38 UF Remetente:|60 *BA|80 Combustível:|93 *DSL DIESEL", 40, 80, 9},
        {"5M", "TClaViewA5MA", 34, "L", 0,
         "36 UF de Origem:|50 *BA|72 UF de Destino:|87 *RJ|92 Combustível:|105 *DSL", 36, 80, 9},
        {"5MA", "TClaViewA5MA", 34, "L", 0,
         "36 UF de Origem:|50 *BA|72 UF de Destino:|87 *RJ|92 Combustível:|105 *DSL", 36, 80, 9},
        {"5MB", "TClaViewA5MB", 34, "", 0,
         "37 UF Remetente:|51 *BA|57 UF Destino:|69 *RJ|80 Combustível:|93 *AEA ÁLCOOL ETÍLICO ANIDRO", 46, 80, 10},
        {"6M", "TClaViewA6M", 54, "LR", 7, "36 UF Destinatária do Relatório:|66 *RJ", 40, 80, 0},
        {"7M", "TClaViewA7M", 34, "", 0, "36 UF Destinatária do Relatório:|66 *RJ", 40, 80, 9},
        {"8M", "TClaViewA8M", 52, "LR", 7, "40 Combustível:|53 *DSL DIESEL|79 Categoria:|90 *DISTRIBUIDOR", 40, 0, 0},
        {"9M", "TClaViewA9M", 54, "LR", 7, "40 Combustível: GPN (GLP/GLGN)", 40, 80, 9},
        {"10M", "TClaViewA10M", 54, "LR", 7, "40 UF de Destino:|55 *RJ|64 Combustível: GPN (GLP/GLGN)", 40, 80, 9},
        {"10M", "TClaViewA10MV2", 54, "LR", 5, "40 UF de Destino:|55 *RJ|64 Combustível: GPN (GLP/GLGN)", 40, 80, 9},
        {"11M", "TClaViewA11M", 34, "", 0, "35 UF de Origem do Produto:|60 *PR|77 UF Destinatária do Produto:|105 *SC",
         40, 80, 0},
        {"11MAJ", "TClaViewA11MAJ", 34, "", 0,
         "35 UF de Origem do Produto:|60 *PR|77 UF Destinatária do Produto:|105 *SC", 40, 80, 0},
    };
    // One header carries every field any view prints. The extra parameters at the DefinicaoM call
    // supply the PR/SC pair that only the 11M views show.
    TRecHeader h;
    h.MesAno = "082023";
    h.Produto = "DSL";
    h.UFOrigem = "BA";
    h.UFDestino = "RJ";
    // "DIS" is expected to print as "DISTRIBUIDOR" in the category cells.
    h.Categoria = "DIS";
    h.UF = "MG";
    h.IE = IEInf;
    QStringList classes;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Classe);
        // Both "10M" rows share a code. A MesAno of 032025 must make NomeView return
        // TClaViewA10MV2, and 022025 must give TClaViewA10M, so the month is set before each
        // lookup.
        VarGlobal.Header.MesAno = QString::fromLatin1(c.Classe) == "TClaViewA10MV2" ? "032025" : "022025";
        EXPECT_EQ(TClaViewAnexo::NomeView(QString::fromLatin1(c.Codigo)), QString::fromLatin1(c.Classe));
        const TDefViewM* def = DefViewM(QString::fromLatin1(c.Classe));
        ASSERT_NE(def, nullptr);
        classes << def->Classe;
        const TDefViewAnexo d = DefinicaoM(*def, h, {{"UFORIGEM", "PR"}, {"UFDESTINO", "SC"}});
        EXPECT_EQ(d.MaxContlin, c.Linhas);
        // The margins are reduced to the letters L and R. The next two checks require any margin
        // that is present to be 1000.
        QString margens = QString(d.MargemEsquerda ? "L" : "") + (d.MargemDireita ? "R" : "");
        EXPECT_EQ(margens, QString::fromLatin1(c.Margens));
        EXPECT_EQ(d.MargemEsquerda.value_or(1000), 1000);
        EXPECT_EQ(d.MargemDireita.value_or(1000), 1000);
        EXPECT_EQ(d.TamanhoFonte, c.Fonte);
        EXPECT_EQ(d.ColunaIE, c.IE);
        QStringList linha1, linha3;
        for (const TCelulaCab& cel : d.Celulas)
            (cel.Linha == 1 ? linha1 : linha3)
                << QStringLiteral("%1 %2%3").arg(cel.Coluna).arg(cel.Negrito ? "*" : "", cel.Texto);
        EXPECT_EQ(linha1.join(u'|'), DeUtf8(c.Linha1));
        EXPECT_EQ(linha3, c.Categoria ? QStringList({QStringLiteral("%1 Categoria:").arg(c.Categoria),
                                                      QStringLiteral("%1 *DISTRIBUIDOR").arg(c.Categoria + 11)})
                                      : QStringList());
        EXPECT_EQ(d.Rodape.value_or(0), c.Rodape);
        EXPECT_TRUE(d.Titulo.startsWith("ANEXO ")) << d.Titulo.toStdString();
    }
    // the table holds these fifteen views and no other
    classes.removeDuplicates();
    EXPECT_EQ(classes.size(), 15);
    EXPECT_EQ(ViewsM().size(), 15);
}

TEST_F(Anexo1M, DieselComOsQuatroQuadrosIgualAoArquivoEsperado)
{
    InstanciaDiesel();
    const TCapturaRel r = Mostra("1M", "082023", "0002");
    ComparaEsperado(r, "anexo1m_dsl.txt");
    // The first five commands must be the title, landscape orientation, both 1000 margins and
    // Courier New size 7, matching the 1M row of the view table.
    EXPECT_EQ(r.Comandos.mid(0, 5),
              QStringList({"/TITLE ANEXO I-M RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE PETRÓLEO",
                           "/ORIENTATION poLandScape", "/LEFTMARGIN 1000", "/RIGHTMARGIN 1000",
                           "/SETFONT Name Courier New; Style []; Size 7; Color clBlack"}));
    EXPECT_EQ(r.Celula(1, 53), "*DSL DIESEL");
    EXPECT_EQ(r.Celula(1, 90), "*DISTRIBUIDOR");
    EXPECT_EQ(r.Celula(3, 80), "");

    const QStringList t = r.Texto();
    // quadro 1: diesel headings, slashes in the stock lines, the rate line
    EXPECT_EQ(t[r.IndiceInicio("       H i s t ó r i c o")],
              "       H i s t ó r i c o          |    Quantidade de    |    Óleo Diesel A    |a ser Comercializada |   Ad Rem   | Valor do ICMS sobre | Valor do ICMS sobre");
    EXPECT_EQ(t[r.IndiceInicio("Estoque Inicial")],
              "Estoque Inicial                   | /////////////////// |             900,450 |             100,050 | ////////// |            1.080,54 |              130,07");
    EXPECT_EQ(t[r.IndiceInicio("(+) Recebimentos (Entradas)")],
              "(+) Recebimentos (Entradas)       |           2.000,500 |           1.800,450 |             200,050 | ////////// |            2.160,54 |              260,07");
    EXPECT_EQ(t[r.IndiceInicio("Alíquota Ad Rem Média Ponderada")],
              "Alíquota Ad Rem Média Ponderada   |               0,000 |               0,000 |               0,000 |     1,2571 |                0,00 |                0,00");
    EXPECT_EQ(t[r.IndiceInicio("(=) Estoque Final")],
              "(=) Estoque Final                 | /////////////////// |          10.800,450 |           1.200,050 | ////////// |           12.960,54 |            1.560,07");
    EXPECT_EQ(t[r.IndiceInicio("(-) Perdas")],
              "(-) Perdas                        |          10.000,500 |           9.000,450 |           1.000,050 | ////////// |           10.800,54 |            1.300,07");

    // quadro 2: the proportions sum to 100.000001, printed as 100
    EXPECT_EQ(t[r.IndiceInicio("33.000.167/0001-01")],
              "33.000.167/0001-01  | SEM  |           4.000,000 |          20.000,500 |          24.000,500 |   40,000001 |           8.052,345");
    EXPECT_EQ(t[r.IndiceInicio("12.345.678/0001-95")],
              "12.345.678/0001-95  | COM  |           6.000,000 |          30.000,000 |          36.000,000 |   60,000000 |          12.000,000");
    // Column sums are 4000+6000, 20000.5+30000, 24000.5+36000 and 8052.345+12000.
    EXPECT_EQ(t[r.IndiceInicio("Soma")],
              "Soma                       |          10.000,000 |          50.000,500 |          60.000,500 |  100,000000 |          20.052,345");

    // quadro 3: the product's lines only, the supplier and period totals
    EXPECT_EQ(r.IndiceInicio("000001250"), -1);
    EXPECT_EQ(t[r.IndiceInicio("000001234")],
              "000001234 | 55  | 1   | 03/08/2023 | 1652 |      20.000,000 |      17.000,000 |       3.000,000 |       1,0635 |        18.079,50 |         3.190,50");
    EXPECT_EQ(t.filter("Total do Remetente").size(), 2);
    EXPECT_EQ(t[r.IndiceInicio("Total do Remetente")],
              "Total do Remetente........................|      30.000,000 |      25.800,000 |       4.200,000 | //////////// |        27.438,30 |         4.466,70");
    EXPECT_EQ(t[r.IndiceInicio("Total do Período......")],
              "Total do Período..........................|      60.000,500 |      51.300,425 |       8.700,075 | //////////// |        54.558,00 |         9.252,53");
    // With two senders that have DSL invoices, the quadro-3 title and the "Vlr ICMS Diesel A"
    // heading each appear twice.
    EXPECT_EQ(t.filter(DeUtf8("QUADRO 3 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (NOTAS FISCAIS DE ENTRADAS)")).size(), 2);
    EXPECT_EQ(t.filter("Vlr ICMS Diesel A").size(), 2);

    // quadro 4 with the A quantity of DSL
    EXPECT_EQ(t[r.IndiceInicio("SP ")],
              "SP                                     |          10.000,000 |           9.000,000");
    // The next-to-last line is quadro 4's period total and the last is its rule of width 82, so
    // nothing follows quadro 4.
    EXPECT_EQ(t[t.size() - 2], "Total do Período                       |          10.250,500 |           9.225,450");
    EXPECT_EQ(t.last(), Regra(82));
    // one footer, between quadros 2 and 3
    EXPECT_EQ(t.filter(QRegularExpression("^Declaro")).size(), 1);
    // The footer is printed once and comes before quadro 3, not at the end of the report.
    EXPECT_LT(r.IndiceInicio("Declaro"), r.IndiceInicio(DeUtf8("QUADRO 3")));
}

TEST_F(Anexo1M, ColunasPorProduto)
{
    // the slashes of the stock lines (GSL, GSP, DSL), the gasoline headings
    // (GSL, GSP, GSV) and the A column of quadro 4 (GSL, GSP, DSL, S10)
    const struct {
        const char* Produto;
        bool Barras, Gasolina, ColunaA;
    } casos[] = {
        {"GSL", true, true, true},    {"GSP", true, true, true},   {"GSV", false, true, false},
        {"DSL", true, false, true},   {"S10", false, false, true}, {"DSM", false, false, false},
    };
    // Each product gets its own id (0011 to 0016), so instances of different products never share
    // rows.
    int id = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Produto);
        const QString i = QString::number(++id).rightJustified(4, '0');
        Instancia("082023", i, c.Produto);
        const TCapturaRel r = Mostra("1M", "082023", i);
        const QStringList t = r.Texto();
        // "Estoque Inicial" padded to 34 characters leaves 23 characters for the first column with
        // its two bars. Without slashes it shows EI's 1000.5 as "1.000,500".
        EXPECT_EQ(t[r.IndiceInicio("Estoque Inicial")].mid(34, 23),
                  c.Barras ? QString("| /////////////////// |") : QString("|           1.000,500 |"));
        EXPECT_EQ(t[r.IndiceInicio("(=) Estoque Final")].contains("| /////////////////// |"), c.Barras);
        EXPECT_EQ(r.IndiceInicio("(+) Recebimentos (Entradas)") >= 0, true);
        EXPECT_EQ(t[r.IndiceInicio("Operações destinadas")].endsWith(c.Gasolina ? "|     Qtd. Gasolina A"
                                                                                : "|       Qtd. Diesel A"),
                  true);
        EXPECT_EQ(r.IndiceInicio(c.Gasolina ? "                                  |     Combustível     |  (Base de Cálculo)  | a Consumidor Final  |   Média    |     a Gasolina A"
                                            : "                                  |     Combustível     |  (Base de Cálculo)  | a Consumidor Final  |   Média    |   o Óleo Diesel A") >= 0,
                  true);
        // Products without the A column end the quadro-4 row after the total quantity, with
        // nothing after the bar.
        EXPECT_EQ(t[r.IndiceInicio("RJ ")],
                  c.ColunaA ? "RJ                                     |             250,500 |             225,450"
                            : "RJ                                     |             250,500 |");
    }
}

TEST_F(Anexo1M, SomaDasProporcoesSoLimitadaAcimaDe100)
{
    // Soma is the expected 10-character proportion field of the Soma line, starting at character
    // 96.
    const struct {
        double A, B;
        const char* Soma;
    } casos[] = {{60, 40.000001, "100,000000"}, {60, 40, "100,000000"}, {59.5, 40, " 99,500000"}, {70, 50, "100,000000"}};
    int id = 20;
    for (const auto& c : casos) {
        const QString i = QString::number(++id).rightJustified(4, '0');
        // No TBA1MQ1 row is written. Only the two quadro-2 suppliers matter here, and ids 0021 to
        // 0024 keep the cases apart.
        InsereHeader({"082023", i, "1M", "GSL", ""});
        Fornecedor("082023", i, "GSL", CNPJRef, "1", 1, 1, 2, c.A, 1);
        Fornecedor("082023", i, "GSL", CNPJRio, "1", 1, 1, 2, c.B, 1);
        const TCapturaRel r = Mostra("1M", "082023", i);
        EXPECT_EQ(r.Texto()[r.IndiceInicio("Soma")].mid(96, 10), QString::fromLatin1(c.Soma)) << c.A << " " << c.B;
        // The capping applies only to the Soma line. Each supplier row still prints its own
        // proportion with six decimals.
        EXPECT_TRUE(r.Texto()[r.IndiceInicio("33.000.167/0001-01")].contains(
            FormataValor("##0.000000", c.B) + " |"));
    }
}

TEST_F(Anexo1M, InstanciaVaziaImprimeTitulosEZeros)
{
    InsereHeader({"082023", "0030", "1M", "GSL", ""});
    const TCapturaRel r = Mostra("1M", "082023", "0030");
    // PorPagina splits the captured text at page breaks, so each element is one page's lines.
    const QList<QStringList> p = r.PorPagina();
    // quadro 1 headings and rules only; quadro 2 with a "Soma" of zeros and
    // the footer; quadro 3 title on a new page and a total of zeros; no quadro 4
    ASSERT_EQ(p.size(), 2);
    // With no quadro-1 data, the first ten lines are headings ending in a rule of width 156,
    // followed by a blank line.
    EXPECT_EQ(p[0].mid(0, 10).last(), Regra(156));
    EXPECT_EQ(p[0][10], "");
    EXPECT_EQ(p[0][17], "Soma                       |               0,000 |               0,000 |               0,000 |    0,000000 |               0,000");
    // The whole second page is: blank, rule, quadro-3 title, rule, a zero period total with the
    // slashed rate column, rule.
    EXPECT_EQ(p[1], QStringList({"", Regra(149),
                                 DeUtf8("QUADRO 3 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (NOTAS FISCAIS DE ENTRADAS)"),
                                 Regra(149),
                                 DeUtf8("Total do Período..........................|           0,000 |           0,000 |           0,000 | //////////// |             0,00 |             0,00"),
                                 Regra(149)}));
    // the title and the rule under it in bold
    EXPECT_TRUE(r.Negritos().contains(p[1][2]));
    // Exactly one dashes-only line is bold: the rule under the title.
    EXPECT_EQ(r.Negritos().filter(QRegularExpression("^-+$")).size(), 1);
}

TEST_F(Anexo1M, RemetentesSemNotasDoProdutoSoOTotalDoPeriodo)
{
    InsereHeader({"082023", "0031", "1M", "GSL", ""});
    Remetente("082023", "0031", CNPJRef, "110042490114", "SP", "REFINARIA PAULISTA SA");
    // The only invoice is for GSP while the instance is GSL, so the sender has no rows for this
    // product.
    Nota("082023", "0031", CNPJRef, "110042490114", "SP", "1", "GSP", 5, 5, 5, 5, 5);
    const TCapturaRel r = Mostra("1M", "082023", "0031");
    const QStringList t = r.Texto();
    EXPECT_EQ(r.IndiceInicio(DeUtf8("QUADRO 3")), -1);
    const int total = r.IndiceInicio(DeUtf8("Total do Período......"));
    ASSERT_GE(total, 0);
    // The period total is still printed, and only a rule of width 149 follows it.
    EXPECT_EQ(t.mid(total + 1), QStringList({Regra(149)}));
}

TEST_F(Anexo1M, QuebraDePaginaEEspacoDoRodape)
{
    // quadro 1 takes lines 1 to 23, quadro 2's heading 24 to 29, its rows
    // start on line 30; the row guard is MaxContlin < Contlin: the 24th row
    // ends on line 53, the 25th opens a new page with the heading block.
    // After n rows quadro 2 ends on line 32 + n: the footer fits up to n = 11.
    const struct {
        int Fornecedores;
        bool QuebraNoQuadro2, RodapeNaMesmaPagina;
    } casos[] = {{11, false, true}, {12, false, false}, {24, false, false}, {25, true, true}};
    int id = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Fornecedores);
        const QString i = QString::number(++id).rightJustified(4, '0');
        InsereHeader({"082023", i, "1M", "GSL", ""});
        Insere("TBA1MQ1", "082023", i, {{"PRODUTO", "GSL"}});
        // Supplier f gets CNPJ "100000000000" plus f padded to two digits, which prints as
        // "10.000.000/0000-ff". This lets the last row of each case be found.
        for (int f = 1; f <= c.Fornecedores; ++f)
            Fornecedor("082023", i, "GSL", QStringLiteral("100000000000%1").arg(f, 2, 10, QChar(u'0')), "1", f, 0, f,
                       1, 0);
        const TCapturaRel r = Mostra("1M", "082023", i);
        const QList<QStringList> p = r.PorPagina();
        const QString ultima = QStringLiteral("10.000.000/0000-%1").arg(c.Fornecedores, 2, 10, QChar(u'0'));
        EXPECT_EQ(Inicio(p[0], ultima) >= 0, !c.QuebraNoQuadro2);
        if (c.QuebraNoQuadro2) {
            EXPECT_EQ(p[0].size(), 53);
            EXPECT_TRUE(p[0].last().startsWith("10.000.000/0000-24"));
            // The page after the break repeats quadro 2's five-line heading block before row 25.
            EXPECT_EQ(p[1].mid(0, 5),
                      QStringList({Regra(128), DeUtf8("QUADRO 2 - APURAÇÃO DA PROPORCIONALIDADE POR FORNECEDOR"),
                                   Regra(128),
                                   DeUtf8("C  N  P  J          | Tipo |     Estoque Inicial |        Recebimentos |    Total Disponível |   Proporção |       Estoque Final"),
                                   Regra(128)}));
            EXPECT_TRUE(p[1][5].startsWith("10.000.000/0000-25"));
        }
        // the page that holds the "Soma" line holds the footer too, or the next one does
        int pSoma = 0;
        while (Inicio(p[pSoma], "Soma") < 0)
            ++pSoma;
        EXPECT_EQ(Inicio(p[pSoma], "Declaro") >= 0, c.RodapeNaMesmaPagina);
        if (!c.RodapeNaMesmaPagina)
            EXPECT_EQ(Inicio(p[pSoma + 1], "Declaro"), 2);
    }
}

TEST_F(Anexo1M, Quadro3RepeteOBlocoDoRemetenteSemOTitulo)
{
    InsereHeader({"082023", "0050", "1M", "GSL", ""});
    Remetente("082023", "0050", CNPJRef, "110042490114", "SP", "REFINARIA PAULISTA SA");
    // Numbers are zero-padded to nine digits, so the 41st row starts "000000041 |". Each row adds
    // 1 / 0.73 / 0.27 / 1.01 / 0.11, which over 45 rows gives 45 / 32.85 / 12.15 / 45.45 / 4.95.
    for (int i = 1; i <= 45; ++i)
        Nota("082023", "0050", CNPJRef, "110042490114", "SP", QStringLiteral("%1").arg(i, 9, 10, QChar(u'0')), "GSL",
             1, 0.73, 0.27, 1.01, 0.11);
    const TCapturaRel r = Mostra("1M", "082023", "0050");
    const QList<QStringList> p = r.PorPagina();
    // the quadro's page: blank, rule, title, rule, the block (rule, 3 lines,
    // rule), heading, rule = 11 lines; rows while Contlin + 1 <= 52: 41 rows
    int pagina = 0;
    while (Inicio(p[pagina], DeUtf8("QUADRO 3")) < 0)
        ++pagina;
    const QStringList& primeira = p[pagina];
    const QString bloco = DeUtf8("CNPJ........: 12.345.678/0001-95       Inscrição Estadual: 110.042.490.114");
    EXPECT_EQ(primeira[5], bloco);
    // 11 heading lines plus 41 rows make the 52 lines of the first page.
    EXPECT_EQ(primeira.size(), 52);
    EXPECT_TRUE(primeira.last().startsWith("000000041 |"));
    // The next page starts with a rule and the sender block again, without the quadro title. Its
    // column heading is at index 5 and row 42 at index 7, so rows 42 to 45 occupy 7 to 10 and the
    // sender total is at 12.
    const QStringList& segunda = p[pagina + 1];
    EXPECT_EQ(segunda[0], Regra(149));
    EXPECT_EQ(segunda[1], bloco);
    EXPECT_EQ(Inicio(segunda, DeUtf8("QUADRO 3")), -1);
    EXPECT_TRUE(segunda[5].startsWith(DeUtf8("Número NF | Mod |  SE |    Data    | CFOP | Qtd.Combustível |   Qtd. GSL A BC |")));
    EXPECT_TRUE(segunda[7].startsWith("000000042 |"));
    EXPECT_EQ(segunda[12], DeUtf8("Total do Remetente........................|          45,000 |          32,850 |          12,150 | //////////// |            45,45 |             4,95"));
}
