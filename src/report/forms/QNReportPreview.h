#pragma once
// The report preview window: the rendered pages with navigation, zoom,
// printing and PDF output.

#include "QNForm.h"
#include "QNReportBase.h"
#include "QNReportPagina.h"

#include <QPrinter>
#include <QScrollArea>

class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;

// The pages on screen: one page at a time at a zoom.
class TPrintPreviewRel : public QScrollArea {
    Q_OBJECT
public:
    explicit TPrintPreviewRel(QWidget* parent = nullptr);

    void SetDocumento(const TDocumentoRel* documento);
    const TDocumentoRel* Documento() const { return FDocumento; }
    int TotalPages() const { return FDocumento ? FDocumento->Count() : 0; }
    // 1-based; 0 when there is no page.
    int CurrentPage() const { return FPagina; }
    void SetCurrentPage(int pagina);
    double Zoom() const { return FZoom; }  // per cent
    void SetZoom(double percentual);
    void ZoomToFit();
    void ZoomToWidth();

    // Prints pages de to ate (1-based) on the printer, starting a new job;
    // passo runs after each page and stops the job when it answers false.
    bool Print(QPrinter& impressora, int de, int ate, const std::function<bool()>& passo);

signals:
    void PaginaMudou();

private:
    QSizeF TamanhoPaginaPx(double zoom) const;
    void Ajusta();

    class TFolha;
    TFolha* FFolha;
    const TDocumentoRel* FDocumento = nullptr;
    int FPagina = 0;
    double FZoom = 100;
};

class TFormReportPreview : public TFormBase {
    Q_OBJECT
public:
    // arquivoRel: the command file shown (the preview's own copy).
    explicit TFormReportPreview(const QString& arquivoRel, QWidget* parent = nullptr);
    ~TFormReportPreview() override;

    // Renders the command file into the pages (coat of arms of the state when
    // a picture exists). A margin that is no integer raises EConvertError.
    void Gera(int totalPage, const QString& uf);
    bool ExcedeuLimitePage() const { return FExcedeuLimitePage; }
    void SetExcedeuLimitePage(bool excedeu) { FExcedeuLimitePage = excedeu; }

    // Writes the PDF (when the work file can be replaced), opened afterwards
    // when aShow is set.
    void ExecutePDF(bool aShow);
    // Prints pages de to ate (as many copies as the printer is set to) with
    // the progress window; false when cancelled or the printer failed.
    bool Imprime(int de, int ate);

    QPrinter& Printer() { return FPrinter; }
    TPrintPreviewRel* PrintPreview() const { return FPrintPreview; }
    const TDocumentoRel& Documento() const { return FDocumento; }

    void sbGoToPageClick();
    void sbPrintClick();
    void sbPrintSetupClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    QToolButton* Botao(const QString& nome, const QString& texto, const QString& dica);
    void AtualizaEstado();
    void ZoomComboChange(int indice);

    QString FArquivoRel;
    QString FFilenamePDF;
    TDocumentoRel FDocumento;
    QImage FImageBrasao;
    QPrinter FPrinter;
    bool bFirstActivation = true;
    bool FExcedeuLimitePage = false;
    bool FOcupado = false;

    QToolBar* Toolbar;
    QToolButton* sbGoToPage;
    QToolButton* sbFirstPage;
    QToolButton* sbPreviousPage;
    QToolButton* sbNextPage;
    QToolButton* sbLastPage;
    QComboBox* ZoomComboBox;
    QToolButton* sbZoomToFit;
    QToolButton* sbZoomTo100;
    QToolButton* sbZoomToWidth;
    QToolButton* sbPrintSetup;
    QToolButton* sbPrint;
    QToolButton* SpeedButtonPDF;
    QToolButton* sbFechar;
    QLabel* LabelPageNumber;
    TPrintPreviewRel* FPrintPreview;
};

// ExecutePreview's window: renders the report and shows it modally.
void ExecutaPreviewRelatorio(const TPedidoPreview& pedido);
// Makes ExecutePreview open the preview window (at program start).
void InstalaPreviewRelatorio();
