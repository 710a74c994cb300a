/*
 * Base fixture for the transfer tests. The constructor points the global XML file name into the
 * Temp folder, and the destructor resets the global variables. Between them, every text the
 * responder shows can be checked for leaked server details.
 */
#include "ServicosTeste.h"

#include "QNClaPath.h"
#include "QNVar.h"

TServicosTeste::TServicosTeste()
{
    VarGlobal.FileNameXML = TClaPath::GetTemp() + QStringLiteral("temp.xml");
}

TServicosTeste::~TServicosTeste() { ZeraVarGlobal(); }

QString TServicosTeste::Temp(const QString& nome) const { return TClaPath::GetTemp() + nome; }

void TServicosTeste::EsperaSemEndereco(const QString& segredo) const
{
    // Every recorded text is checked against the loopback address, the scheme, the test server's
    // port and the servlet path. The secret is checked only when one is given.
    for (const QString& texto : Textos()) {
        EXPECT_FALSE(texto.contains(QStringLiteral("127.0.0.1"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("https:"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QString::number(Servidor.Porta()))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("servlet/"))) << texto.toStdString();
        if (!segredo.isEmpty()) {
            EXPECT_FALSE(texto.contains(segredo)) << texto.toStdString();
        }
    }
}
