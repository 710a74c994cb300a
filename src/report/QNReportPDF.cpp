/*
 * Renders the report command file straight to a PDF. TReportPDF reads each command through the
 * shared TRenderRel frame logic and builds a page of items in points. It hands each finished page
 * to TPintorPDF, which paints it into a QPdfWriter. Execute first checks that the output file can
 * be written, loads the coat of arms for the informant's state, reads the file under a progress
 * gauge and closes the last page with its footer. A failure, a cancel or any other exception
 * removes the partial file; only an EInOutError is shown to the user and returned as false.
 */
#include "QNReportPDF.h"

#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNReportCabAnexo.h"
#include "QNUtilQN.h"
#include "QNClaGauge.h"
#include "QNVar.h"
#include "QNSysUtils.h"
#include "QNUtil.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <cmath>

namespace {

// These are the fixed fonts of the page frame; the body font FFont is set by the command file.
const TFonteRel fonteSecretaria(QStringLiteral("Courier New"), 11, fsBold);
const TFonteRel fonteTitulo(QStringLiteral("Courier New"), 9, fsBold);
const TFonteRel fonteCelula(QStringLiteral("Courier New"), 9);
const TFonteRel fonteRodape(QStringLiteral("Courier New"), 8, fsBold);

QString ErroGravacao(const QString& nome)
{
    return QStringLiteral("Não foi possível gravar o arquivo ") + nome;
}

} // namespace

// The PDF document: pages are painted as they are finished, so a report of
// any length is written with one page in memory.
class TPintorPDF {
public:
    // Zero margins let page items be placed in absolute paper coordinates from the top-left
    // corner.
    explicit TPintorPDF(const QString& arquivo) : FArquivo(arquivo), FWriter(arquivo)
    {
        FWriter.setTitle(VarGlobal.SystemName);
        FWriter.setCreator(VarGlobal.SystemName);
        FWriter.setPageSize(QPageSize(QPageSize::A4));
        FWriter.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    ~TPintorPDF()
    {
        if (FPintor.isActive())
            FPintor.end();
    }

    void Pinta(const TPaginaRel& pagina)
    {
        // The orientation is set before begin or newPage, so that the coming page takes the
        // orientation of the page being painted.
        FWriter.setPageOrientation(pagina.Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The first page starts the painter on the writer, and later pages ask for a new page.
        // Either step failing raises EInOutError, which Execute turns into an error message.
        if (!FPintor.isActive()) {
            if (!FPintor.begin(&FWriter))
                throw EInOutError(EIO, ErroGravacao(FArquivo));
        }
        else if (!FWriter.newPage())
            throw EInOutError(EIO, ErroGravacao(FArquivo));
        // Items are in points (72 per inch), and k converts them to the writer's device pixels; at
        // a resolution of 1200, each point becomes 1200 / 72 ≈ 16.67 pixels.
        PintaPaginaRel(FPintor, pagina, 72, FWriter.resolution() / 72.0);
    }

    // Ends the document; false when the file could not be written.
    bool Termina() { return FPintor.isActive() && FPintor.end(); }

private:
    QString FArquivo;
    QPdfWriter FWriter;
    QPainter FPintor;
};

TReportPDF::TReportPDF(QObject* AOwner)
    : QObject(AOwner), TRenderRel(72)
{
    // The default margins are given in hundredths of a millimetre and converted to points: 1000
    // gives 28, 2000 gives 57 and 500 gives 14. The command file can override them.
    FTopMargin = CentesimosNaUnidade(1000);
    FLeftMargin = CentesimosNaUnidade(2000);
    FBottomMargin = CentesimosNaUnidade(500);
    FRightMargin = CentesimosNaUnidade(2000);
    // Rules are half a point wide in the PDF.
    FEspessuraRegra = 0.5;
    FAtiva = FFont;
}

TReportPDF::~TReportPDF() = default;

QString TReportPDF::ArquivoSaida()
{
    return VarGlobal.FileNameToPDF.isEmpty() ? GetArquivoRelPDF() : VarGlobal.FileNameToPDF;
}

void TReportPDF::PaginaPronta(TPaginaRel&& pagina)
{
    // MyPDF exists only while Execute runs; pages finished outside it are dropped.
    if (MyPDF)
        MyPDF->Pinta(pagina);
}

bool TReportPDF::Execute()
{
    TAmpulhetaRel ampulheta;
    const QString nome = ArquivoSaida();
    // This is the common failure path. It drops the painter and writer before removing the file,
    // shows the message and returns false.
    const auto falha = [&](const QString& mensagem) {
        MyPDF.reset();
        QFile::remove(nome);
        MsgErro(QStringLiteral("Erro na PDF. \r\r") + mensagem);
        return false;
    };
    {
        // a file that cannot be written stops the run before it starts
        QFile teste(nome);
        // QFile opened WriteOnly truncates the target, so an existing file is emptied before
        // rendering starts.
        if (!teste.open(QIODevice::WriteOnly))
            return falha(ErroGravacao(nome) + QStringLiteral(": ") + teste.errorString());
    }
    MyPDF = std::make_unique<TPintorPDF>(nome);

    // Without a state for the informant, the coat of arms of MG is used. An empty path or an
    // unreadable image leaves FImageBrasao null, and the header then draws no image.
    const QString uf = VarGlobal.Informante.UF.isEmpty() ? QStringLiteral("MG") : VarGlobal.Informante.UF;
    const QString brasao = GetArquivoBrasao(uf);
    FImageBrasao = brasao.isEmpty() ? QImage() : QImage(brasao);

    // The line height is taken from the body font before the first page, because PrintLine's
    // page-break test depends on FTextHeight.
    Ativa(FFont);
    TomaAltura();
    bool cancelado = false;
    try {
        // The gauge runs over the number of lines in the file, and Le advances it one step per
        // line read.
        TClaGauge progresso(ContaLinhasArquivo(FileName()), QStringLiteral("Preparando PDF"), QString());
        // A page is opened before reading, so frame commands and text always land on a page. The
        // header itself is drawn only with the first text line.
        IniciaPagina(FPaisagem);
        Le(progresso, cancelado);
        // After a normal end, the last page gets its footer and is handed over; a cancelled run
        // never paints it.
        if (!cancelado) {
            PrintFooter();
            EntregaPagina();
        }
    }
    catch (const EInOutError& e) {
        return falha(e.Message());
    }
    catch (...) {
        // Any other exception, such as EConvertError from a bad margin, removes the partial file
        // and is passed on unchanged.
        MyPDF.reset();
        QFile::remove(nome);
        throw;
    }
    if (cancelado) {
        MyPDF.reset();
        QFile::remove(nome);
        return false;
    }
    // Ending the painter finishes the document. A false result, or a missing file after that, is
    // reported as a write error.
    const bool ok = MyPDF->Termina();
    MyPDF.reset();
    if (!ok || !QFile::exists(nome))
        return falha(ErroGravacao(nome));
    if (FShow)
        AbreNoShellOuInforma(nome);
    return true;
}

void TReportPDF::Le(TClaGauge& progresso, bool& cancelado)
{
    TLeitorRel leitor(FileName());
    QString linha, arg;
    // Each line holds one command. The cancel flag is checked after every gauge step, because
    // Atualiza may process the user's Cancelar.
    while (leitor.LeLinha(linha)) {
        progresso.Atualiza(1);
        if (VarGlobal.IsCancelado) {
            cancelado = true;
            return;
        }
        // The base class handles frame commands first; only the other commands reach the switch.
        const int comando = GetComandoRel(linha, arg);
        if (!LeComandoMoldura(comando, arg)) {
            switch (comando) {
            case cmdSetFont:
                SetFonteRel(arg, FFont);
                // Size 7 is drawn as 6 in the PDF.
                if (FFont.Size == 7)
                    FFont.Size = 6;
                Ativa(FFont);
                // Only a new font changes the line height here; the bold toggles keep FTextHeight
                // as it was.
                TomaAltura();
                break;
            case cmdSetFontStyleNegrito:
                FFont.SetNegrito(true);
                Ativa(FFont);
                break;
            case cmdSetFontStyleNormal:
                FFont.SetNegrito(false);
                Ativa(FFont);
                break;
            case cmdPreHeaderClear:
                FPreHeader.clear();
                break;
            case cmdPreHeaderAdd:
                FPreHeader.append(arg);
                break;
            case cmdSetFontNormal:
                break;
            default:
                // The first text command draws the page header once; later headers come from
                // PageBreak.
                if (!FbPrintHeader)
                    PrintHeader();
                PrintLine(arg);
                break;
            }
        }
    }
}

void TReportPDF::Ativa(const TFonteRel& fonte) { FAtiva = fonte; }

void TReportPDF::TomaAltura() { FTextHeight = int(AlturaFonte(FAtiva)); }

// This is the lowest line position: paper height less both margins. On portrait A4 with the
// defaults, that is 842 - 28 - 14 = 800 points.
int TReportPDF::LimiteInferior() const { return int(AlturaPapel()) - FTopMargin - FBottomMargin; }

int TReportPDF::Direita() const { return int(LarguraPapel()) - FRightMargin; }

int TReportPDF::LarguraTrunc(const TFonteRel& fonte, const QString& texto) const
{
    return int(LarguraTexto(fonte, texto));
}

void TReportPDF::PrintLine(const QString& linha)
{
    Ativa(FFont);
    TomaAltura();
    // The page breaks before drawing when the previous line reached the limit, and again after
    // drawing, so the next line starts on a fresh page.
    if (FContlin >= LimiteInferior())
        PageBreak();
    // An empty line only advances the position by a line height plus 4 units of spacing.
    if (linha.isEmpty()) {
        FContlin += FTextHeight + 4;
        return;
    }
    // A line of dashes becomes a rule as wide as the dashes in the body font, not text.
    if (SoTracos(linha))
        Regra(FLeftMargin, FLeftMargin + LarguraTrunc(FAtiva, linha) - 1);
    else {
        Texto(FLeftMargin, FContlin, linha, FAtiva);
        FContlin += FTextHeight + 4;
    }
    if (FContlin >= LimiteInferior())
        PageBreak();
}

void TReportPDF::PrintHeader()
{
    FbPrintHeader = true;
    // The orientation read so far applies to this page, even if the page was opened with another
    // one.
    DefineOrientacaoPagina(FPaisagem);
    if (!FImageBrasao.isNull())
        Imagem(FLeftMargin, FTopMargin, FLeftMargin + 50, FTopMargin + 50, FImageBrasao);
    // The title block starts 5 units below the top margin, to the right of the 50-unit coat of
    // arms. FContlin then jumps to 53 units below the margin, under the arms, however many units
    // the title lines took.
    FContlin = FTopMargin + 5;
    Ativa(fonteSecretaria);
    TomaAltura();
    Texto(FLeftMargin + 70, FContlin, GetNomeSecretaria(VarGlobal.Informante.UF), FAtiva);
    FContlin += FTextHeight + 4;
    Texto(FLeftMargin + 70, FContlin, QStringLiteral("QUARN - Ostrel"), FAtiva);
    ++FPage;
    const QString pagina = QStringLiteral(" Página: ") + QString::number(FPage);
    // The page number is right-aligned at the right margin using the measured width of its text.
    Texto(Direita() - LarguraTexto(FAtiva, pagina), FContlin, pagina, FAtiva);
    FContlin += FTextHeight + 4;
    Ativa(fonteTitulo);
    Texto(FLeftMargin + 70, FContlin, FTitle, FAtiva);
    FContlin = FTopMargin + 53;
    Regra(FLeftMargin, Direita());
    Ativa(FFont);
    for (const QString& p : FPreHeader) {
        Texto(FLeftMargin, FContlin, p, FAtiva);
        FContlin += FTextHeight + 4;
    }
    for (const QString& h : FHeader) {
        if (SoTracos(h))
            Regra(FLeftMargin, FLeftMargin + LarguraTrunc(FAtiva, h));
        else {
            Texto(FLeftMargin, FContlin, h, FAtiva);
            FContlin += FTextHeight + 4;
        }
    }
    if (ClaCabAnexo.Find(1, 1)) {
        Ativa(FFont);
        for (int l = 1; l <= 6; ++l)
            PrintCelulas(l);
        Regra(FLeftMargin, Direita());
    }
    Ativa(FFont);
}

void TReportPDF::PrintCelulas(int linha)
{
    if (!ClaCabAnexo.Find(linha, 1))
        return;
    // Cells are read in order up to id 10 and stop at the first id not found. A cell with empty
    // text is skipped but does not end the row.
    for (int id = 1; id <= 10; ++id) {
        if (!ClaCabAnexo.Find(linha, id))
            break;
        const TRegCabAnexo& c = ClaCabAnexo.Get();
        if (c.Text.isEmpty())
            continue;
        TFonteRel f = fonteCelula;
        f.SetNegrito(c.IsBold);
        Ativa(f);
        // A cell's x is the width of Coluna - 1 letters X in the cell font, which mirrors a
        // fixed-width text line. For example, Coluna 11 starts after the width of ten X's. The
        // first cell always starts at the left margin.
        const int x = id == 1 ? FLeftMargin
                              : FLeftMargin + LarguraTrunc(f, QString(std::max(c.Coluna - 1, 0), u'X'));
        Texto(x, FContlin, c.Text, f);
    }
    Ativa(fonteCelula);
    // The advance uses FTextHeight of the body font, not the height of the cell font.
    FContlin += FTextHeight + 4;
}

void TReportPDF::PrintFooter()
{
    // The footer sits at the lower limit, or lower when text has already gone past it.
    if (FContlin < LimiteInferior())
        FContlin = LimiteInferior();
    Regra(FLeftMargin, Direita());
    Ativa(fonteRodape);
    Texto(FLeftMargin, FContlin, RodapeRel(), FAtiva);
    Ativa(FFont);
}
