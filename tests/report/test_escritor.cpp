/*
 * Tests TMyReport, the writer that puts command and text lines into a command file under the temp
 * folder and hands that file to a preview executor. TCaptura installs a recording executor for its
 * lifetime and restores the previous one when destroyed, so it must exist before ExecutePreview
 * runs. The tests compare produced bytes with stored expected files and check when the file is
 * created, truncated, closed and deleted. They also check that the page total, state and menu
 * reach the preview, and that batch mode writes a PDF without calling the executor.
 */
#include "QNReportBase.h"
#include "QNSysUtils.h"
#include "RelTeste.h"
#include "TInteracaoRoteiro.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The path the tests expect FileNameOut to return.
QString ArquivoRel(const TAmbienteRel& amb) { return amb.Temp() + "QNRelBas.txt"; }

// Captures what ExecutePreview hands to the preview window.
struct TCaptura {
    TCaptura()
    {
        // The file is read inside the callback because the copy handed to the preview is deleted
        // once it is over. Durante also runs there, so it can inspect that copy while it exists.
        FAnterior = DefineExecutorPreview([this](const TPedidoPreview& p) {
            ++Chamadas;
            Pedido = p;
            Bytes = LeBytes(p.Arquivo);
            if (Durante)
                Durante(p);
        });
    }
    // Restoring on destruction keeps later code from calling this recorder after the capture is
    // gone.
    ~TCaptura() { DefineExecutorPreview(FAnterior); }
    int Chamadas = 0;
    TPedidoPreview Pedido;
    QByteArray Bytes;
    std::function<void(const TPedidoPreview&)> Durante;

private:
    TExecutorPreview FAnterior;
};

} // namespace

TEST(TMyReport, SequenciaDoEscritorGeraOsBytesEsperados)
{
    TAmbienteRel amb;
    TMyReport r;
    EXPECT_EQ(r.FileNameOut(), ArquivoRel(amb));
    // nothing is written until a property is set
    EXPECT_EQ(LeBytes(ArquivoRel(amb)), QByteArray());
    EXPECT_EQ(r.Orientation(), poRetrato);
    EXPECT_EQ(r.TopMargin(), 0);
    EXPECT_EQ(r.UF(), "MG");

    // Each setter call writes its own command, repeated ones included, so these calls fix the
    // exact content that must match the expected file.
    r.SetOrientation(poRetrato);
    r.SetTopMargin(1000);
    r.SetLeftMargin(1500);
    r.SetBottomMargin(500);
    r.SetRightMargin(1000);
    r.SetOrientation(poPaisagem);
    r.SetFont("Courier New", fsBold, 8, clBlack);
    r.SetFont("Arial", fsBold | fsItalic, 10, 0x00FF8040);
    r.SetFont("Courier New", 0, 9, clBlack);
    r.SetTitle(QString::fromUtf8("Relatório de Notas Fiscais – Agosto/2016"));
    r.HeaderClear();
    r.HeaderAdd(QString::fromUtf8("Nota   Emissão      Valor"));
    r.HeaderAdd(QString(26, u'-'));
    r.SetMaxContlin(50);
    r.LinePrint("000123 01/08/2016    1.234,50");
    r.LinePrint("");
    r.LinePrintNeg("Total:               1.234,50");
    EXPECT_EQ(r.Contlin(), 3);  // the bold line is three lines of the file, one of the page
    // data holding line breaks cannot start a line of its own
    r.LinePrint("linha com\r\nquebra e\ttab");
    r.LinePrint(QString::fromUtf8("Preço € ç Ç ã Õ"));
    // NewPage resets the line count to zero and advances the page number.
    r.NewPage();
    EXPECT_EQ(r.Contlin(), 0);
    EXPECT_EQ(r.Page(), 1);
    r.SetFontNormal();
    r.SetFontStyleNegrito();
    r.SetFontStyleNormal();
    r.HeaderAdd("");
    r.LinePrint("fim");
    r.IncContlin(4);
    // One line ("fim") plus the four added gives 5.
    EXPECT_EQ(r.Contlin(), 5);
    EXPECT_EQ(r.MaxContlin(), 50);
    EXPECT_EQ(r.Title(), QString::fromUtf8("Relatório de Notas Fiscais – Agosto/2016"));
    EXPECT_EQ(r.Orientation(), poPaisagem);
    EXPECT_EQ(r.LeftMargin(), 1500);

    // The capture is created after all writing and just before ExecutePreview.
    TCaptura captura;
    r.ExecutePreview();
    EXPECT_EQ(LeBytes(ArquivoRel(amb)), LeBytes(Fixture("report/escritor_sequencia.txt")));
}

TEST(TMyReport, BlocoDoSignatario)
{
    TAmbienteRel amb;
    TRecHeader& h = VarGlobal.Header;
    h.Contato = QString::fromUtf8("JOSÉ DA SILVA");
    h.CPFCT = "12345678901";
    h.RGCT = "MG-12.345.678";
    h.UFRGCT = "MG";
    // The city is longer than its field, and the time carries blanks; the expected file fixes how
    // both come out.
    h.Municipio = "BELO HORIZONTE                          SOBRA";
    h.UF = "MG";
    h.Data = EncodeDate(2016, 8, 15);
    h.Hora = " 10:20 ";
    h.CargoCT = "DIRETOR";
    h.Fone = "(31) 3333-4444";
    TMyReport r;
    r.PrintRodapeQuarn();
    // The signatory block uses ten page lines.
    EXPECT_EQ(r.Contlin(), 10);
    TCaptura captura;
    r.ExecutePreview();
    EXPECT_EQ(captura.Bytes, LeBytes(Fixture("report/escritor_rodape.txt")));
}

TEST(TMyReport, CriaApagandoOAntigoEApagaAoFim)
{
    TAmbienteRel amb;
    // A leftover file from another report must be emptied when the writer is created.
    GravaBytes(ArquivoRel(amb), "resto de outro relatorio\r\n");
    {
        TMyReport r;
        EXPECT_EQ(LeBytes(ArquivoRel(amb)), QByteArray());
        r.LinePrint("a");
        TCaptura captura;
        r.ExecutePreview();
        // after the preview the file stays, closed, until the writer is freed
        EXPECT_EQ(LeBytes(ArquivoRel(amb)), "a\r\n");
        // The file is closed after the preview, so a further write throws EInOutError.
        EXPECT_THROW(r.LinePrint("depois"), EInOutError);
    }
    // Freeing the writer deletes the file.
    EXPECT_FALSE(QFileInfo::exists(ArquivoRel(amb)));
}

TEST(TMyReport, PastaTempInacessivelEErroDeArquivo)
{
    TAmbienteRel amb;
    // a folder where the command file should be
    QDir().mkpath(ArquivoRel(amb) + "/ocupado");
    EXPECT_THROW(TMyReport r, EInOutError);
}

TEST(TMyReport, ExecutePreviewEntregaUmaCopiaComTotalUFEMenu)
{
    TAmbienteRel amb;
    VarGlobal.Informante.UF = "SP";
    auto* r = new TMyReport;
    r->SetTitle("T");
    r->LinePrint("x");
    r->NewPage();
    r->LinePrint("y");
    r->NewPage();
    TCaptura captura;
    QString copia;
    // The preview must get a copy, not the writer's own file. A second writer created during the
    // preview empties and rewrites the writer's file, and the copy still holds the first report.
    captura.Durante = [&](const TPedidoPreview& p) {
        copia = p.Arquivo;
        EXPECT_NE(p.Arquivo, ArquivoRel(amb));
        // a report started while the preview is open does not touch its file
        TMyReport segundo;
        segundo.LinePrint("outro");
        EXPECT_EQ(LeBytes(p.Arquivo), LinhasRel({"/TITLE T", "x", "/NEWPAGE", "y", "/NEWPAGE"}));
    };
    r->ExecutePreview();
    EXPECT_EQ(captura.Chamadas, 1);
    // Two NewPage calls give a total of two pages; the state comes from Informante.UF, and no menu
    // was set.
    EXPECT_EQ(captura.Pedido.TotalPage, 2);
    EXPECT_EQ(captura.Pedido.UF, "SP");
    EXPECT_EQ(captura.Pedido.PopupMenu, nullptr);
    EXPECT_EQ(captura.Bytes, LinhasRel({"/TITLE T", "x", "/NEWPAGE", "y", "/NEWPAGE"}));
    // the copy is gone once the preview is over
    EXPECT_FALSE(QFileInfo::exists(copia));
    delete r;
}

TEST(TMyReport, ModoLoteGravaOPdfSemAbrirEOPreviewNaoAbre)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TCaptura captura;
    const QString destino = amb.Arvore.Raiz() + "Gerados/anexo.pdf";
    QDir().mkpath(amb.Arvore.Raiz() + "Gerados");
    VarGlobal.bDirectPDF = true;

    // no file name: nothing is produced
    VarGlobal.FileNameToPDF = "   ";
    {
        TMyReport r;
        r.LinePrint("linha");
        r.ExecutePreview();
    }
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_FALSE(QFileInfo::exists(GetArquivoRelPDF()));

    VarGlobal.FileNameToPDF = destino;
    // The old work PDF is planted so the test can see it removed.
    GravaBytes(GetArquivoRelPDF(), "pdf antigo");
    {
        TMyReport r;
        r.SetTitle("Lote");
        r.LinePrint("linha do lote");
        r.ExecutePreview();
    }
    // In batch mode the preview executor is never called.
    EXPECT_EQ(captura.Chamadas, 0);
    EXPECT_EQ(NumeroPaginasPdf(destino), 1);
    EXPECT_TRUE(PaginasTextoPdf(destino).value(0).contains("linha do lote"));
    EXPECT_TRUE(roteiro.AbertosNoShell.isEmpty());
    // the work file check still applies: the old work file was removed
    EXPECT_FALSE(QFileInfo::exists(GetArquivoRelPDF()));
    EXPECT_TRUE(roteiro.Registros.isEmpty()) << roteiro.Ultimo().toStdString();
}
