/*
 * Reads single settings from an INI file, the one set by DefineArquivo or quarn-ctb.ini in the
 * program folder. Each Valor opens the file anew, so a changed file shows at the next call.
 */
#include "QNConfig.h"

#include "QNClaPath.h"

#include <QSettings>

namespace {
QString arquivoDefinido;
}

void TClaConfig::DefineArquivo(const QString& arquivo) { arquivoDefinido = arquivo; }

QString TClaConfig::Arquivo()
{
    return arquivoDefinido.isEmpty() ? TClaPath::PastaPrograma() + QStringLiteral("quarn-ctb.ini")
                                     : arquivoDefinido;
}

QString TClaConfig::Valor(const QString& chave, const QString& padrao)
{
    QSettings s(Arquivo(), QSettings::IniFormat);
    return s.value(chave, padrao).toString();
}
