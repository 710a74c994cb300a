// The register reports: clients and suppliers, stocks (with and without the
// split by supplier), GNRE guides and stock variations: rows, order, every
// line at its columns, the rules.

#include "QNRelCadastro.h"
#include "RelTextoTeste.h"

namespace {

// Right-aligns text by padding it on the left to the given width. For example, Q("15.000,500")
// becomes 9 spaces followed by the 10 characters.
QString Dir(const QString& texto, int largura) { return QString(largura - texto.size(), u' ') + texto; }
QString Q(const QString& texto) { return Dir(texto, 19); }
QString M(const QString& texto) { return Dir(texto, 18); }

class TRelCadastro : public TRelTextoTeste {
protected:
    // Expects exactly one captured report and returns its lines, or an empty list when none was
    // captured. It then clears the capture, so a later call in the same test sees only the next
    // report.
    QStringList Linhas()
    {
        EXPECT_EQ(Captura.Relatorios.size(), 1);
        const QStringList l = Captura.Relatorios.isEmpty() ? QStringList() : Captura.Ultimo().Linhas();
        Captura.Relatorios.clear();
        return l;
    }
};

} // namespace

// The rows are printed by company name, so ALFA comes before ZETA even though ZETA was inserted
// first.
TEST_F(TRelCadastro, ClientesEFornecedoresPorNome)
{
    Insere("TBFORCLI", {{"CNPJ", "99888777000166"}, {"UF", "RJ"}, {"IE", "ISENTO"}, {"RAZSOCIAL", "ZETA COMBUSTIVEIS"}});
    Insere("TBFORCLI", {{"CNPJ", "44555666000199"}, {"UF", "MG"}, {"IE", "0620001234"}, {"RAZSOCIAL", "ALFA POSTOS LTDA"},
                        {"ENDERECO", "AV. BRASIL, 1500"}, {"BAIRRO", "CENTRO"}, {"MUNICIPIO", "BELO HORIZONTE"},
                        {"CEP", "30140000"}, {"IEST", "0620009999"}, {"EMAIL", "fiscal@alfa.com.br"},
                        {"CATEGORIA", "PRV"}});
    ExecutaRelTexto(DefRelForCli());
    const QStringList l = Linhas();
    // Each client takes five lines (four data lines and a line of 132 dashes), even ZETA with its
    // empty address, so two clients give 10 lines.
    ASSERT_EQ(l.size(), 10);
    // The 14-digit CNPJ is printed with punctuation as 44.555.666/0001-99, starting at column 1.
    EXPECT_EQ(l.mid(0, 5), (QStringList{
                               NasColunas({{1, "44.555.666/0001-99"}, {22, "MG"}, {27, "0620001234"}, {44, "ALFA POSTOS LTDA"}}),
                               NasColunas({{1, "AV. BRASIL, 1500"}, {64, "CENTRO"}}),
                               NasColunas({{1, "BELO HORIZONTE"}, {44, "30140000"}, {64, "0620009999"}}),
                               NasColunas({{1, "fiscal@alfa.com.br"}, {64, "PRV"}}),
                               Traco(132),
                           }));
    EXPECT_TRUE(l[5].endsWith("ZETA COMBUSTIVEIS"));
    EXPECT_EQ(l[9], Traco(132));
}

TEST_F(TRelCadastro, EstoquesComESemFornecedores)
{
    Insere("TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2016, 8, 31)}, {"QTD", 15000.5}, {"VLRBCST", 45000.75}});
    Insere("TBEST", {{"PRODUTO", "DSL"}, {"DTESTOQUE", QDate(2016, 8, 31)}, {"QTD", 2000}, {"VLRBCST", 6000}});
    Insere("TBEST", {{"PRODUTO", "DSL"}, {"DTESTOQUE", QDate(2016, 8, 1)}, {"QTD", 1000}, {"VLRBCST", 3000}});
    // The row dated 01/09/2016 lies outside the 01/08 to 31/08 period and must not be printed.
    Insere("TBEST", {{"PRODUTO", "DSL"}, {"DTESTOQUE", QDate(2016, 9, 1)}, {"QTD", 9}, {"VLRBCST", 9}});
    Insere("TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2016, 8, 31)}, {"TIPOICMS", "1"}, {"QTD", 10000},
                       {"CNPJFORNEC", "33000167000101"}, {"UFFORNEC", "RJ"}, {"IEFORNEC", "81234567"}});
    Insere("TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2016, 8, 31)}, {"TIPOICMS", "2"}, {"QTD", 5000.5},
                       {"CNPJFORNEC", "44555666000199"}, {"UFFORNEC", "MG"}, {"IEFORNEC", "0620001234"}});
    // This supplier row has no GSL stock row of 01/08 to hang under, so it never appears in the
    // split report.
    Insere("TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2016, 8, 1)}, {"TIPOICMS", "1"}, {"QTD", 1}});

    // QTD 15000.5 prints with three decimals as "15.000,500" and VLRBCST 45000.75 as "45.000,75",
    // each right-aligned in its mask.
    const QString gsl = NasColunas({{1, "GSL GASOLINA"}, {55, "31/08/2016"}, {72, Q("15.000,500")}, {95, M("45.000,75")}});
    ExecutaRelTexto(DefRelEstoque(QDate(2016, 8, 1), QDate(2016, 8, 31), false));
    const QStringList sem = Linhas();
    ASSERT_EQ(sem.size(), 3);
    // DSL comes before GSL, and the two DSL dates come out in date order.
    EXPECT_TRUE(sem[0].startsWith("DSL DIESEL") && sem[0].contains("01/08/2016"));
    EXPECT_TRUE(sem[1].contains("31/08/2016"));
    EXPECT_EQ(sem[2], gsl);

    ExecutaRelTexto(DefRelEstoque(QDate(2016, 8, 1), QDate(2016, 8, 31), true));
    const QStringList com = Linhas();
    // With the split on, each stock row is followed by its supplier rows and a line of 112 dashes.
    // The 3 stock rows, 2 supplier rows and 3 dash lines give 8 lines.
    ASSERT_EQ(com.size(), 8);
    EXPECT_EQ(com.mid(0, 4), (QStringList{sem[0], Traco(112), sem[1], Traco(112)}));
    // TIPOICMS "1" prints as COM and "2" as SEM in the retention column.
    EXPECT_EQ(com.mid(4), (QStringList{
                              gsl,
                              NasColunas({{1, "33.000.167/0001-01"}, {24, "RJ"}, {29, "81234567"}, {72, Q("10.000,000")},
                                          {110, "COM"}}),
                              NasColunas({{1, "44.555.666/0001-99"}, {24, "MG"}, {29, "0620001234"}, {72, Q("5.000,500")},
                                          {110, "SEM"}}),
                              Traco(112),
                          }));
    // Each call to Linhas cleared the capture, so nothing is left over.
    EXPECT_EQ(Captura.Relatorios.size(), 0);
}

TEST_F(TRelCadastro, CabecalhoDoEstoqueSoComFornecedorMarcado)
{
    Insere("TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2016, 8, 31)}, {"QTD", 1}});
    // the quantity's caption ends where the quantities do, as in the supplier heading
    const QString produto = "Produto                                                     Data                Quantidade"
                            "             Vlr BC-ST";
    const QString fornecedor = QString::fromUtf8("CNPJ                   UF   Insc.Estadual                              "
                                                 "         Quantidade      Com/Sem Retenção");
    ExecutaRelTexto(DefRelEstoque(QDate(2016, 8, 31), QDate(2016, 8, 31), false));
    ExecutaRelTexto(DefRelEstoque(QDate(2016, 8, 31), QDate(2016, 8, 31), true));
    ASSERT_EQ(Captura.Relatorios.size(), 2);
    // The first three heading lines are the common page header. The supplier caption is added only
    // when the split is on.
    EXPECT_EQ(Captura.Relatorios[0].Cabecalho().mid(3), (QStringList{Traco(112), produto, Traco(112)}));
    EXPECT_EQ(Captura.Relatorios[1].Cabecalho().mid(3), (QStringList{Traco(112), produto, fornecedor, Traco(112)}));
    EXPECT_EQ(Captura.Relatorios[0].Titulo(), "Estoques");
}

TEST_F(TRelCadastro, GNREComODocumentoDoInformante)
{
    // Every guide is stored with an all-zero CNPJ and IE 999. The lines must still show the
    // informant's document, so the report prints that document and not the stored one.
    const auto guia = [](const QDate& emissao, const char* numero, double valor) {
        Insere("TBGNRE", {{"CNPJ", "00000000000000"}, {"IE", "999"}, {"UF", "SP"}, {"DTEMISSAO", emissao},
                          {"UFSUBST", "SP"}, {"UFFAVOR", "RJ"}, {"BANCO", "00001"}, {"AGENCIA", "1234-5"},
                          {"NUMERO", numero}, {"VALOR", valor}, {"DTVENCTO", QDate(2016, 9, 9)}, {"MESANOREF", "082016"}});
    };
    guia(QDate(2016, 8, 20), "000000000000002", 1500.25);
    guia(QDate(2016, 8, 20), "000000000000001", 10);
    guia(QDate(2016, 8, 5), "000000000000009", 20);
    guia(QDate(2016, 9, 1), "000000000000003", 30);
    // The period includes both of its ends: 05/08 and 20/08 are printed and 01/09 is not. Rows of
    // the same day follow their number, so 001 comes before 002.
    ExecutaRelTexto(DefRelGNRE(QDate(2016, 8, 5), QDate(2016, 8, 20)));
    const QStringList l = Linhas();
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[0].contains("05/08/2016"));
    EXPECT_TRUE(l[1].contains("000000000000001"));
    // VALOR 1500.25 prints as "1.500,25", and MESANOREF 082016 prints as 08/2016.
    EXPECT_EQ(l[2], NasColunas({{1, "11.222.333/0001-81"}, {20, "110042490114"}, {35, "20/08/2016"}, {49, "SP"},
                                {55, "RJ"}, {58, "00001"}, {65, "1234-5"}, {76, "000000000000002"}, {92, M("1.500,25")},
                                {111, "09/09/2016"}, {122, "08/2016"}}));
    EXPECT_EQ(l[3], Traco(132));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(l[i].startsWith("11.222.333/0001-81 110042490114"));
}

TEST_F(TRelCadastro, VariacoesDoPeriodo)
{
    Insere("TBVAREST", {{"PRODUTO", "GSL"}, {"MESANO", "082016"}, {"QTD", 1500.5}, {"PERDAGANHO", "P"}});
    Insere("TBVAREST", {{"PRODUTO", "DSL"}, {"MESANO", "082016"}, {"QTD", 20}, {"PERDAGANHO", "G"}});
    ExecutaRelTexto(DefRelVarEstoque("082016"));
    // PERDAGANHO "P" prints as Perda and "G" as Ganho, with the quantity in the three-decimal
    // mask.
    EXPECT_EQ(Linhas(), (QStringList{
                            NasColunas({{1, "GSL GASOLINA"}, {29, "082016"}, {46, Q("1.500,500")}, {69, "Perda"}}),
                            NasColunas({{1, "DSL DIESEL"}, {29, "082016"}, {46, Q("20,000")}, {69, "Ganho"}}),
                            Traco(80),
                        }));
    // an empty period selects nothing
    EXPECT_EQ(ExecutaRelTexto(DefRelVarEstoque("")), TResultadoRel::Vazio);
    // When the result is Vazio, this message is the only text shown.
    EXPECT_EQ(Roteiro.Textos(), QStringList{QString::fromUtf8("Nenhuma Variação de Estoque cadastrado.")});
}
