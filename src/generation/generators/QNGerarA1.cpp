/*
 * Builds annex 1 for each product: the stock balance, the split of closing stock among suppliers,
 * the quadros, and the stored closing stock. Execute computes every product's totals in
 * CalcularEstoques and adds the client operations in AcumularOperacoesClientes. It then takes each
 * product in turn, with ApurarFornecedores before GravarQuadros and GravarEstoqueFinal. FVTTemp, a
 * TTabelaFornecedores, is the state these steps share; it is cleared before each product, so
 * quadro 2 and TBESTFO see only that product's suppliers. ApurarFornecedores runs
 * MontarFornecedores, which also feeds the GerarVar accumulators through its Acumula calls.
 */
#include "QNGerarA1.h"

#include "QNAcumuladores.h"
#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNClaTab.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"
#include "TFBQuery.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The table's order is CNPJ, then IE, then UF, then TIPOICMS, compared as a tuple from left to
// right.
auto Chave(const TLinhaFornecedor& l) { return std::tie(l.CNPJ, l.IE, l.UF, l.TIPOICMS); }

// Proportions are kept to six decimals.
double Trunca6(double p) { return std::trunc(p * 1000000) / 1000000; }

} // namespace

// ---------------------------------------------------------------- supplier table

TLinhaFornecedor& TTabelaFornecedores::Insere(const TLinhaFornecedor& linha)
{
    // upper_bound puts the new row after any rows with an equal key, so FLinhas stays sorted and
    // duplicate keys keep the order they were inserted in.
    const auto pos = std::upper_bound(FLinhas.begin(), FLinhas.end(), linha,
                                      [](const TLinhaFornecedor& a, const TLinhaFornecedor& b) {
                                          // QString compares by character codes
                                          return Chave(a) < Chave(b);
                                      });
    return *FLinhas.insert(pos, linha);
}

TLinhaFornecedor* TTabelaFornecedores::Localiza(const QString& cnpj, const QString& ie, const QString& uf,
                                                const QString* tipoIcms)
{
    // Matching is by prefix and the first row in key order wins. For example, an empty cnpj
    // matches any CNPJ, and a line CNPJ of "123" matches a stored "12345". A null tipoIcms ignores
    // the ICMS type.
    for (TLinhaFornecedor& l : FLinhas)
        if (l.CNPJ.startsWith(cnpj) && l.IE.startsWith(ie) && l.UF.startsWith(uf)
            && (!tipoIcms || l.TIPOICMS.startsWith(*tipoIcms)))
            return &l;
    return nullptr;
}

// TOTDISP is QTDEI plus QTDENT, and PROPORCAO is each row's percent of the total. The truncated
// shares are summed, and the remainder up to 100 is added to one row. For three rows of 1 each,
// every share is 33.333333 after truncation, the sum is 99.999999, and the first row becomes
// 33.333334. The other rows keep their untruncated values. When the total is zero every share is
// 0, so the first row gets 100.
void TTabelaFornecedores::CalcularProporcoes()
{
    auto& linhas = FLinhas;
    double total = 0;
    for (TLinhaFornecedor& l : linhas) {
        l.TOTDISP = l.QTDEI + l.QTDENT;
        total += l.TOTDISP;
    }
    double soma = 0, maior = 0;
    bool primeira = true;
    for (TLinhaFornecedor& l : linhas) {
        l.PROPORCAO = total == 0 ? 0 : std::min(100.0, l.TOTDISP / total * 100);
        const double t = Trunca6(l.PROPORCAO);
        soma += t;
        if (primeira || t > maior)
            maior = t;
        primeira = false;
    }
    // break makes only the first row in key order whose truncated share equals the maximum receive
    // the remainder.
    for (TLinhaFornecedor& l : linhas) {
        const double t = Trunca6(l.PROPORCAO);
        if (t == maior) {
            l.PROPORCAO = t + (100 - soma);
            break;
        }
    }
}

// Each stock entry of the product becomes its own row. Insere does not merge, so two entries with
// the same key give two rows.
void TTabelaFornecedores::Semeia(const std::vector<TRegEstFornec>& estoques, const QString& produto)
{
    for (const TRegEstFornec& e : estoques) {
        if (e.Produto != produto)
            continue;
        TLinhaFornecedor l;
        l.CNPJ = e.CNPJ;
        l.UF = e.UF;
        l.IE = e.IE;
        l.TIPOICMS = e.TipoIcms;
        l.QTDEI = e.Qtd;
        Insere(l);
    }
}

void TTabelaFornecedores::RemoveVazias()
{
    // Only rows whose sum is exactly zero are dropped; rows with a negative sum stay.
    FLinhas.erase(std::remove_if(FLinhas.begin(), FLinhas.end(),
                                 [](const TLinhaFornecedor& l) { return l.QTDEI + l.QTDENT == 0; }),
                  FLinhas.end());
}

// Removes small suppliers in up to three passes and adds their QTDEI and QTDENT onto ei and ent,
// which are not reset. Every pass uses the PROPORCAO values computed before any removal. Pass 1
// removes rows under 1%. Pass 2 removes rows under 10% that have transfer entries covering all
// their entries. Pass 3 runs only when the opening stock holds transferred quantity, and removes
// rows under 10% with no entries.
void TTabelaFornecedores::RetiraPequenos(bool estoqueTransferido, double& ei, double& ent)
{
    const auto retira = [&](auto pequeno) {
        // std::remove_if applies the predicate exactly once per element, so each removed row is
        // added to ei and ent once.
        FLinhas.erase(std::remove_if(FLinhas.begin(), FLinhas.end(),
                                     [&](const TLinhaFornecedor& l) {
                                         if (!pequeno(l))
                                             return false;
                                         ei += l.QTDEI;
                                         ent += l.QTDENT;
                                         return true;
                                     }),
                      FLinhas.end());
    };
    retira([](const TLinhaFornecedor& l) { return l.PROPORCAO < 1; });
    retira([](const TLinhaFornecedor& l) { return l.PROPORCAO < 10 && l.QTDENTTRA > 0 && l.QTDENT <= l.QTDENTTRA; });
    if (estoqueTransferido)
        retira([](const TLinhaFornecedor& l) { return l.PROPORCAO < 10 && l.QTDENT == 0; });
}

// ---------------------------------------------------------------- generator

TClaGerarA1::TClaGerarA1(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

bool TClaGerarA1::GeraProduto(const QString& produto, const QString& mesAno)
{
    // GPN never gets an annex 1. GLP gets one only while CompararMesAno of the month against that
    // reference returns -1. Every other product always does.
    if (produto == QLatin1String("GPN"))
        return false;
    return produto != QLatin1String("GLP") || CompararMesAno(mesAno, QStringLiteral("022022")) == -1;
}

void TClaGerarA1::Execute()
{
    // Clearing FVTTemp before, between and after products keeps one product's suppliers out of the
    // next product's quadros.
    FVTTemp.Clear();
    CalcularEstoques();
    AcumularOperacoesClientes();
    TGerarVar& g = Ctx.GerarVar;
    // The index is kept because the helpers read MyReg[i]. Cancellation is checked before each
    // product starts.
    for (int i = 0; i < int(g.MyReg.size()) && !Cancelado(); ++i) {
        const TMyReg& r = g.MyReg[size_t(i)];
        const QString produto = r.Produto;
        if (!GeraProduto(produto, g.MesAno))
            continue;
        // QtdOpeCli is only filled by AcumularOperacoesClientes and QtdEI by CalcularEstoques, so
        // both must run before this test.
        if (!(r.QtdEnt > 0 || r.QtdSai > 0 || r.QtdOpeCli > 0 || r.QtdEI > 0))
            continue;
        // The instance stays alive from the supplier pass through the stock write of this product.
        TInstanciaAnexo instancia(*this);
        FVTTemp.Clear();
        ApurarFornecedores(produto, i);
        // A cancellation during the supplier pass stops the loop before this product's quadros or
        // stock are written.
        if (Cancelado())
            break;
        GravarQuadros(produto, i);
        GravarEstoqueFinal(produto, i);
    }
    FVTTemp.Clear();
}

void TClaGerarA1::CalcularEstoques()
{
    TGerarVar& g = Ctx.GerarVar;
    TFBQuery q(Ctx.Pri.GetConnection());
    for (size_t i = 0; i < g.MyReg.size(); ++i) {
        TMyReg& r = g.MyReg[i];
        const TRegEstIni& e = g.EstIni[i];
        const bool gd = IsGasolinaOuDiesel(r.Produto);
        r.QtdEI = e.Qtd;
        r.QtdAEI = e.QtdA;
        r.QtdEITransf = e.QtdTransf;
        r.VBCSTEI = e.VlrBCST;

        q.Open(QStringLiteral("SELECT QTD, PERDAGANHO FROM TBVAREST WHERE MESANO = :MES AND PRODUTO = :PRODUTO"),
               {{QStringLiteral("MES"), g.MesAno}, {QStringLiteral("PRODUTO"), r.Produto}});
        // Only the first TBVAREST row is read. "P" records a loss and anything else a gain; for
        // gasoline or diesel the value goes to the A fields.
        if (!q.IsEmpty()) {
            const double qtd = q.Fields(0).AsFloat();
            if (q.Fields(1).AsString() == QLatin1String("P"))
                (gd ? r.QtdAPerda : r.QtdPerda) = qtd;
            else
                (gd ? r.QtdAGanho : r.QtdGanho) = qtd;
        }
        q.Close();

        // A negative opening stock is valued at the unit value of the month's entries when there
        // are any; otherwise VMedEI keeps its current value. With QtdEI zero neither VMedEI nor
        // VBCSTEI is changed.
        if (r.QtdEI > 0) {
            r.VMedEI = r.VBCSTEI / r.QtdEI;
        } else if (r.QtdEI < 0) {
            if (r.QtdEnt > 0)
                r.VMedEI = std::fabs(r.VBCSTEnt / r.QtdEnt);
            r.VBCSTEI = r.QtdEI * r.VMedEI;
        }

        r.QtdCV = 0;
        r.QtdACV = 0;
        // An IMP informant gets no volume correction, so QtdCV and QtdACV stay 0.
        if (Ctx.Informante.Categoria != QLatin1String("IMP")) {
            r.QtdCV = GetQtdCorrecaoFCV(Ctx, r.Produto, r.QtdEntRef);
            r.QtdACV = GetQtdCorrecaoFCV(Ctx, r.Produto, r.QtdAEntRef);
        }

        // For gasoline or diesel, QtdTotDis leaves out the opening stock, while QtdATotDis
        // includes the A opening stock.
        r.QtdTotDis = gd ? r.QtdEnt + r.QtdCV : r.QtdEI + r.QtdEnt + r.QtdCV;
        if (gd)
            r.QtdATotDis = r.QtdAEI + r.QtdAEnt + r.QtdACV;
        r.VBCSTotDis = r.VBCSTEI + r.VBCSTEnt;
        r.QtdTotEnt = r.QtdTotDis + r.QtdEntDev;
        r.QtdATotEnt = r.QtdATotDis + r.QtdAEntDev;
        r.QtdTotSai = r.QtdSai + r.QtdSaiDev;
        r.QtdATotSai = r.QtdASai + r.QtdASaiDev;

        // Gasoline and diesel are averaged over the A quantity. A zero divisor gives 0, and the
        // sign is dropped before rounding.
        const double divisor = gd ? r.QtdATotDis : r.QtdTotDis;
        r.MedPond = divisor == 0 ? 0 : r.VBCSTotDis / divisor;
        r.MedPond = Arredonda(6, true, std::fabs(r.MedPond));

        r.VMedEF = 0;
        if (gd) {
            r.QtdAEF = r.QtdAEI + r.QtdAEnt + r.QtdAEntDev + r.QtdACV - (r.QtdASai + r.QtdASaiDev) - r.QtdAPerda
                       + r.QtdAGanho;
            // The closing base is never negative, and VMedEF stays 0 unless the closing quantity
            // is positive.
            r.VBCSTEF = std::max(0.0, r.MedPond * r.QtdAEF);
            if (r.QtdAEF > 0)
                r.VMedEF = r.VBCSTEF / r.QtdAEF;
        } else {
            r.QtdEF = r.QtdEI + r.QtdEnt + r.QtdEntDev + r.QtdCV - (r.QtdSai + r.QtdSaiDev) - r.QtdPerda + r.QtdGanho;
            r.VBCSTEF = std::max(0.0, r.MedPond * r.QtdEF);
            if (r.QtdEF > 0)
                r.VMedEF = r.VBCSTEF / r.QtdEF;
        }
    }
}

void TClaGerarA1::AcumularOperacoesClientes()
{
    TGerarVar& g = Ctx.GerarVar;
    TFBQuery q(Ctx.Pri.GetConnection());
    // Each TBOC row of the month is subtracted from its origin state and added to its destination
    // state, along with its ICMS amounts. When the destination is the informant's own state, the
    // row is also added by origin. Its quantity counts towards QtdOpeCli of every MyReg entry of
    // the product.
    q.Open(QStringLiteral("SELECT UF, UFDEST, PRODUTO, QTD, QTDGASA, VLRICMSCOB, VLRICMSDEV FROM TBOC "
                          "WHERE MESANO = :MES"),
           {{QStringLiteral("MES"), g.MesAno}});
    for (; !q.Eof(); q.Next()) {
        const QString uf = q.Fields(0).AsString();
        const QString ufDest = q.Fields(1).AsString();
        const QString produto = q.Fields(2).AsString();
        const double qtd = q.Fields(3).AsFloat();
        const double qtdA = q.Fields(4).AsFloat();
        // Rows whose combined quantity is not positive are skipped.
        if (!(qtd + qtdA > 0))
            continue;
        AcumulaOCSubUF(g, uf, produto, qtd, qtdA, 0, 0, 0);
        AcumulaOCAddUF(g, ufDest, produto, qtd, qtdA, 0);
        AcumulaIcmsClienteUF(g, ufDest, produto, q.Fields(5).AsFloat(), q.Fields(6).AsFloat());
        if (ufDest == Ctx.Informante.UF)
            AcumulaOCAddUFOrigem(g, uf, produto, qtd, qtdA, 0);
        for (TMyReg& r : g.MyReg)
            if (r.Produto == produto)
                r.QtdOpeCli += qtd + qtdA;
    }
    q.Close();
}

void TClaGerarA1::MontarFornecedores(const QString& produto, int i)
{
    Q_UNUSED(i);
    TGerarVar& g = Ctx.GerarVar;
    // The stock rows are seeded before the VT40 check, so with no VT40 columns the table holds
    // only the opening stock rows.
    FVTTemp.Semeia(g.RegEstFornec, produto);

    const QString propria = Ctx.Informante.UF;
    const bool informanteDIS = Ctx.Informante.Categoria == QLatin1String("DIS");
    const bool gd = IsGasolinaOuDiesel(produto);
    const bool corrige = Ctx.Informante.Categoria != QLatin1String("IMP") && IsProdutoFCV(produto);
    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    if (vt.Colunas() == 0)
        return;
    const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
    const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
    const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
    const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
    const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
    const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
    const int cUFConsumo = vt.ColunaObrigatoria(QStringLiteral("UFCONSUMO"));
    const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
    const int cQtdGasA = vt.ColunaObrigatoria(QStringLiteral("QTDGASA"));
    const int cEmissao = vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO"));
    const int cBCST = vt.ColunaObrigatoria(QStringLiteral("VLRBCST"));
    const int cTipoInf = vt.ColunaObrigatoria(QStringLiteral("TIPOINF"));
    TGrupoProdutoNF grupo(vt, cProduto);
    for (int l = 0; l < vt.Count() && !Cancelado(); ++l) {
        if (vt.AsString(l, cMes) != g.MesAno)
            continue;
        // grupo(l) maps the line's product to its group for comparison, while prodNF keeps the
        // line's own code for the diesel conversion.
        if (grupo(l) != produto)
            continue;
        const QString prodNF = vt.AsString(l, cProduto);
        const int cfop = CFOPNumerico(vt.AsString(l, cCFOP));
        const QString cnpj = Trim(vt.AsString(l, cCNPJ));
        const QString ie = Trim(vt.AsString(l, cIE));
        const QString uf = Trim(vt.AsString(l, cUF));
        const QString categoria = g.ListaForCli->GetCategoria(cnpj, ie, uf);
        // CFOP 6667 takes its destination from UFCONSUMO; every other line uses the counterpart's
        // UF.
        const QString destino = cfop == 6667 ? Trim(vt.AsString(l, cUFConsumo)) : uf;
        // A sale counts as CON only when both the informant and the counterpart are DIS.
        const bool consumidor = informanteDIS && categoria == QLatin1String("DIS");
        double qtd = vt.AsFloat(l, cQtd);
        double qtdA = 0;
        if (produto == QLatin1String("GSL") || produto == QLatin1String("GSP"))
            qtdA = vt.AsFloat(l, cQtdGasA);
        else if (TextoEm(produto, {"DSL", "S10", "DSM"}))
            qtdA = Ctx.Tab().GetQtdDiesel(prodNF, qtd, DateTimeFromQDate(vt.AsDate(l, cEmissao)));
        // The volume correction applies only for a non-IMP informant, a product flagged by
        // IsProdutoFCV and a producer counterpart, and it raises both qtd and qtdA.
        if (corrige && IsCategoriaProdutor(categoria)) {
            qtd += GetQtdCorrecaoFCV(Ctx, produto, qtd);
            qtdA += GetQtdCorrecaoFCV(Ctx, produto, qtdA);
        }

        if (IsCFOPEntrada(cfop)) {
            // Entry lines without a positive ST base are ignored entirely, returns included.
            if (!(vt.AsFloat(l, cBCST) > 0))
                continue;
            // Returns on entry never reach the supplier table. CFOP 2208, 2209 and 2660 to 2662
            // count as entry returns by destination. 1208 and 1209 reduce TRA exits, and any other
            // return reduces CON or OUT exits.
            if (IsCFOPDevolucaoEntrada(cfop)) {
                if (cfop == 2208 || cfop == 2209 || cfop == 2660 || cfop == 2661 || cfop == 2662)
                    AcumulaEntradaDevolucaoUF(g, destino, produto, qtd, qtdA, 0, 0, 0);
                else if (cfop == 1208 || cfop == 1209)
                    AcumulaSaidaTipo(g, QStringLiteral("TRA"), produto, -qtd, -qtdA, 0);
                else
                    AcumulaSaidaTipo(g, consumidor ? QStringLiteral("CON") : QStringLiteral("OUT"), produto, -qtd,
                                     -qtdA, 0);
                continue;
            }
            // TIPOICMS is "0" only when TIPOINF is present and zero; a null or non-zero value
            // gives "1".
            const QString tipo = !vt.IsNull(l, cTipoInf) && vt.AsFloat(l, cTipoInf) == 0 ? QStringLiteral("0")
                                                                                         : QStringLiteral("1");
            // Because of the prefix match, a line can be credited to an existing row whose key
            // merely starts with the line's key.
            TLinhaFornecedor* f = FVTTemp.Localiza(cnpj, ie, uf, &tipo);
            if (!f) {
                TLinhaFornecedor nova;
                nova.CNPJ = cnpj;
                nova.IE = ie;
                nova.UF = uf;
                nova.TIPOICMS = tipo;
                f = &FVTTemp.Insere(nova);
            }
            // A gasoline or diesel supplier is credited with the A quantity.
            f->QTDENT += gd ? qtdA : qtd;
            if (cfop == 1659 || cfop == 2659)
                f->QTDENTTRA += gd ? vt.AsFloat(l, cQtdGasA) : vt.AsFloat(l, cQtd);
            continue;
        }
        // an exit, whatever its base
        if (IsCFOPDevolucaoSaida(cfop)) {
            AcumulaSaidaDevolucaoUF(g, destino, produto, qtd, qtdA, 0);
        } else if (cfop == 5667) {
            // CFOP 5667 counts only as an OUT exit and is not recorded by state.
            AcumulaSaidaTipo(g, QStringLiteral("OUT"), produto, qtd, qtdA, 0);
        } else {
            // CFOP 7000 to 7127 are recorded under "EX"; other exits are recorded by destination.
            // Exits to the informant's own state are also recorded as TRA, CON or OUT.
            AcumulaSaidaUF(g, cfop >= 7000 && cfop <= 7127 ? QStringLiteral("EX") : destino, produto, qtd, qtdA, 0, 0,
                           0);
            if (destino == propria) {
                const QString tipo = IsCFOPTransferencia(cfop) ? QStringLiteral("TRA")
                                     : consumidor              ? QStringLiteral("CON")
                                                               : QStringLiteral("OUT");
                AcumulaSaidaTipo(g, tipo, produto, qtd, qtdA, 0);
            }
        }
    }
    // Rows with zero opening stock and no entries are dropped before proportions are computed.
    FVTTemp.RemoveVazias();
}

void TClaGerarA1::CalcularProporcoes() { FVTTemp.CalcularProporcoes(); }

void TClaGerarA1::ApurarFornecedores(const QString& produto, int i)
{
    MontarFornecedores(produto, i);
    CalcularProporcoes();

    const TMyReg& r = Ctx.GerarVar.MyReg[size_t(i)];
    auto& linhas = FVTTemp.Linhas();
    double ei = 0, ent = 0;
    // The opening stock of small suppliers is merged into the largest one only when the product's
    // opening stock has transferred quantity, which turns on the third pass.
    FVTTemp.RetiraPequenos(r.QtdEITransf > 0, ei, ent);

    // If every row was removed, the collected quantities are dropped and the branch below writes
    // the closing stock as a single unidentified row.
    if ((ei > 0 || ent > 0) && !linhas.empty()) {
        // Among equal maxima max_element keeps the first row in key order. Localiza without a type
        // can then land on an earlier row of the same supplier with another TIPOICMS.
        const auto maior = std::max_element(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) {
            return a.PROPORCAO < b.PROPORCAO;
        });
        if (TLinhaFornecedor* f = FVTTemp.Localiza(maior->CNPJ, maior->IE, maior->UF, nullptr)) {
            f->QTDEI += ei;
            f->QTDENT += ent;
        }
        CalcularProporcoes();
    }

    // Gasoline and diesel split the A closing stock.
    const double fim = IsGasolinaOuDiesel(produto) ? r.QtdAEF : r.QtdEF;
    if (linhas.empty()) {
        // no supplier left: one row without identification carries the
        // closing stock, so that the next month's stock adds up
        if (fim != 0) {
            TLinhaFornecedor l;
            l.QTDEF = Arredonda(3, true, fim);
            linhas.push_back(l);
        }
        return;
    }
    double soma = 0;
    // Each share of the closing stock is rounded to three places. Any gap with the true closing
    // stock is taken off the first row: rows summing to 1000.001 against 1000 leave the first row
    // 0.001 lower.
    for (TLinhaFornecedor& l : linhas) {
        l.QTDEF = Arredonda(3, false, l.PROPORCAO / 100 * fim);
        soma += l.QTDEF;
    }
    // the rows add up to the closing stock
    const double diferenca = Arredonda(3, true, soma - fim);
    linhas.front().QTDEF -= diferenca;
}

void TClaGerarA1::GravarEstoqueFinal(const QString& produto, int i)
{
    const TMyReg& r = Ctx.GerarVar.MyReg[size_t(i)];
    const QDate dia = QDateFromDateTime(Ctx.GerarVar.DataFim);
    const TValor qtd = IsGasolinaOuDiesel(produto) ? r.QtdAEF : r.QtdEF;
    // the stock and its breakdown change together
    TFBTransacao tra(Ctx.Pri.GetConnection());
    tra.StartTransaction();
    try {
        TFBSQL cmd(Ctx.Pri.GetConnection());
        cmd.SetTransaction(&tra);
        const TListaParams chave {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DIA"), dia}};
        // Deleting before inserting keeps a rerun for the same day from adding duplicates.
        // QTDTRANSF, ALIQMEDIA and VLRICMS are stored as 0.
        cmd.Execute(QStringLiteral("DELETE FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DIA"), chave);
        cmd.Execute(QStringLiteral("INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD, VLRBCST, QTDTRANSF, ALIQMEDIA, VLRICMS) "
                                   "VALUES (:PRODUTO, :DIA, :QTD, :VLRBCST, 0, 0, 0)"),
                    {{QStringLiteral("PRODUTO"), produto},
                     {QStringLiteral("DIA"), dia},
                     {QStringLiteral("QTD"), qtd},
                     {QStringLiteral("VLRBCST"), r.VBCSTEF}});
        cmd.Execute(QStringLiteral("DELETE FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DIA"), chave);
        // The insert is prepared once and its parameters are set again for each supplier row, the
        // unidentified row included.
        TFBSQL ins(Ctx.Pri.GetConnection());
        ins.SetTransaction(&tra);
        ins.SetSQL(QStringLiteral("INSERT INTO TBESTFO (PRODUTO, DTESTOQUE, TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, "
                                  "UFFORNEC) VALUES (:PRODUTO, :DIA, :TIPOICMS, :QTD, :CNPJ, :IE, :UF)"));
        for (const TLinhaFornecedor& l : FVTTemp.Linhas()) {
            ins.DefineParams({{QStringLiteral("PRODUTO"), produto},
                              {QStringLiteral("DIA"), dia},
                              {QStringLiteral("TIPOICMS"), l.TIPOICMS},
                              {QStringLiteral("QTD"), l.QTDEF},
                              {QStringLiteral("CNPJ"), l.CNPJ},
                              {QStringLiteral("IE"), l.IE},
                              {QStringLiteral("UF"), l.UF}});
            ins.Execute();
        }
        tra.Commit();
    } catch (...) {
        tra.Rollback();
        throw;
    }
}

// ---------------------------------------------------------------- quadros

void TClaGerarA1::GravarQuadros(const QString& produto, int i)
{
    // The header is written first, with the informant's own state as destination, and then quadros
    // 1 to 4 in order.
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("1");
    c.Produto = produto;
    c.UFDestino = Ctx.Informante.UF;
    GravaHeader(c);
    GravarQuadro1(produto, i);
    GravarQuadro2(produto);
    GravarQuadro3(produto);
    GravarQuadro4(produto);
}

void TClaGerarA1::GravarQuadro1(const QString& produto, int i)
{
    const TMyReg& r = Ctx.GerarVar.MyReg[size_t(i)];
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA1Q1"));
    q.Novo();
    q[QStringLiteral("PRODUTO")].SetAsString(produto);
    // For gasoline or diesel, QTDEI is written as 0 because their opening stock is carried in
    // QTDAEI.
    const std::pair<const char*, double> valores[] = {
        {"QTDEI", IsGasolinaOuDiesel(produto) ? 0.0 : r.QtdEI},
        {"QTDAEI", r.QtdAEI},
        {"VMEDEI", r.VMedEI},
        {"VBCSTEI", r.VBCSTEI},
        {"QTDENT", r.QtdEnt},
        {"QTDAENT", r.QtdAEnt},
        {"VBCSTENT", r.VBCSTEnt},
        {"QTDCV", r.QtdCV},
        {"QTDACV", r.QtdACV},
        {"QTDTOTDIS", r.QtdTotDis},
        {"QTDATOTDIS", r.QtdATotDis},
        {"VBCSTOTDIS", r.VBCSTotDis},
        {"MEDPOND", r.MedPond},
        {"QTDENTDEV", r.QtdEntDev},
        {"QTDAENTDEV", r.QtdAEntDev},
        {"QTDTOTENT", r.QtdTotEnt},
        {"QTDATOTENT", r.QtdATotEnt},
        {"QTDSAI", r.QtdSai},
        {"QTDASAI", r.QtdASai},
        {"QTDSAIDEV", r.QtdSaiDev},
        {"QTDASAIDEV", r.QtdASaiDev},
        {"QTDTOTSAI", r.QtdTotSai},
        {"QTDATOTSAI", r.QtdATotSai},
        {"QTDPERDA", r.QtdPerda},
        {"QTDAPERDA", r.QtdAPerda},
        {"QTDGANHO", r.QtdGanho},
        {"QTDAGANHO", r.QtdAGanho},
        {"QTDEF", r.QtdEF},
        {"QTDAEF", r.QtdAEF},
        {"VMEDEF", r.VMedEF},
        {"VBCSTEF", r.VBCSTEF},
    };
    for (const auto& [coluna, valor] : valores)
        q[QLatin1String(coluna)].SetAsFloat(valor);
    q.Grava();
}

void TTabelaFornecedores::Grava(TGravadorQuadro& q, const QString& produto) const
{
    // One quadro row per supplier row, in key order, with the shares and closing quantities from
    // ApurarFornecedores.
    for (const TLinhaFornecedor& l : FLinhas) {
        q.Novo();
        q[QStringLiteral("PRODUTO")].SetAsString(produto);
        q[QStringLiteral("CNPJ")].SetAsString(l.CNPJ);
        q[QStringLiteral("IE")].SetAsString(l.IE);
        q[QStringLiteral("UF")].SetAsString(l.UF);
        q[QStringLiteral("TIPOICMS")].SetAsString(l.TIPOICMS);
        q[QStringLiteral("QTDEI")].SetAsFloat(l.QTDEI);
        q[QStringLiteral("QTDENT")].SetAsFloat(l.QTDENT);
        q[QStringLiteral("TOTDISP")].SetAsFloat(l.TOTDISP);
        q[QStringLiteral("PROPORCAO")].SetAsFloat(l.PROPORCAO);
        q[QStringLiteral("QTDEF")].SetAsFloat(l.QTDEF);
        q.Grava();
    }
}

void TClaGerarA1::GravarQuadro2(const QString& produto)
{
    FVTTemp.Grava(Quadro(QStringLiteral("TBA1Q2")), produto);
}

void TClaGerarA1::GravarQuadro3(const QString& produto)
{
    // Lists the same entry lines that feed the supplier table, except that quantities are copied
    // raw, without volume correction or A conversion. Each counterpart is added to FLista, and
    // GravaContrapartes writes them even when VT40 has no columns.
    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    if (vt.Colunas() > 0) {
        TGravadorQuadro& q = Quadro(QStringLiteral("TBA1Q3D"));
        const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
        const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
        const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
        const int cBCST = vt.ColunaObrigatoria(QStringLiteral("VLRBCST"));
        const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
        const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
        const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
        // line columns copied as they are: (line, quadro)
        const std::pair<int, QString> copias[] = {
            {vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO")), QStringLiteral("DTEMISSAO")},
            {vt.ColunaObrigatoria(QStringLiteral("MODELO")), QStringLiteral("MODELO")},
            {vt.ColunaObrigatoria(QStringLiteral("SERIE")), QStringLiteral("SERIE")},
            {vt.ColunaObrigatoria(QStringLiteral("NUMNF")), QStringLiteral("NUMNF")},
            {cCFOP, QStringLiteral("CFOP")},
            {cProduto, QStringLiteral("PRODNF")},
        };
        const std::pair<int, QString> numeros[] = {
            {vt.ColunaObrigatoria(QStringLiteral("QTD")), QStringLiteral("QTD")},
            {vt.ColunaObrigatoria(QStringLiteral("QTDGASA")), QStringLiteral("QTDGASA")},
            {cBCST, QStringLiteral("VLRBCST")},
            {vt.ColunaObrigatoria(QStringLiteral("TABALIQ")), QStringLiteral("ALIQICMS")},
            {vt.ColunaObrigatoria(QStringLiteral("VLRICMSST")), QStringLiteral("VLRICMSST")},
        };
        TGrupoProdutoNF grupo(vt, cProduto);
        for (int l = 0; l < vt.Count(); ++l) {
            if (grupo(l) != produto)
                continue;
            const int cfop = CFOPNumerico(vt.AsString(l, cCFOP));
            if (!IsCFOPEntrada(cfop) || !(vt.AsFloat(l, cBCST) > 0) || vt.AsString(l, cMes) != Ctx.GerarVar.MesAno
                || IsCFOPDevolucaoEntrada(cfop))
                continue;
            const QString cnpj = Trim(vt.AsString(l, cCNPJ));
            const QString ie = Trim(vt.AsString(l, cIE));
            const QString uf = Trim(vt.AsString(l, cUF));
            FLista.Add(cnpj, ie, uf);
            q.Novo();
            q[QStringLiteral("CNPJ")].SetAsString(cnpj);
            q[QStringLiteral("IE")].SetAsString(ie);
            q[QStringLiteral("UF")].SetAsString(uf);
            // CNPJ, IE and UF are joined without a separator.
            q[QStringLiteral("CNPJIEUF")].SetAsString(cnpj + ie + uf);
            for (const auto& [coluna, nome] : copias) {
                // Columns defined with type 'D' are copied as dates; every other column is copied
                // as its text.
                if (vt.DefColuna(coluna).Tipo == 'D')
                    q[nome].SetAsDate(vt.AsDate(l, coluna));
                else
                    q[nome].SetAsString(vt.AsString(l, coluna));
            }
            q[QStringLiteral("PRODUTO")].SetAsString(produto);
            for (const auto& [coluna, nome] : numeros)
                q[nome].SetAsFloat(vt.AsFloat(l, coluna));
            q.Grava();
        }
    }
    GravaContrapartes(QStringLiteral("TBA1Q3H"), produto);
}

void TClaGerarA1::GravarLinhaQuadro4(const QString& produto, const QString& uf, const QString& tipo, double qtd,
                                     double qtdGasA, double icmsDev)
{
    // Lines whose combined quantity is not positive are not written.
    if (!(qtd + qtdGasA > 0))
        return;
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA1Q4"));
    q.Novo();
    q[QStringLiteral("PRODUTO")].SetAsString(produto);
    q[QStringLiteral("UF")].SetAsString(uf);
    q[QStringLiteral("TIPO")].SetAsString(tipo);
    q[QStringLiteral("QTD")].SetAsFloat(qtd);
    q[QStringLiteral("QTDGASA")].SetAsFloat(qtdGasA);
    q[QStringLiteral("ICMSDEV")].SetAsFloat(icmsDev);
    q.Grava();
}

void TClaGerarA1::GravarQuadro4(const QString& produto)
{
    // A product without a fixed index writes no quadro 4.
    const int p = IndiceProdutoFixo(produto);
    if (p < 0)
        return;
    const TGerarVar& g = Ctx.GerarVar;
    for (const TMyRegSaiUF& e : g.MyRegSaiUF) {
        // The informant's own state gets three rows, TRA, CON and OUT, taken from the type totals.
        if (e.UF == Ctx.Informante.UF) {
            const TRegSaiTipo& s = g.SaiTipo[size_t(p)];
            const std::pair<const char*, const TQtdPartes*> tipos[] = {{"TRA", &s.TRA}, {"CON", &s.CON}, {"OUT", &s.OUT}};
            for (const auto& [tipo, partes] : tipos)
                GravarLinhaQuadro4(produto, e.UF, QLatin1String(tipo), partes->Qtd, partes->QtdA, 0);
            continue;
        }
        const TRegProd& r = e.Produtos[size_t(p)];
        // Other states get one row with no type, net of entry returns: Qtd 100 with QtdEntDev 30
        // writes 70.
        GravarLinhaQuadro4(produto, e.UF, QString(), r.Qtd - r.QtdEntDev, r.QtdA - r.QtdAEntDev, r.IcmsDev);
    }
}
