// The kit for work off the interface thread: the ordered queue (order, bound,
// first error, stops reaching blocked calls), the group that joins its tasks,
// errors through the futures, and stages that block on each other on a pool
// with fewer computing threads than stages; the global cancel flag set on one
// thread and seen by a worker spinning on it; a stopped deflate letting go of
// its writer.

#include "QNTarefas.h"
#include "QNVar.h"
#include "TDeflateParalelo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Fails the test and ends the process when f does not end in time (a
// deadlock would otherwise hang the whole test program).
template <class F>
void SemTravar(F f, std::chrono::seconds prazo = 30s)
{
    auto feito = std::async(std::launch::async, std::move(f));
    if (feito.wait_for(prazo) != std::future_status::ready) {
        ADD_FAILURE() << "não terminou em " << prazo.count() << " s";
        std::_Exit(1);
    }
    feito.get();
}

} // namespace

TEST(Tarefas, FilaEntregaEmOrdemSemPassarDoLimite)
{
    // one producer numbered by arrival, then four numbering their own items
    // (producer p puts p, p + 4, p + 8...) and arriving out of order: the
    // consumer sees 0..n-1, and never more than limite items wait for it
    for (const int produtores : {1, 4}) {
        SCOPED_TRACE(produtores);
        constexpr int n = 400, limite = 3;
        TFilaOrdenada<int> fila(limite);
        std::atomic<int> postos {0}, tirados {0}, maiorAdiante {0};
        SemTravar([&] {
            TGrupoTarefas grupo;
            for (int p = 0; p < produtores; ++p)
                grupo.Inicia([&, p] {
                    for (int i = p; i < n; i += produtores) {
                        if (i % 7 == p)
                            std::this_thread::sleep_for(100us);
                        ASSERT_TRUE(produtores == 1 ? fila.Poe(i) : fila.PoeNaOrdem(uint64_t(i), i));
                        const int adiante = ++postos - tirados;
                        int m = maiorAdiante;
                        while (adiante > m && !maiorAdiante.compare_exchange_weak(m, adiante)) {
                        }
                    }
                });
            for (int esperado = 0; esperado < n; ++esperado) {
                const std::optional<int> item = fila.Tira();
                ASSERT_TRUE(item);
                ASSERT_EQ(*item, esperado);
                ++tirados;
            }
            grupo.Espera();
            fila.Fecha();
            EXPECT_FALSE(fila.Tira());
        });
        // a put counts itself after going in: the consumer may not have counted its take yet
        EXPECT_LE(maiorAdiante.load(), limite + 1);
        EXPECT_GE(maiorAdiante.load(), 1);
    }
}

TEST(Tarefas, PrimeiroErroVenceAcordaTodosEParaOsOutros)
{
    TFilaOrdenada<int> fila(2);
    SemTravar([&] {
        ASSERT_TRUE(fila.Poe(0));
        ASSERT_TRUE(fila.Poe(1));
        TGrupoTarefas grupo;
        // a producer blocked on the full queue
        std::future<bool> bloqueado = grupo.Inicia([&] { return fila.Poe(2); });
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(bloqueado.wait_for(0s), std::future_status::timeout);
        fila.Falha(std::make_exception_ptr(std::runtime_error("primeiro")));
        fila.Falha(std::make_exception_ptr(std::runtime_error("segundo")));
        EXPECT_FALSE(bloqueado.get());
        EXPECT_FALSE(fila.Poe(3));
        EXPECT_TRUE(fila.Encerrada());
        try {
            fila.Tira();
            ADD_FAILURE() << "Tira não lançou o erro";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "primeiro");
        }
    });
}

TEST(Tarefas, ErroNoFimChegaDepoisDosItensPostosAntes)
{
    TFilaOrdenada<int> fila(4);
    SemTravar([&] {
        ASSERT_TRUE(fila.Poe(0));
        ASSERT_TRUE(fila.Poe(1));
        fila.Fecha(std::make_exception_ptr(std::runtime_error("leitura")));
        EXPECT_EQ(fila.Tira(), 0);
        EXPECT_EQ(fila.Tira(), 1);
        EXPECT_THROW(fila.Tira(), std::runtime_error);
    });
}

TEST(Tarefas, ParadaAlcancaProdutorEConsumidorBloqueados)
{
    // by the group's stop token, and by the queue's own stop
    for (const bool pelaFila : {false, true}) {
        SCOPED_TRACE(pelaFila);
        SemTravar([&] {
            TFilaOrdenada<int> cheia(1), vazia(1);
            ASSERT_TRUE(cheia.Poe(0));
            TGrupoTarefas grupo;
            std::future<bool> produtor = grupo.Inicia([&](std::stop_token st) { return cheia.Poe(1, st); });
            std::future<std::optional<int>> consumidor = grupo.Inicia([&](std::stop_token st) { return vazia.Tira(st); });
            std::this_thread::sleep_for(50ms);
            EXPECT_EQ(produtor.wait_for(0s), std::future_status::timeout);
            EXPECT_EQ(consumidor.wait_for(0s), std::future_status::timeout);
            if (pelaFila) {
                cheia.Para();
                vazia.Para();
            } else {
                grupo.PedeParada();
            }
            EXPECT_FALSE(produtor.get());
            EXPECT_FALSE(consumidor.get());
        });
    }
}

// The writer of a deflate waits for room while the pool's queue is full (the
// computing threads busy elsewhere); stopping its stream lets it go at once,
// and the deflate answers false.
TEST(Tarefas, ParadaSoltaDeflateQueEsperaLugarNaFila)
{
    SemTravar([] {
        std::mutex trava;
        std::condition_variable sinal;
        bool solta = false;
        TGrupoTarefas ocupados;
        for (int i = 0; i < TPoolTarefas::Processo().Nucleos(); ++i)
            ocupados.Calcula([&] {
                std::unique_lock<std::mutex> t(trava);
                sinal.wait(t, [&] { return solta; });
            });
        std::stop_source parada;
        TDeflateParalelo deflate(parada.get_token());
        const QByteArray bloco(128 * 1024, 'x');  // one block of the deflate each
        std::atomic<int> dados {0};
        auto escritor = std::async(std::launch::async, [&] {
            for (int i = 0; i < 1000 && !parada.stop_requested(); ++i) {
                deflate.Acrescenta(bloco);
                ++dados;
            }
        });
        while (dados < 256)  // the queue's 32 MB
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(escritor.wait_for(0s), std::future_status::timeout);
        parada.request_stop();
        escritor.get();
        EXPECT_EQ(dados.load(), 257);
        {
            std::lock_guard<std::mutex> t(trava);
            solta = true;
        }
        sinal.notify_all();
        deflate.Conclui();
        EXPECT_FALSE(deflate.Espera());
    });
}

TEST(Tarefas, GrupoPedeParadaEEsperaTudoAoFimDoEscopo)
{
    std::atomic<int> acabadas {0};
    SemTravar([&] {
        TGrupoTarefas grupo;
        for (int i = 0; i < 4; ++i) {
            grupo.Inicia([&](std::stop_token st) {
                while (!st.stop_requested())
                    std::this_thread::sleep_for(1ms);
                std::this_thread::sleep_for(30ms);  // still working after the stop
                ++acabadas;
            });
            grupo.Calcula([&] {
                std::this_thread::sleep_for(30ms);
                ++acabadas;
            });
        }
    });
    EXPECT_EQ(acabadas.load(), 8);
}

TEST(Tarefas, ExcecaoDaTarefaVoltaPeloFuturo)
{
    TGrupoTarefas grupo;
    std::future<int> etapa = grupo.Inicia([]() -> int { throw std::runtime_error("etapa falhou"); });
    std::future<void> calculo = grupo.Calcula([] { throw std::logic_error("cálculo falhou"); });
    std::future<int> certo = grupo.Calcula([] { return 42; });
    EXPECT_THROW(etapa.get(), std::runtime_error);
    EXPECT_THROW(calculo.get(), std::logic_error);
    EXPECT_EQ(certo.get(), 42);
}

TEST(Tarefas, EtapasQueSeEsperamNaoTravamComMaisEtapasQueNucleos)
{
    // a producer and a chain of 24 stages, each feeding the next through a queue of one,
    // on a pool of 2 computing threads; computations meanwhile run 2 at a
    // time at most, in the order sent
    TPoolTarefas pool(2);
    constexpr int etapas = 24, itens = 200;
    std::vector<std::unique_ptr<TFilaOrdenada<int>>> filas;
    for (int i = 0; i <= etapas; ++i)
        filas.push_back(std::make_unique<TFilaOrdenada<int>>(1));
    std::atomic<int> juntos {0}, maisJuntos {0};
    std::vector<int> ordem;
    std::mutex travaOrdem;
    long soma = 0;
    SemTravar([&] {
        TGrupoTarefas grupo(pool);
        for (int e = 0; e < etapas; ++e)
            grupo.Inicia([&, e](std::stop_token st) {
                while (std::optional<int> v = filas[size_t(e)]->Tira(st))
                    if (!filas[size_t(e) + 1]->Poe(*v + 1, st))
                        return;
                filas[size_t(e) + 1]->Fecha();
            });
        for (int c = 0; c < 20; ++c)
            grupo.Calcula([&, c] {
                {
                    std::lock_guard<std::mutex> t(travaOrdem);
                    ordem.push_back(c);
                }
                const int agora = ++juntos;
                int m = maisJuntos;
                while (agora > m && !maisJuntos.compare_exchange_weak(m, agora)) {
                }
                std::this_thread::sleep_for(2ms);
                --juntos;
            });
        grupo.Inicia([&] {
            for (int i = 0; i < itens; ++i)
                ASSERT_TRUE(filas.front()->Poe(i));
            filas.front()->Fecha();
        });
        while (std::optional<int> v = filas.back()->Tira())
            soma += *v;
        grupo.Espera();
    });
    EXPECT_EQ(soma, long(itens) * (itens - 1) / 2 + long(itens) * etapas);
    EXPECT_LE(maisJuntos.load(), 2);
    ASSERT_EQ(ordem.size(), 20u);
    // taken in the order sent: when one starts, every earlier one was taken,
    // and of those at most one (the other thread's) has not yet started. (A
    // thread held up between taking and starting may start late.)
    for (size_t i = 0; i < ordem.size(); ++i)
        EXPECT_LE(ordem[i] - int(i), 1) << i;
}

TEST(Tarefas, CancelamentoGlobalPostoNumaThreadEVistoNaOutra)
{
    // a worker that only reads the flag in a tight loop: a plain bool may be
    // read once and never again. The flag is posted once the worker is known
    // to be under way, however late the machine schedules it.
    VarGlobal.IsCancelado = false;
    std::atomic<bool> aCaminho {false};
    TGrupoTarefas grupo;
    std::future<bool> livreNoInicio = grupo.Inicia([&aCaminho] {
        const bool livre = !VarGlobal.IsCancelado;
        aCaminho = true;
        while (!VarGlobal.IsCancelado)
            ;
        return livre;
    });
    while (!aCaminho)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(20ms);
    VarGlobal.IsCancelado = true;
    if (livreNoInicio.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "a thread não viu o cancelamento";
        std::_Exit(1);
    }
    EXPECT_TRUE(livreNoInicio.get());
    // the record is still copied whole, the flag with it
    const TRecVarGlobal copia = VarGlobal;
    EXPECT_TRUE(copia.IsCancelado);
    VarGlobal.IsCancelado = false;
}
