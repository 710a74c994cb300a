/*
 * Builds annex 4MB: one instance per origin state of the month's interstate entries of anhydrous
 * ethanol that are not returns. Execute walks the register-45 cursor once, using Qualifica to
 * count the qualifying lines per state into FUFs. It then calls GravarInstancia for each state,
 * and that call walks the cursor again with the same Qualifica plus a state match. Each D row gets
 * QTDB as its quantity and a rate taken from the A1M weighted average, or, when that is zero or
 * missing, the reference ethanol rate for the emission date, cached in FAliqRef.
 */
#include "QNGerarA4MB.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNGetMovReg40.h"
#include "QNString.h"
#include "TClaApiFDB.h"

#include <algorithm>

namespace {

// Anhydrous ethanol, with dye, and the reference ethanol; compared as stored.
const QStringList CodigosAEA {QStringLiteral("810102001"), QStringLiteral("810102004"), QStringLiteral("810102003")};

} // namespace

// Resolves the column positions once for each opening of the cursor.
struct TClaGerarA4MB::TColunas {
    explicit TColunas(const TFBCursor& q)
    {
        const auto col = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)).Index(); };
        Mes = col("MESANOAPU");
        CFOP = col("CFOP");
        Produto = col("PRODUTO");
        UF = col("UF");
    }
    int Mes, CFOP, Produto, UF;
};

TClaGerarA4MB::TClaGerarA4MB(TContextoGeracao& ctx)
    : TGeradorAnexo(ctx), FTemp(ctx.Temp.GetConnection()), FGst(ctx.BancoTab().GetConnection())
{
    DescartaCancelada = true;
}

// Shared by the counting pass and the writing pass, so both select the same lines.
bool TClaGerarA4MB::Qualifica(const TFBCursor& q, const TColunas& c) const
{
    if (q.Fields(c.Mes).AsString() != Ctx.GerarVar.MesAno)
        return false;
    const int cfop = CFOPNumerico(q.Fields(c.CFOP).AsString());
    if (!IsCFOPEntradaInterestadual(cfop) || IsCFOPDevolucaoEntrada(cfop))
        return false;
    return CodigosAEA.contains(q.Fields(c.Produto).AsString());
}

void TClaGerarA4MB::Execute()
{
    FUFs.clear();
    TFBCursor& q = Ctx.ClaNF->OpenCursor45();
    const TColunas c(q);
    for (; !q.Eof() && !Cancelado(); q.Next()) {
        if (!Qualifica(q, c))
            continue;
        const QString uf = Trim(q.Fields(c.UF).AsString());
        // States are kept in the order they first appear, and the instances are written in that
        // order. Only UF is read later; Qtd is only counted.
        auto it = std::find_if(FUFs.begin(), FUFs.end(), [&uf](const TRecUF& r) { return r.UF == uf; });
        if (it == FUFs.end())
            FUFs.push_back({uf, 1});
        else
            ++it->Qtd;
    }
    q.Close();
    for (const TRecUF& r : FUFs) {
        if (Cancelado())
            break;
        GravarInstancia(r.UF);
    }
    FUFs.clear();
}

// The informant's GSL weighted average from TBA1MQ1 in the work database for the run month. This
// is 0 when there is no row; a row with a null value reads as whatever AsFloat returns.
double TClaGerarA4MB::AliquotaA1M()
{
    TFBQuery& q = FTemp(QStringLiteral("SELECT MEDPOND FROM TBA1MQ1 WHERE CNPJH = :CNPJH AND IEH = :IEH AND UFH = :UFH "
                                       "AND MESANO = :MESANO AND PRODUTO = :PRODUTO"));
    const TRecInformante& inf = Ctx.Informante;
    q.DefineParams({{QStringLiteral("CNPJH"), inf.CNPJ},
                    {QStringLiteral("IEH"), inf.IE},
                    {QStringLiteral("UFH"), inf.UF},
                    {QStringLiteral("MESANO"), Ctx.GerarVar.MesAno},
                    {QStringLiteral("PRODUTO"), QStringLiteral("GSL")}});
    q.Open();
    const double aliq = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    q.Close();
    return aliq;
}

double TClaGerarA4MB::AliquotaReferencia(const QDate& emissao)
{
    // Each emission date is queried at most once. A 0 result is cached too, so a date without a
    // rate is not queried again.
    const auto achado = FAliqRef.find(emissao);
    if (achado != FAliqRef.end())
        return achado->second;
    // The date must fall within DTINICIO to DTFIM, both ends included. Only the first row is read.
    TFBQuery& q = FGst(QStringLiteral("SELECT ALIQUOTA FROM TBALIQADREM WHERE Trim(PRODUTO) = :PRODUTO "
                                      "AND :DTEMISSAO >= DTINICIO AND :DTEMISSAO <= DTFIM"));
    q.DefineParams({{QStringLiteral("PRODUTO"), QStringLiteral("EAC")}, {QStringLiteral("DTEMISSAO"), emissao}});
    q.Open();
    const double aliq = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    q.Close();
    FAliqRef.emplace(emissao, aliq);
    return aliq;
}

void TClaGerarA4MB::GravarInstancia(const QString& uf)
{
    TInstanciaAnexo instancia(*this);
    // The header is written before the D rows, inside the same instancia scope.
    GravaHeader({.Anexo = QStringLiteral("4MB"), .Produto = QStringLiteral("AEA"), .UFOrigem = uf,
                 .UFDestino = Ctx.Informante.UF});

    // Read once per instance, not per row.
    const double aliqA1M = AliquotaA1M();
    TGravadorQuadro& d = Quadro(QStringLiteral("TBA4MBQ1D"));
    TFBCursor& q = Ctx.ClaNF->OpenCursor45();
    const TColunas c(q);
    const TCampo& cnpj = q.FieldByName(QStringLiteral("CNPJ"));
    const TCampo& ie = q.FieldByName(QStringLiteral("IE"));
    const TCampo& qtdB = q.FieldByName(QStringLiteral("QTDB"));
    const TCampo& emissao = q.FieldByName(QStringLiteral("DTEMISSAO"));
    for (; !q.Eof() && !Cancelado(); q.Next()) {
        if (!Qualifica(q, c) || Trim(q.Fields(c.UF).AsString()) != uf)
            continue;
        // A positive A1M rate takes precedence for every row. Only when it is 0 is the reference
        // rate for the row's date used.
        const double aliq = aliqA1M > 0 ? aliqA1M : AliquotaReferencia(emissao.AsDate());
        const double qtd = qtdB.AsFloat();
        d.Novo();
        for (const char* coluna : {"CNPJ", "IE", "UF", "NUMNF", "MODELO", "SERIE", "DTEMISSAO", "CFOP"})
            d[QLatin1String(coluna)].SetValue(q.FieldByName(QLatin1String(coluna)).Value());
        d[QStringLiteral("PRODUTO")].SetAsString(QStringLiteral("AEA"));
        d[QStringLiteral("QTD")].SetAsFloat(qtd);
        d[QStringLiteral("ALIQADREM")].SetAsFloat(aliq);
        d[QStringLiteral("PROPICMS")].SetAsFloat(PropIcms);
        // For example, qtd 1000, PropIcms 0.2 and aliq 0.5 give 100.
        d[QStringLiteral("VLRICMSREP")].SetAsFloat(qtd * PropIcms * aliq);
        d.Grava();
        FLista.Add(Trim(cnpj.AsString()), Trim(ie.AsString()), Trim(q.Fields(c.UF).AsString()));
    }
    q.Close();
    GravaContrapartes(QStringLiteral("TBA4MBQ1H"), QStringLiteral("AEA"));
}
