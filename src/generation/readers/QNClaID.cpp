/*
 * Counts the annex instances of a run and formats the current count as a four-digit identifier,
 * stopping at the limit.
 */
#include "QNClaID.h"

#include "QNNumeric.h"

void TClaID::Add()
{
    if (FContador >= Limite)
        throw ELimiteIdentificador(MsgLimiteIdentificador());
    ++FContador;
}

QString TClaID::GetStrID() const { return StrZero(FContador, 4); }

QString MsgLimiteIdentificador()
{
    return QStringLiteral("O mês ultrapassou o limite de %1 anexos por geração.\r\r"
                          "A geração dos anexos será encerrada.")
        .arg(TClaID::Limite);
}
