/*
 * Builds annex X-M for GPN from invoice register 47. Execute needs LerProporcoes, LerOrigens and
 * LerLinhas to run first, because they fill FMediaTri/FProp1/FProp2, FOrigens and FLinhas.
 * GerarDestino then writes one instance per destination state that received exits. Each written
 * row carries a DETALHE text made by Detalhe and Partilha, splitting the quantity and ICMS by part
 * and by state of origin. FV2 picks between the two sharing formulas.
 */
#include "QNGerarA10M.h"

#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaNF.h"
#include "QNGetMovReg40.h"
#include "QNListaForCli.h"
#include "QNMesAno.h"
#include "QNNotasMesM.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtil.h"
#include "TClaApiFDB.h"
#include "TFBQuery.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// 0, 1, 2 for "P", "N", "I".
int Parte(const QString& tipo) { return tipo == u"P" ? 0 : tipo == u"N" ? 1 : 2; }

// In Partilha, part N moving from one of these states to a state outside them takes the
// 38.89/61.11 split.
const QStringList SeisEstados {QStringLiteral("MG"), QStringLiteral("PR"), QStringLiteral("RJ"),
                               QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SP")};

} // namespace

// ---------------------------------------------------------------- generator

TGeradorA10MBase::TGeradorA10MBase(TContextoGeracao& ctx, bool v2)
    : TGeradorAnexo(ctx), FV2(v2), FTamanhoDetalhe(TamanhoColuna(QStringLiteral("TBA10MQ1D"), QStringLiteral("DETALHE")))
{
    // GerarDestino returns early when cancelled and relies on this flag to drop the unfinished
    // instance.
    DescartaCancelada = true;
}

TGeradorA10MBase::~TGeradorA10MBase() = default;

void TGeradorA10MBase::Execute()
{
    Ampulheta(true);
    // The guard runs on every exit of Execute, including cancellation or an exception. It clears
    // the state shared by the steps, so FVT47 never outlives the notes it points into.
    const auto fim = qScopeGuard([this] {
        FOrigens.clear();
        FLinhas.clear();
        FVT47 = nullptr;
        FNotasMes.reset();
        Ampulheta(false);
    });
    LerProporcoes();
    LerOrigens();
    LerLinhas();

    // Counts exits per destination, with CFOP 6667 counted at its consumption state. Exports
    // ("EX") and states unknown to IndiceUF are skipped. A state with only returns gets no
    // instance.
    int destinos[QtdUF] {};
    for (const TLinha& l : FLinhas) {
        if (!IsCFOPSaida(l.CFOP) || l.UF == u"EX")
            continue;
        const int i = IndiceUF(l.CFOP == 6667 ? l.UFConsumo : l.UF);
        if (i >= 0)
            ++destinos[i];
    }
    for (int i = 0; i < QtdUF && !Cancelado(); ++i)
        if (destinos[i] > 0)
            GerarDestino(QLatin1String(ArrayOfUF[size_t(i)]));
}

void TGeradorA10MBase::LerLinhas()
{
    // FVT47 points into the notes kept in FNotasMes, which is why the guard resets both together.
    const TTabelaNF& t = NotasMesM(Ctx, FNotasMes).VT47();
    FVT47 = &t;
    const int cCFOP = t.ColunaObrigatoria(QStringLiteral("CFOP")), cUF = t.ColunaObrigatoria(QStringLiteral("UF")),
              cUFConsumo = t.ColunaObrigatoria(QStringLiteral("UFCONSUMO"));
    FLinhas.clear();
    FLinhas.reserve(size_t(t.Count()));
    // If cancelled here, FLinhas stays partial, but Execute's destination loop also checks
    // Cancelado and writes nothing.
    for (int l = 0; l < t.Count() && !Cancelado(); ++l)
        FLinhas.push_back({l, CFOPNumerico(t.AsString(l, cCFOP)), Trim(t.AsString(l, cUF)),
                           Trim(t.AsString(l, cUFConsumo))});
}

void TGeradorA10MBase::LerProporcoes()
{
    // With no TBA9MQ2 row for the month, every part share stays 0, so every detail quantity and
    // ICMS comes out 0.
    for (int p = 0; p < 3; ++p)
        FMediaTri[p] = FProp2[p] = FProp1[p] = 0;
    TFBQuery t(Ctx.Temp.GetConnection());
    t.Open(QStringLiteral("SELECT * FROM TBA9MQ2 WHERE MESANO = :MES"), {{QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    if (!t.Eof()) {
        const char* partes[] = {"P", "N", "I"};
        const auto v = [&t](const QString& campo) { return t.FieldByName(campo).AsFloat(); };
        for (int p = 0; p < 3; ++p) {
            const QLatin1String x(partes[p]);
            // Months after 09/2023 read the two monthly shares PROP2/PROP1. Earlier months read
            // the three-month average.
            if (CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("092023")) == 1) {
                FProp2[p] = v(QStringLiteral("PROP2") + x);
                FProp1[p] = v(QStringLiteral("PROP1") + x);
            } else {
                FMediaTri[p] = v(QStringLiteral("MEDIATRI") + x);
            }
        }
    }
    t.Close();
}

void TGeradorA10MBase::LerOrigens()
{
    FOrigens.clear();
    // Part P always comes first, from the informant's own state, with 100 % in both halves of the
    // month.
    FOrigens.push_back({QStringLiteral("P"), Ctx.Informante.UF, 100, 100});
    struct TLinha {
        QString Origem;
        TRecProp Prop;
    };
    std::vector<TLinha> linhas;
    TFBQuery t(Ctx.Temp.GetConnection());
    t.Open(QStringLiteral("SELECT ORIGEMPR, UF, PROPMESSEG, PROPMESANT FROM TBA9MQ32 WHERE MESANO = :MES"),
           {{QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    for (; !t.Eof(); t.Next())
        linhas.push_back({t.Fields(0).AsString(), {QString(), t.Fields(1).AsString(), t.Fields(2).AsFloat(), t.Fields(3).AsFloat()}});
    t.Close();
    // annex IX-M writes its rows in the order of the state table
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha& a, const TLinha& b) {
        // The unsigned cast turns an unknown state's index of -1 into the largest value, so those
        // rows sort last. Equal states keep their query order.
        return unsigned(IndiceUF(a.Prop.UF)) < unsigned(IndiceUF(b.Prop.UF));
    });
    // FOrigens ends up as P, then every origin-"0" row as part N, then every origin-"1" row as
    // part I.
    for (const auto& [origem, tipo] : {std::pair {"0", "N"}, std::pair {"1", "I"}})
        for (const TLinha& l : linhas)
            if (l.Origem == QLatin1String(origem)) {
                TRecProp r = l.Prop;
                r.Tipo = QLatin1String(tipo);
                FOrigens.push_back(r);
            }
}

void TGeradorA10MBase::GerarDestino(const QString& destino)
{
    const TTabelaNF& t = *FVT47;
    TClaGauge gauge(t.Count(), QStringLiteral("Anexo X-M : UF Destino: ") + destino, QString());
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("10M");
    c.Produto = QStringLiteral("GPN");
    c.UFOrigem = Ctx.Informante.UF;
    c.UFDestino = destino;
    GravaHeader(c);

    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    const int cCNPJ = col("CNPJ"), cIE = col("IE"), cUF = col("UF"), cCFOP = col("CFOP"), cEmissao = col("DTEMISSAO"),
              cQtd = col("QTD"), cAliq = col("ALIQADREM"), cNumNF = col("NUMNF"), cModelo = col("MODELO"),
              cSerie = col("SERIE"), cPropP = col("PROPP"), cPropN = col("PROPN"), cPropI = col("PROPI");
    TGravadorQuadro& d = Quadro(QStringLiteral("TBA10MQ1D"));
    const auto campo = [&d](const char* nome) { return &d[QLatin1String(nome)]; };
    // The field pointers are fetched once per instance; each row only sets their values.
    TCampo *const dCNPJ = campo("CNPJ"), *const dIE = campo("IE"), *const dUF = campo("UF"),
                  *const dNumNF = campo("NUMNF"), *const dModelo = campo("MODELO"), *const dSerie = campo("SERIE"),
                  *const dEmissao = campo("DTEMISSAO"), *const dCFOP = campo("CFOP"),
                  *const dCategoria = campo("CATEGORIA"), *const dProduto = campo("PRODUTO"), *const dQtd = campo("QTD"),
                  *const dPropP = campo("PROPP"), *const dPropN = campo("PROPN"), *const dPropI = campo("PROPI"),
                  *const dDetalhe = campo("DETALHE");
    const QString gpn = QStringLiteral("GPN");
    for (const TLinha& x : FLinhas) {
        if (Cancelado())
            break;
        gauge.Atualiza(1);
        const int cfop = x.CFOP;
        // Keeps exits and returned sales, and drops returns of the informant's own purchases.
        if (!(IsCFOPSaida(cfop) || IsCFOPDevolucaoEntrada(cfop)) || IsCFOPDevolucaoSaida(cfop))
            continue;
        if (x.UF != destino && !(cfop == 6667 && x.UFConsumo == destino))
            continue;
        const int l = x.Linha;
        // a sale returned by the recipient counts against it
        double qtd = t.AsFloat(l, cQtd);
        if (x.UF == destino && IsCFOPDevolucaoEntrada(cfop))
            qtd = -qtd;
        const QString cnpj = t.AsString(l, cCNPJ);
        const QString ie = t.AsString(l, cIE);
        const QString uf = t.AsString(l, cUF);
        const QString cfopTexto = t.AsString(l, cCFOP);
        const QString categoria =
            Ctx.GerarVar.ListaForCli ? Ctx.GerarVar.ListaForCli->GetCategoria(cnpj, ie, uf) : QString();
        const QDate emissao = t.AsDate(l, cEmissao);
        const QString detalhe = Detalhe(destino, cfopTexto, categoria, emissao.day(), qtd, t.AsFloat(l, cAliq));
        // If the detail would not fit in the DETALHE column, the run is interrupted and this
        // destination gets no more rows.
        if (detalhe.size() > FTamanhoDetalhe) {
            Interrompe(QStringLiteral("Anexo X-M, UF de destino %1:\r\r"
                                      "o detalhamento por UF de origem da nota fiscal %2 (CNPJ %3) tem %4 "
                                      "caracteres, e a coluna DETALHE comporta %5.\r\r"
                                      "A geração dos anexos será encerrada.")
                           .arg(destino, Trim(t.AsString(l, cNumNF)), Trim(cnpj))
                           .arg(detalhe.size())
                           .arg(FTamanhoDetalhe));
            break;
        }

        d.Novo();
        dCNPJ->SetAsString(cnpj);
        dIE->SetAsString(ie);
        dUF->SetAsString(uf);
        dNumNF->SetAsString(t.AsString(l, cNumNF));
        dModelo->SetAsString(t.AsString(l, cModelo));
        dSerie->SetAsString(t.AsString(l, cSerie));
        dEmissao->SetAsDate(emissao);
        dCFOP->SetAsString(cfopTexto);
        dCategoria->SetAsString(categoria);
        dProduto->SetAsString(gpn);
        dQtd->SetAsFloat(qtd);
        dPropP->SetAsFloat(t.AsFloat(l, cPropP));
        dPropN->SetAsFloat(t.AsFloat(l, cPropN));
        dPropI->SetAsFloat(t.AsFloat(l, cPropI));
        dDetalhe->SetAsString(detalhe);
        d.Grava();
        FLista.Add(Trim(cnpj), Trim(ie), x.UF);
    }
    // The counterpart quadro is only written when the instance was not cancelled.
    if (Cancelado())
        return;  // the instance is discarded
    GravaContrapartes(QStringLiteral("TBA10MQ1H"), gpn);
}

QString TGeradorA10MBase::Detalhe(const QString& destino, const QString& cfop, const QString& categoria, int dia,
                                  double qtd, double aliq)
{
    // invoices of days 1 to 5 take the shares of the second month before
    const bool metadeA = dia <= 5;
    const bool mensal = CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("092023")) == 1;
    QStringList itens;
    for (const TRecProp& o : FOrigens) {
        const int p = Parte(o.Tipo);
        TItemA10M it;
        it.Tipo = o.Tipo;
        it.UFOrigem = o.UF;
        it.UFDestino = destino;
        // Months after 09/2023 use the share of the second month before for days 1–5 and of the
        // previous month otherwise; earlier months use the three-month average for every day.
        it.Prop = mensal ? (metadeA ? FProp2[p] : FProp1[p]) : FMediaTri[p];
        it.PercUFOri = metadeA ? o.PropA : o.PropB;
        // Example: qtd 1000, Prop 60 and PercUFOri 25 give Qtd 150. With an ad-rem rate of 1.2,
        // IcmsTotal is 180.
        it.Qtd = (it.Prop / 100 * qtd) * (it.PercUFOri / 100);
        it.AliqAdRem = aliq;
        it.IcmsTotal = it.Qtd * aliq;
        Partilha(it, categoria, cfop);
        if (!FV2) {
            it.IDevUFOri = it.IcmsTotal * it.PropUFOri / 100;
            it.IDevUFDes = it.IcmsTotal * it.PropUFDes / 100;
        } else {
            // Example for part N with Partilha giving 38.89/61.11 and IcmsTotal 180: the origin's
            // share is below the 66.67 covered, so IDevUFOri is 0. ICMSAju is 27.78 % of 180 =
            // 50.004, and IDevUFDes is 109.998 − 50.004 = 59.994.
            it.PropCobUFOrigem = p == 0 ? 0 : p == 1 ? 66.67 : 22.22;
            const double alem = it.PropUFOri - it.PropCobUFOrigem;
            it.IDevUFOri = alem > 0 ? alem * it.IcmsTotal / 100 : 0;
            const double aquem = it.PropCobUFOrigem - it.PropUFOri;
            it.ICMSAju = aquem > 0 ? aquem * it.IcmsTotal / 100 : 0;
            it.IDevUFDes = it.PropUFDes > 0 ? it.IcmsTotal * it.PropUFDes / 100 - it.ICMSAju : 0;
        }
        itens << it.Texto(FV2);
    }
    return ListaToStr(itens);
}

void TGeradorA10MBase::Partilha(TItemA10M& it, const QString& categoria, const QString& cfop) const
{
    const auto define = [&it](double ori, double des) {
        it.PropUFOri = ori;
        it.PropUFDes = des;
    };
    const int p = Parte(it.Tipo);
    // Part P always goes 0/100 to the destination, whatever the category or version.
    if (p == 0) {
        define(0, 100);
        return;
    }
    const bool dis = categoria == u"DIS";
    // to a final consumer outside the state, or before 03/2024, all to the origin
    const bool cnfOrigem = categoria == u"CNF"
                           && (CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("032024")) == -1
                               || cfop.startsWith(u'6'));
    // For part N the order of tests matters. DIS comes first, with a version-dependent split, then
    // the CNF case, then the six-state rule, and 66.67/33.33 otherwise.
    if (p == 1) {
        if (dis)
            FV2 ? define(66.67, 33.33) : define(0, 100);
        else if (cnfOrigem)
            define(100, 0);
        else if (StrInArray(it.UFOrigem, SeisEstados) && !StrInArray(it.UFDestino, SeisEstados))
            define(38.89, 61.11);
        else
            define(66.67, 33.33);
        return;
    }
    if (dis && !FV2)
        define(0, 100);
    else if (cnfOrigem)
        define(100, 0);
    else
        define(22.22, 77.78);
}
