#include "TCapturaRelatorios.h"

#include "QNReportUtil.h"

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
    return titulos.isEmpty() ? QString() : titulos.last();
}

QStringList TRelatorioCapturado::Cabecalho() const
{
    QStringList r;
    QString argumento;
    for (const QString& l : Comandos) {
        const int c = GetComandoRel(l, argumento);
        if (c == cmdHeaderClear)
            r.clear();
        else if (c == cmdHeaderAdd)
            r << argumento;
    }
    return r;
}

QStringList TRelatorioCapturado::Linhas() const { return Argumentos(Comandos, cmdTextoRel); }

TCapturaRelatorios::TCapturaRelatorios()
{
    FAnterior = DefineExecutorPreview([this](const TPedidoPreview& p) {
        TRelatorioCapturado r;
        TLeitorRel leitor(p.Arquivo);
        QString linha;
        while (leitor.LeLinha(linha))
            r.Comandos << linha;
        Relatorios << r;
    });
}

TCapturaRelatorios::~TCapturaRelatorios() { DefineExecutorPreview(FAnterior); }
