#include "QuarnTeste.h"

#include "QNClaPath.h"
#include "QNConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

TArvoreTeste::TArvoreTeste()
{
    QDir().mkpath(Bin());
    QFile::copy(QStringLiteral(QUARN_BIN_DIR "/quarn-ctb.ini"), Bin() + QStringLiteral("quarn-ctb.ini"));
    // saved passwords stay inside the tree, never in the user's folder
    QSettings(Bin() + QStringLiteral("quarn-ctb.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Login/PastaSenhas"), Raiz() + QStringLiteral("config"));
    TClaPath::DefinePastaPrograma(Bin());
    TClaConfig::DefineArquivo(Bin() + QStringLiteral("quarn-ctb.ini"));
}

TArvoreTeste::~TArvoreTeste()
{
    TClaPath::DefinePastaPrograma(QString());
    TClaConfig::DefineArquivo(QString());
}

QString TArvoreTeste::Raiz() const { return FDir.path() + u'/'; }

QString TArvoreTeste::Bin() const { return Raiz() + QStringLiteral("Bin/"); }

QString Fixture(const QString& relativo) { return QStringLiteral(QUARN_FIXTURES "/") + relativo; }

int Roda(const QString& programa, const QStringList& argumentos, QString* saida, const QString& pasta)
{
    QProcess p;
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000))
        return -1;
    p.waitForFinished(120000);
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
