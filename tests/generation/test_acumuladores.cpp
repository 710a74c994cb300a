// The accumulators of the month work area and the volume correction.

#include "GeracaoTeste.h"
#include "QNAcumuladores.h"
#include "QNTabelas.h"

namespace {

// A fresh work area for March 2023. Each case starts from it, so every sum is measured against
// zero.
TGerarVar AreaZerada()
{
    TGerarVar g;
    InicializarVariaveis(g, "A", "032023");
    return g;
}

// uf indexes MyRegSaiUF directly, so callers pass a state's index, not its code.
const TRegProd& Reg(const TGerarVar& g, int uf, const char* produto)
{
    return g.MyRegSaiUF[size_t(uf)].Produtos[size_t(IndiceProdutoFixo(produto))];
}

// Every number of every state's records and of the kinds, for "nothing else changed".
double Soma(const TGerarVar& g)
{
    // Summing absolute values means that a positive and a negative write cannot cancel out and
    // hide a change.
    double s = 0;
    for (const TMyRegSaiUF& e : g.MyRegSaiUF)
        for (const TRegProd& r : e.Produtos)
            for (double v : {r.Qtd, r.QtdA, r.QtdB, r.QtdEntDev, r.QtdAEntDev, r.QtdBEntDev, r.VlrIAEntDev,
                             r.VlrIBEntDev, r.QtdSaiDev, r.QtdASaiDev, r.QtdBSaiDev, r.IcmsCobCli, r.IcmsDevCli,
                             r.QtdOCSub, r.QtdAOCSub, r.QtdBOCSub, r.QtdOCAdd, r.QtdAOCAdd, r.QtdBOCAdd, r.VlrIcmsA,
                             r.VlrIcmsAOCSub, r.VlrIcmsB, r.VlrIcmsBOCSub})
                s += std::abs(v);
    // The per-kind totals are included because AcumulaSaidaTipo writes there, not into the state
    // records.
    for (const TRegSaiTipo& t : g.SaiTipo)
        for (const TQtdPartes* p : {&t.TRA, &t.CON, &t.OUT})
            s += std::abs(p->Qtd) + std::abs(p->QtdA) + std::abs(p->QtdB);
    return s;
}

} // namespace

TEST(Acumuladores, CadaUmNoSeuCampoComSinal)
{
    // The positions in MyRegSaiUF that the codes EX and SP map to.
    const int ex = 27, sp = 25;
    TGerarVar g = AreaZerada();
    AcumulaSaidaUF(g, "EX", "DSL", 100, 95, 1, 2, 3);
    // Negative amounts subtract: 100 - 10 = 90 and 95 - 7.3 = 87.7.
    AcumulaSaidaUF(g, "EX", "DSL", -10, -7.3, 0, 0, 0);
    EXPECT_EQ(Reg(g, ex, "DSL").Qtd, 90);
    EXPECT_DOUBLE_EQ(Reg(g, ex, "DSL").QtdA, 87.7);
    // The trailing 1, 2 and 3 of the first call go to these three fields; only their sum, 6, is
    // checked.
    EXPECT_EQ(Reg(g, ex, "DSL").QtdB + Reg(g, ex, "DSL").VlrIcmsA + Reg(g, ex, "DSL").VlrIcmsB, 6);
    // Soma equals exactly the fields checked above, which shows that nothing else was written.
    EXPECT_DOUBLE_EQ(Soma(g), 90 + 87.7 + 6);

    g = AreaZerada();
    AcumulaEntradaDevolucaoUF(g, "SP", "GSL", 500, 365, 0, 4, 5);
    AcumulaSaidaDevolucaoUF(g, "SP", "GSL", 20, 14.6, 0);
    AcumulaOCSubUF(g, "SP", "GSL", 30, 21.9, 0, 7, 8);
    AcumulaOCAddUF(g, "SP", "GSL", 40, 29.2, 0);
    // The origin variant adds to the same OC-add fields: 40 + 1 = 41 and 29.2 + 1 = 30.2.
    AcumulaOCAddUFOrigem(g, "SP", "GSL", 1, 1, 0);
    AcumulaIcmsClienteUF(g, "SP", "GSL", 12.34, 5.67);
    const TRegProd& r = Reg(g, sp, "GSL");
    EXPECT_EQ(QList<double>({r.QtdEntDev, r.QtdAEntDev, r.VlrIAEntDev, r.VlrIBEntDev}), QList<double>({500, 365, 4, 5}));
    EXPECT_EQ(QList<double>({r.QtdSaiDev, r.QtdASaiDev}), QList<double>({20, 14.6}));
    EXPECT_EQ(QList<double>({r.QtdOCSub, r.QtdAOCSub, r.VlrIcmsAOCSub, r.VlrIcmsBOCSub}), QList<double>({30, 21.9, 7, 8}));
    EXPECT_EQ(QList<double>({r.QtdOCAdd, r.QtdAOCAdd}), QList<double>({41, 30.2}));
    EXPECT_EQ(QList<double>({r.IcmsCobCli, r.IcmsDevCli}), QList<double>({12.34, 5.67}));

    g = AreaZerada();
    // The kinds accumulate with their sign too, so TRA keeps -10.
    AcumulaSaidaTipo(g, "TRA", "GSL", -10, -7.3, 0);
    AcumulaSaidaTipo(g, "CON", "GSL", 3, 2, 1);
    AcumulaSaidaTipo(g, "OUT", "QRS", 4, 0, 0);
    const TRegSaiTipo& t = g.SaiTipo[size_t(IndiceProdutoFixo("GSL"))];
    EXPECT_EQ(QList<double>({t.TRA.Qtd, t.TRA.QtdA, t.CON.Qtd, t.CON.QtdA, t.CON.QtdB}),
              QList<double>({-10, -7.3, 3, 2, 1}));
    EXPECT_EQ(g.SaiTipo[size_t(IndiceProdutoFixo("QRS"))].OUT.Qtd, 4);

    // outside the tables: nothing, silently
    const double antes = Soma(g);
    // The lowercase "sp" is treated as unknown, so the state lookup is case-sensitive. GPN and AEA
    // have no slot in these tables.
    AcumulaSaidaUF(g, "XX", "DSL", 1, 1, 1, 1, 1);
    AcumulaSaidaUF(g, "sp", "DSL", 1, 1, 1, 1, 1);
    AcumulaSaidaUF(g, "SP", "GPN", 1, 1, 1, 1, 1);
    AcumulaEntradaDevolucaoUF(g, "", "GSL", 1, 1, 1, 1, 1);
    AcumulaSaidaTipo(g, "XYZ", "GSL", 1, 1, 1);
    AcumulaSaidaTipo(g, "TRA", "AEA", 1, 1, 1);
    EXPECT_EQ(Soma(g), antes);
}

TEST(Acumuladores, CorrecaoDeVolumePorProdutoEPeriodo)
{
    const struct {
        const char* Produto;
        const char* Mes;
        bool Usa;
    } casos[] = {
        {"DSM", "022017", false}, {"DSM", "032017", true},  {"GSL", "122015", false}, {"GSL", "012016", true},
        {"GSP", "012016", true},  {"GSV", "062023", true},  {"DSL", "012016", true},  {"S10", "122015", false},
        {"QAV", "012020", false}, {"OCB", "012020", false}, {"GLP", "012020", false},
    };
    // The answer depends on both product and month: DSM switches on between 022017 and 032017, and
    // GSL between 122015 and 012016.
    for (const auto& c : casos)
        EXPECT_EQ(UsaFCV(c.Produto, c.Mes), c.Usa) << c.Produto << " " << c.Mes;
    // IsProdutoFCV checks the product alone, with no period.
    for (const char* p : {"GSL", "GSP", "DSL", "S10", "DSM", "GSV"})
        EXPECT_TRUE(IsProdutoFCV(p)) << p;
    for (const char* p : {"QAV", "QRS", "OCB", "GLP", "GPN", "AEA"})
        EXPECT_FALSE(IsProdutoFCV(p)) << p;
}

TEST_F(TGeracaoTeste, FatorECorrecaoDoEstadoDoInformante)
{
    Gst();
    // Factor rows are per state and period. DSM takes FATORDSL and GSV takes FATORGSL, as checked
    // below.
    Insere(Gst(), "TBFCV", {{"UF", "MG"}, {"DTINICIO", QDate(2023, 1, 1)}, {"DTFIM", QDate(2023, 3, 1)},
                            {"FATORDSL", 1.0025}, {"FATORGSL", 0.998}});
    Insere(Gst(), "TBFCV", {{"UF", "SP"}, {"DTINICIO", QDate(2016, 1, 1)}, {"DTFIM", QDate(2030, 1, 1)},
                            {"FATORDSL", 0.99}, {"FATORGSL", 0.99}});
    TContextoGeracao& ctx = Contexto("032023");
    EXPECT_EQ(GetFatorFCV(ctx, "MG", "GSV", "032023"), 0.998);
    EXPECT_EQ(GetFatorFCV(ctx, "MG", "DSM", "032023"), 1.0025);
    // A product without correction gives a factor of 0, not 1.
    EXPECT_EQ(GetFatorFCV(ctx, "MG", "QAV", "032023"), 0);
    EXPECT_EQ(GetFatorFCV(ctx, "MG", "GSL", "042023"), 0);  // 01/04 lies past the period
    // (1 - 0.998) / 0.998 x 10000
    EXPECT_NEAR(GetQtdCorrecaoFCV(ctx, "GSL", 10000), 20.0400801603, 1E-9);
    // a factor above 1 takes away
    EXPECT_NEAR(GetQtdCorrecaoFCV(ctx, "DSL", 8000), -19.950124688, 1E-8);
    // GetQtdCorrecaoFCV uses the informant's state (MG, since 0.998 is MG's) and the context
    // month. The cases below change each of these in turn. For DSL, (1 - 1.0025) / 1.0025 x 8000
    // gives about -19.95.
    EXPECT_EQ(GetQtdCorrecaoFCV(ctx, "OCB", 10000), 0);

    // another month of the run: no row for the own state
    ctx.GerarVar.MesAno = "042023";
    // MG's period does not cover 042023, so there is no factor and the correction is 0.
    EXPECT_EQ(GetQtdCorrecaoFCV(ctx, "GSL", 10000), 0);
    // an informant of a state without a factor
    ctx.GerarVar.MesAno = "032023";
    ctx.Informante.UF = "RJ";
    EXPECT_EQ(GetQtdCorrecaoFCV(ctx, "GSL", 10000), 0);
    // remembered answers equal the database's: a fresh context reads the same
    const double lembrado = GetFatorFCV(ctx, "SP", "GSP", "012016");
    // Resetting Ctx drops whatever the old context remembered, so the next lookup has to read
    // TBFCV again.
    Ctx.reset();
    TContextoGeracao& outro = Contexto("032023");
    EXPECT_EQ(GetFatorFCV(outro, "SP", "GSP", "012016"), lembrado);
    EXPECT_EQ(lembrado, 0.99);
}
