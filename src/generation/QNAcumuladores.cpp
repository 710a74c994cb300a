/*
 * Adds per-state and per-product quantities and ICMS values into the tables of TGerarVar, and
 * works out the volume correction for the products listed in InicioFCV. Each Acumula function
 * finds its record through IndiceProdutoFixo, then either the state's entry in MyRegSaiUF or the
 * SaiTipo slot. A product or state outside the tables is silently ignored. GetFatorFCV reads a
 * factor from TBFCV once per state, product group and month and caches it in the context.
 * GetQtdCorrecaoFCV turns that factor into a correction quantity for the informant's state.
 */
#include "QNAcumuladores.h"

#include "QNContextoGeracao.h"
#include "QNGerarVar.h"
#include "QNMesAno.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

namespace {

// The product's record in the state's entry; nullptr outside the tables.
TRegProd* Registro(TGerarVar& g, const QString& uf, const QString& produto)
{
    // The same index addresses the Produtos array of the state's entry, and a negative one means
    // the product is not in the fixed list.
    const int p = IndiceProdutoFixo(produto);
    if (p < 0)
        return nullptr;
    // The first entry whose UF equals uf exactly is used; a state with no entry makes the caller
    // add nothing.
    for (TMyRegSaiUF& e : g.MyRegSaiUF)
        if (e.UF == uf)
            return &e.Produtos[size_t(p)];
    return nullptr;
}

} // namespace

void AcumulaSaidaUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB,
                    double vlrIcmsA, double vlrIcmsB)
{
    if (TRegProd* r = Registro(g, uf, produto)) {
        r->Qtd += qtd;
        r->QtdA += qtdA;
        r->QtdB += qtdB;
        r->VlrIcmsA += vlrIcmsA;
        r->VlrIcmsB += vlrIcmsB;
    }
}

void AcumulaEntradaDevolucaoUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                               double qtdB, double vlrIA, double vlrIB)
{
    if (TRegProd* r = Registro(g, uf, produto)) {
        r->QtdEntDev += qtd;
        r->QtdAEntDev += qtdA;
        r->QtdBEntDev += qtdB;
        r->VlrIAEntDev += vlrIA;
        r->VlrIBEntDev += vlrIB;
    }
}

void AcumulaSaidaDevolucaoUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                             double qtdB)
{
    if (TRegProd* r = Registro(g, uf, produto)) {
        r->QtdSaiDev += qtd;
        r->QtdASaiDev += qtdA;
        r->QtdBSaiDev += qtdB;
    }
}

void AcumulaOCSubUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB,
                    double vlrIcmsA, double vlrIcmsB)
{
    if (TRegProd* r = Registro(g, uf, produto)) {
        r->QtdOCSub += qtd;
        r->QtdAOCSub += qtdA;
        r->QtdBOCSub += qtdB;
        r->VlrIcmsAOCSub += vlrIcmsA;
        r->VlrIcmsBOCSub += vlrIcmsB;
    }
}

void AcumulaOCAddUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB)
{
    if (TRegProd* r = Registro(g, uf, produto)) {
        r->QtdOCAdd += qtd;
        r->QtdAOCAdd += qtdA;
        r->QtdBOCAdd += qtdB;
    }
}

void AcumulaOCAddUFOrigem(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                          double qtdB)
{
    // Amounts for the origin state go into the same OCAdd fields as AcumulaOCAddUF.
    AcumulaOCAddUF(g, uf, produto, qtd, qtdA, qtdB);
}

void AcumulaIcmsClienteUF(TGerarVar& g, const QString& uf, const QString& produto, double icmsCobrado,
                          double icmsDevolvido)
{
    if (TRegProd* r = Registro(g, uf, produto)) {
        r->IcmsCobCli += icmsCobrado;
        r->IcmsDevCli += icmsDevolvido;
    }
}

void AcumulaSaidaTipo(TGerarVar& g, const QString& tipo, const QString& produto, double qtd, double qtdA,
                      double qtdB)
{
    const int p = IndiceProdutoFixo(produto);
    if (p < 0)
        return;
    TRegSaiTipo& s = g.SaiTipo[size_t(p)];
    // Only the tipos TRA, CON and OUT are kept; any other tipo adds nothing.
    TQtdPartes* t = tipo == QLatin1String("TRA")   ? &s.TRA
                    : tipo == QLatin1String("CON") ? &s.CON
                    : tipo == QLatin1String("OUT") ? &s.OUT
                                                   : nullptr;
    if (!t)
        return;
    t->Qtd += qtd;
    t->QtdA += qtdA;
    t->QtdB += qtdB;
}

// ---------------------------------------------------------------- volume correction

namespace {

// First month of the correction of each product.
struct TInicioFCV {
    const char* Produto;
    const char* MesAno;
};
// Each MesAno is two digits of month followed by four of year, the layout that GetFatorFCV parses.
constexpr TInicioFCV InicioFCV[] = {{"DSM", "032017"}, {"GSV", "012016"}, {"GSL", "012016"},
                                    {"GSP", "012016"}, {"DSL", "012016"}, {"S10", "012016"}};

// These products read column FATORDSL instead of FATORGSL and use the D group in the cache key.
bool FatorDiesel(const QString& produto)
{
    return produto == QLatin1String("DSL") || produto == QLatin1String("S10") || produto == QLatin1String("DSM");
}

} // namespace

bool UsaFCV(const QString& produto, const QString& mesano)
{
    // A month at or after the product's first month uses the correction; products not in the table
    // never do.
    for (const TInicioFCV& i : InicioFCV)
        if (produto == QLatin1String(i.Produto))
            return CompararMesAno(mesano, QLatin1String(i.MesAno)) >= 0;
    return false;
}

bool IsProdutoFCV(const QString& produto)
{
    for (const TInicioFCV& i : InicioFCV)
        if (produto == QLatin1String(i.Produto))
            return true;
    return false;
}

double GetFatorFCV(TContextoGeracao& ctx, const QString& uf, const QString& produto, const QString& mesano)
{
    if (!UsaFCV(produto, mesano))
        return 0;
    const bool diesel = FatorDiesel(produto);
    // The key ignores which product of the group it is, so all products of the D group share one
    // cached factor per state and month.
    const QString chave = uf + u'|' + (diesel ? u'D' : u'G') + u'|' + mesano;
    if (const auto it = ctx.FatoresFCV.constFind(chave); it != ctx.FatoresFCV.constEnd())
        return *it;
    // the month's first day
    const QDate dia(mesano.mid(2, 4).toInt(), mesano.left(2).toInt(), 1);
    TFBQuery q(ctx.BancoTab().GetConnection());
    q.Open(QStringLiteral("SELECT FATORDSL, FATORGSL FROM TBFCV WHERE UF = :UF AND :DIA BETWEEN DTINICIO AND DTFIM"),
           {{QStringLiteral("UF"), uf}, {QStringLiteral("DIA"), dia}});
    // When no row covers the day, the factor is 0 and 0 is cached too, so the table is queried
    // only once per key.
    const double fator = q.IsEmpty() ? 0 : q.Fields(diesel ? 0 : 1).AsFloat();
    q.Close();
    ctx.FatoresFCV.insert(chave, fator);
    return fator;
}

double GetQtdCorrecaoFCV(TContextoGeracao& ctx, const QString& produto, double qtd)
{
    const QString& mes = ctx.GerarVar.MesAno;
    if (!IsProdutoFCV(produto) || !UsaFCV(produto, mes))
        return 0;
    // The factor is always taken for the informant's state.
    const double f = GetFatorFCV(ctx, ctx.Informante.UF, produto, mes);
    if (f == 0)
        return 0;
    // A factor of 0 returns above, so there is no division by zero. With f = 0.98 and qtd = 1000,
    // (1 - 0.98) / 0.98 * 1000 gives about 20.41. A factor above 1 gives a negative correction.
    return (1 - f) / f * qtd;
}
