#include "QNAmbienteFB.h"

#include "QNConfig.h"
#include "TFBMotor.h"

QString GetPastaLockFB() { return TFBMotor::PastaLock() + u'/'; }

QProcessEnvironment GetAmbienteFB()
{
    QProcessEnvironment amb = TFBMotor::AmbienteFerramentas();
    amb.remove(QStringLiteral("FIREBIRD"));
    const QString senha = TClaConfig::Valor(QStringLiteral("Firebird/Senha"));
    if (senha.isEmpty())
        amb.remove(QStringLiteral("ISC_PASSWORD"));
    else
        amb.insert(QStringLiteral("ISC_PASSWORD"), senha);
    return amb;
}
