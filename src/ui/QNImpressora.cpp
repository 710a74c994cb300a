#include "QNImpressora.h"

#include "QNMsg.h"

#include <QPrinterInfo>

bool ExisteImpressoraPadrao()
{
    bool existe = false;
    try {
        existe = !QPrinterInfo::defaultPrinterName().isEmpty();
    } catch (...) {
        existe = false;
    }
    if (!existe)
        MsgErro(QStringLiteral("Impressora padrão não definida!"));
    return existe;
}
