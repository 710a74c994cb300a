/*
 * Fixed-caption message boxes. Each call takes the calling thread's implementation from
 * Interacao() at that moment, so a worker with a forwarder installed gets its box on the interface
 * thread.
 */
#include "QNMsg.h"

#include "QNInteracao.h"

void MsgErro(const QString& texto)
{
    Interacao().Mensagem(TTipoMensagem::Erro, QStringLiteral("Erro"), texto);
}

void MsgInformacao(const QString& texto)
{
    Interacao().Mensagem(TTipoMensagem::Informacao, QStringLiteral("Informação"), texto);
}

bool MsgConfirma(const QString& texto)
{
    return Interacao().Pergunta(QStringLiteral("Confirmação"), texto);
}

bool MsgContinua(const QString& texto)
{
    return MsgConfirma(texto + QStringLiteral("\r\rContinua?"));
}
