/*
 * TGerarPreview reads the command file line by line and lays it out as pages. Frame commands go to
 * LeComandoMoldura and font commands change FFont and FCanvas. Every other line starts the
 * document on first use and goes to PrintLine, which moves FContlin down and breaks the page past
 * LimiteInferior. Each page begins with PrintHeader. When reading ends, the last page gets its
 * footer and is handed over, and the page numbers are rewritten if the count differs from the one
 * announced.
 */
#include "QNReportGerarPreview.h"

#include "QNReportCabAnexo.h"
#include "QNUtilQN.h"

#include <cmath>

namespace {
const TFonteRel fonteCabecalho(QStringLiteral("Courier New"), 10, fsBold);
const TFonteRel fonteRodape(QStringLiteral("Courier New"), 8, fsBold);
// 1400 is the side of the coat-of-arms square and the height of the title block. 1900 is the
// indent of the titles beside it.
constexpr int mm14 = 1400;
constexpr int mm19 = 1900;
} // namespace

TGerarPreview::TGerarPreview() : TRenderRel(2540)
{
    // These are defaults that margin commands read from the file can replace.
    FTopMargin = 1000;
    FLeftMargin = 2000;
    FBottomMargin = 500;
    FRightMargin = 1000;
    // FCanvas is the font actually drawn. FFont is the report font that the code returns to after
    // bold text or the header fonts.
    FCanvas = FFont;
}

void TGerarPreview::PaginaPronta(TPaginaRel&& pagina)
{
    // Without a preview target, finished pages are discarded.
    if (FPrintPreview)
        FPrintPreview->Paginas.append(std::move(pagina));
}

int TGerarPreview::AlturaInteira(const TFonteRel& fonte) const { return int(std::lround(AlturaFonte(fonte))); }

int TGerarPreview::LarguraInteira(const TFonteRel& fonte, const QString& texto) const
{
    return int(std::lround(LarguraTexto(fonte, texto)));
}

// Example: a paper height of 29700 with a top margin of 1000 and a bottom margin of 500 gives
// 28200.
int TGerarPreview::LimiteInferior() const { return int(std::lround(AlturaPapel())) - FTopMargin - FBottomMargin; }

void TGerarPreview::Execute()
{
    TAmpulhetaRel ampulheta;
    // This is where this report's pages start in a preview that may already hold pages.
    // EscreveTotalDePaginas adds page indexes to it.
    FPrimeiraPagina = FPrintPreview ? FPrintPreview->Count() : 0;
    FItemNumeroPagina.clear();
    TLeitorRel leitor(FileName());
    QString linha, arg;
    while (leitor.LeLinha(linha)) {
        const int comando = GetComandoRel(linha, arg);
        if (!LeComandoMoldura(comando, arg)) {
            switch (comando) {
            case cmdSetFont:
                SetFonteRel(arg, FFont);
                // A font command also clears any bold set by an earlier style command.
                FCanvas = FFont;
                break;
            case cmdSetFontStyleNegrito:
                FCanvas.SetNegrito(true);
                break;
            case cmdSetFontStyleNormal:
                FCanvas.SetNegrito(false);
                break;
            case cmdPreHeaderClear:
            case cmdPreHeaderAdd:
            case cmdSetFontNormal:
                break;
            default:
                // The document starts at the first text line, so margin, title and font commands
                // read before that line shape the first header.
                if (!FbBeginReport)
                    BeginDoc();
                PrintLine(arg);
                break;
            }
        }
        // Once LimitePaginas is reached, the notice goes onto the current page and the rest of the
        // file is never read.
        if (FPage >= LimitePaginas) {
            FExcedeuLimitePage = true;
            PrintLine(QString());
            PrintLine(QString());
            PrintLine(QStringLiteral("A T E N Ç Ã O"));
            PrintLine(QStringLiteral("Este relatório excedeu o limite de páginas."));
            PrintLine(QStringLiteral("Somente será possível visualizá-lo completo no formato Texto ou PDF."));
            PrintLine(QStringLiteral("Para isto clique no botão <TEXTO> ou <PDF>"));
            break;
        }
    }
    // With no text line the document never began: there is no page to end.
    if (FbBeginReport) {
        PrintFooter();
        EntregaPagina();
    }
    EscreveTotalDePaginas();
}

QString TGerarPreview::TextoPagina(int pagina, int total) const
{
    QString texto = QStringLiteral(" Página: ") + QString::number(pagina);
    if (total > 0)
        texto += u'/' + QString::number(total);
    return texto;
}

// The writer announces the pages it started itself; breaks made here add
// to them. Each page number is written again with the count made, against
// the right margin.
void TGerarPreview::EscreveTotalDePaginas()
{
    // There is nothing to rewrite when no count was announced, there is no preview, or the pages
    // made match the count.
    if (FTotalPage <= 0 || !FPrintPreview || FPage == FTotalPage)
        return;
    for (int i = 0; i < FItemNumeroPagina.size(); ++i) {
        const int p = FPrimeiraPagina + i;
        // The loop stops at the first page that is missing or whose recorded item index is out of
        // range.
        if (p >= FPrintPreview->Count() || FItemNumeroPagina[i] >= FPrintPreview->Paginas[p].Itens.size())
            break;
        TPaginaRel& pagina = FPrintPreview->Paginas[p];
        TItemPagina& item = pagina.Itens[FItemNumeroPagina[i]];
        item.Texto = TextoPagina(i + 1, FPage);
        // Example: with 3 pages announced and 5 made, " Página: 2/3" becomes " Página: 2/5". It is
        // right-aligned again because the text width may change.
        item.X = int(std::lround(pagina.Largura)) - FRightMargin - LarguraInteira(item.Fonte, item.Texto);
    }
}

void TGerarPreview::BeginDoc()
{
    FbBeginReport = true;
    IniciaPagina(FPaisagem);
    FCanvas = FFont;
    PrintHeader();
}

void TGerarPreview::PrintLine(const QString& linha)
{
    const int limite = LimiteInferior();
    // The check runs both before and after drawing, so no line starts below the limit.
    if (FContlin > limite)
        PageBreak();
    if (linha.isEmpty()) {
        FContlin += FTextHeight;
        return;
    }
    if (SoTracos(linha))
        Regra(FLeftMargin, FLeftMargin + LarguraInteira(FCanvas, linha));
    else {
        Texto(FLeftMargin, FContlin, linha, FCanvas);
        FContlin += FTextHeight;
    }
    if (FContlin > limite)
        PageBreak();
}

void TGerarPreview::PrintHeader()
{
    FbPrintHeader = true;
    const int direita = int(std::lround(LarguraPapel())) - FRightMargin;
    FCanvas = fonteCabecalho;
    FTextHeight = AlturaInteira(FCanvas);
    FContlin = FTopMargin;
    if (!FImageBrasao.isNull())
        Imagem(FLeftMargin, FTopMargin, FLeftMargin + mm14, FTopMargin + mm14, FImageBrasao);
    FContlin = FTopMargin + 70;
    Texto(FLeftMargin + mm19, FContlin, GetNomeSecretariaPreview(FUF), FCanvas);
    FContlin += FTextHeight + 50;
    Texto(FLeftMargin + mm19, FContlin, QStringLiteral("QUARN - Ostrel"), FCanvas);
    // Pages are counted here, so pages started by a page break are numbered too.
    ++FPage;
    TFonteRel simples = FCanvas;
    simples.SetNegrito(false);
    const QString pagina = TextoPagina(FPage, FTotalPage);
    // The page number's item index is saved before the number is drawn, so EscreveTotalDePaginas
    // can find that item later.
    FItemNumeroPagina.append(ItensDaPagina());
    Texto(direita - LarguraInteira(simples, pagina), FContlin, pagina, simples);
    FContlin += FTextHeight + 50;
    Texto(FLeftMargin + mm19, FContlin, FTitle, FCanvas);
    // The header lines start below the title block, at top margin + 1400 + 100.
    FContlin = FTopMargin + mm14 + 100;
    Regra(FLeftMargin, direita);

    FCanvas = FFont;
    FTextHeight = AlturaInteira(FFont);
    for (const QString& h : FHeader) {
        if (SoTracos(h))
            Regra(FLeftMargin, FLeftMargin + LarguraInteira(FCanvas, h));
        else {
            Texto(FLeftMargin, FContlin, h, FCanvas);
            FContlin += FTextHeight;
        }
    }
    if (ClaCabAnexo.Find(1, 1)) {
        for (int l = 1; l <= 6; ++l)
            PrintCelulas(l);
        Regra(FLeftMargin, direita);
    }
    FCanvas = FFont;
}

void TGerarPreview::PrintCelulas(int linha)
{
    if (!ClaCabAnexo.Find(linha, 1))
        return;
    const int larguraX = LarguraInteira(FFont, QStringLiteral("X"));
    // IDs are read in order and the loop stops at the first missing one, so at most 10 cells are
    // drawn per line. A cell with empty text is skipped, but the loop goes on.
    for (int id = 1; id <= 10; ++id) {
        if (!ClaCabAnexo.Find(linha, id))
            break;
        const TRegCabAnexo& c = ClaCabAnexo.Get();
        if (c.Text.isEmpty())
            continue;
        TFonteRel f = FFont;
        f.SetNegrito(c.IsBold);
        // Example: column 5 with an "X" width of 200 is drawn at the left margin + 800.
        Texto(FLeftMargin + (c.Coluna - 1) * larguraX, FContlin, c.Text, f);
    }
    FContlin += FTextHeight;
}

void TGerarPreview::PrintFooter()
{
    const int limite = LimiteInferior();
    // The footer sits at the limit even on a short page. A page already past the limit keeps its
    // lower position.
    if (FContlin < limite)
        FContlin = limite;
    Regra(FLeftMargin, int(std::lround(LarguraPapel())) - FRightMargin);
    Texto(FLeftMargin, FContlin, RodapeRel(), fonteRodape);
    FCanvas = FFont;
}
