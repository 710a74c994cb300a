// Column lists of the three table families and the CREATE TABLE text.

#include "TClaStru.h"
#include "TInteracaoRoteiro.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Loads the named table into a new TClaStru and returns its column list by value, so each call
// starts from an empty object; for an unknown name the list comes back empty and an error is
// recorded.
TArrayOfStru Estrutura(const QString& tabela)
{
    TClaStru stru;
    stru.SetEstruTo(tabela);
    return stru.Data();
}

// Every table of the three families, in lookup order.
QStringList TodasAsTabelas()
{
    // Families are concatenated in the order general, annex, monophasic; the uniqueness check in
    // TotaisPorFamilia depends on this whole list.
    return TClaStruG::Tabelas() + TClaStruA::Tabelas() + TClaStruM::Tabelas();
}

// Sums the column counts of the given tables. The roteiro collects any message raised meanwhile,
// and an unknown name would add zero columns and record an error, so the final expectation also
// proves that every name was found.
int Colunas(const QStringList& tabelas)
{
    TInteracaoRoteiro roteiro;
    int total = 0;
    for (const QString& t : tabelas)
        total += int(Estrutura(t).size());
    EXPECT_TRUE(roteiro.Registros.isEmpty());
    return total;
}

} // namespace

// The three table counts add up to 38 + 53 + 45 = 136, and the column totals to 542 + 1023 + 772 =
// 2337, which matches the per-kind totals in the next test.
TEST(TClaStru, TotaisPorFamilia)
{
    EXPECT_EQ(TClaStruG::Tabelas().size(), 38);
    EXPECT_EQ(TClaStruA::Tabelas().size(), 53);
    EXPECT_EQ(TClaStruM::Tabelas().size(), 45);
    EXPECT_EQ(Colunas(TClaStruG::Tabelas()), 542);
    EXPECT_EQ(Colunas(TClaStruA::Tabelas()), 1023);
    EXPECT_EQ(Colunas(TClaStruM::Tabelas()), 772);

    // The families never share a table name, so lookup order cannot hide a list.
    const QStringList todas = TodasAsTabelas();
    EXPECT_EQ(todas.size(), 136);
    // Building a set drops repeated names, so a size equal to the list's 136 means no name appears
    // twice.
    EXPECT_EQ(QSet<QString>(todas.begin(), todas.end()).size(), 136);
}

// Walks every column of every table once, counting columns per kind and checking the rules that
// hold for all of them.
TEST(TClaStru, TotaisPorTipoECamposFixos)
{
    TInteracaoRoteiro roteiro;
    QMap<QString, int> porTipo;
    for (const QString& t : TodasAsTabelas()) {
        for (const TRecStru& c : Estrutura(t)) {
            porTipo[c.Tipo]++;
            // Tabela and Obs are never filled by the lists, so the Obs clause is only exercised by
            // TextoSQLCreate below.
            EXPECT_TRUE(c.Tabela.isEmpty()) << qPrintable(t);
            EXPECT_TRUE(c.Obs.isEmpty()) << qPrintable(t);
            EXPECT_EQ(c.Nome, c.Nome.toUpper()) << qPrintable(t);
            // A date always has width 8, and only numeric columns may carry decimals.
            if (c.Tipo == "D") {
                EXPECT_EQ(c.Tamanho, 8) << qPrintable(t + "." + c.Nome);
            }
            if (c.Tipo != "N") {
                EXPECT_EQ(c.Decimal, 0) << qPrintable(t + "." + c.Nome);
            }
        }
    }
    // The kinds add up to 1451 + 835 + 51 = 2337, the same total as the family sums, so no column
    // escapes the count.
    EXPECT_EQ(porTipo.value("C"), 1451);
    EXPECT_EQ(porTipo.value("N"), 835);
    EXPECT_EQ(porTipo.value("D"), 51);
    EXPECT_EQ(porTipo.size(), 3);
}

TEST(TClaStru, TabelasDeAnexoComecamPelaChave)
{
    // The five leading key columns and their widths: 14 + 14 + 2 + 6 + 4 characters.
    const QStringList chave = {"CNPJH", "IEH", "UFH", "MESANO", "ID"};
    const QList<int> tamanhos = {14, 14, 2, 6, 4};
    for (const QString& t : TClaStruA::Tabelas() + TClaStruM::Tabelas()) {
        const TArrayOfStru d = Estrutura(t);
        // TBHEADER belongs to these families but has no annex key.
        if (t == "TBHEADER") {
            // no annex key: the period and the identifier come first
            EXPECT_EQ(d.at(0).Nome, "MESANO");
            EXPECT_EQ(d.at(1).Nome, "ID");
            continue;
        }
        // Stops the table's check before at() can read past a short list, and requires at least
        // one column after the key.
        ASSERT_GT(d.size(), 5) << qPrintable(t);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(d.at(i).Nome, chave.at(i)) << qPrintable(t);
            EXPECT_EQ(d.at(i).Tipo, "C") << qPrintable(t);
            EXPECT_EQ(d.at(i).Tamanho, tamanhos.at(i)) << qPrintable(t);
        }
    }
}

// Columns whose place or width differs from one table to the next.
TEST(TClaStru, ColunasQueVariamEntreTabelas)
{
    struct Caso {
        const char* tabela;
        const char* coluna;
        int posicao;  // 1-based, 0 = not checked
        const char* tipo;
        int tamanho;
        int decimal;
    };
    // Each row gives the table, the column, its 1-based position, kind, width and decimals.
    const Caso casos[] = {
        {"TBNF", "UFCONSUMO", 10, "C", 2, 0},
        {"TBNFGLN", "UFCONSUMO", 10, "C", 2, 0},
        {"TBNFGLPGLN", "UFCONSUMO", 35, "C", 2, 0},
        {"TB45", "UFCONSUMO", 24, "C", 2, 0},
        {"TB47", "UFCONSUMO", 26, "C", 2, 0},
        {"TB45UF", "CNPJH", 1, "C", 14, 0},
        {"TBGNRE", "AGENCIA", 8, "C", 7, 0},
        {"TBNF", "VLRPARTIDA", 24, "N", 10, 4},
        {"TBNFGLPGLN", "VLRPARTIDA", 21, "N", 14, 2},
        {"TBNF", "TIPOINF", 21, "N", 1, 0},
        {"TBALIQADREM", "NORMA", 1, "C", 15, 0},
        {"TBPMPF", "NORMA", 1, "C", 10, 0},
        {"TBLOGIN", "DTATUTAB", 3, "D", 8, 0},
        {"TBHEADER", "CNPJ", 10, "C", 14, 0},
        {"TBHEADER", "ORIGEMANXO", 30, "C", 1, 0},
        {"TBA1Q3D", "CNPJ", 6, "C", 144, 0},
        {"TBA6Q3", "PRODUTO", 6, "C", 25, 0},
        {"TBA6Q3", "QTD", 7, "N", 16, 0},
        {"TBA6MQ31", "PRODUTO", 7, "C", 25, 0},
        {"TBA6MQ32", "QTD", 8, "N", 16, 0},
        {"TBA9MQ4D", "PROPP", 17, "N", 14, 4},
        {"TBA9MQ5", "PROPP", 8, "N", 8, 4},
        {"TBA10MQ1D", "PROPI", 19, "N", 8, 4},
        {"TBA4MAQ1D", "DETALHE", 21, "C", 4096, 0},
        {"TBA10MQ1D", "DETALHE", 20, "C", 4096, 0},
        {"TBA9MQ4D", "DETALHE", 23, "C", 2048, 0},
        {"TBA8MQ3D", "DETALHE", 19, "C", 1024, 0},
        {"TBA11AQ3", "VLR341", 11, "N", 15, 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.tabela) + "." + caso.coluna);
        const TArrayOfStru d = Estrutura(caso.tabela);
        // Holds the 1-based position of the first column with the wanted name, or 0 if none
        // matches; for example, UFCONSUMO at index 9 of TBNF gives 10.
        int achada = 0;
        for (int i = 0; i < d.size(); ++i) {
            if (d.at(i).Nome == caso.coluna) {
                achada = i + 1;
                EXPECT_EQ(d.at(i).Tipo, caso.tipo);
                EXPECT_EQ(d.at(i).Tamanho, caso.tamanho);
                EXPECT_EQ(d.at(i).Decimal, caso.decimal);
                break;
            }
        }
        // Ends this case when the column is missing, before its position is compared.
        ASSERT_NE(achada, 0);
        EXPECT_EQ(achada, caso.posicao);
    }
}

TEST(TClaStru, LarguraDeProdutoECNPJNasTabelasGerais)
{
    const QSet<QString> c9 = {"TB45", "TB47", "TB45UF", "TB47UF", "TBPRUF", "TBPRANPMO"};
    const QSet<QString> c5 = {"TBPRDPV", "TBPMPF", "TBMVA2", "TBMVA3", "TBALIQADREM",
                              "TBNF", "TBNFGLN", "TBNFGLPGLN"};
    int comProduto = 0;
    for (const QString& t : TClaStruG::Tabelas()) {
        for (const TRecStru& c : Estrutura(t)) {
            if (c.Nome == "PRODUTO") {
                ++comProduto;
                // The width is 9 for the tables in c9, 5 for those in c5, and 3 for every other
                // general table.
                EXPECT_EQ(c.Tamanho, c9.contains(t) ? 9 : c5.contains(t) ? 5 : 3) << qPrintable(t);
            }
        }
    }
    // Ensures the loop really met PRODUTO columns, so the width check cannot pass vacuously.
    EXPECT_GT(comProduto, 20);

    // Every CNPJ column is C14 but the one of TBA1Q3D.
    for (const QString& t : TodasAsTabelas()) {
        for (const TRecStru& c : Estrutura(t)) {
            if (c.Nome == "CNPJ") {
                EXPECT_EQ(c.Tamanho, t == "TBA1Q3D" ? 144 : 14) << qPrintable(t);
            }
        }
    }

    // Exactly 59 receipt texts, DADOS00 to DADOS58, each C150, at the end.
    const TArrayOfStru recibo = Estrutura("TBRECIBO");
    // The 77 columns are 18 leading ones followed by the 59 DADOS texts, so text i sits at index
    // 18 + i.
    ASSERT_EQ(recibo.size(), 77);
    for (int i = 0; i < 59; ++i) {
        const TRecStru& c = recibo.at(18 + i);
        // The number is zero-padded to two digits: i = 7 gives DADOS07.
        EXPECT_EQ(c.Nome, QStringLiteral("DADOS%1").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(c.Tamanho, 150);
    }
}

TEST(TClaStru, SQLCreateDeUmaTabelaDeCadaFamilia)
{
    TInteracaoRoteiro roteiro;
    TClaStru stru;
    // Each column is rendered as name and type, two spaces and a default: '' for VARCHAR,
    // '01/01/0001' for DATE, 0 for NUMERIC; columns are joined by commas.
    EXPECT_EQ(stru.SQLCreate("TBLOGIN"),
              "CREATE TABLE TBLOGIN (LOGIN VARCHAR(60)  DEFAULT '' , PASSWORD VARCHAR(60)  "
              "DEFAULT '' , DTATUTAB DATE  DEFAULT '01/01/0001' )");
    // SQLCreate also leaves the table's columns loaded in Data().
    EXPECT_EQ(stru.Data().size(), 3);
    EXPECT_EQ(stru.SQLCreate("TBA5Q5"),
              "CREATE TABLE TBA5Q5 (CNPJH VARCHAR(14)  DEFAULT '' , IEH VARCHAR(14)  DEFAULT '' "
              ", UFH VARCHAR(2)  DEFAULT '' , MESANO VARCHAR(6)  DEFAULT '' , ID VARCHAR(4)  "
              "DEFAULT '' , VLR51 NUMERIC(15,2)  DEFAULT 0 , VLR52 NUMERIC(15,2)  DEFAULT 0 )");
    EXPECT_EQ(stru.SQLCreate("TBA8MQ41"),
              "CREATE TABLE TBA8MQ41 (CNPJH VARCHAR(14)  DEFAULT '' , IEH VARCHAR(14)  DEFAULT '' "
              ", UFH VARCHAR(2)  DEFAULT '' , MESANO VARCHAR(6)  DEFAULT '' , ID VARCHAR(4)  "
              "DEFAULT '' , PRODUTO VARCHAR(3)  DEFAULT '' , UF VARCHAR(2)  DEFAULT '' , "
              "QTDB NUMERIC(16,3)  DEFAULT 0 )");
    EXPECT_TRUE(roteiro.Registros.isEmpty());
}

// The kinds and the Obs clause that no list uses today.
TEST(TextoSQLCreate, TiposEClausulaObs)
{
    // Builds a single column description; Obs defaults to empty, which keeps the DEFAULT clause.
    auto campo = [](const char* nome, const char* tipo, int tam, int dec, const char* obs = "") {
        TRecStru c;
        c.Nome = nome;
        c.Tipo = tipo;
        c.Tamanho = tam;
        c.Decimal = dec;
        c.Obs = obs;
        return c;
    };
    EXPECT_EQ(TextoSQLCreate("T", {campo("A", "I", 0, 0)}), "CREATE TABLE T (A INTEGER  DEFAULT 0 )");
    // A non-empty Obs replaces the default clause after the type.
    EXPECT_EQ(TextoSQLCreate("T", {campo("A", "I", 0, 0, "NOT NULL")}),
              "CREATE TABLE T (A INTEGER NOT NULL)");
    EXPECT_EQ(TextoSQLCreate("T", {campo("IE", "C", 14, 0, "NOT NULL"), campo("B", "N", 5, 1)}),
              "CREATE TABLE T (IE VARCHAR(14) NOT NULL, B NUMERIC(5,1)  DEFAULT 0 )");
    EXPECT_EQ(TextoSQLCreate("T", {campo("D", "D", 8, 0, "NOT NULL")}),
              "CREATE TABLE T (D DATE NOT NULL)");
    // a blob takes neither a default nor the Obs clause
    EXPECT_EQ(TextoSQLCreate("T", {campo("X", "B", 80, 0, "NOT NULL"), campo("Y", "C", 1, 0)}),
              "CREATE TABLE T (X BLOB SUB_TYPE TEXT SEGMENT SIZE 80, Y VARCHAR(1)  DEFAULT '' )");
    // An empty column list still yields a statement, with empty parentheses.
    EXPECT_EQ(TextoSQLCreate("T", {}), "CREATE TABLE T ()");
}

TEST(TClaStru, NomeDesconhecidoMostraErroEDeixaDataVazio)
{
    TInteracaoRoteiro roteiro;
    TClaStru stru;
    stru.SetEstruTo("TBID");
    // Loads a known table first, so each unknown name below also shows that the previous columns
    // are cleared.
    ASSERT_EQ(stru.Data().size(), 16);

    // names are exact and case-sensitive: another case is an unknown name
    for (const char* nome : {"TBXYZ", "tbid", "TBID ", ""}) {
        roteiro.Limpa();
        stru.SetEstruTo(nome);
        EXPECT_TRUE(stru.Data().isEmpty()) << nome;
        // Each failed lookup records exactly one error message, naming the text exactly as it was
        // passed, trailing space or empty string included.
        ASSERT_EQ(roteiro.Registros.size(), 1) << nome;
        EXPECT_EQ(roteiro.Registros.at(0).Tipo, TTipoMensagem::Erro);
        EXPECT_EQ(roteiro.Registros.at(0).Titulo, "Erro");
        EXPECT_EQ(roteiro.Registros.at(0).Texto, QStringLiteral("ClaStru Tabela não criada: ") + nome);
    }

    roteiro.Limpa();
    // An unknown name still returns a CREATE TABLE text, with no columns, and records the same
    // error.
    EXPECT_EQ(stru.SQLCreate("tba1q1"), "CREATE TABLE tba1q1 ()");
    EXPECT_EQ(roteiro.Textos(), QStringList{"ClaStru Tabela não criada: tba1q1"});
}

// Loading a table from one family after another replaces the earlier columns instead of appending
// to them.
TEST(TClaStru, CadaChamadaSubstituiAEstruturaAnterior)
{
    TInteracaoRoteiro roteiro;
    TClaStru stru;
    stru.SetEstruTo("TBA1Q1");       // annex family
    EXPECT_EQ(stru.Data().size(), 37);
    stru.SetEstruTo("TBA9MQ4D");     // monophasic family
    ASSERT_EQ(stru.Data().size(), 23);
    EXPECT_EQ(stru.Data().last().Nome, "DETALHE");
    stru.SetEstruTo("TBVAREST");     // general family
    ASSERT_EQ(stru.Data().size(), 4);
    EXPECT_EQ(stru.Data().first().Nome, "PRODUTO");
    EXPECT_EQ(stru.Data().last().Nome, "PERDAGANHO");
    stru.Clear();
    EXPECT_TRUE(stru.Data().isEmpty());
    EXPECT_TRUE(roteiro.Registros.isEmpty());
}

// GetStru appends a table's columns only when the name belongs to its own family, and it keeps any
// columns already loaded.
TEST(TClaStruLista, GetStruAcrescentaSoComNomeDaFamilia)
{
    TClaStruA lista;
    lista.GetStru("TBID");  // a general table: not this family's
    EXPECT_TRUE(lista.Data().isEmpty());
    lista.GetStru("TBA5Q5");
    lista.GetStru("TBA5Q5");
    // TBA5Q5 has 7 columns, the 5 key columns plus VLR51 and VLR52, so two calls give 14.
    EXPECT_EQ(lista.Data().size(), 14);  // appended twice
    lista.Clear();
    EXPECT_TRUE(lista.Data().isEmpty());
}

namespace {
// Answers TableExists from Existentes, records every statement passed to RunSql, and returns
// Resultado for all of them; these are the two calls that CreateTabela makes here.
struct TBancoFalso {
    QStringList Existentes;
    QStringList Executados;
    bool Resultado = true;
    bool TableExists(const QString& t) const { return Existentes.contains(t); }
    bool RunSql(const QString& sql)
    {
        Executados.append(sql);
        return Resultado;
    }
};
} // namespace

TEST(TClaStru, CreateTabelaSoCriaTabelaAusente)
{
    TInteracaoRoteiro roteiro;
    TBancoFalso banco;
    banco.Existentes = {"TBLOGIN"};
    TClaStru stru;
    // A table that already exists counts as success, and no statement is run.
    EXPECT_TRUE(stru.CreateTabela(banco, "TBLOGIN"));
    EXPECT_TRUE(banco.Executados.isEmpty());

    EXPECT_TRUE(stru.CreateTabela(banco, "TBVAREST"));
    EXPECT_EQ(banco.Executados,
              QStringList{"CREATE TABLE TBVAREST (PRODUTO VARCHAR(3)  DEFAULT '' , QTD "
                          "NUMERIC(16,3)  DEFAULT 0 , MESANO VARCHAR(6)  DEFAULT '' , PERDAGANHO "
                          "VARCHAR(1)  DEFAULT '' )"});

    // When the statement fails, CreateTabela returns false and records no message of its own.
    banco.Resultado = false;
    EXPECT_FALSE(stru.CreateTabela(banco, "TBPRUF"));
    EXPECT_TRUE(roteiro.Registros.isEmpty());
}
