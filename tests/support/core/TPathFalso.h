#pragma once
// PATH made of one temporary folder while the object lives, so that a test
// decides which programs the code under test finds. Programs put there
// record the arguments they were started with and end at once.

#include <QStringList>
#include <QTemporaryDir>

class TPathFalso {
public:
    TPathFalso();
    ~TPathFalso();
    TPathFalso(const TPathFalso&) = delete;
    TPathFalso& operator=(const TPathFalso&) = delete;

    // A program of that name in the folder.
    void Instala(const QString& programa);
    // The arguments of the last start of the program, waiting up to
    // esperaMs for it; empty when it did not start.
    QStringList Argumentos(const QString& programa, int esperaMs = 5000) const;

private:
    QString Registro(const QString& programa) const;

    QTemporaryDir FDir;
    QByteArray FPathAnterior;
};
