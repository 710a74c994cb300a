// The ad-valorem runner: the BC-ST refusal with its report, the members in
// their fixed order behind their gates, and the cancel rule.

#include "GeracaoTeste.h"
#include "QNClaGauge.h"
#include "QNGerarAnexoA.h"
#include "TCapturaRelatorios.h"

class TExecutorATeste : public TGeracaoTeste {
protected:
    // Members that record their call: the program's texts and gates.
    std::vector<TMembroAnexoA> Gravadores()
    {
        std::vector<TMembroAnexoA> membros = MembrosAnexoA();
        for (TMembroAnexoA& m : membros) {
            const QString nome = m.Status;
            m.Gera = [this, nome](TContextoGeracao&) { Chamados << nome; };
        }
        return membros;
    }
    // Runs the recording members in the month; the texts of the status line
    // that name an annex.
    QStringList Roda(const QString& mes, const std::function<void(TContextoGeracao&)>& prepara = {})
    {
        Chamados.clear();
        TContextoGeracao& ctx = ContextoA(mes);
        QStringList status;
        ctx.StatusBar = [&status](const QString& t) {
            if (t.startsWith("Gerar"))
                status << t;
        };
        if (prepara)
            prepara(ctx);
        EXPECT_TRUE(TClaGerarAnexoA(Gravadores()).Execute(ctx));
        Ctx.reset();
        return status;
    }
    QStringList Chamados;
};

namespace {

const QStringList Sempre {"Gerar Anexo I", "Gerar Anexo II", "Gerar Anexo VIII", "Gerar Anexo III",
                          "Gerar Anexo IV", "Gerar Anexo V", "Gerar Anexo Sem Movimento"};
const QStringList GLN {"Gerar Anexo IX", "Gerar Anexo X", "Gerar Anexo XI"};

} // namespace

TEST_F(TExecutorATeste, MembrosNaOrdemFixaAtrasDosPortoes)
{
    // a distributor without GLN or GPN: the first seven
    EXPECT_EQ(Roda("032023"), Sempre);
    EXPECT_EQ(Chamados, Sempre);

    // both flags set, before 05/2023 and register 42 has a row of any month
    Insere(Pri(), "TBNFGLPGLN", {{"MESANOAPU", "012020"}});
    const auto flags = [](TContextoGeracao& ctx) {
        ctx.GerarVar.TemMovGLN = true;
        ctx.GerarVar.TemMovGPN = true;
    };
    const QStringList todos = Sempre + GLN + QStringList {"Gerar Anexo IXa", "Gerar Anexo Xa", "Gerar Anexo XIa"};
    EXPECT_EQ(Roda("032023", flags), todos);
    EXPECT_EQ(Chamados, todos);

    // another category: none of IX to XIa
    Informante.Categoria = "TRR";
    EXPECT_EQ(Roda("032023", flags), Sempre);
    Informante.Categoria = "DIS";

    // a positive GPN opening stock in 06/2023: Xa and XIa, not IXa
    Insere(Pri(), "TBEST", {{"PRODUTO", "GPN"}, {"DTESTOQUE", QDate(2023, 5, 31)}, {"QTD", 10}});
    EXPECT_EQ(Chamados.size(), 7);
    EXPECT_EQ(Roda("062023"), (Sempre + QStringList {"Gerar Anexo Xa", "Gerar Anexo XIa"}));
    // a GPN stock of 0: none
    Executa(Pri(), "UPDATE TBEST SET QTD = 0");
    EXPECT_EQ(Roda("062023"), Sempre);
}

TEST_F(TExecutorATeste, CancelamentoSoDeixaOAnexoSemMovimento)
{
    TRetemCancelamento retem;
    const QStringList status = Roda("032023", [](TContextoGeracao& ctx) {
        ctx.GerarVar.TemMovGLN = true;
        VarGlobal.IsCancelado = true;
    });
    // every text still shows
    EXPECT_EQ(status, Sempre + GLN);
    EXPECT_EQ(Chamados, QStringList {"Gerar Anexo Sem Movimento"});
    VarGlobal.IsCancelado = false;
}

TEST_F(TExecutorATeste, RecusaPorFaltaDeBCSTComRelatorio)
{
    Gst();
    Referencia("TBPMPF", {{"UF", "RJ"}, {"PRODUTO", "GSL"}, {"VALOR", 5}});
    // irregular: interstate exit priced by MVA without a base
    NF40("032023", {{"NUMNF", "123"}, {"CFOP", "6102"}, {"UF", "SP"}, {"DTEMISSAO", QDate(2023, 3, 5)}});
    NF40("032023", {{"NUMNF", "45"}, {"CFOP", "6652"}, {"UF", "BA"}, {"SERIE", "U"}, {"MODELO", "1A"}});
    // never reported: PMPF state, own state, a base, a CFOP with a letter, an entry, another month
    NF40("032023", {{"NUMNF", "1"}, {"CFOP", "6102"}, {"UF", "RJ"}});
    NF40("032023", {{"NUMNF", "2"}, {"CFOP", "6102"}, {"UF", "MG"}});
    NF40("032023", {{"NUMNF", "3"}, {"CFOP", "6102"}, {"UF", "SP"}, {"VLRBCST", 0.01}});
    NF40("032023", {{"NUMNF", "4"}, {"CFOP", "61A2"}, {"UF", "SP"}});
    NF40("032023", {{"NUMNF", "5"}, {"CFOP", "2102"}, {"UF", "SP"}});
    NF40("022023", {{"NUMNF", "6"}, {"CFOP", "6102"}, {"UF", "SP"}});
    // an earlier run of the month stays
    Header(Pri(), "032023", "0001", "0", "", "MG");

    TCapturaRelatorios captura;
    TParamGeracao p = Param("032023");
    p.BancoTab = &Gst();
    p.Etapas.AnexosA = std::make_shared<TClaGerarAnexoA>();
    Geracao = std::make_unique<TGeracaoAnexos>(p);
    EXPECT_EQ(ExecutaComoAJanela(), TResultadoGeracao::ExecutorRecusou);

    ASSERT_EQ(captura.Relatorios.size(), 1);
    const TRelatorioCapturado& r = captura.Ultimo();
    const QString regra(80, u'-');
    EXPECT_EQ(r.Titulo(), "Irregularidade: Notas Fiscais sem Valor BC-ST");
    EXPECT_EQ(r.Cabecalho(), (QStringList {regra, "Data        Modelo  Serie  Nro.NF", regra}));
    // by NUMNF (as text): date at 1, model at 13, series at 21, number at 28
    EXPECT_EQ(r.Linhas(), (QStringList {"05/03/2023  55      1      123", "20/03/2023  1A      U      45", regra,
                                        QString::fromUtf8("Informar nas NF acima o valor da base de cálculo da "
                                                          "substituição tributária."),
                                        regra}));
    EXPECT_TRUE(Roteiro.Progresso.contains(QString::fromUtf8("caption:Verificando Base de Cálculo de ST ...")));
    // no annex of the run; the month's stored annexes untouched
    EXPECT_TRUE(ExecutorM->Familias.isEmpty());
    EXPECT_EQ(Linhas(Pri(), "SELECT MESANO, ID, ANEXO FROM TBHEADER"), QStringList {"032023|0001|0"});
    EXPECT_TRUE(Arquivos->Chamadas.isEmpty());
}

TEST_F(TExecutorATeste, EstoqueRecusadoNaoGeraNada)
{
    NF40("032023", {{"CFOP", "5102"}, {"UF", "MG"}, {"PRODUTO", "64106"}});
    TContextoGeracao& ctx = ContextoA("032023");
    EXPECT_FALSE(TClaGerarAnexoA(Gravadores()).Execute(ctx));
    EXPECT_TRUE(Chamados.isEmpty());
    EXPECT_EQ(ctx.ClaNF, nullptr);
    EXPECT_TRUE(Roteiro.Ultimo().endsWith("Favor digitar o estoque inicial."));
}
