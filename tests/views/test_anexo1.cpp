// The views of annexes 0 and I on instances written from compact tables: the
// header cells, the four quadros of annex I with their columns, the
// volume-correction line by period and product, DSL printed as DSL then BXD,
// the footer inside quadro 2 and the page breaks.

#include "AnexoTeste.h"
#include "QNClaViewAnexo.h"

#include "QNUtilQN.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace {

// Two counterpart CNPJs used as suppliers in quadro 2 and as senders in quadro 3. CNPJRef prints
// as 12.345.678/0001-95 in the expected lines below.
const QString CNPJRef = QStringLiteral("12345678000195"), CNPJRio = QStringLiteral("33000167000101");

class Anexo1 : public TAnexoTeste {
protected:
    // An annex I instance of the product: header row, quadros 1, 2 and 4.
    void Instancia(const QString& mesAno, const QString& id, const QString& produto)
    {
        // The fifth field is UFDestino, left empty for annex I. Fields not given take the
        // fixture's informant values.
        InsereHeader({mesAno, id, "1", produto, ""});
        // The stored quantities agree with each other: QTDTOTDIS = 10000 + 50000.5 + 12.345 =
        // 60012.845, QTDTOTENT adds the 100 returned to reach 60112.845, and QTDEF = 60112.845 −
        // 40050 − 10.5 = 20052.345.
        Insere("TBA1Q1", mesAno, id,
               {{"PRODUTO", produto},       {"QTDEI", 10000},          {"QTDAEI", 9000},
                {"VMEDEI", 2.35},           {"VBCSTEI", 23500},        {"QTDENT", 50000.5},
                {"QTDAENT", 45000.25},      {"VBCSTENT", 125000.75},   {"QTDCV", 12.345},
                {"QTDACV", 11.111},         {"QTDTOTDIS", 60012.845},  {"QTDATOTDIS", 54011.361},
                {"VBCSTOTDIS", 148500.75},  {"MEDPOND", 2.4745},       {"QTDENTDEV", 100},
                {"QTDAENTDEV", 90},         {"QTDTOTENT", 60112.845},  {"QTDATOTENT", 54101.361},
                {"QTDSAI", 40000},          {"QTDASAI", 36000},        {"QTDSAIDEV", 50},
                {"QTDASAIDEV", 45},         {"QTDTOTSAI", 40050},      {"QTDATOTSAI", 36045},
                {"QTDPERDA", 10.5},         {"QTDAPERDA", 9.45},       {"QTDGANHO", 0},
                {"QTDAGANHO", 0},           {"QTDEF", 20052.345},      {"QTDAEF", 18046.911},
                {"VMEDEF", 2.47},           {"VBCSTEF", 49529.29}});
        // The suppliers' closing stocks, 8052.345 + 12000, add up to quadro 1's QTDEF of
        // 20052.345. CNPJRio is written before CNPJRef, so any ordering in the output comes from
        // the view, not from insertion order.
        Fornecedor(mesAno, id, produto, CNPJRio, "2", 4000, 20000.5, 24000.5, 50, 8052.345);
        Fornecedor(mesAno, id, produto, CNPJRef, "1", 6000, 30000, 36000, 60, 12000);
        // Six quadro 4 rows with QTDGASA at 90% of QTD. For SP, 10000 gives 9000, which is the
        // "9.000,000" the GSL case expects on the "A UNIDADE FEDERADA SP" line.
        for (const auto& [uf, tipo, qtd] : {std::tuple{"SP", "", 10000.0}, {"MG", "TRA", 5000.0}, {"EX", "", 250.5},
                                             {"MG", "CON", 300.0}, {"MG", "OUT", 20.0}, {"RJ", "TRA", 7.0}})
            Insere("TBA1Q4", mesAno, id,
                   {{"UF", uf}, {"TIPO", tipo}, {"PRODUTO", produto}, {"QTD", qtd}, {"QTDGASA", qtd * 0.9}});
    }
    // A quadro 2 row with IE always ISENTO and UF always SP; tipo goes to TIPOICMS.
    void Fornecedor(const QString& mesAno, const QString& id, const QString& produto, const QString& cnpj,
                    const QString& tipo, double ei, double ent, double disp, double prop, double ef)
    {
        Insere("TBA1Q2", mesAno, id,
               {{"PRODUTO", produto}, {"CNPJ", cnpj}, {"IE", "ISENTO"}, {"UF", "SP"}, {"TIPOICMS", tipo},
                {"QTDEI", ei}, {"QTDENT", ent}, {"TOTDISP", disp}, {"PROPORCAO", prop}, {"QTDEF", ef}});
    }
    // A quadro 3 sender header; the blanks around ENDERECO are part of the stored value.
    void Remetente(const QString& mesAno, const QString& id, const QString& cnpj, const QString& ie,
                   const QString& uf, const QString& razao)
    {
        Insere("TBA1Q3H", mesAno, id,
               {{"CNPJ", cnpj}, {"IE", ie}, {"UF", uf}, {"RAZSOCIAL", razao}, {"ENDERECO", " AV INDUSTRIAL, 500 "},
                {"MUNICIPIO", "PAULINIA"}, {"CEP", "13140000"}});
    }
    // A quadro 3 invoice with model 55, series 1, issue date 03/08/2016, CFOP 1652 and a 15% rate
    // always. PRODUTO is the annex product code; PRODNF is the invoice's own product code.
    void Nota(const QString& mesAno, const QString& id, const QString& cnpj, const QString& ie, const QString& uf,
              const QString& numero, const QString& produto, const QString& prodNF, double qtd, double qtdA,
              double bc, double icms)
    {
        Insere("TBA1Q3D", mesAno, id,
               {{"CNPJ", cnpj},       {"IE", ie},         {"UF", uf},         {"NUMNF", numero},
                {"MODELO", "55"},     {"SERIE", "1"},     {"DTEMISSAO", TValor(QDate(2016, 8, 3))},
                {"CFOP", "1652"},     {"PRODNF", prodNF}, {"PRODUTO", produto}, {"QTD", qtd},
                {"QTDGASA", qtdA},    {"VLRBCST", bc},    {"ALIQICMS", 15},   {"VLRICMSST", icms}});
    }
    // The DSL instance of 08/2016: two counterparts with diesel A and diesel B
    // invoices (a B100 invoice of the second is not a diesel B one), a third
    // without invoices.
    void InstanciaDiesel()
    {
        Instancia("082016", "0002", "DSL");
        Remetente("082016", "0002", CNPJRef, "110042490114", "SP", "REFINARIA PAULISTA SA");
        Remetente("082016", "0002", CNPJRio, "ISENTO", "RJ", "PETROLEO RIO SA");
        Remetente("082016", "0002", "44444444000144", "ISENTO", "BA", "SEM NOTAS LTDA");
        Nota("082016", "0002", CNPJRef, "110042490114", "SP", "000001234", "DSL", "64300", 20000, 20000, 50000.25,
             7500.04);
        Nota("082016", "0002", CNPJRef, "110042490114", "SP", "000001240", "BXD", "64475", 10000, 9300, 26000.5,
             3900.08);
        Nota("082016", "0002", CNPJRio, "ISENTO", "RJ", "77", "DSL", "64300", 30000.5, 30000.5, 75001.25, 11250.19);
        Nota("082016", "0002", CNPJRio, "ISENTO", "RJ", "78", "BXD", "64432", 500, 0, 1300, 195);
    }
    const TCapturaRel& Mostra(const QString& mesAno, const QString& id)
    {
        CarregaHeader(mesAno, id);
        TClaViewAnexo::Execute(QStringLiteral("1"));
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
        return Captura.Ultimo();
    }
};

} // namespace

TEST_F(Anexo1, DieselComOsQuatroQuadrosIgualAoArquivoEsperado)
{
    InstanciaDiesel();
    const TCapturaRel& r = Mostra("082016", "0002");
    // The whole command file is checked against the fixture first; the cells are checked apart
    // because they travel outside the command file.
    ComparaEsperado(r, "anexo1_dsl.txt");

    // the common cells, then the fuel and the category on line 1
    const QStringList celulas = {
        "1,1,1,Período.....:",   "1,15,2,*08/2016",        "1,26,3,ID:",           "1,30,4,*0002",
        "1,40,5,Combustível:",   "1,53,6,*DSL DIESEL",     "1,79,7,Categoria:",    "1,90,8,*DISTRIBUIDOR",
        "2,1,1,CNPJ........:",   "2,15,2,*11.222.333/0001-81", "2,40,3,Inscrição Estadual:",
        "2,60,4,*" + FormataIE("MG", IEInf),
        "3,1,1,Razão Social:",   "3,15,2,DISTRIBUIDORA EXEMPLO LTDA", "4,1,1,Endereço....:",
        "4,15,2,RUA DOS GUAJAJARAS, 100 - BELO HORIZONTE - MG CEP: 30110-000",
    };
    // Each cell is rendered as "line,column,id,text", with '*' before bold text, so the whole
    // header compares as a single list.
    QStringList obtidas;
    for (const TRegCabAnexo& c : r.Celulas)
        obtidas << QStringLiteral("%1,%2,%3,%4%5").arg(c.Linha).arg(c.Coluna).arg(c.ID).arg(c.IsBold ? "*" : "", c.Text);
    EXPECT_EQ(obtidas, celulas);
}

TEST_F(Anexo1, ContraparteRepetidaEmOutraGrafiaApareceUmaVez)
{
    InstanciaDiesel();
    // The same sender again, with blanks around the IE and a lowercase UF. The counts below show
    // it is merged with the existing row, not printed twice.
    Remetente("082016", "0002", CNPJRef, " 110042490114 ", "sp", "REFINARIA PAULISTA SA");
    const TCapturaRel& r = Mostra("082016", "0002");
    // once for DSL, once for BXD
    EXPECT_EQ(r.Texto().filter("CNPJ........: 12.345.678/0001-95").size(), 2);
    EXPECT_EQ(r.Texto().filter("Total do Remetente").size(), 4);
}

// Each case names a period and product and whether quadro 1 must show the volume-correction line.
TEST_F(Anexo1, LinhaDeCorrecaoVolumetricaPorPeriodoEProduto)
{
    const struct {
        const char *MesAno, *Produto;
        bool Linha;
    } casos[] = {
        {"122015", "GSL", false}, {"012016", "GSL", true},  {"012016", "GSP", true},  {"012016", "S10", true},
        {"122015", "DSL", false}, {"022017", "DSM", false}, {"032017", "DSM", true},  {"012020", "GSC", false},
        {"012020", "QAV", false},
    };
    int id = 10;
    for (const auto& c : casos) {
        // ++id runs before use, so the first case gets "0011", and each case writes and shows a
        // separate instance.
        const QString i = QString::number(++id).rightJustified(4, '0');
        Instancia(c.MesAno, i, c.Produto);
        const TCapturaRel& r = Mostra(c.MesAno, i);
        EXPECT_EQ(r.IndiceInicio("(+) Correção Volumétrica (FCV)    |") >= 0, c.Linha) << c.MesAno << " " << c.Produto;
    }
}

TEST_F(Anexo1, ColunasDoProdutoEPreenchimentos)
{
    // products with an A part: the fuel quantity of the stocks, subtotal,
    // losses and gains gives way to the filler, the A quantity prints; other
    // products the other way round, and quadro 4 has no A column
    const struct {
        // Null pointers mark checks skipped for that product: only GSL and DSM pin the exact stock
        // and quadro 4 lines.
        const char *Produto, *CabecalhoQ1, *EstoqueInicial, *CabecalhoQ4, *LinhaQ4;
    } casos[] = {
        {"GSL", "Qtd. Gasolina \"A\"",
         "Estoque Inicial                   | /////////////////// |           9.000,000 |       2,350000 |          23.500,00",
         "|     Qtd. Gasolina A", "A UNIDADE FEDERADA SP              |          10.000,000 |           9.000,000"},
        {"GSP", "Qtd.Gasolina Premium", nullptr, "|Qtd.Gasolina Premium", nullptr},
        {"S10", "Qtd. S10 DIESEL", nullptr, "|     Qtd. S10 Diesel", nullptr},
        {"DSM", "Qtd. DIESEL",
         "Estoque Inicial                   |          10.000,000 | /////////////////// |       2,350000 |          23.500,00",
         "|         Qtd. Diesel", "A UNIDADE FEDERADA SP              |          10.000,000 |"},
        {"OCB", "/////////////////////", nullptr, "|////////////////////", nullptr},
    };
    // These cases use IDs 0021 and up, so they never collide with 0011 onward from the test above.
    int id = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Produto);
        const QString i = QString::number(++id).rightJustified(4, '0');
        Instancia("082016", i, c.Produto);
        const TCapturaRel& r = Mostra("082016", i);
        const QStringList t = r.Texto();
        const QString cab1 = t[r.IndiceInicio("H i s t ó r i c o")];
        EXPECT_EQ(cab1.size(), 115);
        // Filler headings start with '/' and run straight into the "|"; named headings are
        // followed by " |". For example, "/////////////////////|" versus "Qtd. DIESEL |".
        EXPECT_TRUE(cab1.contains(QString::fromUtf8(c.CabecalhoQ1) + (c.CabecalhoQ1[0] == '/' ? "|" : " |"))) << cab1.toStdString();
        if (c.EstoqueInicial)
            EXPECT_EQ(t[r.IndiceInicio("Estoque Inicial")], QString::fromUtf8(c.EstoqueInicial));
        const QString cab4 = t[r.IndiceInicio("Operações destinadas")];
        EXPECT_TRUE(cab4.endsWith(QString::fromUtf8(c.CabecalhoQ4))) << cab4.toStdString();
        // The quadro 4 heading is 78 wide, matching the 78-character rule that ends each report.
        EXPECT_EQ(cab4.size(), 78);
        if (c.LinhaQ4)
            EXPECT_EQ(t[r.IndiceInicio("A UNIDADE FEDERADA SP")], QString::fromUtf8(c.LinhaQ4));
    }
}

TEST_F(Anexo1, RodapeNoFimDoQuadro2NovaPaginaSoQuandoNaoCabe)
{
    // GSL of 12/2015: no correction line, quadro 2 ends on line 29 with one
    // supplier (29 + 9 = 38 fits) and on line 30 with two
    for (int fornecedores : {1, 2}) {
        SCOPED_TRACE(fornecedores);
        // ID 0031 for one supplier and 0032 for two, so both passes of the loop live in the same
        // database.
        const QString id = fornecedores == 1 ? "0031" : "0032";
        InsereHeader({"122015", id, "1", "GSL", ""});
        // A quadro 1 row with QTDEI only; the other columns are left to the database's defaults.
        Insere("TBA1Q1", "122015", id, {{"PRODUTO", "GSL"}, {"QTDEI", 1}});
        Fornecedor("122015", id, "GSL", CNPJRef, "1", 1, 1, 2, 40, 1);
        if (fornecedores == 2)
            Fornecedor("122015", id, "GSL", CNPJRio, "2", 1, 1, 2, 59.5, 1);
        Insere("TBA1Q4", "122015", id, {{"UF", "SP"}, {"TIPO", ""}, {"PRODUTO", "GSL"}, {"QTD", 1}, {"QTDGASA", 1}});
        const TCapturaRel& r = Mostra("122015", id);
        const QList<QStringList> paginas = r.PorPagina();
        const QStringList p1 = paginas[0];
        // Searches only the first page, so -1 also covers text pushed onto page two.
        auto inicio = [&p1](const char* texto) {
            for (int i = 0; i < p1.size(); ++i)
                if (p1[i].startsWith(QLatin1String(texto)))
                    return i;
            return -1;
        };
        const int soma = inicio("Soma ");
        ASSERT_GE(soma, 0);
        // The index is zero-based, so adding one gives the line on the page: 28 with one supplier,
        // 29 with two.
        EXPECT_EQ(soma + 1, fornecedores == 1 ? 28 : 29);  // its line on the page
        const int declaro = inicio("Declaro");
        if (fornecedores == 1)
            EXPECT_EQ(declaro, soma + 4);  // rule, blank, rule, Declaro
        else {
            EXPECT_EQ(declaro, -1);
            // On the new page, Declaro is the third text line.
            EXPECT_TRUE(paginas[1][2].startsWith("Declaro")) << paginas[1].join("\n").toStdString();
        }
        // a sum of proportions up to 100 prints as computed
        if (fornecedores == 2)
            EXPECT_TRUE(p1[soma].contains("|   99,500000 |")) << p1[soma].toStdString();
        // one footer only, before quadro 3; quadro 4 ends the report
        EXPECT_EQ(r.Texto().filter(QRegularExpression("^Declaro")).size(), 1);
        // Quadro 4 comes last, and its closing 78-character rule is the report's last text line.
        EXPECT_EQ(r.Texto().last(), Regra(78));
    }
}

TEST_F(Anexo1, Quadro2QuebraSoQuandoAPaginaPassaDoLimite)
{
    // no quadro 1 row: quadro 2's rows start on line 14, so row 25 ends on
    // line 38; with n = 0 row 26 still fits (38 < 38 is false), row 27 opens a
    // new page with the title block again
    InsereHeader({"082016", "0041", "1", "GSL", ""});
    // Row i has a quantity of i and the CNPJ "100000000000" plus i in two digits. For example, i =
    // 26 gives 10000000000026, printed as 10.000.000/0000-26.
    for (int i = 1; i <= 27; ++i)
        Fornecedor("082016", "0041", "GSL", QStringLiteral("100000000000%1").arg(i, 2, 10, QChar(u'0')), "1", i, 0, i,
                   1, 0);
    const TCapturaRel& r = Mostra("082016", "0041");
    const QList<QStringList> p = r.PorPagina();
    ASSERT_GE(p.size(), 2);
    // Thirteen lines come before the first row, so rows 1 to 26 make a 39-line first page that
    // ends with row 26.
    EXPECT_EQ(p[0].size(), 39);
    EXPECT_TRUE(p[0].last().startsWith("10.000.000/0000-26")) << p[0].last().toStdString();
    // The second page opens with the title block again (rule, title, rule, heading, rule, all 128
    // wide), followed directly by row 27.
    EXPECT_EQ(p[1].mid(0, 6),
              QStringList({Regra(128), QString::fromUtf8("QUADRO 2 - APURAÇÃO DA PROPORCIONALIDADE POR FORNECEDOR"),
                           Regra(128),
                           QString::fromUtf8("C  N  P  J          | Tipo |     Estoque Inicial |        Recebimentos |"
                                             "    Total Disponível |   Proporção |       Estoque Final"),
                           Regra(128), p[1][5]}));
    EXPECT_TRUE(p[1][5].startsWith("10.000.000/0000-27")) << p[1][5].toStdString();
}

TEST_F(Anexo1, Quadro3RepeteOBlocoDoRemetenteNaNovaPagina)
{
    InsereHeader({"082016", "0042", "1", "GSL", ""});
    Remetente("082016", "0042", CNPJRef, "110042490114", "SP", "REFINARIA PAULISTA SA");
    Remetente("082016", "0042", CNPJRio, "ISENTO", "RJ", "PETROLEO RIO SA");
    // Thirty invoices, each with quantity 1, base 1 and ICMS 0.1, numbered in nine zero-padded
    // digits: i = 27 gives "000000027". Their sum is the 30,000 / 30,00 / 3,00 total below.
    for (int i = 1; i <= 30; ++i)
        Nota("082016", "0042", CNPJRef, "110042490114", "SP", QStringLiteral("%1").arg(i, 9, 10, QChar(u'0')), "GSL",
             "64100", 1, 1, 1, 0.1);
    // any invoice of a GSL instance prints; a B100 one shows no A quantity,
    // which its total still carries
    Nota("082016", "0042", CNPJRio, "ISENTO", "RJ", "900", "GSL", "64432", 10, 123, 20, 3);
    const TCapturaRel& r = Mostra("082016", "0042");
    const QStringList t = r.Texto();

    // the first counterpart: title, block, heading and 27 rows fill the page
    // (11 + 27 = 38); row 28 goes to a new page under the block again
    const QList<QStringList> p = r.PorPagina();
    const QString titulo = QString::fromUtf8("QUADRO 3 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (ENTRADAS)");
    int pagina = 0;
    // Finds the first page that contains the quadro 3 title; the two pages after it must exist.
    while (pagina < p.size() && !p[pagina].contains(titulo))
        ++pagina;
    ASSERT_LT(pagina + 2, p.size());
    const QString bloco = "CNPJ........: 12.345.678/0001-95       Inscrição Estadual: 110.042.490.114";
    const QStringList& primeira = p[pagina];
    EXPECT_EQ(primeira.size(), 38);
    // The sender block sits at index 5, after the rule, title, rule and two more lines.
    EXPECT_EQ(primeira[5], bloco);
    EXPECT_TRUE(primeira.last().startsWith("000000027 |"));
    const QStringList& continuacao = p[pagina + 1];
    // The continuation page holds the rule and block, the heading at index 5, its rule, rows 28 to
    // 30 at indexes 7 to 9, then rule, total and rule at indexes 10 to 12.
    ASSERT_GE(continuacao.size(), 13);
    EXPECT_EQ(continuacao[0], Regra(124));
    EXPECT_EQ(continuacao[1], bloco);
    EXPECT_TRUE(continuacao[5].startsWith("Nro.NF    | Mod | SE  | Data       | CFOP | Qtd.Combustível |"));
    EXPECT_TRUE(continuacao[5].contains("|Qtd.Gasolina \"A\" |"));
    EXPECT_EQ(continuacao[6], Regra(124));
    EXPECT_TRUE(continuacao[7].startsWith("000000028 |"));
    EXPECT_EQ(continuacao.mid(10, 3),
              QStringList({Regra(124),
                           "Total do Remetente........................|          30,000 |          30,000 |"
                           "           30,00 |///////////|           3,00",
                           Regra(124)}));

    const QStringList& segunda = p[pagina + 2];
    EXPECT_TRUE(segunda.contains("900       | 55  | 1   | 03/08/2016 | 1652 |          10,000 |           0,000 |"
                                 "           20,00 |     15,00 |           3,00"))
        << segunda.join("\n").toStdString();
    EXPECT_TRUE(segunda.contains("Total do Remetente........................|          10,000 |         123,000 |"
                                 "           20,00 |///////////|           3,00"));
    // The period total adds both senders: 30 + 10 = 40, 30 + 123 = 153, 30 + 20 = 50 and 3 + 3 =
    // 6.
    EXPECT_TRUE(segunda.contains("Total do Período..........................|          40,000 |         153,000 |"
                                 "           50,00 |///////////|           6,00"));
    // one product: no product line, no general total
    EXPECT_EQ(r.IndiceInicio("PRODUTO "), -1);
    EXPECT_EQ(r.IndiceInicio("TOTAL GERAL"), -1);
}

TEST_F(Anexo1, Anexo0DeclaraQueNaoHouveMovimento)
{
    // Annex 0 with destination EX and its own address and municipality; the state and CEP on the
    // address cell come from the fixture's values.
    InsereHeader({.MesAno = "082016", .ID = "0001", .Anexo = "0", .UFDestino = "EX", .Endereco = "RUA A",
                  .Municipio = "UBERABA"});
    CarregaHeader("082016", "0001");
    TClaViewAnexo::Execute("0");
    ASSERT_EQ(Captura.Relatorios.size(), 1);
    const TCapturaRel& r = Captura.Ultimo();
    const QString texto = "SEM MOVIMENTO DE ENTRADA E SAIDA PARA UNIDADE FEDERADA EX - ";
    // Annex 0 opens with its title, landscape orientation, a cleared header and the first page.
    EXPECT_EQ(r.Comandos.mid(0, 4), QStringList({"/TITLE ANEXO 0 - RELATÓRIO DA MOVIMENTAÇÃO DE COMBUSTÍVEL DERIVADO DE "
                                                 "PETRÓLEO",
                                                 "/ORIENTATION poLandScape", "/HEADERCLEAR", "/NEWPAGE"}));
    const QStringList t = r.Texto();
    // Three blank lines, the text framed by rules of its own length, then three blank lines more.
    EXPECT_EQ(t.mid(0, 9), QStringList({"", "", "", Regra(texto.size()), texto, Regra(texto.size()), "", "", ""}));
    EXPECT_EQ(r.Negritos(), QStringList({Regra(texto.size()), texto, Regra(texto.size())}));
    EXPECT_TRUE(t[11].startsWith("Declaro, na forma"));
    EXPECT_EQ(t.size(), 19);
    EXPECT_EQ(r.Celula(1, 53), "*Nenhum");
    EXPECT_EQ(r.Celula(1, 90), "*DISTRIBUIDOR");
    EXPECT_EQ(r.Celula(4, 15), "RUA A - UBERABA - MG CEP: 30110-000");

    // Positionally the fourth field is Produto (empty) and the fifth is UFDestino = "BA". Unlike
    // EX, whose name comes out empty, BA is printed with the state's name.
    InsereHeader({"082016", "0003", "0", "", "BA"});
    CarregaHeader("082016", "0003");
    TClaViewAnexo::Execute("0");
    EXPECT_TRUE(Captura.Ultimo().Texto().contains("SEM MOVIMENTO DE ENTRADA E SAIDA PARA UNIDADE FEDERADA BA - Bahia"));
}
