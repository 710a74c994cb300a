/*
 * Resolves the program's folder tree. PastaPrograma gives the folder set by DefinePastaPrograma or
 * the executable's own, with a trailing '/'. RaizDe takes that folder's parent when it is named
 * Bin. Each Get… joins the root with a folder name and creates the folder with mkpath. With no
 * root, those names are relative to the current folder.
 */
#include "QNClaPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Empty until the program assigns the open database's path.
QString NomeBancoCTB;

namespace {
QString pastaDefinida;
}

void TClaPath::DefinePastaPrograma(const QString& pasta) { pastaDefinida = pasta; }

QString TClaPath::PastaPrograma()
{
    QString p = pastaDefinida.isEmpty() ? QCoreApplication::applicationDirPath() : pastaDefinida;
    // The trailing '/' lets callers append file names directly.
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString TClaPath::RaizDe(const QString& pastaPrograma)
{
    // cleanPath drops a trailing '/' so fileName sees the last folder: "/x/Bin/" gives "Bin", and
    // the root becomes "/x/".
    QString p = QDir::cleanPath(pastaPrograma);
    if (p.isEmpty() || p == QStringLiteral("."))
        return {};
    const QFileInfo info(p);
    if (info.fileName().compare(QStringLiteral("Bin"), Qt::CaseInsensitive) != 0)
        return {};
    QString raiz = info.path();
    if (!raiz.endsWith(u'/'))
        raiz += u'/';
    return raiz;
}

QString TClaPath::GetApp() { return RaizDe(PastaPrograma()); }

QString TClaPath::Pasta(const QString& nome)
{
    const QString caminho = GetApp() + nome + u'/';
    QDir().mkpath(caminho);  // a failure shows when a file in it is opened
    return caminho;
}

QString TClaPath::GetBin()
{
    // The program's own folder, with the case it has on disk.
    if (!GetApp().isEmpty()) {
        const QString p = PastaPrograma();
        QDir().mkpath(p);
        return p;
    }
    return Pasta(QStringLiteral("Bin"));
}
QString TClaPath::GetDados() { return Pasta(QStringLiteral("Dados")); }
QString TClaPath::GetDoc() { return Pasta(QStringLiteral("Doc")); }
QString TClaPath::GetGerados() { return Pasta(QStringLiteral("Gerados")); }
QString TClaPath::GetTabelas() { return Pasta(QStringLiteral("Tabelas")); }
QString TClaPath::GetTemp() { return Pasta(QStringLiteral("Temp")); }
QString TClaPath::GetFileNameCFOP() { return GetDoc() + QStringLiteral("tabcfop.RTF"); }
QString TClaPath::GetFileNameBcoGST() { return GetDados() + QStringLiteral("QUARNGST.FDB"); }
