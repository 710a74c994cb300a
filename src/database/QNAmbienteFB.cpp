#include "QNAmbienteFB.h"

#include "QNClaPath.h"
#include "QNConfig.h"

#include <QDir>

QString GetPastaLockFB()
{
    QString pasta = qEnvironmentVariable("FIREBIRD_LOCK");
    if (pasta.isEmpty())
        pasta = TClaPath::GetTemp() + QStringLiteral("firebird/");
    QDir().mkpath(pasta);
    return pasta;
}

QProcessEnvironment GetAmbienteFB()
{
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), GetPastaLockFB());
    const QString senha = TClaConfig::Valor(QStringLiteral("Firebird/Senha"));
    if (senha.isEmpty())
        amb.remove(QStringLiteral("ISC_PASSWORD"));
    else
        amb.insert(QStringLiteral("ISC_PASSWORD"), senha);
    return amb;
}
