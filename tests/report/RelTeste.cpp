/*
 * Helpers for the report tests. While a TAmbienteRel lives, the report clock is fixed at
 * 15/08/2016 10:20:30, the system name and the informant's UF are set, direct PDF output is off
 * and the annex header cells are cleared; its destructor restores the saved global variables and
 * clock. File helpers read and write whole byte arrays, and LinhasRel builds Windows-1252 report
 * text with CR LF endings. The PDF helpers run the poppler tools pdftotext and pdfinfo as external
 * processes, and LinhasPagina rebuilds text lines from the positioned items of a rendered page.
 */
#include "RelTeste.h"

#include "QNReportCabAnexo.h"
#include "QNSysUtils.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringEncoder>

TDateTime AgoraFixo() { return EncodeDate(2016, 8, 15) + EncodeTime(10, 20, 30, 0); }

TAmbienteRel::TAmbienteRel() : FVar(VarGlobal)
{
    // The clock being replaced is kept, so the destructor can put it back.
    FRelogio = DefineRelogioRel(AgoraFixo);
    VarGlobal.SystemName = QStringLiteral("QUARN CTB");
    VarGlobal.Informante.UF = QStringLiteral("MG");
    VarGlobal.bDirectPDF = false;
    VarGlobal.FileNameToPDF.clear();
    ClaCabAnexo.Clear();
}

TAmbienteRel::~TAmbienteRel()
{
    ClaCabAnexo.Clear();
    // The whole global record returns to the copy taken at construction.
    VarGlobal = FVar;
    DefineRelogioRel(FRelogio);
}

QString TAmbienteRel::Temp() const { return Arvore.Raiz() + QStringLiteral("Temp/"); }

QByteArray LeBytes(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void GravaBytes(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray LinhasRel(const QStringList& linhas)
{
    QStringEncoder cp("windows-1252");
    QByteArray r;
    for (const QString& l : linhas)
        r += QByteArray(cp.encode(l)) + "\r\n";
    return r;
}

QStringList PaginasTextoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          arquivo, QStringLiteral("-")});
    // Waits up to two minutes. A form feed after the last page would leave an empty entry, which
    // is removed.
    p.waitForFinished(120000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

int NumeroPaginasPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    p.waitForFinished(60000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(QLatin1String("Pages:")))
            return l.mid(6).trimmed().toInt();
    return -1;
}

QStringList LinhasPagina(const TPaginaRel& pagina)
{
    // QMap orders heights from the lowest Y up; only texts at exactly equal Y share a line, and
    // items that are not text are ignored.
    QMap<double, QList<const TItemPagina*>> porAltura;
    for (const auto& i : pagina.Itens)
        if (i.Tipo == TItemPagina::tiTexto)
            porAltura[i.Y].append(&i);
    QStringList r;
    for (auto& itens : porAltura) {
        std::sort(itens.begin(), itens.end(), [](auto* a, auto* b) { return a->X < b->X; });
        QStringList partes;
        for (auto* i : itens)
            partes << i->Texto.trimmed();
        r << partes.join(u' ');
    }
    return r;
}
