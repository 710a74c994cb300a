/*
 * Builds annex I-M, one instance per product with movement. CalcularEstoques fills each MyReg's
 * opening stock, losses, gains, correction, totals, weighted mean and closing stock;
 * AcumularOperacoesClientes adds the month's client operations. Then, for each product,
 * MontarFornecedores walks its lines of the month's VT45 copy into supplier rows and exit
 * accumulators. ApurarFornecedores spreads the closing stock over those suppliers, and the quadros
 * and the closing stock are written. The VT45 copy and its grouping by product live in FNotasMes
 * and FLinhasProduto, dropped by Esquece at the start and end of Execute; FVTTemp holds one
 * product's supplier rows at a time.
 */
#include "QNGerarA1M.h"

#include "QNAcumuladores.h"
#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNClaVal.h"
#include "QNGetEstM.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNNotasMesM.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The weight of the biodiesel added to diesel in the ICMS of part B.
constexpr double PesoBiodiesel = 0.3333;

// Only diesel weighs part B by PesoBiodiesel; every other product counts it at 1.
double PesoB(const QString& produto) { return produto == QLatin1String("DSL") ? PesoBiodiesel : 1; }

} // namespace

TClaGerarA1M::TClaGerarA1M(TContextoGeracao& ctx) : TGeradorAnexo(ctx) { DescartaCancelada = true; }

TClaGerarA1M::~TClaGerarA1M() = default;

void TClaGerarA1M::Esquece()
{
    // Dropping the copy and setting FSeparadas false makes the next LinhasProduto regroup from a
    // fresh VT45.
    FNotasMes.reset();
    FLinhasProduto.clear();
    FSeparadas = false;
}

const TTabelaNF& TClaGerarA1M::VT45() { return NotasMesM(Ctx, FNotasMes).VT45(); }

const std::vector<int>& TClaGerarA1M::LinhasProduto(const QString& produto)
{
    // The first call groups every line of the run's month by the ANP group of its product code, in
    // ascending line order; later calls only look up.
    if (!FSeparadas) {
        const TTabelaNF& t = VT45();
        const int cMes = t.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
        const int cProduto = t.ColunaObrigatoria(QStringLiteral("PRODUTO"));
        QHash<QString, QString> grupos;  // by ANP code
        for (int l = 0; l < t.Count(); ++l) {
            // Lines of other MESANOAPU months are never grouped, so no step below sees them.
            if (t.AsString(l, cMes) != Ctx.GerarVar.MesAno)
                continue;
            const QString codigo = t.AsString(l, cProduto);
            auto g = grupos.constFind(codigo);
            // GetGrupoProdutoANP is asked once per distinct code; grupos keeps its answer.
            if (g == grupos.cend())
                g = grupos.insert(codigo, GetGrupoProdutoANP(codigo));
            FLinhasProduto[*g].push_back(l);
        }
        FSeparadas = true;
    }
    static const std::vector<int> nenhuma;
    const auto it = FLinhasProduto.constFind(produto);
    // A product without lines gets a static empty vector; the reference returned stays valid until
    // Esquece clears the grouping.
    return it == FLinhasProduto.cend() ? nenhuma : *it;
}

void TClaGerarA1M::Execute()
{
    Esquece();
    // Esquece runs on every exit, a cancel's break included, so no cached copy outlives Execute.
    const auto fim = qScopeGuard([this] { Esquece(); });
    FVTTemp.Clear();
    // Both passes cover every product before any instance: the movement test below reads QtdEI,
    // set by CalcularEstoques, and QtdOpeCli, set by AcumularOperacoesClientes.
    CalcularEstoques();
    AcumularOperacoesClientes();
    TGerarVar& g = Ctx.GerarVar;
    for (int i = 0; i < int(g.MyReg.size()) && !Cancelado(); ++i) {
        const TMyReg& r = g.MyReg[size_t(i)];
        const QString produto = r.Produto;
        if (produto.isEmpty() || !TClaGerarA1::GeraProduto(produto, g.MesAno))
            continue;
        // A product with no entries, exits, client operations or opening stock gets no instance.
        if (!(r.QtdEnt > 0 || r.QtdSai > 0 || r.QtdOpeCli > 0 || r.QtdEI > 0))
            continue;
        TInstanciaAnexo instancia(*this);
        FVTTemp.Clear();
        ApurarFornecedores(produto, i);
        // A cancel seen during the supplier pass stops before any quadro of the instance under way
        // is written.
        if (Cancelado())
            break;
        GravarQuadros(produto, i);
        GravarEstoqueFinal(produto, i);
    }
    FVTTemp.Clear();
}

// Reads the first TBVAREST row of the month for the code: PERDAGANHO P makes its QTD a loss,
// anything else a gain. A positive quantity is split into parts A and B by CalcQtdABSigla at the
// run's end date and added to the accumulators, so calls for two codes sum into the same fields;
// zero or negative quantities add nothing.
void TClaGerarA1M::LerPerdaGanho(const QString& codigo, double& perda, double& perdaA, double& perdaB, double& ganho,
                                 double& ganhoA, double& ganhoB)
{
    FQry.Open(QStringLiteral("SELECT PERDAGANHO, QTD FROM TBVAREST WHERE MESANO = :MES AND PRODUTO = :PRODUTO"),
              {{QStringLiteral("MES"), Ctx.GerarVar.MesAno}, {QStringLiteral("PRODUTO"), codigo}});
    double p = 0, ga = 0;
    if (!FQry.IsEmpty())
        (FQry.Fields(0).AsString() == QLatin1String("P") ? p : ga) = FQry.Fields(1).AsFloat();
    FQry.Close();
    const auto soma = [&](double q, double& t, double& ta, double& tb) {
        if (!(q > 0))
            return;
        double a = 0, b = 0;
        TClaVal::CalcQtdABSigla(codigo, Ctx.GerarVar.DataFim, q, a, b, &Ctx.Tab());
        t += q;
        ta += a;
        tb += b;
    };
    soma(p, perda, perdaA, perdaB);
    soma(ga, ganho, ganhoA, ganhoB);
}

void TClaGerarA1M::CalcularEstoques()
{
    TGerarVar& g = Ctx.GerarVar;
    for (size_t i = 0; i < g.MyReg.size(); ++i) {
        TMyReg& r = g.MyReg[i];
        if (r.Produto.isEmpty())
            continue;
        // EstIni is indexed like MyReg, so entry i is this product's opening stock.
        const TRegEstIni& e = g.EstIni[i];
        r.QtdEI = e.Qtd;
        r.QtdAEI = e.QtdA;
        r.QtdBEI = e.QtdB;
        r.QtdEITransf = e.QtdTransf;
        r.VBCSTEI = e.VlrBCST;
        r.VIAEI = e.VlrIcmsA;
        r.VIBEI = e.VlrIcmsB;

        const QString& p = r.Produto;
        r.QtdPerda = r.QtdAPerda = r.QtdBPerda = r.QtdGanho = r.QtdAGanho = r.QtdBGanho = 0;
        const QString segundo = TClaGetEstM::SegundoCodigo(p);
        // Losses and gains are read only for products with a second code or for DSM and GSV,
        // adding both codes' rows; without a second code the B parts are zeroed afterwards.
        if (!segundo.isEmpty() || p == QLatin1String("DSM") || p == QLatin1String("GSV")) {
            for (const QString& c : {p, segundo})
                if (!c.isEmpty())
                    LerPerdaGanho(c, r.QtdPerda, r.QtdAPerda, r.QtdBPerda, r.QtdGanho, r.QtdAGanho, r.QtdBGanho);
            if (segundo.isEmpty()) {
                r.QtdBPerda = 0;
                r.QtdBGanho = 0;
            }
        }

        r.QtdCV = r.QtdACV = r.QtdBCV = 0;
        // No correction for IMP informants; otherwise it is computed separately for the total, A
        // and B of the reference entries.
        if (Ctx.Informante.Categoria != QLatin1String("IMP")) {
            r.QtdCV = GetQtdCorrecaoFCV(Ctx, p, r.QtdEntRef);
            r.QtdACV = GetQtdCorrecaoFCV(Ctx, p, r.QtdAEntRef);
            r.QtdBCV = GetQtdCorrecaoFCV(Ctx, p, r.QtdBEntRef);
        }
        r.VIACV = r.VIBCV = 0;

        r.QtdTotDis = r.QtdEI + r.QtdEnt + r.QtdCV;
        r.QtdATotDis = r.QtdAEI + r.QtdAEnt + r.QtdACV;
        r.QtdBTotDis = r.QtdBEI + r.QtdBEnt + r.QtdBCV;
        r.VIATotDis = r.VIAEI + r.VIAEnt + r.VIACV;
        r.VIBTotDis = r.VIBEI + r.VIBEnt + r.VIBCV;

        r.QtdTotEnt = r.QtdTotDis + r.QtdEntDev;
        r.QtdATotEnt = r.QtdATotDis + r.QtdAEntDev;
        r.QtdBTotEnt = r.QtdBTotDis + r.QtdBEntDev;
        r.VIATotEnt = r.VIATotDis + r.VIAEntDev;
        r.VIBTotEnt = r.VIBTotDis + r.VIBEntDev;
        r.QtdTotSai = r.QtdSai + r.QtdSaiDev;
        r.QtdATotSai = r.QtdASai + r.QtdASaiDev;
        r.QtdBTotSai = r.QtdBSai + r.QtdBSaiDev;
        r.VIATotSai = r.VIASai + r.VIASaiDev;
        r.VIBTotSai = r.VIBSai + r.VIBSaiDev;

        r.MedPond = 0;
        // The mean leaves the correction out of the quantity. Worked: VIATotDis 1000, QtdATotDis
        // 520 and QtdACV 20 give 1000 / 500 = 2; a zero divisor leaves it 0, and every loss, gain
        // and closing ICMS below with it.
        if (r.QtdATotDis - r.QtdACV != 0)
            r.MedPond = r.VIATotDis / (r.QtdATotDis - r.QtdACV);
        // Kept as an absolute value, so a negative ratio turns positive.
        r.MedPond = Arredonda(6, true, std::fabs(r.MedPond));

        // Worked: QtdBPerda 30 at MedPond 2 gives 30 × 2 × 0.3333 = 19.998 for DSL and 60 for
        // other products.
        const double pesoB = PesoB(p);
        r.VIAPerda = r.VIBPerda = r.VIAGanho = r.VIBGanho = 0;
        if (r.QtdPerda > 0) {
            r.VIAPerda = r.QtdAPerda * r.MedPond;
            r.VIBPerda = r.QtdBPerda * r.MedPond * pesoB;
        }
        if (r.QtdGanho > 0) {
            r.VIAGanho = r.QtdAGanho * r.MedPond;
            r.VIBGanho = r.QtdBGanho * r.MedPond * pesoB;
        }

        // Opening plus entries, entry returns and correction, less exits, exit returns and losses,
        // plus gains; the A and B parts alike, each priced at MedPond.
        r.QtdEF = r.QtdEI + r.QtdEnt + r.QtdEntDev + r.QtdCV - (r.QtdSai + r.QtdSaiDev) - r.QtdPerda + r.QtdGanho;
        r.QtdAEF = r.QtdAEI + r.QtdAEnt + r.QtdAEntDev + r.QtdACV - (r.QtdASai + r.QtdASaiDev) - r.QtdAPerda
                   + r.QtdAGanho;
        r.QtdBEF = r.QtdBEI + r.QtdBEnt + r.QtdBEntDev + r.QtdBCV - (r.QtdBSai + r.QtdBSaiDev) - r.QtdBPerda
                   + r.QtdBGanho;
        r.VIAEF = r.QtdAEF * r.MedPond;
        r.VIBEF = r.QtdBEF * r.MedPond * pesoB;
    }
}

void TClaGerarA1M::AcumularOperacoesClientes()
{
    TGerarVar& g = Ctx.GerarVar;
    FQry.Open(QStringLiteral("SELECT PRODUTO, UF, UFDEST, QTD, QTDA, QTDB, VLRICMSA, VLRICMSB FROM TBOCM "
                             "WHERE MESANO = :MES"),
              {{QStringLiteral("MES"), g.MesAno}});
    // Each TBOCM row of the month is taken off the origin state and added to the destination
    // state; when the destination is the informant's state it is also added by origin.
    for (; !FQry.Eof(); FQry.Next()) {
        const QString produto = FQry.Fields(0).AsString();
        const QString uf = FQry.Fields(1).AsString();
        const QString ufDest = FQry.Fields(2).AsString();
        const double qtd = FQry.Fields(3).AsFloat();
        const double qtdA = FQry.Fields(4).AsFloat();
        const double qtdB = FQry.Fields(5).AsFloat();
        AcumulaOCSubUF(g, uf, produto, qtd, qtdA, qtdB, FQry.Fields(6).AsFloat(), FQry.Fields(7).AsFloat());
        AcumulaOCAddUF(g, ufDest, produto, qtd, qtdA, qtdB);
        if (ufDest == Ctx.Informante.UF)
            AcumulaOCAddUFOrigem(g, uf, produto, qtd, qtdA, qtdB);
        // Every MyReg of the product gets qtd plus qtdA, which lets Execute's movement test admit
        // a product moved only by client operations.
        for (TMyReg& r : g.MyReg)
            if (r.Produto == produto)
                r.QtdOpeCli += qtd + qtdA;
    }
    FQry.Close();
}

void TClaGerarA1M::MontarFornecedores(const QString& produto)
{
    TGerarVar& g = Ctx.GerarVar;
    FVTTemp.Semeia(g.RegEstFornec, produto);

    const QString propria = Ctx.Informante.UF;
    const bool informanteDIS = Ctx.Informante.Categoria == QLatin1String("DIS");
    const bool gd = IsGasolinaOuDiesel(produto);
    const bool corrige = Ctx.Informante.Categoria != QLatin1String("IMP") && IsProdutoFCV(produto);
    // the correction of a quantity is this factor times it
    const double fatorCV = corrige ? GetQtdCorrecaoFCV(Ctx, produto, 1) : 0;
    const TTabelaNF& t = VT45();
    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    const int cProduto = col("PRODUTO"), cCFOP = col("CFOP"), cCNPJ = col("CNPJ"), cIE = col("IE"), cUF = col("UF"),
              cUFConsumo = col("UFCONSUMO"), cQtd = col("QTD"), cQtdA = col("QTDA"), cQtdB = col("QTDB"),
              cAliq = col("ALIQADREM"), cIcmsA = col("VLRICMSA"), cInfIcms = col("INFICMS");
    // the trimmed keys of the supplier rows, row by row
    using TChave = std::array<QString, 4>;
    // chaves runs parallel to FVTTemp.Linhas(), index for index, so a match found here addresses
    // the same row there.
    std::vector<TChave> chaves;
    for (const TLinhaFornecedor& e : FVTTemp.Linhas())
        chaves.push_back({Trim(e.CNPJ), Trim(e.IE), Trim(e.UF), e.TIPOICMS});
    for (const int l : LinhasProduto(produto)) {
        if (Cancelado())
            break;
        const QString prodNF = t.AsString(l, cProduto);
        const int cfop = CFOPNumerico(t.AsString(l, cCFOP));
        const QString cnpj = Trim(t.AsString(l, cCNPJ));
        const QString ie = Trim(t.AsString(l, cIE));
        const QString uf = Trim(t.AsString(l, cUF));
        const QString categoria = g.ListaForCli->GetCategoria(cnpj, ie, uf);
        // For CFOP 6667 the state of consumption is the destination; otherwise the counterpart's
        // state.
        const QString destino = cfop == 6667 ? Trim(t.AsString(l, cUFConsumo)) : uf;
        // A sale counts as to a consumer only between two DIS parties.
        const bool consumidor = informanteDIS && categoria == QLatin1String("DIS");
        double qtd = t.AsFloat(l, cQtd);
        double qtdA = t.AsFloat(l, cQtdA);
        double qtdB = t.AsFloat(l, cQtdB);
        // Only lines whose counterpart is a producer are corrected.
        if (corrige && IsCategoriaProdutor(categoria)) {
            qtd += fatorCV * qtd;
            qtdA += fatorCV * qtdA;
            qtdB += fatorCV * qtdB;
        }
        const bool gasolinaA = prodNF == QLatin1String("320101001") || prodNF == QLatin1String("320101002");
        // Part B ICMS is the ad rem rate times QtdB, weighted 0.3333 unless the line has one of
        // the two gasoline A codes: rate 1.2 and QtdB 100 give 39.996.
        const double icmsB = t.AsFloat(l, cAliq) * qtdB * (gasolinaA ? 1 : PesoBiodiesel);
        const double icmsA = t.AsFloat(l, cIcmsA);

        if (IsCFOPEntrada(cfop)) {
            // Entry returns never reach the supplier rows: the listed interstate CFOPs count by
            // destination state, 1208 and 1209 as negative transfer exits, the rest as negative
            // CON or OUT exits.
            if (IsCFOPDevolucaoEntrada(cfop)) {
                if (cfop == 2208 || cfop == 2209 || cfop == 2660 || cfop == 2661 || cfop == 2662)
                    AcumulaEntradaDevolucaoUF(g, destino, produto, qtd, qtdA, qtdB, icmsA, icmsB);
                else if (cfop == 1208 || cfop == 1209)
                    AcumulaSaidaTipo(g, QStringLiteral("TRA"), produto, -qtd, -qtdA, -qtdB);
                else
                    AcumulaSaidaTipo(g, consumidor ? QStringLiteral("CON") : QStringLiteral("OUT"), produto, -qtd,
                                     -qtdA, -qtdB);
                continue;
            }
            // Suppliers are split by whether the line carries ICMS: TIPOICMS 1 when INFICMS is
            // non-zero.
            const QString tipo = t.AsFloat(l, cInfIcms) != 0 ? QStringLiteral("1") : QStringLiteral("0");
            // whole keys: a registration that begins another's is another supplier
            auto& linhas = FVTTemp.Linhas();
            const auto it = std::find_if(chaves.begin(), chaves.end(), [&](const TChave& k) {
                return k[0] == cnpj && k[1] == ie && k[2] == uf && k[3] == tipo;
            });
            TLinhaFornecedor* f = it != chaves.end() ? &linhas[size_t(it - chaves.begin())] : nullptr;
            if (!f) {
                TLinhaFornecedor nova;
                nova.CNPJ = cnpj;
                nova.IE = ie;
                nova.UF = uf;
                nova.TIPOICMS = tipo;
                f = &FVTTemp.Insere(nova);
                // The key goes in at the index Insere gave the new row, keeping chaves parallel to
                // the rows.
                chaves.insert(chaves.begin() + (f - linhas.data()), {cnpj, ie, uf, tipo});
            }
            // Gasoline and diesel count only part A.
            f->QTDENT += gd ? qtdA : qtd;
            if (cfop == 1659 || cfop == 2659)
                f->QTDENTTRA += gd ? t.AsFloat(l, cQtdA) : t.AsFloat(l, cQtd);
            continue;
        }
        if (IsCFOPDevolucaoSaida(cfop)) {
            AcumulaSaidaDevolucaoUF(g, destino, produto, qtd, qtdA, qtdB);
        } else if (cfop == 5667) {
            AcumulaSaidaTipo(g, QStringLiteral("OUT"), produto, qtd, qtdA, qtdB);
        } else {
            // CFOPs 7000 to 7127 count under EX instead of a state; exits within the informant's
            // state are also counted by type.
            AcumulaSaidaUF(g, cfop >= 7000 && cfop <= 7127 ? QStringLiteral("EX") : destino, produto, qtd, qtdA, qtdB,
                           icmsA, icmsB);
            if (destino == propria) {
                const QString tipo = IsCFOPTransferencia(cfop) ? QStringLiteral("TRA")
                                     : consumidor              ? QStringLiteral("CON")
                                                               : QStringLiteral("OUT");
                AcumulaSaidaTipo(g, tipo, produto, qtd, qtdA, qtdB);
            }
        }
    }
    FVTTemp.RemoveVazias();
}

void TClaGerarA1M::ApurarFornecedores(const QString& produto, int i)
{
    MontarFornecedores(produto);
    if (Cancelado())
        return;
    FVTTemp.CalcularProporcoes();

    const TMyReg& r = Ctx.GerarVar.MyReg[size_t(i)];
    auto& linhas = FVTTemp.Linhas();
    double ei = 0, ent = 0;
    // RetiraPequenos hands back in ei and ent the opening and entry quantities it takes out; they
    // go to the first row with the largest PROPORCAO, and the proportions are recomputed with
    // them.
    FVTTemp.RetiraPequenos(r.QtdEITransf > 0, ei, ent);
    if (!linhas.empty() && (ei > 0 || ent > 0)) {
        // the first of the largest shares; with none above 0, the first row
        auto maior = linhas.begin();
        for (auto it = linhas.begin(); it != linhas.end(); ++it)
            if (it->PROPORCAO > maior->PROPORCAO)
                maior = it;
        maior->QTDEI += ei;
        maior->QTDENT += ent;
    }
    FVTTemp.CalcularProporcoes();

    // Gasoline and diesel spread the A-part closing stock, other products the whole.
    const double fim = IsGasolinaOuDiesel(produto) ? r.QtdAEF : r.QtdEF;
    if (linhas.empty())
        linhas.push_back(TLinhaFornecedor {});
    double soma = 0;
    for (TLinhaFornecedor& l : linhas) {
        l.QTDEF = Arredonda(3, false, l.PROPORCAO / 100 * fim);
        soma += l.QTDEF;
    }
    // the rows add up to the closing stock; the difference rounded alike on
    // both sides of 0
    const double diferenca = soma - fim;
    // The rounding difference lands on the first row so the rows sum to fim; rounding the
    // magnitude moves the first row by the same amount for a shortfall or an excess of equal size.
    linhas.front().QTDEF -= std::copysign(Arredonda(3, false, std::fabs(diferenca)), diferenca);
}

void TClaGerarA1M::GravarQuadros(const QString& produto, int i)
{
    GravaHeader({.Anexo = QStringLiteral("1M"), .Produto = produto, .UFDestino = Ctx.Informante.UF});

    const TMyReg& r = Ctx.GerarVar.MyReg[size_t(i)];
    TGravadorQuadro& q1 = Quadro(QStringLiteral("TBA1MQ1"));
    q1.Novo();
    q1[QStringLiteral("PRODUTO")].SetAsString(produto);
    const std::pair<const char*, double> totais[] = {
        {"QTDEI", r.QtdEI},         {"QTDAEI", r.QtdAEI},         {"QTDBEI", r.QtdBEI},
        {"VIAEI", r.VIAEI},         {"VIBEI", r.VIBEI},           {"QTDENT", r.QtdEnt},
        {"QTDAENT", r.QtdAEnt},     {"QTDBENT", r.QtdBEnt},       {"VIAENT", r.VIAEnt},
        {"VIBENT", r.VIBEnt},       {"QTDCV", r.QtdCV},           {"QTDACV", r.QtdACV},
        {"QTDBCV", r.QtdBCV},       {"VIACV", r.VIACV},           {"VIBCV", r.VIBCV},
        {"QTDTOTDIS", r.QtdTotDis}, {"QTDATOTDIS", r.QtdATotDis}, {"QTDBTOTDIS", r.QtdBTotDis},
        {"VIATOTDIS", r.VIATotDis}, {"VIBTOTDIS", r.VIBTotDis},   {"MEDPOND", r.MedPond},
        {"QTDENTDEV", r.QtdEntDev}, {"QTDAENTDEV", r.QtdAEntDev}, {"QTDBENTDEV", r.QtdBEntDev},
        {"VIAENTDEV", r.VIAEntDev}, {"VIBENTDEV", r.VIBEntDev},   {"QTDTOTENT", r.QtdTotEnt},
        {"QTDATOTENT", r.QtdATotEnt}, {"QTDBTOTENT", r.QtdBTotEnt}, {"VIATOTENT", r.VIATotEnt},
        {"VIBTOTENT", r.VIBTotEnt}, {"QTDSAI", r.QtdSai},         {"QTDASAI", r.QtdASai},
        {"QTDBSAI", r.QtdBSai},     {"VIASAI", r.VIASai},         {"VIBSAI", r.VIBSai},
        {"QTDSAIDEV", r.QtdSaiDev}, {"QTDASAIDEV", r.QtdASaiDev}, {"QTDBSAIDEV", r.QtdBSaiDev},
        {"VIASAIDEV", r.VIASaiDev}, {"VIBSAIDEV", r.VIBSaiDev},   {"QTDTOTSAI", r.QtdTotSai},
        {"QTDATOTSAI", r.QtdATotSai}, {"QTDBTOTSAI", r.QtdBTotSai}, {"VIATOTSAI", r.VIATotSai},
        {"VIBTOTSAI", r.VIBTotSai}, {"QTDPERDA", r.QtdPerda},     {"QTDAPERDA", r.QtdAPerda},
        {"QTDBPERDA", r.QtdBPerda}, {"VIAPERDA", r.VIAPerda},     {"VIBPERDA", r.VIBPerda},
        {"QTDGANHO", r.QtdGanho},   {"QTDAGANHO", r.QtdAGanho},   {"QTDBGANHO", r.QtdBGanho},
        {"VIAGANHO", r.VIAGanho},   {"VIBGANHO", r.VIBGanho},     {"QTDEF", r.QtdEF},
        {"QTDAEF", r.QtdAEF},       {"QTDBEF", r.QtdBEF},         {"VIAEF", r.VIAEF},
        {"VIBEF", r.VIBEF},
    };
    for (const auto& [coluna, valor] : totais)
        q1[QLatin1String(coluna)].SetAsFloat(valor);
    q1.Grava();

    FVTTemp.Grava(Quadro(QStringLiteral("TBA1MQ2")), produto);
    GravarQuadro3(produto);
    GravarQuadro4(produto);
}

void TClaGerarA1M::GravarQuadro3(const QString& produto)
{
    const TTabelaNF& t = VT45();
    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    const int cProduto = col("PRODUTO"), cCFOP = col("CFOP"), cCNPJ = col("CNPJ"), cIE = col("IE"), cUF = col("UF");
    TGravadorQuadro& d = Quadro(QStringLiteral("TBA1MQ3D"));
    const auto campo = [&d](const char* nome) { return &d[QLatin1String(nome)]; };
    // The field pointers are looked up once and reused for every detail row.
    TCampo *const dCNPJ = campo("CNPJ"), *const dIE = campo("IE"), *const dUF = campo("UF"),
                  *const dCNPJIEUF = campo("CNPJIEUF"), *const dProdNF = campo("PRODNF"),
                  *const dProduto = campo("PRODUTO"), *const dCFOP = campo("CFOP");
    // copied as the line holds them
    std::vector<std::pair<int, TCampo*>> copias;
    for (const char* c : {"DTEMISSAO", "MODELO", "SERIE", "NUMNF", "QTD", "QTDA", "QTDB", "ALIQADREM", "VLRICMSA",
                          "VLRICMSB"})
        copias.emplace_back(col(c), campo(c));
    for (const int l : LinhasProduto(produto)) {
        const QString cfop = t.AsString(l, cCFOP);
        const int nCFOP = CFOPNumerico(cfop);
        // Only entry lines that are not returns become detail rows, the same lines
        // MontarFornecedores turns into supplier rows.
        if (!IsCFOPEntrada(nCFOP) || IsCFOPDevolucaoEntrada(nCFOP))
            continue;
        const QString cnpj = Trim(t.AsString(l, cCNPJ));
        const QString ie = Trim(t.AsString(l, cIE));
        const QString uf = Trim(t.AsString(l, cUF));
        d.Novo();
        dCNPJ->SetAsString(cnpj);
        dIE->SetAsString(ie);
        dUF->SetAsString(uf);
        dCNPJIEUF->SetAsString(cnpj + ie + uf);
        dProdNF->SetAsString(t.AsString(l, cProduto));
        dProduto->SetAsString(produto);
        dCFOP->SetAsString(cfop);
        for (const auto& [coluna, destino] : copias)
            destino->SetValue(ValorNF(t, l, coluna));
        d.Grava();
        // FLista collects the counterpart of each row written, before the header quadro TBA1MQ3H.
        FLista.Add(cnpj, ie, uf);
    }
    GravaContrapartes(QStringLiteral("TBA1MQ3H"), produto);
}

void TClaGerarA1M::GravarQuadro4(const QString& produto)
{
    const int k = IndiceProdutoFixo(produto);
    // Only these five products, and only with a fixed index, get quadro 4.
    if (!TextoEm(produto, {"DSL", "DSM", "GSL", "GSP", "GSV"}) || k < 0)
        return;
    const TGerarVar& g = Ctx.GerarVar;
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA1MQ4"));
    const auto linha = [&](const QString& uf, double qtd, double qtdA) {
        // Rows whose quantity plus part A is not positive are skipped.
        if (!(qtd + qtdA > 0))
            return;
        q.Novo();
        q[QStringLiteral("PRODUTO")].SetAsString(produto);
        q[QStringLiteral("UF")].SetAsString(uf);
        q[QStringLiteral("QTD")].SetAsFloat(qtd);
        q[QStringLiteral("QTDA")].SetAsFloat(qtdA);
        q.Grava();
    };
    const QString& propria = Ctx.Informante.UF;
    for (const TMyRegSaiUF& s : g.MyRegSaiUF) {
        // Other states report exits less entry returns; the informant's state reports three rows
        // (transfer, consumer and other) from SaiTipo.
        if (s.UF != propria) {
            const TRegProd& p = s.Produtos[size_t(k)];
            linha(s.UF, p.Qtd - p.QtdEntDev, p.QtdA - p.QtdAEntDev);
            continue;
        }
        const TRegSaiTipo& t = g.SaiTipo[size_t(k)];
        for (const TQtdPartes* partes : {&t.TRA, &t.CON, &t.OUT})
            linha(propria, partes->Qtd, partes->QtdA);
    }
}

void TClaGerarA1M::GravarEstoqueFinal(const QString& produto, int i)
{
    const TMyReg& r = Ctx.GerarVar.MyReg[size_t(i)];
    const QDate dia = QDateFromDateTime(Ctx.GerarVar.DataFim);
    // Replaces the product's closing stock for the run's end day by deleting and then inserting,
    // so rerunning the month leaves one set of rows. TBEST holds the A-part quantity with ICMS A
    // plus B; TBESTFO holds one row per supplier with its QTDEF.
    GravaNoInformante([&](TFBSQL& cmd) {
        const TListaParams chave {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DIA"), dia}};
        cmd.Execute(QStringLiteral("DELETE FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DIA"), chave);
        cmd.Execute(QStringLiteral("INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD, VLRBCST, QTDTRANSF, ALIQMEDIA, VLRICMS) "
                                   "VALUES (:PRODUTO, :DIA, :QTD, :VLRBCST, 0, 0, :VLRICMS)"),
                    {{QStringLiteral("PRODUTO"), produto},
                     {QStringLiteral("DIA"), dia},
                     {QStringLiteral("QTD"), r.QtdAEF},
                     {QStringLiteral("VLRBCST"), r.VBCSTEF},
                     {QStringLiteral("VLRICMS"), r.VIAEF + r.VIBEF}});
        cmd.Execute(QStringLiteral("DELETE FROM TBESTFO WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DIA"), chave);
        for (const TLinhaFornecedor& l : FVTTemp.Linhas())
            cmd.Execute(QStringLiteral("INSERT INTO TBESTFO (PRODUTO, DTESTOQUE, TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, "
                                       "UFFORNEC) VALUES (:PRODUTO, :DIA, :TIPOICMS, :QTD, :CNPJ, :IE, :UF)"),
                        {{QStringLiteral("PRODUTO"), produto},
                         {QStringLiteral("DIA"), dia},
                         {QStringLiteral("TIPOICMS"), l.TIPOICMS},
                         {QStringLiteral("QTD"), l.QTDEF},
                         {QStringLiteral("CNPJ"), l.CNPJ},
                         {QStringLiteral("IE"), l.IE},
                         {QStringLiteral("UF"), l.UF}});
    });
}
