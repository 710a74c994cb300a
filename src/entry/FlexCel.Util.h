#pragma once
// Which spreadsheet program the machine has and, from it, the work file of an
// export and the largest number of records it takes. Made anew at every
// export.
//
// The spreadsheet program is LibreOffice when "libreoffice" or "soffice" is on
// PATH (it opens the xlsx format, so the version is "12.0"). Without one the
// user is asked for the version (TFormGetVersaoExcel, installed by the
// program); a cancelled question keeps "11.0".

#include <QString>

#include <functional>

enum TTipoCalc { cNone = 0, cExcel = 1, cOpenOffice = 2 };

// Asks the user for the version; true with versao set when confirmed.
using TPerguntaVersaoExcel = std::function<bool(QString& versao)>;
// Installs the question (the program installs its dialog, tests their own)
// and returns the previous one. None installed counts as cancelled.
TPerguntaVersaoExcel DefinePerguntaVersaoExcel(TPerguntaVersaoExcel pergunta);

class TClaXlsUtil {
public:
    TClaXlsUtil();

    TTipoCalc TipoCalc() const { return FTipoCalc; }
    int MaxLinha() const { return FMaxLinha; }
    QString VersaoExcel() const { return FVersaoExcel; }
    // Temp + "aetmp.xls" for version "11.0", else Temp + "aetmp.xlsx".
    QString FileNameToExcel() const { return FFileNameToExcel; }

    // Full path of the spreadsheet program found on PATH, empty when none.
    static QString ProgramaPlanilha();
    // Starts the spreadsheet program with the file, without a shell; false
    // when there is none or it could not be started.
    static bool AbreNaPlanilha(const QString& arquivo);

private:
    TTipoCalc FTipoCalc = cNone;
    int FMaxLinha = 65536;
    QString FFileNameToExcel;
    QString FVersaoExcel;
};
