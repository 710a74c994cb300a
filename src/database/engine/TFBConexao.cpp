/*
 * Binds commands, transactions and shared readers to a connection and opens the engine attachment
 * lazily, on first use. Each TFBVinculado registers itself in its connection's list. Disconnect
 * tells every bound object through AoDesconectar, then drops the shared read transaction and the
 * attachment. The connection's destructor clears each object's back pointer, so an object that
 * outlives it does not call into a destroyed connection. Attaching and creating a database are
 * serialized by one process-wide mutex. An explicit transaction starts on first use and ends on
 * commit, on rollback or on disconnection.
 */
#include "TFBConexao.h"

#include "QNSysUtils.h"
#include "TFBInterno.h"
#include "TFBMotor.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <mutex>
#include <optional>

// ---------------------------------------------------------------- bound objects

TFBVinculado::TFBVinculado(TFBConexao* conexao) { SetConnection(conexao); }

TFBVinculado::~TFBVinculado()
{
    // This only unregisters. The derived part is already destroyed here, so AoDesconectar is not
    // called.
    if (FConexao)
        FConexao->Remove(this);
}

void TFBVinculado::SetConnection(TFBConexao* conexao)
{
    if (conexao == FConexao)
        return;
    if (FConexao) {
        // Leaving a connection frees what the object holds on it, and only then unregisters it.
        AoDesconectar();
        FConexao->Remove(this);
    }
    FConexao = conexao;
    if (FConexao)
        FConexao->Registra(this);
}

TFBConexao& TFBVinculado::ConexaoAtiva() const
{
    if (!FConexao)
        throw EDatabaseError(QStringLiteral("Conexão com o banco de dados não definida"));
    // Every use goes through Connect: the first one attaches, and later ones keep the open
    // attachment.
    FConexao->Connect();
    return *FConexao;
}

// ---------------------------------------------------------------- connection

TFBConexao::TFBConexao() : FDados(std::make_unique<TFBConexaoDados>()) {}

TFBConexao::~TFBConexao()
{
    try {
        // Errors are swallowed because a destructor must not throw.
        Disconnect();
    } catch (...) {
    }
    // Objects that outlive the connection are left with a null pointer, so their own destructors
    // skip Remove.
    for (TFBVinculado* v : FVinculados)
        v->FConexao = nullptr;
}

void TFBConexao::Registra(TFBVinculado* v) { FVinculados.push_back(v); }

void TFBConexao::Remove(TFBVinculado* v)
{
    FVinculados.erase(std::remove(FVinculados.begin(), FVinculados.end(), v), FVinculados.end());
}

void TFBConexao::SetDatabase(const QString& arquivo)
{
    if (arquivo == FDados->Arquivo)
        return;
    // A different file closes the current attachment; the next use attaches to the new file. The
    // same file keeps the open attachment.
    Disconnect();
    FDados->Arquivo = arquivo;
}

QString TFBConexao::Database() const { return FDados->Arquivo; }

// The value is read only when Connect attaches, so it does not change an attachment that is
// already open.
void TFBConexao::SetPaginasCache(unsigned paginas) { FDados->PaginasCache = paginas; }

bool TFBConexao::Connected() const { return FDados->Anexo != nullptr; }

namespace {

// Attaching and creating go one at a time in the process: the engine reads
// the mount table there with getmntent, whose buffer the process shares.
std::mutex travaAnexacao;

// Attaches to the file as the configured user with character set ISO8859_1;
// escritaForcada, when given, also switches the file's forced writes;
// intervaloVarredura sets its automatic sweep.
TRefFB<Firebird::IAttachment> AnexaArquivo(const QString& nome, std::optional<bool> escritaForcada = std::nullopt,
                                           unsigned paginasCache = 0, std::optional<int> intervaloVarredura = std::nullopt)
{
    TStatusFB st;
    TRefFB<Firebird::IXpbBuilder> dpb(UtilFB()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    st.Verifica();
    const QByteArray usuario = TFBMotor::Usuario().toUtf8();
    const QByteArray senha = TFBMotor::Senha().toUtf8();
    dpb->insertString(&st, isc_dpb_user_name, usuario.constData());
    // An empty password is left out of the parameter block.
    if (!senha.isEmpty())
        dpb->insertString(&st, isc_dpb_password, senha.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
    // The tag marks the file name as UTF-8, matching the toUtf8 conversion below.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    if (escritaForcada)
        dpb->insertInt(&st, isc_dpb_force_write, *escritaForcada ? 1 : 0);
    if (paginasCache > 0)
        dpb->insertInt(&st, isc_dpb_num_buffers, int(paginasCache));
    if (intervaloVarredura)
        dpb->insertInt(&st, isc_dpb_sweep_interval, *intervaloVarredura);
    const QByteArray arquivo = nome.toUtf8();
    TRefFB<Firebird::IAttachment> anexo;
    // If building the parameter block failed, no attach is tried and Verifica reports that error.
    // The lock is held only around the attach call.
    if (!st.Erro()) {
        std::lock_guard<std::mutex> trava(travaAnexacao);
        anexo.reset(ProvedorFB()->attachDatabase(&st, arquivo.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    }
    st.Verifica();
    return anexo;
}

} // namespace

void TFBConexao::Connect()
{
    if (FDados->Anexo)
        return;
    if (FDados->Arquivo.isEmpty())
        throw EDatabaseError(QStringLiteral("Banco de dados não informado"));
    FDados->Anexo = AnexaArquivo(FDados->Arquivo, std::nullopt, FDados->PaginasCache);
}

void TFBConexao::Disconnect()
{
    // The loop runs over a copy, so an AoDesconectar that changes the list does not disturb it.
    const std::vector<TFBVinculado*> vinculados = FVinculados;
    for (TFBVinculado* v : vinculados) {
        try {
            // A failure in one object is ignored, so the others are still released and the
            // attachment is still dropped.
            v->AoDesconectar();
        } catch (...) {
        }
    }
    // The shared read transaction is dropped before the attachment it runs on.
    FDados->Leitura.reset();
    FDados->Anexo.reset();
}

void TFBConexao::DefineEscritaForcada(const QString& arquivo, bool ligada)
{
    // The returned attachment is a temporary, released at the end of this statement.
    AnexaArquivo(arquivo, ligada);  // detached at once
}

void TFBConexao::DefineVarreduraAutomatica(const QString& arquivo, int intervalo)
{
    AnexaArquivo(arquivo, std::nullopt, 0, intervalo);  // detached at once
}

void TFBConexao::CreateDatabase(const QString& arquivo)
{
    // Quotes a literal by doubling single quotes, so O'Brien becomes 'O''Brien'.
    auto aspas = [](QByteArray s) { return "'" + s.replace('\'', "''") + "'"; };
    const QByteArray sql = "CREATE DATABASE " + aspas(QFile::encodeName(arquivo)) + " USER "
                           + aspas(TFBMotor::Usuario().toUtf8()) + "\r\nDEFAULT CHARACTER SET ISO8859_1 \r\nCOLLATION PT_BR";
    TStatusFB st;
    TRefFB<Firebird::IAttachment> anexo;
    {
        std::lock_guard<std::mutex> trava(travaAnexacao);
        // Dialect 3. The attachment that comes back is released when anexo leaves scope, so the
        // new database is left detached.
        anexo.reset(UtilFB()->executeCreateDatabase(&st, unsigned(sql.size()), sql.constData(), 3, nullptr));
    }
    st.Verifica();
}

Firebird::IAttachment* AnexoDe(TFBConexao& conexao)
{
    // Attaches first when needed, so the pointer returned is to an open attachment.
    conexao.Connect();
    return conexao.Dados().Anexo.get();
}

// ---------------------------------------------------------------- shared reading

TLeituraPartilhada::TLeituraPartilhada(TFBConexao* conexao) : TFBVinculado(conexao)
{
    // Counts the readers of the connection. The shared read transaction lives while any reader
    // remains.
    if (conexao)
        ++conexao->Dados().Leitores;
}

TLeituraPartilhada::~TLeituraPartilhada()
{
    TFBConexao* conexao = Connection();
    // Only the last reader commits and drops the shared transaction. A null connection means it
    // was destroyed first and has already cleared this pointer.
    if (!conexao || --conexao->Dados().Leitores > 0)
        return;
    try {
        // A failed commit is ignored in the destructor, and the reset below drops the transaction
        // anyway.
        ConfirmaTransacaoFB(conexao->Dados().Leitura);
    } catch (...) {
    }
    conexao->Dados().Leitura.reset();
}

// ---------------------------------------------------------------- explicit transaction

TFBTransacao::TFBTransacao(TFBConexao* conexao) : TFBVinculado(conexao), FDados(std::make_unique<TFBTransacaoDados>()) {}

TFBTransacao::~TFBTransacao() = default;

bool TFBTransacao::Active() const { return FDados->Tra != nullptr; }

void TFBTransacao::SetSemDesfazer(bool semDesfazer) { FDados->SemDesfazer = semDesfazer; }

void TFBTransacao::StartTransaction()
{
    if (Active())
        throw EDatabaseError(QStringLiteral("A transação já está ativa"));
    // Starts on the connection's attachment, which is opened here when needed.
    FDados->Tra = IniciaTransacaoFB(AnexoDe(ConexaoAtiva()), false, FDados->SemDesfazer);
}

void TFBTransacao::Commit()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("A transação não está ativa"));
    // A failed commit rolls back: the transaction ends either way.
    const auto fim = qScopeGuard([this] { FDados->Tra.reset(); });
    ConfirmaTransacaoFB(FDados->Tra);
}

void TFBTransacao::Rollback() { FDados->Tra.reset(); }

// The handle goes before the attachment it belongs to is dropped.
void TFBTransacao::AoDesconectar() { FDados->Tra.reset(); }

Firebird::ITransaction* TransacaoDe(TFBTransacao& transacao, TFBConexao& conexao)
{
    // A transaction started on another attachment cannot run statements on this one.
    if (transacao.Connection() != &conexao)
        throw EDatabaseError(QStringLiteral("A transação pertence a outra conexão"));
    // Started lazily, so a command given an explicit transaction needs no separate
    // StartTransaction call.
    if (!transacao.Active())
        transacao.StartTransaction();
    return transacao.Dados().Tra.get();
}
