#pragma once
// Helpers of the database tests: real databases made with isql-fb, and fake
// engine folders whose tools log every call.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs isql-fb on the script text, connected to banco when given; answers
// its output, and sets ok to whether it ended well.
QString Isql(const QString& script, bool* ok = nullptr, const QString& banco = QString());
// Creates the database and runs the statements on it.
bool CriaBanco(const QString& arquivo, const QString& statements);
// One value of a one-value SELECT, as text.
QString ValorIsql(const QString& arquivo, const QString& select);
// SQL string literal.
QString Literal(const QString& texto);

QByteArray LeArquivo(const QString& arquivo);
void GravaArquivo(const QString& arquivo, const QByteArray& conteudo);

// Folders FB257, FB302, FB400 and FB500 with shell scripts standing for gbak
// and fbstat, installed as the engines' folders while the object lives.
// A fake database is a text file whose lines are the header tool's output:
// fbstat prints it; gbak -b copies it; gbak -c writes it back with the ODS of
// its own engine. Every call is logged as "<engine> [arg] [arg] ... pw=<ISC_PASSWORD>".
class TMotoresFalsos {
public:
    TMotoresFalsos();
    ~TMotoresFalsos();
    QString Pasta(const QString& motor) const;
    QStringList Chamadas() const;          // every logged call
    QStringList ChamadasGBak() const;      // "<engine> <first argument>" of the gbak calls
    void LimpaChamadas();
    void Remove(const QString& motor);     // the engine's folder disappears
    void Falha(const QString& motor, const QString& opcao);  // its gbak fails on -b or -c

private:
    QTemporaryDir FDir;
    QByteArray FLogAnterior;
};

// Restores the built-in current engine when it goes.
struct TMotorAtual {
    explicit TMotorAtual(const QString& motor);
    ~TMotorAtual();
};
