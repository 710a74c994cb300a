/*
 * Builds annex 4MA from the month's register-45 exits and returned entries for three blended fuels
 * taken in a fixed order. For each fuel it reads the biofuel's origin shares, groups the
 * qualifying lines into instances keyed by counterpart state and destination state, builds each
 * line's DETALHE text from those shares, and then writes the instances. GerarProduto needs
 * LerProporcoes to run before DETALHE is built, and it checks the length of every DETALHE before
 * GravarInstancia writes anything. FProporcoes and FInstancias are replaced for each product.
 * FNotasMes holds the month's note set across all products and is released at the end of Execute.
 */
#include "QNGerarA4MA.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNGetMovReg40.h"
#include "QNNotasMesM.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <algorithm>

namespace {

// One blended fuel: its product code, the biofuel whose origin shares apply to it, and the VT45
// product codes that count as that fuel.
struct TProdutoA4MA {
    const char* Produto;
    const char* Biocombustivel;  // its code in TBA8MQ22
    QStringList Codigos;         // ANP codes of the blended fuel
};

// Execute processes these entries in array order.
const TProdutoA4MA ProdutosA4MA[] = {
    {"DSL", "B00",
     {"820101003", "820101011", "820101012", "820101013", "820101026", "820101027", "820101032", "820101033",
      "820101034"}},
    {"GSL", "AEA", {"320102001", "320102002", "320103001", "320103002", "320103003", "320301001", "320301002"}},
    {"GSP", "AEA", {"320102003", "320102005"}},
};

// Share of the ICMS charged by the state of origin and passed on to the
// state of destination.
constexpr double PIUFOrig = 66.67;
// PIUFOrig plus PIRepUFDest gives 100.
constexpr double PIRepUFDest = 33.33;

// Used only by Detalhe, to choose the split for a share that is not imported.
bool EstadoProdutor(const QString& uf) { return TextoEm(uf, {"MG", "PR", "RJ", "RS", "SC", "SP"}); }

// Final consumers (taxpayer or not), stations and distilleries.
bool Qualifica(const QString& categoria) { return TextoEm(categoria, {"CFC", "CNF", "PRV", "USI"}); }

} // namespace

TClaGerarA4MA::TClaGerarA4MA(TContextoGeracao& ctx) : TGeradorAnexo(ctx) { DescartaCancelada = true; }

TClaGerarA4MA::~TClaGerarA4MA() = default;

void TClaGerarA4MA::Execute()
{
    // FNotasMes starts empty on each Execute; LerInstancias passes it to NotasMesM, and it is
    // released again after the last product.
    FNotasMes.reset();
    for (const TProdutoA4MA& p : ProdutosA4MA) {
        if (Cancelado())
            break;
        GerarProduto(QLatin1String(p.Produto), QLatin1String(p.Biocombustivel), p.Codigos);
    }
    FProporcoes.clear();
    FInstancias.clear();
    FNotasMes.reset();
}

void TClaGerarA4MA::GerarProduto(const QString& produto, const QString& biocombustivel, const QStringList& codigos)
{
    // The shares must be loaded before the DETALHE loop below, because every line's detail is
    // built from FProporcoes.
    LerProporcoes(biocombustivel);
    LerInstancias(codigos);
    if (Cancelado())
        return;

    // every list must fit its column before anything of the product is written
    const int tamanho = TamanhoColuna(QStringLiteral("TBA4MAQ1D"), QStringLiteral("DETALHE"));
    // Every line of every instance is checked before any instance is written, so an overlong
    // DETALHE leaves none of this product's instances written.
    for (TRecUF& inst : FInstancias) {
        for (TLinha& l : inst.Linhas) {
            // An issue day of 1 to 5 uses PropA and any later day uses PropB; the text is kept on
            // the line and written unchanged by GravarInstancia.
            l.Detalhe = DetalheTexto(
                Detalhe(FProporcoes, l.AliqAdRem, l.QtdB, l.DTEmissao.day() <= 5, inst.UFConsumo));
            if (l.Detalhe.size() <= tamanho)
                continue;
            Interrompe(QStringLiteral("Anexo IV-M parte A, produto %1, UF %2, UF de destino %3:\r\r"
                                      "o detalhamento por UF de origem da nota fiscal %4 (CNPJ %5) tem %6 "
                                      "caracteres, e a coluna DETALHE comporta %7.\r\r"
                                      "A geração dos anexos será encerrada.")
                           .arg(produto, inst.UF, inst.UFConsumo, Trim(l.NumNF), Trim(l.CNPJ))
                           .arg(l.Detalhe.size())
                           .arg(tamanho));
            // The return leaves the product unwritten; Execute's next Cancelado test then stops
            // the remaining products.
            return;
        }
    }
    for (const TRecUF& inst : FInstancias) {
        if (Cancelado())
            break;
        GravarInstancia(produto, inst);
    }
}

// Shares are taken in the order the query returns them, and that order becomes the item order in
// DETALHE; with no rows, every DETALHE is an empty string.
void TClaGerarA4MA::LerProporcoes(const QString& biocombustivel)
{
    FProporcoes.clear();
    TFBQuery q(Ctx.Temp.GetConnection());
    q.Open(QStringLiteral("SELECT ORIGEMPR, UF, PROPMESSEG, PROPMESANT FROM TBA8MQ22 WHERE PRODUTO = :PRODUTO"),
           {{QStringLiteral("PRODUTO"), biocombustivel}});
    for (; !q.Eof(); q.Next())
        FProporcoes.push_back(
            {q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsFloat(), q.Fields(3).AsFloat()});
    q.Close();
}

void TClaGerarA4MA::LerInstancias(const QStringList& codigos)
{
    FInstancias.clear();
    const QString& mes = Ctx.GerarVar.MesAno;
    const QString& ufInformante = Ctx.Informante.UF;
    const TTabelaNF& t = NotasMesM(Ctx, FNotasMes).VT45();
    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    const int cMes = col("MESANOAPU"), cCNPJ = col("CNPJ"), cIE = col("IE"), cUF = col("UF"),
              cUFConsumo = col("UFCONSUMO"), cNumNF = col("NUMNF"), cModelo = col("MODELO"), cSerie = col("SERIE"),
              cEmissao = col("DTEMISSAO"), cCFOP = col("CFOP"), cProduto = col("PRODUTO"), cQtd = col("QTD"),
              cQtdA = col("QTDA"), cQtdB = col("QTDB"), cIcmsA = col("VLRICMSA"), cIcmsB = col("VLRICMSB"),
              cAliq = col("ALIQADREM");
    for (int i = 0; i < t.Count() && !Cancelado(); ++i) {
        // The month text is compared as stored.
        if (t.AsString(i, cMes) != mes)
            continue;
        const QString cfop = t.AsString(i, cCFOP);
        const int nCFOP = CFOPNumerico(cfop);
        const bool devolucao = IsCFOPDevolucaoEntrada(nCFOP);
        // Keeps exits and returned entries only; a returned entry later gets the sign -1.
        if (!IsCFOPSaida(nCFOP) && !devolucao)
            continue;
        // The product code is trimmed before it is looked up in the fuel's code list.
        if (!codigos.contains(Trim(t.AsString(i, cProduto))))
            continue;
        TLinha l;
        l.CNPJ = t.AsString(i, cCNPJ);
        l.IE = t.AsString(i, cIE);
        l.UF = t.AsString(i, cUF);
        // Lines are dropped unless the counterpart list gives one of the categories accepted by
        // Qualifica.
        if (!Qualifica(Ctx.GerarVar.ListaForCli->GetCategoria(l.CNPJ, l.IE, l.UF)))
            continue;
        const QString uf = Trim(l.UF);
        // CFOP 6667 takes the destination from UFCONSUMO, 5667 takes the informant's state, and
        // any other CFOP takes the counterpart's trimmed state; the CFOP text is compared
        // untrimmed.
        const QString destino = cfop == u"6667"   ? t.AsString(i, cUFConsumo)
                                : cfop == u"5667" ? ufInformante
                                                  : uf;
        l.NumNF = t.AsString(i, cNumNF);
        l.Modelo = t.AsString(i, cModelo);
        l.Serie = t.AsString(i, cSerie);
        l.DTEmissao = t.AsDate(i, cEmissao);
        l.CFOP = cfop;
        // Qtd, QtdA, QtdB and VlrIcmsB take the sign; VlrIcmsA and the rate keep the values as
        // stored.
        const double sinal = devolucao ? -1 : 1;
        l.Qtd = sinal * t.AsFloat(i, cQtd);
        l.QtdA = sinal * t.AsFloat(i, cQtdA);
        l.QtdB = sinal * t.AsFloat(i, cQtdB);
        l.VlrIcmsB = sinal * t.AsFloat(i, cIcmsB);
        l.VlrIcmsA = t.AsFloat(i, cIcmsA);
        l.AliqAdRem = t.AsFloat(i, cAliq);

        // A linear search keeps instances in the order of their first line; the key is the trimmed
        // UF plus the destination chosen above.
        auto inst = std::find_if(FInstancias.begin(), FInstancias.end(),
                                 [&](const TRecUF& r) { return r.UF == uf && r.UFConsumo == destino; });
        if (inst == FInstancias.end())
            inst = FInstancias.insert(FInstancias.end(), TRecUF {uf, destino, {}});
        inst->Linhas.push_back(std::move(l));
    }
}

// Each share yields four amounts of one form, rate × QtdB × share% × split%. For example, rate
// 0.5, QtdB 1000, share 40 and split 66.67 give ICobUFOrig 133.34.
std::vector<TClaGerarA4MA::TRec> TClaGerarA4MA::Detalhe(const std::vector<TRecProp>& proporcoes, double aliq,
                                                        double qtdB, bool metadeA, const QString& destino)
{
    std::vector<TRec> detalhe;
    detalhe.reserve(proporcoes.size());
    for (const TRecProp& p : proporcoes) {
        TRec r;
        r.PercUFOri = metadeA ? p.PropA : p.PropB;
        r.OrigemPR = p.OrigemPR;
        r.UFOrig = p.UFOrig;
        r.PIUFOrig = PIUFOrig;
        r.ICobUFOrig = aliq * qtdB * (r.PercUFOri / 100) * (r.PIUFOrig / 100);
        // An imported share always gets the 22.22/77.78 split, whatever the states.
        if (r.OrigemPR == u"1") {
            r.PDevUFOrig = 22.22;
            r.PDevUFDest = 77.78;
        } else if (EstadoProdutor(r.UFOrig) && !EstadoProdutor(destino)) {
            r.PDevUFOrig = 38.89;
            r.PDevUFDest = 61.11;
        } else {
            r.PDevUFOrig = 66.67;
            r.PDevUFDest = 33.33;
        }
        r.IDevUFOrig = aliq * qtdB * (r.PercUFOri / 100) * (r.PDevUFOrig / 100);
        r.UfDest = destino;
        r.PIRepUFDest = PIRepUFDest;
        r.IRepUFDest = aliq * qtdB * (r.PercUFOri / 100) * (r.PIRepUFDest / 100);
        r.IDevUFDest = aliq * qtdB * (r.PercUFOri / 100) * (r.PDevUFDest / 100);
        // In the last branch PDevUFOrig equals PIUFOrig, so Diferenca is 0.
        r.Diferenca = r.ICobUFOrig - r.IDevUFOrig;
        detalhe.push_back(r);
    }
    return detalhe;
}

// UF fields that IsUF rejects are left empty; percentages get 4 decimals and amounts get 2; an
// empty detail gives an empty string.
QString TClaGerarA4MA::DetalheTexto(const std::vector<TRec>& detalhe)
{
    QStringList itens;
    for (const TRec& r : detalhe) {
        const QStringList campos = {
            FloatToStrPonto(4, r.PercUFOri),   r.OrigemPR,
            IsUF(r.UFOrig) ? r.UFOrig : QString(), FloatToStrPonto(4, r.PIUFOrig),
            FloatToStrPonto(2, r.ICobUFOrig),  FloatToStrPonto(4, r.PDevUFOrig),
            FloatToStrPonto(2, r.IDevUFOrig),  IsUF(r.UfDest) ? r.UfDest : QString(),
            FloatToStrPonto(4, r.PIRepUFDest), FloatToStrPonto(2, r.IRepUFDest),
            FloatToStrPonto(4, r.PDevUFDest),  FloatToStrPonto(2, r.IDevUFDest),
            FloatToStrPonto(2, r.Diferenca),
        };
        itens << campos.join(u'|');
    }
    return itens.join(u'@');
}

void TClaGerarA4MA::GravarInstancia(const QString& produto, const TRecUF& inst)
{
    TInstanciaAnexo instancia(*this);
    // The header's origin is the informant's state and its destination is the consumption state;
    // the instance's counterpart state does not appear in the header.
    GravaHeader({.Anexo = QStringLiteral("4MA"), .Produto = produto, .UFOrigem = Ctx.Informante.UF,
                 .UFDestino = inst.UFConsumo});
    TGravadorQuadro& d = Quadro(QStringLiteral("TBA4MAQ1D"));
    // The field pointers are resolved once per instance instead of once per row.
    const auto campo = [&d](const char* nome) { return &d[QLatin1String(nome)]; };
    TCampo *const dCNPJ = campo("CNPJ"), *const dIE = campo("IE"), *const dUF = campo("UF"),
                  *const dNumNF = campo("NUMNF"), *const dModelo = campo("MODELO"), *const dSerie = campo("SERIE"),
                  *const dCFOP = campo("CFOP"), *const dProduto = campo("PRODUTO"), *const dDetalhe = campo("DETALHE"),
                  *const dEmissao = campo("DTEMISSAO"), *const dQtd = campo("QTD"), *const dQtdA = campo("QTDA"),
                  *const dQtdB = campo("QTDB"), *const dAliq = campo("ALIQADREM"), *const dIcmsA = campo("VLRICMSA"),
                  *const dIcmsB = campo("VLRICMSB");
    for (const TLinha& l : inst.Linhas) {
        if (Cancelado())
            return;
        d.Novo();
        dCNPJ->SetAsString(l.CNPJ);
        dIE->SetAsString(l.IE);
        dUF->SetAsString(l.UF);
        dNumNF->SetAsString(l.NumNF);
        dModelo->SetAsString(l.Modelo);
        dSerie->SetAsString(l.Serie);
        dCFOP->SetAsString(l.CFOP);
        dProduto->SetAsString(produto);
        dDetalhe->SetAsString(l.Detalhe);
        dEmissao->SetAsDate(l.DTEmissao);
        dQtd->SetAsFloat(l.Qtd);
        dQtdA->SetAsFloat(l.QtdA);
        dQtdB->SetAsFloat(l.QtdB);
        dAliq->SetAsFloat(l.AliqAdRem);
        dIcmsA->SetAsFloat(l.VlrIcmsA);
        dIcmsB->SetAsFloat(l.VlrIcmsB);
        d.Grava();
        // Counterparts are added untrimmed.
        FLista.Add(l.CNPJ, l.IE, l.UF);
    }
    GravaContrapartes(QStringLiteral("TBA4MAQ1H"), produto);
}
