#pragma once
// The report writer: a report's code writes its lines and commands through
// TMyReport into the command file Temp + "QNRelBas.txt" (Windows-1252, CR LF),
// then ExecutePreview hands the file to the preview window, or, in batch mode,
// writes the PDF directly.

#include "QNReportUtil.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringEncoder>
#include <functional>

class QMenu;

enum TOrientation { poRetrato, poPaisagem };

// What the preview window gets from ExecutePreview.
struct TPedidoPreview {
    QString Arquivo;     // the finished command file, a copy for the preview alone
    int TotalPage = 0;   // pages announced by the writer
    QString UF;          // state of the page headers
    QMenu* PopupMenu = nullptr;
};
using TExecutorPreview = std::function<void(const TPedidoPreview&)>;
// Installs what ExecutePreview runs in normal mode (the program installs the
// preview window, tests a callback) and returns the previous one. It runs on
// the interface thread, whatever thread writes the report.
TExecutorPreview DefineExecutorPreview(TExecutorPreview executor);

class TMyReport : public QObject {
public:
    // Deletes an old command file and creates it empty; EInOutError when it
    // cannot be created.
    explicit TMyReport(QObject* AOwner = nullptr);
    // Closes the command file and deletes it.
    ~TMyReport() override;

    int TopMargin() const { return FTopMargin; }
    int BottomMargin() const { return FBottomMargin; }
    int LeftMargin() const { return FLeftMargin; }
    int RightMargin() const { return FRightMargin; }
    QString Title() const { return FTitle; }
    QString UF() const { return FUF; }
    TOrientation Orientation() const { return FOrientation; }
    int Page() const { return FPage; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    int Contlin() const { return FContlin; }
    int MaxContlin() const { return FMaxContlin; }
    QString FileNameOut() const { return FFileNameOut; }

    // These write their command at once (values in hundredths of a millimetre).
    void SetTopMargin(int valor);
    void SetBottomMargin(int valor);
    void SetLeftMargin(int valor);
    void SetRightMargin(int valor);
    void SetTitle(const QString& valor);
    void SetOrientation(TOrientation valor);
    // These only keep the value.
    void SetUF(const QString& valor) { FUF = valor; }
    void SetPage(int valor) { FPage = valor; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    void SetContlin(int valor) { FContlin = valor; }
    void SetMaxContlin(int valor) { FMaxContlin = valor; }

    // One text line (empty = blank line); Contlin + 1.
    void LinePrint(const QString& s);
    // One bold text line; Contlin + 1.
    void LinePrintNeg(const QString& s);
    void HeaderClear();
    void HeaderAdd(const QString& s);
    // Page break; Contlin := 0, Page + 1.
    void NewPage();
    void SetFont(const QString& Name, TFontStyles Style, int Size, TColor color);
    void SetFontNormal();
    void SetFontStyleNegrito();
    void SetFontStyleNormal();
    void IncContlin(int aValue) { FContlin += aValue; }

    // The five-line party block of a counterpart: from its row of the annex
    // table aTableName under the current annex header (VarGlobal.Header), or
    // from the current row of the informant database's cursor.
    void PrintHeaderQuarn(const QString& aTableName, const QString& aCNPJ, const QString& aIE,
                          const QString& aUF, int aSizeLine);
    void PrintHeaderQuarn(const QString& aCNPJ, const QString& aIE, const QString& aUF, int aSizeLine);

    // The signatory block of the current annex header (VarGlobal.Header).
    void PrintRodapeQuarn();

    // Closes the file and renders it: the preview window, or in batch mode
    // (VarGlobal.bDirectPDF) the PDF VarGlobal.FileNameToPDF, nothing when
    // that is empty.
    void ExecutePreview();

private:
    void Escreve(const QString& linha);
    void BlocoParte(const class TDataSet* linha, const QString& aCNPJ, const QString& aIE,
                    const QString& aUF, const QString& ufLinha, int aSizeLine);

    QFile FOut;
    QString FFileNameOut;
    QMenu* FPopupMenu = nullptr;
    TOrientation FOrientation = poRetrato;
    int FBottomMargin = 0, FLeftMargin = 0, FRightMargin = 0, FTopMargin = 0;
    QString FTitle;
    int FPage = 0;
    int FContlin = 0;
    int FMaxContlin = 0;
    QString FUF;
};
