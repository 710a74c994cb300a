/*
 * Parses the items of every DETALHE text of annex X-M and totals their ICMS per destination and
 * origin pair in integer cents. It then writes one header and one quadro row for each pair that
 * passes the sign test, in the map's key order. The recipient is the refinery of the informant's
 * state, resolved once before the loop.
 */
#include "QNGerarA11M.h"

#include "QNUtilAnexos.h"
#include "TClaApiFDB.h"
#include "TClaEncherCTB.h"
#include "TFBQuery.h"
#include "TValor.h"

#include <map>
#include <utility>

namespace {

// Totals of a pair of states, in cents: the items hold two decimals.
struct TTotalPar {
    qint64 DevOri = 0, DevDes = 0, Ajuste = 0;
};

double Reais(qint64 centavos) { return double(centavos) / 100; }

} // namespace

TGeradorA11MBase::TGeradorA11MBase(TContextoGeracao& ctx, bool ajuste) : TGeradorAnexo(ctx), FAjuste(ajuste) {}

void TGeradorA11MBase::Execute()
{
    // (destination, origin): the order of the instances
    std::map<std::pair<QString, QString>, TTotalPar> pares;
    {
        TFBQuery q(Ctx.Temp.GetConnection());
        q.Open(QStringLiteral("SELECT DETALHE FROM TBA10MQ1D"));
        for (; !q.Eof(); q.Next())
            for (const TItemA10M& it : TItemA10M::Itens(q.Fields(0).AsString())) {
                TTotalPar& t = pares[{it.UFDestino, it.UFOrigem}];
                // Each amount becomes integer cents before it is added, keeping the totals exact;
                // Reais divides by 100 only when writing.
                t.DevOri += RealParaEscalado(it.IDevUFOri, 2);
                t.DevDes += RealParaEscalado(it.IDevUFDes, 2);
                t.Ajuste += RealParaEscalado(it.ICMSAju, 2);
            }
        q.Close();
    }

    const TRecInformante& inf = Ctx.Informante;
    TSelRegForCli& ref = Ctx.GerarVar.SelRegRefBase;
    // Stored in the shared Ctx.GerarVar.SelRegRefBase, overwriting what it held, and used for
    // every instance below.
    GetRefinariaUF(inf.UF, ref, Ctx.GerarVar.MesAno);
    for (const auto& [par, t] : pares) {
        const auto& [destino, origem] = par;
        // A pair whose chosen total is not positive is skipped: e.g. DevOri 150 cents with DevDes
        // -200 sums -50 and writes nothing.
        if (FAjuste ? t.Ajuste <= 0 : t.DevOri + t.DevDes <= 0)
            continue;
        TInstanciaAnexo instancia(*this);
        TCabecalhoAnexo c;
        c.Anexo = FAjuste ? QStringLiteral("11MAJ") : QStringLiteral("11M");
        c.Produto = QStringLiteral("GPN");
        c.UFOrigem = origem;
        c.UFDestino = destino;
        GravaHeader(c);

        TGravadorQuadro& g = Quadro(FAjuste ? QStringLiteral("TBA11MAJQ12") : QStringLiteral("TBA11MQ123"));
        g.Novo();
        g[QStringLiteral("UFORIGEM")].SetAsString(origem);
        g[QStringLiteral("UFDESTINO")].SetAsString(destino);
        GravaParte(g, QStringLiteral("DEST"), ref);
        g[QStringLiteral("BAIRRODEST")].SetAsString(ref.Bairro);
        if (FAjuste) {
            g[QStringLiteral("VLRICMSAJU")].SetAsFloat(Reais(t.Ajuste));
        } else {
            // Quadros 2 and 3 carry the same two totals.
            g[QStringLiteral("VLRQ21")].SetAsFloat(Reais(t.DevOri));
            g[QStringLiteral("VLRQ22")].SetAsFloat(Reais(t.DevDes));
            g[QStringLiteral("VLRQ31")].SetAsFloat(Reais(t.DevOri));
            g[QStringLiteral("VLRQ32")].SetAsFloat(Reais(t.DevDes));
        }
        g.Grava();
    }
}
