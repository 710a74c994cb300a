/*
 * Generates annex X-M, with one instance per destination state. Execute reads the shares from
 * TBA9MQ2 and the origins from TBA9MQ32 in the work database. It counts destinations in a first
 * pass over cursor 47, then calls GerarDestino for each destination in ArrayOfUF order.
 * GerarDestino makes a second pass over the same cursor and writes one TBA10MQ1D row per invoice.
 * Each row's DETALHE holds one item per origin, built by Detalhe and Partilha. FOrigens and the
 * share arrays must be loaded before Detalhe runs.
 */
#include "QNGerarA10M.h"

#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaNF.h"
#include "QNGetMovReg40.h"
#include "QNListaForCli.h"
#include "QNMesAno.h"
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

// Linear search; an unknown state gives -1.
int IndiceUF(const QString& uf)
{
    for (int i = 0; i < QtdUF; ++i)
        if (uf == QLatin1String(ArrayOfUF[size_t(i)]))
            return i;
    return -1;
}

// 0, 1, 2 for "P", "N", "I".
int Parte(const QString& tipo) { return tipo == u"P" ? 0 : tipo == u"N" ? 1 : 2; }

// Partilha consults this list for type N items.
const QStringList SeisEstados {QStringLiteral("MG"), QStringLiteral("PR"), QStringLiteral("RJ"),
                               QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SP")};

} // namespace

// ---------------------------------------------------------------- item

QString TItemA10M::Texto(bool v2) const
{
    // Twelve fields, joined by '|'; v2 appends two more, making fourteen.
    QStringList c {Tipo,
                   FloatToStrPonto(4, Prop),
                   UFOrigem,
                   FloatToStrPonto(4, PercUFOri),
                   FloatToStrPonto(3, Qtd),
                   FloatToStrPonto(4, AliqAdRem),
                   FloatToStrPonto(2, IcmsTotal),
                   UFDestino,
                   FloatToStrPonto(4, PropUFOri),
                   FloatToStrPonto(4, PropUFDes),
                   FloatToStrPonto(2, IDevUFOri),
                   FloatToStrPonto(2, IDevUFDes)};
    if (v2)
        c << FloatToStrPonto(4, PropCobUFOrigem) << FloatToStrPonto(2, ICMSAju);
    return c.join(u'|');
}

TItemA10M TItemA10M::Le(const QString& item)
{
    // Reads both layouts; fields beyond the item's end come back as empty strings.
    const QStringList c = item.split(u'|');
    const auto t = [&c](int i) { return i < c.size() ? Trim(c[i]) : QString(); };
    const auto n = [&t](int i) { return StrToFloatDecimal(t(i)); };
    TItemA10M r;
    r.Tipo = t(0);
    r.Prop = n(1);
    r.UFOrigem = t(2);
    r.PercUFOri = n(3);
    r.Qtd = n(4);
    r.AliqAdRem = n(5);
    r.IcmsTotal = n(6);
    r.UFDestino = t(7);
    r.PropUFOri = n(8);
    r.PropUFDes = n(9);
    r.IDevUFOri = n(10);
    r.IDevUFDes = n(11);
    r.PropCobUFOrigem = n(12);
    r.ICMSAju = n(13);
    return r;
}

std::vector<TItemA10M> TItemA10M::Itens(const QString& detalhe)
{
    QStringList lista;
    StrToLista(detalhe, lista);
    std::vector<TItemA10M> itens;
    for (const QString& item : lista)
        itens.push_back(Le(item));
    return itens;
}

// ---------------------------------------------------------------- generator

TGeradorA10MBase::TGeradorA10MBase(TContextoGeracao& ctx, bool v2)
    : TGeradorAnexo(ctx), FV2(v2), FTamanhoDetalhe(TamanhoColuna(QStringLiteral("TBA10MQ1D"), QStringLiteral("DETALHE")))
{
    DescartaCancelada = true;
}

void TGeradorA10MBase::Execute()
{
    Ampulheta(true);
    // The origins are cleared and the hourglass reset on every exit, including exceptions.
    const auto fim = qScopeGuard([this] {
        FOrigens.clear();
        Ampulheta(false);
    });
    LerProporcoes();
    LerOrigens();

    int destinos[QtdUF] {};
    TFBCursor& q = Ctx.ClaNF->OpenCursor47();
    const auto col = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)).Index(); };
    const int cCFOP = col("CFOP"), cUF = col("UF"), cUFConsumo = col("UFCONSUMO");
    for (; !q.Eof() && !Cancelado(); q.Next()) {
        const int cfop = CFOPNumerico(q.Fields(cCFOP).AsString());
        const QString uf = Trim(q.Fields(cUF).AsString());
        // Only exit CFOPs count, and rows with UF EX never get a destination.
        if (!IsCFOPSaida(cfop) || uf == u"EX")
            continue;
        // For CFOP 6667 the destination is the consumption state rather than the invoice state; a
        // state not in ArrayOfUF is dropped.
        const int i = IndiceUF(cfop == 6667 ? Trim(q.Fields(cUFConsumo).AsString()) : uf);
        if (i >= 0)
            ++destinos[i];
    }
    q.Close();
    // The destinations are generated in ArrayOfUF order, and generation stops as soon as the run
    // is cancelled.
    for (int i = 0; i < QtdUF && !Cancelado(); ++i)
        if (destinos[i] > 0)
            GerarDestino(QLatin1String(ArrayOfUF[size_t(i)]));
}

void TGeradorA10MBase::LerProporcoes()
{
    // Everything is zeroed first, so a month without a TBA9MQ2 row gives shares of 0.
    for (int p = 0; p < 3; ++p)
        FMediaTri[p] = FProp2[p] = FProp1[p] = 0;
    TFBQuery t(Ctx.Temp.GetConnection());
    t.Open(QStringLiteral("SELECT * FROM TBA9MQ2 WHERE MESANO = :MES"), {{QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    if (!t.Eof()) {
        const char* partes[] = {"P", "N", "I"};
        const auto v = [&t](const QString& campo) { return t.FieldByName(campo).AsFloat(); };
        for (int p = 0; p < 3; ++p) {
            const QLatin1String x(partes[p]);
            // When CompararMesAno answers 1 against 092023, the two monthly shares are read per
            // part; otherwise only the quarterly average is read. Example: for part N, PROP2N and
            // PROP1N are read.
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
    // The informant's own state always comes first, as a type P origin at 100% for both halves.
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
        // Casting to unsigned turns -1 into the largest value, so states missing from ArrayOfUF
        // sort last; the stable sort keeps the query order among equal states.
        return unsigned(IndiceUF(a.Prop.UF)) < unsigned(IndiceUF(b.Prop.UF));
    });
    // ORIGEMPR 0 rows become type N and come before ORIGEMPR 1 rows, which become type I; any
    // other value is ignored.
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
    // The gauge counts every TB47 record, while rows for other destinations are skipped without
    // writing.
    TClaGauge gauge(Ctx.ClaNF->GetRecordCount(QStringLiteral("TB47")), QStringLiteral("Anexo X-M : UF Destino: ") + destino,
                    QString());
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("10M");
    c.Produto = QStringLiteral("GPN");
    c.UFOrigem = Ctx.Informante.UF;
    c.UFDestino = destino;
    GravaHeader(c);

    TGravadorQuadro& d = Quadro(QStringLiteral("TBA10MQ1D"));
    TFBCursor& q = Ctx.ClaNF->OpenCursor47();
    const auto col = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)).Index(); };
    const int cCNPJ = col("CNPJ"), cIE = col("IE"), cUF = col("UF"), cUFConsumo = col("UFCONSUMO"),
              cCFOP = col("CFOP"), cEmissao = col("DTEMISSAO"), cQtd = col("QTD"), cAliq = col("ALIQADREM");
    static const char* const copiados[] = {"NUMNF", "MODELO", "SERIE"};
    static const char* const partes[] = {"PROPP", "PROPN", "PROPI"};
    for (; !q.Eof() && !Cancelado(); q.Next()) {
        gauge.Atualiza(1);
        const QString uf = Trim(q.Fields(cUF).AsString());
        const QString cfopTexto = q.Fields(cCFOP).AsString();
        const int cfop = CFOPNumerico(cfopTexto);
        // Keeps exits and entry returns, but drops exit returns.
        if (!(IsCFOPSaida(cfop) || IsCFOPDevolucaoEntrada(cfop)) || IsCFOPDevolucaoSaida(cfop))
            continue;
        // A row belongs to this destination by its own UF, or, for CFOP 6667, by its consumption
        // state.
        if (uf != destino && !(cfop == 6667 && Trim(q.Fields(cUFConsumo).AsString()) == destino))
            continue;
        // a sale returned by the recipient counts against it
        double qtd = q.Fields(cQtd).AsFloat();
        if (uf == destino && IsCFOPDevolucaoEntrada(cfop))
            qtd = -qtd;
        const QString cnpj = q.Fields(cCNPJ).AsString();
        const QString ie = q.Fields(cIE).AsString();
        // Without a customer list, the category is empty, and Partilha then applies neither the
        // DIS rule nor the CNF rule.
        const QString categoria =
            Ctx.GerarVar.ListaForCli ? Ctx.GerarVar.ListaForCli->GetCategoria(cnpj, ie, q.Fields(cUF).AsString()) : QString();
        const QDate emissao = q.Fields(cEmissao).AsDate();
        const QString detalhe =
            Detalhe(destino, cfopTexto, categoria, emissao.day(), qtd, q.Fields(cAliq).AsFloat());
        // A detail too long for the column stops this destination's pass before that row is
        // written.
        if (detalhe.size() > FTamanhoDetalhe) {
            Interrompe(QStringLiteral("Anexo X-M, UF de destino %1:\r\r"
                                      "o detalhamento por UF de origem da nota fiscal %2 (CNPJ %3) tem %4 "
                                      "caracteres, e a coluna DETALHE comporta %5.\r\r"
                                      "A geração dos anexos será encerrada.")
                           .arg(destino, Trim(q.FieldByName(QStringLiteral("NUMNF")).AsString()), Trim(cnpj))
                           .arg(detalhe.size())
                           .arg(FTamanhoDetalhe));
            break;
        }

        d.Novo();
        d[QStringLiteral("CNPJ")].SetAsString(cnpj);
        d[QStringLiteral("IE")].SetAsString(ie);
        d[QStringLiteral("UF")].SetAsString(q.Fields(cUF).AsString());
        for (const char* x : copiados)
            d[QLatin1String(x)].SetAsString(q.FieldByName(QLatin1String(x)).AsString());
        d[QStringLiteral("DTEMISSAO")].SetAsDate(emissao);
        d[QStringLiteral("CFOP")].SetAsString(cfopTexto);
        d[QStringLiteral("CATEGORIA")].SetAsString(categoria);
        d[QStringLiteral("PRODUTO")].SetAsString(QStringLiteral("GPN"));
        d[QStringLiteral("QTD")].SetAsFloat(qtd);
        for (const char* x : partes)
            d[QLatin1String(x)].SetAsFloat(q.FieldByName(QLatin1String(x)).AsFloat());
        d[QStringLiteral("DETALHE")].SetAsString(detalhe);
        d.Grava();
        // The counterparty is recorded so GravaContrapartes can write it in TBA10MQ1H.
        FLista.Add(Trim(cnpj), Trim(ie), uf);
    }
    q.Close();
    if (Cancelado())
        return;  // the instance is discarded
    GravaContrapartes(QStringLiteral("TBA10MQ1H"), QStringLiteral("GPN"));
}

QString TGeradorA10MBase::Detalhe(const QString& destino, const QString& cfop, const QString& categoria, int dia,
                                  double qtd, double aliq)
{
    // invoices of days 1 to 5 take the shares of the second month before
    const bool metadeA = dia <= 5;
    // The same month test as in LerProporcoes, so the shares used match the ones that were read.
    const bool mensal = CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("092023")) == 1;
    QStringList itens;
    for (const TRecProp& o : FOrigens) {
        const int p = Parte(o.Tipo);
        TItemA10M it;
        it.Tipo = o.Tipo;
        it.UFOrigem = o.UF;
        it.UFDestino = destino;
        // For monthly shares, the day chooses between the two months; for the quarterly average,
        // only PercUFOri still depends on the day.
        it.Prop = mensal ? (metadeA ? FProp2[p] : FProp1[p]) : FMediaTri[p];
        it.PercUFOri = metadeA ? o.PropA : o.PropB;
        // Example: Prop 50, qtd 1000 and PercUFOri 40 give Qtd 200; with aliq 1.5, IcmsTotal is
        // 300.
        it.Qtd = (it.Prop / 100 * qtd) * (it.PercUFOri / 100);
        it.AliqAdRem = aliq;
        it.IcmsTotal = it.Qtd * aliq;
        Partilha(it, categoria, cfop);
        if (!FV2) {
            it.IDevUFOri = it.IcmsTotal * it.PropUFOri / 100;
            it.IDevUFDes = it.IcmsTotal * it.PropUFDes / 100;
        } else {
            // Only v2 splits the tax against this fixed origin share.
            it.PropCobUFOrigem = p == 0 ? 0 : p == 1 ? 66.67 : 22.22;
            const double alem = it.PropUFOri - it.PropCobUFOrigem;
            it.IDevUFOri = alem > 0 ? alem * it.IcmsTotal / 100 : 0;
            const double aquem = it.PropCobUFOrigem - it.PropUFOri;
            it.ICMSAju = aquem > 0 ? aquem * it.IcmsTotal / 100 : 0;
            // Example for v2, type N with split 38.89/61.11 and IcmsTotal 300: IDevUFOri is 0,
            // ICMSAju is 27.78 × 3 = 83.34, and IDevUFDes is 183.33 − 83.34 = 99.99.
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
    // A type P item always goes entirely to the destination.
    if (p == 0) {
        define(0, 100);
        return;
    }
    const bool dis = categoria == u"DIS";
    // to a final consumer outside the state, or before 03/2024, all to the origin
    const bool cnfOrigem = categoria == u"CNF"
                           && (CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("032024")) == -1
                               || cfop.startsWith(u'6'));
    // Type N: DIS gives 66.67/33.33 in v2 and 0/100 otherwise; then CNF to the origin; then from
    // one of SeisEstados to a state outside them, 38.89/61.11; otherwise 66.67/33.33.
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
