#pragma once
// Shared test helpers: a temporary program tree and the fixture folder.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh program tree <tmp>/Bin with the test settings file (saved passwords
// in <tmp>/config); TClaPath and TClaConfig point at it while the object lives.
class TArvoreTeste {
public:
    TArvoreTeste();
    ~TArvoreTeste();
    QString Raiz() const;  // with trailing "/"
    QString Bin() const;
    bool Valida() const { return FDir.isValid(); }

private:
    QTemporaryDir FDir;
};

// Path of a file under tests/fixtures.
QString Fixture(const QString& relativo);

// Runs the program with its arguments (no shell), in the folder when given;
// answers the exit code (-1 when it did not start) and, when asked, the output.
int Roda(const QString& programa, const QStringList& argumentos, QString* saida = nullptr,
         const QString& pasta = QString());

