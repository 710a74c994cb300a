#include "TClaODS.h"

#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaDosOutput.h"
#include "TClaMotorFB.h"

#include <QFileInfo>

QString TClaODS::LeODS(const QStringList& linhas)
{
    QString valor;
    for (const QString& l : linhas) {
        const QString linha = Trim(l);
        if (linha.left(11) == QLatin1String("ODS version")) {
            valor = Trim(linha.mid(11, 10));
            break;
        }
        if (linha.left(17) == QLatin1String("Wrong ODS version")) {
            // "Wrong ODS version, expected NN, encountered MM": the file's major version
            valor = Trim(linha.mid(44, 2));
            break;
        }
    }
    if (valor.startsWith(QLatin1String("11")) || valor.startsWith(QLatin1String("12")))
        return valor.left(2);
    return valor;
}

QString TClaODS::GetODS(const QString& filename)
{
    const QString gstat = TClaMotorFB::GetGStat();
    if (!QFileInfo(gstat).isFile()) {
        MsgErro(QStringLiteral("Arquivo não encontrado: ") + gstat);
        return {};
    }
    const QString arquivo = Trim(filename);
    if (!QFileInfo(arquivo).isFile()) {
        MsgErro(QStringLiteral("Arquivo não encontrado: ") + filename);
        return {};
    }
    QStringList linhas;
    TClaDosOutput dos;
    dos.Command = gstat;
    dos.Argumentos = {QStringLiteral("-h"), QFileInfo(arquivo).absoluteFilePath()};
    dos.WorkDir = QFileInfo(gstat).path();
    dos.Lista = &linhas;
    // The tool also ends with an error code on a file of another engine,
    // whose version it names: its output is read all the same.
    dos.Execute();
    if (!dos.Iniciou())
        return {};
    const QString ods = LeODS(linhas);
    if (ods.isEmpty())
        MsgErro(QStringLiteral("ODS não definido: ") + filename);
    return ods;
}
