/*
 * Sets PATH to a temporary folder while the object lives and restores it afterwards; Instala
 * writes shell scripts there that save their arguments, one per line, to <program>.args, and
 * Argumentos waits for that file and reads it.
 */
#include "TPathFalso.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

TPathFalso::TPathFalso() : FPathAnterior(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(FDir.path())); }

TPathFalso::~TPathFalso() { qputenv("PATH", FPathAnterior); }

QString TPathFalso::Registro(const QString& programa) const
{
    return FDir.path() + u'/' + programa + QStringLiteral(".args");
}

void TPathFalso::Instala(const QString& programa)
{
    const QString caminho = FDir.path() + u'/' + programa;
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    // Written aside and moved, so that a reader never sees half a record.
    const QByteArray registro = QFile::encodeName(Registro(programa));
    f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + registro + ".tmp' && /bin/mv '" + registro + ".tmp' '" +
            registro + "'\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList TPathFalso::Argumentos(const QString& programa, int esperaMs) const
{
    QFile f(Registro(programa));
    QElapsedTimer t;
    t.start();
    // Polls every 20 ms while handling events, up to esperaMs; a start after that answers empty.
    while (!f.exists() && t.elapsed() < esperaMs)
        QTest::qWait(20);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
