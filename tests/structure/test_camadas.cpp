// The layering of the sources: core areas (everything under src/ outside
// forms/, the widget kit and the program shell) never include a header of Qt
// Widgets or Qt Print Support, in any spelling.

#include <QDirIterator>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const char* const ModulosJanela[] = {"QtWidgets", "QtPrintSupport", "QtOpenGLWidgets"};
const char* const ModulosNucleo[] = {"QtCore", "QtGui", "QtNetwork"};

QSet<QString> ArquivosDe(const char* modulo)
{
    const QDir pasta(QLibraryInfo::path(QLibraryInfo::HeadersPath) + u'/' + QLatin1String(modulo));
    const QStringList nomes = pasta.entryList(QDir::Files);
    return QSet<QString>(nomes.begin(), nomes.end());
}

// Header names of the widget modules that no core module also has.
const QSet<QString>& NomesJanela()
{
    static const QSet<QString> nomes = [] {
        QSet<QString> r, nucleo;
        for (const char* m : ModulosJanela)
            r.unite(ArquivosDe(m)).insert(QLatin1String(m));
        for (const char* m : ModulosNucleo)
            nucleo.unite(ArquivosDe(m));
        return r.subtract(nucleo);
    }();
    return nomes;
}

// The header an #include line names, empty for any other line.
QString Incluido(const QString& linha)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*#\s*include\s*[<"]\s*([^>"]*?)\s*[>"])"));
    const QRegularExpressionMatch m = re.match(linha);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool IncluiJanela(const QString& linha)
{
    const QString nome = Incluido(linha);
    if (nome.isEmpty())
        return false;
    const QStringList partes = QDir::cleanPath(nome).split(u'/', Qt::SkipEmptyParts);
    for (const char* m : ModulosJanela)
        if (!partes.isEmpty() && partes.first().compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return !partes.isEmpty() && NomesJanela().contains(partes.last());
}

// Every source of a core area, relative to src/.
QStringList ArquivosNucleo()
{
    const QDir src(QStringLiteral(QUARN_SOURCE_DIR "/src"));
    QStringList r;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.hxx"),
                                 QStringLiteral("*.h.in")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relativo = src.relativeFilePath(it.next());
        const QStringList partes = relativo.split(u'/');
        if (partes.first() == QLatin1String("ui") || partes.first() == QLatin1String("app")
            || partes.contains(QLatin1String("forms")))
            continue;
        r << relativo;
    }
    r.sort();
    return r;
}

TEST(Camadas, ReconheceCabecalhosDeJanelaEmQualquerGrafia)
{
    ASSERT_FALSE(NomesJanela().isEmpty()) << "the Qt headers were not found";
    const struct {
        const char* Linha;
        bool Janela;
    } casos[] = {
        {"#include <QWidget>", true},
        {"#include <QtWidgets/QWidget>", true},
        {"#include <QtWidgets/qwidget.h>", true},
        {"#include <qwidget.h>", true},
        {"#include \"QWidget\"", true},
        {"#include <QtWidgets>", true},
        {"  #  include   < QApplication >", true},
        {"#include <QtPrintSupport/QPrinter>", true},
        {"#include <QPrinter>", true},
        {"#include <qprintdialog.h>", true},
        {"#include <QtWidgets/../QtWidgets/QLabel>", true},
        {"#include <QString>", false},
        {"#include <QtGui/QAction>", false},
        {"#include <QAction>", false},
        {"#include <QImage>", false},
        {"#include \"QNForm.h\"", false},
        {"// #include <QWidget> in a comment", false},
        {"QWidget* w;", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IncluiJanela(QString::fromLatin1(c.Linha)), c.Janela) << c.Linha;
}

TEST(Camadas, AreasDoNucleoNaoIncluemJanelas)
{
    const QStringList arquivos = ArquivosNucleo();
    ASSERT_TRUE(arquivos.contains(QStringLiteral("foundation/QNInteracao.h")));
    ASSERT_TRUE(arquivos.contains(QStringLiteral("database/engine/TFBQuery.h")));
    ASSERT_FALSE(arquivos.contains(QStringLiteral("ui/QNForm.h")));
    QStringList achados;
    for (const QString& relativo : arquivos) {
        QFile f(QStringLiteral(QUARN_SOURCE_DIR "/src/") + relativo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << relativo.toStdString();
        int n = 0;
        while (!f.atEnd()) {
            const QString linha = QString::fromUtf8(f.readLine());
            ++n;
            if (IncluiJanela(linha))
                achados << QStringLiteral("%1:%2: %3").arg(relativo).arg(n).arg(linha.trimmed());
        }
    }
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}

} // namespace
