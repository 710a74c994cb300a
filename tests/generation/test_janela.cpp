// The generation window: the month checked on leaving its field and on OK,
// the run off the interface thread with its step texts, both buttons usable
// again after a stop.

#include "GeracaoTeste.h"
#include "TFormGerarAnexo.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

class TJanelaGeracaoTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        FAnteriores = DefineEtapasGeracao({Servidor, ExecutorA, ExecutorM, Arquivos});
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    void TearDown() override
    {
        DefineEtapasGeracao(FAnteriores);
        TGeracaoTeste::TearDown();
    }
    static void Foca(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void Digita(const QString& mes)
    {
        Foca(Form.MaskEditMesAno);
        Form.MaskEditMesAno->setText(mes);
    }

    TFormGerarAnexo Form;
    TEtapasGeracao FAnteriores;
};

TEST_F(TJanelaGeracaoTeste, MesConferidoAoSairMenosParaFechar)
{
    EXPECT_EQ(Form.windowTitle(), "Gerar Anexos");
    Digita("13/2023");
    EXPECT_EQ(Form.MesAno(), "132023");
    Foca(Form.ButtonOK);
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Mês inválido: 13")});
    EXPECT_TRUE(Form.MaskEditMesAno->hasFocus());

    Roteiro.Limpa();
    Foca(Form.ButtonFechar);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(TJanelaGeracaoTeste, OKConfereOMesAntesDeTudo)
{
    Form.MaskEditMesAno->setText("1/2023");  // an accelerator presses OK from inside the field
    Form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Mês/Ano inválido!")});
    EXPECT_TRUE(Servidor->Chamadas.isEmpty());
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.ButtonOK->isEnabled() && Form.ButtonFechar->isEnabled());
}

TEST_F(TJanelaGeracaoTeste, ParadaDeixaAJanelaUtilizavelFimRegularFecha)
{
    Servidor->Aceita = false;
    Digita("03/2023");
    Form.ButtonOKClick();
    EXPECT_EQ(Servidor->Chamadas, QStringList {"ReceberOperacoesClientes"});
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.ButtonOK->isEnabled() && Form.ButtonFechar->isEnabled());
    EXPECT_FALSE(Temp().IsConnected());

    // the next run recreates the work file and ends at "no" to the annexes 0
    Servidor->Aceita = true;
    Roteiro.Responde(false);
    Form.ButtonOKClick();
    EXPECT_EQ(Roteiro.FaltouResposta, 0);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_TRUE(Form.StatusBar->currentMessage().isEmpty());
}

// While a step works, the run is off the interface thread and the window
// answers: its timers run, its step text shows, its buttons stay disabled
// and it refuses to close; the run then ends as before.
TEST_F(TJanelaGeracaoTeste, ExecucaoForaDaThreadDaInterfaceComAJanelaRespondendo)
{
    struct TServidorEspera : TServidorRoteiro {
        std::function<void(TContextoGeracao&)> Durante;
        bool ReceberOperacoesClientes(TContextoGeracao& ctx) override
        {
            Durante(ctx);
            return TServidorRoteiro::ReceberOperacoesClientes(ctx);
        }
    };
    auto servidor = std::make_shared<TServidorEspera>();
    DefineEtapasGeracao({servidor, ExecutorA, ExecutorM, Arquivos});
    std::atomic<int> tiques = 0;
    QTimer sonda;
    sonda.callOnTimeout([&tiques] { ++tiques; });
    sonda.start(5);
    bool naInterface = true, esperou = false, botoes = true, visivelAposFechar = false;
    QString status;
    servidor->Durante = [&](TContextoGeracao& ctx) {
        naInterface = NaThreadDaInterface();
        ctx.Status("Recebendo ...");
        const int antes = tiques;
        QElapsedTimer t;
        t.start();
        while (tiques < antes + 3 && t.elapsed() < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        esperou = tiques >= antes + 3;
        ChamaNaThreadDaInterface([&] {
            status = Form.StatusBar->currentMessage();
            botoes = Form.ButtonOK->isEnabled() || Form.ButtonFechar->isEnabled();
            Form.close();
            visivelAposFechar = Form.isVisible();
        });
    };
    Digita("03/2023");
    Roteiro.Responde(false);  // no annexes 0
    Form.ButtonOKClick();
    EXPECT_FALSE(naInterface);
    EXPECT_TRUE(esperou);
    EXPECT_EQ(status, "Recebendo ...");
    EXPECT_FALSE(botoes);
    EXPECT_TRUE(visivelAposFechar);
    // the question of the run came to the responder on its thread, and the run closed the window
    EXPECT_EQ(Roteiro.FaltouResposta, 0);
    EXPECT_EQ(servidor->Chamadas, (QStringList {"ReceberOperacoesClientes", "ImportaTabelas"}));
    EXPECT_FALSE(Form.isVisible());
}
