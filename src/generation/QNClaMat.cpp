/*
 * Builds the month's matrix of product, annex type and invoice table, and flags each entry by
 * whether the informant's database holds invoices, stock, OC or OCPR rows for it. Execute must run
 * first. ExisteMov and EstoqueNegativo only read the FXMat it leaves behind.
 */
#include "QNClaMat.h"

#include "QNContextoGeracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

namespace {

// Five product codes map to TB45, GPN maps to TB47, and any other code maps to an empty name, for
// which Execute queries no invoice table.
QString TabelaMonofasica(const QString& produto)
{
    for (const char* p : {"DSL", "DSM", "GSL", "GSP", "GSV"})
        if (produto == QLatin1String(p))
            return QStringLiteral("TB45");
    return produto == QLatin1String("GPN") ? QStringLiteral("TB47") : QString();
}

// Flags are stored as 0 or 1 so that ExisteMov can simply add them.
int Sinal(bool b) { return b ? 1 : 0; }

} // namespace

TClaMat::TClaMat(TContextoGeracao& ctx) : FCtx(ctx) {}

void TClaMat::Execute(const QString& aMesAno)
{
    const TGerarVar& g = FCtx.GerarVar;
    FXMat.clear();
    for (const QString& p : g.ProdutosA)
        FXMat.push_back({p, QStringLiteral("A"), QStringLiteral("TBNF")});
    // The two extra GPN rows are added only when at least one A product exists.
    if (!g.ProdutosA.isEmpty()) {
        FXMat.push_back({QStringLiteral("GPN"), QStringLiteral("A"), QStringLiteral("TBNFGLN")});
        FXMat.push_back({QStringLiteral("GPN"), QStringLiteral("A"), QStringLiteral("TBNFGLPGLN")});
    }
    for (const QString& p : g.ProdutosM)
        FXMat.push_back({p, QStringLiteral("M"), TabelaMonofasica(p)});

    TFBQuery q(FCtx.Pri.GetConnection());
    const QDate dataEstoque = QDateFromDateTime(g.DataIni);
    auto temLinha = [&q](const QString& sql, const TListaParams& valores) {
        q.Open(sql, valores);
        const bool tem = !q.IsEmpty();
        q.Close();
        return tem;
    };
    const TListaParams mes {{QStringLiteral("MES"), aMesAno}};
    // the same for every entry of the month
    const int flagOC = Sinal(temLinha(QStringLiteral("SELECT FIRST 1 MESANO FROM TBOC WHERE MESANO = :MES"), mes));
    const int flagOCPR =
        Sinal(temLinha(QStringLiteral("SELECT FIRST 1 MESANO FROM TBOCPR WHERE MESANO = :MES"), mes));
    for (TRecMatriz& m : FXMat) {
        // table names come from the matrix above only
        if (!Trim(m.Tabela).isEmpty())
            m.FlagNF = Sinal(temLinha(QStringLiteral("SELECT FIRST 1 MESANOAPU FROM ") + m.Tabela
                                          + QStringLiteral(" WHERE MESANOAPU = :MES"),
                                      mes));
        // The stock read is the quantity dated on the run's start date; when there is no row, the
        // flag is 0 and the quantity is 0.
        q.Open(QStringLiteral("SELECT QTD FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
               {{QStringLiteral("PRODUTO"), m.Produto}, {QStringLiteral("DATA"), dataEstoque}});
        m.FlagEst = Sinal(!q.IsEmpty());
        m.QtdEst = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
        q.Close();
        m.FlagOC = flagOC;
        m.FlagOCPR = flagOCPR;
    }
}

bool TClaMat::ExisteMov() const
{
    int soma = 0;
    for (const TRecMatriz& m : FXMat)
        soma += m.FlagNF + m.FlagEst + m.FlagOC + m.FlagOCPR;
    // True as soon as any entry has any of the four flags set.
    return soma > 0;
}

bool TClaMat::ExisteMov(const QString& aProduto, const QString& aTabela) const
{
    for (const TRecMatriz& m : FXMat)
        if (m.Produto == aProduto && m.Tabela == aTabela)
            return m.FlagNF + m.FlagEst + m.FlagOC + m.FlagOCPR > 0;
    return false;
}

bool TClaMat::EstoqueNegativo() const
{
    QStringList linhas;
    for (const TRecMatriz& m : FXMat)
        if (m.QtdEst < 0)
            linhas << m.Produto + QStringLiteral("  Estoque = ") + RealParaTexto(m.QtdEst);
    if (linhas.isEmpty())
        return false;
    MsgErro(QStringLiteral("Existem produtos com Estoques negativos: \r\r") + linhas.join(u'\r') + u'\r' + u'\r'
            + QStringLiteral("Ajuste os estoques e gere novamente."));
    return true;
}
