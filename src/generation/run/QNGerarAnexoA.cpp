/*
 * Runs the ad-valorem family of a month over one run context. Execute first asks VerificarBCST to
 * check the BC-ST base, which reads the invoices held in ctx.ClaNF when register 40 is there and
 * the TBNF table otherwise. It then reads the movements and opening stocks and walks the member
 * table, asking Passa for each member's gate. ctx.ClaNF lives only for one Execute, while
 * ctx.NotasMAntecipadas stays in the context for the monophasic runner to adopt.
 */
#include "QNGerarAnexoA.h"

#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaNF.h"
#include "QNClaTab.h"
#include "QNContextoGeracao.h"
#include "QNGerarA0.h"
#include "QNGerarA1.h"
#include "QNGerarA10.h"
#include "QNGerarA11.h"
#include "QNGerarA2.h"
#include "QNGerarA3.h"
#include "QNGerarA4.h"
#include "QNGerarA5.h"
#include "QNGerarA8.h"
#include "QNGerarA9.h"
#include "QNGetEstA.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNNotasMesM.h"
#include "QNReportBase.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <QScopeGuard>

namespace {

// The annexes 0 member, the only one that still runs after a cancel (see Execute's loop).
void GeraSemMovimento(TContextoGeracao& ctx) { TClaGerarA0(ctx).GerarAnexoSemMov(true); }

} // namespace

std::vector<TMembroAnexoA> MembrosAnexoA()
{
    using P = TPortaoAnexoA;
    // IXa is the only member behind GPNAte042023, while Xa and XIa keep the plain GPN gate, so
    // from 05/2023 on a GPN distributor gets Xa and XIa without IXa.
    return {
        {QStringLiteral("Gerar Anexo I"), P::Sempre, Gera<TClaGerarA1>, "1"},
        {QStringLiteral("Gerar Anexo II"), P::Sempre, Gera<TClaGerarA2>, "2"},
        {QStringLiteral("Gerar Anexo VIII"), P::Sempre, Gera<TClaGerarA8>, "8"},
        {QStringLiteral("Gerar Anexo III"), P::Sempre, Gera<TClaGerarA3>, "3"},
        {QStringLiteral("Gerar Anexo IV"), P::Sempre, Gera<TClaGerarA4>, "4"},
        {QStringLiteral("Gerar Anexo V"), P::Sempre, Gera<TClaGerarA5>, "5"},
        {QStringLiteral("Gerar Anexo Sem Movimento"), P::SemMovimento, GeraSemMovimento, "0"},
        {QStringLiteral("Gerar Anexo IX"), P::GLN, Gera<TClaGerarA9>, "9"},
        {QStringLiteral("Gerar Anexo X"), P::GLN, Gera<TClaGerarA10>, "10"},
        {QStringLiteral("Gerar Anexo XI"), P::GLN, Gera<TClaGerarA11>, "11"},
        {QStringLiteral("Gerar Anexo IXa"), P::GPNAte042023, Gera<TClaGerarA9A>, "9A"},
        {QStringLiteral("Gerar Anexo Xa"), P::GPN, Gera<TClaGerarA10A>, "10A"},
        {QStringLiteral("Gerar Anexo XIa"), P::GPN, Gera<TClaGerarA11A>, "11A"},
    };
}

TClaGerarAnexoA::TClaGerarAnexoA(std::vector<TMembroAnexoA> membros) : FMembros(std::move(membros)) {}

bool TClaGerarAnexoA::Passa(TContextoGeracao& ctx, TPortaoAnexoA portao, double estoqueGPN) const
{
    // Only the "DIS" category counts as distributor, so any other category fails the GLN and GPN
    // gates. Example: a DIS informant with no GPN movement but 12.5 of GPN opening stock passes
    // GPN.
    const bool distribuidor = ctx.Informante.Categoria == QLatin1String("DIS");
    const bool gpn = distribuidor && (ctx.GerarVar.TemMovGPN || estoqueGPN > 0);
    switch (portao) {
    case TPortaoAnexoA::Sempre:
    case TPortaoAnexoA::SemMovimento: return true;
    case TPortaoAnexoA::GLN: return distribuidor && ctx.GerarVar.TemMovGLN;
    case TPortaoAnexoA::GPN: return gpn;
    case TPortaoAnexoA::GPNAte042023:
        // A result of -1 means the month is earlier than 05/2023: "042023" passes and "052023"
        // does not. RecordExists is asked only after the cheaper tests hold.
        return gpn && CompararMesAno(ctx.GerarVar.MesAno, QStringLiteral("052023")) == -1
               && ctx.Pri.RecordExists(QStringLiteral("TBNFGLPGLN"));
    }
    return false;
}

bool TClaGerarAnexoA::Execute(TContextoGeracao& ctx)
{
    const QString& mes = ctx.GerarVar.MesAno;
    const TLeiturasExecucao leituras(ctx);
    // the monophasic runner's lines, read meanwhile (not for a cancelled run)
    if (!ctx.Cancelado())
        ctx.NotasMAntecipadas = std::make_unique<TNotasMesMAntecipadas>(ctx.Pri.GetConnection()->Database(), mes);
    // Made here and reset by the guard below on every return, refusals included, so no invoice
    // store outlives this runner.
    ctx.ClaNF = std::make_unique<TClaNF>(ctx);
    const auto libera = qScopeGuard([&ctx] { ctx.ClaNF.reset(); });
    ctx.ClaNF->Inicializar(mes);
    // A true result means irregular invoices were reported, and the month is refused before any
    // movement is read.
    if (VerificarBCST(ctx))
        return false;
    TClaGetMovReg40(ctx).GetQtdEntSai();
    if (!TClaGetEstA(ctx).Execute())
        return false;

    double estoqueGPN = 0;
    {
        TFBQuery q(ctx.Pri.GetConnection());
        // The GPN opening stock is the TBEST row dated DataIni. No row counts as 0, so only a
        // positive quantity opens the GPN gates.
        q.Open(QStringLiteral("SELECT QTD FROM TBEST WHERE PRODUTO = 'GPN' AND DTESTOQUE = :DATA"),
               {{QStringLiteral("DATA"), QDateFromDateTime(ctx.GerarVar.DataIni)}});
        estoqueGPN = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
        q.Close();
    }

    for (const TMembroAnexoA& m : FMembros) {
        if (!Passa(ctx, m.Portao, estoqueGPN))
            continue;
        // The step text shows for every member whose gate passes, also after a cancel, though only
        // the annexes 0 then run.
        ctx.Status(m.Status);
        if (m.Portao == TPortaoAnexoA::SemMovimento || !ctx.Cancelado())
            m.Gera(ctx);
    }
    // Also true when a cancel skipped generators; only the two refusals above return false.
    return true;
}

namespace {

// An interstate exit to another state, priced by MVA, without a BC-ST value.
bool SemBCST(TContextoGeracao& ctx, TClaTab& tab, const QString& cfop, const QDate& emissao, const QString& produto,
             const QString& uf, bool temBase)
{
    // All four tests must hold. Example: an interstate-exit CFOP to "SP" from an "RJ" informant
    // with a base of 0 is irregular only if the table prices that product, on the emission date,
    // by "MVA". The table lookup is reached last.
    return IsCFOPSaidaInterestadual(CFOPNumerico(cfop)) && uf != ctx.Informante.UF && !temBase
           && tab.GetTipoVlrPartida(DateTimeFromQDate(emissao), produto, uf) == QLatin1String("MVA");
}

} // namespace

bool TClaGerarAnexoA::VerificarBCST(TContextoGeracao& ctx)
{
    // cancelled, nothing is checked: the month's invoices are not even loaded
    if (ctx.Cancelado()) {
        // A cancelled run is not refused here: false lets Execute carry on with its own cancel
        // handling.
        ctx.Status(QString());
        return false;
    }
    // The month's invoices in memory, as stored: the report is made from the
    // database only when one of them is irregular.
    if (ctx.ClaNF && ctx.ClaNF->DefinidoVT40()) {
        // With the month in memory, the rows are scanned only until the first irregular one, and a
        // clean scan ends the check without a query. One irregular row, or a store without
        // register 40, leads to the database pass below, which lists every irregular invoice.
        bool irregular = false;
        {
            // the window first: its rows may still be read
            TClaGauge gauge(TClaGauge::SemMaximo, QStringLiteral("Verificando Base de Cálculo de ST ..."), QString());
            // The gauge exists before VT40 is asked for, so loading the rows can show its progress
            // in that window; its maximum is set once the row count is known.
            const TTabelaNF& vt = ctx.ClaNF->VT40(AndamentoNaJanela(gauge, ctx));
            gauge.SetMaximo(vt.Count());
            const int cData = vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO")),
                      cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP")),
                      cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO")),
                      cUF = vt.ColunaObrigatoria(QStringLiteral("UF")),
                      cBase = vt.ColunaObrigatoria(QStringLiteral("VLRBCST"));
            TClaTab& tab = ctx.Tab();
            // A cancel stops the scan with irregular still false, so the check returns false.
            for (int l = 0; l < vt.Count() && !irregular && !ctx.Cancelado(); ++l) {
                gauge.Atualiza();
                irregular = SemBCST(ctx, tab, vt.AsString(l, cCFOP), vt.AsDate(l, cData), vt.AsString(l, cProduto),
                                    vt.AsString(l, cUF), vt.AsFloat(l, cBase) != 0);
            }
        }
        if (!irregular) {
            ctx.Status(QString());
            return false;
        }
    }
    const QString& mes = ctx.GerarVar.MesAno;
    const TListaParams mesParam {{QStringLiteral("MES"), mes}};
    int total = 0;
    {
        TFBQuery q(ctx.Pri.GetConnection());
        q.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM TBNF WHERE MESANOAPU = :MES"), mesParam);
        total = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
        q.Close();
    }
    // No invoice with this MESANOAPU means nothing to report, and the month goes on.
    if (total == 0) {
        ctx.Status(QString());
        return false;
    }

    const QString regra(80, u'-');
    TMyReport relatorio;
    relatorio.SetTitle(QStringLiteral("Irregularidade: Notas Fiscais sem Valor BC-ST"));
    relatorio.HeaderAdd(regra);
    relatorio.HeaderAdd(QStringLiteral("Data        Modelo  Serie  Nro.NF"));
    relatorio.HeaderAdd(regra);
    relatorio.SetOrientation(poRetrato);

    int irregulares = 0;
    {
        TClaGauge gauge(total, QStringLiteral("Verificando Base de Cálculo de ST ..."), QString());
        TClaTab& tab = ctx.Tab();
        TFBCursor q(ctx.Pri.GetConnection());
        q.Open(QStringLiteral("SELECT DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, PRODUTO, UF, VLRBCST FROM TBNF "
                              "WHERE MESANOAPU = :MES ORDER BY NUMNF"),
               mesParam);
        for (; !q.Eof() && !ctx.Cancelado(); q.Next()) {
            gauge.Atualiza();
            const QDate emissao = q.Fields(0).AsDate();
            if (!SemBCST(ctx, tab, q.Fields(4).AsString(), emissao, q.Fields(5).AsString(), q.Fields(6).AsString(),
                         q.Fields(7).AsEscalado(2) != 0))
                continue;
            // Each line is the date as dd/mm/yyyy, followed by the model, series and invoice
            // number at columns 13, 21 and 28, under the header row.
            QString linha = FormatDateTime(QStringLiteral("dd/mm/yyyy"), DateTimeFromQDate(emissao));
            InsereNaColuna(linha, 13, q.Fields(1).AsString());
            InsereNaColuna(linha, 21, q.Fields(2).AsString());
            InsereNaColuna(linha, 28, q.Fields(3).AsString());
            relatorio.LinePrint(linha);
            ++irregulares;
        }
        q.Close();
    }
    // A cancel during the pass still previews and refuses the month when rows were already listed.
    if (irregulares > 0) {
        relatorio.LinePrint(regra);
        relatorio.LinePrint(QStringLiteral("Informar nas NF acima o valor da base de cálculo da substituição tributária."));
        relatorio.LinePrint(regra);
        relatorio.ExecutePreview();
    }
    ctx.Status(QString());
    return irregulares > 0;
}
