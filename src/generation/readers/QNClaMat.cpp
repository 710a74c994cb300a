/*
 * Builds the matrix of products, families and movement tables for the month. It fills every
 * entry's flags from one query on the primary database. The movement and negative-stock questions
 * are then answered from those stored flags alone.
 */
#include "QNClaMat.h"

#include "QNContextoGeracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

namespace {

// An empty table here leaves the entry's FlagNF at 0 in Execute, so only its stock and TBOC flags
// count.
QString TabelaMonofasica(const QString& produto)
{
    for (const char* p : {"DSL", "DSM", "GSL", "GSP", "GSV"})
        if (produto == QLatin1String(p))
            return QStringLiteral("TB45");
    return produto == QLatin1String("GPN") ? QStringLiteral("TB47") : QString();
}

} // namespace

TClaMat::TClaMat(TContextoGeracao& ctx) : FCtx(ctx) {}

void TClaMat::Execute(const QString& aMesAno)
{
    const TGerarVar& g = FCtx.GerarVar;
    // Rebuilt from scratch on each call, so flags from an earlier month never linger.
    FXMat.clear();
    for (const QString& p : g.ProdutosA)
        FXMat.push_back({p, QStringLiteral("A"), QStringLiteral("TBNF")});
    // The two GPN entries with the GLN tables come only when the ad-valorem family has some
    // product.
    if (!g.ProdutosA.isEmpty()) {
        FXMat.push_back({QStringLiteral("GPN"), QStringLiteral("A"), QStringLiteral("TBNFGLN")});
        FXMat.push_back({QStringLiteral("GPN"), QStringLiteral("A"), QStringLiteral("TBNFGLPGLN")});
    }
    for (const QString& p : g.ProdutosM)
        FXMat.push_back({p, QStringLiteral("M"), TabelaMonofasica(p)});

    // Every flag of the month in one statement: whether TBOC and TBOCPR hold
    // the month, whether each invoice table of the matrix does, and the
    // opening stock of each product (a row, its quantity). Each table and
    // each product is asked once: many entries share them.
    QStringList tabelas, produtos;
    // Collecting distinct names fixes the column order of the query: the tables first, then two
    // columns per product, each in first-seen order.
    for (const TRecMatriz& m : FXMat) {
        // table names come from the matrix above only
        if (!Trim(m.Tabela).isEmpty() && !tabelas.contains(m.Tabela))
            tabelas << m.Tabela;
        if (!produtos.contains(m.Produto))
            produtos << m.Produto;
    }
    QString sql = QStringLiteral("SELECT IIF(EXISTS(SELECT 1 FROM TBOC WHERE MESANO = :MES), 1, 0), "
                                 "IIF(EXISTS(SELECT 1 FROM TBOCPR WHERE MESANO = :MES), 1, 0)");
    // Table names are spliced into the text rather than bound; the one :MES parameter serves every
    // subquery.
    for (const QString& t : std::as_const(tabelas))
        sql += QStringLiteral(", IIF(EXISTS(SELECT 1 FROM %1 WHERE MESANOAPU = :MES), 1, 0)").arg(t);
    TListaParams valores {{QStringLiteral("MES"), aMesAno},
                          {QStringLiteral("DATA"), QDateFromDateTime(FCtx.GerarVar.DataIni)}};
    // Each product gets its own parameter P0, P1...; e.g. with tables TBNF and TB45 and products
    // DSL and GPN, the columns are 0 TBOC, 1 TBOCPR, 2 TBNF, 3 TB45, 4-5 DSL and 6-7 GPN.
    for (qsizetype i = 0; i < produtos.size(); ++i) {
        const QString estoque = QStringLiteral("FROM TBEST WHERE PRODUTO = :P%1 AND DTESTOQUE = :DATA").arg(i);
        sql += QStringLiteral(", IIF(EXISTS(SELECT 1 %1), 1, 0), (SELECT FIRST 1 QTD %1)").arg(estoque);
        valores.push_back({QStringLiteral("P%1").arg(i), produtos[i]});
    }
    TFBQuery q(FCtx.Pri.GetConnection());
    // RDB$DATABASE has a single row, so the statement returns exactly one row of flags.
    q.Open(sql + QStringLiteral(" FROM RDB$DATABASE"), valores);
    const int flagOC = q.Fields(0).AsInteger();
    const int flagOCPR = q.Fields(1).AsInteger();
    const int colProdutos = 2 + int(tabelas.size());
    for (TRecMatriz& m : FXMat) {
        // Entries with an empty table keep FlagNF at 0, so indexOf is asked only for tables that
        // were listed.
        if (!Trim(m.Tabela).isEmpty())
            m.FlagNF = q.Fields(2 + int(tabelas.indexOf(m.Tabela))).AsInteger();
        // Each product maps to its flag column, with the quantity in the column right after it.
        const int p = colProdutos + 2 * int(produtos.indexOf(m.Produto));
        m.FlagEst = q.Fields(p).AsInteger();
        // Without a stock row the quantity is 0, so EstoqueNegativo can only report products that
        // have one.
        m.QtdEst = m.FlagEst ? q.Fields(p + 1).AsFloat() : 0;
        m.FlagOC = flagOC;
        m.FlagOCPR = flagOCPR;
    }
    q.Close();
}

bool TClaMat::ExisteMov() const
{
    int soma = 0;
    // Each flag is 0 or 1 from IIF, so the sum is positive when any flag is set.
    for (const TRecMatriz& m : FXMat)
        soma += m.FlagNF + m.FlagEst + m.FlagOC + m.FlagOCPR;
    return soma > 0;
}

bool TClaMat::ExisteMov(const QString& aProduto, const QString& aTabela) const
{
    // Exact match on both names, and the first matching entry decides, e.g. GPN with TB47.
    for (const TRecMatriz& m : FXMat)
        if (m.Produto == aProduto && m.Tabela == aTabela)
            return m.FlagNF + m.FlagEst + m.FlagOC + m.FlagOCPR > 0;
    return false;
}

bool TClaMat::EstoqueNegativo() const
{
    QStringList linhas;
    // Every negative entry is listed on its own line, so a product with several entries, such as
    // GPN, can appear more than once.
    for (const TRecMatriz& m : FXMat)
        if (m.QtdEst < 0)
            linhas << m.Produto + QStringLiteral("  Estoque = ") + RealParaTexto(m.QtdEst);
    if (linhas.isEmpty())
        return false;
    MsgErro(QStringLiteral("Existem produtos com Estoques negativos: \r\r") + linhas.join(u'\r') + u'\r' + u'\r'
            + QStringLiteral("Ajuste os estoques e gere novamente."));
    return true;
}
