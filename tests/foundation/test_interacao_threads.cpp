// The seam and its threads: the scripted responder refuses a call from
// another thread, and a worker thread reaches the user through its forwarder,
// whose calls run on the interface thread while it processes its events.

#include "QNClaGauge.h"
#include "QNVar.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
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
        TClaGauge g(10, "Gerando", "");
        while (!g.IsCancelado() && passos < 10) {
            g.Atualiza(1);
            ++passos;
        }
        cancelado = g.IsCancelado();
    });
    EXPECT_TRUE(propria);
    EXPECT_EQ(&Interacao(), &r);  // the interface thread keeps its own
    EXPECT_TRUE(resposta);
    EXPECT_EQ(r.Textos(), QStringList({"Gera os anexos?", "Cancela este processamento?"}));
    // the handler ran on the interface thread and the worker's loop saw it
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(passos, 3);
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
