#pragma once
// Ctrl+C in the terminal and kill (SIGINT, SIGTERM) end the program as the
// Sair command does. The signal handler only writes a byte to a socket pair;
// the request reaches the main loop through a socket notifier. The embedded
// engine watches the same signals and would shut itself down under the open
// connections: it is told not to, and its notice ends the program the same way.

#include <QObject>

class QSocketNotifier;

class TSinaisEncerramento : public QObject {
    Q_OBJECT
public:
    explicit TSinaisEncerramento(QObject* owner = nullptr);
    ~TSinaisEncerramento() override;

signals:
    // Emitted in the main loop for each signal received.
    void Encerrar();

private:
    void Le();
    QSocketNotifier* FNotificador = nullptr;
};
