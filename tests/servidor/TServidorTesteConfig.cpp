/*
 * Points the client at the local test server by writing its servlet and download addresses and its
 * CA file into the INI settings, and setting the global servlet path.
 */
#include "TServidorTeste.h"

#include "QNConfig.h"
#include "QNVar.h"

#include <QSettings>

void TServidorTeste::ApontaConfiguracao() const
{
    QSettings s(TClaConfig::Arquivo(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Servlet/Endereco"), Base() + QStringLiteral("/quarn/servlet/"));
    s.setValue(QStringLiteral("Download/Endereco"), Base() + QStringLiteral("/download/"));
    s.setValue(QStringLiteral("TLS/CAExtra"), ArquivoCA());
    // Flush now, so anything that reads the file next finds the new addresses.
    s.sync();
    VarGlobal.sServletPath = Base() + QStringLiteral("/quarn/servlet/");
}
