/*
 * Compacts a database file. Executa calls BackupRestore, which runs Backup with the gbak of the
 * engine matching the file's ODS, writing into the program's single backup file. Restore then runs
 * the current engine into the database name plus ".novo", checks that the new file opens and
 * renames it over the database. Each failure sets FErro, through Falha or directly, and the step
 * returns false. Executa then writes its closing lines and shows one error box, unless FAvisado
 * says the user was already told.
 */
#include "TClaGBak.h"

#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "TClaDosOutput.h"
#include "TClaMotorFB.h"
#include "TClaODS.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace {
// Shared by every instance; while it is empty, Restore falls back to VerificaCabecalho.
TClaGBak::TVerificaBanco verificacao;

// Turns the hourglass on when made and off when destroyed, so every return of Executa clears it.
struct TAmpulheta {
    TAmpulheta() { Ampulheta(true); }
    ~TAmpulheta() { Ampulheta(false); }
};
} // namespace

QString TClaGBak::GetFileNameBkp() { return TClaPath::GetBin() + QStringLiteral("backupfdb.bkp"); }

QString TClaGBak::GetFileNameNovo(const QString& db) { return db + QStringLiteral(".novo"); }

// Returning the previous checker lets a caller put it back after installing its own.
TClaGBak::TVerificaBanco TClaGBak::DefineVerificacao(TVerificaBanco verifica)
{
    TVerificaBanco anterior = std::move(verificacao);
    verificacao = std::move(verifica);
    return anterior;
}

bool TClaGBak::VerificaCabecalho(const QString& arquivo, QString& erro)
{
    QStringList linhas;
    TClaDosOutput dos;
    dos.Command = TClaMotorFB::GetGStat();
    dos.Argumentos = {QStringLiteral("-h"), arquivo};
    dos.WorkDir = QFileInfo(dos.Command).path();
    dos.Lista = &linhas;
    if (!dos.Execute()) {
        erro = dos.Erro();
        return false;
    }
    // The ODS is read from the header tool's output lines and must equal the current engine's
    // exactly.
    const QString ods = TClaODS::LeODS(linhas);
    if (ods != TClaMotorFB::GetODSAtual()) {
        erro = QStringLiteral("ODS encontrado: ") + ods;
        return false;
    }
    return true;
}

void TClaGBak::Escreve(const QString& linha)
{
    if (Log)
        Log(linha);
}

void TClaGBak::Situacao(const QString& texto)
{
    if (Status)
        Status(texto);
}

// Always answers false, so callers can return Falha(...) as their own failure.
bool TClaGBak::Falha(const QString& motivo)
{
    FErro = motivo;
    Escreve(QString());
    Escreve(motivo);
    return false;
}

bool TClaGBak::Executa(const QString& db)
{
    const TDateTime inicio = Now();
    TAmpulheta ampulheta;
    FErro.clear();
    FBackupMantido = false;
    FAvisado = false;
    if (ODS.isEmpty()) {
        ODS = TClaODS::GetODS(db);
        FAvisado = ODS.isEmpty();  // the header tool's box told why
    }
    const bool ok = BackupRestore(db);
    Situacao(QString());
    Interacao().ProcessaMensagens();
    if (ok) {
        Escreve(QString());
        // A negative comparison means the file's ODS was older, so the restore also upgraded it.
        if (!ODS.isEmpty() && TClaMotorFB::ComparaComAtual(ODS) < 0)
            Escreve(QStringLiteral("Atualização do Banco para Firebird ") + TClaMotorFB::GetVersaoAtual());
        Escreve(QString());
        Escreve(QStringLiteral("Compactação efetuado com sucesso."));
        Escreve(QString());
        Escreve(GetTempoGasto(inicio, Now()));
        return true;
    }
    Escreve(QString());
    Escreve(QStringLiteral("Ocorreu um erro durante a compactação."));
    Escreve(QString());
    // FAvisado is set when a box already explained the failure (no readable ODS, or no backup
    // file), so the user sees only one message.
    if (!FAvisado) {
        QString texto = QStringLiteral("Ocorreu um erro durante a compactação.\r\r") + FErro;
        // The database file still being there means the rename never happened, so the file is
        // unchanged.
        if (QFileInfo(db).isFile())
            texto += QStringLiteral("\r\rO banco de dados não foi alterado: ") + db;
        if (FBackupMantido)
            texto += QStringLiteral("\rO backup foi mantido em: ") + GetFileNameBkp();
        MsgErro(texto);
    }
    return false;
}

bool TClaGBak::BackupRestore(const QString& db)
{
    const QString bkp = GetFileNameBkp();
    const QString nome = QFileInfo(db).fileName();
    // A stale backup from an earlier run is removed first, even when the database turns out to be
    // missing.
    QFile::remove(bkp);
    if (!QFileInfo(db).isFile()) {
        FErro = QStringLiteral("Arquivo não encontrado: ") + db;
        Escreve(QString());
        Escreve(FErro);
        Escreve(QString());
        return false;
    }
    const QString arquivo = QFileInfo(db).absoluteFilePath();
    const QString novo = GetFileNameNovo(arquivo);

    Escreve(QString());
    Escreve(QStringLiteral("Compactando ") + db);
    Escreve(QString());
    Situacao(QStringLiteral("Compactando ... ") + nome);
    Interacao().ProcessaMensagens();
    if (!Backup(arquivo, bkp)) {
        QFile::remove(bkp);  // an unfinished backup is of no use
        return false;
    }

    Escreve(QString());
    Escreve(QStringLiteral("Restaurando ") + db);
    Escreve(QString());
    Situacao(QStringLiteral("Restaurando ... ") + nome);
    Interacao().ProcessaMensagens();
    // Substitui runs only after Restore succeeded. On either failure the half-made new file is
    // removed, but the backup is kept and reported when present.
    if (!Restore(bkp, novo) || !Substitui(novo, arquivo)) {
        QFile::remove(novo);
        FBackupMantido = QFileInfo::exists(bkp);
        if (FBackupMantido) {
            Escreve(QString());
            Escreve(QStringLiteral("O backup foi mantido em: ") + bkp);
        }
        return false;
    }
    QFile::remove(bkp);
    return true;
}

bool TClaGBak::Backup(const QString& db, const QString& bkp)
{
    QFile::remove(bkp);
    // Reached with an empty ODS when Executa could not read it from the file.
    if (ODS.isEmpty())
        return Falha(QStringLiteral("ODS não definido: ") + db);
    const QString motor = TClaMotorFB::GetMotorDoODS(ODS);
    if (motor.isEmpty())
        return Falha(QStringLiteral("Não há ferramenta de backup para a versão ") + ODS +
                     QStringLiteral(" do banco de dados: ") + db);
    return ExecutaGBak(motor, {QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-user"),
                               QStringLiteral("SYSDBA"), QStringLiteral("-g"), db, bkp});
}

bool TClaGBak::Restore(const QString& bkp, const QString& novo)
{
    // The box shown here sets FAvisado so that Executa does not show a second one.
    if (!QFileInfo::exists(bkp)) {
        MsgInformacao(QStringLiteral("Arquivo Backup não encontrado: \r\r") + bkp);
        FAvisado = true;
        return Falha(QStringLiteral("Arquivo Backup não encontrado: ") + bkp);
    }
    QFile::remove(novo);  // left by an earlier run that failed
    if (!ExecutaGBak(TClaMotorFB::GetMotorAtual(), {QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("-user"),
                                                    QStringLiteral("SYSDBA"), bkp, novo}))
        return false;

    QString erro;
    // An installed checker replaces the header check entirely.
    const bool abre = verificacao ? verificacao(novo, erro) : VerificaCabecalho(novo, erro);
    if (!abre)
        return Falha(QStringLiteral("O banco restaurado não pôde ser aberto: ") + novo +
                     (erro.isEmpty() ? QString() : QStringLiteral(" (") + erro + u')'));
    return true;
}

bool TClaGBak::ExecutaGBak(const QString& motor, const QStringList& argumentos)
{
    const QString pasta = TClaMotorFB::GetPasta(motor);
    if (!QFileInfo(pasta).isDir())
        return Falha(QStringLiteral("Pasta não encontrada: ") + pasta);
    const QString gbak = TClaMotorFB::GetGBak(motor);
    if (!QFileInfo(gbak).isFile())
        return Falha(QStringLiteral("Arquivo não encontrado: ") + gbak);

    TClaDosOutput dos;
    dos.Command = gbak;
    dos.Argumentos = argumentos;
    dos.WorkDir = pasta;
    // The tool's lines go straight to Log, or are dropped when Log is empty.
    dos.Memo = Log;
    const bool ok = dos.Execute();
    Escreve(QString());
    return ok ? true : Falha(dos.Erro());
}

bool TClaGBak::Substitui(const QString& novo, const QString& db)
{
    // The new file takes the database's permissions before it replaces it, so the replaced file
    // keeps the old access.
    QFile::setPermissions(novo, QFile::permissions(db));
    // rename() puts the new file in the database's place in one step.
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(db).constData()) != 0)
        return Falha(QStringLiteral("Não foi possível substituir o banco de dados ") + db +
                     QStringLiteral(": ") + SysErrorMessage(errno));
    return true;
}
