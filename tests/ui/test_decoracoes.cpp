/*
 * Tests three desktop helpers on live windows. TEnterAsTab changes what Return and Enter do: the
 * tests only construct one and keep it alive for the whole test, and no widget is handed to it.
 * Return moves focus through line edits and a check box, adds a line break in the plain text
 * editor, clicks a focused button, and walks a grid cell by cell. Qt's own file and input dialogs
 * still accept on Return. TClaImagensBR keeps its emblem label centred in its panel after the main
 * window is resized.
 */
#include "QNClaImagensBR.h"
#include "QNEnterAsTab.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Test window with one widget of each kind Enter-as-Tab treats differently. The test expects focus
// to go from Marca to Grade, the widget after it in this list.
struct TJanela : QWidget {
    TJanela()
    {
        auto* v = new QVBoxLayout(this);
        for (QWidget* w : {(QWidget*)(Edit1 = new QLineEdit), (QWidget*)(Edit2 = new QLineEdit),
                           (QWidget*)(Memo = new QPlainTextEdit), (QWidget*)(Botao = new QPushButton("OK")),
                           (QWidget*)(Marca = new QCheckBox("Excluir")), (QWidget*)(Grade = new QTableView)})
            v->addWidget(w);
        Botao->setAutoDefault(false);  // as the windows make their buttons
        QObject::connect(Botao, &QPushButton::clicked, [this] { ++Cliques; });
        // A 2 by 2 model, so the grid test can start on the last row and reach the point where a
        // row is appended.
        Modelo.setRowCount(2);
        Modelo.setColumnCount(2);
        Grade->setModel(&Modelo);
    }
    QLineEdit *Edit1, *Edit2;
    QPlainTextEdit* Memo;
    QPushButton* Botao;
    QCheckBox* Marca;
    QTableView* Grade;
    int Cliques = 0;
    QStandardItemModel Modelo;
};
} // namespace

TEST(TEnterAsTab, EnterAvancaPressionaBotaoEQuebraLinhaEmTextoLongo)
{
    TEnterAsTab enter;
    TJanela j;
    j.show();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));

    j.Edit1->setFocus();
    QTest::keyClick(j.Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), j.Edit2);

    j.Memo->setFocus();
    QTest::keyClick(j.Memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), j.Memo);
    EXPECT_EQ(j.Memo->toPlainText(), "\n");

    j.Botao->setFocus();
    QTest::keyClick(j.Botao, Qt::Key_Return);
    QTest::keyClick(j.Botao, Qt::Key_Enter);
    // Return and the keypad Enter each click the button once, which gives a count of 2, and focus
    // stays on the button.
    EXPECT_EQ(j.Cliques, 2);
    EXPECT_EQ(QApplication::focusWidget(), j.Botao);

    j.Marca->setFocus();
    QTest::keyClick(j.Marca, Qt::Key_Return);
    // On a check box, Return neither toggles it nor leaves focus there; focus moves on to the
    // grid.
    EXPECT_FALSE(j.Marca->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), j.Grade);

    // grid: next column, then the first column of the next row, a new row at the end
    j.Grade->setFocus();
    j.Grade->setCurrentIndex(j.Modelo.index(1, 0));
    // From cell (1,0) Return goes to (1,1). From there, the last cell of the last row, Return
    // appends row 2, making 3 rows, and moves to its first column.
    QTest::keyClick(j.Grade, Qt::Key_Return);
    EXPECT_EQ(j.Grade->currentIndex(), j.Modelo.index(1, 1));
    QTest::keyClick(j.Grade, Qt::Key_Return);
    EXPECT_EQ(j.Modelo.rowCount(), 3);
    EXPECT_EQ(j.Grade->currentIndex(), j.Modelo.index(2, 0));
}

// In Qt's own dialogs Enter accepts, as there: the file chooser opens the
// file typed, the text box gives the text typed.
TEST(TEnterAsTab, DialogosPadraoAceitamComEnter)
{
    TEnterAsTab enter;
    QTemporaryDir pasta;
    QFileDialog arquivo(nullptr, "Abrir", pasta.path());
    // The non-native file dialog is made of Qt widgets, so its line edit gets focus and the key
    // events.
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setAcceptMode(QFileDialog::AcceptSave);
    QInputDialog texto;
    const QList<QDialog*> dialogos = {&arquivo, &texto};
    for (QDialog* d : dialogos) {
        SCOPED_TRACE(d->metaObject()->className());
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(campo, nullptr);
        campo->setText("nome.txt");
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_EQ(arquivo.selectedFiles().value(0), QDir(pasta.path()).filePath("nome.txt"));
    EXPECT_EQ(texto.textValue(), "nome.txt");
}

TEST(TClaImagensBR, EmblemaCentradoAoRedimensionar)
{
    QMainWindow janela;
    TClaImagensBR imagens(&janela);
    janela.resize(900, 600);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.resize(1000, 700);
    // Lets the resize be delivered before the geometry is read.
    QCoreApplication::processEvents();
    const QWidget* painel = imagens.Panel();
    const QLabel* emblema = imagens.Emblema();
    // Integer centring: for example, a 1000-wide panel and a 301-wide emblem give x = 349.
    EXPECT_EQ(emblema->x(), (painel->width() - emblema->width()) / 2);
    EXPECT_EQ(emblema->y(), (painel->height() - emblema->height()) / 2);
}
