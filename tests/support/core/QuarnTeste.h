#pragma once
// Shared test helpers: a temporary program tree and the fixture folder.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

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

// A file or folder that many tests start from, made once per build of the
// test program and kept beside it (tests/modelos): the first process that
// asks for it makes it with cria, which writes the path it is given and
// answers true; later processes find it. Answers its path, empty when it
// could not be made.
QString ModeloDoPrograma(const QString& nome, const std::function<bool(const QString& caminho)>& cria);
// Copies that model to destino (a file to a file; a folder's files into the
// folder destino, made when missing); false when it could not be made or
// copied.
bool CopiaModelo(const QString& nome, const std::function<bool(const QString& caminho)>& cria,
                 const QString& destino);

// Runs the program with its arguments (no shell), in the folder when given;
// answers the exit code (-1 when it did not start) and, when asked, the output.
int Roda(const QString& programa, const QStringList& argumentos, QString* saida = nullptr,
         const QString& pasta = QString());

