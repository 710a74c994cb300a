// The filters of the invoice search grid on a real table: each filter alone
// and together, the number as the beginning of the stored one, and quotes,
// "%" and "_" typed as data; the list read through the table's search index
// in the order the engine's sort gave it.

#include "EntradaTeste.h"
#include "QNFiltroNF.h"
#include "TFBQuery.h"
#include "TesteSQL.h"

namespace {

class TFiltroNFTeste : public TEntradaTeste {
protected:
    // Builds the filter's SQL for TBNF, runs it with the values the SQL filled in, and returns the
    // NUMNF of each row in the order the engine returned them. Because the order is kept, the
    // comparisons in the tests check the sort as well as which rows were found.
    QStringList Numeros(const TFiltroNF& f)
    {
        TListaParams valores;
        // SQL appends to valores the values its text refers to, so the same list must be passed to
        // Open or the query cannot run.
        const QString sql = f.SQL(QStringLiteral("TBNF"), valores);
        TFBQuery q(ClaCon->FPri->GetConnection());
        q.Open(sql, valores);
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(QStringLiteral("NUMNF")).AsString();
        return r;
    }
};

}  // namespace

// Five invoices go into one table and every case of the table below is run against all of them, so
// each filter must also leave out the rows meant for the other cases.
TEST_F(TFiltroNFTeste, CadaFiltroEJuntos)
{
    // The first two numbers both begin with "0001" but fall in March and April 2024. The third has
    // its own CNPJ. The last two carry "%" and "_" in the number and quotes in the IE, and only
    // the fifth is given "5102", the value the cfop case expects alone.
    InsereNF(QStringLiteral("000100000"), QDate(2024, 3, 5), QStringLiteral("62154"), 1);
    InsereNF(QStringLiteral("000100001"), QDate(2024, 4, 5), QStringLiteral("62006"), 1);
    InsereNF(QStringLiteral("000000123"), QDate(2024, 3, 6), QStringLiteral("62154"), 1, QStringLiteral("52998224725"));
    InsereNF(QStringLiteral("1%3"), QDate(2024, 3, 7), QStringLiteral("62154"), 1, QStringLiteral("11444777000161"),
             QStringLiteral("X' OR '1'='1"));
    InsereNF(QStringLiteral("1_3"), QDate(2024, 3, 8), QStringLiteral("62154"), 1, QStringLiteral("11444777000161"),
             QStringLiteral("X' OR '1'='1"), QStringLiteral("1"), QStringLiteral("5102"));
    // Only the second invoice is moved to RJ, so the "uf" case has exactly one row to find.
    Executa(QStringLiteral("UPDATE TBNF SET UF = 'RJ' WHERE NUMNF = '000100001'"));

    // Builds a filter from a setter, so that a case with only some fields set can be written
    // inside the aggregate initializer of casos.
    const auto filtro = [](std::function<void(TFiltroNF&)> define) {
        TFiltroNF f;
        define(f);
        return f;
    };
    // Case "nenhum" shows the sort: "000000123" comes last although its number is the smallest,
    // because its CNPJ "52998224725" sorts after the others. Case "so porcento" finds nothing and
    // "porcento" does not find "1_3", so "%" and "_" are matched as characters and not as
    // wildcards. The blanks around " 0001 " are expected to be ignored.
    const struct {
        const char* Nome;
        TFiltroNF Filtro;
        QStringList Esperados;  // in the order of CNPJ, IE, UF, number
    } casos[] = {
        {"nenhum", {}, {"000100000", "000100001", "1%3", "1_3", "000000123"}},
        {"numero", filtro([](TFiltroNF& f) { f.NumNF = " 0001 "; }), {"000100000", "000100001"}},
        {"numero e periodo", filtro([](TFiltroNF& f) {
             // With the number alone, both "0001…" invoices match.
             f.NumNF = "0001";
             // The period is month then year, so "032024" leaves out the April invoice "000100001"
             // and only "000100000" remains.
             f.MesAno = "032024";
         }),
         {"000100000"}},
        {"periodo", filtro([](TFiltroNF& f) { f.MesAno = "032024"; }), {"000100000", "1%3", "1_3", "000000123"}},
        {"cfop", filtro([](TFiltroNF& f) { f.CFOP = "5102"; }), {"1_3"}},
        {"cnpj", filtro([](TFiltroNF& f) { f.CNPJ = "52998224725"; }), {"000000123"}},
        {"uf", filtro([](TFiltroNF& f) { f.UF = "RJ"; }), {"000100001"}},
        {"produto", filtro([](TFiltroNF& f) { f.Produto = "62006"; }), {"000100001"}},
        {"ie com aspas", filtro([](TFiltroNF& f) { f.IE = "X' OR '1'='1"; }), {"1%3", "1_3"}},
        {"aspa solta", filtro([](TFiltroNF& f) { f.IE = "X'"; }), {}},
        {"porcento", filtro([](TFiltroNF& f) { f.NumNF = "1%"; }), {"1%3"}},
        {"sublinhado", filtro([](TFiltroNF& f) { f.NumNF = "1_"; }), {"1_3"}},
        {"so porcento", filtro([](TFiltroNF& f) { f.NumNF = "%"; }), {}},
    };
    // SCOPED_TRACE puts the case name on any failure, since all cases share this one test and
    // these rows.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(Numeros(c.Filtro), c.Esperados);
    }
}

// Keys the collation takes apart or together: case, accents and trailing
// blanks in the IE, nulls and empty texts, numbers as texts, a quote.
TEST_F(TFiltroNFTeste, OrdemPeloIndiceEhADaOrdenacao)
{
    // Eight rows are in 032024 and eight in 042024, which gives the 8 and 16 rows checked further
    // down.
    const char* const linhas[][5] = {
        // MESANOAPU, CNPJ, IE, UF, NUMNF
        {"032024", "11444777000161", "ISENTO", "SP", "000000002"},
        {"042024", "11444777000161", "isento", "RJ", "000000001"},
        {"032024", "11444777000161", "Ísento", "MG", "000000003"},
        {"042024", "11444777000161", "ISENTO ", "SP", "000000006"},
        {"032024", "11444777000161", nullptr, "SP", "000000004"},
        {"042024", "11444777000161", "", "SP", "000000005"},
        {"032024", "11444777000161", "110042490114", nullptr, "9"},
        {"042024", "11444777000161", "110042490114", "SP", "10"},
        {"032024", "11444777000161", "110042490114", "SP", "000000009"},
        {"042024", "11444777000161", "110042490114", "sp", "8"},
        {"032024", nullptr, "ISENTO", "SP", "000000007"},
        {"042024", "", "ISENTO", "SP", "000000007"},
        {"032024", "X' OR '1'='1", "ISENTO", "SP", "000000007"},
        {"042024", "52998224725", "ISENTO", "ÉX", "000000007"},
        {"032024", "52998224725", "ISENTO", "EZ", "000000007"},
        {"042024", "52998224725", "ISENTO", "ED", "000000007"},
    };
    // Each row is inserted with parameters C0 to C4, bound in the column order of the INSERT.
    for (const auto& l : linhas) {
        TListaParams valores;
        for (int i = 0; i < 5; ++i)
            valores.append({QString::fromLatin1("C%1").arg(i), l[i] ? TValor(QString::fromUtf8(l[i])) : TValor()});
        Executa(QStringLiteral("INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, NUMNF) VALUES (:C0, :C1, :C2, :C3, :C4)"), valores);
    }
    // The first run has no period filter and reads all 16 rows; the second keeps March 2024 only.
    for (const char* mes : {"", "032024"}) {
        SCOPED_TRACE(mes);
        TFiltroNF f;
        f.MesAno = QString::fromLatin1(mes);
        TListaParams valores;
        const QString sql = f.SQL(QStringLiteral("TBNF"), valores);
        // The plan must read TBNF in the order of TBNF_BUSCA_IDX with no SORT step, so the rows
        // come from the index already in the order the query asks for.
        const QString plano = PlanoSQL(ClaCon->FPri->GetConnection(), sql);
        EXPECT_TRUE(plano.startsWith("PLAN (TBNF ORDER TBNF_BUSCA_IDX")) << plano.toStdString();
        EXPECT_FALSE(plano.contains("SORT")) << plano.toStdString();
        QString ordenada = sql;
        // Forcing a natural scan with a sort gives the order the engine's collation yields, which
        // is the reference. If the SQL had no " ORDER BY ", replace would change nothing and the
        // assertion on the next line would fail.
        ordenada.replace(" ORDER BY ", " PLAN SORT (TBNF NATURAL) ORDER BY ");
        ASSERT_TRUE(PlanoSQL(ClaCon->FPri->GetConnection(), ordenada).startsWith("PLAN SORT"));
        const QStringList esperadas = Linhas(ordenada, valores);
        EXPECT_EQ(esperadas.size(), *mes ? 8 : 16);
        // The rows read through the index must equal the sorted rows one by one, so the index
        // orders nulls, empty texts, case, accents and trailing blanks exactly as the sort does.
        EXPECT_EQ(Linhas(sql, valores), esperadas);
    }
}
