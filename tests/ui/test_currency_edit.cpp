// The number field: its value is the number its text shows, formatted or
// being typed; the edit ends when the focus goes to another control, not
// while the field's own context menu is open.

#include "ApoioJanelas.h"
#include "TCurrencyEdit.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(CurrencyEdit, ValorEOQueOTextoMostra)
{
    QDialog janela;
    auto* v = new QVBoxLayout(&janela);
    auto* antes = new QLineEdit(&janela);
    auto* campo = new TCurrencyEdit(&janela);
    v->addWidget(antes);
    v->addWidget(campo);
    campo->SetDecimalPlaces(4);
    campo->SetDisplayFormat(QStringLiteral("##,#0.00"));
    Ativa(janela);

    // more decimals than the format shows are kept while the text stays
    campo->SetValue(1234.5678);
    EXPECT_EQ(campo->text(), "1.234,57");
    EXPECT_EQ(campo->Value(), 1234.5678);
    // a text put there some other way is read as it stands
    campo->setText(QStringLiteral("2.000,5"));
    EXPECT_EQ(campo->Value(), 2000.5);

    ASSERT_TRUE(TrazFoco(campo, TModoFoco::Tab));
    EXPECT_TRUE(campo->Editando());
    EXPECT_EQ(campo->text(), "2000,5000");
    EXPECT_EQ(campo->selectedText(), campo->text());

    // the field's own context menu leaves the number as typed, so that a
    // paste lands in it
    QTest::keyClicks(campo, QStringLiteral("77.25"));
    EXPECT_EQ(campo->text(), "77,25");
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), campo->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(campo, &menu);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_TRUE(campo->Editando());
    EXPECT_EQ(campo->text(), "77,25");
    QApplication::activePopupWidget()->close();
    Ativa(janela);
    ASSERT_EQ(QApplication::focusWidget(), campo);

    QTest::keyClick(campo, Qt::Key_Tab);
    EXPECT_FALSE(campo->Editando());
    EXPECT_EQ(campo->text(), "77,25");
    EXPECT_EQ(campo->Value(), 77.25);
    campo->SetValue(123456.789);
    EXPECT_EQ(campo->text(), "123.456,79");
    EXPECT_EQ(campo->Value(), 123456.789);
}
