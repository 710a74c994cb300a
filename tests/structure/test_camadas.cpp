// The layering of the sources: core areas (everything under src/ outside
// forms/, the widget kit and the program shell) never include a header of Qt
// Widgets or Qt Print Support, in any spelling; and the folders of src/
// include one another only as the table of docs/layers.md allows, with no
// circle and nothing above the data layer reached from it.

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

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

// Every source under src/, relative to it, sorted.
QStringList FontesDeSrc()
{
    const QDir src(QStringLiteral(QUARN_SOURCE_DIR "/src"));
    QStringList r;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.hxx"),
                                 QStringLiteral("*.h.in")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << src.relativeFilePath(it.next());
    r.sort();
    return r;
}

// Every source of a core area, relative to src/.
QStringList ArquivosNucleo()
{
    QStringList r;
    for (const QString& relativo : FontesDeSrc()) {
        const QStringList partes = relativo.split(u'/');
        if (partes.first() == QLatin1String("ui") || partes.first() == QLatin1String("app")
            || partes.contains(QLatin1String("forms")))
            continue;
        r << relativo;
    }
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

// ---------------------------------------------------------------- folders

// Folder under src/ -> folders, as the layer notes list what it may include
// directly, or as its sources include them.
using TGrafo = QMap<QString, QSet<QString>>;

QStringList Ordenados(const QSet<QString>& nomes)
{
    QStringList r(nomes.begin(), nomes.end());
    r.sort();
    return r;
}

// The rows of the notes' "Allowed includes" table: `folder` | `folder`, ...
TGrafo LerCamadas(const QString& texto)
{
    static const QRegularExpression linha(QStringLiteral(R"(^\|\s*`([^`]+)`\s*\|([^|]*)\|\s*$)"));
    static const QRegularExpression nome(QStringLiteral("`([^`]+)`"));
    TGrafo r;
    bool naTabela = false;
    for (const QString& l : texto.split(u'\n')) {
        if (l.startsWith(u'#')) {
            naTabela = l.trimmed() == QLatin1String("## Allowed includes");
            continue;
        }
        const QRegularExpressionMatch m = linha.match(l);
        if (!naTabela || !m.hasMatch())
            continue;
        QSet<QString>& destinos = r[m.captured(1)];
        for (auto it = nome.globalMatch(m.captured(2)); it.hasNext();)
            destinos.insert(it.next().captured(1));
    }
    return r;
}

// The folders a folder reaches through the graph, itself left out unless a
// road leads back to it.
QSet<QString> Alcance(const TGrafo& grafo, const QString& pasta)
{
    QSet<QString> vistos;
    QStringList pendentes = Ordenados(grafo.value(pasta));
    while (!pendentes.isEmpty()) {
        const QString p = pendentes.takeLast();
        if (!vistos.contains(p)) {
            vistos.insert(p);
            pendentes << Ordenados(grafo.value(p));
        }
    }
    return vistos;
}

// A circle of the graph, its first folder again at the end; empty when there
// is none.
QStringList Circulo(const TGrafo& grafo)
{
    QHash<QString, int> estado;  // 1 on the road being walked, 2 done
    QStringList caminho;
    const std::function<bool(const QString&)> visita = [&](const QString& p) {
        estado[p] = 1;
        caminho << p;
        for (const QString& q : Ordenados(grafo.value(p))) {
            if (estado.value(q) == 1) {
                caminho = caminho.mid(caminho.indexOf(q)) << q;
                return true;
            }
            if (estado.value(q) == 0 && visita(q))
                return true;
        }
        estado[p] = 2;
        caminho.removeLast();
        return false;
    };
    for (const QString& p : grafo.keys())
        if (estado.value(p) == 0 && visita(p))
            return caminho;
    return {};
}

bool DaCamadaDeDados(const QString& pasta)
{
    return pasta == QLatin1String("database") || pasta.startsWith(QLatin1String("database/"));
}

// Includes from one folder into another: (from, to) -> one line that makes
// the edge, as "file:line: header".
using TInclusoes = QMap<std::pair<QString, QString>, QString>;

// What breaks the notes: folders of src/ the notes leave out or rows naming
// no folder, a circle in the notes, a road from the data layer to any folder
// but its own, the foundation and the globals, and includes the notes do not
// allow.
QStringList Violacoes(const TGrafo& notas, const QStringList& pastas, const TInclusoes& inclusoes)
{
    QStringList r;
    for (const QString& p : pastas)
        if (!notas.contains(p))
            r << QStringLiteral("src/%1 has no row in the notes").arg(p);
    for (auto it = notas.begin(); it != notas.end(); ++it) {
        if (!pastas.contains(it.key()))
            r << QStringLiteral("the notes name %1, no folder of src/").arg(it.key());
        for (const QString& d : Ordenados(it.value()))
            if (!notas.contains(d))
                r << QStringLiteral("the notes let %1 include %2, which has no row").arg(it.key(), d);
    }
    if (const QStringList c = Circulo(notas); !c.isEmpty())
        r << QStringLiteral("circle in the notes: %1").arg(c.join(QLatin1String(" -> ")));
    for (const QString& p : notas.keys()) {
        if (!DaCamadaDeDados(p))
            continue;
        for (const QString& q : Ordenados(Alcance(notas, p)))
            if (!DaCamadaDeDados(q) && q != QLatin1String("foundation") && q != QLatin1String("globals"))
                r << QStringLiteral("the data layer reaches %1 from %2").arg(q, p);
    }
    for (auto it = inclusoes.begin(); it != inclusoes.end(); ++it)
        if (!Alcance(notas, it.key().first).contains(it.key().second))
            r << QStringLiteral("%1 -> %2 not allowed: %3").arg(it.key().first, it.key().second, it.value());
    return r;
}

// The folders of src/ that hold sources, the includes between them, and the
// header names that two folders share (an include of one cannot be placed).
struct TFontes {
    QStringList Pastas;
    TInclusoes Inclusoes;
    QStringList Ambiguos;
};

TFontes LerFontes()
{
    const QDir src(QStringLiteral(QUARN_SOURCE_DIR "/src"));
    const QStringList arquivos = FontesDeSrc();
    QHash<QString, QString> pastaDoCabecalho;
    TFontes r;
    for (const QString& relativo : arquivos) {
        const QString pasta = QFileInfo(relativo).path();
        if (!r.Pastas.contains(pasta))
            r.Pastas << pasta;
        QString nome = QFileInfo(relativo).fileName();
        if (nome.endsWith(QLatin1String(".h.in")))
            nome.chop(3);
        else if (nome.endsWith(QLatin1String(".cpp")))
            continue;
        if (pastaDoCabecalho.contains(nome) && pastaDoCabecalho[nome] != pasta)
            r.Ambiguos << nome;
        pastaDoCabecalho.insert(nome, pasta);
    }
    r.Pastas.sort();
    for (const QString& relativo : arquivos) {
        QFile f(src.filePath(relativo));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString de = QFileInfo(relativo).path();
        int n = 0;
        while (!f.atEnd()) {
            const QString nome = QFileInfo(Incluido(QString::fromUtf8(f.readLine()))).fileName();
            ++n;
            const QString para = pastaDoCabecalho.value(nome);
            if (!nome.isEmpty() && !para.isEmpty() && para != de)
                r.Inclusoes.insert({de, para}, QStringLiteral("%1:%2: %3").arg(relativo).arg(n).arg(nome));
        }
    }
    return r;
}

TEST(Camadas, NotasPegamInclusoesProibidasECirculos)
{
    const QString tabela = QStringLiteral("# Layers\n| `db` | `x` |\n## Allowed includes\n"
                                          "| folder | may include |\n|---|---|\n");
    const struct {
        const char* Caso;
        const char* Linhas;  // rows of the table
        QStringList Pastas;
        QList<std::pair<QString, QString>> Inclusoes;
        QStringList Esperado;  // one text of each finding, in order
    } casos[] = {
        {"a road down, step by step, allows a longer include",
         "| `c` | |\n| `b` | `c` |\n| `a` | `b` |\n",
         {"a", "b", "c"}, {{"a", "c"}, {"a", "b"}}, {}},
        {"an include upwards",
         "| `c` | |\n| `b` | `c` |\n| `a` | `b` |\n",
         {"a", "b", "c"}, {{"c", "a"}}, {"c -> a not allowed"}},
        {"two folders that include each other",
         "| `a` | `b` |\n| `b` | `a` |\n",
         {"a", "b"}, {{"a", "b"}, {"b", "a"}}, {"circle in the notes: a -> b -> a"}},
        {"the data layer may not reach a window, even where a row allows it",
         "| `foundation` | |\n| `ui` | `foundation` |\n| `database` | `database/engine` |\n"
         "| `database/engine` | `ui` |\n",
         {"database", "database/engine", "foundation", "ui"}, {{"database/engine", "ui"}},
         {"the data layer reaches ui from database", "the data layer reaches ui from database/engine"}},
        {"folders and rows that do not match",
         "| `a` | `z` |\n| `gone` | |\n",
         {"a", "new"}, {},
         {"src/new has no row", "the notes let a include z", "the notes name gone"}},
    };
    for (const auto& c : casos) {
        TInclusoes inclusoes;
        for (const auto& i : c.Inclusoes)
            inclusoes.insert(i, QStringLiteral("x.cpp:1: y.h"));
        const QStringList achados = Violacoes(LerCamadas(tabela + QLatin1String(c.Linhas)), c.Pastas, inclusoes);
        ASSERT_EQ(achados.size(), c.Esperado.size()) << c.Caso << "\n" << achados.join(u'\n').toStdString();
        for (qsizetype i = 0; i < achados.size(); ++i)
            EXPECT_TRUE(achados[i].contains(c.Esperado[i])) << c.Caso << ": " << achados[i].toStdString();
    }
}

TEST(Camadas, PastasSeguemAsNotas)
{
    QFile f(QStringLiteral(QUARN_SOURCE_DIR "/docs/layers.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const TGrafo notas = LerCamadas(QString::fromUtf8(f.readAll()));
    ASSERT_TRUE(notas.value(QStringLiteral("declaration")).contains(QStringLiteral("services")));
    const TFontes fontes = LerFontes();
    ASSERT_TRUE(fontes.Inclusoes.contains({QStringLiteral("database"), QStringLiteral("database/engine")}));
    EXPECT_TRUE(fontes.Ambiguos.isEmpty()) << fontes.Ambiguos.join(u' ').toStdString();
    const QStringList achados = Violacoes(notas, fontes.Pastas, fontes.Inclusoes);
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}

} // namespace
