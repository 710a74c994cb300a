/*
 * Gives tests a temporary program tree that TClaPath and TClaConfig point at until it goes,
 * fixture paths, a way to run a program and read its merged output, and models made once per build
 * of the test program and copied into each test. ModeloDoPrograma keys each model by the test
 * program's file name, modification time and size, so a rebuilt program makes new models and
 * removes the old ones.
 */
#include "QuarnTeste.h"

#include "QNClaPath.h"
#include "QNConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSettings>

TArvoreTeste::TArvoreTeste()
{
    // The temporary folder exists but Bin does not, and the settings file can only be copied into
    // it once it is made.
    QDir().mkpath(Bin());
    QFile::copy(QStringLiteral(QUARN_BIN_DIR "/quarn-ctb.ini"), Bin() + QStringLiteral("quarn-ctb.ini"));
    // saved passwords stay inside the tree, never in the user's folder
    QSettings(Bin() + QStringLiteral("quarn-ctb.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Login/PastaSenhas"), Raiz() + QStringLiteral("config"));
    // From here until the destructor, the program folder and the settings file are this tree's.
    TClaPath::DefinePastaPrograma(Bin());
    TClaConfig::DefineArquivo(Bin() + QStringLiteral("quarn-ctb.ini"));
}

TArvoreTeste::~TArvoreTeste()
{
    // Both are cleared with empty paths because FDir, and the tree with it, is removed right after
    // this body runs.
    TClaPath::DefinePastaPrograma(QString());
    TClaConfig::DefineArquivo(QString());
}

QString TArvoreTeste::Raiz() const { return FDir.path() + u'/'; }

QString TArvoreTeste::Bin() const { return Raiz() + QStringLiteral("Bin/"); }

QString Fixture(const QString& relativo) { return QStringLiteral(QUARN_FIXTURES "/") + relativo; }

namespace {

// A file to a file; a folder's files into the folder destino.
bool CopiaArquivoOuPasta(const QString& origem, const QString& destino)
{
    // Only the folder's top-level files are copied (QDir::Files), not subfolders; the first copy
    // that fails stops the loop and answers false.
    if (!QFileInfo(origem).isDir())
        return QFile::copy(origem, destino);
    if (!QDir().mkpath(destino))
        return false;
    for (const QString& arquivo : QDir(origem).entryList(QDir::Files)) {
        if (!QFile::copy(origem + u'/' + arquivo, destino + u'/' + arquivo))
            return false;
    }
    return true;
}

} // namespace

QString ModeloDoPrograma(const QString& nome, const std::function<bool(const QString& caminho)>& cria)
{
    // keyed by the program file: a program built again makes its models again
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const QString pasta = programa.absolutePath() + QStringLiteral("/modelos/");
    const QString prefixo = programa.fileName() + u'_';
    // For a program "t" last modified at 1000 ms and 20 bytes long, chave is "t_1000_20_" and the
    // model "banco" is modelos/t_1000_20_banco.
    const QString chave = prefixo + QString::number(programa.lastModified().toMSecsSinceEpoch()) + u'_'
                          + QString::number(programa.size()) + u'_';
    const QString modelo = pasta + chave + nome;
    if (QFileInfo::exists(modelo))
        return modelo;
    // made among the temporary files, copied beside the program and renamed
    // into place whole: a process that got there first made the same
    QTemporaryDir trabalho;
    const QString feito = trabalho.path() + u'/' + nome;
    // cria must answer true and also leave something at feito.
    if (!trabalho.isValid() || !cria(feito) || !QFileInfo::exists(feito) || !QDir().mkpath(pasta))
        return QString();
    // The partial copy is made inside pasta so that the rename below stays on one file system; the
    // QTemporaryDir removes whatever is left of it.
    QTemporaryDir parcial(pasta + QStringLiteral("parcial-XXXXXX"));
    const QString copia = parcial.path() + u'/' + nome;
    if (!parcial.isValid() || !CopiaArquivoOuPasta(feito, copia))
        return QString();
    // A failed rename with the model already present means another process finished first, and its
    // model is used.
    if (!QDir().rename(copia, modelo) && !QFileInfo::exists(modelo))
        return QString();
    // Entries with this program's prefix but another key belong to earlier builds and are removed;
    // parcial-* folders lack the prefix and are left alone.
    const auto velhos = QDir(pasta).entryInfoList({prefixo + u'*'}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& velho : velhos) {
        if (!velho.fileName().startsWith(chave)) {
            if (velho.isDir())
                QDir(velho.filePath()).removeRecursively();
            else
                QFile::remove(velho.filePath());
        }
    }
    return modelo;
}

bool CopiaModelo(const QString& nome, const std::function<bool(const QString& caminho)>& cria,
                 const QString& destino)
{
    const QString modelo = ModeloDoPrograma(nome, cria);
    // An empty model path answers false without copying.
    return !modelo.isEmpty() && CopiaArquivoOuPasta(modelo, destino);
}

int Roda(const QString& programa, const QStringList& argumentos, QString* saida, const QString& pasta)
{
    QProcess p;
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // -1 when the program did not start within 10 s; it then gets up to 2 minutes, and a crash
    // also answers -1 instead of a code.
    if (!p.waitForStarted(10000))
        return -1;
    p.waitForFinished(120000);
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
