/*
 * Runs one month's annex generation end to end and maps each way it ends to a TResultadoGeracao.
 * Executa checks the month, waits for an earlier run's background work, holds the cancel flag and
 * guarantees cleanup. Roda creates the work database, takes the server's operations and tables,
 * runs the stock calculation, generates the ad-valorem and monophasic families through GeraAnexos,
 * copies the result into the informant's database, and ends in FinalizaMes with files, receipt and
 * archive. A failing step returns at once; scope guards release the read-ahead, prepared tables,
 * client list and work file on every path.
 */
#include "QNGeracao.h"

#include "QNCatalogoAnexos.h"
#include "QNClaAtuBase.h"
#include "QNClaGauge.h"
#include "QNClaMat.h"
#include "QNClaNF.h"
#include "QNClaPath.h"
#include "QNGerarA0.h"
#include "QNGeradorAnexo.h"
#include "QNInteracao.h"
#include "QNMemoria.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "QNUtil.h"
#include "TClaApiFDB.h"
#include "TPacoteMes.h"

#include <QFile>
#include <QScopeGuard>

namespace {

// The product families by the month's place against 05/2023.
struct TFamiliasMes {
    int Comparacao;  // CompararMesAno(month, "052023")
    const char* ProdutosA;
    const char* ProdutosM;
};

// Before 05/2023 every product is ad-valorem; in 05/2023 DSL, DSM and GPN are monophasic; after
// it, the gasoline group moves there too.
const TFamiliasMes FamiliasPorMes[] = {
    {-1, "DSL,DSM,S10,GSL,GSP,GSV,GLP,OCB,QAV,QRS,GPN", ""},
    {0, "OCB,QAV,QRS,GSL,GSP,GSV", "DSL,DSM,GPN"},
    {1, "OCB,QAV,QRS", "DSL,DSM,GPN,GSL,GSP,GSV"},
};

// Empty entries are skipped, so "" gives an empty list and that family is not run.
QStringList Lista(const char* produtos) { return QString::fromLatin1(produtos).split(u',', Qt::SkipEmptyParts); }

// A large file deleted without waiting: out of the way at once under a name
// of its own (which the next one takes over), removed in the background.
void ExcluiEmFundo(const QString& arquivo)
{
    const QString fora = arquivo + QStringLiteral(".excluido");
    if (!QFile::exists(arquivo))
        return;
    // When the rename fails, a leftover .excluido is removed and the rename is tried again; if
    // that fails too, the file is removed in place.
    if (!QFile::rename(arquivo, fora) && !(QFile::remove(fora) && QFile::rename(arquivo, fora))) {
        QFile::remove(arquivo);
        return;
    }
    // The removal runs in the background; EsperaArremates at the next run's start waits for it.
    Arremata([fora] { QFile::remove(fora); });
}

// The work tables the runners of the month's families write, in the order of
// the annexes: the headers, then the ad-valorem and the monophasic tables.
QStringList TabelasDasFamilias(const TGerarVar& g)
{
    QStringList tabelas {QLatin1String(TabelaCabecalhoAnexos)};
    // An annex adds its section tables only when generated and its family has products this month,
    // e.g. no monophasic tables before 05/2023.
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        if (a.Gerado && !(a.Familia == TFamiliaAnexo::AdValorem ? g.ProdutosA : g.ProdutosM).isEmpty())
            for (const char* t : a.Secoes())
                tabelas << QLatin1String(t);
    return tabelas;
}

} // namespace

void ProdutosDoMes(const QString& mesAno, QStringList& produtosA, QStringList& produtosM)
{
    const int c = CompararMesAno(mesAno, QStringLiteral("052023"));
    // A comparison with no matching row leaves both lists as the caller passed them.
    for (const TFamiliasMes& f : FamiliasPorMes) {
        if (f.Comparacao == c) {
            produtosA = Lista(f.ProdutosA);
            produtosM = Lista(f.ProdutosM);
        }
    }
}

TGeracaoAnexos::TGeracaoAnexos(const TParamGeracao& param) : FParam(param)
{
    // Every empty step is filled, so Roda can dereference each member without a check.
    CompletaEtapas(FParam.Etapas);
    // Each status text then reaches the caller's callback through ChamaNaThreadDaInterface,
    // whatever thread the run calls it from.
    if (const TBarraStatus status = FParam.StatusBar)
        FParam.StatusBar = [status](const QString& texto) { ChamaNaThreadDaInterface([&] { status(texto); }); };
}

TGeracaoAnexos::~TGeracaoAnexos() = default;

QString TGeracaoAnexos::ArquivoTemp() const
{
    return FParam.ArquivoTemp.isEmpty() ? TClaPath::GetTemp() + QStringLiteral("quarntempctb.fdb") : FParam.ArquivoTemp;
}

// A clock in Relogio replaces Now for the start time and the time spent.
TDateTime TGeracaoAnexos::Agora() const { return FParam.Relogio ? FParam.Relogio() : Now(); }

bool TGeracaoAnexos::FechaJanela(TResultadoGeracao r)
{
    // True only for these six results; the error results, such as a server refusal or a failed
    // copy, answer false.
    switch (r) {
    case TResultadoGeracao::EstoqueNegativo:
    case TResultadoGeracao::SemAnexos:
    case TResultadoGeracao::Cancelado:
    case TResultadoGeracao::ArquivosRecusados:
    case TResultadoGeracao::PacoteRecusado:
    case TResultadoGeracao::Gerado: return true;
    default: return false;
    }
}

TResultadoGeracao TGeracaoAnexos::Executa()
{
    // An invalid month returns before anything is opened, so nothing needs cleaning up.
    if (!ValidaMesAno(FParam.MesAno))
        return TResultadoGeracao::MesInvalido;
    // what an earlier run left to finish in the background (its work file)
    EsperaArremates();
    // A cancel confirmed in any window of the run holds until the run ends.
    VarGlobal.IsCancelado = false;
    TRetemCancelamento retem;
    bool excluiTemp = false;
    // Runs on every exit from Roda, exceptions included: the work database is closed before its
    // file may be deleted.
    const auto fim = qScopeGuard([this, &excluiTemp] {
        FParam.BancoTemp->Close();
        if (excluiTemp)
            ExcluiEmFundo(ArquivoTemp());
        // what the run's threads freed goes back to the system
        Arremata(DevolveMemoria);
    });
    const TResultadoGeracao r = Roda();
    // The work file is kept after error results such as ErroCopia or ExecutorRecusou, and deleted
    // after a cancel, refused files or package, or success.
    excluiTemp = r == TResultadoGeracao::Cancelado || r == TResultadoGeracao::ArquivosRecusados
                 || r == TResultadoGeracao::PacoteRecusado || r == TResultadoGeracao::Gerado;
    return r;
}

TResultadoGeracao TGeracaoAnexos::Roda()
{
    const QString mes = Trim(FParam.MesAno);
    // A fresh context for each run, so nothing carries over from an earlier run.
    FCtx = std::make_unique<TContextoGeracao>(*FParam.Banco, *FParam.BancoTemp);
    TContextoGeracao& ctx = *FCtx;
    ctx.GST = FParam.BancoTab;
    ctx.Informante = FParam.Informante;
    ctx.StatusBar = FParam.StatusBar;
    ctx.GerarVar.MesAno = mes;
    // the month's invoices, read meanwhile for the ad-valorem runner
    ctx.NFAntecipadas = std::make_unique<TNotasNFAntecipadas>(ctx.Pri.GetConnection()->Database(), mes);
    const auto soltaNF = qScopeGuard([&ctx] { ctx.NFAntecipadas.reset(); });

    // making the work database may take a while on a busy disk
    ctx.Status(QStringLiteral("Criando banco de dados temporário ..."));
    ExcluiPacoteMes(mes);
    TClaPath::GetGerados();
    const bool criado = CriaBancoAnexos(ArquivoTemp(), FParam.StatusBar, &ctx.Temp);
    ctx.Status(QString());
    if (!criado) {
        MsgInformacao(QStringLiteral("Erro na criação do banco de dados temporário.\r\r"
                                     "A geração dos anexos será encerrada."));
        return TResultadoGeracao::ErroBancoTemporario;
    }
    // Taken after the work database exists, so its creation is not counted in the time shown at
    // the end.
    FInicio = Agora();
    ChamaNaThreadDaInterface([this] { VarGlobal.TimeInicial = FInicio; });

    PeriodoMesAno(mes, ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);

    IEtapasServidor& servidor = *FParam.Etapas.Servidor;
    if (!servidor.ReceberOperacoesClientes(ctx))
        return TResultadoGeracao::ServidorRecusou;
    // Copied to the globals on the interface thread; the generation date is the server's date, not
    // the local clock.
    ChamaNaThreadDaInterface([&ctx] {
        VarGlobal.DTServidor = ctx.DTServidor;
        VarGlobal.HoraServidor = ctx.HoraServidor;
        VarGlobal.DTGeracao = ctx.DTServidor;
    });
    ctx.Status(QStringLiteral("Atualizando tabelas ..."));
    if (!servidor.ImportaTabelas(ctx))
        return TResultadoGeracao::TabelasRecusadas;
    ctx.Status(QString());

    ProdutosDoMes(mes, ctx.GerarVar.ProdutosA, ctx.GerarVar.ProdutosM);
    ctx.ClaMat = std::make_unique<TClaMat>(ctx);
    ctx.ClaMat->Execute(mes);
    // Negative stock stops the run before any annex is written, releasing ClaMat first.
    if (ctx.ClaMat->EstoqueNegativo()) {
        ctx.ClaMat.reset();
        return TResultadoGeracao::EstoqueNegativo;
    }
    ctx.ClaID.Clear();

    // Only ELimiteIdentificador is turned into a result here; other exceptions reach the caller,
    // still passing through the guards.
    try {
        if (const auto parada = GeraAnexos())
            return *parada;
    } catch (const ELimiteIdentificador& e) {
        MsgErro(e.Message());
        return TResultadoGeracao::LimiteIdentificador;
    }
    ctx.ClaMat.reset();

    // No header row means no annex was written, for instance when the no-movement annex was
    // declined.
    if (ctx.Temp.GetQtdRecord(QStringLiteral("TBHEADER")) == 0)
        return TResultadoGeracao::SemAnexos;
    ctx.Status(QString());
    // Checked only here because a cancelled runner stops early and still answers true.
    if (ctx.Cancelado())
        return TResultadoGeracao::Cancelado;

    bool copiado = false;
    {
        Ampulheta(true);
        const auto desliga = qScopeGuard([] { Ampulheta(false); });
        ctx.Status(QStringLiteral("Atualizando base de dados ..."));
        TClaAtuBase atualiza(ctx.Pri, ctx.Temp);
        atualiza.StatusBar = ctx.StatusBar;
        copiado = atualiza.Execute(mes);
        ctx.Status(QString());
    }
    if (!copiado)
        return TResultadoGeracao::ErroCopia;
    return FinalizaMes();
}

// The annexes of the month into the work database; a result when the run
// stops there.
std::optional<TResultadoGeracao> TGeracaoAnexos::GeraAnexos()
{
    TContextoGeracao& ctx = *FCtx;
    if (!ctx.ClaMat->ExisteMov()) {
        if (MsgConfirma(QStringLiteral("Não existe entrada ou saída para este período.\r\r"
                                       "Deseja gerar Anexo Sem Movimento?"))) {
            TClaGerarA0 a0(ctx);
            a0.GerarAnexo0(ctx.Informante.UF);
            a0.GerarAnexoSemMov(false);
        }
        // Without movement the family runners are skipped, whatever the answer.
        return std::nullopt;
    }
    // the writers' tables get ready meanwhile on the work database
    TTabelasPreparadas tabelas(ctx.Temp.GetConnection(), TabelasDasFamilias(ctx.GerarVar));
    ctx.TabelasPreparadas = &tabelas;
    const auto solta = qScopeGuard([&ctx] { ctx.TabelasPreparadas = nullptr; });
    // Read once for both families and dropped when GeraAnexos returns, whatever the path.
    ctx.GerarVar.ListaForCli = std::make_unique<TListaForCli>(ctx.Pri);
    const auto libera = qScopeGuard([&ctx] { ctx.GerarVar.ListaForCli.reset(); });
    // a refusal is the last word of the run
    if (!ctx.GerarVar.ProdutosA.isEmpty() && !ExecutaFamilia(QStringLiteral("A"), *FParam.Etapas.AnexosA))
        return TResultadoGeracao::ExecutorRecusou;
    if (!ctx.GerarVar.ProdutosM.isEmpty() && !ExecutaFamilia(QStringLiteral("M"), *FParam.Etapas.AnexosM))
        return TResultadoGeracao::ExecutorRecusou;
    return std::nullopt;
}

bool TGeracaoAnexos::ExecutaFamilia(const QString& familia, IExecutorAnexos& executor)
{
    // GerarVar is reset for each family before its runner starts.
    InicializarVariaveis(FCtx->GerarVar, familia, FCtx->GerarVar.MesAno);
    return executor.Execute(*FCtx);
}

TResultadoGeracao TGeracaoAnexos::FinalizaMes()
{
    TContextoGeracao& ctx = *FCtx;
    IEtapasArquivos& arquivos = *FParam.Etapas.Arquivos;
    ctx.Status(QStringLiteral("Preparando arquivos. Aguarde ..."));
    // The receipt is made only after the files; a false from either counts as Cancelado when a
    // cancel was confirmed, otherwise as ArquivosRecusados.
    if (!arquivos.GeraArquivos(ctx) || !arquivos.GerarRecibo(ctx))
        return ctx.Cancelado() ? TResultadoGeracao::Cancelado : TResultadoGeracao::ArquivosRecusados;
    const bool pacote = arquivos.ZipArquivosGerados(ctx);
    // Destination files are removed only once the archive exists; without it they stay on disk.
    if (pacote)
        ExcluiArquivosDestinos();
    ctx.Status(QString());
    // Stock warnings appear even when the archive failed, before its error box.
    arquivos.AvisarVariacaoEstoque(ctx);
    // a month without its archive cannot be sent: no success box
    if (!pacote) {
        MsgErro(QStringLiteral("Os anexos foram gravados, mas o pacote do mês não pôde ser criado.\r\r"
                               "Gere os anexos deste mês novamente antes de transmiti-los."));
        return TResultadoGeracao::PacoteRecusado;
    }
    MsgInformacao(QStringLiteral("Anexos gerados com sucesso: ") + ctx.ClaID.GetStrID() + u'\r' + u'\r'
                  + GetTempoGasto(FInicio, Agora()));
    return TResultadoGeracao::Gerado;
}

