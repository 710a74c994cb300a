/*
 * Builds the annex III-M instances. For each destination state in MyRegSaiUF and each annex I-M
 * supplier entry, it flags the products with net exits or client operations and picks the parties
 * once per entry. It writes lines for the net exits and for every client operation of the state,
 * prorated by the entry's share, plus a quadro 4 whose VLR41 is the sum of the lines' VlrIcmsRep.
 * Products are indexed two ways: k by position in Produtos for shares and FOC, and p by
 * IndiceProdutoFixo for TemSaida, TemOC and the state records. FOC[i] is filled by position in
 * MyRegSaiUF, so it pairs with MyRegSaiUF[i].
 */
#include "QNGerarA3M.h"

#include "QNGerarVar.h"
#include "QNString.h"
#include "TClaApiFDB.h"
#include "TClaEncherCTB.h"
#include "TFBQuery.h"

#include <QHash>

#include <algorithm>

namespace {

// Codes compared as the database compares them.
QString Codigo(const QString& texto) { return Trim(texto).toUpper(); }

// REF, CPQ and FOR count as supplier categories for quadro 4.
bool CategoriaFornecedor(const QString& c)
{
    return c == QLatin1String("REF") || c == QLatin1String("CPQ") || c == QLatin1String("FOR");
}

} // namespace

TClaGerarA3M::TClaGerarA3M(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

TClaGerarA3M::TLiquido TClaGerarA3M::Liquido(const TRegProd& r)
{
    // Example: Qtd 1000, OCSub 100 and EntDev 50 give 850. Each ICMS value subtracts the sum of
    // its two deductions.
    return {r.Qtd - r.QtdOCSub - r.QtdEntDev, r.QtdA - r.QtdAOCSub - r.QtdAEntDev, r.QtdB - r.QtdBOCSub - r.QtdBEntDev,
            r.VlrIcmsA - (r.VlrIcmsAOCSub + r.VlrIAEntDev), r.VlrIcmsB - (r.VlrIcmsBOCSub + r.VlrIBEntDev)};
}

TClaGerarA3M::TQuadro4 TClaGerarA3M::Resultado(double vlr41, const QString& cnpjParte, const QString& catFornecedor,
                                               const QString& catInformante)
{
    TQuadro4 r;
    r.VLR41 = vlr41;
    // Without a charging party, only VLR41 is filled.
    if (Trim(cnpjParte).isEmpty())
        return r;
    // Example with VLR41 120: a REF supplier and an IMP informant give 120 in all three; a REF
    // supplier and any other informant leave VLR43 0; a non-supplier category gives VLR43 120 and
    // VLR42 0.
    if (CategoriaFornecedor(catFornecedor)) {
        r.VLR42 = vlr41;
        if (catInformante == QLatin1String("IMP"))
            r.VLR43 = vlr41;
    } else {
        r.VLR43 = vlr41;
    }
    return r;
}

void TClaGerarA3M::Execute()
{
    TGerarVar& g = Ctx.GerarVar;
    CarregarFornecedores();
    CarregarOperacoesClientes();
    TListaForCli* lista = g.ListaForCli.get();
    struct TPartes {
        bool Escolhidas = false, Tem = false;
        TSelRegForCli RefBase, ForCli;
    };
    // One cache slot per supplier entry, indexed like AForProp.
    std::vector<TPartes> partes(AForProp.size());
    for (int i = 0; i < int(g.MyRegSaiUF.size()); ++i) {
        if (Cancelado())
            break;
        const TMyRegSaiUF& e = g.MyRegSaiUF[size_t(i)];
        if (e.UF == Ctx.Informante.UF || e.UF == QLatin1String("EX"))
            continue;
        for (size_t j = 0; j < AForProp.size(); ++j) {
            const TRecForProp& f = AForProp[j];
            bool algum = false;
            for (size_t k = 0; k < Produtos.size(); ++k) {
                // Products are walked in annex order; p maps each one to its index in the fixed
                // product list used by GerarVar.
                const size_t p = size_t(IndiceProdutoFixo(QLatin1String(Produtos[k])));
                const TLiquido l = Liquido(e.Produtos[p]);
                const bool temProp = f.Prop[k].Proporcao > 0;
                g.TemSaida[p] = l.Qtd + l.QtdA + l.QtdB != 0 && temProp;
                // Client operations are looked up by the state's position i and the annex position
                // k.
                g.TemOC[p] = temProp && FOC[size_t(i)][k].Tem;
                algum = algum || g.TemSaida[p] || g.TemOC[p];
            }
            // Set before EscolherPartes, which branches on it.
            FCatFor = lista ? lista->GetCategoria(f.cnpj, f.ie, f.uf) : QString();
            if (!algum)
                continue;
            // the parties depend on the entry alone: chosen once
            TPartes& pt = partes[j];
            if (!pt.Escolhidas) {
                pt.Escolhidas = true;
                pt.Tem = EscolherPartes(f);
                pt.RefBase = g.SelRegRefBase;
                pt.ForCli = g.SelRegForCli;
            } else if (pt.Tem) {
                g.SelRegRefBase = pt.RefBase;
                g.SelRegForCli = pt.ForCli;
            }
            // An entry whose ICMS type rejects it never produces an instance in any state.
            if (pt.Tem)
                GerarInstancia(i, f);
        }
    }
}

// The supplier entries of annex I-M, in the order they first appear: one
// per supplier and ICMS type, with the share of each product of the annex.
void TClaGerarA3M::CarregarFornecedores()
{
    // Rows with the same CNPJ, IE, UF and ICMS type merge into one entry.
    AForProp.clear();
    TFBQuery q(Ctx.Temp.GetConnection());
    q.Open(QStringLiteral("SELECT CNPJ, IE, UF, PRODUTO, TIPOICMS, PROPORCAO, QTDENT FROM TBA1MQ2"));
    for (; !q.Eof(); q.Next()) {
        const QString cnpj = q.Fields(0).AsString(), ie = q.Fields(1).AsString(), uf = q.Fields(2).AsString(),
                      tipo = q.Fields(4).AsString();
        auto f = std::find_if(AForProp.begin(), AForProp.end(), [&](const TRecForProp& e) {
            return e.cnpj == cnpj && e.ie == ie && e.uf == uf && e.TipoIcms == tipo;
        });
        if (f == AForProp.end()) {
            AForProp.push_back({});
            f = AForProp.end() - 1;
            f->cnpj = cnpj;
            f->ie = ie;
            f->uf = uf;
            f->TipoIcms = tipo;
        }
        const QString produto = q.Fields(3).AsString();
        // Products outside Produtos are ignored; a repeated product overwrites the earlier share.
        for (size_t k = 0; k < Produtos.size(); ++k)
            if (produto == QLatin1String(Produtos[k])) {
                f->Prop[k].Proporcao = q.Fields(5).AsFloat();
                f->Prop[k].QtdEnt = q.Fields(6).AsFloat();
            }
    }
}

void TClaGerarA3M::CarregarOperacoesClientes()
{
    // Every slot is emptied, so slots of states without rows keep no operations from an earlier
    // run.
    for (auto& uf : FOC)
        for (TOperacoes& o : uf)
            o = {};
    QHash<QString, int> estados;
    for (int i = 0; i < int(Ctx.GerarVar.MyRegSaiUF.size()); ++i)
        estados.insert(Ctx.GerarVar.MyRegSaiUF[size_t(i)].UF, i);
    FQry.Open(QStringLiteral("SELECT UFDEST, PRODUTO, CNPJ, QTD, QTDA, QTDB, VLRICMSA, VLRICMSB, VLRICMSREP "
                             "FROM TBOCM WHERE MESANO = :MES"),
              {{QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    for (; !FQry.Eof(); FQry.Next()) {
        const auto i = estados.constFind(Codigo(FQry.Fields(0).AsString()));
        const QString produto = Codigo(FQry.Fields(1).AsString());
        const auto k = std::find_if(Produtos.begin(), Produtos.end(),
                                    [&produto](const char* p) { return produto == QLatin1String(p); });
        // Rows for a destination not in MyRegSaiUF, or for a product outside the annex, are
        // dropped.
        if (i == estados.cend() || k == Produtos.end())
            continue;
        TOperacoes& o = FOC[size_t(*i)][size_t(k - Produtos.begin())];
        o.Linhas.push_back({FQry.Fields(2).AsString(), FQry.Fields(3).AsFloat(), FQry.Fields(4).AsFloat(),
                            FQry.Fields(5).AsFloat(), FQry.Fields(6).AsFloat(), FQry.Fields(7).AsFloat(),
                            FQry.Fields(8).AsFloat()});
        // Tem becomes true at the first row with a nonzero quantity, but rows with 0 are kept for
        // quadro 3.2.
        o.Tem = o.Tem || o.Linhas.back().Qtd != 0;
    }
    FQry.Close();
}

// The recipient of the report (SelRegRefBase) and the supplier party that
// charged the tax (SelRegForCli); false when the entry gets no instance.
bool TClaGerarA3M::EscolherPartes(const TRecForProp& f)
{
    TGerarVar& g = Ctx.GerarVar;
    // The supplier entry's codes are trimmed before filling a party.
    const auto proprio = [&](TSelRegForCli& parte) {
        PreencheParte(parte, g.ListaForCli.get(), Trim(f.cnpj), Trim(f.ie), Trim(f.uf));
    };
    // IMP supplier: the refinery of the informant's state receives the report and the supplier
    // charged the tax.
    if (FCatFor == QLatin1String("IMP")) {
        GetRefinariaUF(Ctx.Informante.UF, g.SelRegRefBase, g.MesAno);
        proprio(g.SelRegForCli);
        return true;
    }
    // Type "0": the supplier is the recipient, and only REF or CPQ suppliers are also the charging
    // party, not FOR.
    if (f.TipoIcms == QLatin1String("0")) {
        proprio(g.SelRegRefBase);
        g.SelRegForCli = {};
        if (FCatFor == QLatin1String("REF") || FCatFor == QLatin1String("CPQ"))
            proprio(g.SelRegForCli);
        return true;
    }
    // Type "1": the supplier charged the tax. A supplier-category entry is also the recipient;
    // otherwise Ctx.DadosRefinaria or, failing that, the refinery of the supplier's state.
    if (f.TipoIcms == QLatin1String("1")) {
        proprio(g.SelRegForCli);
        if (CategoriaFornecedor(FCatFor))
            proprio(g.SelRegRefBase);
        else if (!Ctx.DadosRefinaria(g.SelRegRefBase, g.SelRegForCli))
            GetRefinariaUF(f.uf, g.SelRegRefBase, g.MesAno);
        return true;
    }
    return false;
}

void TClaGerarA3M::GerarInstancia(int i, const TRecForProp& f)
{
    TGerarVar& g = Ctx.GerarVar;
    const TMyRegSaiUF& e = g.MyRegSaiUF[size_t(i)];
    FX.clear();
    // a line of quadro 3: the values prorated by the entry's share of the product
    const auto linha = [&](const char* quadro, size_t k, const TRecOC& v) -> TRecX& {
        const double proporcao = f.Prop[k].Proporcao;
        const double fator = proporcao / 100;
        FX.push_back({QLatin1String(quadro), v.CNPJ, QLatin1String(Produtos[k]), proporcao, v.Qtd, v.Qtd * fator,
                      v.QtdA * fator, v.QtdB * fator, v.VlrIcmsA * fator, v.VlrIcmsB * fator, v.VlrIcmsRep * fator});
        return FX.back();
    };
    for (size_t k = 0; k < Produtos.size(); ++k) {
        const size_t p = size_t(IndiceProdutoFixo(QLatin1String(Produtos[k])));
        if (!g.TemSaida[p])
            continue;
        const TLiquido l = Liquido(e.Produtos[p]);
        // Net exit lines come with no ICMS to pass on; their VlrIcmsRep is the sum of their
        // prorated A and B ICMS.
        TRecX& x = linha("1", k, {QString(), l.Qtd, l.QtdA, l.QtdB, l.IcmsA, l.IcmsB, 0});
        x.VlrIcmsRep = x.VlrIcmsA + x.VlrIcmsB;
    }
    for (size_t k = 0; k < Produtos.size(); ++k) {
        if (!g.TemOC[size_t(IndiceProdutoFixo(QLatin1String(Produtos[k])))])
            continue;
        // every row of the state and product, those with QTD 0 too
        for (const TRecOC& oc : FOC[size_t(i)][k].Linhas)
            linha("2", k, oc);
    }
    // A pair with flags but no lines writes nothing.
    if (FX.empty())
        return;

    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("3M");
    c.UFOrigem = f.uf;
    c.UFDestino = e.UF;
    c.CNPJFor = f.cnpj;
    c.IEFor = f.ie;
    GravaHeader(c);

    TGravadorQuadro& q12 = Quadro(QStringLiteral("TBA3MQ12"));
    q12.Novo();
    GravaParte(q12, QStringLiteral("DEST"), g.SelRegRefBase);
    GravaParte(q12, QStringLiteral("FOR"), g.SelRegForCli);
    q12.Grava();

    TGravadorQuadro& q3 = Quadro(QStringLiteral("TBA3MQ3"));
    double vlr41 = 0;
    for (const TRecX& x : FX) {
        q3.Novo();
        q3[QStringLiteral("QUADRO")].SetAsString(x.Quadro);
        q3[QStringLiteral("CNPJ")].SetAsString(x.CNPJ);
        q3[QStringLiteral("PRODUTO")].SetAsString(x.Produto);
        const std::pair<const char*, double> valores[] = {
            {"PROPORCAO", x.Proporcao}, {"QTD", x.Qtd},   {"QTDPROP", x.QtdProp},     {"QTDA", x.QtdA},
            {"VLRICMSA", x.VlrIcmsA},   {"QTDB", x.QtdB}, {"VLRICMSB", x.VlrIcmsB}, {"VLRICMSREP", x.VlrIcmsRep},
        };
        for (const auto& [coluna, valor] : valores)
            q3[QLatin1String(coluna)].SetAsFloat(valor);
        q3.Grava();
        // VLR41 sums the ICMS to pass on of both quadros' lines.
        vlr41 += x.VlrIcmsRep;
    }

    TListaForCli* lista = g.ListaForCli.get();
    const TQuadro4 r = Resultado(vlr41, g.SelRegForCli.CNPJ,
                                 lista ? lista->GetCategoria(f.cnpj, f.ie, f.uf) : QString(),
                                 Ctx.Informante.Categoria);
    TGravadorQuadro& q4 = Quadro(QStringLiteral("TBA3MQ4"));
    q4.Novo();
    q4[QStringLiteral("VLR41")].SetAsFloat(r.VLR41);
    q4[QStringLiteral("VLR42")].SetAsFloat(r.VLR42);
    q4[QStringLiteral("VLR43")].SetAsFloat(r.VLR43);
    q4.Grava();
}
