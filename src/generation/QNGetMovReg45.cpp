/*
 * Adds the month's register-45 lines to the MyReg totals of their ANP product group, split by CFOP
 * into exits, returned exits, entries and returned entries. Entries of FCV products from a
 * supplier in the producer category are also added to the Ref totals. LerOperacoesClientes then
 * adds the TBOCM client quantities to QtdOpeCli and sets ExisteOC and ExisteOCPR. With an empty
 * TB45, none of this runs and those fields stay as they were.
 */
#include "QNGetMovReg45.h"

#include "QNAcumuladores.h"
#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaNF.h"
#include "QNContextoGeracao.h"
#include "QNGetMovReg40.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

namespace {

// The five values of a line, added to one group of totals of MyReg.
struct TValores45 {
    // Listed in the same order as cValores: QTD, QTDA, QTDB, VLRICMSA and VLRICMSB.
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
    TClaNF& nf = *FCtx.ClaNF;
    const int total = nf.GetRecordCount(QStringLiteral("TB45"));
    // An empty TB45 also skips LerOperacoesClientes.
    if (total == 0)
        return;
    TGerarVar& g = FCtx.GerarVar;
    {
        // The gauge lives in this block, so it closes before TBOCM is read.
        TClaGauge gauge(total, QStringLiteral("Verificando Registro 45..."), QString());
        TFBCursor& q = nf.OpenCursor45();
        const int cMes = q.FieldByName(QStringLiteral("MESANOAPU")).Index();
        const int cCFOP = q.FieldByName(QStringLiteral("CFOP")).Index();
        const int cProduto = q.FieldByName(QStringLiteral("PRODUTO")).Index();
        const int cCNPJ = q.FieldByName(QStringLiteral("CNPJ")).Index();
        const int cIE = q.FieldByName(QStringLiteral("IE")).Index();
        const int cUF = q.FieldByName(QStringLiteral("UF")).Index();
        const int cValores[] = {q.FieldByName(QStringLiteral("QTD")).Index(),
                                q.FieldByName(QStringLiteral("QTDA")).Index(),
                                q.FieldByName(QStringLiteral("QTDB")).Index(),
                                q.FieldByName(QStringLiteral("VLRICMSA")).Index(),
                                q.FieldByName(QStringLiteral("VLRICMSB")).Index()};
        // A cancel ends the walk, but the client operations are still read.
        for (; !q.Eof() && !FCtx.Cancelado(); q.Next()) {
            gauge.Atualiza();
            if (q.Fields(cMes).AsString() != g.MesAno)
                continue;
            const int cfop = CFOPNumerico(q.Fields(cCFOP).AsString());
            const QString grupo = GetGrupoProdutoANP(q.Fields(cProduto).AsString());
            // A negative index means the group has no MyReg entry, so the line is skipped.
            const int i = g.IndiceMyReg(grupo);
            if (i < 0)
                continue;
            const TValores45 v {q.Fields(cValores[0]).AsFloat(), q.Fields(cValores[1]).AsFloat(),
                                q.Fields(cValores[2]).AsFloat(), q.Fields(cValores[3]).AsFloat(),
                                q.Fields(cValores[4]).AsFloat()};
            TMyReg& r = g.MyReg[size_t(i)];
            if (!IsCFOPEntrada(cfop)) {
                if (IsCFOPDevolucaoSaida(cfop))
                    Soma(v, r.QtdSaiDev, r.QtdASaiDev, r.QtdBSaiDev, r.VIASaiDev, r.VIBSaiDev);
                else
                    Soma(v, r.QtdSai, r.QtdASai, r.QtdBSai, r.VIASai, r.VIBSai);
            } else if (IsCFOPDevolucaoEntrada(cfop)) {
                Soma(v, r.QtdEntDev, r.QtdAEntDev, r.QtdBEntDev, r.VIAEntDev, r.VIBEntDev);
            } else {
                Soma(v, r.QtdEnt, r.QtdAEnt, r.QtdBEnt, r.VIAEnt, r.VIBEnt);
                // Such an entry counts twice, once in Ent and once in Ref. For example, a
                // producer's 100 adds 100 to QtdEnt and 100 to QtdEntRef.
                if (IsProdutoFCV(grupo)
                    && IsCategoriaProdutor(g.ListaForCli->GetCategoria(
                        q.Fields(cCNPJ).AsString(), q.Fields(cIE).AsString(), q.Fields(cUF).AsString())))
                    Soma(v, r.QtdEntRef, r.QtdAEntRef, r.QtdBEntRef, r.VIAEntRef, r.VIBEntRef);
            }
        }
        q.Close();
    }
    LerOperacoesClientes();
}

void TClaGetMovReg45::LerOperacoesClientes()
{
    TGerarVar& g = FCtx.GerarVar;
    const TListaParams mes {{QStringLiteral("MES"), g.MesAno}};
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT PRODUTO, QTD, QTDA, QTDB FROM TBOCM WHERE MESANO = :MES"), mes);
    // True when any TBOCM row exists for the month, even one whose product has no MyReg entry.
    g.ExisteOC = !q.IsEmpty();
    for (; !q.Eof(); q.Next()) {
        const int i = g.IndiceMyReg(q.Fields(0).AsString());
        if (i >= 0)
            g.MyReg[size_t(i)].QtdOpeCli += q.Fields(1).AsFloat() + q.Fields(2).AsFloat() + q.Fields(3).AsFloat();
    }
    q.Close();
    // FIRST 1: only whether the month exists is checked.
    q.Open(QStringLiteral("SELECT FIRST 1 MESANO FROM TBOCPR WHERE MESANO = :MES"), mes);
    g.ExisteOCPR = !q.IsEmpty();
    q.Close();
}
