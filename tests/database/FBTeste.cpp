/*
 * Runs the real isql-fb to build database fixtures, and builds fake engine folders whose gbak and
 * fbstat are shell scripts. Isql feeds a script on standard input and judges success by the exit
 * status and by the text of the merged output; CriaBanco and ValorIsql are built on it.
 * TMotoresFalsos writes both scripts into one temporary folder for each engine that
 * TClaMotorFB::Motores lists, and points that engine at the folder. It also sends every script's
 * log line to the file named by QUARN_FALSO_LOG. Its destructor undoes both, so the object must
 * outlive every call it is meant to observe.
 */
#include "FBTeste.h"

#include "QNAmbienteFB.h"
#include "TClaMotorFB.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

QString Literal(const QString& texto)
{
    // Each quote is doubled and the whole text is wrapped in quotes, so it's becomes 'it''s'.
    QString r = texto;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

QString Isql(const QString& script, bool* ok, const QString& banco)
{
    QProcess p;
    p.setProcessEnvironment(GetAmbienteFB());
    // Messages written to stderr land in the same output that is searched for "Statement failed".
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    // Without a database argument isql runs unconnected, which is what a script starting with
    // CREATE DATABASE needs.
    if (!banco.isEmpty())
        args << banco;
    p.start(QStringLiteral("/usr/bin/isql-fb"), args);
    p.write(script.toUtf8());
    // Closing standard input lets isql see the end of its script and exit, and the unbounded wait
    // below relies on that.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QString saida = QString::fromLocal8Bit(p.readAll());
    // A zero exit code alone is not taken as success; any "Statement failed" in the output also
    // makes the run fail.
    const bool certo = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                       !saida.contains(QStringLiteral("Statement failed"));
    if (ok)
        *ok = certo;
    return saida;
}

bool CriaBanco(const QString& arquivo, const QString& statements)
{
    // The folder is made first so the path given to CREATE DATABASE already has a parent.
    QDir().mkpath(QFileInfo(arquivo).path());
    bool ok = false;
    // The database defaults to ISO8859_1 with PT_BR collation, and the final COMMIT makes the
    // statements persist.
    const QString saida = Isql(QStringLiteral("CREATE DATABASE ") + Literal(arquivo) +
                               QStringLiteral(" DEFAULT CHARACTER SET ISO8859_1 COLLATION PT_BR;\n") +
                               statements + QStringLiteral("\nCOMMIT;\n"),
                               &ok);
    EXPECT_TRUE(ok) << saida.toStdString();
    return ok;
}

QString ValorIsql(const QString& arquivo, const QString& select)
{
    bool ok = false;
    // With headings off the output holds only the value, so trimming it leaves the bare text.
    const QString saida = Isql(QStringLiteral("SET HEADING OFF;\n") + select + QStringLiteral(";\n"), &ok, arquivo);
    EXPECT_TRUE(ok) << saida.toStdString();
    return saida.trimmed();
}

QByteArray LeArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    // A missing or unreadable file reads as an empty array rather than as an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void GravaArquivo(const QString& arquivo, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    // A failed ASSERT here returns from this helper only, after recording a fatal failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
    f.write(conteudo);
}

namespace {
// The last argument is the output and the one before it the input. A falha<option> file in the
// folder makes gbak write "parcial" into the target and fail. The -b option copies the input, and
// -c refuses an existing target. Otherwise -c rewrites the header lines with this engine's ODS,
// which replaces @ODS@.
const char* const scriptGBak = R"SH(#!/bin/sh
dir=$(cd "$(dirname "$0")" && pwd)
motor=$(basename "$dir")
linha="$motor"
for a in "$@"; do linha="$linha [$a]"; done
echo "$linha pw=$ISC_PASSWORD" >> "$QUARN_FALSO_LOG"
for a in "$@"; do ant="$ult"; ult="$a"; done
echo "gbak: $motor $1"
if [ -f "$dir/falha$1" ]; then
  echo "parcial" > "$ult"
  echo "gbak: ERROR: falha simulada"
  exit 1
fi
case "$1" in
  -b) cp "$ant" "$ult" ;;
  -c) if [ -e "$ult" ]; then echo "gbak: ERROR: database $ult already exists."; exit 1; fi
      { printf 'Database header page information:\n\tODS version\t\t%s\n' "@ODS@"
        grep -v -e 'ODS version' -e 'header page' "$ant"; } > "$ult" ;;
esac
exit 0
)SH";

// Prints the fake database named by the second argument. It fails when that file is missing, or
// after printing when the file contains "Wrong ODS".
const char* const scriptFbstat = R"SH(#!/bin/sh
dir=$(cd "$(dirname "$0")" && pwd)
linha="$(basename "$dir")-fbstat"
for a in "$@"; do linha="$linha [$a]"; done
echo "$linha" >> "$QUARN_FALSO_LOG"
if [ ! -f "$2" ]; then echo "No such file or directory"; exit 1; fi
cat "$2"
if grep -q 'Wrong ODS' "$2"; then exit 1; fi
exit 0
)SH";

// The ODS as the header tool of each engine prints it.
QString Cabecalho(const char* ods)
{
    const QString o = QString::fromLatin1(ods);
    // "11" becomes "11.2" and "12" becomes "12.0"; any other value, such as "13", is printed as
    // given.
    return o == QLatin1String("11") ? QStringLiteral("11.2") : o == QLatin1String("12") ? QStringLiteral("12.0") : o;
}

void GravaScript(const QString& arquivo, const QString& texto)
{
    GravaArquivo(arquivo, texto.toUtf8());
    // The owner execute bit lets the scripts be run directly as programs.
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

TMotoresFalsos::TMotoresFalsos()
{
    // The previous value is kept so the destructor can restore it after the tests.
    FLogAnterior = qgetenv("QUARN_FALSO_LOG");
    qputenv("QUARN_FALSO_LOG", QFile::encodeName(FDir.path() + QStringLiteral("/chamadas.txt")));
    for (const TMotorFB& m : TClaMotorFB::Motores()) {
        const QString pasta = Pasta(QString::fromLatin1(m.Pasta));
        GravaScript(pasta + QStringLiteral("gbak"), QString::fromLatin1(scriptGBak).replace(QStringLiteral("@ODS@"), Cabecalho(m.ODS)));
        GravaScript(pasta + QStringLiteral("fbstat"), QString::fromLatin1(scriptFbstat));
        TClaMotorFB::DefinePasta(QString::fromLatin1(m.Pasta), pasta);
    }
}

TMotoresFalsos::~TMotoresFalsos()
{
    // The folders set in the constructor are cleared with an empty path.
    for (const TMotorFB& m : TClaMotorFB::Motores())
        TClaMotorFB::DefinePasta(QString::fromLatin1(m.Pasta), QString());
    // An empty earlier value, whether unset or set to empty, leads to unsetting the variable.
    if (FLogAnterior.isEmpty())
        qunsetenv("QUARN_FALSO_LOG");
    else
        qputenv("QUARN_FALSO_LOG", FLogAnterior);
}

QString TMotoresFalsos::Pasta(const QString& motor) const { return FDir.path() + u'/' + motor + u'/'; }

QStringList TMotoresFalsos::Chamadas() const
{
    // SkipEmptyParts drops the empty entry after the last newline. A missing log yields an empty
    // list.
    return QString::fromLocal8Bit(LeArquivo(FDir.path() + QStringLiteral("/chamadas.txt"))).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TMotoresFalsos::ChamadasGBak() const
{
    QStringList r;
    for (const QString& c : Chamadas()) {
        // A line such as "FB302 [-b] [in] [out] pw=x" splits into "FB302" and "[-b]". The brackets
        // are then stripped, giving "FB302 -b". fbstat lines, whose first word ends in "-fbstat",
        // are skipped.
        const QStringList partes = c.split(u' ');
        if (!partes[0].endsWith(QLatin1String("-fbstat")))
            r << partes[0] + u' ' + partes.value(1).mid(1).chopped(1);
    }
    return r;
}

void TMotoresFalsos::LimpaChamadas() { QFile::remove(FDir.path() + QStringLiteral("/chamadas.txt")); }

void TMotoresFalsos::Remove(const QString& motor) { QDir(Pasta(motor)).removeRecursively(); }

void TMotoresFalsos::Falha(const QString& motor, const QString& opcao)
{
    // An empty file named falha-b or falha-c is what the gbak script tests for with its first
    // argument.
    GravaArquivo(Pasta(motor) + QStringLiteral("falha") + opcao, QByteArray());
}

// The destructor sets an empty current engine.
TMotorAtual::TMotorAtual(const QString& motor) { TClaMotorFB::DefineMotorAtual(motor); }

TMotorAtual::~TMotorAtual() { TClaMotorFB::DefineMotorAtual(QString()); }
