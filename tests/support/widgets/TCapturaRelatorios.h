#pragma once
// Capture of the reports that ExecutePreview shows while the object lives:
// each command file read back as its lines, commands and text apart.

#include "QNReportBase.h"

#include <QList>
#include <QStringList>

struct TRelatorioCapturado {
    QStringList Comandos;  // every line of the command file, as written
    QByteArray Bytes;      // the command file itself
    int TotalPage = 0;     // pages announced by the writer
    QString UF;

    QString Titulo() const;         // argument of the last "/TITLE"
    QStringList Cabecalho() const;  // "/HEADERADD" arguments after the last "/HEADERCLEAR"
    QStringList Linhas() const;     // the text lines, commands left out
    bool Tem(const QString& comando) const { return Comandos.contains(comando); }
    // The page number of every page as the preview renders them.
    QStringList NumerosDePagina() const;
};

class TCapturaRelatorios {
public:
    TCapturaRelatorios();
    ~TCapturaRelatorios();
    TCapturaRelatorios(const TCapturaRelatorios&) = delete;
    TCapturaRelatorios& operator=(const TCapturaRelatorios&) = delete;

    QList<TRelatorioCapturado> Relatorios;
    const TRelatorioCapturado& Ultimo() const { return Relatorios.last(); }

private:
    TExecutorPreview FAnterior;
};
