#pragma once
// Enter moves to the next control in every window of the program, and to the
// next column or row in grids (but chooses the row in a selection grid, see
// EnterEscolhe). Enter presses a button; multi-line texts keep their Enter.
// Qt's standard dialogs (file chooser, text, font, print, message boxes) keep
// their own Enter, which accepts them.

#include <QObject>
#include <functional>

class QAbstractItemView;

class TEnterAsTab : public QObject {
    Q_OBJECT
public:
    explicit TEnterAsTab(QObject* owner = nullptr);
    ~TEnterAsTab() override;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};

// A selection grid: Enter (or Return) in it chooses its current row, as the
// window's OK does, instead of moving to the next column. escolhe runs on
// each press; it lives as long as the grid.
void EnterEscolhe(QAbstractItemView* grade, std::function<void()> escolhe);
