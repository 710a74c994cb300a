#include "QuarnTeste.h"

#include "QNClaPath.h"
#include "QNConfig.h"

#include <QDir>
#include <QFile>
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
