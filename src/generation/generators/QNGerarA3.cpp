#include "QNGerarA3.h"

#include "QNClaTab.h"
#include "QNMesAno.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"
#include "TClaEncherCTB.h"
#include "TFBComando.h"
#include "TFBQuery.h"

#include <cmath>

namespace {

// Product indexes p run over ProdutosFixos. The same index addresses Proporcao, TemSaida, TemOC
// and each state's Produtos records.
constexpr int QtdProdutos = int(ProdutosFixos.size());

QString Produto(int p) { return QLatin1String(ProdutosFixos[size_t(p)]); }

// DSL, S10, GSL and GSP: their part A is the pure fuel.
bool Misturado(int p) { return p == 0 || p == 1 || p == 3 || p == 4; }

// Codes compared as the database compares them.
QString Codigo(const QString& texto) { return Trim(texto).toUpper(); }

// REF, CPQ and FOR count as supplier categories. They decide whose the reference party is and
// which of VLR58/VLR59 quadro 5 fills.
bool CategoriaFornecedor(const QString& c)
{
    return c == QLatin1String("REF") || c == QLatin1String("CPQ") || c == QLatin1String("FOR");
}

} // namespace

TClaGerarA3::TClaGerarA3(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

void TClaGerarA3::Execute()
{
    TGerarVar& g = Ctx.GerarVar;
    const QString& mes = g.MesAno;
    // MesAno is MMYYYY and is compared with CompararMesAno. From 08/2016 on, the quadro rows carry
    // biofuel ICMS; before that VLR ICMS BIO stays 0.
    FDesde082016 = CompararMesAno(mes, QStringLiteral("082016")) >= 0;
    // The weighted GSL bases are cached per run, so they are cleared here and reread on first use.
    FBasesGSL.reset();
    // The loaders must run before the loop: TemOperacaoCliente, CalcularQuadro1/2 and
    // GetIcmsBiocombustivel read only what they cached.
    CarregarGNRE();
    CarregarFornecedoresA3();
    CarregarOperacoesClientes();
    CarregarBiocombustiveis();
    const QString& propria = Ctx.Informante.UF;
    // From 02/2022 on, product index 6 gets neither exits nor client operations, so it never
    // produces rows.
    const bool semGLP = CompararMesAno(mes, QStringLiteral("022022")) >= 0;

    for (int i = 0; i < int(g.MyRegSaiUF.size()); ++i) {
        if (Cancelado())
            break;
        const QString u = g.MyRegSaiUF[size_t(i)].UF;
        if (u == propria || u == QLatin1String("EX"))
            continue;
        // Set before the product loop because TemOperacaoCliente and the quadro calculations
        // filter on FUF.
        FUF = u;
        for (int j = 0; j < int(AForProp.size()); ++j) {
            const TRecForProp& f = AForProp[size_t(j)];
            bool algum = false;
            for (int p = 0; p < QtdProdutos; ++p) {
                const bool glp = semGLP && p == 6;
                g.TemSaida[size_t(p)] = !glp && TemSaidaUF(p, i, j);
                g.TemOC[size_t(p)] = !glp && TemOperacaoCliente(p, j);
                algum = algum || g.TemSaida[size_t(p)] || g.TemOC[size_t(p)];
            }
            // FCatFor is read by the branches below, even for the IMP check.
            FCatFor = Categoria(j);
            if (!algum)
                continue;
            // For an IMP supplier, the refinery of the informant's own state is the recipient and
            // the supplier entry is the party that charged the tax.
            if (FCatFor == QLatin1String("IMP")) {
                g.SelRegRefBase = {};
                GetRefinariaUF(propria, g.SelRegRefBase, mes);
                SetForCliFornecedor(j);
                GerarInstancia(i, j);
                continue;
            }
            // For ICMS type "0", the supplier itself is the recipient and there is no charging
            // party.
            if (f.TipoIcms == QLatin1String("0")) {
                SetRefBaseFornecedor(j);
                g.SelRegForCli = {};
                GerarInstancia(i, j);
                continue;
            }
            // Entries of any ICMS type other than "0" and "1" get no instance unless the supplier
            // is IMP.
            if (f.TipoIcms != QLatin1String("1"))
                continue;
            SetForCliFornecedor(j);
            // When Ctx.DadosRefinaria returns false, the refinery of the supplier's state becomes
            // the recipient.
            if (!Ctx.DadosRefinaria(g.SelRegRefBase, g.SelRegForCli))
                GetRefinariaUF(f.uf, g.SelRegRefBase, mes);
            // A supplier-category entry replaces that recipient with the supplier itself.
            if (CategoriaFornecedor(FCatFor))
                SetRefBaseFornecedor(j);
            GerarInstancia(i, j);
        }
    }
    // Runs once, after every state and entry, so each leftover balance goes to the last instance
    // that drew on it.
    DistribuirSaldoGNRE();
}

// ---------------------------------------------------------------- inputs

void TClaGerarA3::CarregarGNRE()
{
    TGerarVar& g = Ctx.GerarVar;
    // Every state of ArrayOfUF starts with nothing received, a zero balance and no drawing
    // instance.
    for (int i = 0; i < QtdUF; ++i)
        g.GNREUF[size_t(i)] = {QLatin1String(ArrayOfUF[size_t(i)]), QString(), 0, 0};
    FQry.Open(QStringLiteral("SELECT UFFAVOR, VALOR FROM TBGNRE WHERE MESANOREF = :MES "
                             "AND TRIM(UPPER(OBS)) <> 'GLN' AND TRIM(UPPER(OBS)) <> 'GPN'"),
              {{QStringLiteral("MES"), g.MesAno}});
    for (; !FQry.Eof(); FQry.Next()) {
        const QString uf = FQry.Fields(0).AsString();
        const double valor = FQry.Fields(1).AsFloat();
        // Rows for the same state add up: two rows of 100 and 50 give VlrRec = Saldo = 150. Rows
        // for a state outside ArrayOfUF are dropped.
        for (TRegGNREUF& r : g.GNREUF)
            if (r.UF == uf) {
                r.VlrRec += valor;
                r.Saldo += valor;
                break;
            }
    }
    FQry.Close();
}

void TClaGerarA3::CarregarFornecedoresA3()
{
    // Entries are keyed by CNPJ, IE, UF and ICMS type, in order of first appearance; each is one
    // row of AForProp, indexed by j elsewhere.
    AForProp.clear();
    TFBQuery q(Ctx.Temp.GetConnection());
    q.Open(QStringLiteral("SELECT CNPJ, IE, UF, TIPOICMS, PRODUTO, PROPORCAO FROM TBA1Q2"));
    for (; !q.Eof(); q.Next()) {
        const QString cnpj = q.Fields(0).AsString(), ie = q.Fields(1).AsString(), uf = q.Fields(2).AsString(),
                      tipo = q.Fields(3).AsString();
        TRecForProp* f = nullptr;
        for (TRecForProp& e : AForProp)
            if (e.cnpj == cnpj && e.ie == ie && e.uf == uf && e.TipoIcms == tipo) {
                f = &e;
                break;
            }
        // The pointer is used only within this row, before any later push_back could move the
        // vector.
        if (!f) {
            AForProp.push_back({cnpj, ie, uf, tipo, {}});
            f = &AForProp.back();
        }
        const int p = IndiceProdutoFixo(q.Fields(4).AsString());
        // Products outside the fixed list are ignored. A repeated product for the same entry
        // overwrites the earlier share.
        if (p >= 0)
            f->Proporcao[size_t(p)] = q.Fields(5).AsFloat();
    }
}

void TClaGerarA3::CarregarOperacoesClientes()
{
    FOC.clear();
    TFBQuery q(Ctx.Pri.GetConnection());
    // Read from the Pri connection, unlike the other loaders. UF, UFDEST and PRODUTO are
    // normalised with Codigo so they compare with FUF and Produto(p).
    q.Open(QStringLiteral("SELECT CNPJ, UF, UFDEST, PRODUTO, QTD, QTDGASA, VLRMED, ALIQICMS, VLRICMSBIO, VLRICMSDEV "
                          "FROM TBOC WHERE MESANO = :MES"),
           {{QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    for (; !q.Eof(); q.Next())
        FOC.push_back({q.Fields(0).AsString(), Codigo(q.Fields(1).AsString()), Codigo(q.Fields(2).AsString()),
                       Codigo(q.Fields(3).AsString()), q.Fields(4).AsFloat(), q.Fields(5).AsFloat(),
                       q.Fields(6).AsFloat(), q.Fields(7).AsFloat(), q.Fields(8).AsFloat(), q.Fields(9).AsFloat()});
}

void TClaGerarA3::CarregarBiocombustiveis()
{
    FBio.clear();
    TFBQuery q(Ctx.Temp.GetConnection());
    // Codes are trimmed but not uppercased; GetIcmsBiocombustivel compares them as stored.
    q.Open(QStringLiteral("SELECT UF, TIPOQUADRO, PRODUTO, VLRICMS FROM TBA8Q3"));
    for (; !q.Eof(); q.Next())
        FBio.push_back({Trim(q.Fields(0).AsString()), Trim(q.Fields(1).AsString()), Trim(q.Fields(2).AsString()),
                        q.Fields(3).AsFloat()});
}

bool TClaGerarA3::TemSaidaUF(int p, int i, int j) const
{
    const TRegProd& r = Ctx.GerarVar.MyRegSaiUF[size_t(i)].Produtos[size_t(p)];
    // Net exits are exits less client operations to subtract and returned sales; for mixed
    // products, the net part A is added. Qtd 1000, OCSub 200, EntDev 0 and A 0 give 800, which
    // counts. A total of exactly 0, including a cancelling q and qa, does not.
    const double q = r.Qtd - r.QtdOCSub - r.QtdEntDev;
    const double qa = Misturado(p) ? r.QtdA - r.QtdAOCSub - r.QtdAEntDev : 0;
    return q + qa != 0 && AForProp[size_t(j)].Proporcao[size_t(p)] > 0;
}

bool TClaGerarA3::TemOperacaoCliente(int p, int j) const
{
    if (!(AForProp[size_t(j)].Proporcao[size_t(p)] > 0))
        return false;
    const QString produto = Produto(p);
    for (const TRecOC& oc : FOC)
        if (oc.UFDest == FUF && oc.Produto == produto && oc.Qtd != 0)
            return true;
    return false;
}

QString TClaGerarA3::Categoria(int j) const
{
    TListaForCli* lista = Ctx.GerarVar.ListaForCli.get();
    const TRecForProp& f = AForProp[size_t(j)];
    // Without a ForCli list, the category is empty and no category branch applies.
    return lista ? lista->GetCategoria(f.cnpj, f.ie, f.uf) : QString();
}

double TClaGerarA3::MedPond(const QString& produto) const
{
    // The first MyReg record of the product wins. No record gives 0, which makes the ST base 0.
    for (const TMyReg& r : Ctx.GerarVar.MyReg)
        if (r.Produto == produto)
            return r.MedPond;
    return 0;
}

// ---------------------------------------------------------------- instance

void TClaGerarA3::GerarInstancia(int i, int j)
{
    TGerarVar& g = Ctx.GerarVar;
    // FX and the totals are per instance: clearing them keeps one pair's rows and quadro 5 sums
    // out of the next.
    FX.clear();
    g.TotaisA3 = {};
    for (int p = 0; p < QtdProdutos; ++p)
        if (g.TemSaida[size_t(p)])
            CalcularQuadro1(p, i, j);
    for (int p = 0; p < QtdProdutos; ++p)
        if (g.TemOC[size_t(p)])
            CalcularQuadro2(p, j);
    // A pair with flags but no rows writes nothing, not even a header.
    if (FX.empty())
        return;
    const TRecForProp& f = AForProp[size_t(j)];
    // The instance's ID is used by quadro 5 and recorded against the state's GNRE balance for
    // DistribuirSaldoGNRE.
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo cab;
    cab.Anexo = QStringLiteral("3");
    cab.UFOrigem = f.uf;
    cab.UFDestino = FUF;
    cab.CNPJFor = f.cnpj;
    cab.IEFor = f.ie;
    GravaHeader(cab);
    GravarQuadro23A3();
    // Two passes write all quadro 1 rows before the quadro 2 rows.
    GravarQuadro4A3(QStringLiteral("1"));
    GravarQuadro4A3(QStringLiteral("2"));
    GravarQuadro5A3(instancia.ID(), j);
}

void TClaGerarA3::CalcularQuadro1(int p, int i, int j)
{
    TGerarVar& g = Ctx.GerarVar;
    const TRegProd& r = g.MyRegSaiUF[size_t(i)].Produtos[size_t(p)];
    const double prop = AForProp[size_t(j)].Proporcao[size_t(p)];
    const QString produto = Produto(p);
    TRecX x;
    x.Quadro = QStringLiteral("1");
    x.produto = produto;
    x.proporcao = prop;
    // Example with share 40: net 1000 gives qtdprop 400; a net part A of 750 gives qtdgasa 300.
    // With vlrmed 2.5 the base is 2.5 × 300 = 750 for a mixed product, or 2.5 × 400 = 1000
    // otherwise. At 18% that charges 135 or 180, less the biofuel ICMS.
    x.qtdtotal = r.Qtd - r.QtdOCSub - r.QtdEntDev;
    x.qtdprop = x.qtdtotal * prop / 100;
    x.qtdgasa = Misturado(p) ? (r.QtdA - r.QtdAOCSub - r.QtdAEntDev) * prop / 100 : 0;
    x.vlrmed = MedPond(produto);
    x.vlrbcst = x.vlrmed * (Misturado(p) ? x.qtdgasa : x.qtdprop);
    x.aliqicms = GetAliquota(produto);
    x.vlricmsdev = (r.IcmsDev - r.IcmsCobCli) * prop / 100;
    if (FDesde082016) {
        double b = 0;
        // Products 0 and 1 read biofuel code B00 and products 3 and 4 read AEA, from sections Q21
        // and Q22 respectively. Every other product gets b = 0.
        switch (p) {
        case 0: b = GetIcmsBiocombustivel(QStringLiteral("B00"), QStringLiteral("Q21")); break;
        case 1: b = GetIcmsBiocombustivel(QStringLiteral("B00"), QStringLiteral("Q22")); break;
        case 3: b = GetIcmsBiocombustivel(QStringLiteral("AEA"), QStringLiteral("Q21")); break;
        case 4: b = GetIcmsBiocombustivel(QStringLiteral("AEA"), QStringLiteral("Q22")); break;
        default: break;
        }
        // the biofuel of the operations that left this state
        double c = 0;
        for (const TRecOC& oc : FOC)
            if (oc.UF == FUF && oc.Produto == produto)
                c += oc.VlrIcmsBio;
        // The biofuel ICMS of the state's annex VIII section less that of the operations leaving
        // FUF, prorated by the share.
        x.vlricmsbio = (b - c) * prop / 100;
    }
    x.vlricmscob = x.vlrbcst * x.aliqicms / 100 - x.vlricmsbio;
    // Quadro 1 feeds slots 0 (charged) and 1 (due); quadro 2 uses slots 2 and 3.
    g.TotaisA3[0] += x.vlricmscob;
    g.TotaisA3[1] += x.vlricmsdev;
    FX.push_back(x);
}

void TClaGerarA3::CalcularQuadro2(int p, int j)
{
    TGerarVar& g = Ctx.GerarVar;
    const double prop = AForProp[size_t(j)].Proporcao[size_t(p)];
    // Repeats the TemOperacaoCliente check, so a call for a product without a share adds no rows.
    if (!(prop > 0))
        return;
    const QString produto = Produto(p);
    for (const TRecOC& oc : FOC) {
        // One row per operation into FUF of the product with a nonzero quantity.
        if (oc.UFDest != FUF || oc.Produto != produto || oc.Qtd == 0)
            continue;
        TRecX x;
        x.Quadro = QStringLiteral("2");
        x.cnpj = oc.CNPJ;
        x.produto = produto;
        x.proporcao = prop;
        x.qtdtotal = oc.Qtd;
        x.qtdprop = oc.Qtd * prop / 100;
        x.qtdgasa = oc.QtdGasA * prop / 100;
        // Operations from the informant's own state keep their reported average value and rate;
        // the others use the table rate and MedPond.
        if (oc.UF == Ctx.Informante.UF) {
            x.vlrmed = oc.VlrMed;
            x.aliqicms = oc.AliqIcms;
        } else {
            x.aliqicms = GetAliquota(produto);
            x.vlrmed = MedPond(produto);
        }
        x.vlrbcst = x.vlrmed * (Misturado(p) ? x.qtdgasa : x.qtdprop);
        x.vlricmsdev = oc.VlrIcmsDev * prop / 100;
        if (FDesde082016)
            x.vlricmsbio = oc.VlrIcmsBio * prop / 100;
        x.vlricmscob = x.vlrbcst * x.aliqicms / 100 - x.vlricmsbio;
        g.TotaisA3[2] += x.vlricmscob;
        g.TotaisA3[3] += x.vlricmsdev;
        FX.push_back(x);
    }
}

double TClaGerarA3::GetAliquota(const QString& produto)
{
    const QString& mes = Ctx.GerarVar.MesAno;
    // MesAno "032015" gives month 03 from the first two characters and year 2015 from the next
    // four, so the date is 1 March 2015.
    const TDateTime dia = EncodeDate(mes.mid(2, 4).toInt(), mes.left(2).toInt(), 1);
    const double r = Ctx.Tab().GetAliquotaInterna(Ctx.Informante.UF, produto, dia);
    if (Ctx.GerarVar.MesAno == QLatin1String("032015") && Ctx.Informante.UF == QLatin1String("MG"))
        return GetAliquotaPonderada(r);
    return r;
}

double TClaGerarA3::GetAliquotaPonderada(double r)
{
    // Read once per run; Execute clears the cache.
    if (!FBasesGSL) {
        std::array<double, 3> v {};
        TFBQuery q(Ctx.Temp.GetConnection());
        q.Open(QStringLiteral("SELECT FIRST 1 VBCSTEI FROM TBA1Q1 ORDER BY ID"));
        if (!q.Eof())
            v[0] = q.Fields(0).AsFloat();
        q.Close();
        q.Open(QStringLiteral("SELECT VLRBCST, VLRICMSST FROM TBA1Q3D WHERE PRODUTO = :PRODUTO"),
               {{QStringLiteral("PRODUTO"), QStringLiteral("GSL")}});
        for (; !q.Eof(); q.Next()) {
            v[1] += q.Fields(0).AsFloat();
            v[2] += q.Fields(1).AsFloat();
        }
        FBasesGSL = v;
    }
    const auto [b, sb, si] = *FBasesGSL;
    // no GSL base at all: nothing to weigh, the table rate stands
    if (sb + b == 0)
        return r;
    // Example: b 1000, r 18, sb 3000, si 600 give (600 + 180) / 4000 × 100 = 19.5.
    return (si + b * r / 100) / (sb + b) * 100;
}

double TClaGerarA3::GetIcmsBiocombustivel(const QString& bio, const QString& secao) const
{
    // The first record matching FUF, section and biofuel code wins; no match gives 0.
    for (const TRecBio& b : FBio)
        if (b.UF == FUF && b.TipoQuadro == secao && b.Produto == bio)
            return b.VlrIcms;
    return 0;
}

// ---------------------------------------------------------------- rows

void TClaGerarA3::GravarQuadro23A3()
{
    const TGerarVar& g = Ctx.GerarVar;
    // One row per instance: DEST from SelRegRefBase and FOR from SelRegForCli, as chosen in
    // Execute.
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA3Q23"));
    q.Novo();
    GravaParte(q, QStringLiteral("DEST"), g.SelRegRefBase);
    GravaParte(q, QStringLiteral("FOR"), g.SelRegForCli);
    q.Grava();
}

void TClaGerarA3::GravarQuadro4A3(const QString& quadro)
{
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA3Q4"));
    for (const TRecX& x : FX) {
        if (x.Quadro != quadro)
            continue;
        q.Novo();
        q[QStringLiteral("QUADRO")].SetAsString(x.Quadro);
        q[QStringLiteral("CNPJ")].SetAsString(x.cnpj);
        q[QStringLiteral("PRODUTO")].SetAsString(x.produto);
        const std::pair<const char*, double> valores[] = {
            {"PROPORCAO", x.proporcao}, {"QTDTOTAL", x.qtdtotal},     {"QTDPROP", x.qtdprop},
            {"QTDGASA", x.qtdgasa},     {"VLRMED", x.vlrmed},         {"VLRBCST", x.vlrbcst},
            {"ALIQICMS", x.aliqicms},   {"VLRICMSCOB", x.vlricmscob}, {"VLRICMSDEV", x.vlricmsdev},
            {"VLRICMSBIO", x.vlricmsbio},
        };
        for (const auto& [coluna, valor] : valores)
            q[QLatin1String(coluna)].SetAsFloat(valor);
        q.Grava();
    }
}

TClaGerarA3::TCompensacao TClaGerarA3::Compensa(double v51, double v52)
{
    TCompensacao c;
    // Examples: 100 and 60 give V53 60, V54 40, V55 0. −30 and −50 give V53 −30, V54 0, V55 −20. A
    // zero or mixed sign leaves all three 0.
    if ((v51 > 0 && v52 > 0) || (v51 < 0 && v52 < 0)) {
        c.V53 = std::fabs(v51) < std::fabs(v52) ? v51 : v52;
        c.V54 = v51 - c.V53;
        c.V55 = v52 - c.V53;
    }
    return c;
}

double TClaGerarA3::SacaGNRE(TRegGNREUF& gnre, const QString& id, double v55)
{
    if (!(v55 >= 0))
        return 0;
    // The id is recorded even when the balance is already 0, so the last instance drawing on a
    // state receives its leftover.
    gnre.sIDAnexo = id;
    // With a balance of 500, a VLR55 of 200 draws 200 and leaves 300; a VLR55 of 700 draws the
    // whole 500 and leaves 0.
    if (v55 >= gnre.Saldo) {
        const double saque = gnre.Saldo;
        gnre.Saldo = 0;
        return saque;
    }
    gnre.Saldo -= v55;
    return v55;
}

void TClaGerarA3::GravarQuadro5A3(const QString& id, int j)
{
    TGerarVar& g = Ctx.GerarVar;
    const auto& s = g.TotaisA3;
    // Charged totals of quadros 1 and 2 against their due totals.
    const double v51 = s[0] + s[2];
    const double v52 = s[1] + s[3];
    const TCompensacao c = Compensa(v51, v52);
    double v56 = 0;
    // A destination state missing from GNREUF draws nothing, so VLR56 is 0.
    for (TRegGNREUF& r : g.GNREUF)
        if (r.UF == FUF) {
            v56 = SacaGNRE(r, id, c.V55);
            break;
        }
    double v58 = 0, v59 = 0;
    // Without a charging party, VLR58 and VLR59 stay 0. A supplier-category entry fills VLR58; any
    // other entry, or an IMP informant, fills VLR59, so both can carry V53.
    if (!Trim(g.SelRegForCli.CNPJ).isEmpty()) {
        const bool fornecedor = CategoriaFornecedor(Categoria(j));
        if (fornecedor)
            v58 = c.V53;
        if (!fornecedor || Ctx.Informante.Categoria == QLatin1String("IMP"))
            v59 = c.V53;
    }
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA3Q5"));
    q.Novo();
    const std::pair<const char*, double> valores[] = {
        {"VLR51", v51},   {"VLR52", v52},   {"VLR53", c.V53},       {"VLR54", c.V54}, {"VLR55", c.V55},
        {"VLR56", v56},   {"VLR57", c.V55 - v56}, {"VLR58", v58}, {"VLR59", v59},
    };
    for (const auto& [coluna, valor] : valores)
        q[QLatin1String(coluna)].SetAsFloat(valor);
    q.Grava();
}

void TClaGerarA3::DistribuirSaldoGNRE()
{
    // All updates share one transaction: any exception rolls every one back and is rethrown.
    TFBTransacao tra(Ctx.Temp.GetConnection());
    tra.StartTransaction();
    try {
        TFBQuery q(Ctx.Temp.GetConnection());
        q.SetTransaction(&tra);
        TFBSQL cmd(Ctx.Temp.GetConnection());
        cmd.SetTransaction(&tra);
        for (const TRegGNREUF& r : Ctx.GerarVar.GNREUF) {
            // Balances of 0.01 or less, and states no instance drew on, are left alone.
            if (!(r.Saldo > 0.01) || r.sIDAnexo.isEmpty())
                continue;
            const TListaParams id {{QStringLiteral("ID"), r.sIDAnexo}};
            q.Open(QStringLiteral("SELECT FIRST 1 VLR55, VLR56 FROM TBA3Q5 WHERE ID = :ID"), id);
            if (q.Eof()) {
                q.Close();
                continue;
            }
            const double v55 = q.Fields(0).AsFloat();
            // Example: VLR55 200, VLR56 200 and a leftover of 300 give VLR56 500 and VLR57 −300,
            // both rounded to cents.
            const double v56 = q.Fields(1).AsFloat() + r.Saldo;
            q.Close();
            cmd.Execute(QStringLiteral("UPDATE TBA3Q5 SET VLR56 = :V56, VLR57 = :V57 WHERE ID = :ID"),
                        id + TListaParams {{QStringLiteral("V56"), std::round(v56 * 100) / 100},
                                           {QStringLiteral("V57"), std::round((v55 - v56) * 100) / 100}});
        }
        tra.Commit();
    } catch (...) {
        tra.Rollback();
        throw;
    }
}

// ---------------------------------------------------------------- parties

void TClaGerarA3::SetRefBaseFornecedor(int j)
{
    const TRecForProp& f = AForProp[size_t(j)];
    // The recipient party is the supplier entry's own CNPJ, IE and state.
    PreencheParte(Ctx.GerarVar.SelRegRefBase, Ctx.GerarVar.ListaForCli.get(), f.cnpj, f.ie, f.uf);
}

void TClaGerarA3::SetForCliFornecedor(int j)
{
    const TRecForProp& f = AForProp[size_t(j)];
    // The charging party is filled from the same supplier entry.
    PreencheParte(Ctx.GerarVar.SelRegForCli, Ctx.GerarVar.ListaForCli.get(), f.cnpj, f.ie, f.uf);
}
