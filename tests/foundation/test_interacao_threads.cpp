// The seam and its threads: the scripted responder refuses a call from
// another thread, and a worker thread reaches the user through its forwarder,
// whose calls run on the interface thread while it processes its events.

#include "QNClaGauge.h"
#include "QNVar.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

TEST(InteracaoThreads, RoteiroRecusaChamadaDeOutraThread)
{
    const struct {
        const char* Chamada;
        std::function<void(TInteracaoRoteiro&, IJanelaProgresso&)> Faz;
    } casos[] = {
        {"IInteracao::Mensagem", [](auto& r, auto&) { r.Mensagem(TTipoMensagem::Erro, "Erro", "Falhou."); }},
        {"IInteracao::Pergunta", [](auto& r, auto&) { EXPECT_FALSE(r.Pergunta("Confirmação", "Continua?")); }},
        {"IInteracao::EscolheArquivo",
         [](auto& r, auto&) { EXPECT_EQ(r.EscolheArquivo(TTipoArquivo::Abrir, "Abrir", "", ""), ""); }},
        {"IInteracao::PedeTexto",
         [](auto& r, auto&) {
             QString valor = "antes";
             EXPECT_FALSE(r.PedeTexto("Senha", "Senha:", valor));
         }},
        {"IInteracao::Ampulheta", [](auto& r, auto&) { r.Ampulheta(true); }},
        {"IInteracao::CriaProgresso", [](auto& r, auto&) { EXPECT_TRUE(r.CriaProgresso()); }},
        {"IInteracao::AbreNoShell", [](auto& r, auto&) { EXPECT_FALSE(r.AbreNoShell("/tmp/a.pdf")); }},
        {"IJanelaProgresso::SetContagem", [](auto&, auto& j) { j.SetContagem("1 de 2", 50); }},
        {"IJanelaProgresso::Fecha", [](auto&, auto& j) { j.Fecha(); }},
    };
    for (const auto& c : casos) {
        TInteracaoRoteiro r;
        r.Responde(true);
        r.RespondeTexto("/tmp/x.txt");
        r.RespondeTexto("s3nha");
        std::unique_ptr<IJanelaProgresso> janela = r.CriaProgresso();
        EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&] { c.Faz(r, *janela); }).join(),
                                               std::string(c.Chamada) + " chamada fora da thread da interface");
        // nothing recorded, no answer taken
        EXPECT_TRUE(r.Registros.isEmpty()) << c.Chamada;
        EXPECT_TRUE(r.Progresso.isEmpty()) << c.Chamada;
        EXPECT_EQ(r.Ampulhetas, 0);
        EXPECT_TRUE(r.Pergunta("Confirmação", "Ainda lá?")) << c.Chamada;
        // ProcessaMensagens may come from any thread
        std::thread([&] { r.ProcessaMensagens(); }).join();
    }
}

TEST(InteracaoThreads, EncaminhadaLevaPerguntaEProgressoAThreadDaInterface)
{
    TInteracaoRoteiro r;
    r.Responde(true);                    // the question of the worker
    r.CancelaProgressoNaAtualizacao(3);  // Cancelar at the 3rd redraw of its window...
    r.Responde(true);                    // ...confirmed
    bool resposta = false;
    bool cancelado = false;
    int passos = 0;
    bool propria = false;
    EmThreadTrabalhadora([&] {
        TEncaminhaInteracao encaminha;
        propria = &Interacao() != &r;
        resposta = Interacao().Pergunta("Confirmação", "Gera os anexos?");
        Interacao().ProcessaMensagens();
        // the redraws do not wait: the cancel reaches the loop a moment later
        TClaGauge g(10, "Gerando", "");
        while (!g.IsCancelado() && passos < 5000) {
            g.Atualiza(1);
            ++passos;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cancelado = g.IsCancelado();
    });
    EXPECT_TRUE(propria);
    EXPECT_EQ(&Interacao(), &r);  // the interface thread keeps its own
    EXPECT_TRUE(resposta);
    EXPECT_EQ(r.Textos(), QStringList({"Gera os anexos?", "Cancela este processamento?"}));
    // the handler ran on the interface thread and the worker's loop saw it
    EXPECT_TRUE(cancelado);
    EXPECT_GE(passos, 3);
    EXPECT_LT(passos, 5000);
    EXPECT_TRUE(VarGlobal.GaugeIsCancelado);
    EXPECT_TRUE(r.Progresso.contains("caption:Gerando"));
    EXPECT_EQ(r.Progresso.last(), "fechada");
    EXPECT_EQ(r.FaltouResposta, 0);
}

// An exception of the interface thread's implementation reaches the worker,
// not the event loop.
TEST(InteracaoThreads, EncaminhadaDevolveExcecaoAoTrabalhador)
{
    struct TFalha : TInteracaoRoteiro {
        bool Pergunta(const QString&, const QString&) override { throw std::runtime_error("sem tela"); }
    } r;
    QString erro;
    EmThreadTrabalhadora([&] {
        TEncaminhaInteracao encaminha;
        try {
            Interacao().Pergunta("Confirmação", "Continua?");
        } catch (const std::runtime_error& e) {
            erro = e.what();
        }
    });
    EXPECT_EQ(erro, "sem tela");
}

// A run's next window asked for while the question of its Cancelar is open
// waits for the answer: after Sim it never opens (the run stops at its next
// check), after Não it opens as asked.
TEST(InteracaoThreads, JanelaPedidaDuranteAPerguntaNaoAbreDepoisDoSim)
{
    // the question stays open until the worker has asked for its next window
    struct TPerguntaDemorada : TInteracaoRoteiro {
        std::atomic<bool> ProximaPedida {false};
        bool Pergunta(const QString& titulo, const QString& texto) override
        {
            while (!ProximaPedida)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return TInteracaoRoteiro::Pergunta(titulo, texto);
        }
    };
    for (const bool sim : {true, false}) {
        TPerguntaDemorada r;
        r.CancelaProgressoNaAtualizacao(1);
        r.Responde(sim);
        bool viuCancelamento = false;
        EmThreadTrabalhadora([&] {
            TEncaminhaInteracao encaminha;
            VarGlobal.IsCancelado = false;
            TRetemCancelamento retem;
            TClaGauge etapa(10, "Anexo X-M : UF Destino: BA", "");
            {
                TClaGauge proxima(10, "Gravando TBA10MQ1H", "");
                r.ProximaPedida = true;
            }  // its closing waits until the question is answered
            viuCancelamento = VarGlobal.IsCancelado;
        });
        EXPECT_EQ(viuCancelamento, sim);
        EXPECT_EQ(r.Textos(), QStringList {"Cancela este processamento?"});
        EXPECT_TRUE(r.Progresso.contains("caption:Anexo X-M : UF Destino: BA"));
        EXPECT_EQ(r.Progresso.contains("caption:Gravando TBA10MQ1H"), !sim) << r.Progresso.join(" | ").toStdString();
        EXPECT_EQ(r.Progresso.last(), "fechada");
        VarGlobal.IsCancelado = false;
    }
}
