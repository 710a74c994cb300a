/*
 * Shows a rendered report on screen and sends it to a printer or to PDF. TFormReportPreview owns
 * the TDocumentoRel that Gera fills through TGerarPreview and lends a pointer to it to its
 * TPrintPreviewRel. That scroll area's inner TFolha paints the current page with PintaPaginaRel,
 * scaled by screen dpi, document units per inch and zoom. Page changes emit PaginaMudou, which
 * refreshes the page label and the print button. Printing runs the same painter page by page into
 * a QPrinter, with a progress window that can cancel. Gera is expected before the first show,
 * which selects page 1.
 */
#include "QNReportPreview.h"

#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNUtilQN.h"
#include "QNReportGauge.h"
#include "QNReportGerarPreview.h"
#include "QNReportPDF.h"
#include "QNUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace {
// Zoom percentages in the same order as the combo box items; ZoomComboChange maps an item index
// straight into this array.
const std::array<int, 10> zooms = {500, 200, 175, 150, 125, 100, 75, 50, 25, 10};
}

// ---------------------------------------------------------------- the pages

class TPrintPreviewRel::TFolha : public QWidget {
public:
    explicit TFolha(TPrintPreviewRel* dono) : QWidget(dono), FDono(dono)
    {
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const TDocumentoRel* doc = FDono->Documento();
        const int n = FDono->CurrentPage();
        // While there is no document, or the page is 0, only the white sheet is drawn.
        if (!doc || n < 1 || n > doc->Count())
            return;
        // k converts document units to screen pixels: with 96 logical dpi, UnidadesPorPolegada
        // 2540 and zoom 100, k = 96 / 2540 ≈ 0.0378 pixels per unit.
        const double k = logicalDpiX() / double(doc->UnidadesPorPolegada) * FDono->Zoom() / 100.0;
        PintaPaginaRel(p, doc->Paginas[n - 1], doc->UnidadesPorPolegada, k);
    }

private:
    TPrintPreviewRel* FDono;
};

TPrintPreviewRel::TPrintPreviewRel(QWidget* parent) : QScrollArea(parent), FFolha(new TFolha(this))
{
    setObjectName(QStringLiteral("FPrintPreview"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidget(FFolha);
    // The sheet keeps the page size Ajusta gives it instead of stretching to the viewport, so
    // larger zooms scroll.
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TPrintPreviewRel::SetDocumento(const TDocumentoRel* documento)
{
    FDocumento = documento;
    // The page stays 0 until SetCurrentPage picks one.
    FPagina = 0;
    Ajusta();
    emit PaginaMudou();
}

void TPrintPreviewRel::SetCurrentPage(int pagina)
{
    // Out-of-range or unchanged requests do nothing and emit no signal, so the navigation buttons
    // need no bounds checks of their own.
    if (pagina < 1 || pagina > TotalPages() || pagina == FPagina)
        return;
    FPagina = pagina;
    Ajusta();
    emit PaginaMudou();
}

QSizeF TPrintPreviewRel::TamanhoPaginaPx(double zoom) const
{
    if (!FDocumento || FDocumento->Count() == 0)
        return {};
    // At page 0 the first page's size is used, so the sheet has a size before a page is chosen.
    const TPaginaRel& p = FDocumento->Paginas[std::max(FPagina, 1) - 1];
    const double k = logicalDpiX() / double(FDocumento->UnidadesPorPolegada) * zoom / 100.0;
    return {p.Largura * k, p.Altura * k};
}

void TPrintPreviewRel::Ajusta()
{
    const QSizeF t = TamanhoPaginaPx(FZoom);
    // Rounded to the nearest pixel and never smaller than 1 × 1.
    FFolha->resize(std::max(1, int(t.width() + 0.5)), std::max(1, int(t.height() + 0.5)));
    FFolha->update();
}

void TPrintPreviewRel::SetZoom(double percentual)
{
    FZoom = std::clamp(percentual, 1.0, 1000.0);
    Ajusta();
}

void TPrintPreviewRel::ZoomToFit()
{
    const QSizeF t = TamanhoPaginaPx(100);
    if (t.isEmpty())
        return;
    const QSize v = viewport()->size();
    // The smaller ratio keeps the whole page visible: an 800 × 600 viewport and a page of 794 ×
    // 1123 pixels at 100 % give min(1.008, 0.534), a zoom of about 53 %.
    SetZoom(std::min(v.width() / t.width(), v.height() / t.height()) * 100.0);
}

void TPrintPreviewRel::ZoomToWidth()
{
    const QSizeF t = TamanhoPaginaPx(100);
    if (t.isEmpty())
        return;
    // Room for the vertical scroll bar is held back, because a page taller than the view shows one
    // that would otherwise cover its right edge.
    const int largura = viewport()->width() - verticalScrollBar()->sizeHint().width();
    SetZoom(std::max(largura, 1) / t.width() * 100.0);
}

bool TPrintPreviewRel::Print(QPrinter& impressora, int de, int ate, const std::function<bool()>& passo)
{
    if (!FDocumento)
        return false;
    // The range is clipped to the existing pages; if nothing is left, nothing is printed and the
    // answer is false.
    de = std::max(de, 1);
    ate = std::min(ate, FDocumento->Count());
    if (de > ate)
        return false;
    // Full-page mode puts the painter's origin at the paper edge, matching the page coordinates
    // the renderer draws.
    impressora.setFullPage(true);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    const auto orientacao = [](const TPaginaRel& p) {
        return p.Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
    };
    // Orientation is set before begin for the first page and before each newPage for the others,
    // so every sheet takes its own page's orientation.
    impressora.setPageOrientation(orientacao(FDocumento->Paginas[de - 1]));
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    // Printer dots per document unit; the screen zoom plays no part here.
    const double k = impressora.resolution() / double(FDocumento->UnidadesPorPolegada);
    for (int n = de; n <= ate; ++n) {
        const TPaginaRel& pagina = FDocumento->Paginas[n - 1];
        if (n > de) {
            impressora.setPageOrientation(orientacao(pagina));
            impressora.newPage();
        }
        PintaPaginaRel(p, pagina, FDocumento->UnidadesPorPolegada, k);
        // A false answer from passo aborts the print run and reports failure.
        if (passo && !passo()) {
            impressora.abort();
            return false;
        }
    }
    return p.end();
}

// ---------------------------------------------------------------- the window

TFormReportPreview::TFormReportPreview(const QString& arquivoRel, QWidget* parent)
    : TFormBase(parent), FArquivoRel(arquivoRel), FDocumento(2540), FPrinter(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("FormReportPreview"));
    setWindowTitle(QStringLiteral("Relatório"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FFilenamePDF = GetArquivoRelPDF();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    layout->addWidget(Toolbar);

    QStyle* s = style();
    sbGoToPage = Botao(QStringLiteral("sbGoToPage"), QStringLiteral("Ir"), QStringLiteral("Ir para página número"));
    sbFirstPage = Botao(QStringLiteral("sbFirstPage"), QString(), QStringLiteral("Primeira página"));
    sbFirstPage->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    sbPreviousPage = Botao(QStringLiteral("sbPreviousPage"), QString(), QStringLiteral("Página anterior"));
    sbPreviousPage->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    sbNextPage = Botao(QStringLiteral("sbNextPage"), QString(), QStringLiteral("Próxima página"));
    sbNextPage->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    sbLastPage = Botao(QStringLiteral("sbLastPage"), QString(), QStringLiteral("Última página"));
    sbLastPage->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));

    auto* rotuloZoom = new QLabel(QStringLiteral("&Zoom"), Toolbar);
    Toolbar->addWidget(rotuloZoom);
    ZoomComboBox = new QComboBox(Toolbar);
    ZoomComboBox->setObjectName(QStringLiteral("ZoomComboBox"));
    for (int z : zooms)
        ZoomComboBox->addItem(QString::number(z) + u'%');
    rotuloZoom->setBuddy(ZoomComboBox);
    Toolbar->addWidget(ZoomComboBox);

    sbZoomToFit = Botao(QStringLiteral("sbZoomToFit"), QStringLiteral("Inteira"), QStringLiteral("Página inteira"));
    sbZoomTo100 = Botao(QStringLiteral("sbZoomTo100"), QStringLiteral("100%"), QStringLiteral("Zoom 100%"));
    sbZoomToWidth = Botao(QStringLiteral("sbZoomToWidth"), QStringLiteral("Largura"), QStringLiteral("Largura da página"));
    sbPrintSetup = Botao(QStringLiteral("sbPrintSetup"), QStringLiteral("Impressora"), QStringLiteral("Impressora"));
    sbPrint = Botao(QStringLiteral("sbPrint"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    SpeedButtonPDF = Botao(QStringLiteral("SpeedButtonPDF"), QStringLiteral("&PDF"), QStringLiteral("Exportar para PDF"));
    sbFechar = Botao(QStringLiteral("sbFechar"), QStringLiteral("&Fechar"), QString());
    LabelPageNumber = new QLabel(Toolbar);
    LabelPageNumber->setObjectName(QStringLiteral("LabelPageNumber"));
    LabelPageNumber->setContentsMargins(12, 0, 0, 0);
    Toolbar->addWidget(LabelPageNumber);

    FPrintPreview = new TPrintPreviewRel(this);
    layout->addWidget(FPrintPreview, 1);

    connect(FPrintPreview, &TPrintPreviewRel::PaginaMudou, this, &TFormReportPreview::AtualizaEstado);
    connect(sbGoToPage, &QToolButton::clicked, this, &TFormReportPreview::sbGoToPageClick);
    connect(sbFirstPage, &QToolButton::clicked, this, [this] { FPrintPreview->SetCurrentPage(1); });
    // Both arrows do nothing at page 0, and SetCurrentPage ignores a step past either end.
    connect(sbPreviousPage, &QToolButton::clicked, this, [this] {
        if (FPrintPreview->CurrentPage() > 0)
            FPrintPreview->SetCurrentPage(FPrintPreview->CurrentPage() - 1);
    });
    connect(sbNextPage, &QToolButton::clicked, this, [this] {
        if (FPrintPreview->CurrentPage() > 0)
            FPrintPreview->SetCurrentPage(FPrintPreview->CurrentPage() + 1);
    });
    connect(sbLastPage, &QToolButton::clicked, this,
            [this] { FPrintPreview->SetCurrentPage(FPrintPreview->TotalPages()); });
    connect(ZoomComboBox, &QComboBox::activated, this, &TFormReportPreview::ZoomComboChange);
    connect(sbZoomToFit, &QToolButton::clicked, this, [this] {
        FPrintPreview->ZoomToFit();
        FPrintPreview->setFocus();
    });
    connect(sbZoomTo100, &QToolButton::clicked, this, [this] {
        FPrintPreview->SetZoom(100);
        FPrintPreview->setFocus();
    });
    connect(sbZoomToWidth, &QToolButton::clicked, this, [this] {
        FPrintPreview->ZoomToWidth();
        FPrintPreview->setFocus();
    });
    connect(sbPrintSetup, &QToolButton::clicked, this, &TFormReportPreview::sbPrintSetupClick);
    connect(sbPrint, &QToolButton::clicked, this, &TFormReportPreview::sbPrintClick);
    connect(SpeedButtonPDF, &QToolButton::clicked, this, [this] { ExecutePDF(true); });
    connect(sbFechar, &QToolButton::clicked, this, &QDialog::reject);

    FPrintPreview->ZoomToWidth();
    FPrintPreview->SetZoom(100);
    ZoomComboBox->setCurrentIndex(3);
    setWindowState(Qt::WindowMaximized);
    AtualizaEstado();
}

TFormReportPreview::~TFormReportPreview() = default;

// Toolbar buttons never take focus, so keyboard scrolling stays with the preview after a click.
QToolButton* TFormReportPreview::Botao(const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QToolButton(Toolbar);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFocusPolicy(Qt::NoFocus);
    Toolbar->addWidget(b);
    return b;
}

void TFormReportPreview::Gera(int totalPage, const QString& uf)
{
    // The coat of arms is loaded only when GetArquivoBrasao gives a name; a picture that fails to
    // load stays null and is not passed on.
    const QString brasao = GetArquivoBrasao(uf);
    FImageBrasao = brasao.isEmpty() ? QImage() : QImage(brasao);
    // Pages from an earlier run are dropped before rendering again into the same document the
    // preview points to.
    FDocumento.Paginas.clear();
    TGerarPreview gerar;
    gerar.SetFileName(FArquivoRel);
    gerar.SetTotalPage(totalPage);
    gerar.SetUF(uf);
    if (!FImageBrasao.isNull())
        gerar.SetImageBrasao(FImageBrasao);
    gerar.SetPrintPreview(&FDocumento);
    gerar.Execute();
    FExcedeuLimitePage = gerar.ExcedeuLimitePage();
    // Handing the document over resets the preview to page 0 and resizes the sheet.
    FPrintPreview->SetDocumento(&FDocumento);
}

void TFormReportPreview::AtualizaEstado()
{
    const int atual = FPrintPreview->CurrentPage();
    LabelPageNumber->setText(atual > 0 ? QStringLiteral("Página: %1 / %2").arg(atual).arg(FPrintPreview->TotalPages())
                                       : QString());
    // Printing is offered only when nothing is printing and pages exist, and the system lists a
    // printer or the printer is already set to PDF output.
    const bool haImpressora =
        !QPrinterInfo::availablePrinters().isEmpty() || FPrinter.outputFormat() == QPrinter::PdfFormat;
    sbPrint->setEnabled(!FOcupado && haImpressora && FPrintPreview->TotalPages() > 0);
}

void TFormReportPreview::ZoomComboChange(int indice)
{
    // Indexes outside the table change nothing, but focus still returns to the pages.
    if (indice >= 0 && indice < int(zooms.size()))
        FPrintPreview->SetZoom(zooms[size_t(indice)]);
    FPrintPreview->setFocus();
}

void TFormReportPreview::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    // Only the first show selects page 1 and warns about the page limit; the warning is queued
    // with zero delay so it opens after the window is on screen.
    if (bFirstActivation) {
        bFirstActivation = false;
        FPrintPreview->SetCurrentPage(1);
        AtualizaEstado();
        if (FExcedeuLimitePage)
            QTimer::singleShot(0, this, [] {
                MsgInformacao(QStringLiteral(
                    "A T E N Ç Ã O\r\rEste relatório excedeu o limite de páginas.\r\rSomente será possível "
                    "visualizá-lo completo no formato Texto ou PD*F.\r\rPara isto clique no botão <TEXTO> ou <PDF>"));
            });
    }
    FPrintPreview->setFocus();
}

void TFormReportPreview::changeEvent(QEvent* evento)
{
    TFormBase::changeEvent(evento);
    // Whenever the window becomes active again, focus goes back to the pages.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FPrintPreview->setFocus();
}

void TFormReportPreview::sbGoToPageClick()
{
    const int total = FPrintPreview->TotalPages();
    QString resposta;
    if (!Interacao().PedeTexto(QStringLiteral("Ir para página"),
                               QStringLiteral("Número da página (1 até ") + QString::number(total) + u')', resposta))
        return;
    if (resposta.trimmed().isEmpty())
        return;
    // Only digits are accepted, so "12a" or " 5" bring the invalid-content message; a number
    // outside 1 to the total, or too long to convert, is ignored without a message.
    for (QChar c : resposta)
        if (c < u'0' || c > u'9') {
            MsgInformacao(resposta + QStringLiteral("\r") + QStringLiteral("Conteúdo inválido!"));
            return;
        }
    bool ok = false;
    const qlonglong n = resposta.toLongLong(&ok);
    if (ok && n >= 1 && n <= total)
        FPrintPreview->SetCurrentPage(int(n));
}

void TFormReportPreview::sbPrintSetupClick()
{
    QPageSetupDialog dialogo(&FPrinter, this);
    ExecutaModal(dialogo);
}

void TFormReportPreview::sbPrintClick()
{
    const int total = FPrintPreview->TotalPages();
    if (FOcupado || total == 0)
        return;
    QPrintDialog dialogo(&FPrinter, this);
    dialogo.setMinMax(1, total);
    dialogo.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                       QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (ExecutaModal(dialogo) != QDialog::Accepted)
        return;
    int de = 1, ate = total;
    // Selection prints only the current page, as CurrentPage does; a range such as 3 to 5 prints
    // those pages, clipped later by Print.
    switch (FPrinter.printRange()) {
    case QPrinter::PageRange:
        de = FPrinter.fromPage();
        ate = FPrinter.toPage();
        break;
    case QPrinter::CurrentPage:
    case QPrinter::Selection:
        de = ate = FPrintPreview->CurrentPage();
        break;
    case QPrinter::AllPages:
        break;
    }
    Imprime(de, ate);
}

bool TFormReportPreview::Imprime(int de, int ate)
{
    // FOcupado blocks a second print while one runs and, through AtualizaEstado, greys the print
    // button.
    if (FOcupado)
        return false;
    FOcupado = true;
    AtualizaEstado();
    Ampulheta(true);
    setWindowTitle(QStringLiteral("Imprimindo..."));
    // copies are the printing system's (the printer's copy count)
    TFormGaugeReport gauge;
    gauge.Init(ate);
    // After each page the gauge advances, and the callback answers false once the user has
    // cancelled, which aborts the job inside Print.
    bool ok = FPrintPreview->Print(FPrinter, de, ate, [&gauge] {
        gauge.Passo();
        return !gauge.IsCancelado();
    });
    const bool cancelado = gauge.IsCancelado();
    gauge.Finalize();
    // A cancelled PDF output leaves no partial file, and a cancelled run always answers false even
    // if Print completed.
    if (cancelado) {
        // nothing of a cancelled run is kept
        if (FPrinter.outputFormat() == QPrinter::PdfFormat && !FPrinter.outputFileName().isEmpty())
            QFile::remove(FPrinter.outputFileName());
        ok = false;
    }
    setWindowTitle(QStringLiteral("Relatório"));
    Ampulheta(false);
    FOcupado = false;
    AtualizaEstado();
    return ok;
}

void TFormReportPreview::ExecutePDF(bool aShow)
{
    // ApagaRelPDF has already told the user when the work file is held, so nothing more happens
    // here.
    if (!ApagaRelPDF())
        return;
    TReportPDF pdf(this);
    pdf.SetFileName(FArquivoRel);
    pdf.SetShow(aShow);
    pdf.Execute();
}

void ExecutaPreviewRelatorio(const TPedidoPreview& pedido)
{
    // The window lives on the stack, is rendered before it is shown, and is destroyed when the
    // modal run ends.
    TFormReportPreview form(pedido.Arquivo);
    if (pedido.PopupMenu)
        SetPopupMenu(&form, pedido.PopupMenu);
    form.Gera(pedido.TotalPage, pedido.UF);
    ExecutaModal(form);
}

// Registers ExecutaPreviewRelatorio so later ExecutePreview calls open this window.
void InstalaPreviewRelatorio() { DefineExecutorPreview(ExecutaPreviewRelatorio); }
