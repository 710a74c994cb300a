/*
 * Builds annex XI (GLN) or XIa (GPN) from the run's temporary tables: each annex X or Xa header in
 * TBHEADER yields one instance. Each instance gets a header with issuer and recipient, the annex X
 * detail rows totalled per counterpart, and a result quadro. For each key,
 * GravarQuadroContrapartes must run before GravarResultado. It leaves the instance totals in FQ,
 * FOri and FDes and appends the state's rows to FLinhasQ2, which the result reads.
 */
#include "QNGerarA11.h"

#include "QNClaTab.h"
#include "QNMesAno.h"
#include "QNUtilAnexos.h"
#include "QNUtilQN.h"
#include "TClaApiFDB.h"
#include "TClaEncherCTB.h"
#include "TFBQuery.h"
#include "TValor.h"

#include <QStringList>

#include <algorithm>

namespace {

// A value as its column stores it.
double NaEscala(double valor, int escala) { return double(RealParaEscalado(valor, escala)) / double(Potencia10(escala)); }

} // namespace

TGeradorA11Base::TGeradorA11Base(TContextoGeracao& ctx, bool gln)
    : TGeradorAnexo(ctx), FGLN(gln), FProduto(gln ? QStringLiteral("GLN") : QStringLiteral("GPN"))
{
}

void TGeradorA11Base::Execute()
{
    // Annex XI is written only while CompararMesAno gives -1 for the run's month against 022022;
    // for any other result this returns before writing anything.
    if (FGLN && CompararMesAno(Ctx.GerarVar.MesAno, QStringLiteral("022022")) != -1)
        return;
    FPrimeiroDia = PrimeiroDiaMes(Ctx.GerarVar.MesAno);
    // Cleared only here: XIa results total FLinhasQ2 by state over every instance of this Execute,
    // so rows from an earlier Execute must not count.
    FLinhasQ2.clear();
    QStringList chaves;
    {
        TFBQuery q(Ctx.Temp.GetConnection());
        // Each key is the annex X instance ID followed by its destination state; the split below
        // assumes a four-character ID, e.g. ID 0007 and UF SP join as 0007SP and are read back as
        // SP and 0007.
        q.Open(QStringLiteral("SELECT ID, UFDESTINO FROM TBHEADER WHERE ANEXO = :ANEXO"),
               {{QStringLiteral("ANEXO"), FGLN ? QStringLiteral("10") : QStringLiteral("10A")}});
        for (; !q.Eof(); q.Next())
            chaves << q.Fields(0).AsString() + q.Fields(1).AsString();
        q.Close();
    }
    // Sorting the joined keys orders the instances by ID, then state, which decides which earlier
    // rows of a state FLinhasQ2 already holds when XIa totals it.
    chaves.sort();
    for (const QString& chave : chaves) {
        // One instance per key, scoped to this iteration, so the header, counterpart rows and
        // result written below belong together.
        TInstanciaAnexo instancia(*this);
        const QString uf = chave.mid(4, 2);
        GravarQuadro12(uf);
        GravarQuadroContrapartes(chave.left(4));
        GravarResultado(uf);
    }
}

void TGeradorA11Base::GravarQuadro12(const QString& uf)
{
    const TRecInformante& inf = Ctx.Informante;
    TCabecalhoAnexo c;
    c.Anexo = FGLN ? QStringLiteral("11") : QStringLiteral("11A");
    c.Produto = FProduto;
    c.UFOrigem = inf.UF;
    c.UFDestino = uf;
    GravaHeader(c);

    TSelRegForCli dest;
    // The refinery serving the informant's state in the run's month fills TBA3Q23's DEST party and
    // every *DEST column of the first quadro.
    GetRefinariaUF(inf.UF, dest, Ctx.GerarVar.MesAno);
    // the supplier columns stay empty: no party is chosen for these annexes
    TGravadorQuadro& q23 = Quadro(QStringLiteral("TBA3Q23"));
    q23.Novo();
    GravaParte(q23, QStringLiteral("DEST"), dest);
    q23.Grava();

    TGravadorQuadro& q1 = Quadro(FGLN ? QStringLiteral("TBA11Q12") : QStringLiteral("TBA11AQ1"));
    q1.Novo();
    const std::pair<const char*, const QString*> partes[] = {
        {"CNPJEMIT", &inf.CNPJ},        {"IEEMIT", &inf.IE},           {"RZEMIT", &inf.RazSocial},
        {"ENDEMIT", &inf.Endereco},     {"BAIRROEMIT", &inf.Bairro},   {"MUNEMIT", &inf.Municipio},
        {"UFEMIT", &inf.UF},            {"CEPEMIT", &inf.CEP},         {"CNPJDEST", &dest.CNPJ},
        {"IEDEST", &dest.IE},           {"RZDEST", &dest.RazSocial},   {"ENDDEST", &dest.Endereco},
        {"BAIRRODEST", &dest.Bairro},   {"MUNDEST", &dest.Municipio},  {"UFDEST", &dest.UF},
        {"CEPDEST", &dest.Cep},
    };
    for (const auto& [coluna, valor] : partes)
        q1[QLatin1String(coluna)].SetAsString(*valor);
    q1.Grava();
}

void TGeradorA11Base::GravarQuadroContrapartes(const QString& idAnexo10)
{
    std::vector<TRecTotDest> totais;
    TFBQuery q(Ctx.Temp.GetConnection());
    if (FGLN)
        q.Open(QStringLiteral("SELECT CNPJ, IE, UF, PRODUTO, QTD, 0, QTDN, QTDI, VLROPEN, VLROPEI, 0, BCSTDESTN, "
                              "BCSTDESTI, ICMSORIN, ICMSORII, 0, ICMSDESN, ICMSDESI FROM TBA10Q1D WHERE ID = :ID"),
               {{QStringLiteral("ID"), idAnexo10}});
    else
        q.Open(QStringLiteral("SELECT CNPJ, IE, UF, PRODUTO, QTD, QTDP, QTDN, QTDI, VLROPEN, VLROPEI, BCSTDESTP, "
                              "BCSTDESTN, BCSTDESTI, ICMSORIN, ICMSORII, ICMSDESP, ICMSDESN, ICMSDESI FROM TBA10AQ1D "
                              "WHERE ID = :ID"),
               {{QStringLiteral("ID"), idAnexo10}});
    for (; !q.Eof(); q.Next()) {
        const QString cnpj = q.Fields(0).AsString(), ie = q.Fields(1).AsString(), uf = q.Fields(2).AsString();
        // Rows are totalled per CNPJ, IE and UF by linear search, in order of first appearance;
        // PRODUTO comes from that first row only.
        auto t = std::find_if(totais.begin(), totais.end(),
                              [&](const TRecTotDest& r) { return r.CNPJ == cnpj && r.IE == ie && r.UF == uf; });
        if (t == totais.end()) {
            TRecTotDest novo;
            novo.CNPJ = cnpj;
            novo.IE = ie;
            novo.UF = uf;
            novo.Produto = q.Fields(3).AsString();
            totais.push_back(novo);
            t = totais.end() - 1;
        }
        double* somas[] = {&t->Qtd, &t->QtdP, &t->QtdN, &t->QtdI, &t->VlrOpeN, &t->VlrOpeI, &t->BCP,
                           &t->BCN, &t->BCI,  &t->OriN, &t->OriI, &t->DesP,    &t->DesN,    &t->DesI};
        for (int i = 0; i < 14; ++i)
            *somas[i] += q.Fields(4 + i).AsFloat();
    }
    q.Close();

    FQ = FOri = FDes = 0;
    TGravadorQuadro& g = Quadro(FGLN ? QStringLiteral("TBA11Q3") : QStringLiteral("TBA11AQ2"));
    const TRecInformante& inf = Ctx.Informante;
    for (const TRecTotDest& t : totais) {
        // Rounded to cents before writing and before adding to FOri and FDes, so the result quadro
        // adds the amounts as stored.
        const double ori = NaEscala(t.OriN + t.OriI, 2);
        const double des = NaEscala(t.DesP + t.DesN + t.DesI, 2);
        g.Novo();
        g[QStringLiteral("PRODUTO")].SetAsString(FGLN ? FProduto : t.Produto);
        g[QStringLiteral("CNPJ")].SetAsString(t.CNPJ);
        g[QStringLiteral("IE")].SetAsString(t.IE);
        g[QStringLiteral("UF")].SetAsString(t.UF);
        g[QStringLiteral("QTD")].SetAsFloat(t.Qtd);
        if (!FGLN)
            g[QStringLiteral("QTDP")].SetAsFloat(t.QtdP);
        g[QStringLiteral("QTDN")].SetAsFloat(t.QtdN);
        g[QStringLiteral("QTDI")].SetAsFloat(t.QtdI);
        g[QStringLiteral("VLROPEN")].SetAsFloat(t.VlrOpeN);
        g[QStringLiteral("VLROPEI")].SetAsFloat(t.VlrOpeI);
        g[QStringLiteral("ALIQUOTAN")].SetAsFloat(GetAliqInterestadual(inf.UF, t.UF, FProduto));
        g[QStringLiteral("ALIQUOTAI")].SetAsFloat(4);
        g[QStringLiteral("BCDEST")].SetAsFloat(t.BCP + t.BCN + t.BCI);
        g[QStringLiteral("ALIQDEST")].SetAsFloat(
            Ctx.Tab().GetAliquotaInterna(t.UF, FGLN ? QStringLiteral("GLP") : QStringLiteral("GPN"), FPrimeiroDia));
        g[QStringLiteral("ICMSDEVORI")].SetAsFloat(ori);
        g[QStringLiteral("ICMSDEVDES")].SetAsFloat(des);
        g.Grava();
        FQ += NaEscala(t.QtdN, 3) + NaEscala(t.QtdI, 3);
        FOri += ori;
        FDes += des;
        FLinhasQ2.push_back({t.UF, NaEscala(t.Qtd, 3), ori});
    }
}

void TGeradorA11Base::GravarResultado(const QString& uf)
{
    double vlrMedPond = 0;
    {
        TFBQuery q(Ctx.Temp.GetConnection());
        // Only the first row's weighted mean is read; with no annex IX row it stays 0, which makes
        // v41 or v31 zero.
        q.Open(FGLN ? QStringLiteral("SELECT VLRMEDPOND FROM TBA9Q1") : QStringLiteral("SELECT VLRMEDPOND FROM TBA9AQ1"));
        if (!q.IsEmpty())
            vlrMedPond = q.Fields(0).AsFloat();
        q.Close();
    }
    // FProduto is GLN exactly when FGLN is set, so this takes the GLP rate for annex XI and the
    // GPN rate for XIa, in the informant's state.
    const double aliq = Ctx.Tab().GetAliquotaInterna(Ctx.Informante.UF, FProduto == u"GLN" ? QStringLiteral("GLP")
                                                                                              : QStringLiteral("GPN"),
                                                     FPrimeiroDia);
    const double gnre = GetGNRE(uf);
    if (FGLN) {
        const double v41 = FQ * vlrMedPond * aliq / 100;
        const double v42 = FOri;
        const double v43 = v41 - v42;  // may be negative
        const double v44 = FDes;
        const double v47 = std::max(0.0, v44 - v43);
        // Written as VLR41 to VLR49 in this order. Worked: v41 1000 and v42 300 give v43 700; with
        // v44 900, VLR45 is 700, VLR46 0 and v47 200, and a GNRE of 50 leaves VLR49 150.
        const double valores[] = {v41, v42, v43, v44, std::min(v43, v44), std::max(0.0, v43 - v44), v47, gnre,
                                  v47 - gnre};
        TGravadorQuadro& g = Quadro(QStringLiteral("TBA11Q4"));
        g.Novo();
        g[QStringLiteral("PRODUTO")].SetAsString(FProduto);
        for (int i = 0; i < 9; ++i)
            g[QStringLiteral("VLR4") + QString::number(i + 1)].SetAsFloat(valores[i]);
        g.Grava();
        return;
    }
    // XIa totals the state's rows of the whole run so far
    double q = 0, ori = 0;
    // Rows of this state from every instance so far, the current one included since its
    // counterparts were just appended.
    for (const TLinhaQ2& l : FLinhasQ2)
        if (l.UF == uf) {
            q += l.Qtd;
            ori += l.Ori;
        }
    double v341 = 0, v342 = 0;
    {
        // ICMS due to the destination is read from every Xa detail row of the state, across all
        // instances, not only the current ID.
        TFBQuery d(Ctx.Temp.GetConnection());
        d.Open(QStringLiteral("SELECT ICMSDESP, ICMSDESN, ICMSDESI FROM TBA10AQ1D WHERE UF = :UF"),
               {{QStringLiteral("UF"), uf}});
        for (; !d.Eof(); d.Next()) {
            v341 += d.Fields(0).AsFloat();
            v342 += d.Fields(1).AsFloat() + d.Fields(2).AsFloat();
        }
        d.Close();
    }
    const double v31 = q * vlrMedPond * aliq / 100;
    const double v32 = ori;
    // Unlike v43 of XI, v33 is clamped at 0. Worked: v31 1000 and v32 1200 give v33 0; with v34
    // 500, VLR35 and VLR36 are 0 and v37 is 500.
    const double v33 = std::max(0.0, v31 - v32);
    const double v34 = v341 + v342;
    const double v35 = std::min(v33, v34);
    const double v37 = std::max(0.0, v34 - v35);
    TGravadorQuadro& g = Quadro(QStringLiteral("TBA11AQ3"));
    g.Novo();
    g[QStringLiteral("PRODUTO")].SetAsString(FProduto);
    const std::pair<const char*, double> valores[] = {
        {"VLR31", v31}, {"VLR32", v32},   {"VLR33", v33}, {"VLR34", v34}, {"VLR341", v341},
        {"VLR342", v342}, {"VLR35", v35}, {"VLR36", std::max(0.0, v33 - v34)}, {"VLR37", v37},
        {"VLR38", gnre}, {"VLR39", v37 - gnre},
    };
    for (const auto& [coluna, valor] : valores)
        g[QLatin1String(coluna)].SetAsFloat(valor);
    g.Grava();
}

double TGeradorA11Base::GetGNRE(const QString& uf)
{
    // Sums the month's guides in favour of the state whose trimmed, uppercased OBS equals the
    // product name; with none it returns 0 and the whole v47 or v37 remains to pay.
    FQry.Open(QStringLiteral("SELECT VALOR FROM TBGNRE WHERE MESANOREF = :MES AND TRIM(UPPER(OBS)) = :OBS "
                             "AND UFFAVOR = :UF"),
              {{QStringLiteral("MES"), Ctx.GerarVar.MesAno}, {QStringLiteral("OBS"), FProduto}, {QStringLiteral("UF"), uf}});
    double soma = 0;
    for (; !FQry.Eof(); FQry.Next())
        soma += FQry.Fields(0).AsFloat();
    FQry.Close();
    return soma;
}
