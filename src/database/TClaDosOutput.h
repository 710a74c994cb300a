#pragma once
// Runs one engine tool as a child process (program and argument list, no
// shell) and delivers its output, standard error included, line by line.

#include <QString>
#include <QStringList>
#include <functional>

class TClaDosOutput {
public:
    QString Command;          // the tool's full path
    QStringList Argumentos;   // passed as they are, one by one
    QString WorkDir;
    QStringList* Lista = nullptr;                    // the lines go here when set,
    std::function<void(const QString&)> Memo;        // else to this handler

    // True only when the tool started and ended by itself with exit code 0.
    // Lines end with LF, CR LF or CR; a last line without its end still counts.
    bool Execute();

    bool Iniciou() const { return FIniciou; }
    int ExitCode() const { return FExitCode; }
    // Why Execute answered false, in words for the user; empty after a success.
    QString Erro() const { return FErro; }

private:
    void Entrega(const QByteArray& linha);
    bool FIniciou = false;
    int FExitCode = -1;
    QString FErro;
};
