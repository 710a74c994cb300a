#pragma once
// Enter moves to the next control in every window of the program, and to the
// next column or row in grids. Enter presses a button; multi-line texts keep
// their Enter.

#include <QObject>

class TEnterAsTab : public QObject {
    Q_OBJECT
public:
    explicit TEnterAsTab(QObject* owner = nullptr);
    ~TEnterAsTab() override;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};
