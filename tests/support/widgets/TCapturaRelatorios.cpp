/*
 * While a TCapturaRelatorios lives, it replaces the preview executor, so each preview request is
 * recorded instead of shown, as the file's raw bytes and its lines read through TLeitorRel.
 * TRelatorioCapturado answers from those lines through GetComandoRel. NumerosDePagina rebuilds the
 * preview from the saved bytes to read the page labels. The destructor restores the previous
 * executor.
 */
#include "TCapturaRelatorios.h"

#include "QNReportGerarPreview.h"
#include "QNReportUtil.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Arguments of one command, in file order.
QStringList Argumentos(const QStringList& comandos, TComandoRel comando)
{
    QStringList r;
    QString argumento;
    for (const QString& l : comandos)
        if (GetComandoRel(l, argumento) == comando)
            r << argumento;
    return r;
}

} // namespace

QString TRelatorioCapturado::Titulo() const
{
    const QStringList titulos = Argumentos(Comandos, cmdTitle);
    // With no title command, the result is an empty QString.
    return titulos.isEmpty() ? QString() : titulos.last();
}

QStringList TRelatorioCapturado::Cabecalho() const
{
    QStringList r;
    QString argumento;
    for (const QString& l : Comandos) {
        const int c = GetComandoRel(l, argumento);
        // A clear empties the list, so only the adds after the last clear remain.
        if (c == cmdHeaderClear)
            r.clear();
        else if (c == cmdHeaderAdd)
            r << argumento;
    }
    return r;
}

QStringList TRelatorioCapturado::Linhas() const { return Argumentos(Comandos, cmdTextoRel); }

QStringList TRelatorioCapturado::NumerosDePagina() const
{
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("rel.txt")));
    // TGerarPreview reads from a file name, so the bytes go to a file in a temporary folder that
    // is removed on return; a failed open or short write gives an empty list.
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size())
        return {};
    f.close();
    TDocumentoRel documento;
    TGerarPreview gerar;
    gerar.SetFileName(f.fileName());
    gerar.SetTotalPage(TotalPage);
    gerar.SetUF(UF);
    gerar.SetPrintPreview(&documento);
    gerar.Execute();
    QStringList r;
    for (const TPaginaRel& p : documento.Paginas)
        for (const QString& t : p.Textos())
            if (t.startsWith(QStringLiteral(" Página: ")))
                r << t.trimmed();
    return r;
}

TCapturaRelatorios::TCapturaRelatorios()
{
    // The lambda captures this, which holds as long as the object lives; copying is deleted and
    // the destructor puts FAnterior back.
    FAnterior = DefineExecutorPreview([this](const TPedidoPreview& p) {
        TRelatorioCapturado r;
        r.TotalPage = p.TotalPage;
        r.UF = p.UF;
        QFile arquivo(p.Arquivo);
        if (arquivo.open(QIODevice::ReadOnly))
            r.Bytes = arquivo.readAll();
        TLeitorRel leitor(p.Arquivo);
        QString linha;
        while (leitor.LeLinha(linha))
            r.Comandos << linha;
        Relatorios << r;
    });
}

TCapturaRelatorios::~TCapturaRelatorios() { DefineExecutorPreview(FAnterior); }
