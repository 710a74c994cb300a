#pragma once
// Shared test helpers: a temporary program tree, the fixture folder and the
// modal runner that plays the user.

#include "QNForm.h"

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

// Plays every modal window with the given function while it lives.
class TModalRoteiro {
public:
    explicit TModalRoteiro(TExecucaoModal f) : FAnterior(DefineExecucaoModal(std::move(f))) {}
    ~TModalRoteiro() { DefineExecucaoModal(FAnterior); }

private:
    TExecucaoModal FAnterior;
};
