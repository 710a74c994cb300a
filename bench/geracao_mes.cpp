// A whole month at scale: the movement file of a distributor of MG (see
// GravaMes in MovimentoBench.h) is imported by the program's import, then
// the month is generated as from the menu, with the server steps scripted
// (the month's client operations written, no network): both runners, the
// copy into the informant's database and the declaration files.
//
// Prints, for each size: the import time, the generation time by step (the
// runners' readers and each annex, the copy, the files), the rows written,
// the peak memory and the ratio generation / import. With several rounds
// each size runs on fresh databases that many times, the sizes alternated,
// and the medians are printed, with each round's peak and the memory the
// process holds once its run has ended.
//
// Usage: bench_geracao_mes [lines40[,lines40...]] [rounds] [interface]
//        (default 10000,100000,400000 and 1 round)
//
// With "interface" each size is imported once and its month generated, on
// copies of the imported databases, first with the headless interaction and
// then under the program's own (Qt, offscreen platform) and off the
// interface thread as the "Gerar Anexos" window runs it, with a probe timer
// ticking every 5 ms on the interface thread and a robot answering every box
// as the headless run does. Prints the time against the headless run, the
// probe's longest interval, its 99.9th percentile and the longest stalls;
// then, for each step that shows a progress window with Cancelar, the month
// again with that window's Cancelar clicked a moment after it appears and
// "Sim" answered to the question: the delay from the confirmation to the
// run's end (BENCH_SEM_CANCELAR=1 leaves those runs out).
//
// BENCH_SEM_ALOCADOR=1: the allocator keeps the C library's own bounds
// (ConfiguraAlocador not called), to compare with the program's.

#include "GeracaoBench.h"
#include "MovimentoBench.h"
#include "QNClaAtuBase.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNEtapasArquivos.h"
#include "QNEtapasGeracao.h"
#include "QNGeracao.h"
#include "QNGerarAnexoA.h"
#include "QNGerarAnexoM.h"
#include "QNImpCTB.h"
#include "QNInteracao.h"
#include "QNMemoria.h"
#include "QNReportBase.h"
#include "QNTarefas.h"
#include "QNTabelas.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TClaStru.h"
#include "TFBConexao.h"
#include "TFBMotor.h"
#include "TFBQuery.h"

#include "QNInteracaoQt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QEventLoop>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The figures of one round of one size.
struct TRodada {
    double Importacao = 0;
    double Servidor = 0;      // scripted steps, the product matrix
    double Executor[2] = {};  // A, M: readers and annexes
    std::map<QString, double> Anexos;
    double Copia = 0;
    double Arquivos = 0;  // destination table, declaration files, receipt, archive
    double Geracao = 0;   // from the start of the run to its end
    qint64 Linhas = 0;    // annex rows of the month in the informant's database
    QByteArray Resumo;    // SHA-1 of the declaration texts
    double TempoResumo = 0;  // taken off the generation time
    double CopiaHistorico = -1;  // the copy again over BENCH_HISTORICO earlier months; untimed in the run
    long PicoImportacao = 0, PicoGeracao = 0;  // MB, each its own
    long Antes = 0, AntesGeracao = 0, Retida = 0;  // MB held before the round, its run, and once the run has ended
};

// A family's runner timed; each annex of its members timed by its status text.
class TExecutorBench : public IExecutorAnexos {
public:
    TExecutorBench(std::unique_ptr<IExecutorAnexos> executor, double& tempo) : FExecutor(std::move(executor)), FTempo(tempo)
    {
    }
    bool Execute(TContextoGeracao& ctx) override
    {
        QElapsedTimer t;
        t.start();
        const bool r = FExecutor->Execute(ctx);
        FTempo += Segundos(t);
        Fim.start();
        return r;
    }
    QElapsedTimer Fim;  // started when the runner ends

private:
    std::unique_ptr<IExecutorAnexos> FExecutor;
    double& FTempo;
};

template <class TMembro>
std::vector<TMembro> Cronometrados(std::vector<TMembro> membros, std::map<QString, double>& tempos, const char* familia)
{
    for (size_t i = 0; i < membros.size(); ++i) {
        TMembro& m = membros[i];
        // a member without a status text is named by its place in the table
        const QString nome = QLatin1String(familia)
                             + (m.Status.isEmpty() ? QStringLiteral("membro %1").arg(i + 1) : m.Status.mid(6));
        m.Gera = [gera = m.Gera, nome, &tempos](TContextoGeracao& ctx) {
            QElapsedTimer t;
            t.start();
            gera(ctx);
            tempos[nome] += Segundos(t);
        };
    }
    return membros;
}

class TArquivosBench : public TEtapasArquivosCTB {
public:
    TArquivosBench(TRodada& r, const std::vector<TExecutorBench*>& executores) : FRodada(r), FExecutores(executores) {}
    bool GeraArquivos(TContextoGeracao& ctx) override
    {
        // the copy ran between the last runner and this step
        qint64 menor = -1;
        for (TExecutorBench* e : FExecutores)
            if (e->Fim.isValid() && (menor < 0 || e->Fim.nsecsElapsed() < menor))
                menor = e->Fim.nsecsElapsed();
        FRodada.Copia = menor < 0 ? 0 : double(menor) / 1e9;
        CopiaComHistorico(ctx);
        const bool r = Cronometra([&] { return TEtapasArquivosCTB::GeraArquivos(ctx); });
        // the declaration texts, untimed: the same month must give the same bytes
        QElapsedTimer t;
        t.start();
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const TRecUFDest& d : ArrayOfUFDest) {
            QFile f(d.FileNameTXT);
            if (d.TotalAnexo > 0 && f.open(QIODevice::ReadOnly))
                h.addData(&f);
        }
        FRodada.Resumo = h.result().toHex().left(16);
        FRodada.TempoResumo += Segundos(t);
        return r;
    }
    bool GerarRecibo(TContextoGeracao& ctx) override
    {
        return Cronometra([&] { return TEtapasArquivosCTB::GerarRecibo(ctx); });
    }
    bool ZipArquivosGerados(TContextoGeracao& ctx) override
    {
        return Cronometra([&] { return TEtapasArquivosCTB::ZipArquivosGerados(ctx); });
    }

private:
    // With BENCH_HISTORICO=N the informant gets N more months (the run's rows
    // under other MESANO values) and the run is copied again over them.
    void CopiaComHistorico(TContextoGeracao& ctx)
    {
        const int meses = qEnvironmentVariableIntValue("BENCH_HISTORICO");
        if (meses <= 0)
            return;
        QElapsedTimer total, t;
        total.start();
        t.start();
        for (const char* tabela : ArrayOfTabAnexo) {
            TClaStru stru;
            stru.SetEstruTo(QLatin1String(tabela));
            QStringList cols;
            for (const TRecStru& c : stru.Data())
                cols << c.Nome;
            for (int k = 1; k <= meses; ++k) {
                QStringList sel = cols;
                sel.replace(cols.indexOf(QStringLiteral("MESANO")), QStringLiteral("'%1%2'").arg(k % 12 + 1, 2, 10, QChar(u'0')).arg(2022 - k / 12));
                if (!ctx.Pri.RunSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE MESANO = :M")
                                   .arg(QLatin1String(tabela), cols.join(u','), sel.join(u',')),
                               {{QStringLiteral("M"), ctx.GerarVar.MesAno}}))
                    throw Exception(QStringLiteral("histórico não gravado"));
            }
        }
        std::fprintf(stderr, "histórico de %d meses gravado em %.2fs\n", meses, Segundos(t));
        t.restart();
        TClaAtuBase atualiza(ctx.Pri, ctx.Temp);
        if (!atualiza.Execute(ctx.GerarVar.MesAno))
            throw Exception(QStringLiteral("cópia com histórico falhou"));
        FRodada.CopiaHistorico = Segundos(t);
        FRodada.TempoResumo += Segundos(total);
    }
    template <class F>
    bool Cronometra(F f)
    {
        QElapsedTimer t;
        t.start();
        const bool r = f();
        FRodada.Arquivos += Segundos(t);
        return r;
    }
    TRodada& FRodada;
    std::vector<TExecutorBench*> FExecutores;
};

void Copia(const QString& de, const QString& para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw Exception(QStringLiteral("não foi possível copiar ") + de);
}

// The round's databases from the given files, open.
void AbreBancos(const QString& raiz, const QString& inf, const QString& gst)
{
    // as the program before it replaces a database file
    EsperaArremates();
    TClaApiFDB& pri = *ClaCon->FPri;
    TClaApiFDB& tab = *ClaCon->FGST;
    pri.Close();
    tab.Close();
    Copia(inf, raiz + QStringLiteral("inf.fdb"));
    Copia(gst, raiz + QStringLiteral("gst.fdb"));
    if (!pri.ConectaBanco(raiz + QStringLiteral("inf.fdb")) || !tab.ConectaBanco(raiz + QStringLiteral("gst.fdb")))
        throw Exception(QStringLiteral("bancos da rodada não conectados"));
}

// The month imported into the round's databases (timed).
TRodada Importa(const QString& raiz, const TModelosBench& modelos)
{
    TRodada r;
    r.Antes = RetidaMB();
    ZeraPico();
    AbreBancos(raiz, modelos.Inf, modelos.Gst);
    QElapsedTimer t;
    t.start();
    {
        TImportacaoCTB imp(ImportacaoBench(modelos.Arquivo));
        const TResultadoImp ri = imp.Executa();
        if (ri != TResultadoImp::Gravado)
            throw Exception(QStringLiteral("importação não gravada: %1").arg(int(ri)));
    }
    r.Importacao = Segundos(t);
    r.PicoImportacao = PicoMB();
    return r;
}

// The month generated on the round's databases, as from the menu; the
// result of the run (a result other than Gerado raises unless aceitaParada).
// aoFim is called as soon as the run returns. comoJanela: the run goes off
// the interface thread as the window makes it.
TResultadoGeracao Gera(const QString& raiz, const TMesBench& m, TRodada& r, bool aceitaParada = false,
                       const std::function<void()>& aoFim = {}, bool comoJanela = false,
                       const TBarraStatus& statusBar = {})
{
    TParamGeracao pg = GeracaoBench(m.MesAno);
    pg.StatusBar = statusBar;
    pg.ArquivoTemp = raiz + QStringLiteral("temp.fdb");
    auto a = std::make_shared<TExecutorBench>(
        std::make_unique<TClaGerarAnexoA>(Cronometrados(MembrosAnexoA(), r.Anexos, "A ")), r.Executor[0]);
    auto mm = std::make_shared<TExecutorBench>(
        std::make_unique<TClaGerarAnexoM>(Cronometrados(MembrosAnexoM(), r.Anexos, "M ")), r.Executor[1]);
    pg.Etapas.AnexosA = a;
    pg.Etapas.AnexosM = mm;
    pg.Etapas.Arquivos = std::make_shared<TArquivosBench>(r, std::vector<TExecutorBench*> {a.get(), mm.get()});
    r.AntesGeracao = RetidaMB();
    ZeraPico();
    QElapsedTimer t;
    t.start();
    TGeracaoAnexos geracao(pg);
    // under the program's interaction, as the window runs it
    const TResultadoGeracao rg = comoJanela ? ExecutaForaDaInterface([&geracao] { return geracao.Executa(); })
                                            : geracao.Executa();
    if (aoFim)
        aoFim();
    r.Geracao = Segundos(t) - r.TempoResumo;
    r.PicoGeracao = PicoMB();
    if (rg != TResultadoGeracao::Gerado) {
        if (aceitaParada)
            return rg;
        throw Exception(QStringLiteral("geração não concluída: %1").arg(int(rg)));
    }
    r.Servidor = r.Geracao - r.Executor[0] - r.Executor[1] - r.Copia - r.Arquivos;

    for (const char* tabela : ArrayOfTabAnexo) {
        TFBQuery q(ClaCon->FPri->GetConnection());
        q.Open(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE MESANO = :M"),
               {{QStringLiteral("M"), m.MesAno}});
        r.Linhas += q.Fields(0).AsInteger();
        q.Close();
    }
    return rg;
}

TRodada Rodada(const QString& raiz, const TModelosBench& modelos, const TMesBench& m)
{
    TRodada r = Importa(raiz, modelos);
    Gera(raiz, m, r);
    // with what the run left to finish in the background
    EsperaArremates();
    r.Retida = RetidaMB();
    return r;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Imprime(const TMesBench& m, const std::vector<TRodada>& rodadas, const QString& arquivo)
{
    auto med = [&rodadas](auto campo) {
        std::vector<double> v;
        for (const TRodada& r : rodadas)
            v.push_back(campo(r));
        return Mediana(v);
    };
    std::printf("\n== %d linhas do registro 40, %d do 45, %d do 47; %d fornecedores, %d clientes; arquivo %.1f MB "
                "(%zu rodada%s, medianas)\n",
                m.Linhas40, m.Linhas45(), m.Linhas47(), m.Fornecedores(), m.Clientes,
                double(QFileInfo(arquivo).size()) / 1048576.0, rodadas.size(), rodadas.size() > 1 ? "s" : "");
    const double imp = med([](const TRodada& r) { return r.Importacao; });
    const double ger = med([](const TRodada& r) { return r.Geracao; });
    std::printf("%-40s %8.2fs\n", "importação", imp);
    std::printf("%-40s %8.2fs\n", "geração do mês (do início ao fim)", ger);
    std::printf("  %-38s %8.2fs\n", "servidor (roteiro), matriz, banco temp.", med([](const TRodada& r) { return r.Servidor; }));
    for (int f = 0; f < 2; ++f) {
        const char* prefixo = f == 0 ? "A " : "M ";
        std::printf("  %-38s %8.2fs\n", f == 0 ? "executor ad valorem" : "executor monofásico",
                    med([f](const TRodada& r) { return r.Executor[f]; }));
        double anexos = 0;
        for (const auto& [nome, s] : rodadas.front().Anexos) {
            if (!nome.startsWith(QLatin1String(prefixo)))
                continue;
            const double v = med([&nome](const TRodada& r) { return r.Anexos.count(nome) ? r.Anexos.at(nome) : 0.0; });
            anexos += v;
            std::printf("    %-36s %8.2fs\n", qPrintable(nome.mid(2)), v);
        }
        std::printf("    %-36s %8.2fs\n", "leitores (notas, registros, estoques)",
                    med([f](const TRodada& r) { return r.Executor[f]; }) - anexos);
    }
    std::printf("  %-38s %8.2fs\n", "cópia para o banco do informante", med([](const TRodada& r) { return r.Copia; }));
    if (rodadas.front().CopiaHistorico >= 0)
        std::printf("  %-38s %8.2fs\n", "cópia de novo, com histórico", med([](const TRodada& r) { return r.CopiaHistorico; }));
    std::printf("  %-38s %8.2fs\n", "arquivos da declaração", med([](const TRodada& r) { return r.Arquivos; }));
    std::printf("%-40s %9lld\n", "linhas gravadas nos anexos", rodadas.front().Linhas);
    std::printf("%-40s %s\n", "SHA-1 dos textos da declaração", rodadas.front().Resumo.constData());
    std::printf("%-40s %6ld MB (importação: %ld MB)\n", "pico de memória",
                long(med([](const TRodada& r) { return double(r.PicoGeracao); })),
                long(med([](const TRodada& r) { return double(r.PicoImportacao); })));
    std::printf("%-40s", "memória por rodada: pico / retida");
    for (const TRodada& r : rodadas)
        std::printf(" %ld/%ld", std::max(r.PicoImportacao, r.PicoGeracao), r.Retida);
    std::printf(" MB\n");
    std::printf("%-40s %9.2f\n", "geração / importação", ger / imp);
    std::fflush(stdout);
}


// ---------------------------------------------------------------- under the program's interaction

// A timer on the interface thread every 5 ms: the intervals between its
// ticks show how long the interface went without processing events.
class TSonda {
public:
    explicit TSonda(const QString* etapa) : FEtapa(etapa)
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const qint64 agora = FRelogio.nsecsElapsed();
            const qint64 intervalo = agora - FUltimo;
            FUltimo = agora;
            Intervalos.push_back(intervalo);
            if (intervalo > 200000000LL)
                Paradas.emplace_back(intervalo, *FEtapa);
        });
    }
    void Inicia()
    {
        Intervalos.clear();
        Paradas.clear();
        FRelogio.start();
        FUltimo = 0;
        FTimer.start();
    }
    void Para()
    {
        FTimer.stop();
        // up to the run's end
        const qint64 intervalo = FRelogio.nsecsElapsed() - FUltimo;
        Intervalos.push_back(intervalo);
        if (intervalo > 200000000LL)
            Paradas.emplace_back(intervalo, *FEtapa);
    }
    double MaiorMs() const { return Intervalos.empty() ? 0 : double(*std::max_element(Intervalos.begin(), Intervalos.end())) / 1e6; }
    double PercentilMs(double p) const
    {
        if (Intervalos.empty())
            return 0;
        std::vector<qint64> v = Intervalos;
        std::sort(v.begin(), v.end());
        const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - 1);
        return double(v[i]) / 1e6;
    }

    std::vector<qint64> Intervalos;                   // ns
    std::vector<std::pair<qint64, QString>> Paradas;  // above 200 ms, with the step seen at their end

private:
    QTimer FTimer;
    QElapsedTimer FRelogio;
    qint64 FUltimo = 0;
    const QString* FEtapa;
};

// The step a progress window belongs to, by its caption: the text before a
// colon, without the table names ("Tabela: TBNF", "Gravando TBCLI").
QString EtapaDe(const QString& caption)
{
    QStringList palavras = caption.section(u':', 0, 0).simplified().split(u' ', Qt::SkipEmptyParts);
    palavras.removeIf([](const QString& p) { return p.size() > 2 && p.startsWith(QLatin1String("TB")) && p == p.toUpper(); });
    return palavras.join(u' ');
}

// Answers every box as the headless run does (questions No, messages OK),
// notes the steps whose progress windows show Cancelar and, when given a
// step, clicks Cancelar of its first window CancelarApos ms after it appears
// and answers "Sim" to the question.
class TRobo {
public:
    static constexpr qint64 CancelarApos = 100;

    TRobo()
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(2);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Varre(); });
        FRelogio.start();
        FTimer.start();
    }
    // Cancelar of the step's first window atrasoMs after it appears.
    void Alvo(const QString& etapa, qint64 atrasoMs = CancelarApos)
    {
        FAlvo = etapa;
        FAtraso = atrasoMs;
        FClicado = false;
        Confirmado = -1;
    }
    qint64 Agora() const { return FRelogio.nsecsElapsed(); }

    QStringList Etapas;      // in the order first seen
    std::map<QString, qint64> Duracao;  // ms: the longest a window of the step was seen with Cancelar
    QString EtapaAtual;      // of the last progress window seen
    qint64 Confirmado = -1;  // when "Sim" was clicked, ns of Agora()

private:
    static QPushButton* Botao(QWidget* janela, const QString& texto)
    {
        for (QPushButton* b : janela->findChildren<QPushButton*>())
            if (b->text() == texto && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    }
    void Varre()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                if (FRespondidas.contains(box))
                    continue;
                FRespondidas.insert(box);
                const bool cancela = box->text() == QStringLiteral("Cancela este processamento?");
                QPushButton* b = Botao(box, cancela ? QStringLiteral("&Sim") : QStringLiteral("&Não"));
                if (!b)
                    b = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
                if (!cancela)
                    std::fprintf(stderr, "  [%s] %s\n", qPrintable(box->windowTitle()),
                                 qPrintable(box->text().replace(u'\n', u' ')));
                if (b) {
                    if (cancela)
                        Confirmado = Agora();
                    QTimer::singleShot(0, b, &QPushButton::click);
                }
                continue;
            }
            QPushButton* cancelar = Botao(w, QStringLiteral("&Cancelar"));
            if (!cancelar)
                continue;
            const QString etapa = EtapaDe(w->windowTitle());
            // BENCH_DEPURA=1: each caption as it comes, with its time, in
            // the runs that cancel (TVisao tells the others)
            if (qEnvironmentVariableIsSet("BENCH_DEPURA") && !FAlvo.isEmpty() && FTitulo != w->windowTitle())
                std::fprintf(stderr, "%9.3f %s\n", double(Agora()) / 1e9, qPrintable(w->windowTitle()));
            FTitulo = w->windowTitle();
            EtapaAtual = etapa;
            const qint64 agora = Agora();
            const qint64 visto = FVistas.emplace(w, agora).first->second;
            // a step shows Cancelar when it stays on a window (some windows
            // hide it as soon as they open)
            if (!Etapas.contains(etapa) && agora - visto >= 20000000LL)
                Etapas << etapa;
            if (Etapas.contains(etapa))
                Duracao[etapa] = std::max(Duracao[etapa], (agora - visto) / 1000000);
            if (FAlvo != etapa || FClicado)
                continue;
            if (agora - visto >= FAtraso * 1000000LL) {
                FClicado = true;
                QTimer::singleShot(0, cancelar, &QPushButton::click);
            }
        }
        // forget windows gone
        const QWidgetList janelas = QApplication::topLevelWidgets();
        for (auto it = FRespondidas.begin(); it != FRespondidas.end();)
            it = janelas.contains(*it) ? std::next(it) : FRespondidas.erase(it);
        for (auto it = FVistas.begin(); it != FVistas.end();)
            it = janelas.contains(it->first) && it->first->isVisible() ? std::next(it) : FVistas.erase(it);
    }

    QTimer FTimer;
    QElapsedTimer FRelogio;
    QString FAlvo, FTitulo;
    qint64 FAtraso = CancelarApos;
    bool FClicado = false;
    std::map<QWidget*, qint64> FVistas;  // when each window was first seen with Cancelar
    QSet<QWidget*> FRespondidas;
};

// What the clerk sees during a run, second by second: a progress window (its
// caption), else the status line's text, else nothing. With BENCH_DEPURA=1
// each change is printed with its time, and the spans of nothing longer than
// a second are listed at the end of the run.
class TVisao {
public:
    explicit TVisao(const TRobo& robo) : FRobo(robo)
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(2);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Olha(); });
    }
    static bool Ligada() { return qEnvironmentVariableIsSet("BENCH_DEPURA"); }
    void Inicia()
    {
        FSilencios.clear();
        FVisto = QStringLiteral("?");
        FDesde = FRobo.Agora();
        std::fprintf(stderr, "%9.3f -- início da geração\n", double(FDesde) / 1e9);
        FTimer.start();
        Olha();
    }
    void Para()
    {
        Olha();
        FTimer.stop();
        Fecha(FRobo.Agora());
        std::fprintf(stderr, "%9.3f -- fim da geração\n", double(FRobo.Agora()) / 1e9);
        std::fprintf(stderr, "silêncios acima de 1 s: %zu\n", FSilencios.size());
        for (const auto& [de, ate] : FSilencios)
            std::fprintf(stderr, "  %9.3f a %9.3f (%.2fs)\n", double(de) / 1e9, double(ate) / 1e9,
                         double(ate - de) / 1e9);
    }
    // The status line's text, as the window shows it.
    void Status(const QString& texto)
    {
        FStatus = texto;
        Olha();
    }

private:
    // The live progress window on top (a closed one lingering with its
    // Cancelar disabled shows nothing new), a box, else the status line.
    QString Atual() const
    {
        QString janela;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (qobject_cast<QMessageBox*>(w))
                return QStringLiteral("caixa: ") + w->windowTitle();
            if (!w->findChild<QProgressBar*>())
                continue;
            const QPushButton* cancelar = nullptr;
            for (const QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&Cancelar"))
                    cancelar = b;
            if (cancelar && cancelar->isVisible() && !cancelar->isEnabled())
                continue;
            janela = QStringLiteral("janela: ") + w->windowTitle();
        }
        if (!janela.isEmpty())
            return janela;
        return FStatus.isEmpty() ? QString() : QStringLiteral("status: ") + FStatus;
    }
    void Olha()
    {
        const QString agora = Atual();
        if (agora == FVisto)
            return;
        const qint64 t = FRobo.Agora();
        Fecha(t);
        FVisto = agora;
        FDesde = t;
        std::fprintf(stderr, "%9.3f %s\n", double(t) / 1e9, agora.isEmpty() ? "(nada)" : qPrintable(agora));
    }
    void Fecha(qint64 t)
    {
        if (FVisto.isEmpty() && t - FDesde > 1000000000LL)
            FSilencios.emplace_back(FDesde, t);
    }

    const TRobo& FRobo;
    QTimer FTimer;
    QString FStatus, FVisto;
    qint64 FDesde = 0;
    std::vector<std::pair<qint64, qint64>> FSilencios;
};

// The generation under the program's interaction, from within the event loop.
template <class F>
void NoLaco(F f)
{
    QEventLoop laco;
    QTimer::singleShot(0, &laco, [&] {
        f();
        laco.quit();
    });
    laco.exec();
}

void RodadaInterface(const QString& raiz, const TModelosBench& modelos, const TMesBench& m)
{
    const TRodada imp = Importa(raiz, modelos);
    ClaCon->FPri->Close();
    ClaCon->FGST->Close();
    const QString inf = raiz + QStringLiteral("importado-inf.fdb"), gst = raiz + QStringLiteral("importado-gst.fdb");
    Copia(raiz + QStringLiteral("inf.fdb"), inf);
    Copia(raiz + QStringLiteral("gst.fdb"), gst);

    TRodada semInterface;
    AbreBancos(raiz, inf, gst);
    Gera(raiz, m, semInterface);
    std::fprintf(stderr, "%d linhas: geração sem interface %.2fs\n", m.Linhas40, semInterface.Geracao);

    TInteracaoQt qt;
    IInteracao* anterior = InstalaInteracao(&qt);
    const auto devolve = qScopeGuard([anterior] { InstalaInteracao(anterior); });
    TRobo robo;
    TSonda sonda(&robo.EtapaAtual);
    TVisao visao(robo);
    TRodada comInterface;
    AbreBancos(raiz, inf, gst);
    NoLaco([&] {
        sonda.Inicia();
        if (TVisao::Ligada())
            visao.Inicia();
        Gera(
            raiz, m, comInterface, false,
            [&] {
                sonda.Para();
                if (TVisao::Ligada())
                    visao.Para();
            },
            true, [&visao](const QString& texto) { visao.Status(texto); });
    });
    std::fprintf(stderr, "%d linhas: geração com a interface %.2fs\n", m.Linhas40, comInterface.Geracao);
    const QStringList etapas = robo.Etapas;

    struct TCancela {
        QString Etapa;
        qint64 Apos = 0;     // ms after the window appeared
        double Atraso = -1;  // s; negative when Cancelar was not reached
        TResultadoGeracao Resultado = TResultadoGeracao::Gerado;
    };
    std::vector<TCancela> cancelamentos;
    if (!qEnvironmentVariableIsSet("BENCH_SEM_CANCELAR"))
        for (const QString& etapa : etapas) {
            TCancela c;
            c.Etapa = etapa;
            // a moment after the window appears: CancelarApos, or half the
            // longest the step's windows stayed in the whole run
            c.Apos = std::min(TRobo::CancelarApos, robo.Duracao[etapa] / 2);
            robo.Alvo(etapa, c.Apos);
            TRodada r;
            AbreBancos(raiz, inf, gst);
            NoLaco([&] {
                c.Resultado = Gera(
                    raiz, m, r, true,
                    [&] {
                        if (robo.Confirmado >= 0)
                            c.Atraso = double(robo.Agora() - robo.Confirmado) / 1e9;
                    },
                    true);
            });
            std::fprintf(stderr, "%d linhas: cancelar em \"%s\": %.3fs (resultado %d)\n", m.Linhas40,
                         qPrintable(etapa), c.Atraso, int(c.Resultado));
            cancelamentos.push_back(c);
        }
    robo.Alvo(QString());

    std::printf("\n== %d linhas do registro 40: a geração sob a interface do programa (Qt, offscreen)\n", m.Linhas40);
    std::printf("%-44s %8.2fs\n", "importação", imp.Importacao);
    std::printf("%-44s %8.2fs\n", "geração sem interface", semInterface.Geracao);
    std::printf("%-44s %8.2fs  (%.2f vezes)\n", "geração com a interface", comInterface.Geracao,
                comInterface.Geracao / semInterface.Geracao);
    std::printf("%-44s %s %s\n", "SHA-1 dos textos (sem / com interface)", semInterface.Resumo.constData(),
                comInterface.Resumo.constData());
    std::printf("%-44s %8.0f ms\n", "sonda de 5 ms: maior intervalo", sonda.MaiorMs());
    std::printf("%-44s %8.0f ms\n", "sonda de 5 ms: percentil 99,9", sonda.PercentilMs(0.999));
    double soma = 0;
    for (const auto& p : sonda.Paradas)
        soma += double(p.first) / 1e9;
    std::printf("%-44s %5zu (%.1fs ao todo)\n", "paradas acima de 200 ms", sonda.Paradas.size(), soma);
    std::vector<std::pair<qint64, QString>> maiores = sonda.Paradas;
    std::sort(maiores.begin(), maiores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < std::min<size_t>(8, maiores.size()); ++i)
        std::printf("  %8.2fs  até a janela \"%s\"\n", double(maiores[i].first) / 1e9, qPrintable(maiores[i].second));
    if (!cancelamentos.empty())
        std::printf("Cancelar clicado N ms após a janela da etapa aparecer (N = %lld, ou metade do tempo que a janela "
                    "ficou na geração inteira); atraso da confirmação ao fim da geração:\n",
                    qlonglong(TRobo::CancelarApos));
    for (const TCancela& c : cancelamentos) {
        if (c.Atraso < 0)
            std::printf("  %-38s N=%3lld (Cancelar não alcançado; resultado %d)\n", qPrintable(c.Etapa),
                        qlonglong(c.Apos), int(c.Resultado));
        else
            std::printf("  %-38s N=%3lld %8.0f ms%s\n", qPrintable(c.Etapa), qlonglong(c.Apos), c.Atraso * 1000,
                        c.Resultado == TResultadoGeracao::Cancelado ? "" : qPrintable(QStringLiteral("  (resultado %1)").arg(int(c.Resultado))));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // as the program at its start; BENCH_SEM_ALOCADOR=1 leaves the C
    // library's own bounds, to compare
    if (!qEnvironmentVariableIsSet("BENCH_SEM_ALOCADOR"))
        ConfiguraAlocador();
    const bool interface = argc > 3 && QByteArray(argv[3]) == "interface";
    if (interface && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = interface ? std::make_unique<QApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    AplicaFormatosRegionais();
    std::vector<int> tamanhos;
    for (const QString& s : QString::fromLocal8Bit(argc > 1 ? argv[1] : "10000,100000,400000").split(u','))
        tamanhos.push_back(s.toInt());
    const int rodadas = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1;

    QTemporaryDir pasta;
    TInteracaoBench interacao;
    PreviewNoErroPadrao();
    try {
        const QString raiz = pasta.path() + u'/';
        ArvoreBench(raiz);
        TFBMotor::DefinePasta(raiz + QStringLiteral("firebird"));

        std::vector<TMesBench> meses;
        std::vector<TModelosBench> modelos;
        for (int n : tamanhos) {
            TMesBench m;
            m.Linhas40 = n;
            const QString p = raiz + QStringLiteral("modelo%1/").arg(n);
            QDir().mkpath(p);
            meses.push_back(m);
            modelos.push_back(ModelosBench(p, m));
        }
        if (interface)
            for (size_t i = 0; i < meses.size(); ++i)
                RodadaInterface(raiz, modelos[i], meses[i]);
        std::vector<std::vector<TRodada>> resultados(meses.size());
        for (int rodada = 0; !interface && rodada < rodadas; ++rodada) {
            // the sizes alternate, each round in the other order
            for (size_t k = 0; k < meses.size(); ++k) {
                const size_t i = rodada % 2 == 0 ? k : meses.size() - 1 - k;
                resultados[i].push_back(Rodada(raiz, modelos[i], meses[i]));
                const TRodada& r = resultados[i].back();
                std::fprintf(stderr,
                             "rodada %d, %d linhas: importação %.2fs, geração %.2fs (arquivos %.2fs); memória antes %ld MB, "
                             "antes da geração %ld MB, pico %ld MB, retida após a geração %ld MB\n",
                             rodada + 1, meses[i].Linhas40, r.Importacao, r.Geracao, r.Arquivos, r.Antes, r.AntesGeracao,
                             std::max(r.PicoImportacao, r.PicoGeracao), r.Retida);
            }
        }
        for (size_t i = 0; i < meses.size() && !interface; ++i)
            Imprime(meses[i], resultados[i], modelos[i].Arquivo);
        if (!interface && meses.size() > 1) {
            std::printf("\n");
            for (size_t i = 1; i < meses.size(); ++i) {
                std::vector<double> a, b;
                for (const TRodada& r : resultados[i - 1])
                    a.push_back(r.Geracao);
                for (const TRodada& r : resultados[i])
                    b.push_back(r.Geracao);
                std::printf("geração %d / %d linhas: %.2f\n", meses[i].Linhas40, meses[i - 1].Linhas40,
                            Mediana(b) / Mediana(a));
            }
        }
        ClaCon->FPri->Close();
        ClaCon->FGST->Close();
        ClaCon->FTemp->Close();
    } catch (const Exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.Message().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    FinalizaQNClaCon();
    TFBMotor::Finaliza();
    return 0;
}
