/*
 * Writes annex II-M instances: for each other state and fixed product, the month's register-45
 * exits and returned sales split into parts A and B, that state's client operations, the header
 * and the counterparts. SepararLinhas loads the month's register-45 table, resolves the column
 * indexes into FColunas and sorts row numbers into FLinhas. GerarInstancia then writes each kept
 * row through a TCampos built once per instance. The scope guard in Execute clears FLinhas, FVT45
 * and FNotasMes on every way out, cancels included.
 */
#include "QNGerarA2M.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNGerarVar.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNNotasMesM.h"
#include "QNString.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"

#include <QHash>
#include <QScopeGuard>

namespace {

// The weight of the biofuel in the ICMS of part B (the decimal number, not
// one third).
constexpr double PesoB = 0.3333;

// Columns of a line that an instance copies: (line column, D-table column).
constexpr std::pair<const char*, const char*> ColunasLinha[] = {
    {"CNPJ", "CNPJ"},     {"IE", "IE"},     {"UF", "UF"},         {"DTEMISSAO", "DTEMISSAO"}, {"MODELO", "MODELO"},
    {"SERIE", "SERIE"},   {"NUMNF", "NUMNF"}, {"CFOP", "CFOP"},   {"PRODUTO", "PRODNF"},      {"QTD", "QTD"},
    {"QTDA", "QTDA"},     {"ALIQADREM", "ALIQADREM"}, {"VLRICMSA", "VLRICMSA"}, {"QTDB", "QTDB"},
};
// Indexes both ColunasLinha and FColunas, so its order must match ColunasLinha entry by entry.
// CCNPJ through CProdNF are copied unchanged; the entries from CQtd on may be negated.
enum { CCNPJ, CIE, CUF, CData, CModelo, CSerie, CNumNF, CCFOP, CProdNF, CQtd, CQtdA, CAliq, CIcmsA, CQtdB };

} // namespace

// The columns of TBA2MQ1D a line fills.
struct TClaGerarA2M::TCampos {
    // Looks up each TBA2MQ1D field once per instance, so that GravarLinha sets fields through
    // pointers instead of by name on every line.
    explicit TCampos(TGravadorQuadro& d) : Q(d)
    {
        for (size_t c = 0; c < std::size(ColunasLinha); ++c)
            Linha[c] = &d[QLatin1String(ColunasLinha[c].second)];
        Produto = &d[QStringLiteral("PRODUTO")];
        IcmsB = &d[QStringLiteral("VLRICMSB")];
        IcmsRep = &d[QStringLiteral("VLRICMSREP")];
    }
    TGravadorQuadro& Q;
    std::array<TCampo*, std::size(ColunasLinha)> Linha;
    TCampo *Produto, *IcmsB, *IcmsRep;
};

TClaGerarA2M::TClaGerarA2M(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

TClaGerarA2M::~TClaGerarA2M() = default;

bool TClaGerarA2M::TemInstancia(const TRegProd& r, const QString& produto, const QString& mesAno)
{
    // Unlike annex II, the sum also counts the B parts of exits, client operations and returned
    // sales.
    const double total = r.Qtd + r.QtdA + r.QtdB + r.QtdOCSub + r.QtdAOCSub + r.QtdBOCSub + r.QtdEntDev + r.QtdAEntDev
                         + r.QtdBEntDev;
    if (total == 0)
        return false;
    return produto != QLatin1String("GLP") || CompararMesAno(mesAno, QStringLiteral("022022")) == -1;
}

double TClaGerarA2M::IcmsB(const QString& prodNF, double aliqAdRem, double qtdB)
{
    const bool gasolinaA = prodNF == QLatin1String("320101001") || prodNF == QLatin1String("320101002");
    // Example with rate 1.5 and QTDB 100: gasoline A gives 150, and any other code gives 1.5 x 100
    // x 0.3333 = 49.995.
    return gasolinaA ? aliqAdRem * qtdB : aliqAdRem * qtdB * PesoB;
}

void TClaGerarA2M::Execute()
{
    const auto fim = qScopeGuard([this] {
        for (auto& uf : FLinhas)
            for (auto& p : uf)
                p.clear();
        FVT45 = nullptr;
        FNotasMes.reset();
    });
    // A cancel during the sort writes no instance at all.
    if (!SepararLinhas())
        return;
    const TGerarVar& g = Ctx.GerarVar;
    for (int u = 0; u < int(g.MyRegSaiUF.size()); ++u) {
        const TMyRegSaiUF& e = g.MyRegSaiUF[size_t(u)];
        if (e.UF == Ctx.Informante.UF)
            continue;
        for (int p = 0; p < int(ProdutosFixos.size()); ++p) {
            if (Cancelado())
                return;
            if (TemInstancia(e.Produtos[size_t(p)], QLatin1String(ProdutosFixos[size_t(p)]), g.MesAno))
                GerarInstancia(u, p);
        }
    }
}

// One pass over the month's register-45 lines, each kept for the state and
// product it is listed under: an exit (not a returned purchase, not CFOP
// 5667) under its destination, the state of consumption for CFOP 6667; a
// returned sale under the line's own state. False after a cancel.
bool TClaGerarA2M::SepararLinhas()
{
    for (auto& uf : FLinhas)
        for (auto& p : uf)
            p.clear();
    const TGerarVar& g = Ctx.GerarVar;
    QHash<QString, int> estados;
    // Unlike annex II, the informant's own state is left out of the map, so its lines are never
    // kept.
    for (int u = 0; u < int(g.MyRegSaiUF.size()); ++u)
        if (g.MyRegSaiUF[size_t(u)].UF != Ctx.Informante.UF)
            estados.insert(g.MyRegSaiUF[size_t(u)].UF, u);

    const TTabelaNF& t = NotasMesM(Ctx, FNotasMes).VT45();
    // FVT45 points into the loaded table, and the scope guard clears it together with FNotasMes.
    FVT45 = &t;
    for (size_t c = 0; c < std::size(ColunasLinha); ++c)
        FColunas[c] = t.ColunaObrigatoria(QLatin1String(ColunasLinha[c].first));
    const int cMes = t.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
    const int cUFConsumo = t.ColunaObrigatoria(QStringLiteral("UFCONSUMO"));
    // Caches the product index per ANP code, including negative results, so each distinct code is
    // resolved once per run.
    QHash<QString, int> produtos;  // fixed product of an ANP code
    for (int l = 0; l < t.Count(); ++l) {
        if (Cancelado())
            break;
        if (t.AsString(l, cMes) != g.MesAno)
            continue;
        const QString codigo = t.AsString(l, FColunas[CProdNF]);
        auto produto = produtos.constFind(codigo);
        if (produto == produtos.cend())
            produto = produtos.insert(codigo, IndiceProdutoFixo(GetGrupoProdutoANP(codigo)));
        const int p = *produto;
        const QString cfopTexto = Trim(t.AsString(l, FColunas[CCFOP]));
        const int cfop = CFOPNumerico(cfopTexto);
        if (p < 0 || cfop == 5667)
            continue;
        const QString uf = Trim(t.AsString(l, FColunas[CUF]));
        const auto guarda = [&](const QString& estado, bool devolucao) {
            const auto u = estados.constFind(estado);
            if (u != estados.cend())
                FLinhas[size_t(*u)][size_t(p)].push_back({l, devolucao});
        };
        if (IsCFOPSaida(cfop) && !IsCFOPDevolucaoSaida(cfop))
            guarda(cfopTexto == QLatin1String("6667") ? Trim(t.AsString(l, cUFConsumo)) : uf, false);
        else if (IsCFOPDevolucaoEntrada(cfop))
            guarda(uf, true);
    }
    // Returns false if a cancel came at any point, even after the loop finished.
    return !Cancelado();
}

void TClaGerarA2M::GravarLinha(const TLinhaA2M& l, const QString& produto, const TCampos& d)
{
    const TTabelaNF& t = *FVT45;
    const auto valor = [&](int c) { return ValorNF(t, l.Linha, FColunas[size_t(c)]); };
    const auto numero = [&](int c) { return t.AsFloat(l.Linha, FColunas[size_t(c)]); };
    const auto texto = [&](int c) { return t.AsString(l.Linha, FColunas[size_t(c)]); };
    d.Q.Novo();
    for (int c = CCNPJ; c <= CProdNF; ++c)
        d.Linha[size_t(c)]->SetValue(valor(c));
    d.Produto->SetAsString(produto);
    // For a returned sale the sign is applied before IcmsB, so parts A and B and their sum all
    // come out negative. ALIQADREM is copied with its own sign.
    const double sinal = l.Devolucao ? -1 : 1;
    const double aliq = numero(CAliq);
    const double icmsA = sinal * numero(CIcmsA);
    const double icmsB = IcmsB(texto(CProdNF), aliq, sinal * numero(CQtdB));
    if (l.Devolucao) {
        d.Linha[CQtd]->SetAsFloat(-numero(CQtd));
        d.Linha[CQtdA]->SetAsFloat(-numero(CQtdA));
        d.Linha[CIcmsA]->SetAsFloat(icmsA);
        d.Linha[CQtdB]->SetAsFloat(-numero(CQtdB));
    } else {
        // Exit values go in as ValorNF gives them, with no conversion to float.
        for (int c : {CQtd, CQtdA, CIcmsA, CQtdB})
            d.Linha[size_t(c)]->SetValue(valor(c));
    }
    d.Linha[CAliq]->SetValue(valor(CAliq));
    d.IcmsB->SetAsFloat(icmsB);
    // Example exit: ICMS A 200 and part B 49.995 give VLRICMSREP 249.995.
    d.IcmsRep->SetAsFloat(icmsA + icmsB);
    d.Q.Grava();
    FLista.Add(Trim(texto(CCNPJ)), Trim(texto(CIE)), Trim(texto(CUF)));
}

// Copies every column of the query by its field name and adds the instance's state as UFDEST.
// Nothing is summed here.
void TClaGerarA2M::GravarOperacoesClientes(const QString& uf, const QString& produto)
{
    TGravadorQuadro& oc = Quadro(QStringLiteral("TBA2MQ1OC"));
    ConsultaPreparada(QStringLiteral("SELECT CNPJ, IE, UF, PRODUTO, QTD, QTDA, ALIQADREM, VLRICMSA, QTDB, VLRICMSB, "
                                     "VLRICMSREP FROM TBOCM WHERE PRODUTO = :PRODUTO AND UF = :UF AND MESANO = :MES"));
    FQry.DefineParams({{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("UF"), uf},
                       {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    FQry.Open();
    for (; !FQry.Eof(); FQry.Next()) {
        oc.Novo();
        for (int c = 0; c < FQry.FieldCount(); ++c)
            oc[FQry.Fields(c).FieldName()].SetValue(FQry.Fields(c).Value());
        oc[QStringLiteral("UFDEST")].SetAsString(uf);
        oc.Grava();
        FLista.Add(Trim(FQry.Fields(0).AsString()), Trim(FQry.Fields(1).AsString()), Trim(FQry.Fields(2).AsString()));
    }
    FQry.Close();
}

void TClaGerarA2M::GerarInstancia(int u, int p)
{
    const QString uf = Ctx.GerarVar.MyRegSaiUF[size_t(u)].UF;
    const QString produto = QLatin1String(ProdutosFixos[size_t(p)]);
    TInstanciaAnexo instancia(*this);
    const TCampos campos(Quadro(QStringLiteral("TBA2MQ1D")));
    for (const TLinhaA2M& l : FLinhas[size_t(u)][size_t(p)]) {
        // Returning here skips the client operations, the header and the counterparts.
        if (Cancelado())
            return;  // the lines written so far stay, nothing else
        GravarLinha(l, produto, campos);
    }
    GravarOperacoesClientes(uf, produto);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("2M");
    c.Produto = produto;
    c.UFDestino = uf;
    GravaHeader(c);
    GravaContrapartes(QStringLiteral("TBA2MQ1H"), produto);
}
