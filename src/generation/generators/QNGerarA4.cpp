/*
 * Selects the month's register-40 purchases of one biofuel group from other states and computes
 * each line's interstate rate, grossed-up ICMS-ST base and ICMS-ST value. Those three values are
 * written back into VT40, then one annex-4 instance is emitted per state of origin that was found.
 * TSelecaoCompraBio resolves its columns once and classifies a single row. GerarProduto runs it
 * over every row, fills FVT with row numbers, signs and sort keys, sorts FVT, and calls
 * GerarInstancia for each state counted. GerarInstancia reads FVT, so it is only meaningful while
 * GerarProduto has filled it.
 */
#include "QNGerarA4.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNMesAno.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"

#include <algorithm>
#include <array>
#include <tuple>

// ---------------------------------------------------------------- selection

TSelecaoCompraBio::TSelecaoCompraBio(const TTabelaNF& vt, const QString& mesAno, const QString& ufInformante)
    : FVT(vt), FMesAno(mesAno), FUF(ufInformante),
      FMes(vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"))), FCFOP(vt.ColunaObrigatoria(QStringLiteral("CFOP"))),
      FProduto(vt.ColunaObrigatoria(QStringLiteral("PRODUTO"))), FUFLinha(vt.ColunaObrigatoria(QStringLiteral("UF")))
{
}

TCompraBio TSelecaoCompraBio::Classifica(int linha, const QString& produto) const
{
    // The month text is compared exactly as stored, before the CFOP is looked at.
    if (FVT.AsString(linha, FMes) != FMesAno)
        return TCompraBio::Nenhuma;
    // a CFOP that is not a number is neither an entry nor a return
    const QString texto = Trim(FVT.AsString(linha, FCFOP));
    if (!IsNumerico(texto))
        return TCompraBio::Nenhuma;
    const int cfop = texto.toInt();
    // This flag alone picks the final result: an entry CFOP gives Entrada, anything else that
    // passes the checks below is an exit return and gives Devolucao.
    const bool entrada = IsCFOPEntrada(cfop);
    if (!entrada && !IsCFOPDevolucaoSaida(cfop))
        return TCompraBio::Nenhuma;
    // The line's product code is mapped to its group, and the group is compared with the requested
    // B00 or AEA code.
    if (GetGrupoProduto(FVT.AsString(linha, FProduto)) != produto)
        return TCompraBio::Nenhuma;
    const QString uf = FVT.AsString(linha, FUFLinha);
    // Rejects the informant's own state, abroad, and any returned-entry CFOP, even one that
    // already passed the entry test above.
    if (uf == FUF || uf == QLatin1String("EX") || IsCFOPDevolucaoEntrada(cfop))
        return TCompraBio::Nenhuma;
    return entrada ? TCompraBio::Entrada : TCompraBio::Devolucao;
}

// ---------------------------------------------------------------- generator

TClaGerarA4::TClaGerarA4(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

void TClaGerarA4::Execute()
{
    const QString& mes = Ctx.GerarVar.MesAno;
    // A result of -1 means the run's month is earlier, so a month from 06/2023 on writes no annex
    // 4 at all.
    if (CompararMesAno(mes, QStringLiteral("052023")) == -1)
        GerarProduto(QStringLiteral("B00"));
    if (CompararMesAno(mes, QStringLiteral("062023")) == -1)
        GerarProduto(QStringLiteral("AEA"));
}

void TClaGerarA4::GerarProduto(const QString& produto)
{
    // Cleared first so that rows kept for a previous product never reach this product's instances.
    FVT.clear();
    TTabelaNF& vt = Ctx.ClaNF->VT40();
    // A VT40 without columns has no register-40 data, so nothing is written and FVT stays empty.
    if (vt.Colunas() == 0)
        return;
    const TRecInformante& inf = Ctx.Informante;
    // In this municipality case the rate is 0, so the base equals VLRPROD and the ICMS-ST is 0.
    const bool alc = IsMunicipioALC(inf.Municipio, inf.UF);
    const TSelecaoCompraBio selecao(vt, Ctx.GerarVar.MesAno, inf.UF);
    const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
    const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
    const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
    const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
    const int cVlrProd = vt.ColunaObrigatoria(QStringLiteral("VLRPROD"));
    const int cAliq = vt.ColunaObrigatoria(QStringLiteral("TABALIQ"));
    const int cBCST = vt.ColunaObrigatoria(QStringLiteral("VLRBCST"));
    const int cICMSST = vt.ColunaObrigatoria(QStringLiteral("VLRICMSST"));

    // Counts selected rows per position of ArrayOfUF; only the nonzero slots get an instance, in
    // ArrayOfUF order.
    std::array<int, QtdUF> contagem {};
    for (int l = 0; l < vt.Count() && !Cancelado(); ++l) {
        const TCompraBio tipo = selecao.Classifica(l, produto);
        if (tipo == TCompraBio::Nenhuma)
            continue;
        const QString uf = vt.AsString(l, cUF);
        const double r = alc ? 0 : GetAliqInterestadual(uf, inf.UF, vt.AsString(l, cProduto));
        // Grossed-up base: with VLRPROD 880 and rate 12, b = 880 / 0.88 = 1000 and the ICMS-ST is
        // 120.
        const double b = vt.AsFloat(l, cVlrProd) / (1 - r / 100);
        // Written into VT40 for every selected row, before any instance;
        // TClaGerarA5::CarregarCompras reads VLRBCST and VLRICMSST from these columns.
        vt.SetAsFloat(l, cAliq, r);
        vt.SetAsFloat(l, cBCST, b);
        vt.SetAsFloat(l, cICMSST, b * r / 100);
        // The values written back stay unsigned; the -1 of a return is applied only when the row
        // is written to the quadro.
        FVT.push_back({l, tipo == TCompraBio::Devolucao ? -1.0 : 1.0, vt.AsString(l, cCNPJ), vt.AsString(l, cIE), uf});
        // A state missing from ArrayOfUF stays in FVT but is counted nowhere, so no instance
        // writes its rows.
        const auto u = std::find_if(ArrayOfUF.begin(), ArrayOfUF.end(), [&uf](const char* c) { return uf == QLatin1String(c); });
        if (u != ArrayOfUF.end())
            ++contagem[size_t(u - ArrayOfUF.begin())];
    }
    // Because the sort is stable, rows with equal CNPJ, IE and UF keep their VT40 order.
    std::stable_sort(FVT.begin(), FVT.end(), [](const TLinhaA4& a, const TLinhaA4& b) {
        return std::tie(a.CNPJ, a.IE, a.UF) < std::tie(b.CNPJ, b.IE, b.UF);
    });
    // A cancel during the loop skips every instance of this product.
    if (!Cancelado())
        for (size_t i = 0; i < ArrayOfUF.size(); ++i)
            if (contagem[i] > 0)
                GerarInstancia(QLatin1String(ArrayOfUF[i]), produto);
    FVT.clear();
}

void TClaGerarA4::GerarInstancia(const QString& uf, const QString& produto)
{
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("4");
    c.Produto = produto;
    c.UFOrigem = uf;
    c.UFDestino = Ctx.Informante.UF;
    GravaHeader(c);

    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    TGravadorQuadro& q = Quadro(QStringLiteral("TBA4Q2D"));
    const int cDTEmissao = vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO"));
    const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
    const int cVlrProd = vt.ColunaObrigatoria(QStringLiteral("VLRPROD"));
    const int cAliq = vt.ColunaObrigatoria(QStringLiteral("TABALIQ"));
    // text columns copied as they are
    static const char* const textos[] = {"MODELO", "SERIE",     "NUMNF",   "CFOP",   "TIPOFRETE",
                                         "CNPJFRETE", "UFFRETE", "PLACA1", "PLACA2", "PLACA3"};
    // numbers whose sign a returned purchase changes
    static const char* const valores[] = {"VLRBCST", "VLRICMSST"};
    for (const TLinhaA4& l : FVT) {
        if (Cancelado())
            break;
        // The row's UF is trimmed only for this match; the untrimmed value is what gets written
        // below.
        if (Trim(l.UF) != uf)
            continue;
        q.Novo();
        q[QStringLiteral("CNPJ")].SetAsString(l.CNPJ);
        q[QStringLiteral("IE")].SetAsString(l.IE);
        q[QStringLiteral("UF")].SetAsString(l.UF);
        q[QStringLiteral("DTEMISSAO")].SetAsDate(vt.AsDate(l.Linha, cDTEmissao));
        for (const char* t : textos)
            q[QLatin1String(t)].SetAsString(vt.AsString(l.Linha, vt.ColunaObrigatoria(QLatin1String(t))));
        // Quantity and value carry the sign, so a return of qtd -10 and value -50 still gives a
        // unit value of 5.
        const double qtd = l.Sinal * vt.AsFloat(l.Linha, cQtd);
        const double vlrProd = l.Sinal * vt.AsFloat(l.Linha, cVlrProd);
        q[QStringLiteral("QTD")].SetAsFloat(qtd);
        // a line without quantity has no unit value
        q[QStringLiteral("VLRUNIT")].SetAsFloat(qtd == 0 ? 0 : vlrProd / qtd);
        q[QStringLiteral("VLROPE")].SetAsFloat(vlrProd);
        for (const char* v : valores)
            q[QLatin1String(v)].SetAsFloat(l.Sinal * vt.AsFloat(l.Linha, vt.ColunaObrigatoria(QLatin1String(v))));
        // The rate is written unsigned; only the two amounts in valores take the sign.
        q[QStringLiteral("ALIQICMS")].SetAsFloat(vt.AsFloat(l.Linha, cAliq));
        q.Grava();
        // Each written row adds its trimmed counterpart to FLista, which GravaContrapartes then
        // writes as this instance's TBA4Q2H rows.
        FLista.Add(Trim(l.CNPJ), Trim(l.IE), Trim(l.UF));
    }
    GravaContrapartes(QStringLiteral("TBA4Q2H"), produto);
}
