#include "ApoioJanelas.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

void Processa()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void Ativa(QWidget& janela)
{
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    Processa();
}

void Foca(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    Processa();
}

int RodaAteFechar(QDialog& janela)
{
    janela.show();
    QElapsedTimer t;
    t.start();
    while (janela.isVisible() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(janela.isVisible()) << "the window did not close";
    return janela.result();
}
