/*
 * Builds annex 2M: one instance per state other than the informant's and per fixed product with
 * movement. Execute first has SepararLinhas sort the month's register-45 lines into FLinhas,
 * indexed by MyRegSaiUF position and ProdutosFixos position. It then calls GerarInstancia for each
 * pair that TemInstancia accepts. GerarInstancia writes the D rows from the sorted lines, copies
 * the month's TBOCM client operations into OC, and then writes the header and counterparts.
 * Because FLinhas is indexed this way, SepararLinhas must run before any GerarInstancia. Each row
 * written adds its CNPJ/IE/UF party to FLista.
 */
#include "QNGerarA2M.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNGerarVar.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNString.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"

#include <QHash>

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
// Indices into ColunasLinha and TLinhaA2M::Valores, in the same order. GravarLinha copies CCNPJ
// through CProdNF unchanged and handles CQtd through CQtdB itself, so the order of this enum must
// match the array.
enum { CCNPJ, CIE, CUF, CData, CModelo, CSerie, CNumNF, CCFOP, CProdNF, CQtd, CQtdA, CAliq, CIcmsA, CQtdB };

} // namespace

TClaGerarA2M::TClaGerarA2M(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

bool TClaGerarA2M::TemInstancia(const TRegProd& r, const QString& produto, const QString& mesAno)
{
    // The nine quantities are exits, exits to other states' clients and returned entries, each in
    // total, part A and part B. A zero sum gives no instance, including when positive and negative
    // amounts cancel out.
    const double total = r.Qtd + r.QtdA + r.QtdB + r.QtdOCSub + r.QtdAOCSub + r.QtdBOCSub + r.QtdEntDev + r.QtdAEntDev
                         + r.QtdBEntDev;
    if (total == 0)
        return false;
    // Any product other than GLP passes. GLP passes only when CompararMesAno returns -1 for the
    // run month against 022022.
    return produto != QLatin1String("GLP") || CompararMesAno(mesAno, QStringLiteral("022022")) == -1;
}

double TClaGerarA2M::IcmsB(const QString& prodNF, double aliqAdRem, double qtdB)
{
    // For the two listed codes the full ad rem value is used. For example, aliq 1.2 and qtdB 100
    // give 120, while any other product gives 1.2 * 100 * 0.3333 = 39.996.
    const bool gasolinaA = prodNF == QLatin1String("320101001") || prodNF == QLatin1String("320101002");
    return gasolinaA ? aliqAdRem * qtdB : aliqAdRem * qtdB * PesoB;
}

void TClaGerarA2M::Execute()
{
    if (!SepararLinhas())
        return;
    const TGerarVar& g = Ctx.GerarVar;
    // u is a MyRegSaiUF position, the same value that SepararLinhas stored in estados, so
    // FLinhas[u] holds this state's lines.
    for (int u = 0; u < int(g.MyRegSaiUF.size()); ++u) {
        const TMyRegSaiUF& e = g.MyRegSaiUF[size_t(u)];
        // The informant's own state never gets an instance; SepararLinhas also leaves it out of
        // estados.
        if (e.UF == Ctx.Informante.UF)
            continue;
        for (int p = 0; p < int(ProdutosFixos.size()); ++p) {
            // A cancel stops before the next instance, and instances already written stay.
            if (Cancelado())
                return;
            // e.Produtos is parallel to ProdutosFixos, so position p names the same product in
            // both.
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
    // Emptied so that a repeated Execute does not add the lines twice; the outer sizes stay as
    // they are.
    for (auto& uf : FLinhas)
        for (auto& p : uf)
            p.clear();
    const TGerarVar& g = Ctx.GerarVar;
    // Maps a state to its MyRegSaiUF position. If a state appears twice, insert overwrites it, so
    // the last position wins.
    QHash<QString, int> estados;
    for (int u = 0; u < int(g.MyRegSaiUF.size()); ++u)
        if (g.MyRegSaiUF[size_t(u)].UF != Ctx.Informante.UF)
            estados.insert(g.MyRegSaiUF[size_t(u)].UF, u);

    TFBCursor& q = Ctx.ClaNF->OpenCursor45();
    // Column positions are resolved once, before the walk, in ColunasLinha order.
    int colunas[std::size(ColunasLinha)];
    for (size_t c = 0; c < std::size(ColunasLinha); ++c)
        colunas[c] = q.FieldByName(QLatin1String(ColunasLinha[c].first)).Index();
    const int cMes = q.FieldByName(QStringLiteral("MESANOAPU")).Index();
    const int cUFConsumo = q.FieldByName(QStringLiteral("UFCONSUMO")).Index();
    for (; !q.Eof(); q.Next()) {
        if (Cancelado())
            break;
        // The cursor holds every month, so lines of other months are skipped here.
        if (q.Fields(cMes).AsString() != g.MesAno)
            continue;
        // p is negative when the product's ANP group is not one of the fixed products.
        const int p = IndiceProdutoFixo(GetGrupoProdutoANP(q.Fields(colunas[CProdNF]).AsString()));
        const QString cfopTexto = Trim(q.Fields(colunas[CCFOP]).AsString());
        const int cfop = CFOPNumerico(cfopTexto);
        if (p < 0 || cfop == 5667)
            continue;
        const QString uf = Trim(q.Fields(colunas[CUF]).AsString());
        // Drops any line whose state is not in estados: the informant's own state or a state with
        // no MyRegSaiUF entry. Each kept line copies all fourteen values.
        const auto guarda = [&](const QString& estado, bool devolucao) {
            const auto u = estados.constFind(estado);
            if (u == estados.cend())
                return;
            TLinhaA2M l;
            for (size_t c = 0; c < std::size(ColunasLinha); ++c)
                l.Valores[c] = q.Fields(colunas[c]).Value();
            l.Devolucao = devolucao;
            FLinhas[size_t(*u)][size_t(p)].push_back(std::move(l));
        };
        // Lines whose CFOP is neither a qualifying exit nor a returned entry are ignored.
        if (IsCFOPSaida(cfop) && !IsCFOPDevolucaoSaida(cfop))
            guarda(cfopTexto == QLatin1String("6667") ? Trim(q.Fields(cUFConsumo).AsString()) : uf, false);
        else if (IsCFOPDevolucaoEntrada(cfop))
            guarda(uf, true);
    }
    q.Close();
    // False after a cancel, so Execute writes no instance.
    return !Cancelado();
}

void TClaGerarA2M::GravarLinha(const TLinhaA2M& l, const QString& produto)
{
    TGravadorQuadro& d = Quadro(QStringLiteral("TBA2MQ1D"));
    d.Novo();
    // Copies CNPJ through the line's product column as they are; the line's PRODUTO goes to the D
    // column PRODNF.
    for (int c = CCNPJ; c <= CProdNF; ++c)
        d[QLatin1String(ColunasLinha[c].second)].SetValue(l.Valores[size_t(c)]);
    // The D column PRODUTO holds the fixed product name, not the invoice's code.
    d[QStringLiteral("PRODUTO")].SetAsString(produto);
    const double sinal = l.Devolucao ? -1 : 1;
    const double aliq = l.Valores[CAliq].AsFloat();
    const double icmsA = sinal * l.Valores[CIcmsA].AsFloat();
    // qtdB is signed, so a return gives a negative ICMS B. For example, QTDB 100, aliq 1.2 and a
    // product outside the two codes give -39.996.
    const double icmsB = IcmsB(l.Valores[CProdNF].AsString(), aliq, sinal * l.Valores[CQtdB].AsFloat());
    // Returns are written with their quantities and ICMS A negated. Sales copy the stored values,
    // nulls included.
    if (l.Devolucao) {
        d[QStringLiteral("QTD")].SetAsFloat(-l.Valores[CQtd].AsFloat());
        d[QStringLiteral("QTDA")].SetAsFloat(-l.Valores[CQtdA].AsFloat());
        d[QStringLiteral("VLRICMSA")].SetAsFloat(icmsA);
        d[QStringLiteral("QTDB")].SetAsFloat(-l.Valores[CQtdB].AsFloat());
    } else {
        for (int c : {CQtd, CQtdA, CIcmsA, CQtdB})
            d[QLatin1String(ColunasLinha[c].second)].SetValue(l.Valores[size_t(c)]);
    }
    d[QStringLiteral("ALIQADREM")].SetValue(l.Valores[CAliq]);
    d[QStringLiteral("VLRICMSB")].SetAsFloat(icmsB);
    // Repassed ICMS is A plus B, both already signed.
    d[QStringLiteral("VLRICMSREP")].SetAsFloat(icmsA + icmsB);
    d.Grava();
    FLista.Add(Trim(l.Valores[CCNPJ].AsString()), Trim(l.Valores[CIE].AsString()), Trim(l.Valores[CUF].AsString()));
}

void TClaGerarA2M::GravarOperacoesClientes(const QString& uf, const QString& produto)
{
    TGravadorQuadro& oc = Quadro(QStringLiteral("TBA2MQ1OC"));
    // Every column the SELECT names must exist in OC, because values are set by the query's field
    // names.
    FQry.Open(QStringLiteral("SELECT CNPJ, IE, UF, PRODUTO, QTD, QTDA, ALIQADREM, VLRICMSA, QTDB, VLRICMSB, VLRICMSREP "
                             "FROM TBOCM WHERE PRODUTO = :PRODUTO AND UF = :UF AND MESANO = :MES"),
              {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("UF"), uf},
               {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    for (; !FQry.Eof(); FQry.Next()) {
        oc.Novo();
        for (int c = 0; c < FQry.FieldCount(); ++c)
            oc[FQry.Fields(c).FieldName()].SetValue(FQry.Fields(c).Value());
        oc[QStringLiteral("UFDEST")].SetAsString(uf);
        oc.Grava();
        // Fields 0, 1 and 2 are CNPJ, IE and UF, by their order in the SELECT.
        FLista.Add(Trim(FQry.Fields(0).AsString()), Trim(FQry.Fields(1).AsString()), Trim(FQry.Fields(2).AsString()));
    }
    FQry.Close();
}

void TClaGerarA2M::GerarInstancia(int u, int p)
{
    const QString uf = Ctx.GerarVar.MyRegSaiUF[size_t(u)].UF;
    const QString produto = QLatin1String(ProdutosFixos[size_t(p)]);
    // instancia lives for the whole method and surrounds every write below.
    TInstanciaAnexo instancia(*this);
    for (const TLinhaA2M& l : FLinhas[size_t(u)][size_t(p)]) {
        if (Cancelado())
            return;  // the lines written so far stay, nothing else
        GravarLinha(l, produto);
    }
    // The order is D rows, client operations, header, then counterparts; each step follows the
    // lines already added to FLista.
    GravarOperacoesClientes(uf, produto);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("2M");
    c.Produto = produto;
    c.UFDestino = uf;
    GravaHeader(c);
    GravaContrapartes(QStringLiteral("TBA2MQ1H"), produto);
}
