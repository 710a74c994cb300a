/*
 * Sums, per pair of states, the cent values in the thirteenth pipe-separated field of every item
 * of a product's annex IV-M part A detail lists, then writes an annex V-M part A instance for each
 * pair whose sum is above zero. Execute stores the product in FProduto, which both Somar's query
 * and the written rows read, so it is set before Somar runs. Somar clears FTotais first, so each
 * call starts from nothing. Instances are written only after every list has been summed.
 */
#include "QNGerarA5MA.h"

#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "TClaEncherCTB.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <algorithm>
#include <cmath>

namespace {

// Fields of an item of annex IV-M part A.
constexpr int CamposItem = 13;

} // namespace

TClaGerarA5MA::TClaGerarA5MA(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

void TClaGerarA5MA::Execute(const QString& aProduto)
{
    FProduto = aProduto;
    Somar();
    for (const TRec& t : FTotais)
        if (t.Diferenca > 0)
            GravarInstancia(t);
}

void TClaGerarA5MA::Somar()
{
    FTotais.clear();
    TFBCursor q(Ctx.Temp.GetConnection());
    q.Open(QStringLiteral("SELECT DETALHE FROM TBA4MAQ1D WHERE PRODUTO = :PRODUTO ORDER BY ID"),
           {{QStringLiteral("PRODUTO"), FProduto}});
    for (; !q.Eof(); q.Next())
        Acumula(q.Fields(0).AsString());
    q.Close();
}

void TClaGerarA5MA::Acumula(const QString& detalhe)
{
    QStringList itens;
    StrToLista(detalhe, itens);
    for (const QString& item : itens) {
        const QStringList campos = item.split(u'|');
        // Items with fewer than 13 fields are skipped, which keeps campos[12] below in range.
        if (campos.size() < CamposItem)
            continue;
        const QString origem = Trim(campos[2]);
        const QString destino = Trim(campos[7]);
        // Each item is rounded to whole cents so the sum stays exact: 0.10 and 0.20 add to 30
        // cents, with no floating-point drift around 0.30.
        const qint64 centavos = std::llround(StrToFloatDecimal(Trim(campos[12])) * 100);
        // Linear search over the pairs found so far; a new pair is appended at the end, which
        // keeps the order of first appearance.
        auto t = std::find_if(FTotais.begin(), FTotais.end(),
                              [&](const TRec& r) { return r.UFOrig == origem && r.UFDest == destino; });
        if (t == FTotais.end())
            t = FTotais.insert(FTotais.end(), TRec {origem, destino, 0});
        t->Diferenca += centavos;
    }
}

void TClaGerarA5MA::GravarInstancia(const TRec& total)
{
    TInstanciaAnexo instancia(*this);
    TSelRegForCli& ref = Ctx.GerarVar.SelRegRefBase;
    // Fills the shared SelRegRefBase with the origin state's refinery for the month. The header's
    // supplier fields and the row's recipient columns are read from it.
    GetRefinariaUF(total.UFOrig, ref, Ctx.GerarVar.MesAno);
    GravaHeader({.Anexo = QStringLiteral("5MA"), .Produto = FProduto, .UFOrigem = total.UFOrig,
                 .UFDestino = total.UFDest, .CNPJFor = ref.CNPJ, .IEFor = ref.IE});
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA5MAQ123"));
    q.Novo();
    const std::pair<const char*, const QString*> textos[] = {
        {"PRODUTO", &FProduto}, {"CNPJDEST", &ref.CNPJ}, {"IEDEST", &ref.IE},     {"RZDEST", &ref.RazSocial},
        {"ENDDEST", &ref.Endereco}, {"MUNDEST", &ref.Municipio}, {"UFDEST", &ref.UF}, {"CEPDEST", &ref.Cep},
    };
    for (const auto& [coluna, valor] : textos)
        q[QLatin1String(coluna)].SetAsString(*valor);
    // Cents go back to currency, e.g. 12345 becomes 123.45, and the same value goes into both
    // VLRQ2 and VLRQ3.
    const double valor = double(total.Diferenca) / 100;
    q[QStringLiteral("VLRQ2")].SetAsFloat(valor);
    q[QStringLiteral("VLRQ3")].SetAsFloat(valor);
    q.Grava();
}
