// The masked field: the program's masks turned into the widget's, the value
// without literals for what was typed so far, the letter case, and what the
// focus coming to it does.

#include "ApoioJanelas.h"
#include "TMaskEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(MaskEdit, MascaraEValorSemLiterais)
{
    EXPECT_EQ(TMaskEdit::MascaraQt("99.999-999;0;_"), "00.000-000;_");
    EXPECT_EQ(TMaskEdit::MascaraQt("(00) 9 L\\9_a;1;*"), "(99) 0 A\\9 n;*");
    EXPECT_EQ(TMaskEdit::MascaraQt(""), "");

    const struct {
        const char* Mascara;
        const char* Valor;
        const char* Mostrado;
        const char* Texto;
    } casos[] = {
        {"99.999-999;0;_", "30110000", "30.110-000", "30110000"},
        {"99.999-999;0;_", "3011", "30.11_-___", "3011"},  // a short CEP stays short
        {"99.999.999/9999-99;0;_", "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {"999.999999.9999;0;_", "0623079040081", "062.307904.0081", "0623079040081"},
        {"(99) 9 9999-9999;0;_", "", "(__) _ ____-____", ""},
        {"", "livre (31)", "livre (31)", "livre (31)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Mascara) + " " + c.Valor);
        TMaskEdit e;
        e.SetEditMask(QLatin1String(c.Mascara));
        e.SetTexto(QLatin1String(c.Valor));
        EXPECT_EQ(e.displayText(), QLatin1String(c.Mostrado));
        EXPECT_EQ(e.Texto(), QLatin1String(c.Texto));
    }

    // changing or removing the mask keeps the value
    TMaskEdit e;
    e.SetEditMask("(99) 9999-9999;0;_");
    e.SetTexto("3133334444");
    e.SetEditMask({});
    EXPECT_EQ(e.text(), "3133334444");
    e.SetEditMask("(99) 9 9999-9999;0;_");
    EXPECT_EQ(e.Texto(), "3133334444");
}

TEST(MaskEdit, CaixaDasLetras)
{
    TMaskEdit e;
    e.SetTexto(QString::fromUtf8("São João"));
    e.SetCharCase(TEditCharCase::ecUpperCase);
    EXPECT_EQ(e.Texto(), QString::fromUtf8("SÃO JOÃO"));
    e.SetCharCase(TEditCharCase::ecLowerCase);
    e.SetTexto("Ana@Posto.COM");
    EXPECT_EQ(e.Texto(), "ana@posto.com");
}

// The focus rules of the masked fields, a TMaskEdit and a plain field given
// its mask: the focus coming in any way selects the text, so that typing
// replaces it; a click in the field with the focus never leaves the cursor
// past what is typed; the field's own context menu and the window's
// activation leave the cursor where it was.
TEST(MaskEdit, FocoPreparaODigitado)
{
    QDialog janela;
    auto* v = new QVBoxLayout(&janela);
    auto* antes = new QLineEdit(&janela);
    auto* cep = new TMaskEdit(&janela);
    auto* periodo = new QLineEdit(&janela);
    cep->SetEditMask("99.999-999;0;_");
    AplicaMascaraQt(periodo, "99/9999;_");
    AplicaMascaraQt(periodo, "99/9999;_");  // once is as twice
    for (QWidget* w : {static_cast<QWidget*>(antes), static_cast<QWidget*>(cep), static_cast<QWidget*>(periodo)})
        v->addWidget(w);
    Ativa(janela);

    for (QLineEdit* campo : {static_cast<QLineEdit*>(cep), periodo}) {
        SCOPED_TRACE(campo->inputMask().toStdString());
        const bool ehCep = campo == cep;
        const QString antigo = ehCep ? "30110000" : "042024";
        const QString novo = ehCep ? "01001000" : "032024";
        const QString mostrado = ehCep ? "01.001-000" : "03/2024";
        for (TModoFoco modo : ModosFoco) {
            SCOPED_TRACE(NomeModoFoco(modo));
            campo->setText(antigo);
            ASSERT_TRUE(TrazFoco(campo, modo));
            EXPECT_EQ(campo->selectedText(), campo->displayText());
            QTest::keyClicks(campo, novo);
            EXPECT_EQ(campo->displayText(), mostrado);
        }
    }

    // a click past what is typed: the cursor where the typing stops
    ASSERT_EQ(QApplication::focusWidget(), periodo);
    periodo->setText("03");
    QTest::mouseClick(periodo, Qt::LeftButton, {}, QPoint(periodo->width() - 4, periodo->height() / 2));
    EXPECT_EQ(periodo->cursorPosition(), 3);
    periodo->clear();
    QTest::mouseClick(periodo, Qt::LeftButton, {}, QPoint(periodo->width() / 2, periodo->height() / 2));
    EXPECT_EQ(periodo->cursorPosition(), 0);
    QTest::keyClicks(periodo, "1220");
    EXPECT_EQ(periodo->displayText(), "12/20__");

    // the field's own context menu, the window away and back: as it was
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), periodo->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(periodo, &menu);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QApplication::activePopupWidget()->close();
    Processa();
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    Ativa(janela);
    ASSERT_EQ(QApplication::focusWidget(), periodo);
    EXPECT_FALSE(periodo->hasSelectedText());
    QTest::keyClicks(periodo, "24");
    EXPECT_EQ(periodo->displayText(), "12/2024");
}
