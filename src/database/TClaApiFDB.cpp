/*
 * Wraps one Firebird connection, FCon, with four datasets bound to it. FSQL runs statements, FQry
 * serves the catalogue and count lookups here, FCursor fetches in batches, and FQuery clears its
 * index field names whenever it closes. ConectaBanco passes an existing file through the migration
 * hook and creates a missing one, then reconnects through OpenBanco. Catalogue lookups pass names
 * as upper-cased parameters, and each one closes FQry before and after use so that they can run
 * one after another. Index reactivation can spread over extra connections and threads, which all
 * take work from one shared counter.
 */
#include "TClaApiFDB.h"

#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNTarefas.h"
#include "TClaMigra.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace {

TVerificaMigracao& Migracao()
{
    // The hook defaults to TClaMigra::Execute. DefineVerificaMigracao replaces it, and passing an
    // empty hook there restores the default.
    static TVerificaMigracao verificacao = &TClaMigra::Execute;
    return verificacao;
}

// A catalogue name as a parameter: as wide as a literal would be, so that a
// name longer than any identifier is simply not found.
QString Nome(const char* parametro) { return QStringLiteral("CAST(:%1 AS VARCHAR(255))").arg(QLatin1String(parametro)); }

QString ArquivoPrograma()
{
    // Without an application object there is no program path, so the message in OpenBanco then
    // starts empty.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

}  // namespace

void MsgErroDSQL(const QString& mensagem, const QString& sql)
{
    // Example: sql "SELECT 1" and mensagem "x" show "Erro DSQL: \rSELECT 1\rx". An empty sql drops
    // its line.
    MsgInformacao(QStringLiteral("Erro DSQL: \r") + (sql.isEmpty() ? QString() : sql + u'\r') + mensagem);
}

void MsgErroDSQL(const std::exception& erro, const QString& sql, TFBComando* comando)
{
    MsgErroDSQL(ErroBanco(erro, comando), sql);
}

void MsgErroDSQL(const TErroBanco& erro, const QString& sql)
{
    const QString dsql = QStringLiteral("Erro DSQL: \r") + (sql.isEmpty() ? QString() : sql + u'\r');
    // With no engine text, only the phrase follows the statement. Otherwise the phrase comes first
    // and the engine text last.
    if (erro.Motor.isEmpty())
        MsgInformacao(dsql + erro.Frase);
    else
        MsgInformacao(erro.Frase + QStringLiteral("\r\r") + dsql + erro.Motor);
}

void DefineVerificaMigracao(TVerificaMigracao verificacao)
{
    Migracao() = verificacao ? std::move(verificacao) : TVerificaMigracao(&TClaMigra::Execute);
}

TClaApiFDB::TClaApiFDB() : FQuery(&FCon), FSQL(&FCon), FQry(&FCon), FCursor(&FCon)
{
    FCursor.FetchRows = 100;
    // The next user of the shared query starts unordered.
    FQuery.AfterClose = [this] { FQuery.SetIndexFieldNames(QString()); };
}

TClaApiFDB::~TClaApiFDB()
{
    // Datasets are closed before the connection. Any error is swallowed so that the destructor
    // never throws.
    try {
        FQuery.Close();
        FCursor.Close();
        FQry.Close();
        FCon.Disconnect();
    } catch (...) {
    }
}

bool TClaApiFDB::ConectaBanco(const QString& aFilename)
{
    if (QFileInfo::exists(aFilename)) {
        // The conversion tools need the file free.
        if (FCon.Connected() && QFileInfo(FCon.Database()) == QFileInfo(aFilename))
            FCon.Disconnect();
        // A false answer from the hook aborts with an exception. An empty hook skips migration.
        if (Migracao() && !Migracao()(aFilename))
            throw Exception(aFilename + QStringLiteral("\r\rErro na migração para Firebird 5.0"));
        FVersao = TTipoVersaoFB::cFB500;
    }
    // This is a second check rather than an else, so the file is created only when it is still
    // absent after the migration step.
    if (!QFileInfo::exists(aFilename)) {
        TFBConexao::CreateDatabase(aFilename);
        FVersao = TTipoVersaoFB::cFB500;
    }
    return ConectaComDll(aFilename);
}

// Meant for a file that was just made: there is no existence test and no migration hook.
bool TClaApiFDB::ConectaBancoCriado(const QString& aFilename)
{
    FVersao = TTipoVersaoFB::cFB500;
    return ConectaComDll(aFilename);
}

bool TClaApiFDB::ConectaComDll(const QString& aFilename)
{
    // One client library here: the engine's own.
    FCon.Disconnect();
    return OpenBanco(aFilename);
}

bool TClaApiFDB::OpenBanco(const QString& aFilename)
{
    try {
        // Any failure while connecting is shown with the program path and the file name, and the
        // answer is false. The exception does not reach the caller.
        FCon.Disconnect();
        FCon.SetDatabase(aFilename);
        Interacao().ProcessaMensagens();
        FCon.Connect();
        return true;
    } catch (const Exception& e) {
        MsgErro(ArquivoPrograma() + QStringLiteral("\rClaConAPI OpenBanco: Não consegui conectar Banco de Dados: ")
                + aFilename + u'\r' + e.Message());
    }
    return false;
}

void TClaApiFDB::Close() { FCon.Disconnect(); }

bool TClaApiFDB::IsConnected() const { return FCon.Connected(); }

bool TClaApiFDB::RunSql(const QString& sSql) { return RunSql(sSql, {}); }

bool TClaApiFDB::RunSql(const QString& sSql, const TListaParams& valores)
{
    // The parameters and text are cleared first, so nothing of the previous statement remains and
    // the SQL shown on an error is this statement's.
    FSQL.Params().Clear();
    FSQL.ClearSQL();
    try {
        FSQL.SetSQL(sSql);
        FSQL.DefineParams(valores);
        FSQL.Execute();
    } catch (const Exception& e) {
        // The error is shown with the statement text and false is answered. The exception is not
        // passed on.
        MsgErroDSQL(e, FSQL.SQL(), &FSQL);
        return false;
    }
    return true;
}

bool TClaApiFDB::Conta(const QString& sql, const TListaParams& valores)
{
    FQry.Close();
    FQry.Open(sql, valores);
    // An empty result counts as 0. The answer is true only when the first column is positive,
    // which suits COUNT(*) queries.
    const qint64 n = FQry.IsEmpty() ? 0 : FQry.Fields(0).AsLargeInt();
    FQry.Close();
    return n > 0;
}

bool TClaApiFDB::TableExists(const QString& Tabela)
{
    // The name is upper-cased because the catalogue stores unquoted identifiers in upper case, so
    // a quoted mixed-case name is not found.
    return Conta(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ") + Nome("NOME"),
                 {{QStringLiteral("NOME"), Tabela.toUpper()}});
}

bool TClaApiFDB::FieldExists(const QString& Tabela, const QString& Campo)
{
    return Conta(QStringLiteral("SELECT COUNT(*) from RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ") + Nome("TABELA")
                     + QStringLiteral(" AND RDB$FIELD_NAME = ") + Nome("CAMPO"),
                 {{QStringLiteral("TABELA"), Tabela.toUpper()}, {QStringLiteral("CAMPO"), Campo.toUpper()}});
}

bool TClaApiFDB::IndexExists(const QString& Indice)
{
    return Conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ") + Nome("NOME"),
                 {{QStringLiteral("NOME"), Indice.toUpper()}});
}

bool TClaApiFDB::RecordExists(const QString& Tabela)
{
    // The table name is concatenated into the text, so existence is checked first and a missing
    // table answers false instead of raising.
    if (!TableExists(Tabela))
        return false;
    FQry.Close();
    FQry.Open(QStringLiteral("SELECT FIRST(1) * FROM ") + Tabela);
    const bool existe = !FQry.IsEmpty();
    FQry.Close();
    return existe;
}

int TClaApiFDB::GetQtdRecord(const QString& Tabela)
{
    FQry.Close();
    // There is no existence check here, so a missing table raises from Open.
    FQry.Open(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + Tabela);
    const int n = FQry.FieldByName(QStringLiteral("QTD")).AsInteger();
    FQry.Close();
    return n;
}

bool TClaApiFDB::CreateTable(const QString& Tabela, const QString& sql)
{
    // An existing table is kept as it is, whatever sql would define, and the answer is true.
    if (TableExists(Tabela))
        return true;
    return RunSql(sql);
}

void TClaApiFDB::DeleteTable(const QString& Tabela)
{
    if (TableExists(Tabela))
        RunSql(QStringLiteral("DROP TABLE ") + Tabela);
}

void TClaApiFDB::DeleteIndex(const QString& Indice)
{
    if (IndexExists(Indice))
        RunSql(QStringLiteral("DROP INDEX ") + Indice);
}

void TClaApiFDB::CheckFieldSizeVarChar(const QString& Tabela, const QString& Campo, const QString& size)
{
    QString atual;
    bool temLinha = false;
    FQry.Close();
    try {
        FQry.Open(QStringLiteral("SELECT RDB$FIELD_LENGTH, RDB$FIELD_TYPE FROM RDB$FIELDS WHERE RDB$FIELD_NAME = "
                                 "(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ")
                      + Nome("TABELA") + QStringLiteral(" AND RDB$FIELD_NAME = ") + Nome("CAMPO") + u')',
                  {{QStringLiteral("TABELA"), Tabela.toUpper()}, {QStringLiteral("CAMPO"), Campo.toUpper()}});
        if (!FQry.IsEmpty()) {
            atual = FQry.Fields(0).AsString();
            temLinha = true;
        }
        FQry.Close();
    } catch (const Exception& e) {
        MsgInformacao(FQry.SQL() + u'\r' + e.Message());
        FQry.Close();
    }
    // When there is no catalogue row (unknown table or column) or the lookup failed, the column is
    // left untouched.
    if (!temLinha)
        return;
    // The size goes into the statement: digits only.
    bool ok = !size.isEmpty();
    for (QChar c : size)
        ok = ok && c >= u'0' && c <= u'9';
    const int novo = ok ? size.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(size));
    // This only widens a column. Example: atual "40" and size "60" give "040" != "060" and 40 <
    // 60, so the column becomes VARCHAR(60); size "20" changes nothing.
    if (atual.rightJustified(3, u'0') != size.rightJustified(3, u'0') && atual.toInt() < novo) {
        FSQL.SetSQL(QStringLiteral("ALTER TABLE  ") + Tabela.toUpper() + QStringLiteral("  ALTER COLUMN  ")
                    + Campo.toUpper() + QStringLiteral("  TYPE VARCHAR(") + size + u')');
        // This runs on FSQL directly, so an engine error reaches the caller, unlike with RunSql.
        FSQL.Execute();
    }
}

QStringList TClaApiFDB::IndicesInativos()
{
    FQry.Close();
    // The flag leaves out system indexes. The catalogue pads names, so they are trimmed.
    FQry.Open(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1 "
                             "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$INDEX_NAME"));
    QStringList nomes;
    for (FQry.First(); !FQry.Eof(); FQry.Next())
        nomes << FQry.Fields(0).AsString().trimmed();
    FQry.Close();
    return nomes;
}

void TClaApiFDB::AtivaIndice(const QString& Indice)
{
    // a catalogue name, quoted as it stands
    QString nome = Indice;
    // Doubling quotes keeps a name that contains a quote as one identifier, and the quoted name
    // keeps its stored case.
    nome.replace(u'"', QStringLiteral("\"\""));
    FSQL.SetSQL(QStringLiteral("ALTER INDEX \"") + nome + QStringLiteral("\" ACTIVE"));
    FSQL.Execute();
}

namespace {
bool IndiceProprio(const QString& nome)
{
    // This is a substring test anywhere in the name, so an index named IX_PKG is left out as well.
    return !nome.contains(QLatin1String("PK")) && !nome.contains(QLatin1String("FK")) && !nome.contains(QLatin1String("RDB$"));
}
}  // namespace

QStringList TClaApiFDB::IndicesProprios(const QString& TableName)
{
    FQry.Close();
    // Unlike the lookups above, TableName is not upper-cased, so it must be given as stored.
    FQry.Open(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME = ") + Nome("TABELA"),
              {{QStringLiteral("TABELA"), TableName}});
    QStringList nomes;
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const QString nome = FQry.Fields(0).AsString().trimmed();
        if (IndiceProprio(nome))
            nomes << nome;
    }
    FQry.Close();
    return nomes;
}

QHash<QString, QStringList> TClaApiFDB::IndicesProprios(const QStringList& tabelas)
{
    // Names are compared exactly as listed, after the catalogue padding is trimmed. One query
    // covers all tables.
    const QSet<QString> procuradas(tabelas.begin(), tabelas.end());
    QHash<QString, QStringList> indices;
    FQry.Close();
    FQry.Open(QStringLiteral("SELECT RDB$RELATION_NAME, RDB$INDEX_NAME FROM RDB$INDICES ORDER BY RDB$RELATION_NAME, RDB$INDEX_ID"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        const QString tabela = FQry.Fields(0).AsString().trimmed();
        const QString nome = FQry.Fields(1).AsString().trimmed();
        if (procuradas.contains(tabela) && IndiceProprio(nome))
            indices[tabela] << nome;
    }
    FQry.Close();
    return indices;
}

QSet<QString> TClaApiFDB::Tabelas()
{
    QSet<QString> nomes;
    FQry.Close();
    FQry.Open(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (FQry.First(); !FQry.Eof(); FQry.Next())
        nomes << FQry.Fields(0).AsString().trimmed();
    FQry.Close();
    return nomes;
}

QHash<QString, qint64> TClaApiFDB::QtdRecords(const QStringList& tabelas)
{
    QHash<QString, qint64> qtd;
    if (tabelas.isEmpty())
        return qtd;
    // a catalogue name, quoted as it stands
    QStringList partes;
    for (int i = 0; i < tabelas.size(); ++i) {
        QString nome = tabelas[i];
        nome.replace(u'"', QStringLiteral("\"\""));
        // Each branch carries its position, and that position maps the rows back to tabelas.
        // Example: ["A","B"] gives SELECT 0, COUNT(*) FROM "A" UNION ALL SELECT 1, COUNT(*) FROM
        // "B".
        partes << QStringLiteral("SELECT %1, COUNT(*) FROM \"%2\"").arg(i).arg(nome);
    }
    FQry.Close();
    FQry.Open(partes.join(QStringLiteral(" UNION ALL ")));
    for (FQry.First(); !FQry.Eof(); FQry.Next())
        qtd[tabelas[FQry.Fields(0).AsInteger()]] = FQry.Fields(1).AsLargeInt();
    FQry.Close();
    return qtd;
}

void TClaApiFDB::SetIndiceTable(const QString& TableName, bool OK)
{
    for (const QString& nome : IndicesProprios(TableName)) {
        // Here the name goes in unquoted, unlike in AtivaIndice.
        FSQL.SetSQL(QStringLiteral(" ALTER INDEX ") + nome + (OK ? QStringLiteral(" ACTIVE") : QStringLiteral(" INACTIVE")));
        FSQL.Execute();
    }
}

void TClaApiFDB::ReligaIndicesDaTabela(const QString& TableName)
{
    const QStringList indices = IndicesProprios(TableName);
    std::vector<std::unique_ptr<TClaApiFDB>> extras;
    std::vector<TClaApiFDB*> bancos {this};
    // Extra connections are made only for more than one index and when free disk space is over
    // twice the database size. There are at most min(ReligadoresExtras, indices - 1); for example,
    // 3 indexes and 4 allowed give 2 extras, so every connection gets an index.
    if (indices.size() > 1 && TemFolgaParaReligar(FCon.Database())) {
        // an attachment that cannot be made leaves the work to the others
        for (qsizetype i = 0; i < std::min<qsizetype>(ReligadoresExtras, indices.size() - 1); ++i) {
            std::unique_ptr<TClaApiFDB> r = NovoReligador(FCon.Database());
            try {
                r->FCon.Connect();
            } catch (const std::exception&) {
                // The first connection that fails stops further ones, and the work proceeds on
                // those already made.
                break;
            }
            bancos.push_back(extras.emplace_back(std::move(r)).get());
        }
    }
    std::atomic<int> feitos {0};
    // The first error from any index is rethrown only after every task has finished. The extra
    // connections close when the vector goes.
    if (const std::exception_ptr erro = ReligaIndices(bancos, indices, feitos))
        std::rethrow_exception(erro);
}

std::unique_ptr<TClaApiFDB> NovoReligador(const QString& arquivo)
{
    auto r = std::make_unique<TClaApiFDB>();
    r->GetConnection()->SetDatabase(arquivo);
    r->GetConnection()->SetPaginasCache(256);  // a rebuild reads its table once
    return r;
}

std::exception_ptr ReligaIndices(const std::vector<TClaApiFDB*>& bancos, const QStringList& indices,
                                 std::atomic<int>& feitos)
{
    std::atomic<qsizetype> proximo {0};
    std::atomic<bool> falhou {false};
    std::exception_ptr erro;
    const auto religa = [&](TClaApiFDB* banco) {
        // Each worker takes the next index from the shared counter. After a failure, the workers
        // stop taking new indexes but finish the one they hold.
        for (qsizetype i; !falhou && (i = proximo++) < indices.size();) {
            try {
                banco->AtivaIndice(indices[i]);
                ++feitos;
            } catch (...) {
                // exchange lets only the first failure store its exception, so erro is written
                // once.
                if (!falhou.exchange(true))
                    erro = std::current_exception();
            }
        }
    };
    TGrupoTarefas religadores;
    for (size_t b = 1; b < bancos.size(); ++b) {
        try {
            religadores.Inicia([&religa, banco = bancos[b]] { religa(banco); });
        } catch (...) {
            // A task that cannot start stops the starting of further tasks; its share is taken by
            // the workers already running.
            break;  // no thread to be had: the indexes left go on here
        }
    }
    // The caller's own connection works too, on this thread.
    if (!bancos.empty())
        religa(bancos.front());
    // Waits for every started task before erro and the captured locals go out of scope.
    religadores.Espera();
    return erro;
}

bool TemFolgaParaReligar(const QString& arquivo)
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(QFileInfo(arquivo).absolutePath()).constData(), &s) != 0)
        return false;
    // Space available to unprivileged users times the fragment size must exceed twice the file
    // size. A failing statvfs answers false, so no extra connections are made.
    return qint64(s.f_bavail) * qint64(s.f_frsize) > 2 * QFileInfo(arquivo).size();
}
