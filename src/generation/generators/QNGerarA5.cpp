/*
 * Builds annex 5 for B00 and AEA up to their cutoff months. It sums the month's register-40
 * biofuel purchases per supplier, reads the product's suppliers from TBA1Q2, and for each state of
 * origin writes instances whose quadro 1 holds purchases from that state and whose quadro 2 holds
 * TBOCPR operations. For each supplier, state and destination, GerarProduto clears FY and the two
 * totals, fills FY through CalcularQuadro1A5 and CalcularQuadro2A5, and then calls
 * GravarInstancia, which writes the header, quadro 23, both parts of quadro 4 and quadro 5.
 * TotaisA3[1] and TotaisA3[3] in the shared GerarVar serve as the accumulators. SelRegRefBase and
 * SelRegForCli carry the parties into the header and quadro 23.
 */
#include "QNGerarA5.h"

#include "QNClaNF.h"
#include "QNGerarA4.h"
#include "QNMesAno.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TClaEncherCTB.h"
#include "TFBQuery.h"

#include <array>
#include <cmath>

namespace {

QString Mistura(const QString& produto)
{
    // Any product other than B00 maps to GSL, so AEA reads the GSL suppliers.
    return produto == QLatin1String("B00") ? QStringLiteral("DSL") : QStringLiteral("GSL");
}

bool Em(const QString& texto, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (texto == QLatin1String(s))
            return true;
    return false;
}

// Negative values are written as 0.
double NaoNegativo(double v) { return v < 0 ? 0 : v; }

// Shared tail of the TBOCPR queries; rows with QTD of 0 or less are left out of both the count and
// quadro 2.
const QString SqlOperacoesPR = QStringLiteral("FROM TBOCPR WHERE UFORIGEM = :UFORIGEM AND UFEMITENTE = :UFEMITENTE "
                                              "AND PRODUTO = :PRODUTO AND QTD > 0 AND MESANO = :MES");

} // namespace

TClaGerarA5::TClaGerarA5(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

void TClaGerarA5::Execute()
{
    const QString& mes = Ctx.GerarVar.MesAno;
    // Same cutoffs as TClaGerarA4::Execute, so both annexes cover the same products and months.
    if (CompararMesAno(mes, QStringLiteral("052023")) == -1)
        GerarProduto(QStringLiteral("B00"));
    if (CompararMesAno(mes, QStringLiteral("062023")) == -1)
        GerarProduto(QStringLiteral("AEA"));
}

void TClaGerarA5::GerarProduto(const QString& produto)
{
    TGerarVar& g = Ctx.GerarVar;
    const QString ufI = Ctx.Informante.UF;
    // References into GerarVar: the calculations add into these same slots, so zeroing them before
    // each instance starts its totals at 0.
    double& s2 = g.TotaisA3[1];
    double& s4 = g.TotaisA3[3];
    // Suppliers and purchases are loaded before the states are chosen, because every test below
    // reads FXFor or FXForPro.
    CarregarFornecedoresA5(produto);
    CarregarCompras(produto);

    // Marks every state with at least one purchase line, whatever the sign of its quantity.
    std::array<bool, QtdUF> marcado {};
    for (size_t i = 0; i < ArrayOfUF.size(); ++i)
        for (const TRecFor& e : FXFor)
            if (e.UF == QLatin1String(ArrayOfUF[i]))
                marcado[i] = true;

    // With no suppliers in TBA1Q2, only quadro 1 at 100 percent is written, for each marked state
    // with a positive purchase, with the own state's refinery as the base party and the quadro-1
    // ICMS in VLR52.
    if (FXForPro.empty()) {
        for (size_t i = 0; i < ArrayOfUF.size() && !Cancelado(); ++i) {
            const QString u = QLatin1String(ArrayOfUF[i]);
            if (!marcado[i] || !TemEntradaUF(u))
                continue;
            g.SelRegRefBase = {};
            GetRefinariaUF(ufI, g.SelRegRefBase, g.MesAno);
            g.SelRegForCli = {};
            LimparFY();
            s2 = 0;
            s4 = 0;
            CalcularQuadro1A5(u, 100);
            GravarInstancia(u, ufI, produto, 0, s2);
        }
        FXFor.clear();
        return;
    }

    for (size_t i = 0; i < ArrayOfUF.size() && !Cancelado(); ++i) {
        const QString u = QLatin1String(ArrayOfUF[i]);
        // A state without purchases is still examined when TBOCPR has any operation from it.
        if (!marcado[i] && !TemOperacaoPRUF(u, produto))
            continue;
        for (const TRecForPro& k : FXForPro) {
            // A supplier with no positive availability is skipped, and so is a NaN value.
            if (!(k.TotDisp > 0))
                continue;
            // TIPOICMS 0: the supplier becomes the base party; an importer base puts the total in
            // VLR52, and any other base writes 0 in both columns.
            if (k.TipoIcms == QLatin1String("0")) {
                PreencheParte(g.SelRegRefBase, k);
                const bool importador = g.SelRegRefBase.Categoria == QLatin1String("IMP");
                // The informant's own state gets an instance only when there are purchases from u
                // or TBOCPR operations into it.
                if (TemEntradaUF(u) || TemOperacaoPR(u, ufI, produto)) {
                    g.SelRegForCli = {};
                    LimparFY();
                    s2 = 0;
                    s4 = 0;
                    CalcularQuadro1A5(u, k.Proporcao);
                    CalcularQuadro2A5(u, ufI, k.Proporcao, produto);
                    GravarInstancia(u, ufI, produto, 0, importador ? s2 + s4 : 0);
                }
                // Other destinations get quadro 2 only; when TBOCPR returns no rows FY stays empty
                // and GravarInstancia writes nothing.
                for (const char* q : ArrayOfUF) {
                    const QString destino = QLatin1String(q);
                    if (destino == ufI || !TemOperacaoPR(u, destino, produto))
                        continue;
                    g.SelRegForCli = {};
                    LimparFY();
                    s2 = 0;
                    s4 = 0;
                    CalcularQuadro2A5(u, destino, k.Proporcao, produto);
                    GravarInstancia(u, destino, produto, 0, importador ? s2 + s4 : 0);
                }
            } else if (k.TipoIcms == QLatin1String("1")) {
                PreencheParte(g.SelRegForCli, k);
                // When DadosRefinaria returns false, the own state's refinery becomes the base
                // party.
                if (!Ctx.DadosRefinaria(g.SelRegRefBase, g.SelRegForCli))
                    GetRefinariaUF(ufI, g.SelRegRefBase, g.MesAno);
                const QString c = g.ListaForCli ? g.ListaForCli->GetCategoria(k.CNPJ, k.IE, k.UF) : QString();
                // A supplier in category FOR, REF or CPQ also becomes the base party, replacing
                // what was set above.
                if (Em(c, {"FOR", "REF", "CPQ"}))
                    PreencheParte(g.SelRegRefBase, k);
                const QString catFor = g.SelRegForCli.Categoria;
                if (TemEntradaUF(u) || TemOperacaoPR(u, ufI, produto)) {
                    LimparFY();
                    s2 = 0;
                    s4 = 0;
                    CalcularQuadro1A5(u, k.Proporcao);
                    CalcularQuadro2A5(u, ufI, k.Proporcao, produto);
                    const double t = s2 + s4;
                    // A REF or FOR supplier puts the total in VLR51, any other supplier in VLR52.
                    if (Em(catFor, {"REF", "FOR"}))
                        GravarInstancia(u, ufI, produto, t, 0);
                    else
                        GravarInstancia(u, ufI, produto, 0, t);
                }
                for (const char* q : ArrayOfUF) {
                    const QString destino = QLatin1String(q);
                    if (destino == ufI || !TemOperacaoPR(u, destino, produto))
                        continue;
                    LimparFY();
                    s2 = 0;
                    s4 = 0;
                    CalcularQuadro2A5(u, destino, k.Proporcao, produto);
                    const double t = s2 + s4;
                    // to other states only a refinery answers in the first column
                    if (catFor == QLatin1String("REF"))
                        GravarInstancia(u, destino, produto, t, 0);
                    else
                        GravarInstancia(u, destino, produto, 0, t);
                }
            }
        }
    }
    FXFor.clear();
}

// Aggregates the selected VT40 lines by CNPJ, IE and untrimmed UF, in order of first appearance,
// using the base and ICMS-ST that TClaGerarA4::GerarProduto writes into those columns.
void TClaGerarA5::CarregarCompras(const QString& produto)
{
    FXFor.clear();
    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    // Without register-40 data FXFor stays empty, so no state is marked.
    if (vt.Colunas() == 0)
        return;
    const TRecInformante& inf = Ctx.Informante;
    const bool alc = IsMunicipioALC(inf.Municipio, inf.UF);
    const TSelecaoCompraBio selecao(vt, Ctx.GerarVar.MesAno, inf.UF);
    const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
    const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
    const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
    const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
    const int cBCST = vt.ColunaObrigatoria(QStringLiteral("VLRBCST"));
    const int cICMSST = vt.ColunaObrigatoria(QStringLiteral("VLRICMSST"));
    for (int l = 0; l < vt.Count() && !Cancelado(); ++l) {
        const TCompraBio tipo = selecao.Classifica(l, produto);
        if (tipo == TCompraBio::Nenhuma)
            continue;
        double q = vt.AsFloat(l, cQtd);
        double b = vt.AsFloat(l, cBCST);
        double v = vt.AsFloat(l, cICMSST);
        if (tipo == TCompraBio::Devolucao) {
            // Returns are made negative whatever sign is stored, so 50 and -50 both become -50.
            q = -std::fabs(q);
            b = -std::fabs(b);
            v = -std::fabs(v);
        }
        // In this municipality case only the quantity is kept.
        if (alc) {
            b = 0;
            v = 0;
        }
        const QString cnpj = vt.AsString(l, cCNPJ), ie = vt.AsString(l, cIE), uf = vt.AsString(l, cUF);
        auto e = std::find_if(FXFor.begin(), FXFor.end(),
                              [&](const TRecFor& f) { return f.CNPJ == cnpj && f.IE == ie && f.UF == uf; });
        if (e == FXFor.end()) {
            FXFor.push_back({cnpj, ie, uf, q, b, v});
            continue;
        }
        e->QtdEnt += q;
        e->VlrBC += b;
        e->VlrIcms += v;
    }
}

void TClaGerarA5::CarregarFornecedoresA5(const QString& produto)
{
    FXForPro.clear();
    TFBQuery q(Ctx.Temp.GetConnection());
    q.Open(QStringLiteral("SELECT CNPJ, IE, UF, TIPOICMS, PROPORCAO, TOTDISP FROM TBA1Q2 WHERE PRODUTO = :PRODUTO"),
           {{QStringLiteral("PRODUTO"), Mistura(produto)}});
    for (; !q.Eof(); q.Next()) {
        TRecForPro k;
        k.CNPJ = q.Fields(0).AsString();
        k.IE = q.Fields(1).AsString();
        k.UF = q.Fields(2).AsString();
        k.TipoIcms = q.Fields(3).AsString();
        // Only the first row per CNPJ, IE, UF and TIPOICMS is kept, with its PROPORCAO and
        // TOTDISP; later duplicates are ignored.
        const bool existe = std::any_of(FXForPro.begin(), FXForPro.end(), [&k](const TRecForPro& f) {
            return f.CNPJ == k.CNPJ && f.IE == k.IE && f.UF == k.UF && f.TipoIcms == k.TipoIcms;
        });
        if (existe)
            continue;
        k.Proporcao = q.Fields(4).AsFloat();
        k.TotDisp = q.Fields(5).AsFloat();
        FXForPro.push_back(k);
    }
    q.Close();
}

bool TClaGerarA5::TemEntradaUF(const QString& uf) const
{
    // Only a positive summed quantity counts, so a supplier whose returns exceed its purchases
    // does not count.
    return std::any_of(FXFor.begin(), FXFor.end(), [&uf](const TRecFor& e) { return e.UF == uf && e.QtdEnt > 0; });
}

bool TClaGerarA5::TemOperacaoPR(const QString& ufOrigem, const QString& ufEmitente, const QString& produto)
{
    // FQry is shared with CalcularQuadro2A5, so each use opens it and closes it before the next
    // one.
    FQry.Open(QStringLiteral("SELECT COUNT(*) AS QTD ") + SqlOperacoesPR,
              {{QStringLiteral("UFORIGEM"), ufOrigem},
               {QStringLiteral("UFEMITENTE"), ufEmitente},
               {QStringLiteral("PRODUTO"), produto},
               {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    const bool tem = !FQry.IsEmpty() && FQry.Fields(0).AsInteger() > 0;
    FQry.Close();
    return tem;
}

bool TClaGerarA5::TemOperacaoPRUF(const QString& ufOrigem, const QString& produto)
{
    // any month: it only widens the states examined
    FQry.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM TBOCPR WHERE UFORIGEM = :UFORIGEM AND PRODUTO = :PRODUTO"),
              {{QStringLiteral("UFORIGEM"), ufOrigem}, {QStringLiteral("PRODUTO"), produto}});
    const bool tem = !FQry.IsEmpty() && FQry.Fields(0).AsInteger() > 0;
    FQry.Close();
    return tem;
}

void TClaGerarA5::CalcularQuadro1A5(const QString& uf, double proporcao)
{
    for (const TRecFor& e : FXFor) {
        if (e.UF != uf || !(e.QtdEnt > 0))
            continue;
        TRecY y;
        y.Quadro = QStringLiteral("1");
        y.CNPJ = e.CNPJ;
        y.IE = e.IE;
        y.UF = e.UF;
        y.UFEmitente = Ctx.Informante.UF;
        y.Proporcao = proporcao;
        y.QtdTotal = e.QtdEnt;
        // For example, base 1000, ICMS 120 and proportion 40 give VlrBC 400, rate 12 and ICMS 48,
        // which is added to TotaisA3[1].
        y.QtdProp = e.QtdEnt * proporcao / 100;
        y.VlrBC = e.VlrBC * proporcao / 100;
        // A base of 0 or less gives rate 0 and therefore ICMS 0.
        y.AliqIcms = e.VlrBC > 0 ? e.VlrIcms / e.VlrBC * 100 : 0;
        y.VlrIcms = y.VlrBC * y.AliqIcms / 100;
        Ctx.GerarVar.TotaisA3[1] += y.VlrIcms;
        FY.push_back(y);
    }
}

void TClaGerarA5::CalcularQuadro2A5(const QString& ufOrigem, const QString& ufEmitente, double proporcao,
                                    const QString& produto)
{
    FQry.Open(QStringLiteral("SELECT CNPJPR, UFEMITENTE, QTD, VLRBC, ALIQICMS ") + SqlOperacoesPR,
              {{QStringLiteral("UFORIGEM"), ufOrigem},
               {QStringLiteral("UFEMITENTE"), ufEmitente},
               {QStringLiteral("PRODUTO"), produto},
               {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    // Quadro 2 rows leave IE and UF empty; their rate comes from TBOCPR rather than from the
    // purchases.
    for (; !FQry.Eof(); FQry.Next()) {
        TRecY y;
        y.Quadro = QStringLiteral("2");
        y.CNPJ = FQry.Fields(0).AsString();
        y.UFEmitente = FQry.Fields(1).AsString();
        y.Proporcao = proporcao;
        y.QtdTotal = FQry.Fields(2).AsFloat();
        y.QtdProp = y.QtdTotal * proporcao / 100;
        y.VlrBC = FQry.Fields(3).AsFloat() * proporcao / 100;
        y.AliqIcms = FQry.Fields(4).AsFloat();
        y.VlrIcms = y.VlrBC * y.AliqIcms / 100;
        Ctx.GerarVar.TotaisA3[3] += y.VlrIcms;
        FY.push_back(y);
    }
    FQry.Close();
}

void TClaGerarA5::LimparFY() { FY.clear(); }

void TClaGerarA5::PreencheParte(TSelRegForCli& parte, const TRecForPro& k)
{
    ::PreencheParte(parte, Ctx.GerarVar.ListaForCli.get(), k.CNPJ, k.IE, k.UF);
}

void TClaGerarA5::GravarInstancia(const QString& ufOrigem, const QString& ufDestino, const QString& produto,
                                  double vlr51, double vlr52)
{
    // An instance with no quadro-1 or quadro-2 rows writes no header at all.
    if (FY.empty())
        return;
    const TGerarVar& g = Ctx.GerarVar;
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("5");
    c.Produto = produto;
    c.UFOrigem = ufOrigem;
    c.UFDestino = ufDestino;
    // The header's supplier is SelRegForCli unless its CNPJ is empty, in which case the base party
    // is used.
    const TSelRegForCli& fornecedor = StrVazia(g.SelRegForCli.CNPJ) ? g.SelRegRefBase : g.SelRegForCli;
    c.CNPJFor = fornecedor.CNPJ;
    c.IEFor = fornecedor.IE;
    GravaHeader(c);
    GravarQuadro23A5();
    // Written once per quadro, so all quadro-1 rows come before any quadro-2 row in TBA5Q4.
    GravarQuadroY(QStringLiteral("1"));
    GravarQuadroY(QStringLiteral("2"));
    TGravadorQuadro& q5 = Quadro(QStringLiteral("TBA5Q5"));
    q5.Novo();
    q5[QStringLiteral("VLR51")].SetAsFloat(NaoNegativo(vlr51));
    q5[QStringLiteral("VLR52")].SetAsFloat(NaoNegativo(vlr52));
    q5.Grava();
}

void TClaGerarA5::GravarQuadro23A5()
{
    const TGerarVar& g = Ctx.GerarVar;
    TSelRegForCli dest = g.SelRegRefBase;
    TSelRegForCli forn = g.SelRegForCli;
    if (g.SelRegRefBase.Categoria == QLatin1String("IMP")) {
        // an importer is the supplier; the refinery of the own state answers
        forn = g.SelRegRefBase;
        dest = {};
        // dest is cleared first so that GetRefinariaUF fills it from empty.
        GetRefinariaUF(Ctx.Informante.UF, dest, g.MesAno);
    }
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA5Q23"));
    q.Novo();
    GravaParte(q, QStringLiteral("DEST"), dest);
    GravaParte(q, QStringLiteral("FOR"), forn);
    q.Grava();
}

void TClaGerarA5::GravarQuadroY(const QString& quadro)
{
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA5Q4"));
    for (const TRecY& y : FY) {
        if (y.Quadro != quadro)
            continue;
        q.Novo();
        q[QStringLiteral("QUADRO")].SetAsString(y.Quadro);
        q[QStringLiteral("CNPJ")].SetAsString(y.CNPJ);
        q[QStringLiteral("IE")].SetAsString(y.IE);
        q[QStringLiteral("UF")].SetAsString(y.UF);
        q[QStringLiteral("UFEMITENTE")].SetAsString(y.UFEmitente);
        q[QStringLiteral("PROPORCAO")].SetAsFloat(y.Proporcao);
        q[QStringLiteral("QTDTOTAL")].SetAsFloat(y.QtdTotal);
        q[QStringLiteral("QTDPROP")].SetAsFloat(y.QtdProp);
        q[QStringLiteral("VLRBC")].SetAsFloat(y.VlrBC);
        // Only the rate and the ICMS are clamped; a negative VLRBC coming from returns is written
        // as it is.
        q[QStringLiteral("ALIQICMS")].SetAsFloat(NaoNegativo(y.AliqIcms));
        q[QStringLiteral("VLRICMS")].SetAsFloat(NaoNegativo(y.VlrIcms));
        q.Grava();
    }
}
