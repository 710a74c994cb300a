/*
 * Derives the tool environment from the engine's shared one: FIREBIRD is dropped, and ISC_PASSWORD
 * is set from the Firebird/Senha setting or removed when that is empty.
 */
#include "QNAmbienteFB.h"

#include "QNConfig.h"
#include "TFBMotor.h"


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
