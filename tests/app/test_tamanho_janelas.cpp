// Every window of the program on a 1366x768 screen, which leaves 1366x728 to
// a window with its title bar: its minimum size fits in that, and at that
// size (or its own, when smaller) its main button lies where the user sees
// it, not below the window's edge nor in the hidden part of a scroll area.
// The table holds every window class the program declares (a check reads the
// sources); the windows open over an informant's databases.

#include "ApoioJanelas.h"
#include "JanelasPrograma.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The room a 1366x768 screen leaves to a window and its title bar, under a
// panel.
const QSize Tela(1366, 728);

// The part of a rectangle of a widget the user sees, in the coordinates of
// its window: cut by the widget and each one it lies in (a scroll area's
// viewport hides what is scrolled away).
QRect ParteVisivel(const QWidget& w, const QRect& area)
{
    QWidget* janela = w.window();
    QRect r = area.translated(w.mapTo(janela, QPoint(0, 0)));
    for (const QWidget* p = &w; p && p != janela; p = p->parentWidget())
        r &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    return r & janela->rect();
}

using TTamanhoJanelas = TJanelasPrograma;

} // namespace

TEST_F(TTamanhoJanelas, CadaJanelaCabeNaTelaComSeuBotaoAVista)
{
    // a window the one under test opens is not part of it
    TModalRoteiro modal([](QDialog&) { return int(QDialog::Rejected); });
    for (const TJanela& j : JanelasDoPrograma()) {
        SCOPED_TRACE(j.Classe);
        std::unique_ptr<QWidget> janela = j.CriaJanela();
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        Processa();
        const QSize minimo = janela->minimumSize().expandedTo(janela->minimumSizeHint());
        EXPECT_LE(minimo.width(), Tela.width()) << "minimum " << minimo.width() << "x" << minimo.height();
        EXPECT_LE(minimo.height(), Tela.height()) << "minimum " << minimo.width() << "x" << minimo.height();
        janela->resize(janela->size().boundedTo(Tela));
        Processa();
        const TComando comando = ComandoDe(*janela, QString::fromUtf8(j.Botao));
        ASSERT_NE(comando.Dono, nullptr) << "no command " << j.Botao;
        EXPECT_TRUE(comando.Dono->isVisibleTo(janela.get()));
        const QRect inteiro = comando.Area.translated(comando.Dono->mapTo(janela.get(), QPoint(0, 0)));
        EXPECT_EQ(ParteVisivel(*comando.Dono, comando.Area), inteiro)
            << "window " << janela->width() << "x" << janela->height();
    }
}

// The table holds every window class the sources declare: a class of a
// window (a dialog or a main window, directly or through its bases) that no
// other class derives from.
TEST(TabelaJanelas, TemCadaJanelaDasFontes)
{
    const QRegularExpression re(QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))"));
    QHash<QString, QString> base;
    QDirIterator it(QStringLiteral(QUARN_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (const QRegularExpressionMatch& m : re.globalMatch(texto))
            base[m.captured(1)] = m.captured(2);
    }
    const QSet<QString> raizes {QStringLiteral("QDialog"), QStringLiteral("QMainWindow")};
    const auto janela = [&](QString c) {
        for (int i = 0; i < 20 && !c.isEmpty(); ++i, c = base.value(c))
            if (raizes.contains(c))
                return true;
        return false;
    };
    QSet<QString> bases;
    for (const QString& b : base)
        bases.insert(b);
    QSet<QString> tabela;
    for (const TJanela& j : JanelasDoPrograma())
        tabela.insert(QString::fromLatin1(j.Classe));
    QStringList faltam;
    for (auto i = base.cbegin(); i != base.cend(); ++i)
        if (janela(i.key()) && !bases.contains(i.key()) && !tabela.contains(i.key()))
            faltam << i.key();
    faltam.sort();
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(", ").toStdString();
    QStringList sobram;
    for (const QString& c : tabela)
        if (!base.contains(c))
            sobram << c;
    EXPECT_TRUE(sobram.isEmpty()) << sobram.join(", ").toStdString();
}
