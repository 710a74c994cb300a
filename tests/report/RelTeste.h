#pragma once
// Helpers of the report tests: a program tree with a fixed clock and system
// name, file contents, and the text and page count of a PDF by poppler.

#include "QNReportPagina.h"
#include "QNReportUtil.h"
#include "QNVar.h"
#include "QNVersao.h"
#include "QuarnTeste.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// 15/08/2016 10:20:30, the clock of every footer in these tests.
TDateTime AgoraFixo();
constexpr const char* RodapeFixo = "QUARN CTB Versão " QUARN_VERSAO_TEXTO "   15/08/2016   10:20:30";

// A program tree, the fixed clock, "QUARN CTB" as system name, informant of MG,
// no annex header cells; everything put back at the end.
class TAmbienteRel {
public:
    TAmbienteRel();
    ~TAmbienteRel();
    TArvoreTeste Arvore;
    QString Temp() const;

private:
    std::function<TDateTime()> FRelogio;
    TRecVarGlobal FVar;
};

QByteArray LeBytes(const QString& arquivo);
void GravaBytes(const QString& arquivo, const QByteArray& bytes);
// Lines joined with CR LF, each ended by CR LF, in Windows-1252.
QByteArray LinhasRel(const QStringList& linhas);

// `pdftotext -layout` of the whole file, pages split at form feeds.
QStringList PaginasTextoPdf(const QString& arquivo);
int NumeroPaginasPdf(const QString& arquivo);

// Text lines of a rendered page: texts grouped by height, left to right,
// each line with leading blanks removed.
QStringList LinhasPagina(const TPaginaRel& pagina);
