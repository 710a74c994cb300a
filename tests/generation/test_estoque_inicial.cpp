// Opening stocks of the ad-valorem run: the check of each stock against its
// breakdown by supplier, the refusals, and what is loaded.

#include "GeracaoTeste.h"
#include "QNGetEstA.h"
#include "QNUtilQN.h"

class TEstoqueTeste : public TGeracaoTeste {
protected:
    // the opening-stock date of 03/2023
    const QDate Dia {2023, 2, 28};
    void Estoque(const char* produto, double qtd, double vlrBCST = 0, double transf = 0)
    {
        Insere(Pri(), "TBEST", {{"PRODUTO", produto}, {"DTESTOQUE", Dia}, {"QTD", qtd}, {"VLRBCST", vlrBCST},
                                {"QTDTRANSF", transf}});
    }
    void Fornecedor(const char* produto, const char* cnpj, double qtd, const char* tipo = "1")
    {
        Insere(Pri(), "TBESTFO", {{"PRODUTO", produto}, {"DTESTOQUE", Dia}, {"TIPOICMS", tipo}, {"QTD", qtd},
                                  {"CNPJFORNEC", cnpj}, {"IEFORNEC", "IE" + QString::fromLatin1(cnpj)},
                                  {"UFFORNEC", "SP"}});
    }
    // The reader after a run's first reader would have summed the month.
    bool Le(TContextoGeracao*& ctx, const std::function<void(TGerarVar&)>& movimento = {})
    {
        ctx = &ContextoA("032023");
        if (movimento)
            movimento(ctx->GerarVar);
        return TClaGetEstA(*ctx).Execute();
    }
    static QString Divergencia(const char* produto, const char* dif, const char* est, const char* soma)
    {
        return QString::fromUtf8("Produto: %1\r\rValores divergentes em: %2\r\rQuantidade em Estoque = %3\r\r"
                                 "Soma da distribuição por Fornecedor = %4")
            .arg(GetDescProduto(produto), dif, est, soma);
    }
};

TEST_F(TEstoqueTeste, ToleranciaDe005DosDoisLados)
{
    const struct {
        double Soma;
        bool Aceita;
        const char* Diferenca;
        const char* SomaTexto;
    } casos[] = {
        {10000.05, true, "", ""},
        {10000.06, false, "0,060", "10.000,060"},
        {9999.95, true, "", ""},
        {9999.94, false, "0,060", "9.999,940"},
    };
    for (const auto& c : casos) {
        Executa(Pri(), "DELETE FROM TBEST");
        Executa(Pri(), "DELETE FROM TBESTFO");
        Roteiro.Limpa();
        Estoque("GSL", 10000);
        Fornecedor("GSL", "1", 6000);
        Fornecedor("GSL", "2", c.Soma - 6000);
        TContextoGeracao* ctx = nullptr;
        EXPECT_EQ(Le(ctx), c.Aceita) << c.Soma;
        if (c.Aceita)
            EXPECT_TRUE(Roteiro.Textos().isEmpty());
        else
            EXPECT_EQ(Roteiro.Textos(), QStringList {Divergencia("GSL", c.Diferenca, "10.000,000", c.SomaTexto)});
    }
}

TEST_F(TEstoqueTeste, EstoqueInicialFaltandoSoComMovimento)
{
    TContextoGeracao* ctx = nullptr;
    // QAV without movement and without stock: accepted, zero stock
    EXPECT_TRUE(Le(ctx));
    const int qav = ctx->GerarVar.IndiceMyReg("QAV");
    EXPECT_EQ(ctx->GerarVar.EstIni[size_t(qav)].Qtd, 0);

    for (const auto& movimento : std::initializer_list<std::function<void(TMyReg&)>> {
             [](TMyReg& r) { r.QtdEnt = 1; }, [](TMyReg& r) { r.QtdSai = 1; }, [](TMyReg& r) { r.QtdOpeCli = 1; }}) {
        Roteiro.Limpa();
        EXPECT_FALSE(Le(ctx, [&](TGerarVar& g) { movimento(g.MyReg[size_t(g.IndiceMyReg("QAV"))]); }));
        EXPECT_EQ(Roteiro.Textos(), QStringList {"Produto: " + GetDescProduto("QAV") + "\r\rFavor digitar o estoque inicial."});
    }
}

TEST_F(TEstoqueTeste, ConferenciaVemAntesDaFaltaDeFornecedores)
{
    TContextoGeracao* ctx = nullptr;
    // a stock without breakdown is first a divergence of the whole stock
    Estoque("OCB", 1000);
    EXPECT_FALSE(Le(ctx));
    EXPECT_EQ(Roteiro.Textos(), QStringList {Divergencia("OCB", "1.000,000", "1.000,000", "0,000")});

    // within the tolerance the check passes and the breakdown is asked for
    Executa(Pri(), "UPDATE TBEST SET QTD = 0.04");
    Roteiro.Limpa();
    EXPECT_FALSE(Le(ctx));
    EXPECT_EQ(Roteiro.Textos(),
              QStringList {"Produto: OCB " + GetDescProduto("OCB") + "\r\rFavor digitar os estoques iniciais por Fornecedor"});

    // a zero stock needs no breakdown; GPN is never broken down
    Executa(Pri(), "UPDATE TBEST SET QTD = 0");
    Estoque("GPN", 700);
    Roteiro.Limpa();
    EXPECT_TRUE(Le(ctx));
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
    EXPECT_EQ(ctx->GerarVar.EstIni[size_t(ctx->GerarVar.IndiceMyReg("GPN"))].Qtd, 700);
    EXPECT_TRUE(ctx->GerarVar.RegEstFornec.empty());
}

TEST_F(TEstoqueTeste, CarregaEstoquesFornecedoresEJuntaB02EBXDAoDiesel)
{
    Gst();
    Referencia("TBPBX", {{"PRODUTO", "BXD"}, {"PERCBX", 10}});
    Estoque("GSL", 730, 3285, 100);
    Fornecedor("GSL", "1", 730);
    Estoque("OCB", 200, 500);
    Fornecedor("OCB", "1", 150, "0");
    Fornecedor("OCB", "2", 50);
    Estoque("DSL", 500);
    Fornecedor("DSL", "1", 500);
    Fornecedor("B02", "1", 1000);  // the same supplier and ICMS type: 1000 x 0.98 added
    Fornecedor("B02", "1", 10, "0");  // another ICMS type: a new entry
    Fornecedor("BXD", "3", 1000);  // 1000 x (1 - 10 %)
    Fornecedor("BXD", "1", 100);   // onto the first, again
    // another date is not this month's
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "B02"}, {"DTESTOQUE", QDate(2023, 1, 31)}, {"QTD", 5}, {"CNPJFORNEC", "1"}});

    TContextoGeracao* ctx = nullptr;
    ASSERT_TRUE(Le(ctx)) << Roteiro.Textos().join("|").toStdString();
    const TGerarVar& g = ctx->GerarVar;
    const TRegEstIni& gsl = g.EstIni[size_t(g.IndiceMyReg("GSL"))];
    EXPECT_EQ(QList<double>({gsl.Qtd, gsl.QtdA, gsl.QtdTransf, gsl.VlrBCST}), QList<double>({730, 730, 100, 3285}));
    const TRegEstIni& ocb = g.EstIni[size_t(g.IndiceMyReg("OCB"))];
    EXPECT_EQ(QList<double>({ocb.Qtd, ocb.QtdA, ocb.VlrBCST}), QList<double>({200, 0, 500}));

    QStringList lista;
    for (const TRegEstFornec& e : g.RegEstFornec)
        lista << QString("%1|%2|%3|%4|%5|%6").arg(e.Produto, e.CNPJ, e.IE, e.UF, e.TipoIcms).arg(e.Qtd, 0, 'f', 3);
    // in product order: DSL, GSL, OCB
    EXPECT_EQ(lista, (QStringList {"DSL|1|IE1|SP|1|1570.000", "DSL|1|IE1|SP|0|9.800", "DSL|3|IE3|SP|1|900.000",
                                   "GSL|1|IE1|SP|1|730.000", "OCB|1|IE1|SP|0|150.000", "OCB|2|IE2|SP|1|50.000"}));
}
