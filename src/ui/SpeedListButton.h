#pragma once
// Tool-bar button whose right-hand strip (the drop-down zone) pops up a menu
// under the button; the rest of the button behaves as a plain speed button.

#include <QMenu>
#include <QPointer>
#include <QToolButton>

class TSpeedListButton : public QToolButton {
    Q_OBJECT
public:
    enum TDropButtonState { dsUp, dsDown };

    explicit TSpeedListButton(QWidget* parent = nullptr);

    int DropDownWidth() const { return FDropDownWidth; }
    QColor DropDownArrowColor() const { return FDropDownArrowColor; }
    QMenu* HistoryListMenu() const { return FHystoryListMenu; }
    void SetHistoryListMenu(QMenu* menu) { FHystoryListMenu = menu; }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool plano) { setAutoRaise(plano); }
    TDropButtonState DropDownState() const { return FDropDownState; }

    bool NaZona(const QPoint& p) const { return p.x() > width() - FDropDownWidth; }
    // Top-left pixel of the arrow (its top row is 6 pixels wide).
    QPoint PosicaoSeta() const;

signals:
    void OnMenuShow();
    void OnMenuHide();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void DropMenu();

    QPointer<QMenu> FHystoryListMenu;
    QColor FDropDownArrowColor = Qt::black;
    int FDropDownWidth = 15;
    bool FDropDownZone = false;
    TDropButtonState FDropDownState = dsUp;
};
