#include "QNClaGauge.h"
#include "QNVar.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

TEST(TClaGauge, PassoDeRedesenhoPorFaixa)
{
    const struct {
        int64_t maximo, passo;
    } casos[] = {{-5, 1},        {0, 1},           {100, 1},         {101, 10},       {1000, 10},
                 {1001, 100},    {10000, 100},     {10001, 1000},    {200000, 1000},  {200001, 10000},
                 {1000000, 10000}, {1000001, 100000}, {INT64_MAX, 100000}};
    for (const auto& c : casos)
        EXPECT_EQ(TClaGauge::PassoPara(c.maximo), c.passo) << c.maximo;
}

TEST(TClaGauge, TextosDaJanela)
{
    TInteracaoRoteiro r;
    {
        TClaGauge g(20000, "", "");
        for (int i = 0; i < 2500; ++i)
            g.Atualiza(1);
    }
    EXPECT_TRUE(r.Progresso.contains("caption:Processando ..."));
    EXPECT_TRUE(r.Progresso.contains("mensagem:Aguarde ..."));
    EXPECT_TRUE(r.Progresso.contains("contagem:2.000 de 20.000 (10%)"));
    // closing without cancel fills the bar; the label keeps its last count
    EXPECT_EQ(r.Progresso[r.Progresso.size() - 2], "contagem:2.000 de 20.000 (100%)");
    EXPECT_EQ(TClaGauge::TextoContagem(1500, 20000), "1.500 de 20.000");
    EXPECT_EQ(r.Progresso.last(), "fechada");
    EXPECT_EQ(TClaGauge::TextoContagem(1200, 1000), "1.200 de 1.000");
    EXPECT_EQ(TClaGauge::Percentual(1200, 1000), 100);
    EXPECT_EQ(TClaGauge::Percentual(5, 0), 0);
    EXPECT_EQ(TClaGauge::Percentual(5, -3), 0);
}

// A window opened before the work knows how much there is: a running bar
// and the count alone, then the count against the maximum once given.
TEST(TClaGauge, SemMaximoAteSabeLo)
{
    TInteracaoRoteiro r;
    {
        TClaGauge g(TClaGauge::SemMaximo, "Lendo", "");
        g.Atualiza(1000);
        g.Atualiza(1500);
        g.SetMaximo(2000);
        for (int i = 0; i < 2000; ++i)
            g.Atualiza(1);
    }
    const QStringList contagens = r.Progresso.filter("contagem:");
    ASSERT_GE(contagens.size(), 4);
    EXPECT_EQ(contagens.mid(0, 4),
              QStringList({"contagem: (-1%)", "contagem:1.000 (-1%)", "contagem:2.500 (-1%)", "contagem:100 de 2.000 (5%)"}));
    EXPECT_EQ(contagens.last(), "contagem:2.000 de 2.000 (100%)");
    EXPECT_EQ(TClaGauge::TextoContagem(12345, TClaGauge::SemMaximo), "12.345");
}

TEST(TClaGauge, RedesenhaSoACadaPasso)
{
    TInteracaoRoteiro r;
    TClaGauge g(101, "Importando", "Lendo");
    for (int i = 0; i < 25; ++i)
        g.Atualiza(1);
    EXPECT_EQ(r.Progresso.filter("contagem:").size(), 1 + 2);  // the empty one at creation, then 10 and 20
}

TEST(TClaGauge, CancelarConfirmadoSemAtualizacaoDepois)
{
    TInteracaoRoteiro r;
    r.CancelaProgressoNaAtualizacao(2);  // the user presses Cancelar at the 2nd redraw...
    r.Responde(true);                    // ...and answers Yes
    {
        TClaGauge g(100, "", "");
        g.Atualiza(1);  // creation already drew once; this is the 2nd redraw
        EXPECT_TRUE(VarGlobal.IsCancelado);
        EXPECT_FALSE(g.IsCancelado());  // copied only at the next Atualiza
    }
    EXPECT_EQ(r.Registros.last().Texto, "Cancela este processamento?");
    EXPECT_TRUE(VarGlobal.IsCancelado);
    EXPECT_FALSE(VarGlobal.GaugeIsCancelado);
}

TEST(TClaGauge, CancelarConfirmadoComOutraAtualizacao)
{
    TInteracaoRoteiro r;
    r.CancelaProgressoNaAtualizacao(2);
    r.Responde(true);
    {
        TClaGauge g(100, "", "");
        g.Atualiza(1);
        g.Atualiza(1);
        EXPECT_TRUE(g.IsCancelado());
    }
    EXPECT_TRUE(VarGlobal.GaugeIsCancelado);
    // the bar is not filled at closing
    EXPECT_NE(r.Progresso[r.Progresso.size() - 2], "contagem:2 de 100 (100%)");
}

TEST(TClaGauge, CancelarRecusadoNadaMuda)
{
    TInteracaoRoteiro r;
    r.CancelaProgressoNaAtualizacao(2);
    r.Responde(false);
    {
        TClaGauge g(100, "", "");
        g.Atualiza(1);
        g.Atualiza(1);
        EXPECT_FALSE(g.IsCancelado());
    }
    EXPECT_FALSE(VarGlobal.IsCancelado);
    EXPECT_FALSE(VarGlobal.GaugeIsCancelado);
}

TEST(TClaGauge, NovaJanelaLimpaOCancelamentoSalvoSobRetencao)
{
    TInteracaoRoteiro r;
    VarGlobal.IsCancelado = true;
    {
        TClaGauge g(10, "", "");
        EXPECT_FALSE(VarGlobal.IsCancelado);
        EXPECT_TRUE(g.IsAtivo());
    }
    VarGlobal.IsCancelado = true;
    {
        TRetemCancelamento externa;
        {
            TRetemCancelamento interna;
        }
        TClaGauge g(10, "", "");
        EXPECT_TRUE(VarGlobal.IsCancelado);  // the outer hold still lives
    }
    TClaGauge g(10, "", "");
    EXPECT_FALSE(VarGlobal.IsCancelado);
}

// What waits on other threads hears of a confirmed Cancelar at once, also
// when it asks after the confirmation; never on a refusal.
TEST(TClaGauge, AcaoDoCancelarConfirmado)
{
    const struct {
        bool sim, depois;
        int chamadas;
    } casos[] = {{true, false, 1}, {true, true, 1}, {false, false, 0}, {false, true, 0}};
    for (const auto& c : casos) {
        TInteracaoRoteiro r;
        r.CancelaProgressoNaAtualizacao(2);
        r.Responde(c.sim);
        int chamadas = 0;
        {
            TClaGauge g(100, "", "");
            if (!c.depois)
                g.AoCancelar([&] { ++chamadas; });
            g.Atualiza(1);
            if (c.depois)
                g.AoCancelar([&] { ++chamadas; });
            g.Atualiza(1);
        }
        EXPECT_EQ(chamadas, c.chamadas) << c.sim << c.depois;
    }
    VarGlobal.IsCancelado = false;
}
