/*
 * Drives real Qt windows as a user would: shows and activates them, moves the focus, runs a dialog
 * until it closes, and brings the focus to a field by each TModoFoco route. Processa follows each
 * focus change so that the events it queued are handled before the test looks at the result.
 * TrazFoco uses ControleAnterior to find a starting control in the same window, reaches campo from
 * it, and reports whether the application's focus widget ended there.
 */
#include "ApoioJanelas.h"

#include "QNEnterAsTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

void Processa()
{
    QCoreApplication::processEvents();
    // The second pass runs events posted while the first one was running.
    QCoreApplication::processEvents();
}

void Ativa(QWidget& janela)
{
    janela.show();
    // A failed ASSERT here returns from this helper only, not from the calling test.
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
    // Polls in slices of up to 20 ms for at most 60000 ms; the result is read even when the window
    // is still open.
    while (janela.isVisible() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(janela.isVisible()) << "the window did not close";
    return janela.result();
}

const char* NomeModoFoco(TModoFoco modo)
{
    switch (modo) {
    case TModoFoco::Mouse: return "mouse";
    case TModoFoco::Tab: return "Tab";
    case TModoFoco::Enter: return "Enter";
    case TModoFoco::Programa: return "programa";
    case TModoFoco::Ativacao: return "ativacao";
    case TModoFoco::Popup: return "popup";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

QWidget* ControleAnterior(QWidget* campo)
{
    QWidget* janela = campo->window();
    // Walks the focus chain backwards and stops when it wraps round to campo; it skips proxied,
    // disabled, hidden or other-window widgets and any that Tab cannot reach.
    for (QWidget* w = campo->previousInFocusChain(); w && w != campo; w = w->previousInFocusChain())
        if (!w->focusProxy() && w->isEnabled() && w->isVisibleTo(janela) && w->window() == janela &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    return nullptr;
}

bool TrazFoco(QWidget* campo, TModoFoco modo)
{
    QWidget* janela = campo->window();
    QWidget* anterior = ControleAnterior(campo);
    // The Enter route cannot start from a button; a missing start or a button records a test
    // failure and gives false.
    if (!anterior || (modo == TModoFoco::Enter && qobject_cast<QAbstractButton*>(anterior))) {
        ADD_FAILURE() << "no control before " << campo->objectName().toStdString() << " to leave";
        return false;
    }
    anterior->setFocus(Qt::OtherFocusReason);
    Processa();
    switch (modo) {
    case TModoFoco::Mouse:
        // through the window, as the mouse gives it: the window sees it first
        QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, campo->mapTo(janela, campo->rect().center()));
        break;
    case TModoFoco::Tab:
        QTest::keyClick(anterior, Qt::Key_Tab);
        break;
    case TModoFoco::Enter: {
        // The TEnterAsTab object exists only for this key click.
        TEnterAsTab enter;
        QTest::keyClick(anterior, Qt::Key_Return);
        break;
    }
    case TModoFoco::Programa:
        campo->setFocus(Qt::OtherFocusReason);
        break;
    case TModoFoco::Ativacao: {
        // The focus is set while another window is active; the check is that campo holds it once
        // janela is activated again.
        QWidget outra;
        outra.show();
        outra.activateWindow();
        if (!QTest::qWaitForWindowActive(&outra))
            return false;
        campo->setFocus(Qt::OtherFocusReason);
        Processa();
        janela->activateWindow();
        if (!QTest::qWaitForWindowActive(janela))
            return false;
        break;
    }
    case TModoFoco::Popup: {
        // The focus is set while the menu is open; the check is that it stays on campo after the
        // menu closes.
        QMenu menu(janela);
        menu.addAction(QStringLiteral("Popup"));
        menu.popup(janela->mapToGlobal(QPoint(10, 10)));
        if (!QTest::qWaitForWindowExposed(&menu))
            return false;
        campo->setFocus(Qt::OtherFocusReason);
        Processa();
        menu.close();
        break;
    }
    }
    Processa();
    // Success means exactly campo has the focus, not merely that it left anterior.
    return QApplication::focusWidget() == campo;
}
