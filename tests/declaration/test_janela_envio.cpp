// The sending window: the period checked on leaving its field (not for
// Cancelar), OK without a kind of sending keeps the window open on the
// choice, a period without annexes closes it.

#include "DeclaracaoTeste.h"
#include "TFormEnviarCTB.h"
#include "TRadioGroup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Tests TFormEnviarCTB, the window that sends annexes. SetUp shows the form and waits until it is
// both exposed and active, because the period check runs when focus leaves the month field, and
// focus changes only reach an active window. The first test moves focus with Foca and reads the
// messages collected in Roteiro. The second calls ButtonOKClick directly and then checks the
// messages, where focus went, and whether the form is still visible.
class JanelaEnvio : public DeclaracaoTeste {
protected:
    void SetUp() override
    {
        DeclaracaoTeste::SetUp();
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    // Sets focus as a Tab key move would, then runs pending events twice. This lets the focus
    // change and any events it queues be handled before the test checks messages or focus.
    static void Foca(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    TFormEnviarCTB Form;
};

TEST_F(JanelaEnvio, PeriodoConferidoAoSairMenosParaCancelar)
{
    EXPECT_EQ(Form.windowTitle(), "Enviar Anexos");
    EXPECT_EQ(Form.RadioGroupTipoEnvio->ItemIndex(), -1);
    Foca(Form.MaskEditMesAno);
    Form.MaskEditMesAno->setText("13/2023");
    EXPECT_EQ(Form.MesAno(), "132023");
    Foca(Form.ButtonOK);
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Mês inválido: 13")});
    EXPECT_TRUE(Form.MaskEditMesAno->hasFocus());
    Roteiro.Limpa();
    Foca(Form.ButtonCancelar);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(JanelaEnvio, SemTipoFicaAbertaSemAnexosFecha)
{
    Form.MaskEditMesAno->setText("03/2023");
    Form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Informar se é envio normal ou retificadora")});
    EXPECT_TRUE(Form.isVisible());
    EXPECT_TRUE(Form.RadioGroupTipoEnvio->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == Form.RadioGroupTipoEnvio);

    Roteiro.Limpa();
    Form.RadioGroupTipoEnvio->SetItemIndex(1);
    Form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Anexo inexistente para Mês/Ano: 032023")});
    EXPECT_FALSE(Form.isVisible());
}
