#pragma once
// Background of the main window: a stretched picture filling the client area
// and a centred emblem, kept in place when the window is resized.

#include <QObject>
#include <QPointer>

class QLabel;
class QMainWindow;
class QWidget;

class TClaImagensBR : public QObject {
    Q_OBJECT
public:
    explicit TClaImagensBR(QMainWindow* owner);
    ~TClaImagensBR() override;
    void Posicionar();
    QWidget* Panel() const { return FPanel; }
    QLabel* Emblema() const { return FImageTransp; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QMainWindow* FForm;
    QPointer<QWidget> FPanel;
    QLabel* FImageTransp = nullptr;
};
