#include "QNClaAtuBase.h"

#include "QNClaGauge.h"
#include "QNClaReg.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TFBCopiaLinhas.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

decltype(ArrayOfTabAnexo) ArrayOfTabAnexo = TabelasDosAnexos<&TAnexoCatalogo::Gerado>();

TClaTransaction::TClaTransaction(TFBConexao* AConnection) : FUniTransaction(AConnection), FSQL(AConnection)
{
    FSQL.SetTransaction(&FUniTransaction);
}

TClaTransaction::~TClaTransaction()
{
    FSQL.UnPrepare();
    FSQL.SetTransaction(nullptr);
}

namespace {

// One table of the copy, shared by the calling thread and its worker.
struct TTabelaCopia {
    QString Nome;
    QString Select, Insert;  // empty when the work table has no row
    qint64 Linhas = 0;
    std::atomic<qint64> Copiadas {0};
    std::atomic<bool> Pronta {false};
    int Trabalhador = -1;  // the place of the worker whose transaction wrote to it
    // Written by the worker before Pronta.
    QString Erro;
    QString Delete;  // the failing DELETE; empty when an insert failed
};

// The first worker keeps the engine's cache; the others write their pages as
// they go, from a small cache, so that the commits at the end, which all wait
// for, write little besides the first's.
constexpr unsigned PaginasCacheDosOutros = 256;

// Attachments of its own to both files, and its transaction on the
// informant's. Both files are attached on threads of their own from the
// start; Anexado waits for them (an attachment that failed is tried again,
// and reported, by the first statement).
struct TTrabalhadorCopia {
    TTrabalhadorCopia(const QString& pri, const QString& temp, int lugar) : Lugar(lugar)
    {
        Pri.GetConnection()->SetDatabase(pri);
        Pri.GetConnection()->SetPaginasCache(lugar > 0 ? PaginasCacheDosOutros : 0);
        Temp.SetDatabase(temp);
        Tra.Transacao().SetSemDesfazer(true);  // no undo log: memory stays flat; a rollback still undoes all
        for (TFBConexao* c : {Pri.GetConnection(), &Temp})
            Anexos.emplace_back([c] {
                try {
                    c->Connect();
                } catch (const std::exception&) {
                }
            });
    }
    ~TTrabalhadorCopia() { Anexado(); }
    void Anexado()
    {
        for (std::thread& a : Anexos)
            a.join();
        Anexos.clear();
    }
    TClaApiFDB Pri;
    TFBConexao Temp;
    TClaTransaction Tra {Pri.GetConnection()};
    std::vector<std::thread> Anexos;
    const int Lugar;  // in the list of workers
};

// Tarefa(worker, i) on one thread per worker: with Proxima, for every task
// i that it hands the worker (-1: none left for it) until Para; without,
// once on each worker (i: its place). The calling thread waits in Espera,
// letting the windows process their messages.
class TEquipe {
public:
    TEquipe(std::vector<std::unique_ptr<TTrabalhadorCopia>>& trabalhadores,
            std::function<void(TTrabalhadorCopia&, int)> tarefa, std::function<int(const TTrabalhadorCopia&)> proxima = {})
        : FTarefa(std::move(tarefa)), FProxima(std::move(proxima)), FAtivos(int(trabalhadores.size()))
    {
        for (size_t i = 0; i < trabalhadores.size(); ++i)
            FThreads.emplace_back([this, w = trabalhadores[i].get(), i] {
                w->Anexado();  // before taking a task: the attached take the first
                if (!FProxima)
                    FTarefa(*w, int(i));
                else
                    for (int t; !FParada && (t = FProxima(*w)) >= 0;)
                        Faz(*w, t);
                std::lock_guard<std::mutex> trava(FTrava);
                --FAtivos;
                FSinal.notify_all();
            });
    }
    ~TEquipe()
    {
        Para();
        for (std::thread& t : FThreads)
            t.join();
    }
    void Para() { FParada = true; }
    // Until pronto() holds or every thread ended; aCada runs at every look.
    void Espera(const std::function<bool()>& pronto = {}, const std::function<void()>& aCada = {})
    {
        for (;;) {
            if (aCada)
                aCada();
            Interacao().ProcessaMensagens();
            std::unique_lock<std::mutex> trava(FTrava);
            if ((pronto && pronto()) || FAtivos == 0)
                return;
            FSinal.wait_for(trava, std::chrono::milliseconds(40));
        }
    }

private:
    void Faz(TTrabalhadorCopia& w, int i)
    {
        FTarefa(w, i);
        std::lock_guard<std::mutex> trava(FTrava);
        FSinal.notify_all();
    }

    std::function<void(TTrabalhadorCopia&, int)> FTarefa;
    std::function<int(const TTrabalhadorCopia&)> FProxima;
    std::atomic<bool> FParada {false};
    std::mutex FTrava;
    std::condition_variable FSinal;
    int FAtivos;
    std::vector<std::thread> FThreads;
};

// The tables in the order the workers take them. The first worker, whose
// cache holds its pages until its commit (the longest), takes the tables
// whose indexes stay on; the others, which write their pages as they go,
// take those whose indexes go off, so that these are rebuilt after a short
// commit while the first's still runs. Largest first in each list; a worker
// whose list ran out takes from the other. With maiorNoPrimeiro the largest
// table goes to the first worker and the others, largest first, to whichever
// worker is free.
class TFilaTabelas {
public:
    TFilaTabelas(const std::vector<int>& ordem, const std::vector<bool>& semIndices, bool maiorNoPrimeiro)
    {
        for (const int i : ordem) {
            if (maiorNoPrimeiro && FDoPrimeiro < 0)
                FDoPrimeiro = i;
            else
                (semIndices[size_t(i)] && !maiorNoPrimeiro ? FSemIndices : FComIndices).push_back(i);
        }
    }
    int Proxima(const TTrabalhadorCopia& w)
    {
        std::lock_guard<std::mutex> trava(FTrava);
        if (w.Lugar == 0 && FDoPrimeiro >= 0)
            return std::exchange(FDoPrimeiro, -1);
        std::deque<int>& propria = w.Lugar == 0 ? FComIndices : FSemIndices;
        std::deque<int>& fila = !propria.empty() ? propria : (w.Lugar == 0 ? FSemIndices : FComIndices);
        if (fila.empty())
            return -1;
        const int i = fila.front();
        fila.pop_front();
        return i;
    }

private:
    std::mutex FTrava;
    int FDoPrimeiro = -1;
    std::deque<int> FComIndices, FSemIndices;
};

// The text of an error raised on a worker.
QString Texto(const std::exception& e)
{
    const auto* x = dynamic_cast<const Exception*>(&e);
    return x ? x->Message() : QStringLiteral("Erro inesperado: ") + QString::fromLocal8Bit(e.what());
}

// Rows a worker is worth: below that a table goes to a worker already
// attached.
constexpr qint64 LinhasPorTrabalhador = 5000;
constexpr int MaxTrabalhadores = 4;

// Other months in the informant's database from which the indexes stay on
// (measured: about where a rebuild over every month costs what the upkeep of
// the indexes during the copy does).
constexpr qint64 MesesComIndicesLigados = 6;


QString Delete(const QString& tabela) { return QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE MESANO = :MESANO"); }

// The month's rows of the table go and the work table's rows come, in the
// worker's transaction; Lote rows at a time, stopping when another table
// failed. Errors are kept in the table.
void CopiaTabela(TTrabalhadorCopia& w, TTabelaCopia& t, const QString& mesAno, int lote, const std::atomic<bool>& falhou)
{
    try {
        w.Tra.SQL().Execute(Delete(t.Nome), {{QStringLiteral("MESANO"), mesAno}});
    } catch (const Exception& e) {
        t.Erro = e.Message();
        t.Delete = Delete(t.Nome);
        return;
    }
    if (t.Select.isEmpty())
        return;
    try {
        TFBCopiaLinhas copia(w.Temp, *w.Pri.GetConnection(), w.Tra.Transacao());
        copia.Abre(t.Select, t.Insert);
        while (!falhou) {
            const qint64 n = copia.Copia(lote);
            t.Copiadas += n;
            if (n < lote)
                break;
        }
    } catch (const Exception& e) {
        t.Erro = e.Message();
    }
}

}  // namespace

TClaAtuBase::TClaAtuBase(TClaApiFDB& pri, TClaApiFDB& temp) : FPri(pri), FTemp(temp) {}

bool TClaAtuBase::Execute(const QString& aMesAno)
{
    // The workers attach from the start, as many as the machine could keep
    // busy, while the informant's catalogue is read and, on a thread of its
    // own, the work tables are counted.
    const int nMax = Trabalhadores > 0 ? Trabalhadores : std::clamp(QThread::idealThreadCount(), 1, MaxTrabalhadores);
    std::vector<std::unique_ptr<TTrabalhadorCopia>> trabalhadores;
    for (int i = 0; i < nMax; ++i)
        trabalhadores.push_back(std::make_unique<TTrabalhadorCopia>(FPri.GetConnection()->Database(),
                                                                   FTemp.GetConnection()->Database(), i));
    std::future<QHash<QString, qint64>> contagem = std::async(std::launch::async, [this] {
        const QSet<QString> naTemp = FTemp.Tabelas();
        QStringList daExecucao;
        for (const char* t : ArrayOfTabAnexo)
            if (naTemp.contains(QLatin1String(t)))
                daExecucao << QLatin1String(t);
        return FTemp.QtdRecords(daExecucao);
    });
    const QSet<QString> naPri = FPri.Tabelas();
    QStringList anexos;
    for (const char* t : ArrayOfTabAnexo) {
        if (!naPri.contains(QLatin1String(t))) {
            contagem.wait();
            MsgErro(QStringLiteral("Arquivo não encontrado: ") + QLatin1String(t));
            return false;
        }
        anexos << QLatin1String(t);
    }
    const QHash<QString, QStringList> proprios = FPri.IndicesProprios(anexos);
    // A rebuild runs over every month the table holds, the upkeep of an
    // index during the copy only over the run's rows: with a long history in
    // the informant's database the indexes stay on.
    bool reconstroi = false;
    {
        TFBQuery& q = FPri.Query();
        q.Close();
        q.Open(QStringLiteral("SELECT COUNT(DISTINCT MESANO) FROM TBHEADER WHERE MESANO <> :MESANO"),
               {{QStringLiteral("MESANO"), aMesAno}});
        reconstroi = q.Fields(0).AsLargeInt() < MesesComIndicesLigados;
        q.Close();
    }
    const QHash<QString, qint64> qtd = contagem.get();

    std::deque<TTabelaCopia> tabelas;
    qint64 total = 0;
    for (const char* nome : ArrayOfTabAnexo) {
        TTabelaCopia& t = tabelas.emplace_back();
        t.Nome = QLatin1String(nome);
        t.Linhas = qtd.value(t.Nome);
        total += t.Linhas;
    }

    // as many workers as the rows keep busy, each costing a commit; the others
    // detach on a thread of their own during the copy
    const int nTrab = Trabalhadores > 0
                          ? Trabalhadores
                          : int(std::clamp<qint64>((total + LinhasPorTrabalhador - 1) / LinhasPorTrabalhador, 1, nMax));
    std::thread libera([sobra = std::vector<std::unique_ptr<TTrabalhadorCopia>>(
                            std::make_move_iterator(trabalhadores.begin() + nTrab),
                            std::make_move_iterator(trabalhadores.end()))]() mutable { sobra.clear(); });
    trabalhadores.resize(size_t(nTrab));
    const auto liberados = qScopeGuard([&libera] { libera.join(); });

    // Ends every worker's transaction, committed when confirma and rolled
    // back otherwise, and switches the indexes that went off on again, each
    // as soon as the transaction that wrote to its table ended (an index of a
    // table in use does not change), one index at a time on each worker: an
    // index is rebuilt over every month its table holds, and a table's
    // indexes are rebuilt side by side. The errors of the commits go to
    // errosConfirma; those of the indexes are answered.
    QStringList desligadas;
    std::vector<int> tabelaDe;  // of each index that went off
    QStringList errosConfirma;
    bool encerrada = false;
    const auto encerra = [&](bool confirma) {
        encerrada = true;
        std::mutex trava;
        std::condition_variable sinal;
        std::vector<char> encerrado(trabalhadores.size(), 0);
        std::deque<int> pendentes(size_t(desligadas.size()));
        std::iota(pendentes.begin(), pendentes.end(), 0);
        QStringList erros;
        // the next index whose table is free; -1 when none is left
        const auto proximo = [&] {
            std::unique_lock<std::mutex> t(trava);
            for (;;) {
                if (pendentes.empty())
                    return -1;
                for (auto p = pendentes.begin(); p != pendentes.end(); ++p) {
                    const int dono = tabelas[size_t(tabelaDe[size_t(*p)])].Trabalhador;
                    if (dono < 0 || encerrado[size_t(dono)]) {
                        const int i = *p;
                        pendentes.erase(p);
                        return i;
                    }
                }
                sinal.wait(t);
            }
        };
        TEquipe equipe(trabalhadores, [&](TTrabalhadorCopia& w, int lugar) {
            try {
                if (confirma && w.Tra.Transacao().Active())
                    w.Tra.Transacao().Commit();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> t(trava);
                errosConfirma << Texto(e);
            }
            w.Tra.Rollback();
            {
                std::lock_guard<std::mutex> t(trava);
                encerrado[size_t(lugar)] = 1;
            }
            sinal.notify_all();
            for (int i; (i = proximo()) >= 0;) {
                try {
                    w.Pri.AtivaIndice(desligadas[i]);
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> t(trava);
                    erros << Texto(e);
                }
            }
        });
        equipe.Espera();
        return erros;
    };
    // whatever happens the transactions end and the indexes go on again; a
    // failure then shows the database box
    const auto religa = qScopeGuard([&] {
        if (encerrada)
            return;
        for (const QString& e : encerra(false))
            MsgErroDSQL(e);
    });
    std::vector<int> ordem(tabelas.size());
    std::vector<bool> semIndices(tabelas.size(), false);
    {
        for (TTabelaCopia& t : tabelas) {
            if (t.Linhas == 0)
                continue;
            TClaStru stru;
            stru.SetEstruTo(t.Nome);
            QStringList colunas;
            for (const TRecStru& c : stru.Data())
                colunas << c.Nome;
            t.Select = QStringLiteral("SELECT ") + colunas.join(u',') + QStringLiteral(" FROM ") + t.Nome;
            t.Insert = QStringLiteral("INSERT INTO ") + t.Nome + QStringLiteral("( ") + colunas.join(u',')
                       + QStringLiteral(") VALUES (:") + colunas.join(QStringLiteral(",:")) + u')';
        }
        // the largest first, so that the longest table starts at once
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return tabelas[a].Linhas > tabelas[b].Linhas; });

        // Only the tables with many rows are copied with their indexes off:
        // switching an index off and on costs two commits and a rebuild over
        // every month the table holds. All in one transaction: one commit; on
        // again the largest table first.
        QStringList indices;
        std::vector<int> deCada;
        for (const int i : ordem) {
            if (reconstroi && tabelas[size_t(i)].Linhas >= LinhasSemIndices) {
                for (const QString& indice : proprios.value(tabelas[size_t(i)].Nome)) {
                    indices << indice;
                    deCada.push_back(i);
                    semIndices[size_t(i)] = true;
                }
            }
        }
        if (!indices.isEmpty()) {
            TClaTransaction tra(FPri.GetConnection());
            tra.StartTransaction();
            for (const QString& indice : std::as_const(indices))
                tra.SQL().Execute(QStringLiteral(" ALTER INDEX ") + indice + QStringLiteral(" INACTIVE"));
            tra.Commit();
            desligadas = indices;
            tabelaDe = std::move(deCada);
        }
    }

    std::atomic<bool> falhou {false};
    {
        TFilaTabelas fila(ordem, semIndices, !ordem.empty() && tabelas[size_t(ordem[0])].Linhas >= LinhasMaiorNoPrimeiro);
        TEquipe equipe(trabalhadores, [&](TTrabalhadorCopia& w, int i) {
            TTabelaCopia& t = tabelas[size_t(i)];
            t.Trabalhador = w.Lugar;
            try {
                if (!falhou)
                    CopiaTabela(w, t, aMesAno, std::max(1, Lote), falhou);
            } catch (const std::exception& e) {
                t.Erro = Texto(e);
            }
            if (!t.Erro.isEmpty())
                falhou = true;
            t.Pronta = true;
        }, [&fila](const TTrabalhadorCopia& w) { return fila.Proxima(w); });
        // the progress of each table in turn (the copy does not stop halfway: no Cancelar)
        for (const TTabelaCopia& t : tabelas) {
            if (t.Select.isEmpty())
                continue;
            {
                TClaGauge gauge(t.Linhas, QStringLiteral("Tabela: ") + t.Nome, QString());
                gauge.SetVisibleButtonCancelar(false);
                qint64 mostradas = 0;
                equipe.Espera([&] { return t.Pronta.load() || falhou.load(); }, [&] {
                    const qint64 n = t.Copiadas;
                    gauge.Atualiza(int(n - mostradas));
                    mostradas = n;
                });
            }
            if (StatusBar)
                StatusBar(QString());
            Interacao().ProcessaMensagens();
            if (falhou)
                break;
        }
        equipe.Espera();
    }

    for (const TTabelaCopia& t : tabelas) {
        if (t.Erro.isEmpty())
            continue;
        for (auto& w : trabalhadores)
            w->Tra.Rollback();
        if (!t.Delete.isEmpty())
            MsgErroDSQL(t.Erro, t.Delete);
        else
            MsgErro(QStringLiteral("Erro ao gravar a tabela ") + t.Nome + QStringLiteral(" no banco de dados:\r") + t.Erro
                    + QStringLiteral("\r\rOs anexos do mês ficaram como estavam. Gere os anexos do mês novamente."));
        return false;
    }
    // every table went through: the transactions are committed, each on its
    // own thread (a commit writes the pages of its transaction)
    const QStringList errosIndices = encerra(true);
    const bool gravou = errosConfirma.isEmpty();
    if (!gravou)
        MsgErro(QStringLiteral("Erro ao gravar os anexos no banco de dados:\r") + errosConfirma.first()
                + QStringLiteral("\r\rOs anexos do mês ficaram incompletos. Gere os anexos do mês novamente."));
    for (const QString& e : errosIndices)
        MsgErroDSQL(e);
    return gravou;
}
