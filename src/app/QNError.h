#pragma once
// Last-resort handling of errors that no routine caught: a short box for a
// date typed wrongly in a date field, silence for a user's cancel, otherwise
// the full report (also written to bugreport.txt) and the program ends.

#include <QApplication>
#include <QString>
#include <exception>

class TExecptionHandler {
public:
    enum class TDesfecho { Continua, Silencio, Encerra };

    struct TContexto {
        QString Formulario;     // name of the active form
        QString Controle;       // name of the focused control
        QString TipoControle;   // its class name
    };

    // Shows what the error calls for and answers what must happen next.
    static TDesfecho Trata(const std::exception& e, const TContexto& contexto);
    // The text of the full report.
    static QString TextoRelatorio(const std::exception& e, const TContexto& contexto);
    static QString ClasseErro(const std::exception& e);

    // The application's exception event: gathers the context from the
    // screen, then ends the program when the error calls for it.
    static void MyAppException(const std::exception& e);
};

// The application object: every event handler runs under the handler above.
class TQuarnApplication : public QApplication {
public:
    TQuarnApplication(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Version text of the running program (major.minor.release[.build]).
class TClaGetVersao {
public:
    static QString Get(int partes);
};

// Installs the last-resort procedure for errors outside the message loop.
void InstalaTratamentoFinal();
