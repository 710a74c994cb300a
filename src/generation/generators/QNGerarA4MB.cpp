/*
 * Writes annex 4MB. Execute scans the month's VT45 lines, keeps interstate entries of the
 * anhydrous ethanol codes that are not returned entries, groups their row numbers by trimmed state
 * of origin, and writes one instance per state. GravarInstancia values each line with the rate
 * from AliquotaA1M, fetched once per instance, or, when that is not above 0, with
 * AliquotaReferencia. AliquotaReferencia caches its rates by issue date in FAliqRef for the life
 * of the generator. The row numbers in FUFs index the table returned through FNotasMes, so they
 * are only used while FNotasMes holds it.
 */
#include "QNGerarA4MB.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNGetMovReg40.h"
#include "QNNotasMesM.h"
#include "QNString.h"
#include "TClaApiFDB.h"

#include <algorithm>

namespace {

// Anhydrous ethanol, with dye, and the reference ethanol; compared as stored.
const QStringList CodigosAEA {QStringLiteral("810102001"), QStringLiteral("810102004"), QStringLiteral("810102003")};

} // namespace

TClaGerarA4MB::TClaGerarA4MB(TContextoGeracao& ctx)
    : TGeradorAnexo(ctx), FTemp(ctx.Temp.GetConnection()), FGst(ctx.BancoTab().GetConnection())
{
    DescartaCancelada = true;
}

TClaGerarA4MB::~TClaGerarA4MB() = default;

void TClaGerarA4MB::Execute()
{
    FUFs.clear();
    // Reset so that NotasMesM starts from an empty holder; the holder is released again once every
    // instance is written.
    FNotasMes.reset();
    const TTabelaNF& t = NotasMesM(Ctx, FNotasMes).VT45();
    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    const int cMes = col("MESANOAPU"), cCFOP = col("CFOP"), cProduto = col("PRODUTO"), cUF = col("UF");
    for (int l = 0; l < t.Count() && !Cancelado(); ++l) {
        if (t.AsString(l, cMes) != Ctx.GerarVar.MesAno)
            continue;
        const int cfop = CFOPNumerico(t.AsString(l, cCFOP));
        // Keeps interstate entries only, drops returned entries, and matches the product code
        // untrimmed.
        if (!IsCFOPEntradaInterestadual(cfop) || IsCFOPDevolucaoEntrada(cfop)
            || !CodigosAEA.contains(t.AsString(l, cProduto)))
            continue;
        const QString uf = Trim(t.AsString(l, cUF));
        auto it = std::find_if(FUFs.begin(), FUFs.end(), [&uf](const TRecUF& r) { return r.UF == uf; });
        if (it == FUFs.end())
            it = FUFs.insert(FUFs.end(), TRecUF {uf, {}});
        it->Linhas.push_back(l);
    }
    for (const TRecUF& r : FUFs) {
        if (Cancelado())
            break;
        // The same table t is passed along, so the row numbers in r.Linhas read the lines that
        // were selected.
        GravarInstancia(t, r);
    }
    FUFs.clear();
    FNotasMes.reset();
}

double TClaGerarA4MB::AliquotaA1M()
{
    // Looks up the informant's own GSL weighted average for the month, written by annex I-M in the
    // work database.
    TFBQuery& q = FTemp(QStringLiteral("SELECT MEDPOND FROM TBA1MQ1 WHERE CNPJH = :CNPJH AND IEH = :IEH AND UFH = :UFH "
                                       "AND MESANO = :MESANO AND PRODUTO = :PRODUTO"));
    const TRecInformante& inf = Ctx.Informante;
    q.DefineParams({{QStringLiteral("CNPJH"), inf.CNPJ},
                    {QStringLiteral("IEH"), inf.IE},
                    {QStringLiteral("UFH"), inf.UF},
                    {QStringLiteral("MESANO"), Ctx.GerarVar.MesAno},
                    {QStringLiteral("PRODUTO"), QStringLiteral("GSL")}});
    q.Open();
    // No row gives 0, and a 0 sends every line of the instance to the reference rate.
    const double aliq = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    q.Close();
    return aliq;
}

double TClaGerarA4MB::AliquotaReferencia(const QDate& emissao)
{
    // Each issue date is queried at most once per generator, and a date with no match is cached as
    // 0 as well.
    const auto achado = FAliqRef.find(emissao);
    if (achado != FAliqRef.end())
        return achado->second;
    TFBQuery& q = FGst(QStringLiteral("SELECT ALIQUOTA FROM TBALIQADREM WHERE Trim(PRODUTO) = :PRODUTO "
                                      "AND :DTEMISSAO >= DTINICIO AND :DTEMISSAO <= DTFIM"));
    q.DefineParams({{QStringLiteral("PRODUTO"), QStringLiteral("EAC")}, {QStringLiteral("DTEMISSAO"), emissao}});
    q.Open();
    // When more than one period matches, the first row returned is used.
    const double aliq = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    q.Close();
    FAliqRef.emplace(emissao, aliq);
    return aliq;
}

void TClaGerarA4MB::GravarInstancia(const TTabelaNF& t, const TRecUF& r)
{
    TInstanciaAnexo instancia(*this);
    GravaHeader({.Anexo = QStringLiteral("4MB"), .Produto = QStringLiteral("AEA"), .UFOrigem = r.UF,
                 .UFDestino = Ctx.Informante.UF});

    const double aliqA1M = AliquotaA1M();
    TGravadorQuadro& d = Quadro(QStringLiteral("TBA4MBQ1D"));
    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    const auto campo = [&d](const char* nome) { return &d[QLatin1String(nome)]; };
    const int cCNPJ = col("CNPJ"), cIE = col("IE"), cQtdB = col("QTDB"), cEmissao = col("DTEMISSAO");
    // copied as the line holds them
    std::vector<std::pair<int, TCampo*>> copias;
    for (const char* coluna : {"CNPJ", "IE", "UF", "NUMNF", "MODELO", "SERIE", "DTEMISSAO", "CFOP"})
        copias.emplace_back(col(coluna), campo(coluna));
    TCampo *const dProduto = campo("PRODUTO"), *const dQtd = campo("QTD"), *const dAliq = campo("ALIQADREM"),
                  *const dProp = campo("PROPICMS"), *const dIcmsRep = campo("VLRICMSREP");
    const QString aea = QStringLiteral("AEA");
    for (const int l : r.Linhas) {
        if (Cancelado())
            break;
        // A positive A1M rate applies to every line; otherwise each line takes the rate in force
        // on its own issue date.
        const double aliq = aliqA1M > 0 ? aliqA1M : AliquotaReferencia(t.AsDate(l, cEmissao));
        const double qtd = t.AsFloat(l, cQtdB);
        d.Novo();
        for (const auto& [coluna, destino] : copias)
            destino->SetValue(ValorNF(t, l, coluna));
        dProduto->SetAsString(aea);
        dQtd->SetAsFloat(qtd);
        dAliq->SetAsFloat(aliq);
        dProp->SetAsFloat(PropIcms);
        // For example, a quantity of 1000 at rate 0.2 gives 1000 × 0.6667 × 0.2 = 133.34.
        dIcmsRep->SetAsFloat(qtd * PropIcms * aliq);
        d.Grava();
        // The counterpart's UF is the instance's trimmed state, not the line's own column.
        FLista.Add(Trim(t.AsString(l, cCNPJ)), Trim(t.AsString(l, cIE)), r.UF);
    }
    GravaContrapartes(QStringLiteral("TBA4MBQ1H"), aea);
}
