// The annex detail listings on a real informant database: the periods of the
// combo, the rows of a choice in MESANO order, the count, the columns of each
// member and the export of the grid.

#include "FlexCel.Util.h"
#include "ModelosBanco.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TDBGrid.h"
#include "TFBComando.h"
#include "TFormRelOIA.h"
#include "TInteracaoRoteiro.h"
#include "TPathFalso.h"
#include "TPlanilhaLida.h"
#include "TesteSQL.h"

#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The seven annex tables that the listings read. Each test empties all of them so that rows never
// carry over between tests.
const char* const Tabelas[] = {"TBA2Q2D", "TBA2MQ1D", "TBA4Q2D", "TBA4MBQ1D", "TBA10Q1D", "TBA10AQ1D", "TBA10MQ1D"};

// One model database is created per suite in a temporary tree. Each test reconnects to it, empties
// the annex tables and sets the informant globals, and TearDown closes the connection and clears
// the globals.
class TRelOITeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FArvore = new TArvoreTeste;
        InicializaQNClaCon();
        // Collects any message raised while the database is created, so a failure can print the
        // last one.
        TInteracaoRoteiro r;
        // The file name carries the same CNPJ, IE and UF that SetUp puts in VarGlobal.Informante.
        FArquivo = FArvore->Raiz() + QStringLiteral("11222333000181_110042490114_SP_QUARNCTB.FDB");
        ASSERT_TRUE(CriaBancoCTBDoModelo(FArquivo)) << r.Ultimo().toStdString();
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before the tree holding the database file is deleted.
        if (ClaCon)
            ClaCon->FPri->Close();
        delete FArvore;
        FArvore = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(ClaCon->FPri->ConectaBanco(FArquivo));
        for (const char* t : Tabelas)
            Executa(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        ZeraVarGlobal();
        VarGlobal.Informante.UF = QStringLiteral("SP");
        VarGlobal.Informante.CNPJ = QStringLiteral("11222333000181");
        VarGlobal.Informante.IE = QStringLiteral("110042490114");
        // These informant values reappear as row 4 of the exported sheet.
        VarGlobal.Informante.RazSocial = QStringLiteral("DISTRIBUIDORA PAULISTA");
    }
    void TearDown() override
    {
        ClaCon->FPri->Close();
        ZeraVarGlobal();
    }

    // Runs one statement with named parameters on the primary connection.
    static void Executa(const QString& sql, const TListaParams& valores = {})
    {
        TFBSQL cmd(ClaCon->FPri->GetConnection());
        cmd.Execute(sql, valores);
    }

    // An invoice line of an annex table; the key and the columns every
    // listing shows, the others left to their defaults.
    static void Linha(const QString& tabela, const QString& mesAno, const QString& numNF, double qtd,
                      const TListaParams& extras = {})
    {
        // The fixed parameters are M, N, Q and D. Each extra pair adds its name both as a column
        // and as a ":name" parameter, so extra names must be real column names. For example,
        // {{"PRODUTO", "GSL"}} appends ", PRODUTO" and ", :PRODUTO".
        TListaParams valores = {{"M", mesAno}, {"N", numNF}, {"Q", qtd}, {"D", QDate(2025, 1, 20)}};
        QString colunas, parametros;
        for (const auto& e : extras) {
            colunas += QStringLiteral(", ") + e.first;
            parametros += QStringLiteral(", :") + e.first;
            valores.append(e);
        }
        // %1 is the table, %2 the extra columns and %3 their parameters. The literal values fill
        // the other columns, such as CFOP 6102, which the X-M test reads back.
        Executa(QStringLiteral("INSERT INTO %1 (CNPJH, IEH, UFH, MESANO, ID, CNPJ, IE, UF, DTEMISSAO, NUMNF, MODELO, "
                               "SERIE, CFOP, QTD%2) VALUES ('11222333000181', '110042490114', 'SP', :M, "
                               "'0001', '44555666000199', '0620001234', 'MG', :D, :N, '55', '1', '6102', :Q%3)")
                    .arg(tabela, colunas, parametros),
                valores);
    }

    // n lines of the periods in turn (line i of meses[i % size]), numbered
    // 1 to n in the order stored. Answers their numbers in the listing's
    // order: by the text of the period, then as stored.
    static QStringList Linhas(const QString& tabela, int n, const QStringList& meses)
    {
        // All n inserts run in one transaction through one prepared statement, with parameters
        // rebound on each pass, so that 1500 rows load quickly.
        TFBTransacao tra(ClaCon->FPri->GetConnection());
        TFBSQL cmd(ClaCon->FPri->GetConnection());
        cmd.SetTransaction(&tra);
        cmd.SetSQL(QStringLiteral("INSERT INTO %1 (CNPJH, IEH, UFH, MESANO, ID, NUMNF, QTD) VALUES ('11222333000181', "
                                  "'110042490114', 'SP', :M, '0001', :N, 1)")
                       .arg(tabela));
        tra.StartTransaction();
        for (int i = 0; i < n; ++i) {
            cmd.ParamByName("M").SetAsString(meses[i % meses.size()]);
            cmd.ParamByName("N").SetAsString(QString::number(i + 1));
            cmd.Execute();
        }
        tra.Commit();
        // Each period should appear only once in meses, because indexOf finds the first match. For
        // example, with meses {022025, 122024, 012025} and n = 6, the sorted order 012025, 022025,
        // 122024 gives the numbers 3, 6, 1, 4, 2, 5.
        QStringList ordem = meses;
        ordem.sort();
        QStringList numeros;
        for (const QString& mes : ordem)
            for (int i = int(meses.indexOf(mes)); i < n; i += int(meses.size()))
                numeros << QString::number(i + 1);
        return numeros;
    }

    // Shows the form as the runner does: the first activation loads the grid.
    static void Abre(TFormRelOIA& f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    // The combo's texts, in their display order.
    static QStringList Itens(const QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

    // The field of every row, read to the end as the grid reads on.
    static QStringList Coluna(TFormRelOIA& f, const QString& campo)
    {
        TDataSetMem& vt = *f.VT();
        QStringList r;
        // Walks from First to Eof, which fetches every remaining page, and then returns to the
        // first record. Later reads of FieldByName therefore see the first row.
        for (vt.First(); !vt.Eof(); vt.Next())
            r << vt.FieldByName(campo).AsString();
        vt.First();
        return r;
    }

    // One per test, so its messages and Registros start empty each time.
    TInteracaoRoteiro Roteiro;

private:
    // Shared by the whole suite: the temporary tree and the database file inside it.
    static TArvoreTeste* FArvore;
    static QString FArquivo;
};

TArvoreTeste* TRelOITeste::FArvore = nullptr;
QString TRelOITeste::FArquivo;

} // namespace

TEST_F(TRelOITeste, CadaListagemPorPeriodoEmOrdemDeMesAno)
{
    // Cria builds the form, Colunas is its expected number of grid columns, and UltimoTitulo is
    // the caption of the last one.
    const struct {
        std::function<TFormRelOIA*()> Cria;
        const char* Tabela;
        const char* Anexo;
        const char* Produto;  // five-digit codes where the table holds them; nullptr: no product
        int Colunas;
        const char* UltimoTitulo;
    } membros[] = {
        {[] { return new TFormRelOIAII; }, "TBA2Q2D", "II", "GSL", 28, "Destinacao"},
        {[] { return new TFormRelOIAIIM; }, "TBA2MQ1D", "II-M", "DSL", 22, "Vlr Icmws Rep"},
        {[] { return new TFormRelOIAIV; }, "TBA4Q2D", "IV", nullptr, 25, "Placa 3"},
        {[] { return new TFormRelOIA4MB; }, "TBA4MBQ1D", "IV-M B", "B00", 18, "Vlr Icms Rep"},
        {[] { return new TFormRelOIAX; }, "TBA10Q1D", "X", "62154", 33, "Icms Dest I"},
        {[] { return new TFormRelOIAXa; }, "TBA10AQ1D", "Xa", "62456", 41, "Icms Dest I"},
        {[] { return new TFormRelOIA10M; }, "TBA10MQ1D", "X-M", "GLP", 19, "Prop I"},
    };
    // Every member has its own table, so the rows inserted for one member never reach another's
    // listing.
    for (const auto& m : membros) {
        SCOPED_TRACE(m.Tabela);
        const QString tabela = QLatin1String(m.Tabela);
        TListaParams produto;
        if (m.Produto)
            produto = {{"PRODUTO", QString::fromLatin1(m.Produto)}};
        Linha(tabela, "012025", "1", 1000.5, produto);
        Linha(tabela, "122024", "2", 2, produto);
        Linha(tabela, "032025", "3", 3, produto);
        Linha(tabela, "012025", "4", 4, produto);

        std::unique_ptr<TFormRelOIA> f(m.Cria());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório Operações Interestaudais - Anexo ") + m.Anexo);
        // the combo in period order, the grid in the text order of mmyyyy
        EXPECT_EQ(Itens(f->ComboBoxMesAno), QStringList({"Todos", "12/2024", "01/2025", "03/2025"}));
        Abre(*f);
        // In text order "012025" < "032025" < "122024", and the two 012025 rows keep their stored
        // order, which gives NF 1, 4, 3, 2.
        EXPECT_EQ(Coluna(*f, "NUMNF"), QStringList({"1", "4", "3", "2"}));
        EXPECT_EQ(Coluna(*f, "MESANO"), QStringList({"012025", "012025", "032025", "122024"}));
        if (m.Produto) {
            EXPECT_EQ(Coluna(*f, "PRODUTO").first(), m.Produto);
        }
        // Coluna rewound the cursor, so these values come from the first row (NF 1).
        EXPECT_DOUBLE_EQ(f->VT()->FieldByName("QTD").AsFloat(), 1000.5);
        EXPECT_EQ(f->VT()->FieldByName("DTEMISSAO").AsDate(), QDate(2025, 1, 20));
        EXPECT_EQ(f->TextoStatus(), "4 registros.");
        ASSERT_EQ(f->DBGrid->ColumnCount(), m.Colunas);
        EXPECT_EQ(f->DBGrid->Columns(0).Title().Caption, "CNPJH");
        EXPECT_EQ(f->DBGrid->Columns(m.Colunas - 1).Title().Caption, QString::fromUtf8(m.UltimoTitulo));

        f->ComboBoxMesAno->setCurrentText("03/2025");
        EXPECT_EQ(Coluna(*f, "NUMNF"), QStringList({"3"}));
        EXPECT_EQ(f->TextoStatus(), "1 registros.");
        f->ComboBoxMesAno->setCurrentText("Todos");
        EXPECT_EQ(f->TextoStatus(), "4 registros.");
    }
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join('\n').toStdString();
}

TEST_F(TRelOITeste, XMMostraCFOPCategoriaEProdutoDaNota)
{
    // The extras fill columns that Linha leaves to their defaults. The listing shows them together
    // with the CFOP from the fixed values.
    Linha("TBA10MQ1D", "052025", "77", 13.5,
          {{"PRODUTO", "GPN"}, {"CATEGORIA", "TRR"}, {"PROPP", 0.25}, {"PROPN", 0.5}, {"PROPI", 0.25}});
    TFormRelOIA10M f;
    Abre(f);
    TDataSetMem& vt = *f.VT();
    EXPECT_EQ(vt.FieldByName("CFOP").AsString(), "6102");
    EXPECT_EQ(vt.FieldByName("CATEGORIA").AsString(), "TRR");
    EXPECT_EQ(vt.FieldByName("PRODUTO").AsString(), "GPN");
    EXPECT_DOUBLE_EQ(vt.FieldByName("PROPN").AsFloat(), 0.5);
}

TEST_F(TRelOITeste, UmPeriodoComAspasEhSoUmValor)
{
    // A period containing a quote still shows as one combo item and selects exactly its own row.
    Linha("TBA2Q2D", "0'2025", "1", 1);
    Linha("TBA2Q2D", "012025", "2", 1);
    TFormRelOIAII f;
    Abre(f);
    EXPECT_EQ(Itens(f.ComboBoxMesAno), QStringList({"Todos", "0'/2025", "01/2025"}));
    f.ComboBoxMesAno->setCurrentText("0'/2025");
    EXPECT_EQ(Coluna(f, "NUMNF"), QStringList({"1"}));
}

TEST_F(TRelOITeste, ExportaAGradeNaOrdemEPeriodoEscolhidos)
{
    // Replaces the spreadsheet program with a fake that records the arguments it is called with.
    TPathFalso path;
    path.Instala("libreoffice");
    Linha("TBA2MQ1D", "012025", "1", 1000.5);
    Linha("TBA2MQ1D", "022025", "2", 2);
    Linha("TBA2MQ1D", "012025", "3", 3.25);
    TFormRelOIAIIM f;
    Abre(f);
    // Only NF 1 and 3 belong to 01/2025, and they are exported in stored order.
    f.ComboBoxMesAno->setCurrentText("01/2025");

    f.SpeedButtonXLS->click();

    const QString arquivo = TClaPath::GetTemp() + "aetmp.xlsx";
    // The workbook is written to a fixed name in the temp directory, and the program is called
    // with that path alone.
    EXPECT_EQ(path.Argumentos("libreoffice"), QStringList(arquivo));
    const TPlanilhaLida p(arquivo);
    ASSERT_TRUE(p.Erro.isEmpty()) << p.Erro.toStdString();
    EXPECT_EQ(p.Valor("A1"), "Relatório Operações Interestaudais - Anexo II-M");
    EXPECT_EQ(p.Linha(4), QStringList({"SP", "", "11222333000181", "", "110042490114", "", "DISTRIBUIDORA PAULISTA"}));
    const QStringList titulos = p.Linha(6);
    ASSERT_EQ(titulos.size(), 22);
    EXPECT_EQ(titulos.mid(8, 6), QStringList({"Emissão", "Nro NF", "Modelo", "Série", "CFOP", "Produto NF"}));
    // Rows 1, 3 and 4 hold the title and informant header, row 6 the column titles, and rows 7 and
    // 8 the two selected lines.
    EXPECT_EQ(p.Linhas(), QList<int>({1, 3, 4, 6, 7, 8}));
    EXPECT_EQ(p.Valor("J7"), "1");
    EXPECT_EQ(p.Valor("J8"), "3");
    EXPECT_EQ(p.Celula("I7").Formato, "dd/mm/yyyy");
    // The date is stored as the spreadsheet serial day of 20/01/2025 with a date format, not as
    // text.
    EXPECT_EQ(p.Valor("I7"), "45677");
    EXPECT_EQ(p.Valor("P8"), "3.25");
    EXPECT_EQ(p.Celula("P8").Formato, "##,##0.000");
    // Exporting leaves the grid's cursor on its first record.
    EXPECT_EQ(f.VT()->RecNo(), 1);
}

// A value the program shows as 9.777,78 reaches the sheet as 9777.78, not as
// the 16 digits of its double (9777.780000000001).
TEST_F(TRelOITeste, ValoresNaPlanilhaComoNaGrade)
{
    TPathFalso path;
    path.Instala("libreoffice");
    Linha("TBA2Q2D", "012025", "1", 1800, {{"VLRPARTIDA", 5.4321}, {"VLRBCST", 1800 * 5.4321}, {"ALIQICMS", 18}});
    TFormRelOIAII f;
    Abre(f);

    f.SpeedButtonXLS->click();

    const TPlanilhaLida p(TClaPath::GetTemp() + "aetmp.xlsx");
    ASSERT_TRUE(p.Erro.isEmpty()) << p.Erro.toStdString();
    EXPECT_EQ(p.Linha(6).mid(15, 5), QStringList({"Quantidade", "Qtd. Gas A", "Vlr Partida", "Vlr BC ST", "Aliq Icms"}));
    // VLRBCST is 1800 × 5.4321. Column S is index 18, "Vlr BC ST", which is written with two
    // decimals.
    EXPECT_EQ(p.Linha(7).mid(15, 5), QStringList({"1800", "0", "5.4321", "9777.78", "18"}));
    EXPECT_EQ(p.Celula("S7").Formato, "##,##0.00");
}

TEST_F(TRelOITeste, TabelaVaziaListaNadaEExportaSoOCabecalho)
{
    TPathFalso path;
    path.Instala("libreoffice");
    TFormRelOIAXa f;
    Abre(f);
    EXPECT_EQ(Itens(f.ComboBoxMesAno), QStringList("Todos"));
    EXPECT_EQ(f.TextoStatus(), "0 registros.");

    f.SpeedButtonXLS->click();

    const QString arquivo = TClaPath::GetTemp() + "aetmp.xlsx";
    EXPECT_EQ(path.Argumentos("libreoffice"), QStringList(arquivo));
    // With no rows, only the title and informant header rows are filled.
    EXPECT_EQ(TPlanilhaLida(arquivo).Linhas(), QList<int>({1, 3, 4}));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

// Each listing reads its rows through its table's index of MESANO, in the
// order asked (no sort of the whole table before the first row), for "Todos"
// and for one period.
TEST_F(TRelOITeste, CadaListagemLePeloIndiceDeMESANO)
{
    const std::function<TFormRelOIA*()> membros[] = {
        [] { return new TFormRelOIAII; },  [] { return new TFormRelOIAIIM; }, [] { return new TFormRelOIAIV; },
        [] { return new TFormRelOIA4MB; }, [] { return new TFormRelOIAX; },   [] { return new TFormRelOIAXa; },
        [] { return new TFormRelOIA10M; },
    };
    for (const auto& cria : membros) {
        // A first form is built only to read its table name and is destroyed at once. The second
        // is built after the insert, so it loads with that row.
        const QString tabela = std::unique_ptr<TFormRelOIA>(cria())->Definicao().Tabela;
        SCOPED_TRACE(tabela.toStdString());
        Linha(tabela, "012025", "1", 1);
        std::unique_ptr<TFormRelOIA> f(cria());
        Abre(*f);
        for (const char* escolha : {"Todos", "01/2025"}) {
            f->ComboBoxMesAno->setCurrentText(escolha);
            // Reads the database's plan for the form's current query after each choice.
            const QString plano = PlanoSQL(ClaCon->FPri->GetConnection(), f->VT()->SQL());
            EXPECT_TRUE(plano.startsWith("PLAN (" + tabela + " ORDER " + tabela + "_MESANO_IDX")) << plano.toStdString();
            EXPECT_FALSE(plano.contains("SORT")) << plano.toStdString();
        }
    }
}

// Over a table of more lines than a page: the grid shows the first lines
// while the rest wait in the database; the count, the export and the walk to
// the end give every line, in the listing's order. A Cancelar of the export
// leaves no workbook and opens none.
TEST_F(TRelOITeste, TabelaGrandeMostraAsPrimeirasLinhasEContaEExportaTodas)
{
    TPathFalso path;
    path.Instala("libreoffice");
    const int total = 1500;
    // 1500 lines spread over three periods, with the NF numbers expected in the listing's order.
    const QStringList esperadas = Linhas("TBA2Q2D", total, {"022025", "122024", "012025"});
    TFormRelOIAII f;
    Abre(f);

    TFBQueryPaginada& vt = *f.VT();
    // Only the first page has been fetched at this point. The status line still counts all 1500,
    // with a thousands separator.
    const int lidas = vt.RecordCount();
    EXPECT_GT(f.DBGrid->model()->rowCount(), 0);
    EXPECT_LT(lidas, total);
    EXPECT_TRUE(vt.CanFetchMore());
    EXPECT_EQ(f.TextoStatus(), "1.500 registros.");
    // The dataset index of NUMNF is also its sheet column: row 6 holds "Nro NF" at that position,
    // and LetraColuna gets it one higher.
    const int numNF = vt.FieldByName("NUMNF").Index();
    QStringList primeiras;
    for (int i = 0; i < f.DBGrid->model()->rowCount(); ++i)
        primeiras << vt.ValorEm(i, numNF).AsString();
    EXPECT_EQ(primeiras, esperadas.mid(0, primeiras.size()));

    const QString arquivo = TClaPath::GetTemp() + "aetmp.xlsx";
    // Cancels at the third progress update and answers yes. No file is left and no program is
    // called.
    Roteiro.CancelaProgressoNaAtualizacao(3);
    Roteiro.Responde(true);
    f.SpeedButtonXLS->click();
    EXPECT_EQ(Roteiro.Textos(), QStringList("Cancela este processamento?"));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(path.Argumentos("libreoffice", 300).isEmpty());
    Roteiro.Limpa();

    f.SpeedButtonXLS->click();
    EXPECT_EQ(path.Argumentos("libreoffice"), QStringList(arquivo));
    const TPlanilhaLida p(arquivo);
    ASSERT_TRUE(p.Erro.isEmpty()) << p.Erro.toStdString();
    ASSERT_EQ(p.Linha(6).value(numNF), "Nro NF");
    QStringList exportadas;
    // Reads the NF column from row 7 down to the first empty cell.
    for (int linha = 7; p.Tem(LetraColuna(numNF + 1) + QString::number(linha)); ++linha)
        exportadas << p.Valor(LetraColuna(numNF + 1) + QString::number(linha));
    EXPECT_EQ(exportadas, esperadas);
    // the grid's lines stay as they were
    EXPECT_EQ(vt.RecordCount(), lidas);
    EXPECT_EQ(vt.RecNo(), 1);

    // Walking to the end fetches the remaining pages, after which nothing is left to fetch.
    EXPECT_EQ(Coluna(f, "NUMNF"), esperadas);
    EXPECT_FALSE(vt.CanFetchMore());
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join('\n').toStdString();
}
