// The month's invoice store: registers 40, 41 and 42 in memory with their
// nulls, corrections that stay in memory, the cursors and counts of
// registers 45 and 47, and the monophasic generators' copy of both; the
// readers' windows, up before the lines are read.

#include "GeracaoTeste.h"
#include "QNClaNF.h"
#include "QNGerarAnexoA.h"
#include "QNGetMovReg40.h"
#include "QNGetMovReg45.h"
#include "QNNotasMesM.h"
#include "QNVar.h"
#include "TClaStru.h"
#include "TFBQuery.h"

#include <QRegularExpression>

namespace {

// Every row of a memory table, its values as text.
QStringList LinhasDa(const TTabelaNF& t)
{
    QStringList r;
    for (int l = 0; l < t.Count(); ++l) {
        QStringList v;
        for (int c = 0; c < t.Colunas(); ++c)
            v << (t.IsNull(l, c) ? QString("<nulo>") : ValorNF(t, l, c).AsString());
        r << v.join(u'|');
    }
    return r;
}

// n lines of the month in a register table (TBNF, TB45) of the product.
void LinhasDoMes(TClaApiFDB& db, const char* tabela, const char* produto, int n)
{
    TFBSQL(db.GetConnection())
        .Execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                "INSERT INTO %2 (MESANOAPU, NUMNF, CFOP, PRODUTO, QTD) VALUES ('032023', :I, '5102', "
                                "'%3', 10); I = I + 1; END END")
                     .arg(n)
                     .arg(QLatin1String(tabela), QLatin1String(produto)));
}

} // namespace

TEST_F(TGeracaoTeste, LojaDoMesSoComLinhasDoMesENulosMantidos)
{
    NF40("032023", {{"NUMNF", "1"}, {"UFCONSUMO", TValor()}, {"VLRBCST", 1234.56}});
    NF40("032023", {{"NUMNF", "2"}, {"QTD", TValor()}});
    NF40("022023", {{"NUMNF", "3"}});
    Insere(Pri(), "TBNFGLN", {{"MESANOAPU", "032023"}, {"NUMNF", "41"}, {"QTDN", 10.5}});

    TContextoGeracao& ctx = Contexto("032023");
    TClaNF nf(ctx);
    nf.Inicializar("032023");
    TTabelaNF& vt = nf.VT40();
    ASSERT_EQ(vt.Count(), 2);
    TClaStru stru;
    stru.SetEstruTo("TBNF");
    QStringList colunas;
    for (const TRecStru& c : stru.Data())
        colunas << c.Nome;
    EXPECT_EQ(vt.NomesColunas(), colunas);

    const int numnf = vt.Coluna("numnf"), ufConsumo = vt.Coluna("UFCONSUMO"), qtd = vt.Coluna("QTD");
    QStringList lidas;
    for (int l = 0; l < vt.Count(); ++l)
        lidas << vt.AsString(l, numnf) + "|" + (vt.IsNull(l, ufConsumo) ? "nulo" : vt.AsString(l, ufConsumo)) + "|"
                     + (vt.IsNull(l, qtd) ? "nulo" : vt.AsString(l, qtd)) + "|" + vt.AsString(l, vt.Coluna("VLRBCST"))
                     + "|" + vt.AsDate(l, vt.Coluna("DTEMISSAO")).toString("dd/MM/yyyy");
    lidas.sort();
    EXPECT_EQ(lidas, (QStringList {"1|nulo|1000|1234,56|20/03/2023", "2||nulo|0|20/03/2023"}));
    EXPECT_EQ(vt.AsFloat(1, qtd) + vt.AsFloat(0, qtd), 1000);  // a null number reads 0
    EXPECT_EQ(vt.Coluna("NADA"), -1);
    EXPECT_THROW(vt.ColunaObrigatoria("NADA"), EDatabaseError);

    EXPECT_EQ(nf.VT41().Count(), 1);
    EXPECT_EQ(nf.VT41().AsFloat(0, nf.VT41().Coluna("QTDN")), 10.5);
    // a register without rows: every column, no row
    EXPECT_EQ(nf.VT42().Count(), 0);
    EXPECT_GT(nf.VT42().Colunas(), 30);
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
}

TEST_F(TGeracaoTeste, CorrecaoNaLojaNaoChegaAoBancoNemANovaLoja)
{
    NF40("032023", {{"QTDGASA", 5}});
    TContextoGeracao& ctx = Contexto("032023");
    auto nf = std::make_unique<TClaNF>(ctx);
    nf->Inicializar("032023");
    TTabelaNF& vt = nf->VT40();
    const int c = vt.Coluna("QTDGASA");
    vt.SetAsFloat(0, c, 730.25);
    vt.SetAsString(0, vt.Coluna("UF"), "RJX");  // cut to the column's size
    EXPECT_EQ(vt.AsFloat(0, c), 730.25);
    EXPECT_EQ(vt.AsString(0, vt.Coluna("UF")), "RJ");
    vt.SetNull(0, vt.Coluna("QTD"));
    EXPECT_TRUE(vt.IsNull(0, vt.Coluna("QTD")));

    EXPECT_EQ(Linhas(Pri(), "SELECT QTDGASA, UF, QTD FROM TBNF"), QStringList {"5|SP|1000"});
    TClaNF outra(ctx);
    outra.Inicializar("032023");
    EXPECT_EQ(outra.VT40().AsFloat(0, c), 5);
}

TEST_F(TGeracaoTeste, LojaComTextosQuaseTodosDistintos)
{
    // 6,000 lines: numbers all distinct, counterparts repeated, states in turn
    Executa(Pri(), "INSERT INTO TBNF (MESANOAPU, NUMNF, CNPJ, UF, CFOP, PRODUTO, QTD) "
                   "WITH RECURSIVE A (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM A WHERE N < 99), "
                   "B (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM B WHERE N < 59) "
                   "SELECT '032023', A.N * 60 + B.N, MOD(A.N * 60 + B.N, 700), "
                   "DECODE(MOD(B.N, 3), 0, 'SP', 1, 'RJ', 'MG'), '5102', '64106', B.N FROM A CROSS JOIN B");
    TContextoGeracao& ctx = Contexto("032023");
    TClaNF nf(ctx);
    nf.Inicializar("032023");
    TTabelaNF& vt = nf.VT40();
    ASSERT_EQ(vt.Count(), 6000);
    const int numnf = vt.Coluna("NUMNF"), cnpj = vt.Coluna("CNPJ"), uf = vt.Coluna("UF");
    // corrections early and late in the walk
    vt.SetAsString(10, numnf, "A10");
    vt.SetAsString(5990, numnf, "A5990");
    vt.SetAsString(5991, uf, "BA");
    QStringList lidas;
    for (int l = 0; l < vt.Count(); ++l)
        lidas << vt.AsString(l, numnf) + "|" + vt.AsString(l, cnpj) + "|" + vt.AsString(l, uf);
    QStringList esperadas = Linhas(Pri(), "SELECT NUMNF, CNPJ, UF FROM TBNF");
    ASSERT_EQ(esperadas.size(), 6000);
    // the same rows in the same order, the corrections aside
    for (const int l : {10, 5990, 5991}) {
        QStringList partes = esperadas[l].split(u'|');
        if (l == 5991)
            partes[2] = "BA";
        else
            partes[0] = "A" + QString::number(l);
        esperadas[l] = partes.join(u'|');
    }
    EXPECT_EQ(lidas, esperadas);
}

TEST_F(TGeracaoTeste, LojaLidaPelosBytesIgualAoQueOBancoDevolve)
{
    // texts equal to the row before, after a null, with a trailing blank,
    // empty after null, and back to an older text
    const QList<TValor> textos {"MG", "MG", TValor(), "MG", "", "", "MG ", "MG", TValor(), TValor(), "SP", "MG"};
    for (int i = 0; i < textos.size(); ++i)
        NF40("032023", {{"NUMNF", QString::number(i)}, {"UFCONSUMO", textos[i]}, {"CNPJ", textos[(i + 3) % 12]},
                        {"QTD", i % 3 ? TValor(i * 1.5) : TValor()}});
    TContextoGeracao& ctx = Contexto("032023");
    TClaNF nf(ctx);
    nf.Inicializar("032023");
    const TTabelaNF& vt = nf.VT40();
    QStringList lidas;
    for (int l = 0; l < vt.Count(); ++l) {
        QString linha;
        for (const char* c : {"NUMNF", "UFCONSUMO", "CNPJ", "QTD"}) {
            const int k = vt.Coluna(c);
            linha += (vt.IsNull(l, k) ? QString("<nulo>") : "[" + vt.AsString(l, k) + "]") + " ";
        }
        lidas << linha;
    }
    QStringList esperadas;
    TFBQuery q(Pri().GetConnection());
    q.Open("SELECT NUMNF, UFCONSUMO, CNPJ, QTD FROM TBNF WHERE MESANOAPU = '032023'");
    for (; !q.Eof(); q.Next()) {
        QString linha;
        for (int c = 0; c < 4; ++c)
            linha += (q.Fields(c).IsNull() ? QString("<nulo>") : "[" + q.Fields(c).AsString() + "]") + " ";
        esperadas << linha;
    }
    ASSERT_EQ(esperadas.size(), textos.size());
    EXPECT_EQ(lidas, esperadas);
    EXPECT_TRUE(esperadas.join("").contains("[MG ]"));
}

TEST_F(TGeracaoTeste, GrupoDoProdutoPorLinhaDaLoja)
{
    for (const char* produto : {"64301", "62456", "64301", "", "99999", "62456"})
        NF40("032023", {{"PRODUTO", produto}});
    NF40("032023", {{"PRODUTO", TValor()}});
    TContextoGeracao& ctx = Contexto("032023");
    TClaNF nf(ctx);
    nf.Inicializar("032023");
    TTabelaNF& vt = nf.VT40();
    const int c = vt.Coluna("PRODUTO");
    TGrupoProdutoNF grupo(vt, c);
    const auto grupos = [&] {
        QStringList r;
        for (int l = 0; l < vt.Count(); ++l)
            r << vt.AsString(l, c) + "=" + grupo(l);
        r.sort();
        return r;
    };
    EXPECT_EQ(grupos(), (QStringList {"62456=GSP", "62456=GSP", "64301=S10", "64301=S10", "99999=", "=", "="}));
    // a code corrected after the first look has its own group
    for (int l = 0; l < vt.Count(); ++l)
        if (vt.AsString(l, c) == "99999")
            vt.SetAsString(l, c, "64440");
    EXPECT_EQ(grupos(), (QStringList {"62456=GSP", "62456=GSP", "64301=S10", "64301=S10", "64440=DSL", "=", "="}));
    EXPECT_THROW(vt.IndiceTexto(0, vt.Coluna("QTD")), EDatabaseError);
}

TEST_F(TGeracaoTeste, LojaSemTabelaAvisaESegue)
{
    Executa(Pri(), "DROP TABLE TBNFGLN");
    NF40("032023", {});
    TContextoGeracao& ctx = Contexto("032023");
    TClaNF nf(ctx);
    nf.Inicializar("032023");
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Arquivo não encontrado: TBNFGLN")});
    EXPECT_EQ(nf.VT41().Colunas(), 0);
    EXPECT_EQ(nf.VT41().Count(), 0);
    EXPECT_EQ(nf.VT40().Count(), 1);
}

TEST_F(TGeracaoTeste, CursoresEContagensDos45E47)
{
    for (const char* n : {"1", "2", "3"})
        Insere(Pri(), "TB45", {{"MESANOAPU", "032023"}, {"NUMNF", n}});
    Insere(Pri(), "TB45", {{"MESANOAPU", "022023"}, {"NUMNF", "9"}});
    TContextoGeracao& ctx = Contexto("032023");
    TClaNF nf(ctx);
    EXPECT_EQ(nf.GetRecordCount("TB45"), 3);
    EXPECT_EQ(nf.GetRecordCount("TB47"), 0);
    EXPECT_EQ(nf.GetRecordCount("TBNF"), 0);
    for (int vez = 0; vez < 2; ++vez) {
        // each pass reopens at the month's first row
        TFBCursor& c = nf.OpenCursor45();
        int n = 0;
        for (; !c.Eof(); c.Next())
            ++n;
        EXPECT_EQ(n, 3);
    }
    TFBCursor& c47 = nf.OpenCursor47();
    EXPECT_TRUE(c47.Eof());
}

// The monophasic generators' copy of registers 45 and 47: the month's rows
// in the cursor's order, every value as the cursor gives it (nulls, texts
// with their blanks, exact decimals, dates); made once for the run, or by a
// generator on its own without one.
TEST_F(TGeracaoTeste, CopiaDos45E47IgualAoCursor)
{
    Insere(Pri(), "TB45", {{"MESANOAPU", "032023"}, {"NUMNF", "1"}, {"CNPJ", "11444777000161 "}, {"QTD", 1234.567},
                           {"ALIQADREM", 1.2345}, {"VLRICMSA", 0.05}, {"DTEMISSAO", QDate(2023, 3, 5)},
                           {"DETALHE", "0|SP|60@1|PR|40"}});
    Insere(Pri(), "TB45", {{"MESANOAPU", "032023"}, {"NUMNF", "2"}, {"UFCONSUMO", TValor()}, {"QTDB", TValor()},
                           {"DTEMISSAO", TValor()}});
    Insere(Pri(), "TB45", {{"MESANOAPU", "022023"}, {"NUMNF", "9"}});
    Insere(Pri(), "TB45", {{"MESANOAPU", "032023"}, {"NUMNF", "3"}, {"QTD", -0.001}});
    Insere(Pri(), "TB47", {{"MESANOAPU", "032023"}, {"NUMNF", "4"}, {"PROPP", 33.3333}});
    TContextoGeracao& ctx = Contexto("032023");
    ctx.ClaNF = std::make_unique<TClaNF>(ctx);

    TNotasMesM notas(ctx);
    const auto confere = [&](const TTabelaNF& t, TFBCursor& q, int linhas) {
        int l = 0;
        for (; !q.Eof(); q.Next(), ++l) {
            ASSERT_LT(l, t.Count());
            ASSERT_EQ(t.Colunas(), q.FieldCount());
            for (int c = 0; c < q.FieldCount(); ++c) {
                const TValor v = ValorNF(t, l, t.ColunaObrigatoria(q.Fields(c).FieldName()));
                const TValor& esperado = q.Fields(c).Value();
                EXPECT_EQ(v.IsNull(), esperado.IsNull()) << l << " " << q.Fields(c).FieldName().toStdString();
                EXPECT_TRUE(v == esperado) << l << " " << q.Fields(c).FieldName().toStdString() << ": "
                                           << v.AsString().toStdString() << " / " << esperado.AsString().toStdString();
            }
        }
        q.Close();
        EXPECT_EQ(l, linhas);
        EXPECT_EQ(t.Count(), linhas);
    };
    // the copy is read through the store's cursor, before it is walked here
    const TTabelaNF& vt45 = notas.VT45();
    confere(vt45, ctx.ClaNF->OpenCursor45(), 3);
    const TTabelaNF& vt47 = notas.VT47();
    confere(vt47, ctx.ClaNF->OpenCursor47(), 1);
    // read once: a line stored later is not in it
    Insere(Pri(), "TB45", {{"MESANOAPU", "032023"}, {"NUMNF", "5"}});
    EXPECT_EQ(notas.VT45().Count(), 3);

    // a generator takes the run's copy; without one it makes its own
    std::unique_ptr<TNotasMesM> propria;
    ctx.NotasM = &notas;
    EXPECT_EQ(&NotasMesM(ctx, propria), &notas);
    EXPECT_FALSE(propria);
    ctx.NotasM = nullptr;
    TNotasMesM& sua = NotasMesM(ctx, propria);
    EXPECT_EQ(&sua, propria.get());
    EXPECT_EQ(sua.VT45().Count(), 4);
}

TEST_F(TGeracaoTeste, LinhasLidasAntesIguaisAsDoCursorEDoMesDaExecucao)
{
    Insere(Pri(), "TB45", {{"MESANOAPU", "032023"}, {"NUMNF", "1"}, {"QTD", 1234.567}, {"DETALHE", "0|SP|60"},
                           {"DTEMISSAO", QDate(2023, 3, 5)}});
    Insere(Pri(), "TB45", {{"MESANOAPU", "022023"}, {"NUMNF", "9"}});
    Insere(Pri(), "TB45", {{"MESANOAPU", "032023"}, {"NUMNF", "2"}, {"QTDB", TValor()}, {"UFCONSUMO", TValor()}});
    Insere(Pri(), "TB47", {{"MESANOAPU", "032023"}, {"NUMNF", "4"}, {"PROPP", 33.3333}});
    TContextoGeracao& ctx = Contexto("032023");
    ctx.ClaNF = std::make_unique<TClaNF>(ctx);
    const auto linhas = LinhasDa;
    TNotasMesM lidas(ctx);
    // nothing is left for a second taker
    TNotasMesMAntecipadas tomadas(Pri().GetConnection()->Database(), "032023");
    TTabelaNF um45, um47, outra45, outra47;
    ASSERT_TRUE(tomadas.Toma("032023", um45, um47));
    EXPECT_FALSE(tomadas.Toma("032023", outra45, outra47));
    EXPECT_EQ(linhas(um45), linhas(lidas.VT45()));
    // the run's copy takes them at its first use
    TNotasMesM adotadas(ctx);
    adotadas.Adota(std::make_unique<TNotasMesMAntecipadas>(Pri().GetConnection()->Database(), "032023"));
    EXPECT_EQ(adotadas.VT45().Count(), 2);
    EXPECT_EQ(linhas(adotadas.VT45()), linhas(lidas.VT45()));
    EXPECT_EQ(linhas(adotadas.VT47()), linhas(lidas.VT47()));
    EXPECT_EQ(adotadas.VT45().NomesColunas(), lidas.VT45().NomesColunas());
    // another month's reading is not taken: the run's month is read as without
    TNotasMesM propria(ctx);
    propria.Adota(std::make_unique<TNotasMesMAntecipadas>(Pri().GetConnection()->Database(), "022023"));
    EXPECT_EQ(linhas(propria.VT45()), linhas(lidas.VT45()));
}

TEST_F(TGeracaoTeste, Registro40LidoAntesIgualAoDaLojaEDoMesDaExecucao)
{
    NF40("032023", {{"NUMNF", "1"}, {"UFCONSUMO", TValor()}, {"VLRBCST", 1234.56}, {"DTEMISSAO", QDate(2023, 3, 5)}});
    NF40("032023", {{"NUMNF", "2"}, {"QTD", TValor()}, {"CNPJ", "11444777000161"}});
    NF40("022023", {{"NUMNF", "3"}});
    TContextoGeracao& ctx = Contexto("032023");
    TClaNF propria(ctx);
    propria.Inicializar("032023");
    const QStringList esperadas = LinhasDa(propria.VT40());
    ASSERT_EQ(esperadas.size(), 2);

    const QString banco = Pri().GetConnection()->Database();
    TNotasNFAntecipadas antes(banco, "032023");
    TTabelaNF vt = propria.VT40();
    ASSERT_TRUE(antes.Toma("032023", vt));
    EXPECT_EQ(LinhasDa(vt), esperadas);
    // nothing is left for a second taker, and another month is not taken
    EXPECT_FALSE(antes.Toma("032023", vt));
    EXPECT_FALSE(TNotasNFAntecipadas(banco, "022023").Toma("032023", vt));

    // the run's store adopts the reading (or reads itself) at its first use
    for (const char* mes : {"032023", "022023"}) {
        ctx.NFAntecipadas = std::make_unique<TNotasNFAntecipadas>(banco, mes);
        TClaNF nf(ctx);
        nf.Inicializar("032023");
        EXPECT_EQ(LinhasDa(nf.VT40()), esperadas) << mes;
        EXPECT_FALSE(ctx.NFAntecipadas) << mes;
    }
}

// Each reader of a register shows its window before the register's lines are
// read: the window counts them as they come (a running bar, the count alone),
// then the reader walks them against their number.
TEST_F(TGeracaoTeste, JanelaDoLeitorAntesDasLinhas)
{
    LinhasDoMes(Pri(), "TBNF", "62154", 2500);
    LinhasDoMes(Pri(), "TB45", "820101034", 2500);
    const struct {
        const char* Janela;
        const char* Familia;
        std::function<void(TContextoGeracao&)> Le;
    } casos[] = {
        {"Verificando Base de Cálculo de ST ...", "A", [](TContextoGeracao& ctx) { TClaGerarAnexoA().VerificarBCST(ctx); }},
        {"Verificando Registro 40", "A", [](TContextoGeracao& ctx) { TClaGetMovReg40(ctx).GetQtdEntSai(); }},
        {"Verificando Registro 45...", "M", [](TContextoGeracao& ctx) { TClaGetMovReg45(ctx).Execute(); }},
    };
    for (const auto& c : casos) {
        TContextoGeracao& ctx = ContextoFamilia("032023", c.Familia);
        Roteiro.Limpa();
        c.Le(ctx);
        const QStringList& p = Roteiro.Progresso;
        const qsizetype janela = p.indexOf(QStringLiteral("caption:") + QString::fromUtf8(c.Janela));
        const qsizetype lidas1000 = p.indexOf("contagem:1.000 (-1%)"), lidas2000 = p.indexOf("contagem:2.000 (-1%)");
        const qsizetype percorrendo = p.indexOf(QRegularExpression("contagem:.* de 2\\.500 .*"));
        ASSERT_GE(janela, 0) << c.Janela << ": " << p.join('|').toStdString();
        EXPECT_LT(janela, lidas1000) << c.Janela;
        EXPECT_LT(lidas1000, lidas2000) << c.Janela;
        EXPECT_LT(lidas2000, percorrendo) << c.Janela;
        EXPECT_EQ(p.filter("contagem:").last(), "contagem:2.500 de 2.500 (100%)") << c.Janela;
    }
}

// The run reads register 40 ahead: its first reader's window is up while it
// waits for those lines, which it takes only then.
TEST_F(TGeracaoTeste, JanelaDoLeitorAntesDeTomarAsLinhasLidasAntes)
{
    LinhasDoMes(Pri(), "TBNF", "62154", 2500);
    TContextoGeracao& ctx = ContextoA("032023");
    ctx.NFAntecipadas = std::make_unique<TNotasNFAntecipadas>(Pri().GetConnection()->Database(), "032023");
    bool aindaNaoTomadas = false;
    Roteiro.AoMostrar = [&](const QString& caption) {
        if (caption == QString::fromUtf8("Verificando Base de Cálculo de ST ..."))
            aindaNaoTomadas = ctx.NFAntecipadas != nullptr;
    };
    EXPECT_FALSE(TClaGerarAnexoA().VerificarBCST(ctx));
    EXPECT_TRUE(aindaNaoTomadas);
    EXPECT_FALSE(ctx.NFAntecipadas);
    EXPECT_EQ(ctx.ClaNF->VT40().Count(), 2500);
}

// Cancelar while the lines are read stops the reading: the register holds no
// line (none half read), the reader adds none, and nothing reads it again.
TEST_F(TGeracaoTeste, CancelarNaLeituraDoRegistroParaSemLinhas)
{
    LinhasDoMes(Pri(), "TBNF", "62154", 2500);
    Insere(Pri(), "TBOC", {{"MESANO", "032023"}, {"PRODUTO", "GSL"}, {"QTD", 7}});
    TContextoGeracao& ctx = ContextoA("032023");
    Roteiro.CancelaProgressoNaAtualizacao(2);  // at the count of the first 1,000 lines read
    Roteiro.Responde(true);
    TClaGetMovReg40(ctx).GetQtdEntSai();
    EXPECT_TRUE(VarGlobal.IsCancelado);
    EXPECT_FALSE(Roteiro.Progresso.contains("contagem:2.000 (-1%)"));
    EXPECT_EQ(ctx.ClaNF->VT40().Count(), 0);
    const TMyReg& gsl = ctx.GerarVar.MyReg[size_t(ctx.GerarVar.IndiceMyReg("GSL"))];
    EXPECT_EQ(gsl.QtdSai, 0);
    EXPECT_EQ(gsl.QtdOpeCli, 7);  // the client operations are still added
}
