// The monophasic runner: the steps in their fixed order behind their dated
// and category gates with their status texts, the refusal of the opening
// stocks, and the cancel: no later step, no instance and no closing stock
// from partial sums.

#include "GeracaoTeste.h"
#include "QNGeradorAnexo.h"
#include "QNGerarAnexoM.h"
#include "QNClaGauge.h"
#include "QNMesAno.h"
#include "QNSysUtils.h"

namespace {

// A name per member of the table, in its order.
const QStringList Nomes {"I-M", "II-M", "III-M", "VIII-M", "IV-M A", "IV-M B", "V-M A",
                         "V-M B", "IX-M", "X-M", "X-M V2", "XI-M", "XI-M-AJ"};
const QStringList Base {"I-M", "II-M", "III-M", "VIII-M", "IV-M A", "IV-M B", "V-M A", "V-M B"};
const QStringList TextosBase {"Gerar Anexo I-M",  "Gerar Anexo II-M", "Gerar Anexo III-M", "Gerar Anexo VIII-M",
                              "Gerar Anexo IV-M", "Gerar Anexo IV-M", "Gerar Anexo V-M",   "Gerar Anexo V-M"};

// A monophasic generator of the tests: one instance of annex "1M" with its
// header and a quadro row, then the product's closing stock; the cancel
// falls at the given point (0 before the instance, 1 after the header,
// 2 after the quadro, 3 never).
class TGeradorMTeste : public TGeradorAnexo {
public:
    explicit TGeradorMTeste(TContextoGeracao& ctx) : TGeradorAnexo(ctx) { DescartaCancelada = true; }

    void Execute(int cancelaEm)
    {
        const auto cancela = [cancelaEm](int ponto) {
            if (ponto == cancelaEm)
                VarGlobal.IsCancelado = true;
        };
        cancela(0);
        if (Cancelado())
            return;
        {
            TInstanciaAnexo instancia(*this);
            GravaHeader({.Anexo = "1M", .Produto = "DSL", .UFDestino = Ctx.Informante.UF});
            cancela(1);
            if (Cancelado())
                return;
            TGravadorQuadro& q = Quadro("TBA1MQ1");
            q.Novo();
            q["PRODUTO"].SetAsString("DSL");
            q["QTDEI"].SetAsFloat(1000);
            q.Grava();
            cancela(2);
        }
        const QDate dia = QDateFromDateTime(Ctx.GerarVar.DataFim);
        GravaNoInformante([&](TFBSQL& cmd) {
            const TListaParams chave {{"PRODUTO", "DSL"}, {"DIA", dia}};
            cmd.Execute("DELETE FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DIA", chave);
            cmd.Execute("INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD) VALUES (:PRODUTO, :DIA, 900)", chave);
        });
    }
    using TGeradorAnexo::GravaNoInformante;
};

} // namespace

class TExecutorMTeste : public TGeracaoTeste {
protected:
    // Members that record their call, with the program's texts and gates;
    // I-M takes the opening stocks into MyReg as the real one does.
    std::vector<TMembroAnexoM> Gravadores()
    {
        std::vector<TMembroAnexoM> membros = MembrosAnexoM();
        for (size_t i = 0; i < membros.size(); ++i) {
            const QString nome = Nomes[int(i)];
            membros[i].Gera = [this, nome](TContextoGeracao& ctx) {
                Chamados << nome;
                if (nome == QLatin1String("I-M"))
                    for (size_t p = 0; p < ctx.GerarVar.MyReg.size(); ++p)
                        ctx.GerarVar.MyReg[p].QtdEI = ctx.GerarVar.EstIni[p].Qtd;
            };
        }
        return membros;
    }
    bool Roda(const QString& mes, std::vector<TMembroAnexoM> membros)
    {
        Chamados.clear();
        Textos.clear();
        TContextoGeracao& ctx = ContextoM(mes);
        ctx.StatusBar = [this](const QString& t) { Textos << t; };
        const bool r = TClaGerarAnexoM(std::move(membros)).Execute(ctx);
        EXPECT_EQ(ctx.ClaNF, nullptr);
        return r;
    }
    QStringList Chamados;
    QStringList Textos;
};

TEST_F(TExecutorMTeste, PassosNaOrdemFixaAtrasDosPortoes)
{
    const struct {
        const char* Mes;
        const char* Categoria;
        bool Reg47;  // a TB47 row of another month
        double EstoqueGPN;
        QStringList Passos;
        QStringList Textos;
    } casos[] = {
        {"062023", "DIS", false, 0, Base + QStringList {"X-M", "XI-M"},
         TextosBase + QStringList {"Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
        {"062023", "DIS", true, 0, Base + QStringList {"IX-M", "X-M", "XI-M"},
         TextosBase + QStringList {"Gerar Anexo IX-M", "Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
        {"062023", "TRR", true, 50, Base + QStringList {"X-M", "XI-M"},
         TextosBase + QStringList {"Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
        {"062023", "IMP", false, 50, Base + QStringList {"IX-M", "X-M", "XI-M"},
         TextosBase + QStringList {"Gerar Anexo IX-M", "Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
        {"052023", "DIS", false, 0, Base + QStringList {"X-M", "XI-M"},
         TextosBase + QStringList {"Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
        {"032025", "DIS", false, 0, Base + QStringList {"X-M", "XI-M"},
         TextosBase + QStringList {"Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
        {"042025", "DIS", false, 0, Base + QStringList {"X-M", "XI-M", "XI-M-AJ"},
         TextosBase + QStringList {"Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
        {"052025", "DIS", false, 0, Base + QStringList {"X-M V2", "XI-M", "XI-M-AJ"},
         TextosBase + QStringList {"Gerar Anexo X-M", "Gerar Anexo XI-M-AJ"}},
    };
    for (const auto& c : casos) {
        Executa(Pri(), "DELETE FROM TB47");
        Executa(Pri(), "DELETE FROM TBEST");
        if (c.Reg47)
            Insere(Pri(), "TB47", {{"MESANOAPU", "012020"}});
        if (c.EstoqueGPN > 0) {
            TDateTime di = 0, df = 0;
            PeriodoMesAno(c.Mes, di, df);
            Insere(Pri(), "TBEST", {{"PRODUTO", "GPN"}, {"DTESTOQUE", QDateFromDateTime(di)}, {"QTD", c.EstoqueGPN}});
        }
        Informante.Categoria = c.Categoria;
        const QString caso = QStringLiteral("%1 %2 %3 %4").arg(c.Mes, c.Categoria).arg(c.Reg47).arg(c.EstoqueGPN);
        EXPECT_TRUE(Roda(c.Mes, Gravadores())) << caso.toStdString();
        EXPECT_EQ(Chamados, c.Passos) << caso.toStdString();
        EXPECT_EQ(Textos, c.Textos) << caso.toStdString();
    }
}

TEST_F(TExecutorMTeste, EstoqueRecusadoNaoGeraNada)
{
    Insere(Pri(), "TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2023, 5, 31)}, {"QTD", 1000}});
    EXPECT_FALSE(Roda("062023", Gravadores()));
    EXPECT_TRUE(Chamados.isEmpty());
    EXPECT_TRUE(Textos.isEmpty());
    EXPECT_TRUE(Roteiro.Ultimo().contains("Valores divergentes em: 1.000,000"));
}

TEST_F(TExecutorMTeste, CancelamentoNaoDeixaInstanciaNemEstoqueFinal)
{
    // a stock of the closing date from an earlier run stays as it was
    const QDate fimMes(2023, 6, 30);
    for (int ponto = 0; ponto <= 3; ++ponto) {
        TRetemCancelamento retem;
        VarGlobal.IsCancelado = false;
        Executa(Pri(), "DELETE FROM TBEST");
        Insere(Pri(), "TBEST", {{"PRODUTO", "DSL"}, {"DTESTOQUE", fimMes}, {"QTD", 111}});
        std::vector<TMembroAnexoM> membros = Gravadores();
        membros[0].Gera = [ponto](TContextoGeracao& ctx) { TGeradorMTeste(ctx).Execute(ponto); };
        EXPECT_TRUE(Roda("062023", membros)) << ponto;
        const bool completo = ponto == 3;
        EXPECT_EQ(Linhas(Temp(), "SELECT ID, ANEXO FROM TBHEADER"),
                  completo ? QStringList {"0001|1M"} : QStringList()) << ponto;
        EXPECT_EQ(Temp().GetQtdRecord("TBA1MQ1"), completo ? 1 : 0) << ponto;
        EXPECT_EQ(Linhas(Pri(), "SELECT QTD FROM TBEST"), QStringList {completo ? "900" : "111"}) << ponto;
        // no later step starts, and no text of one shows
        const QStringList depois = Base.mid(1) + QStringList {"X-M", "XI-M"};
        EXPECT_EQ(Chamados, completo ? depois : QStringList()) << ponto;
        EXPECT_EQ(Textos.size(), completo ? 10 : 1) << ponto;
        VarGlobal.IsCancelado = false;
    }

    // a cancel while the register-45 lines are read: no step at all
    TRetemCancelamento retem;
    for (int i = 0; i < 3; ++i)
        Insere(Pri(), "TB45", {{"MESANOAPU", "062023"}, {"PRODUTO", "420105001"}, {"CFOP", "1102"}, {"QTD", 1}});
    Insere(Pri(), "TBOCM", {{"MESANO", "062023"}, {"PRODUTO", "DSL"}, {"QTD", 7}});
    // the client and supplier index opens its window first
    Roteiro.CancelaProgressoNaAtualizacao(3);
    Roteiro.Responde(true);
    EXPECT_TRUE(Roda("062023", Gravadores()));
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Verificando Registro 45..."));
    EXPECT_TRUE(Chamados.isEmpty());
    EXPECT_TRUE(Textos.isEmpty());
    // cancelled while the second line was read; the client operations still count
    EXPECT_EQ(Ctx->GerarVar.MyReg[0].QtdEnt, 2);
    EXPECT_EQ(Ctx->GerarVar.MyReg[0].QtdOpeCli, 7);
    VarGlobal.IsCancelado = false;
}

TEST_F(TExecutorMTeste, GravacaoNoInformanteTudoOuNada)
{
    const QDate fimMes(2023, 6, 30);
    Insere(Pri(), "TBEST", {{"PRODUTO", "DSL"}, {"DTESTOQUE", fimMes}, {"QTD", 111}});
    TContextoGeracao& ctx = ContextoM("062023");
    TGeradorMTeste g(ctx);
    // the insert fails after the delete: the old row stays, no second row
    EXPECT_ANY_THROW(g.GravaNoInformante([&](TFBSQL& cmd) {
        cmd.Execute("DELETE FROM TBEST WHERE PRODUTO = 'DSL' AND DTESTOQUE = :DIA", {{"DIA", fimMes}});
        cmd.Execute("INSERT INTO TBEST (PRODUTO, DTESTOQUE, NAOEXISTE) VALUES ('DSL', :DIA, 1)", {{"DIA", fimMes}});
    }));
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST"), QStringList {"DSL|111"});
}

TEST_F(TExecutorMTeste, DaGeracaoDoMes)
{
    // the program's monophasic runner in a run of the month
    Executa(Pri(), "INSERT INTO TBNF (MESANOAPU, PRODUTO) VALUES ('062023', '62154')");
    Insere(Pri(), "TBEST", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2023, 5, 31)}, {"QTD", 1000}});
    Insere(Pri(), "TBESTFO", {{"PRODUTO", "GSL"}, {"DTESTOQUE", QDate(2023, 5, 31)}, {"QTD", 999.94}});
    ExecutorA->Acao = [](TContextoGeracao&) { return true; };
    TParamGeracao p = Param("062023");
    p.BancoTab = &Gst();
    p.Etapas.AnexosM = std::make_shared<TClaGerarAnexoM>();
    Geracao = std::make_unique<TGeracaoAnexos>(p);
    EXPECT_EQ(ExecutaComoAJanela(), TResultadoGeracao::ExecutorRecusou);
    EXPECT_TRUE(Roteiro.Ultimo().contains("Valores divergentes em: 0,060"));

    Executa(Pri(), "UPDATE TBESTFO SET QTD = 999.96");
    Roteiro.Limpa();
    Geracao = std::make_unique<TGeracaoAnexos>(p);
    EXPECT_EQ(ExecutaComoAJanela(), TResultadoGeracao::Gerado);
    EXPECT_FALSE(Roteiro.Textos().join("|").contains("Valores divergentes"));
    EXPECT_TRUE(Status.contains("Gerar Anexo I-M"));
    EXPECT_TRUE(Status.contains("Gerar Anexo XI-M-AJ"));
    // annex I-M of the stocked product copied; its closing stock for July
    EXPECT_EQ(Linhas(Pri(), "SELECT ANEXO, PRODUTO FROM TBHEADER WHERE MESANO = '062023'"), QStringList {"1M|GSL"});
    EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO, QTD FROM TBEST WHERE DTESTOQUE = :D", {{"D", QDate(2023, 6, 30)}}),
              QStringList {"GSL|1000"});
}
