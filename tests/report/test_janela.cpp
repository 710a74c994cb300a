// The preview window, offscreen: navigation, go-to-page, zoom, printing to a
// PDF printer, the PDF button and ExecutePreview's road to the window.

#include "QNReportBase.h"
#include "QNReportPreview.h"
#include "RelTeste.h"
#include "TInteracaoRoteiro.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A title and three text lines with a page break between each pair, but none before the first or
// after the last.
QStringList TresPaginas()
{
    QStringList l{QString::fromUtf8("/TITLE Relatório de Três Páginas")};
    for (int p = 1; p <= 3; ++p) {
        if (p > 1)
            l << "/NEWPAGE";
        l << QStringLiteral("Conteudo da pagina %1").arg(p);
    }
    return l;
}

// Creates the temp folder, writes the lines as a command file named copia.txt and returns its path
// for the window to load.
QString GravaComandos(const TAmbienteRel& amb, const QStringList& linhas)
{
    QDir().mkpath(amb.Temp());
    const QString arquivo = amb.Temp() + "copia.txt";
    GravaBytes(arquivo, LinhasRel(linhas));
    return arquivo;
}

// Buttons are looked up by object name, so the names used here must match the window's.
QToolButton* Botao(QWidget& janela, const char* nome) { return janela.findChild<QToolButton*>(nome); }

QString Rotulo(QWidget& janela) { return janela.findChild<QLabel*>("LabelPageNumber")->text(); }

// The window with three pages, shown offscreen.
struct TJanela {
    // The file is written in the member initializer, before the window is built from it. Gera
    // renders with a total of three pages and state MG, and processEvents lets the show complete
    // before the tests read the window.
    explicit TJanela(const TAmbienteRel& amb, const QStringList& linhas = TresPaginas())
        : Form(GravaComandos(amb, linhas))
    {
        Form.Gera(3, "MG");
        Form.show();
        QCoreApplication::processEvents();
    }
    TFormReportPreview Form;
};

// PDF output turns printing into a file the tests can count pages in.
void ImprimeEmPdf(TFormReportPreview& f, const QString& arquivo)
{
    f.Printer().setOutputFormat(QPrinter::PdfFormat);
    f.Printer().setOutputFileName(arquivo);
}

} // namespace

TEST(TFormReportPreview, NavegacaoERotuloDaPagina)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TJanela j(amb);
    TFormReportPreview& f = j.Form;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Relatório"));
    EXPECT_EQ(f.Documento().Count(), 3);
    EXPECT_EQ(Rotulo(f), QString::fromUtf8("Página: 1 / 3"));
    // Next past the last page and Previous before the first both leave the page where it is.
    Botao(f, "sbNextPage")->click();
    EXPECT_EQ(Rotulo(f), QString::fromUtf8("Página: 2 / 3"));
    Botao(f, "sbLastPage")->click();
    Botao(f, "sbNextPage")->click();
    EXPECT_EQ(f.PrintPreview()->CurrentPage(), 3);
    Botao(f, "sbFirstPage")->click();
    Botao(f, "sbPreviousPage")->click();
    EXPECT_EQ(f.PrintPreview()->CurrentPage(), 1);
    // No message was shown while navigating.
    EXPECT_TRUE(roteiro.Registros.isEmpty());
}

// Each case starts on page 2 after the previous one. Out-of-range numbers, an overflowing number,
// blank text and Cancel leave the page unchanged without a message. Text that is not plain digits,
// such as a sign or a trailing blank, shows the invalid-content message. Only "3" moves to page 3.
TEST(TFormReportPreview, IrParaPagina)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TJanela j(amb);
    TFormReportPreview& f = j.Form;
    struct Caso {
        const char* resposta;  // nullptr: Cancel
        int pagina;
        const char* mensagem;
    } casos[] = {
        {"2", 2, nullptr},  {"0", 2, nullptr},   {"4", 2, nullptr}, {"99999999999999999999", 2, nullptr},
        {"", 2, nullptr},   {"  ", 2, nullptr},  {nullptr, 2, nullptr},
        {"+3", 2, "+3\rConteúdo inválido!"},      {"-1", 2, "-1\rConteúdo inválido!"},
        {"3 ", 2, "3 \rConteúdo inválido!"},      {"3", 3, nullptr},
    };
    for (const auto& c : casos) {
        // Clearing per case makes Ultimo reflect only this click.
        roteiro.Limpa();
        if (c.resposta)
            roteiro.RespondeTexto(QString::fromUtf8(c.resposta));
        else
            roteiro.Responde(false);
        Botao(f, "sbGoToPage")->click();
        EXPECT_EQ(f.PrintPreview()->CurrentPage(), c.pagina) << (c.resposta ? c.resposta : "(cancelar)");
        EXPECT_EQ(roteiro.Ultimo(), c.mensagem ? QString::fromUtf8(c.mensagem) : QString())
            << (c.resposta ? c.resposta : "(cancelar)");
        // Zero means no dialog went unanswered.
        EXPECT_EQ(roteiro.FaltouResposta, 0);
    }
}

TEST(TFormReportPreview, Zoom)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TJanela j(amb);
    TFormReportPreview& f = j.Form;
    auto* combo = f.findChild<QComboBox*>("ZoomComboBox");
    ASSERT_EQ(combo->count(), 10);
    // The combo starts on "150%" while the preview reports a zoom of 100.
    EXPECT_EQ(combo->currentText(), "150%");
    EXPECT_DOUBLE_EQ(f.PrintPreview()->Zoom(), 100);
    combo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
    // window's handler.
    emit combo->activated(0);
    EXPECT_DOUBLE_EQ(f.PrintPreview()->Zoom(), 500);
    combo->setCurrentIndex(8);
    emit combo->activated(8);
    EXPECT_DOUBLE_EQ(f.PrintPreview()->Zoom(), 25);
    Botao(f, "sbZoomTo100")->click();
    EXPECT_DOUBLE_EQ(f.PrintPreview()->Zoom(), 100);
    TPrintPreviewRel* pp = f.PrintPreview();
    // Fit-to-page leaves the page inside the viewport and at most 40 pixels smaller in either
    // direction.
    Botao(f, "sbZoomToFit")->click();
    EXPECT_LE(pp->widget()->width(), pp->viewport()->width());
    EXPECT_LE(pp->widget()->height(), pp->viewport()->height());
    EXPECT_GE(pp->widget()->width(), pp->viewport()->width() - 40);  // whole page, as large as it fits
    Botao(f, "sbZoomToWidth")->click();
    EXPECT_LE(pp->widget()->width(), pp->viewport()->width());
    EXPECT_GE(pp->widget()->width(), pp->viewport()->width() - 40);
}

TEST(TFormReportPreview, ImprimeNumaImpressoraPdfAsMesmasPaginas)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TJanela j(amb);
    TFormReportPreview& f = j.Form;
    const QString saida = amb.Temp() + "impresso.pdf";
    ImprimeEmPdf(f, saida);
    f.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Botao(f, "sbPrint")->isEnabled());

    // the print dialog answered OK with every page
    auto anterior = DefineExecucaoModal([](QDialog& d) {
        d.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    Botao(f, "sbPrint")->click();
    EXPECT_EQ(NumeroPaginasPdf(saida), 3);
    const QStringList texto = PaginasTextoPdf(saida);
    ASSERT_EQ(texto.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(texto[i].contains(QStringLiteral("Conteudo da pagina %1").arg(i + 1))) << i;
        // Every printed page carries its own page number over the total, the title and the fixed
        // footer.
        EXPECT_TRUE(texto[i].contains(QStringLiteral("Página: %1/3").arg(i + 1))) << texto[i].toStdString();
        EXPECT_TRUE(texto[i].contains(QString::fromUtf8("Relatório de Três Páginas"))) << i;
        EXPECT_TRUE(texto[i].contains(QString::fromUtf8(RodapeFixo))) << i;
    }

    // a page range, and the current page only
    f.Printer().setPrintRange(QPrinter::PageRange);
    f.Printer().setFromTo(2, 3);
    Botao(f, "sbPrint")->click();
    EXPECT_EQ(NumeroPaginasPdf(saida), 2);
    EXPECT_TRUE(PaginasTextoPdf(saida).value(0).contains("Conteudo da pagina 2"));
    Botao(f, "sbLastPage")->click();
    f.Printer().setPrintRange(QPrinter::CurrentPage);
    Botao(f, "sbPrint")->click();
    EXPECT_EQ(NumeroPaginasPdf(saida), 1);
    EXPECT_TRUE(PaginasTextoPdf(saida).value(0).contains("Conteudo da pagina 3"));
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Relatório"));
    // Restores the previous modal hook so later tests run dialogs as before.
    DefineExecucaoModal(anterior);
}

TEST(TFormReportPreview, CancelarAImpressaoParaENaoDeixaArquivo)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TJanela j(amb);
    const QString saida = amb.Temp() + "cancelado.pdf";
    ImprimeEmPdf(j.Form, saida);
    // The first progress update raises the cancel question and the script answers Yes. Imprime
    // then returns false, removes the partial PDF and leaves the print button enabled.
    roteiro.CancelaProgressoNaAtualizacao(1);
    roteiro.Responde(true);
    EXPECT_FALSE(j.Form.Imprime(1, 3));
    EXPECT_FALSE(QFileInfo::exists(saida));
    EXPECT_EQ(roteiro.Textos(), QStringList{"Cancela este processamento?"});
    EXPECT_TRUE(Botao(j.Form, "sbPrint")->isEnabled());
    // answered No: every page is printed
    roteiro.Limpa();
    roteiro.CancelaProgressoNaAtualizacao(1);
    roteiro.Responde(false);
    EXPECT_TRUE(j.Form.Imprime(1, 3));
    EXPECT_EQ(NumeroPaginasPdf(saida), 3);
}

TEST(TFormReportPreview, BotaoPdfGravaEAbreOArquivoDeTrabalho)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TJanela j(amb);
    // The PDF button writes the work PDF and asks the shell to open it.
    Botao(j.Form, "SpeedButtonPDF")->click();
    EXPECT_EQ(roteiro.AbertosNoShell, QStringList{GetArquivoRelPDF()});
    EXPECT_EQ(NumeroPaginasPdf(GetArquivoRelPDF()), 3);
    EXPECT_TRUE(PaginasTextoPdf(GetArquivoRelPDF()).value(2).contains("Conteudo da pagina 3"));
}

TEST(TFormReportPreview, SemPaginaNaoImprimeEAvisoDoLimite)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    {
        // A file with only a title has no page, so the label is empty and printing is off.
        TJanela vazia(amb, {"/TITLE nada"});
        EXPECT_EQ(Rotulo(vazia.Form), "");
        EXPECT_FALSE(Botao(vazia.Form, "sbPrint")->isEnabled());
    }
    QStringList l;
    // Each of the 5001 "/NEWPAGE" and "x" pairs makes a page, which goes past the window's cap.
    for (int i = 0; i < 5001; ++i)
        l << "/NEWPAGE" << "x";
    TJanela longa(amb, l);
    EXPECT_TRUE(longa.Form.ExcedeuLimitePage());
    // The warning is shown through the event loop, so QTRY_COMPARE keeps processing events until
    // it is logged.
    QTRY_COMPARE(roteiro.Registros.size(), 1);
    EXPECT_TRUE(roteiro.Ultimo().startsWith(QString::fromUtf8("A T E N Ç Ã O\r\rEste relatório excedeu o limite")));
    EXPECT_TRUE(roteiro.Ultimo().endsWith("<TEXTO> ou <PDF>"));
    EXPECT_EQ(Rotulo(longa.Form), QString::fromUtf8("Página: 1 / 5000"));
}

TEST(ExecutePreview, AbreAJanelaComOMenuEAsPaginas)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    // Clearing the test executor and installing the window path sends ExecutePreview to the real
    // preview form. The modal hook inspects that form instead of running it.
    auto anteriorExecutor = DefineExecutorPreview({});
    InstalaPreviewRelatorio();
    QMenu menu;
    int janelas = 0;
    QString texto;
    auto anterior = DefineExecucaoModal([&](QDialog& d) {
        ++janelas;
        auto* f = qobject_cast<TFormReportPreview*>(&d);
        EXPECT_NE(f, nullptr);
        if (f) {
            // The menu given to the writer reaches the window.
            EXPECT_EQ(PopupMenu(f), &menu);
            EXPECT_EQ(f->Documento().Count(), 2);
            // The texts of the second page are joined with '|' so the header and body order can be
            // checked in one string.
            texto = f->Documento().Paginas[1].Textos().join(u'|');
        }
        return int(QDialog::Rejected);
    });
    {
        TMyReport r;
        r.SetPopupMenu(&menu);
        r.SetTitle("Janela");
        r.LinePrint("um");
        r.NewPage();
        r.LinePrint("dois");
        r.ExecutePreview();
    }
    DefineExecucaoModal(anterior);
    DefineExecutorPreview(anteriorExecutor);
    EXPECT_EQ(janelas, 1);
    // the writer announced one page; the header counts the two made
    EXPECT_TRUE(texto.contains(QString::fromUtf8(" Página: 2/2|Janela|dois"))) << texto.toStdString();
}
