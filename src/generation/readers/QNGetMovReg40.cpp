/*
 * Reads the month's register-40 invoice lines for the ad-valorem run, correcting each line in
 * memory and adding its quantities to the product totals in GerarVar.MyReg. GetQtdEntSai walks
 * VT40 once and stores the table and its column map in FVT and FCol, so AjustarAliquota and
 * AjustarValoresST can reach the current line. Those pointers are valid only during the walk. The
 * rate is fixed before the biofuel base and the substitution values are computed, since both read
 * TABALIQ. The month's client operations from TBOC are added last, even after a cancel.
 */
#include "QNGetMovReg40.h"

#include "QNAcumuladores.h"
#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaNF.h"
#include "QNClaTab.h"
#include "QNContextoGeracao.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

int CFOPNumerico(const QString& cfop)
{
    // Example: " 5102 " gives 5102, and a text IsNumerico rejects gives 0.
    const QString t = Trim(cfop);
    return IsNumerico(t) ? t.toInt() : 0;
}

bool TextoEm(const QString& texto, std::initializer_list<const char*> lista)
{
    // The comparison is exact and case-sensitive, and an empty list answers false.
    for (const char* s : lista)
        if (texto == QLatin1String(s))
            return true;
    return false;
}

bool IsCategoriaProdutor(const QString& categoria) { return TextoEm(categoria, {"REF", "IMP", "FOR", "CPQ"}); }

namespace {

// a over b; 0 when b is 0
double Divide(double a, double b) { return b == 0 ? 0 : a / b; }

} // namespace

// Columns of a register-40 line, looked up once per walk.
struct TClaGetMovReg40::TColunas {
    // Each name goes through ColunaObrigatoria once here, so the walk reads columns by index.
    explicit TColunas(const TTabelaNF& t)
        : MESANOAPU(t.ColunaObrigatoria(QStringLiteral("MESANOAPU"))),
          PRODUTO(t.ColunaObrigatoria(QStringLiteral("PRODUTO"))), CFOP(t.ColunaObrigatoria(QStringLiteral("CFOP"))),
          UF(t.ColunaObrigatoria(QStringLiteral("UF"))), UFCONSUMO(t.ColunaObrigatoria(QStringLiteral("UFCONSUMO"))),
          CNPJ(t.ColunaObrigatoria(QStringLiteral("CNPJ"))), IE(t.ColunaObrigatoria(QStringLiteral("IE"))),
          DTEMISSAO(t.ColunaObrigatoria(QStringLiteral("DTEMISSAO"))), QTD(t.ColunaObrigatoria(QStringLiteral("QTD"))),
          QTDGASA(t.ColunaObrigatoria(QStringLiteral("QTDGASA"))),
          VLRPROD(t.ColunaObrigatoria(QStringLiteral("VLRPROD"))),
          TABALIQ(t.ColunaObrigatoria(QStringLiteral("TABALIQ"))),
          VLRBCST(t.ColunaObrigatoria(QStringLiteral("VLRBCST"))),
          VLRICMSST(t.ColunaObrigatoria(QStringLiteral("VLRICMSST"))),
          VLRPARTIDA(t.ColunaObrigatoria(QStringLiteral("VLRPARTIDA"))),
          TABVLRBCST(t.ColunaObrigatoria(QStringLiteral("TABVLRBCST"))),
          TABICMSST(t.ColunaObrigatoria(QStringLiteral("TABICMSST")))
    {
    }
    int MESANOAPU, PRODUTO, CFOP, UF, UFCONSUMO, CNPJ, IE, DTEMISSAO, QTD, QTDGASA, VLRPROD, TABALIQ, VLRBCST,
        VLRICMSST, VLRPARTIDA, TABVLRBCST, TABICMSST;
};

TClaGetMovReg40::TClaGetMovReg40(TContextoGeracao& ctx) : FCtx(ctx) {}

TClaGetMovReg40::~TClaGetMovReg40() = default;

int TClaGetMovReg40::IndiceProduto(const QString& grupo) const
{
    const auto& reg = FCtx.GerarVar.MyReg;
    // Linear search; the first match wins.
    for (int i = 0; i < int(reg.size()); ++i)
        if (reg[size_t(i)].Produto == grupo)
            return i;
    return -1;
}

void TClaGetMovReg40::GetQtdEntSai()
{
    TGerarVar& g = FCtx.GerarVar;
    // cancelled, no line would be read: the month's invoices are not even loaded
    if (!FCtx.Cancelado() && FCtx.ClaNF->DefinidoVT40()) {
        // the window first: the rows may still be read
        TClaGauge gauge(TClaGauge::SemMaximo, QStringLiteral("Verificando Registro 40"), QString());
        TTabelaNF& vt = FCtx.ClaNF->VT40(AndamentoNaJanela(gauge, FCtx));
        gauge.SetMaximo(vt.Count());
        const TColunas col(vt);
        // FVT and FCol point at objects local to this block. They are cleared before the block
        // ends, so the helpers never see a column map that has gone out of scope.
        FVT = &vt;
        FCol = &col;
        TClaTab& tab = FCtx.Tab();
        TGrupoProdutoNF grupoDe(vt, col.PRODUTO);
        for (int l = 0; l < vt.Count() && !FCtx.Cancelado(); ++l) {
            gauge.Atualiza();
            // Lines of other months are skipped but still advance the gauge.
            if (vt.AsString(l, col.MESANOAPU) != g.MesAno)
                continue;
            const QString produto = vt.AsString(l, col.PRODUTO);
            const QString grupo = grupoDe(l);
            const QString cfopTexto = vt.AsString(l, col.CFOP);
            const int cfop = CFOPNumerico(cfopTexto);
            // CFOP 6667 takes its destination from UFCONSUMO; every other CFOP takes it from UF.
            const QString destino =
                Trim(cfopTexto) == QLatin1String("6667") ? vt.AsString(l, col.UFCONSUMO) : vt.AsString(l, col.UF);
            const TDateTime emissao = DateTimeFromQDate(vt.AsDate(l, col.DTEMISSAO));
            const double qtd = vt.AsFloat(l, col.QTD);

            // The rate is corrected first because the biofuel base below and AjustarValoresST both
            // read TABALIQ.
            AjustarAliquota(l, cfop, grupo, destino);

            // QTDGASA is rewritten on every line: the pure-gasoline part for GSL and GSP, the
            // pure-diesel part for DSL and S10, and 0 for all others.
            double qtdA = 0;
            if (grupo == QLatin1String("GSL") || grupo == QLatin1String("GSP"))
                qtdA = tab.GetQtdGasA(produto, qtd, emissao);
            else if (grupo == QLatin1String("DSL") || grupo == QLatin1String("S10"))
                qtdA = tab.GetQtdDiesel(produto, qtd, emissao);
            vt.SetAsFloat(l, col.QTDGASA, qtdA);
            if (grupo == QLatin1String("AEA") || grupo == QLatin1String("B00")) {
                const double aliq = vt.AsFloat(l, col.TABALIQ);
                // Worked case: VLRPROD 88 at rate 12 grosses up to 100, and a 10 percent reduction
                // gives base 90 and ICMS-ST 10.8.
                double base = Divide(vt.AsFloat(l, col.VLRPROD), 1 - aliq / 100);
                const double reducao = tab.GetRedBC(grupo, vt.AsString(l, col.UF), emissao);
                base = base - base * reducao / 100;
                vt.SetAsFloat(l, col.VLRBCST, base);
                vt.SetAsFloat(l, col.VLRICMSST, aliq * base / 100);
            }

            const int i = IndiceProduto(grupo);
            // A group outside MyReg adds to no total, but its line is still corrected.
            TMyReg* r = i >= 0 ? &g.MyReg[size_t(i)] : nullptr;
            const double vlrBCST = vt.AsFloat(l, col.VLRBCST);
            // Returned entries count whatever their base. Ordinary entries count only with a
            // positive base, and for FCV products those from a producer category also add to the
            // Ref totals.
            if (IsCFOPEntrada(cfop)) {
                if (IsCFOPDevolucaoEntrada(cfop)) {
                    if (r) {
                        r->QtdEntDev += qtd;
                        r->QtdAEntDev += qtdA;
                        r->VBCSTEntDev += vlrBCST;
                    }
                } else if (vlrBCST > 0 && r) {
                    r->QtdEnt += qtd;
                    r->QtdAEnt += qtdA;
                    r->VBCSTEnt += vlrBCST;
                    if (IsProdutoFCV(grupo)
                        && IsCategoriaProdutor(g.ListaForCli->GetCategoria(
                            vt.AsString(l, col.CNPJ), vt.AsString(l, col.IE), vt.AsString(l, col.UF)))) {
                        r->QtdEntRef += qtd;
                        r->QtdAEntRef += qtdA;
                    }
                }
                // Among entries, only product 64432 has its substitution values recomputed; every
                // exit has them recomputed. A CFOP of neither class adds nothing and gets no
                // recomputation.
                if (produto == QLatin1String("64432"))
                    AjustarValoresST(l, grupo, destino);
            } else if (IsCFOPSaida(cfop)) {
                if (r) {
                    if (IsCFOPDevolucaoSaida(cfop)) {
                        r->QtdSaiDev += qtd;
                        r->QtdASaiDev += qtdA;
                    } else {
                        r->QtdSai += qtd;
                        r->QtdASai += qtdA;
                    }
                }
                AjustarValoresST(l, grupo, destino);
            }
        }
        FVT = nullptr;
        FCol = nullptr;
    }
    LerOperacoesClientes();
}

void TClaGetMovReg40::AjustarAliquota(int l, int cfop, const QString& grupo, const QString& destino)
{
    TTabelaNF& vt = *FVT;
    const TColunas& col = *FCol;
    TClaTab& tab = FCtx.Tab();
    const QString propria = FCtx.Informante.UF;
    const QString uf = vt.AsString(l, col.UF);
    const QString produto = vt.AsString(l, col.PRODUTO);
    const TDateTime emissao = DateTimeFromQDate(vt.AsDate(l, col.DTEMISSAO));
    const bool biocombustivel = grupo == QLatin1String("AEA") || grupo == QLatin1String("B00");
    double aliq = 0;
    if (IsCFOPEntrada(cfop)) {
        // For entries, a same-state supplier gives the internal rate, which is set to 12 for AEA
        // bought in MG from a USI category. An interstate biofuel takes the interstate rate from
        // the origin to the informant's state, and other interstate goods take the informant's
        // internal rate.
        if (uf == propria) {
            aliq = tab.GetAliquotaInterna(propria, grupo, emissao);
            if (grupo == QLatin1String("AEA") && propria == QLatin1String("MG")
                && FCtx.GerarVar.ListaForCli->GetCategoria(vt.AsString(l, col.CNPJ), vt.AsString(l, col.IE), uf)
                       == QLatin1String("USI"))
                aliq = 12;
        } else if (biocombustivel) {
            aliq = GetAliqInterestadual(uf, propria, produto);
        } else {
            aliq = tab.GetAliquotaInterna(propria, grupo, emissao);
        }
        // These CFOPs override all of the above with the origin state's internal rate.
        if (cfop == 2208 || cfop == 2209 || cfop == 2660 || cfop == 2661 || cfop == 2662 || cfop == 2918)
            aliq = tab.GetAliquotaInterna(uf, grupo, emissao);
    } else if (destino == propria) {
        aliq = tab.GetAliquotaInterna(destino, grupo, emissao);
    } else if (biocombustivel) {
        aliq = GetAliqInterestadual(propria, destino, produto);
    } else {
        aliq = tab.GetAliquotaInterna(destino, grupo, emissao);
    }
    // The column is written only when the rate changes.
    if (aliq != vt.AsFloat(l, col.TABALIQ))
        vt.SetAsFloat(l, col.TABALIQ, aliq);
}

void TClaGetMovReg40::AjustarValoresST(int l, const QString& grupo, const QString& destino)
{
    TTabelaNF& vt = *FVT;
    const TColunas& col = *FCol;
    TClaTab& tab = FCtx.Tab();
    const TDateTime emissao = DateTimeFromQDate(vt.AsDate(l, col.DTEMISSAO));
    const double reducao = tab.GetRedBC(grupo, destino, emissao);
    const double pmpf = tab.GetPMPF(grupo, destino, emissao);
    const double aliq = vt.AsFloat(l, col.TABALIQ);
    const double qtdGasA = vt.AsFloat(l, col.QTDGASA);
    const double qtd = vt.AsFloat(l, col.QTD);
    // With a PMPF, the base is volume times PMPF. Without one, the stored VLRBCST is kept and only
    // the derived values change.
    if (pmpf > 0) {
        double volume = qtd;
        if (grupo == QLatin1String("GSL") || grupo == QLatin1String("GSP"))
            volume = Divide(qtdGasA, 1 - tab.GetPercAEAC(grupo, emissao) / 100);
        else if (grupo == QLatin1String("DSL") || grupo == QLatin1String("S10"))
            volume = Divide(qtdGasA, 1 - tab.GetPercBX(grupo, emissao) / 100);
        double base = volume * pmpf;
        base = base - base * reducao / 100;
        vt.SetAsFloat(l, col.VLRPARTIDA, pmpf);
        vt.SetAsFloat(l, col.VLRBCST, base);
        vt.SetAsFloat(l, col.TABVLRBCST, base);
        vt.SetAsFloat(l, col.TABICMSST, base * aliq / 100);
        return;
    }
    const double vlrBCST = vt.AsFloat(l, col.VLRBCST);
    vt.SetAsFloat(l, col.TABVLRBCST, vlrBCST);
    vt.SetAsFloat(l, col.TABICMSST, vlrBCST * aliq / 100);
    double partida = 0;
    // Fuel groups price the base per pure liter in QTDGASA and the others per QTD; a zero divisor
    // gives 0. For example, base 5000 over 1000 gives 5.
    if (TextoEm(grupo, {"GSL", "GSP", "DSL", "S10", "B00"}))
        partida = qtdGasA > 0 ? vlrBCST / qtdGasA : 0;
    else
        partida = qtd > 0 ? vlrBCST / qtd : 0;
    vt.SetAsFloat(l, col.VLRPARTIDA, partida);
}

void TClaGetMovReg40::LerOperacoesClientes()
{
    TFBQuery q(FCtx.Pri.GetConnection());
    q.Open(QStringLiteral("SELECT PRODUTO, QTD, QTDGASA FROM TBOC WHERE MESANO = :MES"),
           {{QStringLiteral("MES"), FCtx.GerarVar.MesAno}});
    // Each row adds QTD plus QTDGASA to its product's QtdOpeCli, and products absent from MyReg
    // are ignored.
    for (; !q.Eof(); q.Next()) {
        const int i = IndiceProduto(q.Fields(0).AsString());
        if (i >= 0)
            FCtx.GerarVar.MyReg[size_t(i)].QtdOpeCli += q.Fields(1).AsFloat() + q.Fields(2).AsFloat();
    }
    q.Close();
}
