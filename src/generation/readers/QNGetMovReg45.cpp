/*
 * Adds the month's register-45 lines of the monophasic run to the product totals in
 * GerarVar.MyReg. Each line contributes its quantity, parts A and B and their ICMS to one group of
 * totals chosen by CFOP. Lines are mapped to a product by their ANP group, and unmatched groups
 * are skipped. Client operations from TBOCM are added afterwards, and the flags ExisteOC and
 * ExisteOCPR record whether the month has client operations.
 */
#include "QNGetMovReg45.h"

#include "QNAcumuladores.h"
#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaNF.h"
#include "QNContextoGeracao.h"
#include "QNGetMovReg40.h"
#include "QNNotasMesM.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <memory>

namespace {

// The five values of a line, added to one group of totals of MyReg.
struct TValores45 {
    double Qtd, QtdA, QtdB, VIA, VIB;
};

void Soma(const TValores45& v, double& qtd, double& qtdA, double& qtdB, double& via, double& vib)
{
    qtd += v.Qtd;
    qtdA += v.QtdA;
    qtdB += v.QtdB;
    via += v.VIA;
    vib += v.VIB;
}

} // namespace

TClaGetMovReg45::TClaGetMovReg45(TContextoGeracao& ctx) : FCtx(ctx) {}

void TClaGetMovReg45::Execute()
{
    // cancelled, no line would be read: the month's lines are not even loaded
    if (FCtx.Cancelado()) {
        // A cancelled run still reads client operations and sets the two flags.
        LerOperacoesClientes();
        return;
    }
    // propria is declared outside the gauge block, so whatever NotasMesM stores in it outlives the
    // walk.
    std::unique_ptr<TNotasMesM> propria;
    TGerarVar& g = FCtx.GerarVar;
    {
        // the window first: the rows may still be read
        TClaGauge gauge(TClaGauge::SemMaximo, QStringLiteral("Verificando Registro 45..."), QString());
        const TTabelaNF& vt = NotasMesM(FCtx, propria).VT45(AndamentoNaJanela(gauge, FCtx));
        const int total = vt.Count();
        // An empty table returns before the client operations, leaving QtdOpeCli and both flags
        // unchanged.
        if (total == 0)
            return;
        gauge.SetMaximo(total);
        const auto coluna = [&vt](const char* nome) { return vt.ColunaObrigatoria(QLatin1String(nome)); };
        const int cMes = coluna("MESANOAPU"), cCFOP = coluna("CFOP"), cProduto = coluna("PRODUTO"),
                  cCNPJ = coluna("CNPJ"), cIE = coluna("IE"), cUF = coluna("UF");
        // The column order matches the fields of TValores45: quantity, A, B, ICMS A, ICMS B.
        const int cValores[] = {coluna("QTD"), coluna("QTDA"), coluna("QTDB"), coluna("VLRICMSA"), coluna("VLRICMSB")};
        for (int l = 0; l < total && !FCtx.Cancelado(); ++l) {
            gauge.Atualiza();
            if (vt.AsString(l, cMes) != g.MesAno)
                continue;
            const int cfop = CFOPNumerico(vt.AsString(l, cCFOP));
            const QString grupo = GetGrupoProdutoANP(vt.AsString(l, cProduto));
            const int i = g.IndiceMyReg(grupo);
            if (i < 0)
                continue;
            const TValores45 v {vt.AsFloat(l, cValores[0]), vt.AsFloat(l, cValores[1]), vt.AsFloat(l, cValores[2]),
                                vt.AsFloat(l, cValores[3]), vt.AsFloat(l, cValores[4])};
            TMyReg& r = g.MyReg[size_t(i)];
            // Any CFOP that is not an entry counts as an exit here, either returned or ordinary.
            if (!IsCFOPEntrada(cfop)) {
                if (IsCFOPDevolucaoSaida(cfop))
                    Soma(v, r.QtdSaiDev, r.QtdASaiDev, r.QtdBSaiDev, r.VIASaiDev, r.VIBSaiDev);
                else
                    Soma(v, r.QtdSai, r.QtdASai, r.QtdBSai, r.VIASai, r.VIBSai);
            } else if (IsCFOPDevolucaoEntrada(cfop)) {
                Soma(v, r.QtdEntDev, r.QtdAEntDev, r.QtdBEntDev, r.VIAEntDev, r.VIBEntDev);
            } else {
                Soma(v, r.QtdEnt, r.QtdAEnt, r.QtdBEnt, r.VIAEnt, r.VIBEnt);
                // For FCV products, entries from a producer category add to both the ordinary and
                // the Ref totals.
                if (IsProdutoFCV(grupo)
                    && IsCategoriaProdutor(g.ListaForCli->GetCategoria(vt.AsString(l, cCNPJ), vt.AsString(l, cIE),
                                                                       vt.AsString(l, cUF))))
                    Soma(v, r.QtdEntRef, r.QtdAEntRef, r.QtdBEntRef, r.VIAEntRef, r.VIBEntRef);
            }
        }
    }
    LerOperacoesClientes();
}

void TClaGetMovReg45::LerOperacoesClientes()
{
    TGerarVar& g = FCtx.GerarVar;
    const TListaParams mes {{QStringLiteral("MES"), g.MesAno}};
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT PRODUTO, QTD, QTDA, QTDB FROM TBOCM WHERE MESANO = :MES"), mes);
    // ExisteOC is true for any row of the month, even one whose product is not in MyReg.
    g.ExisteOC = !q.IsEmpty();
    for (; !q.Eof(); q.Next()) {
        const int i = g.IndiceMyReg(q.Fields(0).AsString());
        if (i >= 0)
            g.MyReg[size_t(i)].QtdOpeCli += q.Fields(1).AsFloat() + q.Fields(2).AsFloat() + q.Fields(3).AsFloat();
    }
    q.Close();
    // Only existence is tested, so FIRST 1 is enough.
    q.Open(QStringLiteral("SELECT FIRST 1 MESANO FROM TBOCPR WHERE MESANO = :MES"), mes);
    g.ExisteOCPR = !q.IsEmpty();
    q.Close();
}
