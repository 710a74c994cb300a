/*
 * Writes annex II instances: the month's register-40 exits and returned entries for one other
 * state and one fixed product, that state's client operations, the counterparts and the header.
 * SepararLinhas must run first, since it finds the column indexes and fills FLinhas, which
 * GravarLinha and GerarInstancia read. Each instance keeps running sums in a TSomas, and at the
 * end it writes IcmsDev, IcmsCobCli and IcmsDevCli back into the state's MyRegSaiUF record.
 */
#include "QNGerarA2.h"

#include "QNAcumuladores.h"
#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNString.h"
#include "QNUtilQN.h"
#include "TFBQuery.h"

#include <QHash>

TClaGerarA2::TClaGerarA2(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

bool TClaGerarA2::TemInstancia(const TRegProd& r, const QString& produto, const QString& mesAno)
{
    // Adds the exits, the client operations to subtract and the returned entries, each with its
    // pure-fuel part. Only an exact total of zero rules the instance out, including values that
    // cancel each other.
    const double total = r.Qtd + r.QtdA + r.QtdOCSub + r.QtdAOCSub + r.QtdEntDev + r.QtdAEntDev;
    if (total == 0)
        return false;
    return produto != QLatin1String("GLP") || CompararMesAno(mesAno, QStringLiteral("022022")) == -1;
}

void TClaGerarA2::Execute()
{
    SepararLinhas();
    const TGerarVar& g = Ctx.GerarVar;
    for (int u = 0; u < int(g.MyRegSaiUF.size()); ++u) {
        const TMyRegSaiUF& e = g.MyRegSaiUF[size_t(u)];
        // The informant's own state never gets an instance, even though SepararLinhas keeps lines
        // for it.
        if (e.UF == Ctx.Informante.UF)
            continue;
        for (int p = 0; p < int(ProdutosFixos.size()); ++p)
            if (TemInstancia(e.Produtos[size_t(p)], QLatin1String(ProdutosFixos[size_t(p)]), g.MesAno))
                GerarInstancia(u, p);
    }
}

// Sorts the month's lines once by the state and product they count for: an
// exit (not a returned exit) for its destination, CFOP 6667 for the state of
// consumption; a returned entry always for the invoice's state.
void TClaGerarA2::SepararLinhas()
{
    // Clears the lists first so that a second run does not add the same lines twice.
    for (auto& uf : FLinhas)
        for (auto& p : uf)
            p.clear();
    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    // With no columns there are no lines to sort and the column indexes stay at -1. Instances then
    // come only from the state records and write no TBA2Q2D rows.
    if (vt.Colunas() == 0)
        return;
    // Maps every state of MyRegSaiUF, the informant's own included, to its index. A line whose
    // state is not in the map is dropped.
    QHash<QString, int> estados;
    for (int u = 0; u < int(Ctx.GerarVar.MyRegSaiUF.size()); ++u)
        estados.insert(Ctx.GerarVar.MyRegSaiUF[size_t(u)].UF, u);
    const auto coluna = [&vt](const char* nome) { return vt.ColunaObrigatoria(QLatin1String(nome)); };
    FTextos.clear();
    // These columns have the same name in the line table and in TBA2Q2D, so GravarLinha copies
    // them as text without conversion.
    for (const char* c : {"CNPJ", "IE", "UF", "MODELO", "SERIE", "NUMNF", "CFOP", "TIPOFRETE", "CNPJFRETE", "UFFRETE",
                          "PLACA1", "PLACA2", "PLACA3"})
        FTextos.emplace_back(QLatin1String(c), coluna(c));
    FData = coluna("DTEMISSAO");
    FProdNF = coluna("PRODUTO");
    FQtd = coluna("QTD");
    FQtdGasA = coluna("QTDGASA");
    FAliq = coluna("TABALIQ");
    FTabBCST = coluna("TABVLRBCST");
    FBCST = coluna("VLRBCST");
    FPartida = coluna("VLRPARTIDA");
    FCNPJ = coluna("CNPJ");
    FIE = coluna("IE");
    FUF = coluna("UF");
    FCFOP = coluna("CFOP");
    const int cMes = coluna("MESANOAPU");
    const int cUFConsumo = coluna("UFCONSUMO");
    TGrupoProdutoNF grupo(vt, FProdNF);
    for (int l = 0; l < vt.Count(); ++l) {
        if (vt.AsString(l, cMes) != Ctx.GerarVar.MesAno)
            continue;
        // A negative index means a product outside the fixed list; such lines are skipped together
        // with CFOP 5667.
        const int p = IndiceProdutoFixo(grupo(l));
        const QString cfopTexto = Trim(vt.AsString(l, FCFOP));
        const int cfop = CFOPNumerico(cfopTexto);
        if (p < 0 || cfop == 5667)
            continue;
        const QString uf = Trim(vt.AsString(l, FUF));
        if (IsCFOPSaida(cfop) && !IsCFOPDevolucaoSaida(cfop)) {
            // The test compares the trimmed CFOP text, so only exactly "6667" takes UFCONSUMO.
            const QString destino = cfopTexto == QLatin1String("6667") ? Trim(vt.AsString(l, cUFConsumo)) : uf;
            const auto u = estados.constFind(destino);
            if (u != estados.cend())
                FLinhas[size_t(*u)][size_t(p)].push_back({l, true});
        } else if (IsCFOPDevolucaoEntrada(cfop)) {
            const auto u = estados.constFind(uf);
            if (u != estados.cend())
                FLinhas[size_t(*u)][size_t(p)].push_back({l, false});
        }
    }
}

// For an exit the base is TABVLRBCST, and ICMS = aliq x base / 100, e.g. 25 x 4000 / 100 = 1000.
// For a returned entry the base is VLRBCST, and the quantities, base and ICMS are written and
// summed negated.
void TClaGerarA2::GravarLinha(const TLinhaA2& linha, const QString& ufInstancia, const QString& produto, TSomas& s)
{
    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    const int l = linha.Linha;
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA2Q2D"));
    q.Novo();
    for (const auto& [coluna, c] : FTextos)
        q[coluna].SetAsString(vt.AsString(l, c));
    q[QStringLiteral("DTEMISSAO")].SetAsDate(vt.AsDate(l, FData));
    q[QStringLiteral("PRODNF")].SetAsString(vt.AsString(l, FProdNF));
    q[QStringLiteral("PRODUTO")].SetAsString(produto);
    const double qtd = vt.AsFloat(l, FQtd);
    const double qtdGasA = vt.AsFloat(l, FQtdGasA);
    const double aliq = vt.AsFloat(l, FAliq);
    q[QStringLiteral("ALIQICMS")].SetAsFloat(aliq);

    const QString cnpj = Trim(vt.AsString(l, FCNPJ));
    const QString ie = Trim(vt.AsString(l, FIE));
    const QString uf = Trim(vt.AsString(l, FUF));
    if (linha.Saida) {
        double base = vt.AsFloat(l, FTabBCST);
        // an importer's base is taken back to the state's volume
        if (Ctx.Informante.Categoria == QLatin1String("IMP")) {
            const double f = GetFatorFCV(Ctx, ufInstancia, produto, Ctx.GerarVar.MesAno);
            // A zero factor leaves the base undivided instead of dividing by zero.
            if (f != 0)
                base /= f;
        }
        const double icms = aliq * base / 100;
        q[QStringLiteral("QTD")].SetAsFloat(qtd);
        q[QStringLiteral("QTDGASA")].SetAsFloat(qtdGasA);
        q[QStringLiteral("VLRPARTIDA")].SetAsFloat(vt.AsFloat(l, FPartida));
        q[QStringLiteral("VLRBCST")].SetAsFloat(base);
        q[QStringLiteral("VLRICMSST")].SetAsFloat(icms);
        s.SQ += qtd;
        s.SGA += qtdGasA;
        s.SST += icms;
    } else {
        const double base = vt.AsFloat(l, FBCST);
        const double icms = aliq * base / 100;
        q[QStringLiteral("QTD")].SetAsFloat(-qtd);
        q[QStringLiteral("QTDGASA")].SetAsFloat(-qtdGasA);
        // The unit value of a returned entry is base / quantity, e.g. 3000 / 1000 = 3. It is 0
        // when the quantity is zero or negative.
        q[QStringLiteral("VLRPARTIDA")].SetAsFloat(qtd > 0 ? base / qtd : 0);
        q[QStringLiteral("VLRBCST")].SetAsFloat(-base);
        q[QStringLiteral("VLRICMSST")].SetAsFloat(-icms);
        s.SQ -= qtd;
        s.SGA -= qtdGasA;
        s.SST -= icms;
    }
    const QString cfop = Trim(vt.AsString(l, FCFOP));
    // Defaults to 1. A numeric CFOP that is a transfer gives 2 and takes precedence over the
    // counterpart's category. Category "CNF" in ListaForCli gives 3.
    QString destinacao = QStringLiteral("1");
    if (IsNumerico(cfop) && IsCFOPTransferencia(cfop.toInt()))
        destinacao = QStringLiteral("2");
    else if (Ctx.GerarVar.ListaForCli->GetCategoria(cnpj, ie, uf) == QLatin1String("CNF"))
        destinacao = QStringLiteral("3");
    q[QStringLiteral("DESTINACAO")].SetAsString(destinacao);
    q.Grava();
    FLista.Add(cnpj, ie, uf);
}

// Copies the first five columns as text under their own field names. Each row's quantities are
// subtracted from SQ and SGA, and the charged and returned ICMS go to SCOB and SDEV. The row's
// VLRICMSCOB is written as VLRICMSST but never enters SST.
void TClaGerarA2::GravarOperacoesClientes(const QString& uf, const QString& produto, TSomas& s)
{
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA2OPECLI"));
    TFBQuery& oc = ConsultaPreparada(QStringLiteral("SELECT CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDGASA, VLRBCST, "
                                                    "VLRICMSCOB, VLRICMSDEV FROM TBOC WHERE PRODUTO = :PRODUTO AND UF = "
                                                    ":UF AND MESANO = :MES"));
    oc.DefineParams({{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("UF"), uf},
                     {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    oc.Open();
    for (; !oc.Eof(); oc.Next()) {
        const double qtd = oc.Fields(5).AsFloat();
        const double qtdGasA = oc.Fields(6).AsFloat();
        const double cobrado = oc.Fields(8).AsFloat();
        q.Novo();
        for (int c = 0; c < 5; ++c)
            q[oc.Fields(c).FieldName()].SetAsString(oc.Fields(c).AsString());
        q[QStringLiteral("QTD")].SetAsFloat(qtd);
        q[QStringLiteral("QTDGASA")].SetAsFloat(qtdGasA);
        q[QStringLiteral("VLRBCST")].SetAsFloat(oc.Fields(7).AsFloat());
        q[QStringLiteral("VLRICMSST")].SetAsFloat(cobrado);
        q.Grava();
        s.SQ -= qtd;
        s.SGA -= qtdGasA;
        s.SCOB += cobrado;
        s.SDEV += oc.Fields(9).AsFloat();
        FLista.Add(Trim(oc.Fields(0).AsString()), Trim(oc.Fields(1).AsString()), Trim(oc.Fields(2).AsString()));
    }
    oc.Close();
}

void TClaGerarA2::GerarInstancia(int u, int p)
{
    const QString uf = Ctx.GerarVar.MyRegSaiUF[size_t(u)].UF;
    const QString produto = QLatin1String(ProdutosFixos[size_t(p)]);
    TInstanciaAnexo instancia(*this);
    TSomas s;
    for (const TLinhaA2& l : FLinhas[size_t(u)][size_t(p)]) {
        if (Cancelado())
            break;
        GravarLinha(l, uf, produto, s);
    }
    // a cancel keeps the lines written so far, and nothing else
    if (Cancelado())
        return;
    // Client operations, counterparts and header are written only when every line got through
    // without a cancel.
    GravarOperacoesClientes(uf, produto, s);
    GravaContrapartes(QStringLiteral("TBA2Q2H"), produto);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("2");
    c.Produto = produto;
    c.UFDestino = uf;
    GravaHeader(c);

    // gasoline and diesel are counted by their pure part; a zero part keeps
    // the ICMS-ST total
    double divisor = s.SQ;
    // For these products a zero pure-fuel sum becomes 0.001, so the expression gives back SST,
    // e.g. 0.001 x (500 / 0.001) = 500. For other products a zero SQ gives an ICMS of 0, whatever
    // SST holds.
    if (TextoEm(produto, {"GSL", "GSP", "DSL", "S10"}))
        divisor = s.SGA == 0 ? 0.001 : s.SGA;
    const double icms = divisor != 0 ? divisor * (s.SST / divisor) : 0;
    // Writes through Ctx into the same record Execute reads, and replaces the record's values
    // instead of adding to them.
    TRegProd& r = Ctx.GerarVar.MyRegSaiUF[size_t(u)].Produtos[size_t(p)];
    r.IcmsDev = icms;
    r.IcmsCobCli = s.SCOB;
    r.IcmsDevCli = s.SDEV;
}
