/*
 * Asks the installed printer layer for a default printer and reports an error when none exists.
 */
#include "QNImpressora.h"

#include "QNImpressoras.h"
#include "QNMsg.h"

bool ExisteImpressoraPadrao()
{
    const bool existe = Impressoras().ExistePadrao();
    if (!existe)
        MsgErro(QStringLiteral("Impressora padrão não definida!"));
    return existe;
}
