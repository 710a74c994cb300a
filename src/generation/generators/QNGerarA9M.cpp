/*
 * Builds the annex IX-M data for one product and month. Execute clears the per-run state, runs the
 * quadro steps in a fixed order and, unless cancelled, writes the annex rows and then the
 * informant's stock and percentages. The month's register-47 lines are read into FLinhas on the
 * first Percorre and reused by every later pass. FQry and FPerc are scratch objects that each step
 * opens or reparses in turn, so no step may keep a result in them for a later one.
 */
#include "QNGerarA9M.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNGerarA9.h"
#include "QNGetMovReg40.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNNotasMesM.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilAnexos.h"
#include "TFBComando.h"
#include "TFBQuery.h"

#include <QScopeGuard>

namespace {

// Product keys under which TBPRUF holds the per-state percentages; Quadro31 and LerPercUF query
// both.
const QString GLGNn = QStringLiteral("GLGNn");
const QString GLGNi = QStringLiteral("GLGNi");

// a / b, 0 when b is not above 0
double Divide(double a, double b) { return b > 0 ? a / b : 0; }

// Only "0" is national. Quadro31 and LerPercUF send every other origin, empty included, to the
// imported side, whereas MontaDetalhe checks "1" explicitly.
bool Nacional(const QString& origem) { return origem == QLatin1String("0"); }

} // namespace

// The columns of a register-47 line that the passes read.
struct TClaGerarA9M::TLinha47 {
    QString CFOP;    // as stored
    int Codigo = 0;  // the trimmed text when all digits, else 0
    double Qtd = 0, PropP = 0, PropN = 0, PropI = 0, VlrIcmsP = 0, VlrIcmsN = 0, VlrIcmsI = 0, AliqAdRem = 0;
    QString CNPJ, IE, UF, NumNF, Modelo, Serie, Detalhe;
    QDate DTEmissao;

    // The same entry set that Quadro1 counts in QtdEnt. TotaisEntradas, Quadro31 and Quadro4 use
    // it so that their totals match quadro 1.
    bool Entrada() const { return IsCFOPEntrada(Codigo) && !IsCFOPDevolucaoEntrada(Codigo); }
};

TClaGerarA9M::TClaGerarA9M(TContextoGeracao& ctx) : TGeradorAnexo(ctx) { DescartaCancelada = true; }

TClaGerarA9M::~TClaGerarA9M() = default;

void TClaGerarA9M::Execute(const QString& aProduto)
{
    // Runs on every exit, including an exception, so a later Execute on this instance never reuses
    // a previous run's lines or notes.
    const auto fim = qScopeGuard([this] {
        FLinhas.clear();
        FLidas = false;
        FNotasMes.reset();
    });
    FLinhas.clear();
    FLidas = false;
    FNotasMes.reset();
    // These arrays and FNotas are only added to by their steps (+= and push_back), so they must
    // start empty for each product. The other results are reset inside their own methods.
    FQ31N = {};
    FQ31I = {};
    FQ32 = {};
    FQ5 = {};
    FNotas.clear();
    FProduto = aProduto;
    // The order is required: TotaisEntradas and Quadro31 read FQ1's totals, and Quadro2 reads
    // FTotEntP/N/I. Quadro5 reads FApu[1], which Quadro2 fills.
    Quadro1();
    TotaisEntradas();
    Quadro2();
    Quadro31();
    Quadro32();
    Quadro4();
    Quadro5();
    // sums cut short by a cancel are written nowhere
    if (!Cancelado()) {
        Gravar();
        GravarInformante();
    }
    FNotas.clear();
}

void TClaGerarA9M::LerLinhas()
{
    const TTabelaNF& t = NotasMesM(Ctx, FNotasMes).VT47();
    const auto col = [&t](const char* nome) { return t.ColunaObrigatoria(QLatin1String(nome)); };
    // Every column index is resolved once, before the row loop, so each row is read by index.
    const int cMes = col("MESANOAPU"), cCFOP = col("CFOP"), cQtd = col("QTD"), cPropP = col("PROPP"),
              cPropN = col("PROPN"), cPropI = col("PROPI"), cIcmsP = col("VLRICMSP"), cIcmsN = col("VLRICMSN"),
              cIcmsI = col("VLRICMSI"), cAliq = col("ALIQADREM"), cCNPJ = col("CNPJ"), cIE = col("IE"), cUF = col("UF"),
              cNumNF = col("NUMNF"), cModelo = col("MODELO"), cSerie = col("SERIE"), cEmissao = col("DTEMISSAO"),
              cDetalhe = col("DETALHE");
    FLinhas.clear();
    for (int i = 0; i < t.Count(); ++i) {
        // Compared as text, so MESANOAPU must equal MesAno exactly for a row to count.
        if (t.AsString(i, cMes) != Ctx.GerarVar.MesAno)
            continue;
        TLinha47& l = FLinhas.emplace_back();
        l.CFOP = t.AsString(i, cCFOP);
        l.Codigo = CFOPNumerico(l.CFOP);
        l.Qtd = t.AsFloat(i, cQtd);
        l.PropP = t.AsFloat(i, cPropP);
        l.PropN = t.AsFloat(i, cPropN);
        l.PropI = t.AsFloat(i, cPropI);
        l.VlrIcmsP = t.AsFloat(i, cIcmsP);
        l.VlrIcmsN = t.AsFloat(i, cIcmsN);
        l.VlrIcmsI = t.AsFloat(i, cIcmsI);
        l.AliqAdRem = t.AsFloat(i, cAliq);
        l.CNPJ = t.AsString(i, cCNPJ);
        l.IE = t.AsString(i, cIE);
        l.UF = t.AsString(i, cUF);
        l.NumNF = t.AsString(i, cNumNF);
        l.Modelo = t.AsString(i, cModelo);
        l.Serie = t.AsString(i, cSerie);
        l.DTEmissao = t.AsDate(i, cEmissao);
        l.Detalhe = t.AsString(i, cDetalhe);
    }
    // Set only after the loop. Percorre therefore reads the table once per run, and the scope
    // guard in Execute clears the flag again.
    FLidas = true;
}

void TClaGerarA9M::Percorre(bool testaCancelado, const std::function<void(const TLinha47&)>& f)
{
    if (!FLidas)
        LerLinhas();
    for (const TLinha47& l : FLinhas) {
        // TotaisEntradas alone passes false, so its totals always finish. Sums cut short elsewhere
        // are never written, because Execute skips writing after a cancel.
        if (testaCancelado && Cancelado())
            break;
        f(l);
    }
}

// ---------------------------------------------------------------- quadro 1

void TClaGerarA9M::Quadro1()
{
    TQuadro1& r = FQ1;
    r = {};
    // The opening stock is the TBEST row dated on the period's first day. With no row, QtdEI and
    // IcmsEI stay 0 and Divide makes AliqEI 0.
    FQry.Open(QStringLiteral("SELECT QTD, VLRICMS FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DIA"),
              {{QStringLiteral("PRODUTO"), FProduto}, {QStringLiteral("DIA"), QDateFromDateTime(Ctx.GerarVar.DataIni)}});
    if (!FQry.IsEmpty()) {
        r.QtdEI = FQry.Fields(0).AsFloat();
        r.IcmsEI = FQry.Fields(1).AsFloat();
    }
    FQry.Close();
    r.AliqEI = Divide(r.IcmsEI, r.QtdEI);
    FQry.Open(QStringLiteral("SELECT PERDAGANHO, QTD FROM TBVAREST WHERE PRODUTO = :PRODUTO AND MESANO = :MES"),
              {{QStringLiteral("PRODUTO"), FProduto}, {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    if (!FQry.IsEmpty())
        (FQry.Fields(0).AsString() == QLatin1String("P") ? r.QtdPerda : r.QtdGanho) = FQry.Fields(1).AsFloat();
    FQry.Close();

    // Entry CFOPs split into returns (quantity only) and ordinary entries (quantity plus the ICMS
    // of all three parts). Every non-entry line counts as an exit, and a returned exit is added to
    // both QtdSai and QtdSaiDev.
    Percorre(true, [&r](const TLinha47& l) {
        if (IsCFOPEntrada(l.Codigo)) {
            if (IsCFOPDevolucaoEntrada(l.Codigo)) {
                r.QtdEntDev += l.Qtd;
            } else {
                r.QtdEnt += l.Qtd;
                r.IcmsEnt += l.VlrIcmsP + l.VlrIcmsN + l.VlrIcmsI;
            }
            return;
        }
        r.QtdSai += l.Qtd;
        if (IsCFOPDevolucaoSaida(l.Codigo))
            r.QtdSaiDev += l.Qtd;
    });

    r.AliqEnt = Divide(r.IcmsEnt, r.QtdEnt);
    r.QtdTotDis = r.QtdEI + r.QtdEnt;
    r.IcmsTotDis = r.IcmsEI + r.IcmsEnt;
    // Weighted rate over everything available. Example: IcmsEI 200 on QtdEI 100 plus IcmsEnt 150
    // on QtdEnt 50 gives 350/150 ≈ 2.3333, which becomes both the ad rem rate and the closing
    // rate.
    r.AliqTotDis = Divide(r.IcmsTotDis, r.QtdTotDis);
    r.AliqAdRem = r.AliqTotDis;
    // The two QtdSaiDev terms cancel, so every exit lowers the stock once. Example: 100 + 50 − (70
    // − 10) + 5 − 10 − 2 + 0 = 83, i.e. 100 + 50 − 70 + 5 − 2.
    r.QtdEF = r.QtdEI + r.QtdEnt - (r.QtdSai - r.QtdSaiDev) + r.QtdEntDev - r.QtdSaiDev - r.QtdPerda + r.QtdGanho;
    r.AliqEF = r.AliqAdRem;
    r.IcmsEF = r.QtdEF * r.AliqEF;
}

// The month's entries by part, for quadro 2 and TBPERCENT: only lines whose
// CFOP is all digits.
void TClaGerarA9M::TotaisEntradas()
{
    FTotEnt = FTotEntP = FTotEntN = FTotEntI = 0;
    // Uses the same net-entry test as GravarInformante. With no net entries the part totals stay
    // 0.
    if (!(FQ1.QtdEnt - FQ1.QtdEntDev > 0))
        return;
    Percorre(false, [this](const TLinha47& l) {
        // Only all-digit CFOPs count, as a second filter on top of Entrada.
        if (!IsNumerico(Trim(l.CFOP)) || !l.Entrada())
            return;
        FTotEnt += l.Qtd;
        // The props are percentages. For example, Qtd 1000 with PropN 30 adds 300 to FTotEntN.
        FTotEntP += l.Qtd * l.PropP / 100;
        FTotEntN += l.Qtd * l.PropN / 100;
        FTotEntI += l.Qtd * l.PropI / 100;
    });
}

// ---------------------------------------------------------------- quadro 2

void TClaGerarA9M::Quadro2()
{
    FApu = {};
    FMedia = {};
    const QString& mes = Ctx.GerarVar.MesAno;
    // meses[k] is the month k months before MesAno, and meses[0] is MesAno itself.
    std::array<QString, 5> meses {mes};
    for (size_t k = 1; k < meses.size(); ++k)
        meses[k] = MesAnoAnterior(meses[k - 1]);

    // The sign of the comparison with the cut-off month chooses the layout: positive means later,
    // zero the cut-off month itself, negative earlier.
    const int periodo = CompararMesAno(mes, QStringLiteral("092023"));
    if (periodo > 0) {
        // the month itself from its own entries, then the two months before
        TRegApuEntGPN& e = FApu[0];
        e.MesAno = mes;
        e.Qtd = FQ1.QtdEnt;
        if (e.Qtd > 0) {
            // Shares are taken over gross QtdEnt. Example: FTotEntP 400 over QtdEnt 1000 gives
            // PercP 40.
            e.PercP = FTotEntP / FQ1.QtdEnt * 100;
            e.PercN = FTotEntN / FQ1.QtdEnt * 100;
            e.PercI = FTotEntI / FQ1.QtdEnt * 100;
            e.Divide(e.Qtd);
        }
        // In this layout slots 3 and 4 and FMedia keep the zeros set above.
        FApu[1].Ler(FQry, meses[1]);
        FApu[2].Ler(FQry, meses[2]);
        return;
    }
    // 09/2023 shows the month before too, outside the mean
    for (size_t k = periodo == 0 ? 1 : 2; k < FApu.size(); ++k)
        FApu[k].Ler(FQry, meses[k]);
    for (size_t k = 2; k < FApu.size(); ++k)
        FMedia.Soma(FApu[k]);
    FMedia.Medias(Ctx.GerarVar);
}

// ---------------------------------------------------------------- quadro 3

void TClaGerarA9M::Quadro31()
{
    Percorre(true, [this](const TLinha47& l) {
        if (!l.Entrada())
            return;
        FPerc.Execute(l.Detalhe);
        for (const TRecPerc& p : FPerc.X) {
            const int j = IndiceUF(p.UFOrig);
            if (j < 0)
                continue;
            if (Nacional(p.OrigemPR))
                FQ31N[size_t(j)].QtdEnt += l.Qtd * l.PropN / 100 * p.Perc / 100;
            else
                FQ31I[size_t(j)].QtdEnt += l.Qtd * l.PropI / 100 * p.Perc / 100;
        }
    });

    // opening stock by origin: the previous month's percentages of GLGN, or
    // else the closing stock by origin of its annex
    const QString m1 = MesAnoAnterior(Ctx.GerarVar.MesAno);
    bool achou = false;
    // Both product keys are queried and only the first row of each is used. Their amounts add into
    // QtdEI, and a row under either key counts as found.
    for (const QString& produto : {GLGNn, GLGNi}) {
        FQry.Open(QStringLiteral("SELECT QTD, DETALHE FROM TBPRUF WHERE MESANO = :MESANO AND PRODUTO = :PRODUTO"),
                  {{QStringLiteral("MESANO"), m1}, {QStringLiteral("PRODUTO"), produto}});
        if (!FQry.IsEmpty()) {
            achou = true;
            const double qtd = FQry.Fields(0).AsFloat();
            FPerc.Execute(FQry.Fields(1).AsString());
            for (const TRecPerc& p : FPerc.X) {
                const int j = IndiceUF(p.UFOrig);
                if (j >= 0)
                    (Nacional(p.OrigemPR) ? FQ31N : FQ31I)[size_t(j)].QtdEI += qtd * p.Perc / 100;
            }
        }
        FQry.Close();
    }
    // This fallback is used only when neither key had a row. It takes the previous month's
    // TBA9MQ31 closing stock per state and origin, filtered by month alone, and assigns it rather
    // than adding it.
    if (!achou) {
        FQry.Open(QStringLiteral("SELECT UF, ORIGEMPR, QTDEF FROM TBA9MQ31 WHERE MESANO = :MESANO"),
                  {{QStringLiteral("MESANO"), m1}});
        for (; !FQry.Eof(); FQry.Next()) {
            const int j = IndiceUF(FQry.Fields(0).AsString());
            if (j >= 0)
                (Nacional(FQry.Fields(1).AsString()) ? FQ31N : FQ31I)[size_t(j)].QtdEI = FQry.Fields(2).AsFloat();
        }
        FQry.Close();
    }

    for (auto* a : {&FQ31N, &FQ31I}) {
        double soma = 0;
        for (TRecQ31& e : *a) {
            e.QtdDisp = e.QtdEI + e.QtdEnt;
            soma += e.QtdDisp;
        }
        for (TRecQ31& e : *a) {
            // Proporcao is the state's share within its own origin array. QtdEF spreads quadro 1's
            // closing stock by the state's share of the whole GPN available. Example: QtdDisp 300,
            // QtdTotDis 1500, QtdEF 900 gives 180.
            e.Proporcao = soma > 0 ? e.QtdDisp / soma * 100 : 0;
            // over the whole GPN available (P included)
            e.QtdEF = FQ1.QtdEF > 0 && FQ1.QtdTotDis != 0 ? e.QtdDisp / FQ1.QtdTotDis * FQ1.QtdEF : 0;
        }
    }
}

void TClaGerarA9M::Quadro32()
{
    // Resets every slot to its state code from ArrayOfUF with zero percentages, so no state keeps
    // the previous product's values.
    for (size_t j = 0; j < FQ32.size(); ++j)
        FQ32[j] = {QLatin1String(ArrayOfUF[j])};
    // the month before (B); the second month before (A) only when B had any
    const QString m1 = MesAnoAnterior(Ctx.GerarVar.MesAno);
    if (LerPercUF(m1, false))
        LerPercUF(MesAnoAnterior(m1), true);
}

bool TClaGerarA9M::LerPercUF(const QString& mesAno, bool metadeA)
{
    // metadeA chooses the A fields (second month before) or the B fields (month before). The
    // origin chooses national or imported.
    const auto define = [&](int j, const QString& origem, double perc) {
        TRecQ32& e = FQ32[size_t(j)];
        if (Nacional(origem))
            (metadeA ? e.PropNacA : e.PropNacB) = perc;
        else
            (metadeA ? e.PropImpA : e.PropImpB) = perc;
    };
    bool achou = false;
    FQry.Open(QStringLiteral("SELECT DETALHE FROM TBPRUF WHERE MESANO = :MESANO AND PRODUTO IN (:PROD1, :PROD2)"),
              {{QStringLiteral("MESANO"), mesAno}, {QStringLiteral("PROD1"), GLGNn}, {QStringLiteral("PROD2"), GLGNi}});
    for (; !FQry.Eof(); FQry.Next()) {
        FPerc.Execute(FQry.Fields(0).AsString());
        for (const TRecPerc& p : FPerc.X) {
            const int j = IndiceUF(p.UFOrig);
            if (j < 0)
                continue;
            define(j, p.OrigemPR, p.Perc);
            // Only an item whose state is known counts as found. A month whose TBPRUF rows hold no
            // known state falls through to the annex query below.
            achou = true;
        }
    }
    FQry.Close();
    if (achou)
        return true;

    // the proportions of that month's own annex
    const TRecInformante& inf = Ctx.Informante;
    // The fallback reads that month's quadro 3.1 rows for this informant and product, matched by
    // CNPJH, IEH and UFH.
    FQry.Open(QStringLiteral("SELECT UF, ORIGEMPR, PROPORCAO FROM TBA9MQ31 WHERE CNPJH = :CNPJH AND IEH = :IEH "
                             "AND UFH = :UFH AND MESANO = :MESANO AND PRODUTO = :PRODUTO"),
              {{QStringLiteral("CNPJH"), inf.CNPJ},
               {QStringLiteral("IEH"), inf.IE},
               {QStringLiteral("UFH"), inf.UF},
               {QStringLiteral("MESANO"), mesAno},
               {QStringLiteral("PRODUTO"), FProduto}});
    for (; !FQry.Eof(); FQry.Next()) {
        // Here any row counts as found, even one whose state is unknown and therefore sets
        // nothing.
        achou = true;
        const int j = IndiceUF(FQry.Fields(0).AsString());
        if (j >= 0)
            define(j, FQry.Fields(1).AsString(), FQry.Fields(2).AsFloat());
    }
    FQry.Close();
    // Only informs the user, and generation goes on. The false return keeps Quadro32 from reading
    // the A month.
    if (!achou)
        MsgInformacao(QStringLiteral("ERRO: Não encontrei percentuais por UF.\rMêsAno: ") + mesAno
                      + QStringLiteral("  Produto: ") + FProduto + QStringLiteral("\rFavor digitar."));
    return achou;
}

// ---------------------------------------------------------------- quadro 4

QString TClaGerarA9M::MontaDetalhe(const TRecNF& nf, TClaGetPercUF& perc)
{
    QStringList itens;
    const auto item = [&](const QString& parte, double prop, const QString& origem, const QString& uf, double percUF,
                          double qtd) {
        // Each item has eight fields joined by "|". The quantity is written with 3 decimals, the
        // ICMS (quantity × AliqAdRem) with 2 and the rest with 4. ListaToStr then joins the items.
        const QString s = QStringList {parte,
                                       FloatToStrPonto(4, prop),
                                       origem,
                                       uf,
                                       FloatToStrPonto(4, percUF),
                                       FloatToStrPonto(3, qtd),
                                       FloatToStrPonto(4, nf.AliqAdRem),
                                       FloatToStrPonto(2, qtd * nf.AliqAdRem)}
                              .join(u'|');
        itens << s;
    };
    if (nf.PropP > 0)
        item(QStringLiteral("P"), nf.PropP, {}, {}, 0, nf.Qtd * nf.PropP / 100);
    perc.Execute(nf.Detalhe);
    for (const TRecPerc& p : perc.X) {
        QString parte;
        double prop = 0;
        // An origin other than "0" or "1" gives an empty part and prop 0, so that item's quantity
        // and ICMS are 0.
        if (p.OrigemPR == QLatin1String("0")) {
            parte = QStringLiteral("N");
            prop = nf.PropN;
        } else if (p.OrigemPR == QLatin1String("1")) {
            parte = QStringLiteral("I");
            prop = nf.PropI;
        }
        // Example: Qtd 1000, PropI 40, Perc 50 gives 0.40 · 1000 · 0.50 = 200.
        item(parte, prop, p.OrigemPR, p.UFOrig, p.Perc, prop / 100 * nf.Qtd * (p.Perc / 100));
    }
    return ListaToStr(itens);
}

void TClaGerarA9M::Quadro4()
{
    Percorre(true, [this](const TLinha47& l) {
        if (!l.Entrada())
            return;
        TRecNF nf;
        // Trimmed here, so these keys match the ones the supplier list builds with Trim in Add.
        nf.CNPJ = Trim(l.CNPJ);
        nf.IE = Trim(l.IE);
        nf.UF = Trim(l.UF);
        nf.NumNF = l.NumNF;
        nf.Modelo = l.Modelo;
        nf.Serie = l.Serie;
        nf.CFOP = l.CFOP;
        nf.DTEmissao = l.DTEmissao;
        nf.Qtd = l.Qtd;
        nf.PropP = l.PropP;
        nf.PropN = l.PropN;
        nf.PropI = l.PropI;
        nf.AliqAdRem = l.AliqAdRem;
        nf.VlrIcmsP = l.VlrIcmsP;
        nf.VlrIcmsN = l.VlrIcmsN;
        nf.VlrIcmsI = l.VlrIcmsI;
        nf.Detalhe = l.Detalhe;
        FNotas.push_back(std::move(nf));
    });
    const int tamanho = TamanhoColuna(QStringLiteral("TBA9MQ4D"), QStringLiteral("DETALHE"));
    for (TRecNF& nf : FNotas) {
        nf.DetalheRes = MontaDetalhe(nf, FPerc);
        // The length is measured against the DETALHE column of TBA9MQ4D. The first invoice that is
        // too long ends the loop after Interrompe, whose message gives the invoice, its length and
        // the limit.
        if (nf.DetalheRes.size() > tamanho) {
            Interrompe(QStringLiteral("Anexo IX-M:\r\r"
                                      "o detalhamento por UF de origem da nota fiscal %1 (CNPJ %2) tem %3 "
                                      "caracteres, e a coluna DETALHE comporta %4.\r\r"
                                      "A geração dos anexos será encerrada.")
                           .arg(Trim(nf.NumNF), nf.CNPJ)
                           .arg(nf.DetalheRes.size())
                           .arg(tamanho));
            return;
        }
    }
}

// ---------------------------------------------------------------- quadro 5

void TClaGerarA9M::Quadro5()
{
    for (size_t j = 0; j < FQ5.size(); ++j)
        FQ5[j] = {QLatin1String(ArrayOfUF[j])};
    // up to 09/2023 the three-month mean, then the month before's shares
    const bool media = CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("102023")) < 0;
    const TGerarVar& g = Ctx.GerarVar;
    const double pp = media ? g.PropP : FApu[1].PercP;
    const double pn = media ? g.PropN : FApu[1].PercN;
    const double pi = media ? g.PropI : FApu[1].PercI;
    Percorre(true, [&](const TLinha47& l) {
        // Only exit CFOPs count. Quadro1 instead counts every non-entry line as an exit.
        if (!IsCFOPSaida(l.Codigo))
            return;
        // the recipient's state, also for 6667
        const int j = IndiceUF(l.UF);
        if (j < 0)
            return;
        TRecQ5& e = FQ5[size_t(j)];
        e.Qtd += l.Qtd;
        // Example: Qtd 500 with pn 30 adds 150 to QtdN.
        e.QtdP += l.Qtd * pp / 100;
        e.QtdN += l.Qtd * pn / 100;
        e.QtdI += l.Qtd * pi / 100;
    });
    for (TRecQ5& e : FQ5) {
        if (!(e.Qtd > 0))
            continue;
        // Every line used the same pp, pn and pi, so for any state with exits these proportions
        // come out equal to them.
        e.PropP = e.QtdP / e.Qtd * 100;
        e.PropN = e.QtdN / e.Qtd * 100;
        e.PropI = e.QtdI / e.Qtd * 100;
    }
}

// ---------------------------------------------------------------- rows

void TClaGerarA9M::Gravar()
{
    TInstanciaAnexo instancia(*this);
    TCabecalhoAnexo c;
    c.Anexo = QStringLiteral("9M");
    c.Produto = FProduto;
    c.UFDestino = Ctx.Informante.UF;
    GravaHeader(c);

    // The TBA9MQ1 row is written first. The table and column names must exist for the
    // TGravadorQuadro lookups.
    TGravadorQuadro& q1 = Quadro(QStringLiteral("TBA9MQ1"));
    q1.Novo();
    q1[QStringLiteral("PRODUTO")].SetAsString(FProduto);
    const TQuadro1& r = FQ1;
    const std::pair<const char*, double> valores[] = {
        {"QTDEI", r.QtdEI},         {"ALIQEI", r.AliqEI},         {"ICMSEI", r.IcmsEI},
        {"QTDENT", r.QtdEnt},       {"ALIQENT", r.AliqEnt},       {"ICMSENT", r.IcmsEnt},
        {"QTDTOTDIS", r.QtdTotDis}, {"ALIQTOTDIS", r.AliqTotDis}, {"ICMSTOTDIS", r.IcmsTotDis},
        {"ALIQADREM", r.AliqAdRem}, {"QTDSAI", r.QtdSai},         {"QTDENTDEV", r.QtdEntDev},
        {"QTDSAIDEV", r.QtdSaiDev}, {"QTDPERDA", r.QtdPerda},     {"QTDGANHO", r.QtdGanho},
        {"QTDEF", r.QtdEF},         {"ALIQEF", r.AliqEF},         {"ICMSEF", r.IcmsEF},
    };
    for (const auto& [coluna, valor] : valores)
        q1[QLatin1String(coluna)].SetAsFloat(valor);
    q1.Grava();

    TGravadorQuadro& q2 = Quadro(QStringLiteral("TBA9MQ2"));
    q2.Novo();
    // Quadro 2 is always stored under "GPN", whatever FProduto is. Each FApu slot is written with
    // its index, and FMedia after them.
    q2[QStringLiteral("PRODUTO")].SetAsString(QStringLiteral("GPN"));
    for (size_t k = 0; k < FApu.size(); ++k)
        FApu[k].Grava(q2, int(k));
    FMedia.Grava(q2);
    q2.Grava();

    TGravadorQuadro& q31 = Quadro(QStringLiteral("TBA9MQ31"));
    // National rows are written with origin "0" and imported rows with "1". States whose Proporcao
    // is not above 0 get no row.
    for (const auto& [origem, lista] : {std::pair {"0", &FQ31N}, {"1", &FQ31I}})
        for (size_t j = 0; j < lista->size(); ++j) {
            const TRecQ31& e = (*lista)[j];
            if (!(e.Proporcao > 0))
                continue;
            q31.Novo();
            q31[QStringLiteral("PRODUTO")].SetAsString(FProduto);
            q31[QStringLiteral("UF")].SetAsString(QLatin1String(ArrayOfUF[j]));
            q31[QStringLiteral("ORIGEMPR")].SetAsString(QLatin1String(origem));
            q31[QStringLiteral("QTDEI")].SetAsFloat(e.QtdEI);
            q31[QStringLiteral("QTDENT")].SetAsFloat(e.QtdEnt);
            q31[QStringLiteral("QTDDISP")].SetAsFloat(e.QtdDisp);
            q31[QStringLiteral("PROPORCAO")].SetAsFloat(e.Proporcao);
            q31[QStringLiteral("QTDEF")].SetAsFloat(e.QtdEF);
            q31.Grava();
        }

    TGravadorQuadro& q32 = Quadro(QStringLiteral("TBA9MQ32"));
    // All national rows come first, then the imported ones. A state is written only when its A and
    // B percentages sum above 0.
    for (const bool nacional : {true, false})
        for (const TRecQ32& e : FQ32) {
            const double seg = nacional ? e.PropNacA : e.PropImpA;
            const double ant = nacional ? e.PropNacB : e.PropImpB;
            if (!(seg + ant > 0))
                continue;
            q32.Novo();
            q32[QStringLiteral("UF")].SetAsString(e.UF);
            q32[QStringLiteral("ORIGEMPR")].SetAsString(nacional ? QStringLiteral("0") : QStringLiteral("1"));
            q32[QStringLiteral("PROPMESSEG")].SetAsFloat(seg);
            q32[QStringLiteral("PROPMESANT")].SetAsFloat(ant);
            q32.Grava();
        }

    // FLista is filled from every invoice before GravaContrapartes writes the TBA9MQ4H rows.
    for (const TRecNF& nf : FNotas)
        FLista.Add(nf.CNPJ, nf.IE, nf.UF);
    GravaContrapartes(QStringLiteral("TBA9MQ4H"), FProduto);
    TGravadorQuadro& q4 = Quadro(QStringLiteral("TBA9MQ4D"));
    const auto campo = [&q4](const char* nome) { return &q4[QLatin1String(nome)]; };
    // A null member pointer marks the PRODUTO column, which takes FProduto. All fields are
    // resolved once, outside the invoice loop.
    const std::pair<TCampo*, QString TRecNF::*> textos[] = {
        {campo("PRODUTO"), nullptr},        {campo("CNPJ"), &TRecNF::CNPJ},     {campo("IE"), &TRecNF::IE},
        {campo("UF"), &TRecNF::UF},         {campo("NUMNF"), &TRecNF::NumNF},   {campo("MODELO"), &TRecNF::Modelo},
        {campo("SERIE"), &TRecNF::Serie},   {campo("CFOP"), &TRecNF::CFOP},     {campo("DETALHE"), &TRecNF::DetalheRes},
    };
    const std::pair<TCampo*, double TRecNF::*> numeros[] = {
        {campo("QTD"), &TRecNF::Qtd},           {campo("PROPP"), &TRecNF::PropP},       {campo("PROPN"), &TRecNF::PropN},
        {campo("PROPI"), &TRecNF::PropI},       {campo("VLRICMSP"), &TRecNF::VlrIcmsP}, {campo("VLRICMSN"), &TRecNF::VlrIcmsN},
        {campo("VLRICMSI"), &TRecNF::VlrIcmsI}, {campo("ALIQADREM"), &TRecNF::AliqAdRem},
    };
    TCampo* const emissao = campo("DTEMISSAO");
    for (const TRecNF& nf : FNotas) {
        // Checked per invoice. A cancel here returns before any quadro 5 row.
        if (Cancelado())
            return;
        q4.Novo();
        for (const auto& [c, texto] : textos)
            c->SetAsString(texto ? nf.*texto : FProduto);
        emissao->SetAsDate(nf.DTEmissao);
        for (const auto& [c, numero] : numeros)
            c->SetAsFloat(nf.*numero);
        q4.Grava();
    }

    TGravadorQuadro& q5 = Quadro(QStringLiteral("TBA9MQ5"));
    // Only states with exits get a row.
    for (const TRecQ5& e : FQ5) {
        if (!(e.Qtd > 0))
            continue;
        q5.Novo();
        q5[QStringLiteral("UF")].SetAsString(e.UF);
        const std::pair<const char*, double> numeros[] = {
            {"QTD", e.Qtd}, {"QTDP", e.QtdP}, {"PROPP", e.PropP}, {"QTDN", e.QtdN},
            {"PROPN", e.PropN}, {"QTDI", e.QtdI}, {"PROPI", e.PropI},
        };
        for (const auto& [coluna, valor] : numeros)
            q5[QLatin1String(coluna)].SetAsFloat(valor);
        q5.Grava();
    }
}

// The closing stock and the month's entry percentages, in one transaction;
// nothing after a cancel.
void TClaGerarA9M::GravarInformante()
{
    GravaNoInformante([this](TFBSQL& cmd) {
        // GPN whatever the product asked for
        SubstituiEstoqueMes(cmd, QStringLiteral("GPN"), FQ1.QtdEF, 0, 0, FQ1.IcmsEF);
        const TListaParams mes {{QStringLiteral("MESANO"), Ctx.GerarVar.MesAno}};
        // Runs before the net-entry test, so a month with no net entries is left with no TBPERCENT
        // row at all.
        cmd.Execute(QStringLiteral("DELETE FROM TBPERCENT WHERE MESANO = :MESANO"), mes);
        if (!(FQ1.QtdEnt - FQ1.QtdEntDev > 0))
            return;
        TListaParams valores = mes;
        valores += {{QStringLiteral("QTDENT"), FQ1.QtdEnt},
                    {QStringLiteral("PERCGLP"), Divide(FTotEntP, FQ1.QtdEnt) * 100},
                    {QStringLiteral("PERCNAC"), Divide(FTotEntN, FQ1.QtdEnt) * 100},
                    {QStringLiteral("PERCIMP"), Divide(FTotEntI, FQ1.QtdEnt) * 100}};
        cmd.Execute(QStringLiteral("INSERT INTO TBPERCENT (MESANO, QTDENT, PERCGLP, PERCNAC, PERCIMP) "
                                   "VALUES (:MESANO, :QTDENT, :PERCGLP, :PERCNAC, :PERCIMP)"),
                    valores);
    });
}
