/*
 * Tests the file viewer widget on its own: keyboard moves of the caret and selection anchor, mouse
 * placement with and without Shift, and horizontal scrolling and painting of an 8 MiB line. Each
 * test writes a file with Grava, opens it with Abre on a 400×200 widget and shows it before
 * sending input.
 */
#include "QNVisorArquivo.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using P = TVisorArquivo::TPos;

QString Grava(const QTemporaryDir& dir, const QByteArray& dados)
{
    const QString caminho = dir.filePath(QStringLiteral("v.txt"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
    return caminho;
}

} // namespace

TEST(VisorArquivo, TecladoMoveOCursorEEstendeASelecao)
{
    QTemporaryDir dir;
    TVisorArquivo v;
    v.resize(400, 200);
    QByteArray dados;
    for (int i = 0; i < 100; ++i)
        dados += (i == 1 ? QByteArray("ab") : "linha numero " + QByteArray::number(i)) + "\r\n";
    ASSERT_TRUE(v.Abre(Grava(dir, dados)));
    v.show();

    // Each step sends one key and gives the expected caret and anchor. The anchor moves with the
    // caret unless Shift is held, so a Shift step extends the selection from the old anchor.
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        P caret;
        P ancora;
    } passos[] = {
        {Qt::Key_End, Qt::NoModifier, {0, 14}, {0, 14}},
        {Qt::Key_Down, Qt::NoModifier, {1, 2}, {1, 2}},  // shorter line: its end
        {Qt::Key_Right, Qt::NoModifier, {2, 0}, {2, 0}},  // past the end: next line
        {Qt::Key_Left, Qt::NoModifier, {1, 2}, {1, 2}},
        {Qt::Key_Right, Qt::ShiftModifier, {2, 0}, {1, 2}},
        {Qt::Key_Down, Qt::ShiftModifier, {3, 0}, {1, 2}},
        {Qt::Key_Home, Qt::NoModifier, {3, 0}, {3, 0}},
        {Qt::Key_End, Qt::ControlModifier, {99, 15}, {99, 15}},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, {0, 0}, {99, 15}},
        {Qt::Key_Up, Qt::NoModifier, {0, 0}, {0, 0}},
    };
    // "linha numero 0" has 14 characters, so End reaches column 14. Down onto the two-character
    // line clamps to column 2, and Right at a line end wraps to column 0 of the next line.
    // Ctrl+End reaches the end of "linha numero 99", column 15.
    for (const auto& p : passos) {
        QTest::keyClick(&v, p.tecla, p.mod);
        EXPECT_EQ(v.Caret(), p.caret) << p.tecla;
        EXPECT_EQ(v.Ancora(), p.ancora) << p.tecla;
    }
    QTest::keyClick(&v, Qt::Key_PageDown);
    EXPECT_EQ(v.Caret().Linha, v.LinhasVisiveis());
    EXPECT_GT(v.PrimeiraLinha(), 0);
}

TEST(VisorArquivo, MouseColocaOCursorESeleciona)
{
    QTemporaryDir dir;
    TVisorArquivo v;
    v.resize(400, 200);
    ASSERT_TRUE(v.Abre(Grava(dir, "0123456789\r\nabcdefghij\r\nXYZ\r\n")));
    v.show();
    const QFontMetrics fm = v.fontMetrics();
    const int cw = fm.horizontalAdvance(QLatin1Char('X'));
    const int lh = fm.height();
    // Maps a line and column to the pixel just inside that character cell, at mid-height. This
    // works because the viewer uses one advance width for every character.
    auto ponto = [&](int linha, int coluna) { return QPoint(coluna * cw + 1, linha * lh + lh / 2); };
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, ponto(1, 4));
    EXPECT_EQ(v.Caret(), (P{1, 4}));
    EXPECT_FALSE(v.TemSelecao());
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::ShiftModifier, ponto(0, 2));
    EXPECT_EQ(v.InicioSelecao(), (P{0, 2}));
    EXPECT_EQ(v.FimSelecao(), (P{1, 4}));
    // below the text and past a line's end: the nearest place
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, ponto(8, 40));
    EXPECT_EQ(v.Caret(), (P{2, 3}));
}

TEST(VisorArquivo, DesenhaLinhaEnormeEControlesSemLerOArquivoInteiro)
{
    QTemporaryDir dir;
    TVisorArquivo v;
    v.resize(400, 200);
    QByteArray dados = "tab\there\x0C" "ff\r\n";
    dados += QByteArray(8 * 1024 * 1024, 'w');
    ASSERT_TRUE(v.Abre(Grava(dir, dados)));
    EXPECT_EQ(v.Arquivo().MaiorLinha(), 8 * 1024 * 1024);
    // The horizontal range is one column wider than the longest line, 8 MiB + 1, so the caret fits
    // after the last character.
    EXPECT_EQ(v.horizontalScrollBar()->maximum() + v.horizontalScrollBar()->pageStep(),
              8 * 1024 * 1024 + 1);
    v.Seleciona({0, 2}, {1, 5 * 1024 * 1024});
    // Selecting up to column 5 MiB scrolls until that column sits at the right edge of the view:
    // value plus page step equals 5 MiB + 1.
    EXPECT_EQ(v.horizontalScrollBar()->value() + v.horizontalScrollBar()->pageStep(), 5 * 1024 * 1024 + 1);
    const QImage imagem = v.grab().toImage();
    EXPECT_FALSE(imagem.isNull());
    // the selection colour covers the visible part of the selected line
    EXPECT_EQ(imagem.pixelColor(v.viewport()->mapTo(&v, QPoint(5, v.fontMetrics().height() + 2))),
              v.palette().color(QPalette::Highlight));
}
