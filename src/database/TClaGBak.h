#pragma once
// Backup and restore of a database file with the engine's gbak: the backup
// with the tool of the file's own engine, the restore with the current one.
// This is the compaction, and the conversion of a file an older engine wrote.
//
// The restore goes into a new file beside the database; the database is
// replaced only when the restore ended well and the new file opens. On any
// failure the database stays as it was, the backup of a failed restore stays
// too, and the user is told.

#include <QString>
#include <QStringList>
#include <functional>

enum TTipoBackup { pCompactar };

class TClaGBak {
public:
    QString ODS;  // the file's ODS; read from the file when empty
    std::function<void(const QString&)> Log;     // tool output and progress lines
    std::function<void(const QString&)> Status;  // one-line status

    // The whole run: backup and restore of db, then the closing lines of the
    // log. False after telling the user what failed.
    bool Executa(const QString& db);

    QString Erro() const { return FErro; }
    bool BackupMantido() const { return FBackupMantido; }

    // The backup work file (one for the program, in its folder).
    static QString GetFileNameBkp();
    // The file the restore writes, beside the database.
    static QString GetFileNameNovo(const QString& db);

    // Tells whether a restored file opens; false with a reason. The default
    // asks the header tool for the file's ODS, which must be the current one.
    using TVerificaBanco = std::function<bool(const QString& arquivo, QString& erro)>;
    static TVerificaBanco DefineVerificacao(TVerificaBanco verifica);
    static bool VerificaCabecalho(const QString& arquivo, QString& erro);

private:
    bool BackupRestore(const QString& db);
    bool Backup(const QString& db, const QString& bkp);
    bool Restore(const QString& bkp, const QString& novo);
    // Runs the engine's gbak in its folder with the arguments, the output into
    // the log; false (told through Falha) when the tool is missing or fails.
    bool ExecutaGBak(const QString& motor, const QStringList& argumentos);
    bool Substitui(const QString& novo, const QString& db);
    bool Falha(const QString& motivo);
    void Escreve(const QString& linha);
    void Situacao(const QString& texto);

    QString FErro;
    bool FBackupMantido = false;
    bool FAvisado = false;
};
