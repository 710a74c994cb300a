// The progress window on Qt widgets: placed over the active form, which stays
// disabled while it lives; Esc does not close it.

#include "QNClaGauge.h"
#include "QNForm.h"
#include "QNInteracaoQt.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QDialog* JanelaProgresso(const QString& titulo)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == titulo)
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

}  // namespace

TEST(JanelaProgressoQt, SobreOFormularioAtivoQueFicaDesabilitado)
{
    TInteracaoQt qt;
    IInteracao* anterior = InstalaInteracao(&qt);
    TFormBase form;
    form.setGeometry(100, 100, 600, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QDialog* janela = nullptr;
    {
        TClaGauge g(100, "Importando", "");
        janela = JanelaProgresso("Importando");
        ASSERT_TRUE(janela);
        EXPECT_FALSE(form.isEnabled());
        const QRect f = form.frameGeometry();
        EXPECT_EQ(janela->pos(), QPoint(f.left() + (f.width() - janela->width()) / 2,
                                        f.top() + f.height() - janela->height() - 25));
        for (int i = 0; i < 50; ++i)
            g.Atualiza(1);
        QStringList textos;
        for (QLabel* l : janela->findChildren<QLabel*>())
            textos << l->text();
        EXPECT_TRUE(textos.contains("50 de 100"));
        EXPECT_TRUE(textos.contains("Aguarde ..."));
        EXPECT_EQ(janela->findChild<QProgressBar*>()->value(), 50);

        QTest::keyClick(janela, Qt::Key_Escape);
        janela->close();
        EXPECT_TRUE(janela->isVisible());
    }
    EXPECT_EQ(JanelaProgresso("Importando"), nullptr);
    EXPECT_TRUE(form.isEnabled());
    InstalaInteracao(anterior);
}
