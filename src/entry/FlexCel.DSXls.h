#pragma once
// Spreadsheet export of a dataset: the records under a title and the open
// informant's identification, in the one-sheet work file of the Temp folder
// ("aetmp.xls" or "aetmp.xlsx", replaced at every export), then opened in the
// spreadsheet program.
//
// Sheet: row 1 the title in bold; row 3 the captions of the informant block
// (one every second column, only those with a value) and row 4 their values;
// row 6 the display labels of the visible fields; from row 7 one row per
// record. Texts lose trailing blanks; integers, numbers and dates carry their
// column's format, a number rounded to the format's decimals as the program
// shows it; a date on or before 30/12/1899 leaves its cell empty; a blob
// keeps its column with empty cells.

#include "FlexCel.Api.h"

#include <QList>
#include <QString>

// One export job.
class TClaExec {
public:
    TDataSetMem* FDataSet = nullptr;  // not owned
    QString FTitle, FUF, FCNPJ, FCPF, FIE, FRazSocial;
    bool FbShow = false;
    QList<TRecFX> FX;  // extra pairs of the informant block

    // Nothing without a dataset. The export stops, after its message, when
    // the work file is in use or the workbook cannot be written; a Cancelar
    // in its progress window stops it with no file saved or opened.
    void Execute();
};

class TClaDSXls {
public:
    // Exports the dataset under the title with the informant of
    // VarGlobal.Informante. The dataset is left on its first record.
    static void DataSetToXls(const QString& aTitle, TDataSetMem* ADataSet, bool abshow);
};
