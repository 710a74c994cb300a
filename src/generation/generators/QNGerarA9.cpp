/*
 * Builds annexes IX and IXa from the invoice tables VT40, VT41 and VT42 of Ctx.ClaNF. Each Execute
 * runs GetQuadro1 (opening stock, the month's entries and exits and per-state totals), then
 * GetQuadro2 (the TBPERCENT rows of the three earlier months and their weighted means, published
 * in GerarVar), then Gravar, which writes quadros 1 to 4 inside a TInstanciaAnexo block and
 * finally the informant rows. The TGeradorGas fields filled by LerEstoque and GetQuadro1 are what
 * Gravar writes, so GetQuadro1 must run first. The somas filled by GravarQuadro3 become the
 * TBPERCENT percentages of GravarInformante. FQry is shared and each query is closed before the
 * next opens.
 */
#include "QNGerarA9.h"

#include "QNCFOP.h"
#include "QNClaNF.h"
#include "QNClaTab.h"
#include "QNMesAno.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtilAnexos.h"
#include "TClaApiFDB.h"
#include "TFBComando.h"
#include "TFBQuery.h"

namespace {

// a / b, 0 when b is not above 0
double Divide(double a, double b) { return b > 0 ? a / b : 0; }

} // namespace

// ---------------------------------------------------------------- GPN entry shares

void TRegApuEntGPN::Ler(TFBQuery& q, const QString& mesAno)
{
    *this = {};
    MesAno = mesAno;
    q.Open(QStringLiteral("SELECT QTDENT, PERCGLP, PERCNAC, PERCIMP FROM TBPERCENT WHERE MESANO = :MESANO"),
           {{QStringLiteral("MESANO"), mesAno}});
    if (!q.IsEmpty()) {
        Qtd = q.Fields(0).AsFloat();
        PercP = q.Fields(1).AsFloat();
        PercN = q.Fields(2).AsFloat();
        PercI = q.Fields(3).AsFloat();
    }
    q.Close();
    // A row whose QTDENT is not above 0 keeps its quantity but contributes no shares.
    if (!(Qtd > 0))
        PercP = PercN = PercI = 0;
    // Inside the member, the one-argument Divide is the member function, which hides the
    // two-argument helper of the anonymous namespace.
    Divide(Qtd);
}

void TRegApuEntGPN::Divide(double qtd)
{
    // Zeroed first, so a quantity of 0 or below leaves all three parts at 0. Example: qtd 1000
    // with PercP 60, PercN 30, PercI 10 gives 600, 300 and 100.
    Qtdp = Qtdn = Qtdi = 0;
    if (!(qtd > 0))
        return;
    Qtdp = qtd * PercP / 100;
    Qtdn = qtd * PercN / 100;
    Qtdi = qtd * PercI / 100;
}

void TRegApuEntGPN::Grava(TGravadorQuadro& q, int k) const
{
    // The suffix follows the month's position: k = 2 writes MESANO2, QTD2, QTD2P, PROP2N and so
    // on.
    const QString n = QString::number(k);
    q[QStringLiteral("MESANO") + n].SetAsString(MesAno);
    const std::pair<QString, double> valores[] = {
        {QStringLiteral("QTD") + n, Qtd},           {QStringLiteral("QTD") + n + u'P', Qtdp},
        {QStringLiteral("QTD") + n + u'N', Qtdn},   {QStringLiteral("QTD") + n + u'I', Qtdi},
        {QStringLiteral("PROP") + n + u'P', PercP}, {QStringLiteral("PROP") + n + u'N', PercN},
        {QStringLiteral("PROP") + n + u'I', PercI},
    };
    for (const auto& [coluna, valor] : valores)
        q[coluna].SetAsFloat(valor);
}

// Adds quantities rather than shares, so Medias weights each month by its entries.
void TMediaApuEntGPN::Soma(const TRegApuEntGPN& mes)
{
    Qtd += mes.Qtd;
    Qtdp += mes.Qtdp;
    Qtdn += mes.Qtdn;
    Qtdi += mes.Qtdi;
}

void TMediaApuEntGPN::Medias(TGerarVar& g)
{
    MediaP = MediaN = MediaI = 0;
    // Example: months of 1000 at 60% and 500 at 30% give Qtdp 750 over Qtd 1500, so MediaP is 50,
    // not the plain mean 45.
    if (Qtd > 0) {
        MediaP = Qtdp / Qtd * 100;
        MediaN = Qtdn / Qtd * 100;
        MediaI = Qtdi / Qtd * 100;
    }
    // Written even when all means are 0, so a run with no earlier entries splits its exits at 0%.
    g.PropP = MediaP;
    g.PropN = MediaN;
    g.PropI = MediaI;
}

void TMediaApuEntGPN::Grava(TGravadorQuadro& q) const
{
    const std::pair<const char*, double> valores[] = {
        {"QTDTOT", Qtd},       {"QTDTOTP", Qtdp},     {"QTDTOTN", Qtdn},     {"QTDTOTI", Qtdi},
        {"MEDIATRIP", MediaP}, {"MEDIATRIN", MediaN}, {"MEDIATRII", MediaI},
    };
    for (const auto& [coluna, valor] : valores)
        q[QLatin1String(coluna)].SetAsFloat(valor);
}

// ---------------------------------------------------------------- shared

TGeradorGas::TGeradorGas(TContextoGeracao& ctx) : TGeradorAnexo(ctx) {}

int TGeradorGas::CodigoCFOP(const QString& cfop)
{
    // " 5102 " gives 5102; text containing any non-digit gives 0.
    const QString t = Trim(cfop);
    return IsNumerico(t) ? t.toInt() : 0;
}

QString TGeradorGas::EstadoLinha(const TTabelaNF& vt, int linha, int codigo) const
{
    // Two fixed codes change where the state comes from; every other code reads the row's UF
    // column.
    if (codigo == 6667)
        return vt.AsString(linha, vt.ColunaObrigatoria(QStringLiteral("UFCONSUMO")));
    if (codigo == 5667)
        return Ctx.Informante.UF;
    return vt.AsString(linha, vt.ColunaObrigatoria(QStringLiteral("UF")));
}

void TGeradorGas::AcumulaUF(TMovUF& mov, const QString& uf, int codigo, double q)
{
    // An unknown state is dropped without any error.
    const int i = IndiceUF(uf);
    if (i < 0)
        return;
    TRecMovUF& r = mov[size_t(i)];
    // Returns are counted both in the total and in their own field: Ent and Sai include EntDev and
    // SaiDev.
    if (IsCFOPEntrada(codigo)) {
        r.Ent += q;
        if (IsCFOPDevolucaoEntrada(codigo))
            r.EntDev += q;
    } else {
        r.Sai += q;
        if (IsCFOPDevolucaoSaida(codigo))
            r.SaiDev += q;
    }
}

void TGeradorGas::LerEstoque(const QString& produto)
{
    // Zeroed first, so a product without a TBEST row at DataIni opens at 0, and a month without
    // TBVAREST has neither a loss nor a gain.
    QtdEI = VlrMedEI = BCEI = QtdPerda = QtdGanho = 0;
    FQry.Open(QStringLiteral("SELECT QTD, VLRBCST FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DATA"),
              {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DATA"), QDateFromDateTime(Ctx.GerarVar.DataIni)}});
    if (!FQry.IsEmpty()) {
        QtdEI = FQry.Fields(0).AsFloat();
        BCEI = FQry.Fields(1).AsFloat();
        // The unit value of the opening stock. It is 0 when the quantity is 0 or below.
        VlrMedEI = Divide(BCEI, QtdEI);
    }
    FQry.Close();
    FQry.Open(QStringLiteral("SELECT PERDAGANHO, QTD FROM TBVAREST WHERE PRODUTO = :PRODUTO AND MESANO = :MES"),
              {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("MES"), Ctx.GerarVar.MesAno}});
    if (!FQry.IsEmpty())
        (FQry.Fields(0).AsString() == QLatin1String("P") ? QtdPerda : QtdGanho) = FQry.Fields(1).AsFloat();
    FQry.Close();
}

void TGeradorGas::MesesAnteriores()
{
    // Starts at the month before and steps back again before each store, so Meses holds the
    // second, third and fourth months before. For month 05 this gives 03, 02 and 01.
    QString m = MesAnoAnterior(Ctx.GerarVar.MesAno);
    for (QString& mes : Meses) {
        m = MesAnoAnterior(m);
        mes = m;
    }
}

void TGeradorGas::GravarQuadro3(const TTabelaNF& vt, const QString& tabelaD, const QString& tabelaH,
                                const QString& produto, const QStringList& partes, std::array<double, 3>& somas)
{
    // Cleared even when the table has no columns, so GravarInformante then computes no share above
    // 0.
    somas = {};
    TGravadorQuadro& q = Quadro(tabelaD);
    // With no columns, no detail row is written, but GravaContrapartes still runs.
    if (vt.Colunas() > 0) {
        const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
        const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
        const int cCNPJ = vt.ColunaObrigatoria(QStringLiteral("CNPJ"));
        const int cIE = vt.ColunaObrigatoria(QStringLiteral("IE"));
        const int cUF = vt.ColunaObrigatoria(QStringLiteral("UF"));
        const int cEmissao = vt.ColunaObrigatoria(QStringLiteral("DTEMISSAO"));
        static const char* const textos[] = {"CNPJ", "IE", "UF", "NUMNF", "MODELO", "SERIE", "CFOP"};
        for (int l = 0; l < vt.Count(); ++l) {
            const QString cfop = Trim(vt.AsString(l, cCFOP));
            // Skips rows whose trimmed CFOP is not all digits and rows of another apuration month.
            if (!IsNumerico(cfop) || vt.AsString(l, cMes) != Ctx.GerarVar.MesAno)
                continue;
            const int codigo = cfop.toInt();
            // Only entries count, and returned entries are left out.
            if (!IsCFOPEntrada(codigo) || IsCFOPDevolucaoEntrada(codigo))
                continue;
            // The sender's identifiers are stored trimmed, while the text columns below are copied
            // as they stand.
            FLista.Add(Trim(vt.AsString(l, cCNPJ)), Trim(vt.AsString(l, cIE)), Trim(vt.AsString(l, cUF)));
            q.Novo();
            q[QStringLiteral("PRODUTO")].SetAsString(produto);
            for (const char* t : textos)
                q[QLatin1String(t)].SetAsString(vt.AsString(l, vt.ColunaObrigatoria(QLatin1String(t))));
            q[QStringLiteral("DTEMISSAO")].SetAsDate(vt.AsDate(l, cEmissao));
            q[QStringLiteral("QTD")].SetAsFloat(vt.AsFloat(l, vt.ColunaObrigatoria(QStringLiteral("QTD"))));
            // Each part suffix names its own columns: part "N" reads QTDN, VLROPEN, VLRICMSN and
            // so on. The part's position in partes is its index in somas, so at most three parts
            // fit.
            for (int p = 0; p < partes.size(); ++p) {
                const QString& x = partes[p];
                const auto valor = [&](const char* nome) {
                    return vt.AsFloat(l, vt.ColunaObrigatoria(QLatin1String(nome) + x));
                };
                const double qtd = valor("QTD"), ope = valor("VLROPE"), icms = valor("VLRICMS"),
                             bcst = valor("VLRBCST"), icmsst = valor("VLRICMSST");
                q[QStringLiteral("QTD") + x].SetAsFloat(qtd);
                q[QStringLiteral("VLROPE") + x].SetAsFloat(ope);
                q[QStringLiteral("VLRICMS") + x].SetAsFloat(icms);
                q[QStringLiteral("VLRBCST") + x].SetAsFloat(bcst);
                q[QStringLiteral("VLRICMSST") + x].SetAsFloat(icmsst);
                // Own rate in percent, for example ICMS 18 over an operation of 100 gives 18. An
                // operation value of 0 gives 0.
                q[QStringLiteral("ALIQOPE") + x].SetAsFloat(Divide(icms, ope) * 100);
                // The ST rate adds own and ST ICMS over the ST base: 18 + 12 over 150 gives 20.
                q[QStringLiteral("ALIQST") + x].SetAsFloat(Divide(icms + icmsst, bcst) * 100);
                somas[size_t(p)] += qtd;
            }
            q.Grava();
        }
    }
    GravaContrapartes(tabelaH, produto);
}

void TGeradorGas::GravarInformante(const QString& produto, double entradas, const QStringList& colunas,
                                   const std::array<double, 3>& somas)
{
    GravaNoInformante([&](TFBSQL& cmd) {
        SubstituiEstoqueMes(cmd, produto, QtdEF, BCEF, 0, 0);
        const TListaParams mes {{QStringLiteral("MESANO"), Ctx.GerarVar.MesAno}};
        // The delete runs before the check on entries, so a rerun replaces the month's row, and a
        // month without net entries ends with no row at all.
        cmd.Execute(QStringLiteral("DELETE FROM TBPERCENT WHERE MESANO = :MESANO"), mes);
        if (!(entradas > 0))
            return;
        TListaParams valores = mes;
        valores.append({QStringLiteral("QTDENT"), entradas});
        // Each column is its part's sum over the net entries. For example, entradas 800 with somas
        // 600 and 200 gives 75 and 25. colunas must not be longer than somas.
        for (int i = 0; i < colunas.size(); ++i)
            valores.append({colunas[i], somas[size_t(i)] / entradas * 100});
        // With two columns this builds INSERT INTO TBPERCENT (MESANO, QTDENT, PERCNAC, PERCIMP)
        // VALUES (:MESANO, :QTDENT, :PERCNAC, :PERCIMP).
        cmd.Execute(QStringLiteral("INSERT INTO TBPERCENT (MESANO, QTDENT, ") + colunas.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (:MESANO, :QTDENT, :") + colunas.join(QStringLiteral(", :")) + u')',
                    valores);
    });
}

// ---------------------------------------------------------------- annex IX

TClaGerarA9::TClaGerarA9(TContextoGeracao& ctx) : TGeradorGas(ctx) { DescartaCancelada = true; }

void TClaGerarA9::Execute()
{
    // Only a comparison result of -1 lets the annex run.
    if (CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("022022")) != -1)
        return;
    const QString produto = QStringLiteral("GLN");
    GetQuadro1(produto);
    GetQuadro2();
    // sums cut short by a cancel are written nowhere
    if (!Cancelado())
        Gravar(produto);
}

void TClaGerarA9::GetMovGLP()
{
    FGLPEnt = FGLPEntDev = FGLPSai = FGLPSaiDev = FGLPBCEnt = FGLPBCEntDev = FGLPBCSai = 0;
    FMovGLP = {};
    const TTabelaNF& vt = Ctx.ClaNF->VT40();
    // Without columns, the GLP totals and FMovGLP stay at 0.
    if (vt.Colunas() == 0)
        return;
    const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
    const int cProduto = vt.ColunaObrigatoria(QStringLiteral("PRODUTO"));
    const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
    const int cQtd = vt.ColunaObrigatoria(QStringLiteral("QTD"));
    const int cBCST = vt.ColunaObrigatoria(QStringLiteral("VLRBCST"));
    for (int l = 0; l < vt.Count() && !Cancelado(); ++l) {
        // Only rows of the month whose trimmed PRODUTO equals the fixed code count as GLP.
        if (vt.AsString(l, cMes) != Ctx.GerarVar.MesAno || Trim(vt.AsString(l, cProduto)) != QLatin1String("22403"))
            continue;
        const int codigo = CodigoCFOP(vt.AsString(l, cCFOP));
        const double q = vt.AsFloat(l, cQtd), b = vt.AsFloat(l, cBCST);
        if (IsCFOPEntrada(codigo)) {
            FGLPEnt += q;
            FGLPBCEnt += b;
            if (IsCFOPDevolucaoEntrada(codigo)) {
                FGLPEntDev += q;
                FGLPBCEntDev += b;
            }
        } else {
            FGLPSai += q;
            FGLPBCSai += b;
            // Exit returns are tracked by quantity only. Their base stays inside FGLPBCSai.
            if (IsCFOPDevolucaoSaida(codigo))
                FGLPSaiDev += q;
        }
        AcumulaUF(FMovGLP, EstadoLinha(vt, l, codigo), codigo, q);
    }
}

void TClaGerarA9::GetQuadro1(const QString& produto)
{
    QtdEnt = QtdEntDev = BCEnt = BCEntDev = QtdSai = QtdSaiDev = BCSai = 0;
    VlrMedPond = QtdEF = VlrMedEF = BCEF = 0;
    FGLGNEntN = FGLGNEntI = FGLGNBCEnt = FGLGNBCEntDev = 0;
    FMovGLGN = {};
    LerEstoque(produto);
    // Runs after LerEstoque and before the VT41 loop. Its totals are merged into the common fields
    // after that loop.
    GetMovGLP();

    const TTabelaNF& vt = Ctx.ClaNF->VT41();
    if (vt.Colunas() > 0) {
        const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
        const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
        const int cQtdN = vt.ColunaObrigatoria(QStringLiteral("QTDN"));
        const int cQtdI = vt.ColunaObrigatoria(QStringLiteral("QTDI"));
        const int cBCN = vt.ColunaObrigatoria(QStringLiteral("VLRBCSTN"));
        const int cBCI = vt.ColunaObrigatoria(QStringLiteral("VLRBCSTI"));
        for (int l = 0; l < vt.Count() && !Cancelado(); ++l) {
            if (vt.AsString(l, cMes) != Ctx.GerarVar.MesAno)
                continue;
            const int codigo = CodigoCFOP(vt.AsString(l, cCFOP));
            const double qn = vt.AsFloat(l, cQtdN), qi = vt.AsFloat(l, cQtdI);
            // National and imported quantities and bases are summed into one movement.
            const double q = qn + qi;
            const double b = vt.AsFloat(l, cBCN) + vt.AsFloat(l, cBCI);
            if (IsCFOPEntrada(codigo)) {
                QtdEnt += q;
                FGLGNEntN += qn;
                FGLGNEntI += qi;
                BCEnt += b;
                FGLGNBCEnt += b;
                if (IsCFOPDevolucaoEntrada(codigo)) {
                    QtdEntDev += q;
                    BCEntDev += b;
                    FGLGNBCEntDev += b;
                }
            } else {
                QtdSai += q;
                BCSai += b;
                if (IsCFOPDevolucaoSaida(codigo))
                    QtdSaiDev += q;
            }
            AcumulaUF(FMovGLGN, EstadoLinha(vt, l, codigo), codigo, q);
        }
    }

    // From here on, the common totals cover GLGN and GLP together.
    QtdEnt += FGLPEnt;
    QtdEntDev += FGLPEntDev;
    QtdSai += FGLPSai;
    QtdSaiDev += FGLPSaiDev;
    BCSai += FGLPBCSai;
    // BCEnt becomes net of returned entries for both gases, while BCEntDev keeps only the GLGN
    // returns.
    BCEnt = (BCEnt + FGLPBCEnt) - (BCEntDev + FGLPBCEntDev);

    const TDateTime dia = PrimeiroDiaMes(Ctx.GerarVar.MesAno);
    TClaTab& tab = Ctx.Tab();
    const QString& uf = Ctx.Informante.UF;
    // Compares the base reductions of GLN and GLP for the informant's state on the first day of
    // the month.
    if (tab.GetRedBC(QStringLiteral("GLN"), uf, dia) == tab.GetRedBC(QStringLiteral("GLP"), uf, dia)) {
        // BCEnt is already net, so only the quantity subtracts returns. Example: (5000 + 1000) /
        // (100 + 550 - 50) gives 10.
        VlrMedPond = Divide(BCEnt + BCEI, QtdEI + QtdEnt - QtdEntDev);
    } else {
        // different reductions: only the GLGN entries make the price
        VlrMedPond = Divide(FGLGNBCEnt - FGLGNBCEntDev, FGLGNEntN + FGLGNEntI - (QtdEntDev - FGLPEntDev));
    }
    // The return terms cancel, so this equals QtdEI + QtdEnt - QtdSai - QtdPerda + QtdGanho.
    // Example: 100 + 550 - 400 - 10 gives 240.
    QtdEF = (QtdEI + QtdEnt - QtdEntDev) - (QtdSai - QtdSaiDev) + QtdEntDev - QtdSaiDev - QtdPerda + QtdGanho;
    VlrMedEF = VlrMedPond;
    // The closing base is priced at the weighted average.
    BCEF = QtdEF * VlrMedEF;
}

void TClaGerarA9::GetQuadro2()
{
    FApu = {};
    FQtdTot = FQtdTotn = FQtdToti = FMediaTrin = FMediaTrii = 0;
    MesesAnteriores();
    // One TBPERCENT lookup for each of the three earlier months. A month without a row, or with
    // QTDENT not above 0, keeps zeros and adds nothing.
    for (size_t i = 0; i < FApu.size(); ++i) {
        FQry.Open(QStringLiteral("SELECT QTDENT, PERCNAC, PERCIMP FROM TBPERCENT WHERE MESANO = :MES"),
                  {{QStringLiteral("MES"), Meses[i]}});
        if (!FQry.IsEmpty() && FQry.Fields(0).AsFloat() > 0) {
            TRegApuEnt& a = FApu[i];
            a.Qtd = FQry.Fields(0).AsFloat();
            a.PerNac = FQry.Fields(1).AsFloat();
            a.PerImp = FQry.Fields(2).AsFloat();
            a.Qtdn = a.Qtd * a.PerNac / 100;
            a.Qtdi = a.Qtd * a.PerImp / 100;
        }
        FQry.Close();
        FQtdTot += FApu[i].Qtd;
        FQtdTotn += FApu[i].Qtdn;
        FQtdToti += FApu[i].Qtdi;
    }
    // The means are weighted by each month's entries, and they stay 0 when no month had any.
    if (FQtdTot > 0) {
        FMediaTrin = FQtdTotn / FQtdTot * 100;
        FMediaTrii = FQtdToti / FQtdTot * 100;
    }
    // Only the national and imported shares are set here. PropP is left as it was.
    Ctx.GerarVar.PropN = FMediaTrin;
    Ctx.GerarVar.PropI = FMediaTrii;
}

void TClaGerarA9::Gravar(const QString& produto)
{
    // Declared outside the block so it outlives the instance and reaches GravarInformante.
    std::array<double, 3> somas {};
    {
        // The instance object lives only for this block, and the informant rows are written after
        // it is destroyed.
        TInstanciaAnexo instancia(*this);
        TCabecalhoAnexo c;
        c.Anexo = QStringLiteral("9");
        c.Produto = produto;
        c.UFDestino = Ctx.Informante.UF;
        GravaHeader(c);

        TGravadorQuadro& q1 = Quadro(QStringLiteral("TBA9Q1"));
        q1.Novo();
        q1[QStringLiteral("PRODUTO")].SetAsString(produto);
        const std::pair<const char*, double> valores[] = {
            {"QTDEI", QtdEI},          {"VLRMEDEI", VlrMedEI},     {"BCEI", BCEI},         {"QTDENT", QtdEnt},
            {"BCENT", BCEnt},          {"VLRMEDPOND", VlrMedPond}, {"QTDENTDEV", QtdEntDev}, {"QTDSAI", QtdSai},
            {"BCSAI", BCSai},          {"QTDSAIDEV", QtdSaiDev},   {"QTDGANHO", QtdGanho}, {"QTDPERDA", QtdPerda},
            {"QTDEF", QtdEF},          {"VLRMEDEF", VlrMedEF},     {"BCEF", BCEF},
        };
        for (const auto& [coluna, valor] : valores)
            q1[QLatin1String(coluna)].SetAsFloat(valor);
        q1.Grava();

        TGravadorQuadro& q2 = Quadro(QStringLiteral("TBA9Q2"));
        // Row "A" takes the national values and row "B" the imported ones. Both share the same
        // totals.
        for (const bool nacional : {true, false}) {
            q2.Novo();
            q2[QStringLiteral("PRODUTO")].SetAsString(produto);
            q2[QStringLiteral("QUADRO")].SetAsString(nacional ? QStringLiteral("A") : QStringLiteral("B"));
            for (size_t i = 0; i < FApu.size(); ++i) {
                // The columns are numbered 2 to 4, matching Meses.
                const QString n = QString::number(i + 2);
                const TRegApuEnt& a = FApu[i];
                q2[QStringLiteral("MESANO") + n].SetAsString(Meses[i]);
                q2[QStringLiteral("QTD") + n].SetAsFloat(a.Qtd);
                q2[QStringLiteral("PROP") + n].SetAsFloat(nacional ? a.PerNac : a.PerImp);
                q2[QStringLiteral("QTDGLN") + n].SetAsFloat(nacional ? a.Qtdn : a.Qtdi);
            }
            q2[QStringLiteral("QTDTOT")].SetAsFloat(FQtdTot);
            q2[QStringLiteral("PERCTOT")].SetAsFloat(0);  // no step computes the total shares
            q2[QStringLiteral("QTDTOTGLN")].SetAsFloat(nacional ? FQtdTotn : FQtdToti);
            q2[QStringLiteral("MEDIATRI")].SetAsFloat(nacional ? FMediaTrin : FMediaTrii);
            q2.Grava();
        }

        GravarQuadro3(Ctx.ClaNF->VT41(), QStringLiteral("TBA9Q3D"), QStringLiteral("TBA9Q3H"), produto,
                      {QStringLiteral("N"), QStringLiteral("I")}, somas);

        TGravadorQuadro& q4 = Quadro(QStringLiteral("TBA9Q4"));
        for (size_t i = 0; i < ArrayOfUF.size(); ++i) {
            const TRecMovUF& n = FMovGLGN[i];
            const TRecMovUF& p = FMovGLP[i];
            const double saidas = n.Sai + p.Sai;
            // Net exits of both gases, less the returned entries and returned exits. A state is
            // written only when the net exits are above 0.
            const double liquido = saidas - (n.EntDev + p.EntDev) - (n.SaiDev + p.SaiDev);
            if (!(liquido > 0))
                continue;
            q4.Novo();
            q4[QStringLiteral("UF")].SetAsString(QLatin1String(ArrayOfUF[i]));
            q4[QStringLiteral("QTD")].SetAsFloat(liquido);
            q4[QStringLiteral("PROPN")].SetAsFloat(FMediaTrin);
            // The shares apply to the gross exits. For example, saidas 300 at 40% gives QTDN 120,
            // while QTD holds the net figure.
            q4[QStringLiteral("QTDN")].SetAsFloat(saidas * FMediaTrin / 100);
            q4[QStringLiteral("PROPI")].SetAsFloat(FMediaTrii);
            q4[QStringLiteral("QTDI")].SetAsFloat(saidas * FMediaTrii / 100);
            q4.Grava();
        }
    }
    // Net entries are the divisor of the percentages. The same value passes the check that decides
    // whether a TBPERCENT row is written.
    GravarInformante(produto, QtdEnt - QtdEntDev, {QStringLiteral("PERCNAC"), QStringLiteral("PERCIMP")}, somas);
}

// ---------------------------------------------------------------- annex IXa

TClaGerarA9A::TClaGerarA9A(TContextoGeracao& ctx) : TGeradorGas(ctx) { DescartaCancelada = true; }

void TClaGerarA9A::Execute()
{
    // Unlike annex IX, there is no month check here.
    GetQuadro1();
    GetQuadro2();
    if (!Cancelado())
        Gravar();
}

void TClaGerarA9A::GetQuadro1()
{
    QtdEnt = QtdEntDev = BCEnt = BCEntDev = QtdSai = QtdSaiDev = BCSai = 0;
    VlrMedPond = QtdEF = VlrMedEF = BCEF = 0;
    FVlrMedEnt = FQtdTot = FVlrMedTot = FBCTot = 0;
    FMov = {};
    LerEstoque(QStringLiteral("GPN"));
    const TTabelaNF& vt = Ctx.ClaNF->VT42();
    if (vt.Colunas() > 0) {
        const int cMes = vt.ColunaObrigatoria(QStringLiteral("MESANOAPU"));
        const int cCFOP = vt.ColunaObrigatoria(QStringLiteral("CFOP"));
        // The order QTD, QTDP, QTDN, QTDI is the index into FMov, which Gravar reads back by
        // position.
        const std::array<int, 4> cQtd = {vt.ColunaObrigatoria(QStringLiteral("QTD")),
                                         vt.ColunaObrigatoria(QStringLiteral("QTDP")),
                                         vt.ColunaObrigatoria(QStringLiteral("QTDN")),
                                         vt.ColunaObrigatoria(QStringLiteral("QTDI"))};
        const std::array<int, 3> cBC = {vt.ColunaObrigatoria(QStringLiteral("VLRBCSTP")),
                                        vt.ColunaObrigatoria(QStringLiteral("VLRBCSTN")),
                                        vt.ColunaObrigatoria(QStringLiteral("VLRBCSTI"))};
        for (int l = 0; l < vt.Count() && !Cancelado(); ++l) {
            if (vt.AsString(l, cMes) != Ctx.GerarVar.MesAno)
                continue;
            const int codigo = CodigoCFOP(vt.AsString(l, cCFOP));
            // The quantity comes from the row total, while the base adds the three part bases.
            const double q = vt.AsFloat(l, cQtd[0]);
            const double b = vt.AsFloat(l, cBC[0]) + vt.AsFloat(l, cBC[1]) + vt.AsFloat(l, cBC[2]);
            if (IsCFOPEntrada(codigo)) {
                QtdEnt += q;
                BCEnt += b;
                if (IsCFOPDevolucaoEntrada(codigo)) {
                    QtdEntDev += q;
                    BCEntDev += b;
                }
            } else {
                QtdSai += q;
                BCSai += b;
                if (IsCFOPDevolucaoSaida(codigo))
                    QtdSaiDev += q;
            }
            const QString uf = EstadoLinha(vt, l, codigo);
            // Each quantity column is accumulated into its own per-state table, with the same
            // state and CFOP rules.
            for (size_t k = 0; k < cQtd.size(); ++k)
                AcumulaUF(FMov[k], uf, codigo, vt.AsFloat(l, cQtd[k]));
        }
    }
    // A gross average: returned entries stay in both the base and the quantity.
    FVlrMedEnt = Divide(BCEnt, QtdEnt);
    FQtdTot = QtdEI + QtdEnt - QtdEntDev;
    FBCTot = BCEI + BCEnt - BCEntDev;
    // nothing available: no average
    FVlrMedTot = Divide(FBCTot, FQtdTot);
    VlrMedPond = FVlrMedTot;
    // The return terms cancel here as in annex IX: QtdEI + QtdEnt - QtdSai - QtdPerda + QtdGanho.
    QtdEF = (QtdEI + QtdEnt - QtdEntDev) - (QtdSai - QtdSaiDev) + QtdEntDev - QtdSaiDev - QtdPerda + QtdGanho;
    VlrMedEF = VlrMedPond;
    BCEF = QtdEF * VlrMedEF;
}

void TClaGerarA9A::GetQuadro2()
{
    FApu = {};
    FMedia = {};
    MesesAnteriores();
    for (size_t i = 0; i < FApu.size(); ++i) {
        // Each Ler opens and closes FQry, so the months are read one after another.
        FApu[i].Ler(FQry, Meses[i]);
        FMedia.Soma(FApu[i]);
    }
    // Sets all three shares in GerarVar, PropP included.
    FMedia.Medias(Ctx.GerarVar);
}

void TClaGerarA9A::Gravar()
{
    const QString produto = QStringLiteral("GPN");
    std::array<double, 3> somas {};
    {
        TInstanciaAnexo instancia(*this);
        TCabecalhoAnexo c;
        c.Anexo = QStringLiteral("9A");
        c.Produto = produto;
        c.UFDestino = Ctx.Informante.UF;
        GravaHeader(c);

        TGravadorQuadro& q1 = Quadro(QStringLiteral("TBA9AQ1"));
        q1.Novo();
        q1[QStringLiteral("PRODUTO")].SetAsString(produto);
        const std::pair<const char*, double> valores[] = {
            {"QTDEI", QtdEI},         {"VLRMEDEI", VlrMedEI},       {"BCEI", BCEI},
            {"QTDENT", QtdEnt},       {"VLRMEDENT", FVlrMedEnt},    {"BCENT", BCEnt - BCEntDev},
            {"QTDTOT", FQtdTot},      {"VLRMEDTOT", FVlrMedTot},    {"BCTOT", FBCTot},
            {"VLRMEDPOND", VlrMedPond}, {"QTDENTDEV", QtdEntDev},   {"QTDSAI", QtdSai},
            {"BCSAI", BCSai},         {"QTDSAIDEV", QtdSaiDev},     {"QTDGANHO", QtdGanho},
            {"QTDPERDA", QtdPerda},   {"QTDEF", QtdEF},             {"VLRMEDEF", VlrMedEF},
            {"BCEF", BCEF},
        };
        for (const auto& [coluna, valor] : valores)
            q1[QLatin1String(coluna)].SetAsFloat(valor);
        q1.Grava();

        TGravadorQuadro& q2 = Quadro(QStringLiteral("TBA9AQ2"));
        q2.Novo();
        q2[QStringLiteral("PRODUTO")].SetAsString(produto);
        // The months go to columns 2 to 4 of a single row, with the means from FMedia after them.
        for (size_t i = 0; i < FApu.size(); ++i)
            FApu[i].Grava(q2, int(i) + 2);
        FMedia.Grava(q2);
        q2.Grava();

        GravarQuadro3(Ctx.ClaNF->VT42(), QStringLiteral("TBA9AQ3D"), QStringLiteral("TBA9AQ3H"), produto,
                      {QStringLiteral("P"), QStringLiteral("N"), QStringLiteral("I")}, somas);

        TGravadorQuadro& q4 = Quadro(QStringLiteral("TBA9AQ4"));
        // Net exits of one quantity column: exits less returned entries and returned exits.
        const auto liquido = [](const TRecMovUF& r) { return r.Sai - r.EntDev - r.SaiDev; };
        for (size_t i = 0; i < ArrayOfUF.size(); ++i) {
            // The filter tests the gross exits of the QTD column, so a written row may show a net
            // of 0 or below.
            if (!(FMov[0][i].Sai > 0))
                continue;
            q4.Novo();
            q4[QStringLiteral("UF")].SetAsString(QLatin1String(ArrayOfUF[i]));
            q4[QStringLiteral("QTD")].SetAsFloat(liquido(FMov[0][i]));
            q4[QStringLiteral("QTDP")].SetAsFloat(liquido(FMov[1][i]));
            q4[QStringLiteral("QTDN")].SetAsFloat(liquido(FMov[2][i]));
            q4[QStringLiteral("QTDI")].SetAsFloat(liquido(FMov[3][i]));
            q4[QStringLiteral("PROPP")].SetAsFloat(FMedia.MediaP);
            q4[QStringLiteral("PROPN")].SetAsFloat(FMedia.MediaN);
            q4[QStringLiteral("PROPI")].SetAsFloat(FMedia.MediaI);
            q4.Grava();
        }
    }
    GravarInformante(produto, QtdEnt - QtdEntDev,
                     {QStringLiteral("PERCGLP"), QStringLiteral("PERCNAC"), QStringLiteral("PERCIMP")}, somas);
}
