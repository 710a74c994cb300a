#pragma once
// The workbook of one export, written with libxlsxwriter: one sheet, rows and
// columns numbered from 1, saved in the Open XML format whatever the name's
// extension. Rows are written in ascending order (the sheet is streamed to a
// scratch file in Temp, so a large dataset takes little memory).

#include "FlexCel.Util.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class TDataSetMem;

// A caption and its value.
struct TRecFX {
    QString Caption;
    QString sValue;
};
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TClaXlsApi {
public:
    // Finds the spreadsheet program (TClaXlsUtil) and starts the workbook
    // with its bold format; EInOutError when its scratch file cannot be made.
    TClaXlsApi();
    // A workbook that Show did not save is dropped.
    ~TClaXlsApi();
    TClaXlsApi(const TClaXlsApi&) = delete;
    TClaXlsApi& operator=(const TClaXlsApi&) = delete;

    // False when the file does not exist or was deleted. True, after an
    // information box, when it is open in the spreadsheet program (its lock
    // file stands beside it) or cannot be deleted.
    bool FileExcelEmUso(const QString& filename);

    // The text in bold.
    void PrintTitle(int linha, int coluna, const QString& s);
    // The captions at the row and each value below its caption, as text: one
    // pair every second column from column 1, pairs without a value left out.
    // (The sheet is written row by row: a block, not one pair at a time.)
    void Write2String(int row, const QList<TRecFX>& pares);
    // The display labels of the visible fields at row linhaInicial and one row
    // per record below, every record of the dataset (those it has not read
    // yet too: TDataSetMem::PercorreTodas), with a progress window; nothing
    // at all for an empty dataset, only a message when the records are more
    // than MaxLinha. False when the user cancelled: the sheet lacks records
    // and is not to be saved. The dataset ends on its first record.
    bool ExportarDataSet(TDataSetMem& ds, int linhaInicial);
    // Saves the workbook and opens it in the spreadsheet program, or tells
    // where it is; EInOutError when the file cannot be written. The saving
    // shows a progress window whose Cancelar leaves no file and opens none.
    void Show();

    QString GetFileNameExcel() const { return FFileNameToExcel; }
    const TClaXlsUtil& Util() const { return *FUtil; }

private:
    lxw_format* Formato(const QString& numFormat);

    std::unique_ptr<TClaXlsUtil> FUtil;
    QString FFileNameToExcel;
    QByteArray FNomeArquivo;  // the workbook keeps these two pointers
    QByteArray FPastaTemp;
    lxw_workbook* FXLS = nullptr;
    lxw_worksheet* FSheet = nullptr;
    lxw_format* FFormatBold = nullptr;
    QHash<QString, lxw_format*> FFormatos;
};
