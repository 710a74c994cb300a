/*
 * Routes each movement of a product to fields of its record. Movements by destination state go
 * through Registro and Soma into the state's entry in MyRegSaiUF, and movements by kind of
 * recipient go into SaiTipo. The file also computes the volume correction factor of a state and
 * month. That factor is read once from TBFCV and then served from the run context's cache
 * FatoresFCV. The extra quantity that factor implies for an entry volume is derived from it.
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
    // IndiceProdutoFixo gives the product's place in each state's Produtos; a negative index means
    // the product is not one of the fixed products, so nothing is added.
    const int p = IndiceProdutoFixo(produto);
    if (p < 0)
        return nullptr;
    // Linear search of the state entries by exact UF; the first match wins, and a state not in the
    // table yields nullptr.
    for (TMyRegSaiUF& e : g.MyRegSaiUF)
        if (e.UF == uf)
            return &e.Produtos[size_t(p)];
    return nullptr;
}

using TParcela = std::pair<double TRegProd::*, double>;

// Adds each value to its field of the product's record in the state.
void Soma(TGerarVar& g, const QString& uf, const QString& produto, std::initializer_list<TParcela> parcelas)
{
    // Each parcel names a double field of TRegProd by member pointer, so one helper serves every
    // accumulator; with no record the whole call adds nothing.
    if (TRegProd* r = Registro(g, uf, produto))
        for (const auto& [campo, valor] : parcelas)
            r->*campo += valor;
}

} // namespace

void AcumulaSaidaUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB,
                    double vlrIcmsA, double vlrIcmsB)
{
    Soma(g, uf, produto,
         {{&TRegProd::Qtd, qtd}, {&TRegProd::QtdA, qtdA}, {&TRegProd::QtdB, qtdB}, {&TRegProd::VlrIcmsA, vlrIcmsA},
          {&TRegProd::VlrIcmsB, vlrIcmsB}});
}

void AcumulaEntradaDevolucaoUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                               double qtdB, double vlrIA, double vlrIB)
{
    Soma(g, uf, produto,
         {{&TRegProd::QtdEntDev, qtd}, {&TRegProd::QtdAEntDev, qtdA}, {&TRegProd::QtdBEntDev, qtdB},
          {&TRegProd::VlrIAEntDev, vlrIA}, {&TRegProd::VlrIBEntDev, vlrIB}});
}

void AcumulaSaidaDevolucaoUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                             double qtdB)
{
    Soma(g, uf, produto, {{&TRegProd::QtdSaiDev, qtd}, {&TRegProd::QtdASaiDev, qtdA}, {&TRegProd::QtdBSaiDev, qtdB}});
}

void AcumulaOCSubUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB,
                    double vlrIcmsA, double vlrIcmsB)
{
    Soma(g, uf, produto,
         {{&TRegProd::QtdOCSub, qtd}, {&TRegProd::QtdAOCSub, qtdA}, {&TRegProd::QtdBOCSub, qtdB},
          {&TRegProd::VlrIcmsAOCSub, vlrIcmsA}, {&TRegProd::VlrIcmsBOCSub, vlrIcmsB}});
}

void AcumulaOCAddUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB)
{
    Soma(g, uf, produto, {{&TRegProd::QtdOCAdd, qtd}, {&TRegProd::QtdAOCAdd, qtdA}, {&TRegProd::QtdBOCAdd, qtdB}});
}

void AcumulaOCAddUFOrigem(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                          double qtdB)
{
    // Same fields as AcumulaOCAddUF: the origin state's record is reached just by passing that
    // state as uf.
    AcumulaOCAddUF(g, uf, produto, qtd, qtdA, qtdB);
}

void AcumulaIcmsClienteUF(TGerarVar& g, const QString& uf, const QString& produto, double icmsCobrado,
                          double icmsDevolvido)
{
    Soma(g, uf, produto, {{&TRegProd::IcmsCobCli, icmsCobrado}, {&TRegProd::IcmsDevCli, icmsDevolvido}});
}

void AcumulaSaidaTipo(TGerarVar& g, const QString& tipo, const QString& produto, double qtd, double qtdA,
                      double qtdB)
{
    // Uses the same product index as the state records, here into the per-product exits by kind.
    const int p = IndiceProdutoFixo(produto);
    if (p < 0)
        return;
    TRegSaiTipo& s = g.SaiTipo[size_t(p)];
    // Exact, case-sensitive match: "tra" matches none of the three, so the call adds nothing.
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
// A product missing here never takes the correction; months are written mmyyyy and compared
// through CompararMesAno.
constexpr TInicioFCV InicioFCV[] = {{"DSM", "032017"}, {"GSV", "012016"}, {"GSL", "012016"},
                                    {"GSP", "012016"}, {"DSL", "012016"}, {"S10", "012016"}};

// Diesel products read FATORDSL; every other product reads FATORGSL.
bool FatorDiesel(const QString& produto)
{
    return produto == QLatin1String("DSL") || produto == QLatin1String("S10") || produto == QLatin1String("DSM");
}

} // namespace

bool UsaFCV(const QString& produto, const QString& mesano)
{
    // The first entry with the product decides; e.g. DSM with mesano "032017" compares equal to
    // its start month and gets true.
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
    // Cache key by state, factor column and month, e.g. "SP|D|032017"; DSL, S10 and DSM share one
    // key because they read the same column.
    const QString chave = uf + u'|' + (diesel ? u'D' : u'G') + u'|' + mesano;
    if (const auto it = ctx.FatoresFCV.constFind(chave); it != ctx.FatoresFCV.constEnd())
        return *it;
    // the month's first day
    const QDate dia(mesano.mid(2, 4).toInt(), mesano.left(2).toInt(), 1);
    TFBQuery q(ctx.BancoTab().GetConnection());
    q.Open(QStringLiteral("SELECT FATORDSL, FATORGSL FROM TBFCV WHERE UF = :UF AND :DIA BETWEEN DTINICIO AND DTFIM"),
           {{QStringLiteral("UF"), uf}, {QStringLiteral("DIA"), dia}});
    // A state without a row covering the day gives 0; when periods overlap, the first row returned
    // is used.
    const double fator = q.IsEmpty() ? 0 : q.Fields(diesel ? 0 : 1).AsFloat();
    q.Close();
    // A 0 is cached too, so a state and month without a row is asked only once per run.
    ctx.FatoresFCV.insert(chave, fator);
    return fator;
}

double GetQtdCorrecaoFCV(TContextoGeracao& ctx, const QString& produto, double qtd)
{
    const QString& mes = ctx.GerarVar.MesAno;
    if (!IsProdutoFCV(produto) || !UsaFCV(produto, mes))
        return 0;
    const double f = GetFatorFCV(ctx, ctx.Informante.UF, produto, mes);
    if (f == 0)
        return 0;
    // The extra volume for factor f; e.g. f = 0.98 and qtd 1000 give 0.02 / 0.98 x 1000 ≈ 20.41. A
    // factor of 0 has already returned, so the division is never by zero.
    return (1 - f) / f * qtd;
}
