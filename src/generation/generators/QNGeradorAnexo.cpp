/*
 * Inserts annex rows into the work database and supplies the helpers the generators build on. A
 * generator opens a TInstanciaAnexo, fills rows through the TGravadorQuadro that Quadro keeps per
 * table, and Grava hands each row to the generator's TEscritorLinhas. Rows are collected in
 * batches and queued under a mutex, and a worker thread posts them in order. When the instance
 * ends, its destructor waits through Espera for every row, then commits or rolls back.
 * TTabelasPreparadas opens and prepares tables on a thread of its own, and a writer borrows a
 * table from it and gives it back when the writer goes.
 */
#include "QNGeradorAnexo.h"

#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace {

// The default value comes from the column's type code: "C" gives empty text, "N" and "I" give 0,
// "D" gives the first day of year 1, and any other code gives an empty TValor.
TValor Padrao(const TRecStru& coluna)
{
    if (coluna.Tipo == QLatin1String("C"))
        return TValor(QString());
    if (coluna.Tipo == QLatin1String("N") || coluna.Tipo == QLatin1String("I"))
        return TValor(0);
    if (coluna.Tipo == QLatin1String("D"))
        return TValor(QDate(1, 1, 1));
    return TValor();
}

} // namespace

// ---------------------------------------------------------------- writer thread

struct TEscritorLinhas::TDados {
    using TLote = std::vector<std::pair<TFBTabela*, TFBTabela::TLinha>>;
    TLote Montando;  // the generator's, not yet handed over
    std::mutex Trava;
    // Chegou wakes the worker when a batch is queued or Fim is set; Andou wakes producers and
    // Espera when the worker takes a batch or the queue runs empty.
    std::condition_variable Chegou, Andou;
    std::deque<TLote> Fila;
    std::vector<TLote> Livres;  // emptied batches, kept for their room
    // Set while the worker posts a batch outside the lock, so an empty queue alone does not mean
    // the rows are in.
    bool Ocupado = false;
    bool Fim = false;
    std::atomic<bool> Ocioso {false};  // the thread waits for rows
    // The first insertion error, held until Espera rethrows and clears it.
    std::exception_ptr Erro;
    bool Iniciada = false;  // the thread runs (started with the first rows)
    TGrupoTarefas Linha;
};

namespace {

// rows handed over together (while the thread is idle: at least TamOcioso,
// so that a generator slower than the engine does not pay a hand-over a
// row), and batches waiting at most (the generator waits beyond)
constexpr size_t TamLote = 64, TamOcioso = 8, MaxFila = 32;

} // namespace

// No thread starts here; Entrega starts it with the first batch, so a writer that never queues a
// batch never starts one.
TEscritorLinhas::TEscritorLinhas() : F(std::make_unique<TDados>()) {}

TEscritorLinhas::~TEscritorLinhas()
{
    // A destructor must not throw, so a pending insertion error is swallowed here.
    try {
        Espera();
    } catch (...) {
    }
    if (!F->Iniciada)
        return;
    {
        std::lock_guard<std::mutex> t(F->Trava);
        // Fim is set under the lock, and Trabalha returns only after the queue has been drained.
        F->Fim = true;
    }
    F->Chegou.notify_one();
    F->Linha.Espera();
}

void TEscritorLinhas::Envia(TFBTabela& tabela, TFBTabela::TLinha linha)
{
    F->Montando.emplace_back(&tabela, std::move(linha));
    // an idle thread gets the rows early: an instance's rows go in while
    // the generator builds the next ones
    const bool ocioso = F->Ocioso.load(std::memory_order_relaxed);
    // While the worker is idle, 8 rows are enough to hand over a batch; while it is busy, the
    // batch waits for 64.
    if (F->Montando.size() >= (ocioso ? TamOcioso : TamLote))
        Entrega();
}

void TEscritorLinhas::Entrega()
{
    if (F->Montando.empty())
        return;
    std::unique_lock<std::mutex> t(F->Trava);
    // The thread starts under the lock, so two callers cannot both start it.
    if (!F->Iniciada) {
        F->Linha.Inicia([this] { Trabalha(); });
        F->Iniciada = true;
    }
    // Back-pressure: the generator blocks while 32 batches are queued, until the worker takes one.
    F->Andou.wait(t, [this] { return F->Fila.size() < MaxFila; });
    F->Fila.push_back(std::move(F->Montando));
    // An emptied batch is reused for its capacity; otherwise a new one is reserved for 64 rows.
    if (F->Livres.empty()) {
        F->Montando = {};
        F->Montando.reserve(TamLote);
    } else {
        F->Montando = std::move(F->Livres.back());
        F->Livres.pop_back();
    }
    t.unlock();
    F->Chegou.notify_one();
}

void TEscritorLinhas::Espera()
{
    std::unique_lock<std::mutex> t(F->Trava);
    if (F->Fila.empty() && !F->Ocupado) {
        // the thread has caught up: the last rows go in from here, in order,
        // without waking it
        TDados::TLote lote = std::move(F->Montando);
        F->Montando = {};
        // After an error the remaining rows are dropped, not inserted.
        if (!F->Erro) {
            t.unlock();
            std::exception_ptr erro = Insere(lote);
            t.lock();
            F->Erro = erro;
        }
    } else {
        // The partial batch is queued, and the wait lasts until the worker has emptied the queue
        // and finished its current batch.
        t.unlock();
        Entrega();
        t.lock();
        F->Andou.wait(t, [this] { return F->Fila.empty() && !F->Ocupado; });
    }
    // The error is cleared as it is raised, so a later Espera does not raise it again.
    if (F->Erro)
        std::rethrow_exception(std::exchange(F->Erro, nullptr));
}

std::exception_ptr TEscritorLinhas::Insere(const std::vector<std::pair<TFBTabela*, TFBTabela::TLinha>>& lote)
{
    // The rows after a failing row are not inserted. The error is returned rather than thrown, so
    // the caller can store it under the lock.
    for (const auto& [tabela, linha] : lote) {
        try {
            tabela->PostLinha(linha);
        } catch (...) {
            return std::current_exception();
        }
    }
    return nullptr;
}

void TEscritorLinhas::Trabalha()
{
    std::unique_lock<std::mutex> t(F->Trava);
    for (;;) {
        // Ocioso is true only when the worker is about to sleep with nothing queued; Envia reads
        // it without the lock, as a hint.
        F->Ocioso = F->Fila.empty();
        F->Chegou.wait(t, [this] { return F->Fim || !F->Fila.empty(); });
        F->Ocioso = false;
        // Being woken with an empty queue can only mean that Fim is set.
        if (F->Fila.empty())
            return;
        TDados::TLote lote = std::move(F->Fila.front());
        F->Fila.pop_front();
        // Once an error is stored, later batches are still taken off the queue but skipped, so
        // producers blocked on a full queue go on.
        const bool pula = F->Erro != nullptr;
        F->Ocupado = true;
        t.unlock();
        F->Andou.notify_all();
        std::exception_ptr erro = pula ? nullptr : Insere(lote);
        lote.clear();
        t.lock();
        // At most MaxFila + 1 emptied batches are kept for reuse; the others are freed.
        if (F->Livres.size() <= MaxFila)
            F->Livres.push_back(std::move(lote));
        F->Ocupado = false;
        // Only the first error is kept.
        if (erro && !F->Erro)
            F->Erro = erro;
        if (F->Fila.empty())
            F->Andou.notify_all();
    }
}

// ---------------------------------------------------------------- tables prepared ahead

struct TTabelasPreparadas::TDados {
    struct TItem {
        QString Nome;
        std::unique_ptr<TFBTabela> Tabela;  // none while lent
        QStringList Colunas;                // of the column list, set by every row
        bool Pronta = false;
    };
    std::vector<TItem> Itens;  // in the order of preparation
    std::mutex Trava;
    std::condition_variable Andou;
    size_t Feitos = 0;  // items the thread is done with
    TGrupoTarefas Linha;
};

TTabelasPreparadas::TTabelasPreparadas(TFBConexao* conexao, const QStringList& tabelas)
    : F(std::make_unique<TDados>())
{
    // made here: a table joins its connection's list on this thread
    for (const QString& nome : tabelas) {
        TClaStru stru;
        stru.SetEstruTo(nome);
        TDados::TItem item;
        item.Nome = nome;
        item.Tabela = std::make_unique<TFBTabela>(conexao);
        item.Tabela->SetTableName(nome);
        for (const TRecStru& c : stru.Data())
            item.Colunas << c.Nome;
        F->Itens.push_back(std::move(item));
    }
    // The thread starts only after every item is built, so Itens does not change while the thread
    // walks it.
    F->Linha.Inicia([this](std::stop_token st) { Trabalha(st); });
}

TTabelasPreparadas::~TTabelasPreparadas() { F->Linha.Termina(); }

void TTabelasPreparadas::Trabalha(std::stop_token st)
{
    // A stop request is seen only between tables; a table being prepared finishes first.
    for (size_t i = 0; i < F->Itens.size() && !st.stop_requested(); ++i) {
        TDados::TItem& item = F->Itens[i];
        bool pronta = false;
        try {
            TFBTabela& t = *item.Tabela;
            t.Open();
            // Only the fields in the column list are marked as assigned, so the INSERT that is
            // prepared covers exactly the columns each row sets.
            std::vector<bool> atribuidos(size_t(t.FieldCount()), false);
            for (const QString& c : item.Colunas)
                atribuidos[size_t(t.FieldByName(c).Index())] = true;
            t.PreparaInsercao(atribuidos);
            pronta = true;
        } catch (...) {
        }
        std::lock_guard<std::mutex> trava(F->Trava);
        item.Pronta = pronta;
        // Feitos = i + 1 releases each Empresta call waiting on item i.
        F->Feitos = i + 1;
        F->Andou.notify_all();
    }
    // After a stop, Feitos covers every item, so no Empresta call waits forever on a table that
    // was skipped.
    std::lock_guard<std::mutex> trava(F->Trava);
    F->Feitos = F->Itens.size();
    F->Andou.notify_all();
}

std::unique_ptr<TFBTabela> TTabelasPreparadas::Empresta(const QString& tabela)
{
    // Only the first item with the name counts.
    for (size_t i = 0; i < F->Itens.size(); ++i) {
        TDados::TItem& item = F->Itens[i];
        if (item.Nome != tabela)
            continue;
        std::unique_lock<std::mutex> trava(F->Trava);
        F->Andou.wait(trava, [this, i] { return F->Feitos > i; });
        if (!item.Pronta || !item.Tabela)
            return nullptr;
        // Ownership moves to the caller; the null Tabela marks the item as lent until Devolve.
        return std::move(item.Tabela);
    }
    return nullptr;
}

void TTabelasPreparadas::Devolve(std::unique_ptr<TFBTabela> tabela)
{
    // generators on other threads may borrow at the same time
    std::lock_guard<std::mutex> trava(F->Trava);
    for (TDados::TItem& item : F->Itens)
        if (!item.Tabela && item.Pronta && item.Nome == tabela->TableName()) {
            item.Tabela = std::move(tabela);
            return;
        }
}

// ---------------------------------------------------------------- writer

TGravadorQuadro::TGravadorQuadro(TContextoGeracao& ctx, const QString& tabela, TFBTransacao* transacao,
                                 TEscritorLinhas* escritor)
    : FCtx(ctx), FTabela(tabela), FTransacao(transacao), FEscritor(escritor)
{
    TClaStru stru;
    stru.SetEstruTo(tabela);
    // Thrown before any table is opened or borrowed.
    if (stru.Data().isEmpty())
        throw EDatabaseError(QStringLiteral("Tabela sem estrutura: ") + tabela);
    if (ctx.TabelasPreparadas)
        FTab = ctx.TabelasPreparadas->Empresta(tabela);
    FEmprestada = FTab != nullptr;
    // With no prepared table to borrow, the writer opens its own table on the work connection.
    if (!FTab) {
        FTab = std::make_unique<TFBTabela>(ctx.Temp.GetConnection());
        FTab->SetTableName(tabela);
    }
    FTab->SetTransaction(transacao);
    FTab->Open();
    // The count of rows before this writer is the baseline for Gravadas, since a borrowed table
    // may have inserted rows already.
    FAntes = FTab->Inseridas();
    for (const TRecStru& c : stru.Data())
        FPadroes.emplace_back(&FTab->FieldByName(c.Nome), Padrao(c));
    // Each key field is optional: a null pointer when the table lacks the column, and Novo skips
    // it.
    FCNPJH = FTab->FindField(QStringLiteral("CNPJH"));
    FIEH = FTab->FindField(QStringLiteral("IEH"));
    FUFH = FTab->FindField(QStringLiteral("UFH"));
    FMesAno = FTab->FindField(QStringLiteral("MESANO"));
    FID = FTab->FindField(QStringLiteral("ID"));
}

TGravadorQuadro::~TGravadorQuadro()
{
    // the generator's writer thread is done with the table by now
    if (FEmprestada && FCtx.TabelasPreparadas) {
        // Any row being built is discarded and the transaction detached before the table goes
        // back; a table the writer opened itself is just destroyed.
        FTab->Cancel();
        FTab->SetTransaction(nullptr);
        FCtx.TabelasPreparadas->Devolve(std::move(FTab));
    }
}

void TGravadorQuadro::Grava()
{
    // The worker thread is used only inside an open transaction, and TiraLinha takes the built row
    // off the table.
    if (FEscritor && FTransacao && FTransacao->Active()) {
        FEscritor->Envia(*FTab, FTab->TiraLinha());
        return;
    }
    // Rows already queued go in first, so this row keeps its place in the order.
    if (FEscritor)
        FEscritor->Espera();
    FTab->Post();
}

TCampo& TGravadorQuadro::CampoPorNome(const QString& nome)
{
    // FieldByName runs first, so a name the table lacks is never remembered.
    TCampo& campo = FTab->FieldByName(nome);
    // the first free place of the name's run, else its own place
    const size_t inicio = Posicao(nome);
    size_t lugar = inicio;
    // Up to 8 slots are probed from the hash slot, wrapping at 256. If all 8 are taken, the hash
    // slot itself is overwritten; for example, a hash of 254 probes slots 254, 255, 0, 1 and so
    // on.
    for (size_t k = 0, p = inicio; k < Sondas; ++k, p = (p + 1) % QtdLembrados)
        if (!FLembrados[p].Campo) {
            lugar = p;
            break;
        }
    FLembrados[lugar] = {nome, &campo};
    return campo;
}

void TGravadorQuadro::Novo()
{
    FTab->Append();
    // The defaults go first, and the key columns then overwrite them.
    for (auto& [campo, valor] : FPadroes)
        campo->SetValue(valor);
    const TRecInformante& inf = FCtx.Informante;
    const std::pair<TCampo*, const QString*> chave[] = {
        {FCNPJH, &inf.CNPJ}, {FIEH, &inf.IE}, {FUFH, &inf.UF}, {FMesAno, &FCtx.GerarVar.MesAno}};
    for (const auto& [campo, valor] : chave)
        if (campo)
            campo->SetAsString(*valor);
    if (FID)
        FID->SetAsString(FCtx.ClaID.GetStrID());
}

void GravaParte(TGravadorQuadro& q, const QString& sufixo, const TSelRegForCli& parte)
{
    const std::pair<const char*, const QString*> colunas[] = {
        {"CNPJ", &parte.CNPJ},     {"IE", &parte.IE}, {"RZ", &parte.RazSocial}, {"END", &parte.Endereco},
        {"MUN", &parte.Municipio}, {"UF", &parte.UF}, {"CEP", &parte.Cep}};
    // The suffix "DEST" gives CNPJDEST, IEDEST, RZDEST, ENDDEST, MUNDEST, UFDEST and CEPDEST.
    for (const auto& [coluna, valor] : colunas)
        q[QLatin1String(coluna) + sufixo].SetAsString(*valor);
}

// ---------------------------------------------------------------- generator

TGeradorAnexo::TGeradorAnexo(TContextoGeracao& ctx)
    : Ctx(ctx), FQry(ctx.Pri.GetConnection()), FTra(ctx.Temp.GetConnection())
{
}

TGeradorAnexo::~TGeradorAnexo() = default;

TGravadorQuadro& TGeradorAnexo::Quadro(const QString& tabela)
{
    // A missing entry is made on the first call; every writer shares the instance transaction FTra
    // and the generator's writer thread.
    std::unique_ptr<TGravadorQuadro>& g = FQuadros[tabela];
    if (!g)
        g = std::make_unique<TGravadorQuadro>(Ctx, tabela, &FTra, &FEscritor);
    return *g;
}

TFBQuery& TGeradorAnexo::ConsultaPreparada(const QString& sql)
{
    // The query is closed first, so one left open by the last instance can be run again. The text
    // is reset only when it differs, and it is prepared only when it is not prepared.
    FQry.Close();
    if (FQry.SQL() != sql)
        FQry.SetSQL(sql);
    if (!FQry.Prepared())
        FQry.Prepare();
    return FQry;
}

void TGeradorAnexo::GravaHeader(const TCabecalhoAnexo& c)
{
    TGravadorQuadro& h = Quadro(QStringLiteral("TBHEADER"));
    const TRecInformante& inf = Ctx.Informante;
    // Novo first, so the key columns (month, identifier) are set before the header's own values.
    h.Novo();
    const std::pair<const char*, const QString*> textos[] = {
        {"ANEXO", &c.Anexo},         {"PRODUTO", &c.Produto},       {"UFORIGEM", &c.UFOrigem},
        {"UFDESTINO", &c.UFDestino}, {"UFOUTRAS", &c.UFOutras},     {"CNPJFOR", &c.CNPJFor},
        {"IEFOR", &c.IEFor},         {"CNPJ", &inf.CNPJ},           {"IE", &inf.IE},
        {"RAZSOCIAL", &inf.RazSocial}, {"ENDERECO", &inf.Endereco}, {"BAIRRO", &inf.Bairro},
        {"MUNICIPIO", &inf.Municipio}, {"UF", &inf.UF},             {"CEP", &inf.CEP},
        {"EMAIL", &inf.Email},       {"CATEGORIA", &inf.Categoria}, {"CONTATO", &inf.Contato},
        {"CARGOCT", &inf.CargoCT},   {"CPFCT", &inf.CPFCT},         {"RGCT", &inf.RGCT},
        {"UFRGCT", &inf.UFRGCT},     {"FONE", &inf.Fone},           {"LOCALIDADE", &inf.Municipio},
        {"HORA", &Ctx.HoraServidor},
    };
    for (const auto& [coluna, valor] : textos)
        h[QLatin1String(coluna)].SetAsString(*valor);
    h[QStringLiteral("DATA")].SetAsDate(QDateFromDateTime(Ctx.DTServidor));
    h.Grava();
}

bool TGeradorAnexo::GravaNoInformante(const std::function<void(TFBSQL&)>& comandos)
{
    // A cancel is checked before any transaction opens, so a cancelled run touches nothing.
    if (Cancelado())
        return false;
    TFBTransacao tra(Ctx.Pri.GetConnection());
    tra.StartTransaction();
    try {
        TFBSQL cmd(Ctx.Pri.GetConnection());
        cmd.SetTransaction(&tra);
        comandos(cmd);
        tra.Commit();
    } catch (...) {
        // Any exception rolls back every statement the callback ran, and is then raised again.
        tra.Rollback();
        throw;
    }
    return true;
}

void TGeradorAnexo::Interrompe(const QString& mensagem) const
{
    // The box is shown before the flag is set.
    MsgErro(mensagem);
    VarGlobal.IsCancelado = true;
}

int TGeradorAnexo::TamanhoColuna(const QString& tabela, const QString& coluna)
{
    // The column list is loaded again on each call.
    TClaStru stru;
    stru.SetEstruTo(tabela);
    for (const TRecStru& c : stru.Data())
        if (c.Nome == coluna)
            return c.Tamanho;
    return 0;
}

void TGeradorAnexo::GravaContrapartes(const QString& tabela, const QString& produto)
{
    FLista.Gravar(Quadro(tabela), produto);
}

// ---------------------------------------------------------------- instance

TInstanciaAnexo::TInstanciaAnexo(TGeradorAnexo& gerador)
    : FGerador(gerador), FExcecoes(std::uncaught_exceptions())
{
    // The identifier advances before any row is written, so every row of the instance gets the new
    // ID.
    gerador.Ctx.ClaID.Add();
    FID = gerador.Ctx.ClaID.GetStrID();
    gerador.FLista.Clear();
    // An instance transaction that is already open is reused, not restarted.
    if (!gerador.FTra.Active())
        gerador.FTra.StartTransaction();
}

TInstanciaAnexo::~TInstanciaAnexo() noexcept(false)
{
    // the rows handed to the writer thread go in first; an error there
    // rolls the instance back and reaches the caller
    std::exception_ptr erro;
    try {
        FGerador.EsperaEscrita();
    } catch (...) {
        erro = std::current_exception();
    }
    // Comparing the count with the one taken at construction shows whether this destructor runs
    // while an exception unwinds the stack.
    const bool saindoPorExcecao = std::uncaught_exceptions() > FExcecoes;
    TFBTransacao& tra = FGerador.FTra;
    if (tra.Active()) {
        // A writer error, an exception or a discarded cancel rolls back; in every other case what
        // was posted is committed.
        if (erro || saindoPorExcecao || (FGerador.DescartaCancelada && FGerador.Cancelado()))
            tra.Rollback();
        else
            tra.Commit();
    }
    // An error is raised again only when no other exception is in flight, since a second one
    // thrown during unwinding would end the program.
    if (erro && !saindoPorExcecao)
        std::rethrow_exception(erro);
}

void TGeradorAnexo::GravaEstoqueMes(const QString& produto, double qtd, double vlrBCST, double aliqMedia, double vlrIcms)
{
    // the old row goes only when the new one is in
    TFBTransacao tra(Ctx.Pri.GetConnection());
    tra.StartTransaction();
    try {
        TFBSQL cmd(Ctx.Pri.GetConnection());
        cmd.SetTransaction(&tra);
        SubstituiEstoqueMes(cmd, produto, qtd, vlrBCST, aliqMedia, vlrIcms);
        tra.Commit();
    } catch (...) {
        tra.Rollback();
        throw;
    }
}

void TGeradorAnexo::SubstituiEstoqueMes(TFBSQL& cmd, const QString& produto, double qtd, double vlrBCST,
                                        double aliqMedia, double vlrIcms)
{
    // The stock row's date is the last day of the run (DataFim); QTDTRANSF is always written as 0.
    const QDate dia = QDateFromDateTime(Ctx.GerarVar.DataFim);
    cmd.Execute(QStringLiteral("DELETE FROM TBEST WHERE PRODUTO = :PRODUTO AND DTESTOQUE = :DIA"),
                {{QStringLiteral("PRODUTO"), produto}, {QStringLiteral("DIA"), dia}});
    cmd.Execute(QStringLiteral("INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD, VLRBCST, QTDTRANSF, ALIQMEDIA, VLRICMS) "
                               "VALUES (:PRODUTO, :DTESTOQUE, :QTD, :VLRBCST, 0, :ALIQMEDIA, :VLRICMS)"),
                {{QStringLiteral("PRODUTO"), produto},
                 {QStringLiteral("DTESTOQUE"), dia},
                 {QStringLiteral("QTD"), qtd},
                 {QStringLiteral("VLRBCST"), vlrBCST},
                 {QStringLiteral("ALIQMEDIA"), aliqMedia},
                 {QStringLiteral("VLRICMS"), vlrIcms}});
}
