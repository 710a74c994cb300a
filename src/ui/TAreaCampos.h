#pragma once
// The fields of a window in a scroll area, for a window taller than a small
// screen: the window can be made as low as the screen, and its fields then
// scroll while what lies outside the area (the row of buttons) stays in view.
// The window opens with all its fields when the screen has room for them,
// else as high as the screen lets it; it is never narrower than its fields.
// The field taking the focus (by Tab, Enter, a click or the program) is
// scrolled into view, and the wheel over a list the user is not in scrolls
// the fields instead of changing the list's choice.
//
// It measures the fields when made: make it once they hold their contents
// (a list measures its items once).
//
//     auto* campos = new QWidget(this);  // in the window: the Tab order stays
//     ... the fields in campos' layout, the lists filled ...
//     layout->addWidget(new TAreaCampos(campos, this), 1);
//     layout->addLayout(botoes);

#include <QScrollArea>

class TAreaCampos : public QScrollArea {
    Q_OBJECT
public:
    TAreaCampos(QWidget* campos, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool FMostrada = false;
};
