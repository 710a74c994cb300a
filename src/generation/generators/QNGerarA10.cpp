/*
 * Builds annexes X and Xa from invoice register 41 (annex X) or 42 (annex Xa). Execute first sums
 * each state's exits of the month and opens one instance, through GerarAnexo, per state other than
 * the informant's that received a positive quantity. GerarAnexo then walks the same register again
 * and writes one detail row per exit delivered to that state and per return coming from it, with
 * the sign folded into every quantity and value. Each row adds its counterpart to FLista, and
 * after the last row the counterparts are written to the header quadro.
 */
#include "QNGerarA10.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNClaTab.h"
#include "QNMesAno.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"

#include <array>

namespace {

// The CFOP code when the trimmed text is all digits; -1 otherwise.
int CodigoEstrito(const QString& cfop)
{
    const QString t = Trim(cfop);
    return IsNumerico(t) ? t.toInt() : -1;
}

} // namespace

TGeradorA10Base::TGeradorA10Base(TContextoGeracao& ctx, bool gln) : TGeradorAnexo(ctx), FGLN(gln) {}

void TGeradorA10Base::Execute()
{
    // CompararMesAno gives -1 for an earlier month, so annex X is only generated for months before
    // 02/2022, while annex Xa has no such limit.
    if (FGLN && CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("022022")) != -1)
        return;
    const TTabelaNF& vt = FGLN ? Ctx.ClaNF->VT41() : Ctx.ClaNF->VT42();
    if (vt.Colunas() == 0)
        return;
    // Totals are indexed like ArrayOfUF. A state missing from that table is never matched below,
    // so its quantities are dropped.
    std::array<double, QtdUF> totais {};
    const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
    const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
    const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
    const int cUFConsumo = vt.ColunaObrigatoria(QStringLiteral("UFCONSUMO"));
    const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
    // Only exits count here, so a state that only sent returns in the month gets no instance. A
    // CFOP that is not a number becomes 0 here and is skipped as a non-exit.
    for (int l = 0; l < vt.Count() && !Cancelado(); ++l) {
        if (vt.AsString(l, cMes) != Ctx.GerarVar.MesAno)
            continue;
        QString uf = Trim(vt.AsString(l, cUFConsumo));
        if (uf.isEmpty())
            uf = vt.AsString(l, cUF);
        const QString t = Trim(vt.AsString(l, cCFOP));
        const int codigo = IsNumerico(t) ? t.toInt() : 0;
        if (!IsCFOPSaida(codigo) || IsCFOPDevolucaoSaida(codigo))
            continue;
        for (size_t i = 0; i < ArrayOfUF.size(); ++i)
            if (uf == QLatin1String(ArrayOfUF[i]))
                totais[i] += vt.AsFloat(l, cQtd);
    }
    // The informant's own state is skipped even when it has exits, because these annexes only list
    // deliveries to other states.
    for (size_t i = 0; i < ArrayOfUF.size(); ++i) {
        const QString uf = QLatin1String(ArrayOfUF[i]);
        if (totais[i] > 0 && uf != Ctx.Informante.UF)
            GerarAnexo(uf);
    }
}

void TGeradorA10Base::GerarAnexo(const QString& destino)
{
    TInstanciaAnexo instancia(*this);
    const QString produto = FGLN ? QStringLiteral("GLN") : QStringLiteral("GPN");
    TCabecalhoAnexo c;
    c.Anexo = FGLN ? QStringLiteral("10") : QStringLiteral("10A");
    c.Produto = produto;
    c.UFOrigem = Ctx.Informante.UF;
    c.UFDestino = destino;
    GravaHeader(c);

    const TTabelaNF& vt = FGLN ? Ctx.ClaNF->VT41() : Ctx.ClaNF->VT42();
    TGravadorQuadro& q = Quadro(FGLN ? QStringLiteral("TBA10Q1D") : QStringLiteral("TBA10AQ1D"));
    const QStringList partes = FGLN ? QStringList {QStringLiteral("N"), QStringLiteral("I")}
                                    : QStringList {QStringLiteral("P"), QStringLiteral("N"), QStringLiteral("I")};
    const double props[] = {Ctx.GerarVar.PropP, Ctx.GerarVar.PropN, Ctx.GerarVar.PropI};
    const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
    const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
    const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
    const int cUFConsumo = vt.ColunaObrigatoria(QStringLiteral("UFCONSUMO"));
    const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
    const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
    const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
    const int cEmissao = vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO"));
    const int cFrete = vt.ColunaObrigatoria(QStringLiteral("TIPOFRETE"));
    const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
    static const char* const textos[] = {"CNPJ", "IE", "UF", "NUMNF", "MODELO", "SERIE", "CFOP"};
    TClaTab& tab = Ctx.Tab();
    // Columns are looked up once, outside the loop. The text columns in textos are looked up again
    // for each row.
    for (int l = 0; l < vt.Count(); ++l) {
        // Only annex X stops on cancellation inside the loop; annex Xa writes every row of the
        // month.
        if (FGLN && Cancelado())
            break;
        if (vt.AsString(l, cMes) != Ctx.GerarVar.MesAno)
            continue;
        // a CFOP that is not a number is no exit and no return: the row is left out
        const int codigo = CodigoEstrito(vt.AsString(l, cCFOP));
        if (codigo < 0 || codigo == 5667)
            continue;
        const QString uf = vt.AsString(l, cUF);
        // For CFOP text "6667" the row's delivery state is UFCONSUMO; for any other CFOP it is the
        // UF of the counterpart.
        const QString entrega = vt.AsString(l, cCFOP) == QLatin1String("6667") ? vt.AsString(l, cUFConsumo) : uf;
        // An exit delivered to the destination counts +1, and a return entry from a counterpart in
        // that state counts -1. Every other row is skipped. The exit test runs first, so a row
        // matching both counts as an exit.
        double sinal = 0;
        if (entrega == destino && IsCFOPSaida(codigo) && !IsCFOPDevolucaoSaida(codigo))
            sinal = 1;
        else if (uf == destino && IsCFOPDevolucaoEntrada(codigo))
            sinal = -1;
        else
            continue;
        const QString ie = vt.AsString(l, cIE);
        // In annex X, a counterpart whose IE starts with "ISENT", in any case, is left out
        // entirely, together with its counterpart entry.
        if (FGLN && ie.left(5).toUpper() == QLatin1String("ISENT"))
            continue;

        const QString prodNF = Trim(vt.AsString(l, cProduto));
        // The rate key is GLP for annex X. For annex Xa it follows the invoice's product code, and
        // any other code gives an empty key.
        const QString chave = FGLN ? QStringLiteral("GLP")
                              : prodNF == QLatin1String("22500") ? QStringLiteral("P13")
                              : prodNF == QLatin1String("22501") ? QStringLiteral("GPN")
                                                                 : QString();
        const TDateTime emissao = DateTimeFromQDate(vt.AsDate(l, cEmissao));
        const double aliqDest = tab.GetAliquotaInterna(entrega, chave, emissao);
        const double aliqInter = GetAliqInterestadual(Ctx.Informante.UF, uf, QStringLiteral("GLP"));
        // When the starting value of the product at the emission date in the counterpart state is
        // PMPF, the base reduction and the PMPF of the delivery state are read. Otherwise both
        // stay 0 and the base comes from the invoice.
        const bool pmpf = tab.GetTipoVlrPartida(emissao, FGLN ? QStringLiteral("22403") : QStringLiteral("22500"), uf)
                          == QLatin1String("PMPF");
        double red = 0, valorPMPF = 0;
        if (pmpf) {
            red = tab.GetRedBC(FGLN ? QStringLiteral("GLN") : chave, uf, emissao);
            valorPMPF = tab.GetPMPF(FGLN ? QStringLiteral("GLP") : chave, entrega, emissao);
        }
        const double qtd = vt.AsFloat(l, cQtd);

        q.Novo();
        q[QStringLiteral("PRODUTO")].SetAsString(FGLN ? produto : vt.AsString(l, cProduto));
        for (const char* t : textos)
            q[QLatin1String(t)].SetAsString(vt.AsString(l, vt.ColunaObrigatoria(QLatin1String(t))));
        q[QStringLiteral("DTEMISSAO")].SetAsDate(vt.AsDate(l, cEmissao));
        q[QStringLiteral("FRETE")].SetAsString(vt.AsString(l, cFrete));
        if (FGLN) {
            const QString categoria = Ctx.GerarVar.ListaForCli
                                          ? Ctx.GerarVar.ListaForCli->GetCategoria(vt.AsString(l, cCNPJ), ie, uf)
                                          : QString();
            q[QStringLiteral("DEST")].SetAsString(IsCFOPTransferencia(codigo)           ? QStringLiteral("2")
                                                  : categoria == QLatin1String("CNF") ? QStringLiteral("3")
                                                                                       : QStringLiteral("1"));
        } else {
            q[QStringLiteral("VLRPARTIDA")].SetAsFloat(vt.AsFloat(l, vt.ColunaObrigatoria(QStringLiteral("VLRPARTIDA"))));
        }
        q[QStringLiteral("QTD")].SetAsFloat(sinal * qtd);
        // Example for part N with qtd 1000 and PropN 40: qtdParte is 400. With PMPF 5 and red 10
        // the base is 0.9 × 2000 = 1800, and with aliqDest 18 that gives 324. With VLROPEN 1500
        // and aliqInter 12, origem is 180, so icmsDest is 144. Part P keeps the full 324.
        for (const QString& x : partes) {
            const double prop = props[x == u"P" ? 0 : x == u"N" ? 1 : 2];
            const double qtdParte = qtd * prop / 100;
            const double ope = vt.AsFloat(l, vt.ColunaObrigatoria(QStringLiteral("VLROPE") + x));
            const double inter = x == u"I" ? 4 : aliqInter;
            const double base = pmpf ? (1 - red / 100) * (qtdParte * valorPMPF)
                                     : vt.AsFloat(l, vt.ColunaObrigatoria(QStringLiteral("VLRBCST") + x));
            const double origem = ope * inter / 100;
            double icmsDest = base * aliqDest / 100;
            if (x != u"P") {
                icmsDest -= origem;
                // The destination's share never goes negative when the origin's ICMS exceeds it.
                if (icmsDest < 0)
                    icmsDest = 0;
            }
            // The sign is applied to quantities, bases and ICMS values, never to the rates or the
            // proportions.
            q[QStringLiteral("PROP") + x].SetAsFloat(prop);
            q[QStringLiteral("QTD") + x].SetAsFloat(sinal * qtdParte);
            q[QStringLiteral("VLROPE") + x].SetAsFloat(sinal * ope);
            q[QStringLiteral("ALIQINT") + x].SetAsFloat(inter);
            q[QStringLiteral("BCSTDEST") + x].SetAsFloat(sinal * base);
            q[QStringLiteral("ALIQDEST") + x].SetAsFloat(aliqDest);
            q[QStringLiteral("ICMSORI") + x].SetAsFloat(sinal * origem);
            q[QStringLiteral("ICMSDES") + x].SetAsFloat(sinal * icmsDest);
        }
        q.Grava();
        FLista.Add(Trim(vt.AsString(l, cCNPJ)), Trim(ie), Trim(uf));
    }
    GravaContrapartes(FGLN ? QStringLiteral("TBA10Q1H") : QStringLiteral("TBA10AQ1H"), produto);
}
