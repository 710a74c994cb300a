// The client-operation reports (annexes V, III and III-M) and the quadro
// reports (quadro 5 of annex III, quadro 4 of annex XI, quadro 3 of annex
// XIa with its window) of one period: the
// rows of the period, the client's name and category, every line at its
// columns, the titles, headings and progress messages.

#include "QNRelOC.h"
#include "QNReportCabAnexo.h"
#include "TFormRelTexto.h"

#include <QLineEdit>
#include <QPushButton>
#include "RelTextoTeste.h"

namespace {

// Right-aligns text in a field of the given width; Q gives the 19-character field and M the
// 18-character one.
QString Dir(const QString& texto, int largura) { return QString(largura - texto.size(), u' ') + texto; }
QString Q(const QString& texto) { return Dir(texto, 19); }
QString M(const QString& texto) { return Dir(texto, 18); }

// The registered client; SetUp adds its register row.
const QString CNPJCli = "44555666000199", IECli = "0620001234";
// The first caption line, shared by every client-operation heading.
const QString Cab1 = QString::fromUtf8("CNPJ                UF  Insc. Estadual  Razão Social                                "
                                       "                  Categoria");

class TRelOCTeste : public TRelTextoTeste {
protected:
    // An operation of the client (registered or not) and of another period.
    static void Operacoes(const QString& tabela, const TListaParams& valores)
    {
        // The client's row of the period, carrying the values of the test.
        const TListaParams chave = {{"MESANO", "082016"}, {"CNPJ", CNPJCli}, {"IE", IECli}, {"UF", "MG"}};
        Insere(tabela, chave + valores);
        // A counterpart that TBFORCLI does not hold, in the same period.
        Insere(tabela, {{"MESANO", "082016"}, {"CNPJ", "99888777000166"}, {"IE", "ISENTO"}, {"UF", "RJ"}});
        // The same client in 092016, which the 082016 reports must leave out.
        Insere(tabela, {{"MESANO", "092016"}, {"CNPJ", CNPJCli}, {"IE", IECli}, {"UF", "MG"}});
    }

    void SetUp() override
    {
        TRelTextoTeste::SetUp();
        // Registering the client with category CNF is what lets Linha1 carry its name and category
        // description.
        Insere("TBFORCLI", {{"CNPJ", CNPJCli}, {"IE", IECli}, {"UF", "MG"},
                            {"RAZSOCIAL", "POSTO BOA VIAGEM LTDA"}, {"CATEGORIA", "CNF"}});
    }

    // Expects exactly one captured report, but does not clear it. Tests that run again clear
    // Captura themselves.
    QStringList Linhas()
    {
        EXPECT_EQ(Captura.Relatorios.size(), 1);
        return Captura.Relatorios.isEmpty() ? QStringList() : Captura.Ultimo().Linhas();
    }
};

// The first line of the client's operations: its name and the first 30
// characters of its category's description.
const QString Linha1 = NasColunas({{1, "44.555.666/0001-99"}, {21, "MG"}, {25, "0620001234"},
                                   {41, "POSTO BOA VIAGEM LTDA"},
                                   {103, QString::fromUtf8("CONSUMIDOR FINAL NÃO CONTRIBUI")}});
// An unregistered counterpart: no name, no category.
const QString Linha1SemCadastro = NasColunas({{1, "99.888.777/0001-66"}, {21, "RJ"}, {25, "ISENTO"}});

} // namespace

TEST_F(TRelOCTeste, OperacoesDoAnexoV)
{
    Operacoes("TBOCPR", {{"PRODUTO", "AEA"}, {"QTD", 1000.5}, {"VLRBC", 3000.25}, {"ALIQICMS", 17}, {"VLRICMS", 510.04}});
    EXPECT_EQ(ExecutaRelTexto(DefRelOC(TRelOC::A5, "082016")), TResultadoRel::Impresso);
    const QStringList l = Linhas();
    // Two blocks of three lines: the client line, the operation and a line of 132 dashes. The
    // 092016 row adds nothing.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], Linha1);
    // ALIQICMS 17 prints as "   017", QTD 1000.5 as "1.000,500" and VLRICMS 510.04 as "510,04".
    EXPECT_EQ(l[1], NasColunas({{1, "AEA"}, {10, "082016"}, {19, "44.555.666/0001-99"}, {39, Q("1.000,500")},
                                {60, M("3.000,25")}, {83, "   017"}, {92, M("510,04")}}));
    EXPECT_EQ(l[2], Traco(132));
    EXPECT_EQ(l[3], Linha1SemCadastro);
    EXPECT_EQ(l[5], Traco(132));
    EXPECT_EQ(Captura.Ultimo().Titulo(), QString::fromUtf8("Operação Realizada por Cliente - Anexo V"));
    EXPECT_EQ(Captura.Ultimo().Cabecalho().mid(3),
              (QStringList{Traco(132), Cab1,
                           QString::fromUtf8("Mes/Ano  CNPJ Remetente               Quantidade              Vlr BC   "
                                             "Alíquota             Vlr ICMS"),
                           Traco(132)}));
    // Annex V shows "Aguarde ..." as its progress message, while annex III shows "Gerando
    // Relatório ...".
    EXPECT_TRUE(Roteiro.Progresso.contains("mensagem:Aguarde ..."));
}

TEST_F(TRelOCTeste, OperacoesDoAnexoIIIComADiferenca)
{
    Operacoes("TBOC", {{"UFDEST", "RJ"}, {"PRODUTO", "GSL"}, {"QTD", 2000}, {"QTDGASA", 1500}, {"VLRMED", 3.123456},
                       {"VLRBCST", 6246.91}, {"ALIQICMS", 17}, {"VLRICMSCOB", 100}, {"VLRICMSDEV", 150}});
    ExecutaRelTexto(DefRelOC(TRelOC::A3, "082016"));
    const QStringList l = Linhas();
    // Annex III takes four lines per block, because the values go on a second detail line.
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], Linha1);
    EXPECT_EQ(l[1], NasColunas({{1, "082016"}, {10, "RJ"}, {21, "GSL GASOLINA"}, {53, Q("2.000,000")},
                                {76, Q("1.500,000")}}));
    // VLRMED keeps six decimals as "  3,123456". The last column is the devido minus the cobrado:
    // 150 − 100 = 50,00.
    EXPECT_EQ(l[2], NasColunas({{21, "  3,123456"}, {36, M("6.246,91")}, {66, "   017"}, {77, M("100,00")},
                                {97, M("150,00")}, {117, M("50,00")}}));
    EXPECT_EQ(l[3], Traco(134));
    EXPECT_EQ(l[4], Linha1SemCadastro);
    EXPECT_EQ(Captura.Ultimo().Titulo(), QString::fromUtf8("Operação Realizada por Cliente - Anexo III"));
    EXPECT_EQ(Captura.Ultimo().Cabecalho().mid(3),
              (QStringList{Traco(134), Cab1,
                           "Mes/Ano  UF Dest    Produto                                  Quantidade       "
                           "Qtd.Gasolina \"A\"",
                           QString::fromUtf8("                    Valor Médio             Vlr BC ST          Alíquota  "
                                             "     Vlr ICMS Cobrado     Vlr ICMS Devido           Diferença"),
                           Traco(134)}));
    EXPECT_TRUE(Roteiro.Progresso.contains(QString::fromUtf8("mensagem:Gerando Relatório ...")));
}

TEST_F(TRelOCTeste, OperacoesDoAnexoIIIM)
{
    Operacoes("TBOCM", {{"UFDEST", "RJ"}, {"PRODUTO", "DSL"}, {"QTD", 2000}, {"ALIQADREM", 1.2345}, {"QTDA", 1700},
                        {"VLRICMSA", 2098.65}, {"QTDB", 300}, {"VLRICMSB", 370.35}, {"VLRICMSREP", 2469}});
    ExecutaRelTexto(DefRelOC(TRelOC::A3M, "082016"));
    const QStringList l = Linhas();
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0], Linha1);
    // ALIQADREM prints with four decimals as "  1,2345".
    EXPECT_EQ(l[1], NasColunas({{1, "082016"}, {10, "RJ"}, {21, "DSL DIESEL"}, {53, Q("2.000,000")}, {77, "  1,2345"}}));
    EXPECT_EQ(l[2], NasColunas({{21, Q("1.700,000")}, {43, M("2.098,65")}, {64, Q("300,000")}, {85, M("370,35")},
                                {107, M("2.469,00")}}));
    EXPECT_EQ(l[3], Traco(134));
    EXPECT_EQ(Captura.Ultimo().Titulo(), QString::fromUtf8("Operação Realizada por Cliente - Anexo III-M"));
    EXPECT_EQ(Captura.Ultimo().Cabecalho().mid(4, 3),
              (QStringList{Cab1, "Mes/Ano  UF Dest    Produto                                  Quantidade   Aliq AdRem",
                           "                                  Qtd A           Vlr Icms A                 Qtd B           "
                           "Vlr Icms B         Vlr ICMS Rep"}));
    EXPECT_TRUE(Roteiro.Progresso.contains("mensagem:Aguarde ..."));

    // Captura and Roteiro are both cleared, so the next run is checked on its own.
    Captura.Relatorios.clear();
    Roteiro.Limpa();
    // No row of 102016 exists, so the run returns Vazio and shows only the message.
    EXPECT_EQ(ExecutaRelTexto(DefRelOC(TRelOC::A3M, "102016")), TResultadoRel::Vazio);
    EXPECT_EQ(Roteiro.Textos(), QStringList{QString::fromUtf8("Nenhuma Operação cadastrada.")});
}

TEST_F(TRelOCTeste, QuadrosDoPeriodoComDestinatarioEUFDeDestino)
{
    Insere("TBA3Q5", {{"MESANO", "082016"}, {"ID", "0001"}, {"VLR54", 1234.56}, {"VLR55", 200}, {"VLR56", 50.5},
                      {"VLR57", 149.5}});
    Insere("TBA3Q5", {{"MESANO", "082016"}, {"ID", "0002"}, {"VLR54", 1}, {"VLR55", 2}, {"VLR56", 3}, {"VLR57", 4}});
    Insere("TBA3Q5", {{"MESANO", "092016"}, {"ID", "0001"}, {"VLR54", 9}});
    Insere("TBA3Q23", {{"MESANO", "082016"}, {"ID", "0001"}, {"CNPJDEST", CNPJCli}, {"IEDEST", IECli},
                       {"UFDEST", "MG"}, {"RZDEST", "POSTO BOA VIAGEM COMERCIO DE COMBUSTIVEIS LTDA"}});
    Insere("TBHEADER", {{"MESANO", "082016"}, {"ID", "0001"}, {"ANEXO", "3"}, {"UFDESTINO", "RJ"}});
    Insere("TBHEADER", {{"MESANO", "092016"}, {"ID", "0002"}, {"ANEXO", "3"}, {"UFDESTINO", "SP"}});

    ExecutaRelTexto(DefRelQuadro(TRelQuadro::Q5A3, "082016"));
    const QStringList l = Linhas();
    // The value part: a "|" at column 89, then four values right-aligned in 14 characters at
    // columns 91, 106, 121 and 136.
    const auto valores = [](const char* a, const char* b, const char* c, const char* d) {
        return QList<std::pair<int, QString>> {
            {89, "|"}, {91, Dir(a, 14)}, {106, Dir(b, 14)}, {121, Dir(c, 14)}, {136, Dir(d, 14)}};
    };
    // The addressee's name is cut to 35 characters, ending in "COMBUS". The UF of destination, RJ,
    // comes from the TBHEADER row of the same month and ID.
    QString l1 = NasColunas({{1, "0001"}, {5, "44.555.666/0001-99"}, {24, "0620001234"}, {39, "MG"},
                             {42, "POSTO BOA VIAGEM COMERCIO DE COMBUS"}, {78, "|"}, {83, "RJ"}});
    // ID 0002 has no addressee row and no header of 082016, so only its ID and the separator
    // print. The 092016 header for ID 0002 is not used.
    QString l2 = NasColunas({{1, "0002"}, {78, "|"}});
    // Building the value part in full and keeping what lies past the left part's length joins the
    // two halves. This works because the left part ends before column 89.
    l1 += NasColunas(valores("1.234,56", "200,00", "50,50", "149,50")).mid(l1.size());
    l2 += NasColunas(valores("1,00", "2,00", "3,00", "4,00")).mid(l2.size());
    // The 092016 row of ID 0001 is not printed, so the report is two rows and a line of 149
    // dashes.
    EXPECT_EQ(l, (QStringList{l1, l2, Traco(149)}));

    const TRelatorioCapturado& r = Captura.Ultimo();
    EXPECT_EQ(r.Titulo(), QString::fromUtf8("Quadro 5 - Anexo III - Mês/Ano: 08/2016"));
    EXPECT_TRUE(r.Tem("/LEFTMARGIN 1500"));
    EXPECT_EQ(r.Cabecalho().mid(3),
              (QStringList{Traco(138), "5.4 IMPOSTO A SER RESSARCIDO", "5.5 IMPOSTO A SER COMPLEMENTADO",
                           QString::fromUtf8("5.6 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE EM FAVOR DA UF DE DESTINO"),
                           "5.7 VALOR A SER COMPLEMENTADO (5.5 - 5.6)", Traco(149),
                           QString::fromUtf8("    Quadro 2 - Anexo III - Destinatário do Relatório                     "
                                             "               | Quadro V - Anexo III                                       "),
                           Traco(149),
                           QString::fromUtf8("ID  CNPJ               Insc.Estadual  UF Razão Social                    "
                                             "    |UF Destino|       Item 5.4       Item 5.5       Item 5.6       Item 5.7"),
                           Traco(149)}));

    // quadro 4 of annex XI: its own tables, title and message
    Captura.Relatorios.clear();
    Roteiro.Limpa();
    // With no annex XI rows yet, quadro 4 returns Vazio and shows its own message.
    EXPECT_EQ(ExecutaRelTexto(DefRelQuadro(TRelQuadro::Q4A11, "082016")), TResultadoRel::Vazio);
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Nenhum Anexo XI encontrado."});
    Insere("TBA11Q4", {{"MESANO", "082016"}, {"ID", "0001"}, {"VLR46", 1}, {"VLR47", 2}, {"VLR48", 3}, {"VLR49", 4}});
    Insere("TBA11Q12", {{"MESANO", "082016"}, {"ID", "0001"}, {"CNPJDEST", CNPJCli}, {"IEDEST", IECli},
                        {"UFDEST", "MG"}, {"RZDEST", "POSTO"}});
    ExecutaRelTexto(DefRelQuadro(TRelQuadro::Q4A11, "082016"));
    QString l4 = NasColunas({{1, "0001"}, {5, "44.555.666/0001-99"}, {24, "0620001234"}, {39, "MG"}, {42, "POSTO"},
                             {78, "|"}, {83, "RJ"}});
    l4 += NasColunas(valores("1,00", "2,00", "3,00", "4,00")).mid(l4.size());
    EXPECT_EQ(Linhas(), (QStringList{l4, Traco(149)}));
    EXPECT_EQ(Captura.Ultimo().Titulo(), QString::fromUtf8("Quadro 4 - Anexo XI - Mês/Ano: 08/2016"));
    // value(4) is the first item line after the page header and the 138-dash line.
    EXPECT_EQ(Captura.Ultimo().Cabecalho().value(4), "4.6 IMPOSTO A SER RESSARCIDO");
}

TEST_F(TRelOCTeste, Quadro3DoAnexoXIa)
{
    EXPECT_EQ(ExecutaRelTexto(DefRelQuadro(TRelQuadro::Q3A11A, "032024")), TResultadoRel::Vazio);
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Nenhum Anexo XI encontrado."});

    Insere("TBA11AQ3", {{"MESANO", "032024"}, {"ID", "0007"}, {"VLR36", 10.5}, {"VLR37", 20}, {"VLR38", 30.25},
                        {"VLR39", -10.25}, {"VLR31", 999}});
    // An ID with only VLR36: its other values print as 0,00, and its addressee and UF cells stay
    // blank.
    Insere("TBA11AQ3", {{"MESANO", "032024"}, {"ID", "0008"}, {"VLR36", 1}});  // no addressee, no header
    Insere("TBA11AQ1", {{"MESANO", "032024"}, {"ID", "0007"}, {"CNPJDEST", CNPJCli}, {"IEDEST", IECli},
                        {"UFDEST", "MG"}, {"RZDEST", "DISTRIBUIDORA DE GAS LIQUEFEITO DO TRIANGULO MINEIRO S/A"}});
    Insere("TBHEADER", {{"MESANO", "032024"}, {"ID", "0007"}, {"ANEXO", "11A"}, {"UFDESTINO", "SP"}});
    // the cells of the last annex shown are not drawn on this report
    ClaCabAnexo.Add(1, 1, false, QString::fromUtf8("Período.....:"));

    Roteiro.Limpa();
    // The report prints the stored rows of 032024 even though a cell of ClaCabAnexo is present.
    EXPECT_EQ(ExecutaRelTexto(DefRelQuadro(TRelQuadro::Q3A11A, "032024")), TResultadoRel::Impresso);
    // After the run, Find(1, 1) is false, so the report removed the cell added above.
    EXPECT_FALSE(ClaCabAnexo.Find(1, 1));
    const auto valores = [](const char* a, const char* b, const char* c, const char* d) {
        return QList<std::pair<int, QString>>{
            {89, "|"}, {91, Dir(a, 14)}, {106, Dir(b, 14)}, {121, Dir(c, 14)}, {136, Dir(d, 14)}};
    };
    QString l1 = NasColunas({{1, "0007"}, {5, "44.555.666/0001-99"}, {24, "0620001234"}, {39, "MG"},
                             {42, "DISTRIBUIDORA DE GAS LIQUEFEITO DO"}, {78, "|"}, {83, "SP"}});
    QString l2 = NasColunas({{1, "0008"}, {78, "|"}});
    l1 += NasColunas(valores("10,50", "20,00", "30,25", "-10,25")).mid(l1.size());
    l2 += NasColunas(valores("1,00", "0,00", "0,00", "0,00")).mid(l2.size());
    EXPECT_EQ(Linhas(), (QStringList{l1, l2, Traco(149)}));
    const TRelatorioCapturado& r = Captura.Ultimo();
    EXPECT_EQ(r.Titulo(), QString::fromUtf8("Quadro 3 - Anexo 11A - Mês/Ano: 03/2024"));
    EXPECT_TRUE(r.Tem("/LEFTMARGIN 1500"));
    EXPECT_EQ(r.Cabecalho().mid(3),
              (QStringList{Traco(138), "3.6 IMPOSTO A SER RESSARCIDO", "3.7 IMPOSTO A SER COMPLEMENTADO",
                           QString::fromUtf8("3.8 COMPLEMENTO RECOLHIDO ATRAVÉS DE GNRE A FAVOR DA UF DE DESTINO"),
                           "3.9 VALOR A SER COMPLEMENTADO (3.7 - 3.8)", Traco(149),
                           QString::fromUtf8("    Quadro 1 - Anexo 11 A - Destinatário do Relatório").leftJustified(88) +
                               "| Quadro 3 - Anexo 11A",
                           Traco(149),
                           QString::fromUtf8("ID  CNPJ               Insc.Estadual  UF Razão Social                    "
                                             "    |UF Destino|       Item 3.6       Item 3.7       Item 3.8       Item 3.9"),
                           Traco(149)}));
}

TEST_F(TRelOCTeste, JanelaDoQuadro3DoAnexoXIaFechaAoCancelar)
{
    Insere("TBA11AQ3", {{"MESANO", "032024"}, {"ID", "0007"}, {"VLR36", 1}});
    TFormRelQ3A11A f;
    EXPECT_EQ(f.windowTitle(), "Relatório - Quadro 3 Anexo 11A");
    f.show();
    // another month: the message, the window stays
    f.MaskEditMesAno->setText("042024");
    f.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Nenhum Anexo XI encontrado."});
    EXPECT_TRUE(f.isVisible());
    // cancelled in the progress window: no preview, the window closes
    Roteiro.Limpa();
    // Roteiro is set to cancel the progress on an update and to answer yes. With the month holding
    // a row, the run therefore stops before any preview.
    Roteiro.CancelaProgressoNaAtualizacao(2);
    Roteiro.Responde(true);
    f.MaskEditMesAno->setText("032024");
    f.ButtonOK->click();
    EXPECT_TRUE(Captura.Relatorios.isEmpty());
    EXPECT_FALSE(f.isVisible());
}
