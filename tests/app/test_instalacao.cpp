// The install step of the settings file: a file the user changed is never
// overwritten, and the default of each install is left beside it.

#include "QuarnTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns "(ausente)" when the file cannot be opened, so a missing file never compares equal to
// expected content.
QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

void Grava(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    // An ASSERT in a void helper only leaves the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// Runs the install script into the root with the given default file.
bool Instala(const QString& raiz, const QString& padrao, QString& saida)
{
    // Without cmake on the PATH this returns false, and the calling ASSERT then fails.
    const QString cmake = QStandardPaths::findExecutable("cmake");
    if (cmake.isEmpty())
        return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Runs cmake in script mode (-P) with the install prefix and the default ini path passed as
    // definitions.
    p.start(cmake, {"-DCMAKE_INSTALL_PREFIX=" + raiz, "-DQUARN_INI_PADRAO=" + padrao, "-P",
                    QStringLiteral(QUARN_FIXTURES "/../../cmake/InstalaConfig.cmake")});
    // Success needs the process to finish within 60 seconds, exit normally and return code 0; with
    // merged channels, saida holds both output streams.
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    saida = QString::fromLocal8Bit(p.readAll());
    return ok;
}

} // namespace

TEST(InstalacaoConfig, ArquivoMudadoPeloUsuarioNuncaESobrescrito)
{
    const QByteArray velho = "[Servlet]\nEndereco=velho\n", novo = "[Servlet]\nEndereco=novo\n",
                     mudado = "[Servlet]\nEndereco=meu\n";
    const struct {
        const char* Caso;
        QByteArray Ini, PadraoAnterior;  // "" = no such file
        QByteArray IniDepois;
    } casos[] = {
        {"primeira instalação", "", "", novo},
        {"nunca mudado: recebe o novo padrão", velho, velho, novo},
        {"mudado pelo usuário: fica", mudado, velho, mudado},
        {"de antes, sem o padrão anterior: fica", velho, "", velho},
        {"já é o novo padrão", novo, velho, novo},
    };
    // Each case gets a fresh folder with Bin, Dados, a data file and the new default in
    // padrao.ini.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        QTemporaryDir dir;
        const QString bin = dir.path() + "/Bin/";
        QDir().mkpath(bin);
        QDir().mkpath(dir.path() + "/Dados");
        Grava(dir.path() + "/Dados/X_QUARNCTB.FDB", "dados");
        Grava(dir.path() + "/padrao.ini", novo);
        if (!c.Ini.isEmpty())
            Grava(bin + "quarn-ctb.ini", c.Ini);
        if (!c.PadraoAnterior.isEmpty())
            Grava(bin + "quarn-ctb.ini.padrao", c.PadraoAnterior);

        QString saida;
        ASSERT_TRUE(Instala(dir.path(), dir.path() + "/padrao.ini", saida)) << saida.toStdString();
        EXPECT_EQ(Le(bin + "quarn-ctb.ini"), c.IniDepois);
        // In every case the .padrao copy ends up holding the new default.
        EXPECT_EQ(Le(bin + "quarn-ctb.ini.padrao"), novo);
        if (c.Ini.isEmpty())  // it holds passwords
            EXPECT_EQ(QFile::permissions(bin + "quarn-ctb.ini") & (QFile::ReadOther | QFile::ReadGroup), 0);
        // The data file must come through the install untouched.
        EXPECT_EQ(Le(dir.path() + "/Dados/X_QUARNCTB.FDB"), "dados");

        // a second install with the same default changes nothing
        Grava(bin + "quarn-ctb.ini", Le(bin + "quarn-ctb.ini"));
        ASSERT_TRUE(Instala(dir.path(), dir.path() + "/padrao.ini", saida));
        EXPECT_EQ(Le(bin + "quarn-ctb.ini"), c.IniDepois);
    }
}
