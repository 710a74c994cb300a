/*
 * Runs Command with Argumentos through QProcess, merging standard error into the output, and polls
 * for that output while keeping the interface responsive. The output is split into lines handed to
 * Entrega, and the class records whether the tool started, its exit code and an error for the
 * user.
 */
#include "TClaDosOutput.h"

#include "QNAmbienteFB.h"
#include "QNInteracao.h"

#include <QFileInfo>
#include <QProcess>

void TClaDosOutput::Entrega(const QByteArray& linha)
{
    const QString texto = QString::fromLocal8Bit(linha);
    // Lista wins when both are set; with neither set, the line is dropped.
    if (Lista)
        Lista->append(texto);
    else if (Memo)
        Memo(texto);
}

bool TClaDosOutput::Execute()
{
    FIniciou = false;
    FExitCode = -1;
    FErro.clear();

    QProcess p;
    p.setProgram(Command);
    p.setArguments(Argumentos);
    if (!WorkDir.isEmpty())
        p.setWorkingDirectory(WorkDir);
    p.setProcessEnvironment(GetAmbienteFB());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that asks for input must not wait for it forever.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(-1)) {
        FErro = QStringLiteral("Não foi possível executar ") + Command + QStringLiteral(": ") + p.errorString();
        return false;
    }
    FIniciou = true;

    QByteArray linha;
    // Carried across reads, so a CR at the end of one block and the LF that starts the next make
    // one break. "a\r\nb" delivers "a" then "b", while "a\n\nb" delivers an empty line between
    // them.
    bool depoisDeCR = false;
    auto consome = [&](const QByteArray& bloco) {
        for (char c : bloco) {
            if (c == '\n' && depoisDeCR) {
                depoisDeCR = false;
                continue;
            }
            depoisDeCR = (c == '\r');
            if (c == '\n' || c == '\r') {
                Entrega(linha);
                linha.clear();
            }
            else
                linha += c;
        }
    };
    for (;;) {
        if (p.waitForReadyRead(100))
            consome(p.readAll());
        else if (p.state() == QProcess::NotRunning)
            break;
        // Lets the log window repaint while the tool works.
        Interacao().ProcessaMensagens();
    }
    p.waitForFinished(-1);
    consome(p.readAll());
    if (!linha.isEmpty())
        Entrega(linha);

    const QString nome = QFileInfo(Command).fileName();
    // After a crash FExitCode stays -1.
    if (p.exitStatus() != QProcess::NormalExit) {
        FErro = nome + QStringLiteral(" terminou de forma anormal.");
        return false;
    }
    FExitCode = p.exitCode();
    if (FExitCode != 0) {
        FErro = nome + QStringLiteral(" terminou com erro (código %1).").arg(FExitCode);
        return false;
    }
    return true;
}
