#pragma once
// Text viewer: a text file of any size with search, go to line, zoom, font,
// saving a copy and printing (graphic, or RAW ESC/P for a dot-matrix printer).

#include "QNForm.h"
#include "QNVisorArquivo.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QStatusBar;
class QToolButton;
class TFormFindDlg;

class TFormViewText : public TFormBase {
    Q_OBJECT
public:
    explicit TFormViewText(QWidget* parent = nullptr);

    // The file shown; set it before showing the window (it opens at the first
    // activation), or call Inicialize.
    QString FTxt;
    // Opens the file at once; with an empty name the user picks one first.
    // False when the user cancels the choice or the file cannot be opened.
    bool Inicialize(const QString& FileName);

    // Time an opening runs before its progress window shows.
    static int EsperaProgressoMs;

    TVisorArquivo* Viewer;
    TFormFindDlg* FindDlg;
    QMenuBar* MainMenu;
    QMenu* MenuItemLocalizar;
    QAction* MenuItemFind;
    QAction* MenuItemFindNext;
    QAction* MenuItemGotoLine;
    QAction* MenuItemZoomin;
    QAction* MenuItemZoomout;
    QAction* MenuItemImprimir;
    QAction* MenuItemSalvar;
    QAction* MenuItemFont;
    QAction* MenuItemFechar;
    QWidget* PanelMenu;
    QToolButton* SpeedButtonLocalizar;
    QToolButton* SpeedButtonLocalizarNext;
    QToolButton* SpeedButtonGotoLine;
    QToolButton* SpeedButtonAumentar;
    QToolButton* SpeedButtonDiminuir;
    QToolButton* SpeedButtonFont;
    QStatusBar* StatusBar;
    QString TextoStatus() const;

    void MenuItemLocalizarClick();
    void MenuItemFindClick();
    void MenuItemFindNextClick();
    void MenuItemGotoLineClick();
    void MenuItemZoominClick();
    void MenuItemZoomoutClick();
    void MenuItemFontClick();
    void MenuItemSalvarClick();
    void MenuItemImprimirClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool AbreArquivo();
    void PrimeiraAtivacao();
    void MostraStatus();
    bool Procura(bool geral, bool paraTras);
    QByteArray LinhaImpressa(qint64 linha, bool selecao) const;
    void ImprimeGrafico(QPrinter& printer, qint64 primeira, qint64 ultima, bool selecao);
    void ImprimeRaw(const QString& impressora, qint64 primeira, qint64 ultima, bool selecao);

    QLabel* FStatus;
    bool bFirst = true;
    bool FAberto = false;
};

// Shows a text file in the viewer, modally; a missing file is reported and
// nothing opens.
void VisualizaArquivoTexto(const QString& FileName);
