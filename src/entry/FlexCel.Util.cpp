/*
 * Picks the spreadsheet program and the version, and from them the work file and row limit of an
 * export; it also starts the program on a saved file. The version question is one process-wide
 * function installed through DefinePerguntaVersaoExcel. It is asked only when no LibreOffice is
 * found on PATH.
 */
#include "FlexCel.Util.h"

#include "QNClaPath.h"

#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace {
TPerguntaVersaoExcel perguntaVersao;
}

TPerguntaVersaoExcel DefinePerguntaVersaoExcel(TPerguntaVersaoExcel pergunta)
{
    return std::exchange(perguntaVersao, std::move(pergunta));
}

TClaXlsUtil::TClaXlsUtil()
{
    // "11.0" stands when the question is absent or cancelled, which gives aetmp.xls and 65536
    // rows.
    FVersaoExcel = QStringLiteral("11.0");
    if (!ProgramaPlanilha().isEmpty()) {
        FTipoCalc = cOpenOffice;
        FVersaoExcel = QStringLiteral("12.0");
    } else {
        QString versao;
        if (perguntaVersao && perguntaVersao(versao))
            FVersaoExcel = versao;
    }
    if (FVersaoExcel == QLatin1String("11.0")) {
        FFileNameToExcel = TClaPath::GetTemp() + QStringLiteral("aetmp.xls");
        FMaxLinha = 65536;
    } else {
        FFileNameToExcel = TClaPath::GetTemp() + QStringLiteral("aetmp.xlsx");
        FMaxLinha = 1048000;
    }
}

QString TClaXlsUtil::ProgramaPlanilha()
{
    for (const QString& nome : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        const QString caminho = QStandardPaths::findExecutable(nome);
        if (!caminho.isEmpty())
            return caminho;
    }
    return QString();
}

bool TClaXlsUtil::AbreNaPlanilha(const QString& arquivo)
{
    const QString programa = ProgramaPlanilha();
    return !programa.isEmpty() && QProcess::startDetached(programa, {arquivo});
}
