/*
 * Builds annex VIII for AEA and B00. It covers the pure biofuel's stock balance (quadro 1), the
 * blend's movement per section with an allocation into third-party, transfer and own volumes
 * (quadro 2), and the valued biofuel in blends sent to other states (quadro 3). It also writes the
 * pure-biofuel invoice lines (quadro 4) and pure exits (quadro 6). GetTotais walks the month's
 * invoice table once per product, filling FQ1, FSecoes, FQ6 and FDados, and Gravar writes the rows
 * and closing stocks from those members, so Gravar must follow a successful GetTotais for the same
 * product.
 */
#include "QNGerarA8.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNClaTab.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNUtilAnexos.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"
#include "TFBQuery.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The invoice codes of one biofuel and of the fuels it is blended into.
struct TFamiliaA8 {
    // Code lists tested with Contem: Puro marks the pure biofuel, Q21 and Q22 pick a blend line's
    // section, and a blend code also listed in Fossil counts wholly as GasA with no biofuel.
    std::initializer_list<const char*> Puro, Fossil, Q21, Q22;
    const char* EstoqueQ21;  // the blend's stock product, section Q21 (or Q2)
    const char* EstoqueQ22;
};

// A code can sit in two lists: 62006 is both a Q21 code and a Fossil code, so its lines fall in
// section Q21 with their whole quantity as GasA.
const TFamiliaA8 FamiliaAEA {{"99600", "99610"}, {"62006", "62448"}, {"62154", "62155", "62006"},
                             {"62456", "62448"}, "GSC", "GSP"};
const TFamiliaA8 FamiliaB00 {{"64432", "64433"}, {"64300", "64301"}, {"64300", "64475", "64440"},
                             {"64491", "64483", "64301"}, "BXD", "BXS"};

const TFamiliaA8& Familia(const QString& produto)
{
    // Any product other than AEA gets the B00 family.
    return produto == QLatin1String("AEA") ? FamiliaAEA : FamiliaB00;
}

bool Contem(std::initializer_list<const char*> codigos, const QString& codigo)
{
    return std::any_of(codigos.begin(), codigos.end(), [&codigo](const char* c) { return codigo == QLatin1String(c); });
}

// A section's index in FSecoes is its index here, so a section pointer maps back to its name by s
// - FSecoes.data(). The names become TIPOQUADRO in quadros 2 and 3 and tag FDados rows.
const char* const NomesSecoes[] = {"Q2", "Q21", "Q22"};

} // namespace

TClaGerarA8::TClaGerarA8(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

void TClaGerarA8::Execute()
{
    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    // With no columns in the invoice table there is nothing to report for either product.
    if (vt.Colunas() == 0)
        return;
    // Looks for any AEA or B00 line, whatever its month, and stops at the first one. Without one,
    // no annex is written.
    const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
    bool temBio = false;
    for (int l = 0; l < vt.Count() && !temBio; ++l) {
        const QString g = GetGrupoProduto(vt.AsString(l, cProduto));
        temBio = g == QLatin1String("AEA") || g == QLatin1String("B00");
    }
    if (!temBio)
        return;
    const QString& mes = Ctx.GerarVar.MesAno;
    // From 08/2016 the blend splits into sections Q21 and Q22; earlier months use Q2 alone.
    FLayout2016 = CompararMesAno(mes, QStringLiteral("082016")) >= 0;
    FDados.Clear();
    // a cancelled walk writes nothing: its totals would become next month's stocks
    if (CompararMesAno(mes, QStringLiteral("052023")) == -1 && GetTotais(QStringLiteral("B00")))
        Gravar(QStringLiteral("B00"));
    // AEA runs only before 06/2023 and only if nothing was cancelled; B00 only before 05/2023.
    // Both share the same members, so each GetTotais resets them before its own Gravar.
    if (CompararMesAno(mes, QStringLiteral("062023")) == -1 && !Cancelado() && GetTotais(QStringLiteral("AEA")))
        Gravar(QStringLiteral("AEA"));
    FDados.Clear();
}

// ---------------------------------------------------------------- totals

bool TClaGerarA8::GetTotais(const QString& produto)
{
    // Every total restarts at zero because Execute may call this once for each product.
    FQ1 = {};
    FSecoes = {};
    FQ6 = {};
    FDados.Clear();
    const TFamiliaA8& fam = Familia(produto);
    const TGerarVar& g = Ctx.GerarVar;
    const QString& ufInf = Ctx.Informante.UF;
    const QDate abertura = QDateFromDateTime(g.DataIni);

    // Reads the product's stock row dated the period's first day and passes the open query to usa
    // only when a row exists. A missing stock leaves the fields at zero.
    const auto estoque = [&](const QString& prod, auto usa) {
        FQry.Open(QStringLiteral("SELECT QTD, VLRBCST, ALIQMEDIA, VLRICMS FROM TBEST "
                                 "WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
                  {{QStringLiteral("PRODUTO"), prod}, {QStringLiteral("DATA"), abertura}});
        if (!FQry.IsEmpty())
            usa(FQry);
        FQry.Close();
    };
    estoque(produto, [this](TFBQuery& q) {
        FQ1.QTDEI = q.Fields(0).AsFloat();
        FQ1.BCEI = q.Fields(1).AsFloat();
        FQ1.ALIQMEDEI = q.Fields(2).AsFloat();
        FQ1.VLRICMSEI = q.Fields(3).AsFloat();
        // Unit value of the opening stock: a base of 5000 over 1000 litres gives 5. A zero
        // quantity leaves it at 0.
        if (FQ1.QTDEI > 0)
            FQ1.VLRMEDIOEI = FQ1.BCEI / FQ1.QTDEI;
    });
    estoque(QLatin1String(fam.EstoqueQ21), [this](TFBQuery& q) {
        // The blend's opening stock goes to section Q21 in the newer layout, or to Q2 in the older
        // one.
        FSecoes[FLayout2016 ? SecaoQ21 : SecaoQ2].QtdEIMist = q.Fields(0).AsFloat();
    });
    if (FLayout2016)
        estoque(QLatin1String(fam.EstoqueQ22), [this](TFBQuery& q) { FSecoes[SecaoQ22].QtdEIMist = q.Fields(0).AsFloat(); });

    FQry.Open(QStringLiteral("SELECT QTD, PERDAGANHO FROM TBVAREST WHERE PRODUTO = :PRODUTO AND MESANO = :MES"),
              {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("MES"), g.MesAno}});
    if (!FQry.IsEmpty())
        (FQry.Fields(1).AsString() == QLatin1String("P") ? FQ1.QTDPERDA : FQ1.QTDGANHO) = FQry.Fields(0).AsFloat();
    FQry.Close();

    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    bool cancelado = false;
    if (vt.Colunas() > 0) {
        const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
        const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
        const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
        const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
        const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
        const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
        const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
        const int cUFConsumo = vt.ColunaObrigatoria(QStringLiteral("UFCONSUMO"));
        const int cEmissao = vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO"));
        const int cAliq = vt.ColunaObrigatoria(QStringLiteral("TABALIQ"));
        const int cVlrProd = vt.ColunaObrigatoria(QStringLiteral("VLRPROD"));
        // The ALC test and the DIS category depend only on the informant, so they are read once,
        // before the loop.
        const bool alc = IsMunicipioALC(Ctx.Informante.Municipio, ufInf);
        const bool informanteDIS = Ctx.Informante.Categoria == QLatin1String("DIS");
        TClaTab& tab = Ctx.Tab();
        for (int l = 0; l < vt.Count(); ++l) {
            // A cancel stops the walk and makes the method return false, so Execute writes nothing
            // for this product.
            if (Cancelado()) {
                cancelado = true;
                break;
            }
            if (vt.AsString(l, cMes) != g.MesAno)
                continue;
            const QString codigo = vt.AsString(l, cProduto);
            const bool puro = Contem(fam.Puro, codigo);
            const bool q21 = Contem(fam.Q21, codigo);
            const bool q22 = Contem(fam.Q22, codigo);
            // Lines that are neither the pure biofuel nor a code of either blend section are
            // ignored.
            if (!puro && !q21 && !q22)
                continue;
            const int cfop = CFOPNumerico(vt.AsString(l, cCFOP));
            const QString grupo = GetGrupoProduto(codigo);
            const double q = vt.AsFloat(l, cQtd);
            const QString uf = Trim(vt.AsString(l, cUF));
            const TDateTime emissao = DateTimeFromQDate(vt.AsDate(l, cEmissao));
            // Destination state: UFCONSUMO for CFOP 6667, the informant's state for 5667,
            // otherwise the invoice's state.
            QString destino = cfop == 6667 ? Trim(vt.AsString(l, cUFConsumo)) : cfop == 5667 ? ufInf : uf;

            TRecQtdA8 partes;
            TRecSecaoA8* s = nullptr;
            // Only blend lines get a section and a split of their quantity. A non-fossil 1000
            // litres at a table percentage of 27 gives GasC 1000, AEAMist 270 and GasA 730. A
            // fossil code gives GasC 0 and GasA 1000.
            if (!puro) {
                s = &FSecoes[!FLayout2016 ? SecaoQ2 : q21 ? SecaoQ21 : SecaoQ22];
                partes.QtdGasC = q;
                if (Contem(fam.Fossil, codigo)) {
                    partes.QtdGasC = 0;
                    partes.QtdGasA = q;
                } else {
                    const double perc = produto == QLatin1String("AEA") ? tab.GetPercAEAC(grupo, emissao)
                                                                        : tab.GetPercBX(grupo, emissao);
                    partes.QtdAEAMist = perc * q / 100;
                    partes.QtdGasA = q - partes.QtdAEAMist;
                }
            }

            if (IsCFOPEntrada(cfop)) {
                if (puro) {
                    // Pure-biofuel entry: an in-state sender uses the invoice's rate, any other
                    // sender the interstate rate, and an informant in an ALC municipality uses 0.
                    double aliq = uf == ufInf ? vt.AsFloat(l, cAliq) : GetAliqInterestadual(uf, ufInf, codigo);
                    if (alc)
                        aliq = 0;
                    // The product value is grossed up to include the tax: 900 at 10% gives a base
                    // of 1000 and ICMS of 100. In-state entry CFOPs then take the table's base
                    // reduction before the ICMS is computed.
                    double base = vt.AsFloat(l, cVlrProd) / (1 - aliq / 100);
                    if (IsCFOPEntradaEstadual(cfop))
                        base -= base * tab.GetRedBC(grupo, uf, emissao) / 100;
                    FQ1.QTDENT += q;
                    FQ1.BCENT += base;
                    FQ1.ICMSENT += base * aliq / 100;
                } else if (IsCFOPDevolucaoEntrada(cfop)) {
                    // Returned blends are counted against the destination's exits. A state that
                    // IndiceUF does not find is dropped.
                    const int x = IndiceUF(destino);
                    if (x >= 0)
                        s->DevUF[size_t(x)] += partes;
                } else {
                    // Other blend entries add to the section total, to its internal or external
                    // entries by the sender's state, and to a per-supplier FDados row for quadro
                    // 2.
                    s->Entra += partes;
                    (uf == ufInf ? s->EntInterna : s->EntExterna) += partes;
                    FDados.Add(Trim(vt.AsString(l, cCNPJ)), uf, QLatin1String(NomesSecoes[s - FSecoes.data()]),
                               partes.QtdGasC, partes.QtdGasA, partes.QtdAEAMist);
                }
                // Entries never reach the exit handling below.
                continue;
            }

            // Pure exits count in quadro 1 and, further on, in FQ6. Blend exits only feed their
            // section.
            if (puro)
                FQ1.QTDSAI += q;
            // Exits within the informant's state are also classed as a transfer by CFOP, as
            // congener when both the informant and the recipient are DIS, or otherwise as other.
            if (destino == ufInf) {
                const QString ie = Trim(vt.AsString(l, cIE));
                const bool congen = informanteDIS
                                    && g.ListaForCli->GetCategoria(Trim(vt.AsString(l, cCNPJ)), ie, uf)
                                           == QLatin1String("DIS");
                const bool transf = IsCFOPTransferencia(cfop);
                if (s)
                    (transf ? s->Transf : congen ? s->Congen : s->Outras) += partes;
                else
                    (transf ? FQ6.Transf : congen ? FQ6.Congen : FQ6.Outras) += q;
            }
            // CFOPs 7000 to 7127 go to the EX slot whatever their state. A destination outside the
            // state list is then skipped.
            if (cfop >= 7000 && cfop <= 7127)
                destino = QStringLiteral("EX");
            const int d = IndiceUF(destino);
            if (d < 0)
                continue;
            if (s)
                s->SaiUF[size_t(d)] += partes;
            else
                FQ6.SaiUF[size_t(d)] += q;
        }
    }

    // Index of the informant's state, which is left out of the gross exits below.
    const int propria = IndiceUF(ufInf);
    // Runs over Q21 and Q22 in the newer layout, or over Q2 alone.
    for (int i = FLayout2016 ? SecaoQ21 : SecaoQ2; i <= (FLayout2016 ? SecaoQ22 : SecaoQ2); ++i) {
        TRecSecaoA8& s = FSecoes[size_t(i)];
        s.SaiLiquida = 0;
        // Net exits are every slot's exits less returns, including the informant's own state and
        // EX.
        for (int u = 0; u < QtdUF; ++u)
            s.SaiLiquida += s.SaiUF[size_t(u)].QtdGasC - s.DevUF[size_t(u)].QtdGasC;
        // Closing blend stock is opening stock plus entries less net exits: 200 + 1000 - 900 =
        // 300.
        s.QtdEFMist = s.QtdEIMist + s.Entra.QtdGasC - s.SaiLiquida;
        if (i == SecaoQ2)
            continue;  // the single section of the older layout has no allocation

        // Net exits are covered first by external entries, then by internal ones, and the rest is
        // own. With 900 net, 400 external and 300 internal, this gives Tercei 400, Tran02 300 and
        // Propri 200. Propor is (200 + 300) / 900 * 100, about 55.56, passed through Arredonda
        // with 6 and capped at 100.
        s.Tercei.QtdGasC = std::min(s.EntExterna.QtdGasC, s.SaiLiquida);
        s.Tran02.QtdGasC = std::min(s.EntInterna.QtdGasC, s.SaiLiquida - s.Tercei.QtdGasC);
        s.Propri.QtdGasC = std::max(0.0, s.SaiLiquida - s.Tercei.QtdGasC - s.Tran02.QtdGasC);
        s.Propor = 0;
        if (s.SaiLiquida > 0)
            s.Propor = std::min(100.0, Arredonda(6, true, (s.Propri.QtdGasC + s.Tran02.QtdGasC) / s.SaiLiquida * 100));
        // Gross exits are the three internal classes plus every other state's exits, with no
        // returns subtracted. Their biofuel is spread by GasC share: a gross GasC of 1000 holding
        // 270 AEA gives Propri's 200 a share of 54.
        TRecQtdA8 bruta = s.Transf;
        bruta += s.Congen;
        bruta += s.Outras;
        for (int u = 0; u < QtdUF; ++u)
            if (u != propria)
                bruta += s.SaiUF[size_t(u)];
        if (bruta.QtdGasC > 0)
            for (TRecQtdA8* r : {&s.Tercei, &s.Tran02, &s.Propri})
                r->QtdAEAMist = r->QtdGasC / bruta.QtdGasC * bruta.QtdAEAMist;
        // Tercei's GasC is clipped to the gross GasC only after its biofuel share has been set.
        s.Tercei.QtdGasC = std::min(s.Tercei.QtdGasC, bruta.QtdGasC);
    }

    TQuadro1A8& q1 = FQ1;
    // Biofuel leaving inside own blends counts as an exit of the pure product.
    q1.QTDSAIMIST = FLayout2016 ? FSecoes[SecaoQ21].Propri.QtdAEAMist + FSecoes[SecaoQ22].Propri.QtdAEAMist
                                : FSecoes[SecaoQ2].Propri.QtdAEAMist;
    q1.TOTQTDENT = q1.QTDEI + q1.QTDENT;
    q1.TOTBCENT = q1.BCEI + q1.BCENT;
    q1.TOTICMSENT = q1.VLRICMSEI + q1.ICMSENT;
    // Weighted averages over opening stock plus entries, with zero totals giving 0 instead of a
    // division. A base of 11000 over 2000 litres gives 5.5, and ICMS of 1100 on 11000 gives a rate
    // of 10.
    q1.VLRMEDPOND = Arredonda(6, true, q1.TOTQTDENT > 0 ? q1.TOTBCENT / q1.TOTQTDENT : 0);
    q1.ALIQMEDPOND = Arredonda(6, true, q1.TOTBCENT > 0 ? q1.TOTICMSENT / q1.TOTBCENT * 100 : 0);
    q1.TOTQTDSAI = q1.QTDSAI + q1.QTDSAIMIST;
    // Closing stock is total in less total out plus gain less loss, valued at the weighted unit
    // value and rate.
    q1.QTDEF = q1.TOTQTDENT - q1.TOTQTDSAI + q1.QTDGANHO - q1.QTDPERDA;
    q1.VLRMEDEF = q1.VLRMEDPOND;
    q1.BCEF = q1.QTDEF * q1.VLRMEDEF;
    q1.ALIQMEDEF = q1.ALIQMEDPOND;
    q1.VLRICMSEF = q1.ALIQMEDEF * q1.BCEF / 100;
    // For category TRR quadro 1 becomes all zeros, and so does the pure-biofuel closing stock that
    // Gravar saves.
    if (Ctx.Informante.Categoria == QLatin1String("TRR"))
        q1 = {};
    // True unless the walk was cancelled. With an empty invoice table the stock figures alone are
    // used and true is returned.
    return !cancelado;
}

// ---------------------------------------------------------------- rows

void TClaGerarA8::Gravar(const QString& produto)
{
    // Row order: header, quadro 1, quadro 2 for every section, then quadro 3 for every section,
    // quadros 4 and 6, and last the stocks.
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("8");
    c.Produto = produto;
    c.UFDestino = Ctx.Informante.UF;
    GravaHeader(c);
    GravarQuadro1(produto);
    const std::vector<int> secoes = FLayout2016 ? std::vector<int> {SecaoQ21, SecaoQ22} : std::vector<int> {SecaoQ2};
    for (int s : secoes)
        GravarQuadro2(FSecoes[size_t(s)], QLatin1String(NomesSecoes[s]));
    for (int s : secoes)
        GravarQuadro3(FSecoes[size_t(s)], QLatin1String(NomesSecoes[s]), produto);
    GravarQuadro4(produto);
    GravarQuadro6();

    // A rate of 100 or more is saved as 0 in the stock, just as GravarQuadro1 leaves ALIQMEDEF
    // unset for it.
    const double aliqEF = FQ1.ALIQMEDEF < 100 ? FQ1.ALIQMEDEF : 0;
    GravarEstoque(produto, FQ1.QTDEF, FQ1.BCEF, aliqEF, FQ1.VLRICMSEF);
    const TFamiliaA8& fam = Familia(produto);
    // The blend's closing stock is saved under the Q21 stock product, the same one GetTotais reads
    // for the Q21 or Q2 opening stock.
    GravarEstoque(QLatin1String(fam.EstoqueQ21), FSecoes[FLayout2016 ? SecaoQ21 : SecaoQ2].QtdEFMist, 0, 0, 0);
}

void TClaGerarA8::GravarQuadro1(const QString& produto)
{
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA8Q1"));
    q.Novo();
    q[QStringLiteral("PRODUTO")].SetAsString(produto);
    const TQuadro1A8& v = FQ1;
    const std::pair<const char*, double> valores[] = {
        {"QTDEI", v.QTDEI},         {"VLRMEDIOEI", v.VLRMEDIOEI}, {"BCEI", v.BCEI},
        {"ALIQMEDEI", v.ALIQMEDEI}, {"VLRICMSEI", v.VLRICMSEI},   {"QTDENT", v.QTDENT},
        {"BCENT", v.BCENT},         {"ICMSENT", v.ICMSENT},       {"TOTQTDENT", v.TOTQTDENT},
        {"TOTBCENT", v.TOTBCENT},   {"TOTICMSENT", v.TOTICMSENT}, {"VLRMEDPOND", v.VLRMEDPOND},
        {"ALIQMEDPOND", v.ALIQMEDPOND}, {"QTDSAI", v.QTDSAI},     {"QTDSAIMIST", v.QTDSAIMIST},
        {"TOTQTDSAI", v.TOTQTDSAI}, {"QTDGANHO", v.QTDGANHO},     {"QTDPERDA", v.QTDPERDA},
        {"QTDEF", v.QTDEF},         {"VLRMEDEF", v.VLRMEDEF},     {"BCEF", v.BCEF},
        {"VLRICMSEF", v.VLRICMSEF},
    };
    for (const auto& [coluna, valor] : valores)
        q[QLatin1String(coluna)].SetAsFloat(valor);
    // ALIQMEDEF is written only below 100; otherwise the column stays unset.
    if (v.ALIQMEDEF < 100)
        q[QStringLiteral("ALIQMEDEF")].SetAsFloat(v.ALIQMEDEF);
    q.Grava();
}

void TClaGerarA8::GravarLinhaQuadro2(const QString& nome, const QString& uf, const QString& tipo, const QString& cnpj,
                                     double qtdGasC, double qtdGasA, double qtdAEAMist)
{
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA8Q2"));
    q.Novo();
    q[QStringLiteral("UF")].SetAsString(uf);
    q[QStringLiteral("TIPOQUADRO")].SetAsString(nome);
    q[QStringLiteral("TIPO")].SetAsString(tipo);
    q[QStringLiteral("CNPJ")].SetAsString(cnpj);
    q[QStringLiteral("QTDGASC")].SetAsFloat(qtdGasC);
    q[QStringLiteral("QTDGASA")].SetAsFloat(qtdGasA);
    q[QStringLiteral("QTDAEAMIST")].SetAsFloat(qtdAEAMist);
    q.Grava();
}

void TClaGerarA8::GravarQuadro2(const TRecSecaoA8& s, const QString& nome)
{
    // Writes a class row with r's GasA and biofuel and the GasC passed in, which differs from r's
    // own only for TRAN02.
    const auto linha = [&](const char* tipo, const TRecQtdA8& r, double qtdGasC) {
        GravarLinhaQuadro2(nome, {}, QLatin1String(tipo), {}, qtdGasC, r.QtdGasA, r.QtdAEAMist);
    };
    // Each section's rows in order: opening stock, entries, one row per supplier of this section,
    // the three exit classes, each other state's net exits, the allocation, and the proportion.
    GravarLinhaQuadro2(nome, {}, QStringLiteral("EI"), {}, s.QtdEIMist, 0, 0);
    linha("ENTRA", s.Entra, s.Entra.QtdGasC);
    for (const TClaDados& d : FDados.Lista())
        if (d.TipoQuadro == nome)
            GravarLinhaQuadro2(nome, d.UF, QStringLiteral("CNPJ"), d.CNPJ, d.QtdGasC, d.QtdGasA, d.QtdAEAMist);
    linha("TRANSF", s.Transf, s.Transf.QtdGasC);
    linha("CONGEN", s.Congen, s.Congen.QtdGasC);
    linha("OUTRAS", s.Outras, s.Outras.QtdGasC);
    // soma adds the internal classes and other states' net exits, skipping the informant's state.
    // It caps the TRAN02 row: a Tran02 of 300 with soma 250 writes 250.
    double soma = s.Transf.QtdGasC + s.Congen.QtdGasC + s.Outras.QtdGasC;
    for (int u = 0; u < QtdUF; ++u) {
        const QString uf = QLatin1String(ArrayOfUF[size_t(u)]);
        if (uf == Ctx.Informante.UF)
            continue;
        const TRecQtdA8& sai = s.SaiUF[size_t(u)];
        const TRecQtdA8& dev = s.DevUF[size_t(u)];
        GravarLinhaQuadro2(nome, uf, {}, {}, sai.QtdGasC - dev.QtdGasC, sai.QtdGasA - dev.QtdGasA,
                           sai.QtdAEAMist - dev.QtdAEAMist);
        soma += sai.QtdGasC - dev.QtdGasC;
    }
    linha("TERCEI", s.Tercei, s.Tercei.QtdGasC);
    linha("TRAN02", s.Tran02, std::min(s.Tran02.QtdGasC, soma));
    linha("PROPRI", s.Propri, s.Propri.QtdGasC);
    // The proportion travels in the QTDGASC column.
    GravarLinhaQuadro2(nome, {}, QStringLiteral("PROPOR"), {}, s.Propor, 0, 0);
}

void TClaGerarA8::GravarQuadro3(const TRecSecaoA8& s, const QString& nome, const QString& produto)
{
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA8Q3"));
    const QString& ufInf = Ctx.Informante.UF;
    for (int u = 0; u < QtdUF; ++u) {
        const QString uf = QLatin1String(ArrayOfUF[size_t(u)]);
        // One row per other state, excluding EX, whose exits in the section hold biofuel. The test
        // uses exits before returns are subtracted.
        if (uf == QLatin1String("EX") || uf == ufInf || !(s.SaiUF[size_t(u)].QtdAEAMist > 0))
            continue;
        const double m = s.SaiUF[size_t(u)].QtdAEAMist - s.DevUF[size_t(u)].QtdAEAMist;
        // Own share of the returned-net biofuel: m 270 at Propor 55.555556 gives 150 after
        // Arredonda with 3.
        const double p = Arredonda(3, true, m * s.Propor / 100);
        // a value taken from elsewhere stays for the product's later rows
        if (FQ1.VLRMEDPOND == 0)
            FQ1.VLRMEDPOND = GetVlrMedio(produto, Ctx.GerarVar.MesAno, ufInf);
        // With no entry rate, the fallback is the interstate rate from the first state that needs
        // it. AliqForaALC turns it into 0 for an informant in AM, AP or RR.
        if (FQ1.ALIQMEDPOND == 0)
            FQ1.ALIQMEDPOND = AliqForaALC(GetAliqInterestadual(uf, ufInf, QString()));
        // Base is the prorated quantity times the average value: 150 * 5.5 = 825, and ICMS at 10%
        // is 82.5.
        const double bc = p * FQ1.VLRMEDPOND;
        q.Novo();
        q[QStringLiteral("UF")].SetAsString(uf);
        q[QStringLiteral("TIPOQUADRO")].SetAsString(nome);
        q[QStringLiteral("PRODUTO")].SetAsString(produto);
        q[QStringLiteral("QTDAEAMIST")].SetAsFloat(m);
        q[QStringLiteral("QTDPROP")].SetAsFloat(p);
        q[QStringLiteral("VLRMEDIO")].SetAsFloat(FQ1.VLRMEDPOND);
        q[QStringLiteral("VLRBC")].SetAsFloat(bc);
        q[QStringLiteral("ALIQMEDIA")].SetAsFloat(FQ1.ALIQMEDPOND);
        q[QStringLiteral("VLRICMS")].SetAsFloat(bc * FQ1.ALIQMEDPOND / 100);
        q.Grava();
    }
}

void TClaGerarA8::GravarQuadro4(const QString& produto)
{
    TTabelaNF& vt = Ctx.ClaNF->VT40();
    // With an empty invoice table only the counterpart rows are written.
    if (vt.Colunas() > 0) {
        TGravadorQuadro& q = Quadro(QStringLiteral("TBA8Q4D"));
        const TFamiliaA8& fam = Familia(produto);
        const QString& ufInf = Ctx.Informante.UF;
        const bool alc = IsMunicipioALC(Ctx.Informante.Municipio, ufInf);
        const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
        const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
        const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
        const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
        const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
        const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
        const int cEmissao = vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO"));
        const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
        const int cAliq = vt.ColunaObrigatoria(QStringLiteral("TABALIQ"));
        const int cVlrProd = vt.ColunaObrigatoria(QStringLiteral("VLRPROD"));
        const int cBCST = vt.ColunaObrigatoria(QStringLiteral("VLRBCST"));
        const int cICMSST = vt.ColunaObrigatoria(QStringLiteral("VLRICMSST"));
        // Indexes of the columns copied unchanged into each row, resolved once before the loop.
        std::vector<std::pair<int, const char*>> copias;
        for (const char* c : {"DTEMISSAO", "MODELO", "SERIE", "NUMNF", "CFOP", "TIPOFRETE", "CNPJFRETE", "UFFRETE",
                              "PLACA1", "PLACA2", "PLACA3"})
            copias.emplace_back(vt.ColunaObrigatoria(QLatin1String(c)), c);
        TClaTab& tab = Ctx.Tab();
        for (int l = 0; l < vt.Count(); ++l) {
            const QString codigo = vt.AsString(l, cProduto);
            // Every pure-biofuel line of the month becomes a row, whether it is an entry or an
            // exit.
            if (vt.AsString(l, cMes) != Ctx.GerarVar.MesAno || !Contem(fam.Puro, codigo))
                continue;
            const QString uf = Trim(vt.AsString(l, cUF));
            // Uses the same rate and grossed-up base rule as pure entries in GetTotais, here for
            // every pure line.
            double aliq = uf == ufInf ? vt.AsFloat(l, cAliq) : GetAliqInterestadual(uf, ufInf, codigo);
            if (alc)
                aliq = 0;
            const double vlrProd = vt.AsFloat(l, cVlrProd);
            double base = vlrProd / (1 - aliq / 100);
            if (IsCFOPEntradaEstadual(CFOPNumerico(vt.AsString(l, cCFOP))))
                base -= base * tab.GetRedBC(GetGrupoProduto(codigo), uf, DateTimeFromQDate(vt.AsDate(l, cEmissao))) / 100;
            const double icms = aliq * base / 100;
            // The computed base and ICMS-ST replace the values in the invoice line itself.
            vt.SetAsFloat(l, cBCST, base);
            vt.SetAsFloat(l, cICMSST, icms);

            const QString cnpj = Trim(vt.AsString(l, cCNPJ));
            const QString ie = Trim(vt.AsString(l, cIE));
            FLista.Add(cnpj, ie, uf);
            const double qtd = vt.AsFloat(l, cQtd);
            q.Novo();
            q[QStringLiteral("CNPJ")].SetAsString(cnpj);
            q[QStringLiteral("IE")].SetAsString(ie);
            q[QStringLiteral("UF")].SetAsString(uf);
            for (const auto& [coluna, nome] : copias) {
                // Date-type columns are copied as dates, and all others as text.
                if (vt.DefColuna(coluna).Tipo == 'D')
                    q[QLatin1String(nome)].SetAsDate(vt.AsDate(l, coluna));
                else
                    q[QLatin1String(nome)].SetAsString(vt.AsString(l, coluna));
            }
            q[QStringLiteral("QTD")].SetAsFloat(qtd);
            // A zero quantity gives a unit price of 0 instead of a division.
            q[QStringLiteral("VLRUNIT")].SetAsFloat(qtd == 0 ? 0 : vlrProd / qtd);
            q[QStringLiteral("VLROPE")].SetAsFloat(vlrProd);
            q[QStringLiteral("VLRBCST")].SetAsFloat(base);
            q[QStringLiteral("ALIQICMS")].SetAsFloat(aliq);
            q[QStringLiteral("VLRICMSST")].SetAsFloat(icms);
            q.Grava();
        }
    }
    GravaContrapartes(QStringLiteral("TBA8Q4H"), produto);
}

void TClaGerarA8::GravarLinhaQuadro6(const QString& uf, const QString& tipo, double qtdAEA)
{
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA8Q6"));
    q.Novo();
    q[QStringLiteral("UF")].SetAsString(uf);
    q[QStringLiteral("TIPO")].SetAsString(tipo);
    q[QStringLiteral("QTDAEA")].SetAsFloat(qtdAEA);
    q.Grava();
}

void TClaGerarA8::GravarQuadro6()
{
    GravarLinhaQuadro6({}, QStringLiteral("TRANSF"), FQ6.Transf);
    GravarLinhaQuadro6({}, QStringLiteral("CONGEN"), FQ6.Congen);
    GravarLinhaQuadro6({}, QStringLiteral("OUTRAS"), FQ6.Outras);
    for (int u = 0; u < QtdUF; ++u) {
        const QString uf = QLatin1String(ArrayOfUF[size_t(u)]);
        // Other states appear only when their pure exits are positive. The three class rows above
        // are written even at zero.
        if (uf != Ctx.Informante.UF && FQ6.SaiUF[size_t(u)] > 0)
            GravarLinhaQuadro6(uf, {}, FQ6.SaiUF[size_t(u)]);
    }
}

void TClaGerarA8::GravarEstoque(const QString& produto, double qtd, double vlrBCST, double aliqMedia, double vlrIcms)
{
    GravaEstoqueMes(produto, qtd, vlrBCST, aliqMedia, vlrIcms);
}

// ---------------------------------------------------------------- reference values

double TClaGerarA8::GetVlrMedio(const QString& produto, const QString& mesAno, const QString& uf)
{
    const QDate fim = QDateFromDateTime(MesAnoToFimDoMes(mesAno));
    // Reads the tables database rather than the work one.
    TFBQuery q(Ctx.BancoTab().GetConnection());
    // Matches a TBVMED period that spans the whole month, starting on or before its first day and
    // ending on or after its last. Returns 0 when no period matches.
    q.Open(QStringLiteral("SELECT VLRMEDIO FROM TBVMED WHERE UF = :UF AND PRODUTO = :PRODUTO "
                          "AND DTINICIO <= :INICIO AND DTFIM >= :FIM"),
           {{QStringLiteral("UF"), uf},
            {QStringLiteral("PRODUTO"), produto},
            {QStringLiteral("INICIO"), QDate(fim.year(), fim.month(), 1)},
            {QStringLiteral("FIM"), fim}});
    const double valor = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    q.Close();
    return valor;
}

double TClaGerarA8::AliqForaALC(double aliq) const
{
    const QString& uf = Ctx.Informante.UF;
    // An informant in AM, AP or RR gets a rate of 0; elsewhere the rate passes through unchanged.
    return uf == QLatin1String("AM") || uf == QLatin1String("AP") || uf == QLatin1String("RR") ? 0 : aliq;
}
