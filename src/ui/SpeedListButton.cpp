/*
 * Draws and drives a tool button split in two. A press left of the drop-down strip goes to
 * QToolButton as usual. A left press inside the strip marks the zone, shows the strip down and
 * runs the history menu modally under the button. FDropDownZone and FDropDownState are shared by
 * the press handler, DropMenu and paintEvent, and DropMenu resets both once the menu closes, so
 * the next paint shows the raised look again.
 */
#include "SpeedListButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TSpeedListButton::TSpeedListButton(QWidget* parent) : QToolButton(parent)
{
    resize(45, 25);
    setFocusPolicy(Qt::NoFocus);
}

QPoint TSpeedListButton::PosicaoSeta() const
{
    const int d = FDropDownWidth;
    // Centres the arrow in the strip: with d = 15 and a width of 45, x = 45 - 15 + 10 - 6 = 34, so
    // the 6-pixel top row runs from 34 to 39.
    QPoint p(width() - d + (d + 5) / 2 - 6, height() / 2);
    // Moved one pixel down and right while the strip is held or the main part is pressed, matching
    // the shifted label.
    if (FDropDownState == dsDown || (isDown() && !FDropDownZone))
        p += QPoint(1, 1);
    return p;
}

void TSpeedListButton::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !isEnabled()) {
        QToolButton::mousePressEvent(evento);
        return;
    }
    if (NaZona(evento->position().toPoint())) {
        FDropDownZone = true;
        if (FDropDownState == dsUp) {
            FDropDownState = dsDown;
            update();
        }
        DropMenu();
        evento->accept();
        return;
    }
    FDropDownZone = false;
    QToolButton::mousePressEvent(evento);
}

void TSpeedListButton::DropMenu()
{
    if (FHystoryListMenu) {
        // The menu opens at the button's left edge just below it, one pixel higher when the button
        // is not flat so it meets the frame's bottom line.
        const QPoint pos = mapToGlobal(QPoint(0, Flat() ? height() : height() - 1));
        emit OnMenuShow();
        // exec blocks until the menu closes, so the state below is reset only after a choice or a
        // dismissal.
        FHystoryListMenu->exec(pos);
        setDown(false);
        FDropDownZone = false;
        FDropDownState = dsUp;
        update();
        emit OnMenuHide();
        return;
    }
    setDown(false);
    FDropDownZone = false;
    FDropDownState = dsUp;
    update();
}

void TSpeedListButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const bool pressionado = isDown() && !FDropDownZone;
    // glyph and caption centre in the part left of the zone
    opt.rect.setWidth(width() - FDropDownWidth);
    if (FDropDownZone)
        opt.state &= ~QStyle::State_Sunken;
    QStyleOptionToolButton fundo = opt;
    fundo.rect = rect();
    const bool moldura = !Flat() || pressionado || underMouse() || FDropDownState == dsDown;
    if (moldura)
        p.drawPrimitive(QStyle::PE_PanelButtonTool, fundo);
    if (pressionado)
        opt.rect.translate(1, 1);
    opt.state &= ~(QStyle::State_Sunken | QStyle::State_Raised);
    p.drawControl(QStyle::CE_ToolButtonLabel, opt);

    const int w = width(), h = height(), d = FDropDownWidth;
    // The divider is a light and a dark line at the strip's left edge, offset with the pressed
    // label and left out while the strip is held down.
    if (moldura && FDropDownState != dsDown) {
        const int k = pressionado ? 1 : 0;
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(w - d + k, 1 + k, w - d + k, h - 2 - k);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(w - d - 1 + k, 1 + k, w - d - 1 + k, h - 2 - k);
    }
    const QPoint s = PosicaoSeta();
    p.setPen(isEnabled() ? FDropDownArrowColor : palette().color(QPalette::Disabled, QPalette::Text));
    // Three rows, each one pixel shorter at both ends (6, 4 and 2 pixels wide), draw a downward
    // triangle.
    for (int linha = 0; linha < 3; ++linha)
        p.drawLine(s.x() + linha, s.y() + linha, s.x() + 5 - linha, s.y() + linha);
}
