#pragma once
// Shared test helpers: a temporary program tree and the fixture folder.

#include <QString>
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
