/*
 * Builds annex 8M for one biofuel, B00 or AEA, from the month's register-45 lines. Percorre walks
 * the lines of the run's month that carry one of the product's pure or blended codes. GerarQ1
 * fills the quantity balance, GerarQ21 splits the available product by state and origin, and
 * GerarQ22 loads the state percentages of the two months before. Execute clears the tables with
 * Zera, runs the three steps in that order, and then Gravar writes the quadros inside one annex
 * instance. The closing stock is stored for the next month only when nothing was cancelled and
 * writing succeeded.
 */
#include "QNGerarA8M.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNClaVal.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNNotasMesM.h"
#include "QNSysUtils.h"
#include "TFBQuery.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <initializer_list>

// The register-45 codes of one biofuel: pure (quadros 3.1 and 4.1), blended
// into fuel (3.2 and 4.2), and the stock products its opening stock is in.
struct TCodigosA8M {
    const char* Produto;
    std::initializer_list<const char*> Puros, Misturados, Estoques;
};

namespace {

// Percorre classifies a line by searching Puros first, then Misturados; Estoques are the TBEST
// product codes whose B parts EstoqueInicial sums into the opening stock.
const TCodigosA8M Codigos[] = {
    {"B00",
     {"820101001"},
     {"820101003", "820101011", "820101012", "820101013", "820101026", "820101027", "820101032", "820101033",
      "820101034"},
     {"B00", "BXD"}},
    {"AEA",
     {"810102001", "810102003", "810102004"},
     {"320102001", "320102002", "320102003", "320102005", "320103001", "320103002", "320103003", "320301001",
      "320301002"},
     {"AEA", "GSC", "GCP"}},
};

// The comparison is exact, case and spaces included, and Percorre does not trim the product code
// before calling this.
bool Contem(std::initializer_list<const char*> codigos, const QString& codigo)
{
    return std::any_of(codigos.begin(), codigos.end(), [&codigo](const char* c) { return codigo == QLatin1String(c); });
}

// The state's entry of a per-state table, nullptr when the code is none of them.
template <class T>
T* EntradaUF(std::array<T, QtdUF>& tabela, const QString& uf)
{
    for (T& e : tabela)
        if (e.UF == uf)
            return &e;
    return nullptr;
}

} // namespace

TClaGerarA8M::TClaGerarA8M(TContextoGeracao& ctx) : TGeradorAnexo(ctx)
{
    DescartaCancelada = true;
    Zera();
}

void TClaGerarA8M::SetProduto(const QString& aProduto)
{
    FProduto = aProduto;
    // An unknown product leaves FCodigos unchanged, so the walks keep using the codes of the
    // product set before.
    for (const TCodigosA8M& c : Codigos)
        if (aProduto == QLatin1String(c.Produto))
            FCodigos = &c;
}

void TClaGerarA8M::Zera()
{
    // Each state's rows go back to just the state code; members not named in the braces are
    // initialized from empty braces, so the quantities and FQ22's four percentages return to their
    // defaults.
    for (int i = 0; i < QtdUF; ++i) {
        const QString uf = QLatin1String(ArrayOfUF[size_t(i)]);
        FQ21[size_t(i)] = {uf, {}, {}};
        FQ22[size_t(i)] = {uf};
    }
    FQ3.clear();
}

TClaGerarA8M::~TClaGerarA8M() = default;

bool TClaGerarA8M::Execute(const QString& aProduto)
{
    // Empties FNotasMes, which Percorre hands to NotasMesM, so notes from an earlier call are not
    // reused.
    FNotasMes.reset();
    SetProduto(aProduto);
    Zera();
    GerarQ1();
    // A product with no positive opening stock and no entry or exit line in the month gets no
    // annex and no stored closing stock.
    if (!Cancelado() && (FQ1.QTDEI > 0 || FEntradas || FSaidas)) {
        // Quadro 2.1 must come after quadro 1, because its per-state closing stocks are shares of
        // FQ1.QTDEF.
        GerarQ21();
        if (!Cancelado())
            GerarQ22();
        // partial sums after a cancel: no instance and no closing stock
        if (!Cancelado() && Gravar())
            GravaEstoqueMes(FProduto, FQ1.QTDEF, 0);
    }
    Zera();
    FNotasMes.reset();
    return true;
}

// ---------------------------------------------------------------- opening stock

double TClaGerarA8M::EstoqueInicial(const QString& codigo)
{
    const TGerarVar& g = Ctx.GerarVar;
    // Only the first row for the code on the period's first day is read; no row counts as 0.
    FQry.Open(QStringLiteral("SELECT QTD FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
              {{QStringLiteral("PRODUTO"), codigo}, {QStringLiteral("DATA"), QDateFromDateTime(g.DataIni)}});
    const double qtd = FQry.IsEmpty() ? 0 : FQry.Fields(0).AsFloat();
    FQry.Close();
    double a = 0, b = 0;
    // A non-positive stock skips the split and yields 0; otherwise CalcQtdABSigla splits the
    // quantity by code and date into A and B parts, and only B is returned.
    if (qtd > 0)
        TClaVal::CalcQtdABSigla(codigo, g.DataIni, qtd, a, b, &Ctx.Tab());
    return b;
}

double TClaGerarA8M::EstoqueInicial()
{
    double s = 0;
    // Sums the B parts of the product's stock codes; with no product set the result is 0.
    if (FCodigos)
        for (const char* c : FCodigos->Estoques)
            s += EstoqueInicial(QLatin1String(c));
    return s;
}

// ---------------------------------------------------------------- quadro 1

void TClaGerarA8M::Percorre(const std::function<void(const TRecNF&, int)>& f)
{
    if (!FCodigos)
        return;
    const TTabelaNF& t = NotasMesM(Ctx, FNotasMes).VT45();
    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    const int cMes = col("MESANOAPU"), cProduto = col("PRODUTO"), cCFOP = col("CFOP"), cCNPJ = col("CNPJ"),
              cIE = col("IE"), cUF = col("UF"), cNumNF = col("NUMNF"), cModelo = col("MODELO"), cSerie = col("SERIE"),
              cEmissao = col("DTEMISSAO"), cQtd = col("QTD"), cQtdA = col("QTDA"), cQtdB = col("QTDB"),
              cDetalhe = col("DETALHE");
    enum TTipoCodigo { Puro, Misturado, Outro };
    // Caching each code's kind means the two Contem searches run once per distinct code rather
    // than once per line.
    QHash<QString, TTipoCodigo> tipos;  // by code
    // A cancel stops the walk and leaves the sums partial; Execute then writes nothing.
    for (int l = 0; l < t.Count() && !Cancelado(); ++l) {
        if (t.AsString(l, cMes) != Ctx.GerarVar.MesAno)
            continue;
        const QString codigo = t.AsString(l, cProduto);
        auto tipo = tipos.constFind(codigo);
        if (tipo == tipos.cend())
            tipo = tipos.insert(codigo, Contem(FCodigos->Puros, codigo)        ? Puro
                                        : Contem(FCodigos->Misturados, codigo) ? Misturado
                                                                               : Outro);
        if (*tipo == Outro)
            continue;
        const bool puro = *tipo == Puro;
        // Pure lines are tagged quadro "31" and blended lines "32", and GerarQ1 and quadro 3 tell
        // them apart by that tag. CNPJ, IE and UF are trimmed so the UF can match the state
        // tables.
        const TRecNF nf {Trim(t.AsString(l, cCNPJ)), Trim(t.AsString(l, cIE)),
                         Trim(t.AsString(l, cUF)), t.AsString(l, cNumNF), t.AsString(l, cModelo),
                         t.AsString(l, cSerie), t.AsDate(l, cEmissao), t.AsString(l, cCFOP),
                         puro ? QStringLiteral("31") : QStringLiteral("32"), t.AsFloat(l, cQtd),
                         t.AsFloat(l, cQtdA), t.AsFloat(l, cQtdB), t.AsString(l, cDetalhe)};
        f(nf, CFOPNumerico(nf.CFOP));
    }
}

void TClaGerarA8M::GerarQ1()
{
    FEntradas = FSaidas = false;
    FQ1 = {};
    for (int i = 0; i < QtdUF; ++i)
        FQ4[size_t(i)] = {QLatin1String(ArrayOfUF[size_t(i)])};
    Percorre([this](const TRecNF& nf, int cfop) {
        if (IsCFOPEntrada(cfop)) {
            FEntradas = true;
            // Returned entries count only in QTDENTDEV; they enter neither QTDENT nor quadro 3.
            if (IsCFOPDevolucaoEntrada(cfop)) {
                FQ1.QTDENTDEV += nf.QtdB;
                return;
            }
            FQ1.QTDENT += nf.QtdB;
            FQ3.push_back(nf);
        } else if (IsCFOPSaida(cfop)) {
            FSaidas = true;
            (IsCFOPDevolucaoSaida(cfop) ? FQ1.QTDSAIDEV : FQ1.QTDSAI) += nf.QtdB;
            // Exits, returns included, are summed per state of destination with pure and blended
            // kept apart. A UF outside the table still counts in the totals above but gets no
            // quadro 4 amount.
            if (TRecSai* s = EntradaUF(FQ4, nf.UF)) {
                const bool puro = nf.Quadro == QLatin1String("31");
                (puro ? s->PQtd : s->MQtd) += nf.Qtd;
                (puro ? s->PQtdA : s->MQtdA) += nf.QtdA;
                (puro ? s->PQtdB : s->MQtdB) += nf.QtdB;
            }
        }
    });

    FQ1.QTDEI = EstoqueInicial();
    FQ1.QTDTOTDIS = FQ1.QTDEI + FQ1.QTDENT;
    FQ1.QTDTOTENT = FQ1.QTDTOTDIS + FQ1.QTDENTDEV;
    FQ1.QTDTOTSAI = FQ1.QTDSAI + FQ1.QTDSAIDEV;
    // the first row only: "G" a gain, anything else a loss
    FQry.Open(QStringLiteral("SELECT PERDAGANHO, QTD FROM TBVAREST WHERE PRODUTO = :PRODUTO AND MESANO = :MES"),
              {{QStringLiteral("PRODUTO"), FProduto}, {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    if (!FQry.IsEmpty())
        (FQry.Fields(0).AsString() == QLatin1String("G") ? FQ1.QTDGANHO : FQ1.QTDPERDA) = FQry.Fields(1).AsFloat();
    FQry.Close();
    // For example, opening 100, entries 50, returned entries 10, exits 120, returned exits 5 and a
    // loss of 2 give 150 available, 160 total entries, 125 total exits and a closing stock of 160
    // - 125 - 2 = 33.
    FQ1.QTDEF = FQ1.QTDTOTENT - FQ1.QTDTOTSAI - FQ1.QTDPERDA + FQ1.QTDGANHO;
}

// ---------------------------------------------------------------- quadro 2.1

void TClaGerarA8M::Distribui(double q, const QString& detalhe, double TRecQ21Data::*campo)
{
    // FPerc parses the detail text into state, origin and percent items, and an item whose state
    // is not in FQ21 adds nothing. For example, q 1000 with a 25 percent national item adds 250 to
    // that state's national field.
    FPerc.Execute(detalhe);
    for (const TRecPerc& item : FPerc.X)
        if (TRecQ21* e = EntradaUF(FQ21, item.UFOrig)) {
            TRecQ21Data& d = item.OrigemPR == QLatin1String("0") ? e->Nac : e->Imp;
            d.*campo += q * item.Perc / 100;
        }
}

template <class F>
void TClaGerarA8M::LeQuadro21(const QString& mes, F f)
{
    // Reads the stored quadro 2.1 rows for the informant's CNPJ, IE and state, the given month and
    // the product. It passes each row's state, whether its origin is "0", and its proportion to f.
    const TRecInformante& inf = Ctx.Informante;
    FQry.Open(QStringLiteral("SELECT UF, ORIGEMPR, PROPORCAO FROM TBA8MQ21 WHERE CNPJH = :CNPJH AND IEH = :IEH "
                             "AND UFH = :UFH AND MESANO = :MESANO AND PRODUTO = :PRODUTO"),
              {{QStringLiteral("CNPJH"), inf.CNPJ},
               {QStringLiteral("IEH"), inf.IE},
               {QStringLiteral("UFH"), inf.UF},
               {QStringLiteral("MESANO"), mes},
               {QStringLiteral("PRODUTO"), FProduto}});
    for (; !FQry.Eof(); FQry.Next())
        f(FQry.Fields(0).AsString(), FQry.Fields(1).AsString() == QLatin1String("0"), FQry.Fields(2).AsFloat());
    FQry.Close();
}

void TClaGerarA8M::GerarQ21()
{
    if (!FCodigos)
        return;
    const TGerarVar& g = Ctx.GerarVar;
    Percorre([this](const TRecNF& nf, int cfop) {
        // Entries other than returns are spread by each invoice's own detail.
        if (IsCFOPEntrada(cfop) && !IsCFOPDevolucaoEntrada(cfop))
            Distribui(nf.QtdB, nf.Detalhe, &TRecQ21Data::QtdEnt);
    });

    // The opening stock is spread in the proportions of the month before: its stored TBPRUF
    // percentages when a row exists, otherwise the quadro 2.1 proportions stored with that month's
    // annex.
    const double s = EstoqueInicial();
    if (s > 0) {
        double a = 0, b = 0;
        // The summed stock goes through CalcQtdABSigla again under the product's own code, and its
        // B part is what gets spread.
        TClaVal::CalcQtdABSigla(FProduto, g.DataIni, s, a, b, &Ctx.Tab());
        const QString anterior = MesAnoAnterior(g.MesAno);
        // the month before's percentages, else the shares of its stored annex
        FQry.Open(QStringLiteral("SELECT DETALHE FROM TBPRUF WHERE MESANO = :MESANO AND PRODUTO = :PRODUTO"),
                  {{QStringLiteral("MESANO"), anterior}, {QStringLiteral("PRODUTO"), FProduto}});
        const bool temPRUF = !FQry.IsEmpty();
        const QString detalhe = temPRUF ? FQry.Fields(0).AsString() : QString();
        FQry.Close();
        if (temPRUF)
            Distribui(b, detalhe, &TRecQ21Data::QtdEI);
        else
            LeQuadro21(anterior, [this, b](const QString& uf, bool nacional, double proporcao) {
                if (TRecQ21* e = EntradaUF(FQ21, uf))
                    (nacional ? e->Nac : e->Imp).QtdEI += proporcao * b / 100;
            });
    }

    // Each state's national and imported lines get their share of all that is available. With
    // lines of 300 and 100 the proportions are 75 and 25, and a closing stock of 80 gives 60 and
    // 20. With nothing available, all proportions stay 0 and Gravar writes no quadro 2.1 row.
    double total = 0;
    for (TRecQ21& e : FQ21)
        for (TRecQ21Data* d : {&e.Nac, &e.Imp}) {
            d->QtdDisp = d->QtdEI + d->QtdEnt;
            total += d->QtdDisp;
        }
    for (TRecQ21& e : FQ21)
        for (TRecQ21Data* d : {&e.Nac, &e.Imp}) {
            d->Prop = total > 0 ? d->QtdDisp / total * 100 : 0;
            d->QtdEF = d->Prop / 100 * FQ1.QTDEF;
        }
}

// ---------------------------------------------------------------- quadro 2.2

bool TClaGerarA8M::Percentuais(const QString& mes, bool parteA)
{
    // parteA selects the PropNacA/PropImpA pair, otherwise the B pair; the result tells whether
    // the state was in the table.
    const auto atribui = [this, parteA](const QString& uf, bool nacional, double perc) {
        TRecQ22* e = EntradaUF(FQ22, uf);
        if (e)
            (parteA ? (nacional ? e->PropNacA : e->PropImpA) : (nacional ? e->PropNacB : e->PropImpB)) = perc;
        return e != nullptr;
    };
    FQry.Open(QStringLiteral("SELECT DETALHE FROM TBPRUF WHERE MESANO = :MESANO AND PRODUTO = :PRODUTO"),
              {{QStringLiteral("MESANO"), mes}, {QStringLiteral("PRODUTO"), FProduto}});
    const QString detalhe = FQry.IsEmpty() ? QString() : FQry.Fields(0).AsString();
    FQry.Close();
    bool achou = false;
    if (FPerc.Execute(detalhe))
        for (const TRecPerc& item : FPerc.X)
            achou = atribui(item.UFOrig, item.OrigemPR == QLatin1String("0"), item.Perc) || achou;
    if (achou)
        return true;
    // Stored quadro 2.1 rows are read only when no detail item named a known state. Here any row
    // counts as found, even one whose state is not in the table.
    LeQuadro21(mes, [&](const QString& uf, bool nacional, double proporcao) {
        achou = true;
        atribui(uf, nacional, proporcao);
    });
    if (achou)
        return true;
    // With neither source, the user is asked to type the percentages and false is returned.
    MsgInformacao(QStringLiteral("ERRO: Não encontrei percentuais por UF.\rMêsAno: ") + mes
                  + QStringLiteral("  Produto: ") + FProduto + QStringLiteral("\rFavor digitar."));
    return false;
}

bool TClaGerarA8M::GerarQ22()
{
    const QString m1 = MesAnoAnterior(Ctx.GerarVar.MesAno);
    // The B pair gets the previous month and the A pair the month before that. The && skips the
    // earlier month when the previous one fails.
    return Percentuais(m1, false) && Percentuais(MesAnoAnterior(m1), true);
}

// ---------------------------------------------------------------- writing

bool TClaGerarA8M::Gravar()
{
    {
        // The rows are written while instancia lives; the inner block ends its life before the
        // cancel check below.
        TInstanciaAnexo instancia(*this);
        GravaHeader({.Anexo = QStringLiteral("8M"), .Produto = FProduto, .UFDestino = Ctx.Informante.UF});

        // Starts a new row in the named table and fills its PRODUTO column before the caller adds
        // the rest.
        const auto novo = [this](const char* tabela) -> TGravadorQuadro& {
            TGravadorQuadro& t = Quadro(QLatin1String(tabela));
            t.Novo();
            t[QStringLiteral("PRODUTO")].SetAsString(FProduto);
            return t;
        };
        const auto valores = [](TGravadorQuadro& t, std::initializer_list<std::pair<const char*, double>> v) {
            for (const auto& [coluna, valor] : v)
                t[QLatin1String(coluna)].SetAsFloat(valor);
        };

        TGravadorQuadro& q1 = novo("TBA8MQ1");
        valores(q1, {{"QTDEI", FQ1.QTDEI},
                     {"QTDENT", FQ1.QTDENT},
                     {"QTDTOTDIS", FQ1.QTDTOTDIS},
                     {"QTDENTDEV", FQ1.QTDENTDEV},
                     {"QTDTOTENT", FQ1.QTDTOTENT},
                     {"QTDSAI", FQ1.QTDSAI},
                     {"QTDSAIDEV", FQ1.QTDSAIDEV},
                     {"QTDTOTSAI", FQ1.QTDTOTSAI},
                     {"QTDPERDA", FQ1.QTDPERDA},
                     {"QTDGANHO", FQ1.QTDGANHO},
                     {"QTDEF", FQ1.QTDEF}});
        q1.Grava();

        // a row of a table by state; the origin "0" national, "1" imported, or none
        const auto linhaUF = [&](const char* tabela, const QString& uf, const char* origem,
                                 std::initializer_list<std::pair<const char*, double>> v) {
            TGravadorQuadro& t = novo(tabela);
            t[QStringLiteral("UF")].SetAsString(uf);
            if (origem)
                t[QStringLiteral("ORIGEMPR")].SetAsString(QLatin1String(origem));
            valores(t, v);
            t.Grava();
        };
        // national rows, then imported
        for (const char* origem : {"0", "1"})
            for (const TRecQ21& e : FQ21) {
                const TRecQ21Data& d = *origem == '0' ? e.Nac : e.Imp;
                // Only lines with a positive proportion are written, so states that never had the
                // product are left out.
                if (d.Prop > 0)
                    linhaUF("TBA8MQ21", e.UF, origem,
                            {{"QTDEI", d.QtdEI},
                             {"QTDENT", d.QtdEnt},
                             {"QTDDISP", d.QtdDisp},
                             {"PROPORCAO", d.Prop},
                             {"QTDEF", d.QtdEF}});
            }
        for (const char* origem : {"0", "1"})
            for (const TRecQ22& e : FQ22) {
                const bool nac = *origem == '0';
                const double seg = nac ? e.PropNacA : e.PropImpA, ant = nac ? e.PropNacB : e.PropImpB;
                // A state gets a quadro 2.2 row when either month's percentage is positive.
                // PROPMESSEG takes the A pair (two months back) and PROPMESANT the B pair.
                if (seg + ant > 0)
                    linhaUF("TBA8MQ22", e.UF, origem, {{"PROPMESSEG", seg}, {"PROPMESANT", ant}});
            }

        // The quadro 3 invoices' counterparts are added to FLista, then GravaContrapartes writes
        // TBA8MQ3H.
        for (const TRecNF& nf : FQ3)
            FLista.Add(nf.CNPJ, nf.IE, nf.UF);
        GravaContrapartes(QStringLiteral("TBA8MQ3H"), FProduto);
        TGravadorQuadro& q3 = Quadro(QStringLiteral("TBA8MQ3D"));
        const auto campo = [&q3](const char* nome) { return &q3[QLatin1String(nome)]; };
        // The field pointers are looked up once and reused for each row; the null member pointer
        // marks PRODUTO, which takes FProduto instead of an invoice field.
        const std::pair<TCampo*, QString TRecNF::*> textos[] = {
            {campo("PRODUTO"), nullptr},          {campo("CNPJ"), &TRecNF::CNPJ},   {campo("IE"), &TRecNF::IE},
            {campo("UF"), &TRecNF::UF},           {campo("NUMNF"), &TRecNF::NumNF}, {campo("MODELO"), &TRecNF::Modelo},
            {campo("SERIE"), &TRecNF::Serie},     {campo("CFOP"), &TRecNF::CFOP},   {campo("QUADRO"), &TRecNF::Quadro},
            {campo("DETALHE"), &TRecNF::Detalhe},
        };
        const std::pair<TCampo*, double TRecNF::*> numeros[] = {
            {campo("QTD"), &TRecNF::Qtd}, {campo("QTDA"), &TRecNF::QtdA}, {campo("QTDB"), &TRecNF::QtdB}};
        TCampo* const emissao = campo("DTEMISSAO");
        for (const TRecNF& nf : FQ3) {
            q3.Novo();
            for (const auto& [c, texto] : textos)
                c->SetAsString(texto ? nf.*texto : FProduto);
            // An invalid emission date is not written to the row.
            if (nf.DTEmissao.isValid())
                emissao->SetAsDate(nf.DTEmissao);
            for (const auto& [c, numero] : numeros)
                c->SetAsFloat(nf.*numero);
            q3.Grava();
        }

        // Quadro 4.1 takes the pure exits and 4.2 the blended ones, with one row per state whose B
        // quantity is positive.
        for (const TRecSai& s : FQ4)
            if (s.PQtdB > 0)
                linhaUF("TBA8MQ41", s.UF, nullptr, {{"QTDB", s.PQtdB}});
        for (const TRecSai& s : FQ4)
            if (s.MQtdB > 0)
                linhaUF("TBA8MQ42", s.UF, nullptr, {{"QTD", s.MQtd}, {"QTDB", s.MQtdB}});
    }
    // a cancel in the progress window of the H rows discards the instance
    return !Cancelado();
}
