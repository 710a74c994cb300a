#include "QNClaAtuBase.h"

#include "QNClaGauge.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"
#include "TErroBanco.h"
#include "TFBCopiaLinhas.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <numeric>
#include <optional>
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

// One table of the copy, shared by the calling thread and the writer.
struct TTabelaCopia {
    QString Nome;
    QString Select;  // empty when the work table has no row
    QStringList Colunas;
    qint64 Linhas = 0;
    std::atomic<qint64> Copiadas {0};
    std::atomic<bool> Pronta {false};
};

// How the copy failed, written by the writer before it ends.
struct TFalhaCopia {
    QString Erro;    // empty: no failure
    QString Tabela;  // the table being written; empty: the commit
    QString Delete;  // the failing DELETE; empty when another statement failed
};

// The text of an error raised on a thread: an engine error as the clerk
// reads it, its Portuguese sentence first.
QString Texto(const std::exception& e)
{
    if (!dynamic_cast<const Exception*>(&e))
        return QStringLiteral("Erro inesperado: ") + QString::fromLocal8Bit(e.what());
    return ErroBanco(e).Texto();
}

// Pages of the writer's own cache: the pages it fills stay in memory until
// the commit writes them once.
constexpr unsigned PaginasCacheGravador = 8192;

// Other months in the informant's database from which the indexes stay on
// (measured: about where a rebuild over every month costs what the upkeep of
// the indexes during the copy does).
constexpr qint64 MesesComIndicesLigados = 6;

QString Delete(const QString& tabela) { return QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE MESANO = :MESANO"); }

// f runs as a stage of the tasks kit; the calling thread waits in Espera,
// letting the windows process their messages; aCada runs at every look, and
// f may call Avisa to have one at once.
class TNoFundo {
public:
    explicit TNoFundo(std::function<void(TNoFundo&)> f)
    {
        FTarefa.Inicia([this, f = std::move(f)] {
            const auto fim = qScopeGuard([this] {
                std::lock_guard<std::mutex> trava(FTrava);
                FFim = true;
                FSinal.notify_all();
            });
            f(*this);
        });
    }
    ~TNoFundo() { FTarefa.Espera(); }
    void Avisa()
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FAviso = true;
        FSinal.notify_all();
    }
    // Until pronto() holds or f ended.
    void Espera(const std::function<bool()>& pronto = {}, const std::function<void()>& aCada = {})
    {
        for (;;) {
            if (aCada)
                aCada();
            Interacao().ProcessaMensagens();
            std::unique_lock<std::mutex> trava(FTrava);
            if ((pronto && pronto()) || FFim)
                return;
            FSinal.wait_for(trava, std::chrono::milliseconds(40), [this] { return FAviso || FFim; });
            FAviso = false;
        }
    }

private:
    std::mutex FTrava;
    std::condition_variable FSinal;
    bool FFim = false, FAviso = false;
    TGrupoTarefas FTarefa;  // last: it ends before the rest goes
};

// The writer: on its own attachment to the informant's database, one
// transaction deletes the month's rows of every table and copies the work
// tables' rows, Lote rows between two reports of progress, and is committed
// once. Any error rolls it back and is kept in falha.
void Grava(TFBConexao& pri, TFBConexao& temp, std::deque<TTabelaCopia>& tabelas, const QString& mesAno, int lote,
           TFalhaCopia& falha, TNoFundo& fundo)
{
    TClaTransaction tra(&pri);
    tra.Transacao().SetSemDesfazer(true);  // no undo log: memory stays flat; a rollback still undoes all
    TTabelaCopia* atual = nullptr;
    try {
        tra.StartTransaction();
        for (TTabelaCopia& t : tabelas) {
            atual = &t;
            const QString apaga = Delete(t.Nome);
            try {
                tra.SQL().Execute(apaga, {{QStringLiteral("MESANO"), mesAno}});
            } catch (const Exception&) {
                falha.Delete = apaga;
                throw;
            }
            if (!t.Select.isEmpty()) {
                TFBCopiaLinhas copia(temp, pri, tra.Transacao());
                copia.Abre(t.Select, t.Nome, t.Colunas);
                for (qint64 n = lote; n == lote;) {
                    n = copia.Copia(lote);
                    t.Copiadas += n;
                    fundo.Avisa();
                }
            }
            t.Pronta = true;
            fundo.Avisa();
        }
        atual = nullptr;
        tra.Commit();
    } catch (const std::exception& e) {
        falha.Erro = Texto(e);
        falha.Tabela = atual ? atual->Nome : QString();
        tra.Rollback();
    }
}

// ReligaIndices with its error as the clerk reads it, or empty.
QString Religa(const std::vector<TClaApiFDB*>& bancos, const QStringList& indices, std::atomic<int>& feitos)
{
    const std::exception_ptr erro = ReligaIndices(bancos, indices, feitos);
    if (!erro)
        return QString();
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return Texto(e);
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

// Runs religa in the background under a window counting the indexes
// switched on (the rebuild does not stop halfway: no Cancelar).
QString ReligaComProgresso(const QStringList& indices,
                           const std::function<QString(std::atomic<int>&)>& religa)
{
    QString erro;
    std::atomic<int> feitos {0};
    TClaGauge gauge(indices.size(), QStringLiteral("Religando os índices das tabelas dos anexos"),
                    QStringLiteral("Aguarde ..."));
    gauge.SetVisibleButtonCancelar(false);
    int mostrados = 0;
    const auto mostra = [&] {
        const int n = feitos;
        gauge.Atualiza(n - mostrados);
        mostrados = n;
    };
    TNoFundo([&](TNoFundo&) { erro = religa(feitos); }).Espera({}, mostra);
    mostra();
    return erro;
}

}  // namespace

TClaAtuBase::TClaAtuBase(TClaApiFDB& pri, TClaApiFDB& temp) : FPri(pri), FTemp(temp) {}

bool TClaAtuBase::Execute(const QString& aMesAno)
{
    // The writer's attachment to the informant's and the reading's to the
    // work database are made from the start, while the informant's catalogue
    // is read and, on a thread of its own, the work tables are counted.
    TClaApiFDB escrita;
    escrita.GetConnection()->SetDatabase(FPri.GetConnection()->Database());
    escrita.GetConnection()->SetPaginasCache(PaginasCacheGravador);
    TFBConexao leitura;
    std::vector<std::unique_ptr<TClaApiFDB>> religadores;  // attached during the copy
    leitura.SetDatabase(FTemp.GetConnection()->Database());
    // declared after the connections: its stages end before they go
    TGrupoTarefas anexos;
    const auto conecta = [&anexos](TFBConexao* c) {
        anexos.Inicia([c] {
            try {
                c->Connect();
            } catch (const std::exception&) {
                // tried again, and reported, by the first statement
            }
        });
    };
    for (TFBConexao* c : {escrita.GetConnection(), &leitura})
        conecta(c);
    std::future<QHash<QString, qint64>> contagem = anexos.Inicia([this] {
        const QSet<QString> naTemp = FTemp.Tabelas();
        QStringList daExecucao;
        for (const char* t : ArrayOfTabAnexo)
            if (naTemp.contains(QLatin1String(t)))
                daExecucao << QLatin1String(t);
        return FTemp.QtdRecords(daExecucao);
    });
    const QSet<QString> naPri = FPri.Tabelas();
    QStringList anexosPri;
    for (const char* t : ArrayOfTabAnexo) {
        if (!naPri.contains(QLatin1String(t))) {
            contagem.wait();
            MsgErro(QStringLiteral("Arquivo não encontrado: ") + QLatin1String(t));
            return false;
        }
        anexosPri << QLatin1String(t);
    }
    const QHash<QString, QStringList> proprios = FPri.IndicesProprios(anexosPri);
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
    for (const char* nome : ArrayOfTabAnexo) {
        TTabelaCopia& t = tabelas.emplace_back();
        t.Nome = QLatin1String(nome);
        t.Linhas = qtd.value(t.Nome);
        if (t.Linhas == 0)
            continue;
        TClaStru stru;
        stru.SetEstruTo(t.Nome);
        for (const TRecStru& c : stru.Data())
            t.Colunas << c.Nome;
        t.Select = QStringLiteral("SELECT ") + t.Colunas.join(u',') + QStringLiteral(" FROM ") + t.Nome;
    }

    // Only the tables with many rows are copied with their indexes off:
    // switching an index off and on costs two commits and a rebuild over
    // every month the table holds. All in one transaction of their own,
    // committed before the copy; on again the largest table first.
    QStringList desligados;
    if (reconstroi) {
        std::vector<int> ordem(tabelas.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return tabelas[a].Linhas > tabelas[b].Linhas; });
        QStringList indices;
        for (const int i : ordem)
            if (tabelas[size_t(i)].Linhas >= LinhasSemIndices)
                indices << proprios.value(tabelas[size_t(i)].Nome);
        if (!indices.isEmpty()) {
            TClaTransaction tra(FPri.GetConnection());
            tra.StartTransaction();
            for (const QString& indice : std::as_const(indices))
                tra.SQL().Execute(QStringLiteral(" ALTER INDEX ") + indice + QStringLiteral(" INACTIVE"));
            tra.Commit();
            desligados = indices;
        }
    }

    anexos.Espera();
    // attachments for the rebuild, made meanwhile
    if (!desligados.isEmpty()) {
        for (int i = 0; i < ReligadoresExtras; ++i) {
            TClaApiFDB& r = *religadores.emplace_back(NovoReligador(FPri.GetConnection()->Database()));
            conecta(r.GetConnection());
        }
    }
    TFalhaCopia falha;
    {
        TNoFundo gravador([&](TNoFundo& fundo) {
            Grava(*escrita.GetConnection(), leitura, tabelas, aMesAno, std::max(1, Lote), falha, fundo);
        });
        // the progress of each table in turn (the copy does not stop halfway: no Cancelar)
        bool interrompida = false;
        for (const TTabelaCopia& t : tabelas) {
            if (t.Select.isEmpty())
                continue;
            {
                TClaGauge gauge(t.Linhas, QStringLiteral("Tabela: ") + t.Nome, QString());
                gauge.SetVisibleButtonCancelar(false);
                qint64 mostradas = 0;
                gravador.Espera([&] { return t.Pronta.load(); }, [&] {
                    const qint64 n = t.Copiadas;
                    gauge.Atualiza(int(n - mostradas));
                    mostradas = n;
                });
            }
            if (StatusBar)
                StatusBar(QString());
            Interacao().ProcessaMensagens();
            if (!t.Pronta) {
                interrompida = true;
                break;
            }
        }
        // every row is in: what is left is the commit writing the pages it held
        std::optional<TClaGauge> confirmacao;
        if (!interrompida) {
            confirmacao.emplace(0, QStringLiteral("Gravando os anexos no banco de dados"),
                                QStringLiteral("Confirmando a gravação ..."));
            confirmacao->SetVisibleButtonCancelar(false);
        }
        gravador.Espera();
    }
    leitura.Disconnect();
    anexos.Espera();

    // Indexes that cannot go on now are left to the next opening of the
    // informant, which switches on every index it finds off.
    const QString religaDepois =
        QStringLiteral("\r\rOs índices de algumas tabelas ficaram desligados e serão religados na próxima abertura do "
                       "informante.");
    if (falha.Erro.isEmpty()) {
        // every table went through: the indexes go on again side by side
        // when the disk has room, else one at a time on the writer's
        // attachment
        QString erro;
        if (!desligados.isEmpty()) {
            std::vector<TClaApiFDB*> bancos {&escrita};
            if (TemFolgaParaReligar(FPri.GetConnection()->Database()))
                for (auto& r : religadores)
                    bancos.push_back(r.get());
            erro = ReligaComProgresso(desligados, [&](std::atomic<int>& feitos) { return Religa(bancos, desligados, feitos); });
        }
        if (!erro.isEmpty())
            MsgErroDSQL(erro + religaDepois);
        return true;
    }

    // The month stayed as it was. The writer lets go of what it held; the
    // indexes go on again one at a time on one attachment, up to the first
    // that fails (a disk still full).
    escrita.Close();
    QString erroIndices;
    if (!desligados.isEmpty())
        erroIndices = ReligaComProgresso(desligados, [&](std::atomic<int>& feitos) {
            return Religa({religadores.front().get()}, desligados, feitos);
        });
    const QString ficou = QStringLiteral("\r\rOs anexos do mês ficaram como estavam. Gere os anexos do mês novamente.")
                          + (erroIndices.isEmpty() ? QString() : religaDepois);
    if (!falha.Delete.isEmpty())
        MsgErroDSQL(falha.Erro + ficou, falha.Delete);
    else if (!falha.Tabela.isEmpty())
        MsgErro(QStringLiteral("Erro ao gravar a tabela ") + falha.Tabela + QStringLiteral(" no banco de dados:\r") + falha.Erro
                + ficou);
    else
        MsgErro(QStringLiteral("Erro ao gravar os anexos no banco de dados:\r") + falha.Erro + ficou);
    return false;
}
