// The two renderers of the command file, without windows: the pages of the
// preview and the pages (and file) of the PDF.

#include "QNReportCabAnexo.h"
#include "QNUtilQN.h"
#include "QNReportGerarPreview.h"
#include "QNReportPDF.h"
#include "QNSysUtils.h"
#include "RelTeste.h"
#include "TInteracaoRoteiro.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The authority name the tests expect at the top of every page for state MG.
QString Secretaria() { return GetNomeSecretaria("MG"); }

// Numbers are zero-padded to three digits, from "Linha 001" to "Linha 100", so a prefix count
// finds only body lines.
QStringList Linhas(int n, const QString& prefixo = "Linha ")
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << prefixo + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
    return r;
}

// A report of 100 lines under a title and two header lines (one a rule).
QStringList RelatorioCem(const QString& orientacao)
{
    // The orientation text is passed through as given, so a test can use any spelling.
    return QStringList{"/ORIENTATION " + orientacao, QString::fromUtf8("/TITLE Relatório de Teste"), "/HEADERCLEAR",
                       "/HEADERADD Cabeçalho A", "/HEADERADD --------------------"} +
           Linhas(100);
}

// Doc receives the rendered pages; Excedeu records whether the generator hit its page limit.
struct TPreview {
    TDocumentoRel Doc{2540};
    bool Excedeu = false;
};

// A total of 0 announces no total, and page numbers then print without "/n".
TPreview RenderizaPreview(const TAmbienteRel& amb, const QStringList& linhas, int total = 0, const QImage& brasao = {})
{
    const QString arquivo = amb.Temp() + "cmd.txt";
    QDir().mkpath(amb.Temp());
    GravaBytes(arquivo, LinhasRel(linhas));
    TPreview r;
    TGerarPreview g;
    g.SetFileName(arquivo);
    g.SetTotalPage(total);
    g.SetUF("MG");
    g.SetImageBrasao(brasao);
    g.SetPrintPreview(&r.Doc);
    g.Execute();
    r.Excedeu = g.ExcedeuLimitePage();
    return r;
}

// Keeps a copy of every page the PDF writer paints.
class TReportPDFTeste : public TReportPDF {
public:
    QList<TPaginaRel> Paginas;

protected:
    // The page is copied before it is moved to the base class, which takes it by rvalue.
    void PaginaPronta(TPaginaRel&& pagina) override
    {
        Paginas.append(pagina);
        TReportPDF::PaginaPronta(std::move(pagina));
    }
};

struct TPdf {
    bool Ok = false;
    QList<TPaginaRel> Paginas;
    QString Arquivo;
};

// The output path is read after Execute. It is the work PDF, or FileNameToPDF when that is set.
TPdf RenderizaPdf(const TAmbienteRel& amb, const QStringList& linhas, bool show = false)
{
    const QString arquivo = amb.Temp() + "cmd.txt";
    QDir().mkpath(amb.Temp());
    GravaBytes(arquivo, LinhasRel(linhas));
    TReportPDFTeste pdf;
    pdf.SetFileName(arquivo);
    pdf.SetShow(show);
    TPdf r;
    r.Ok = pdf.Execute();
    r.Paginas = pdf.Paginas;
    r.Arquivo = TReportPDF::ArquivoSaida();
    return r;
}

int ContaLinhasTexto(const TPaginaRel& p, const QString& prefixo)
{
    int n = 0;
    for (const QString& t : p.Textos())
        n += t.startsWith(prefixo);
    return n;
}

// Returns the first text item equal to the text, or nullptr when there is none.
const TItemPagina* ItemTexto(const TPaginaRel& p, const QString& texto)
{
    for (const auto& i : p.Itens)
        if (i.Tipo == TItemPagina::tiTexto && i.Texto == texto)
            return &i;
    return nullptr;
}

// Rules are returned in the order they were painted.
QList<const TItemPagina*> Regras(const TPaginaRel& p)
{
    QList<const TItemPagina*> r;
    for (const auto& i : p.Itens)
        if (i.Tipo == TItemPagina::tiLinha)
            r << &i;
    return r;
}

} // namespace

// ------------------------------------------------------------------ preview

TEST(TGerarPreview, CemLinhasEmPaisagemComMolduraDePagina)
{
    TAmbienteRel amb;
    const TPreview r = RenderizaPreview(amb, RelatorioCem("poLandScape"), 3);
    ASSERT_EQ(r.Doc.Count(), 3);
    EXPECT_FALSE(r.Excedeu);
    // 9-point lines of 3.6 mm from 31.15 mm down to the limit of 195 mm
    EXPECT_EQ(ContaLinhasTexto(r.Doc.Paginas[0], "Linha "), 46);
    EXPECT_EQ(ContaLinhasTexto(r.Doc.Paginas[1], "Linha "), 46);
    EXPECT_EQ(ContaLinhasTexto(r.Doc.Paginas[2], "Linha "), 8);
    for (int i = 0; i < 3; ++i) {
        const TPaginaRel& p = r.Doc.Paginas[i];
        EXPECT_TRUE(p.Paisagem);
        EXPECT_DOUBLE_EQ(p.Largura, 29700);
        EXPECT_DOUBLE_EQ(p.Altura, 21000);
        const QStringList t = p.Textos();
        // The first five texts are the authority, the product line, the page number, the title and
        // the first header line; the last is the fixed footer.
        ASSERT_GE(t.size(), 7);
        EXPECT_EQ(t[0], Secretaria());
        EXPECT_EQ(t[1], "QUARN - Ostrel");
        EXPECT_EQ(t[2], QStringLiteral(" Página: %1/3").arg(i + 1));
        EXPECT_EQ(t[3], QString::fromUtf8("Relatório de Teste"));
        EXPECT_EQ(t[4], QString::fromUtf8("Cabeçalho A"));
        EXPECT_EQ(t.last(), QString::fromUtf8(RodapeFixo));
    }
    const TPaginaRel& p1 = r.Doc.Paginas[0];
    // the frame: texts at 19 mm right of the left margin, page number against the right margin
    EXPECT_DOUBLE_EQ(ItemTexto(p1, Secretaria())->X, 2000 + 1900);
    EXPECT_DOUBLE_EQ(ItemTexto(p1, Secretaria())->Y, 1000 + 70);
    EXPECT_TRUE(ItemTexto(p1, Secretaria())->Fonte.Negrito());
    const TItemPagina* pagina = ItemTexto(p1, QString::fromUtf8(" Página: 1/3"));
    EXPECT_FALSE(pagina->Fonte.Negrito());
    // The page number's width is scaled from points to page units, so its right edge lands on the
    // right margin, within one unit.
    EXPECT_NEAR(pagina->X + LarguraTextoRel(pagina->Fonte, pagina->Texto) * 2540 / 72, 29700 - 1000, 1);
    EXPECT_EQ(ItemTexto(p1, "Linha 001")->X, 2000);
    EXPECT_EQ(ItemTexto(p1, "Linha 002")->Y - ItemTexto(p1, "Linha 001")->Y, 360);
    EXPECT_EQ(ItemTexto(p1, "Linha 001")->Fonte, TFonteRel("Courier New", 9));
    // a short page's footer moves down to the bottom limit (paper - top - bottom);
    // a full page's footer follows its last line
    const TItemPagina* rodape = ItemTexto(p1, QString::fromUtf8(RodapeFixo));
    EXPECT_EQ(rodape->Fonte, TFonteRel("Courier New", 8, fsBold));
    // The last page has only 8 lines, so its footer rule sits at the bottom limit plus one: 21000
    // - 1000 - 500 + 1 = 19501.
    EXPECT_DOUBLE_EQ(Regras(r.Doc.Paginas[2]).last()->Y, 21000 - 1000 - 500 + 1);
    EXPECT_DOUBLE_EQ(Regras(p1).last()->Y, ItemTexto(p1, "Linha 046")->Y + 360 + 1);
    // rules: under the title, the header line of "-", above the footer
    ASSERT_EQ(Regras(p1).size(), 3);
    // The first rule sits at 2501, starting from the top margin, and spans to the paper width
    // minus the right margin.
    EXPECT_DOUBLE_EQ(Regras(p1)[0]->Y, 1000 + 1400 + 100 + 1);
    EXPECT_DOUBLE_EQ(Regras(p1)[0]->X2, 29700 - 1000);
    // The 20-dash header line becomes a rule 20 character cells wide.
    EXPECT_NEAR(Regras(p1)[1]->X2 - Regras(p1)[1]->X, 20 * 190.5, 1);
}

TEST(TGerarPreview, RetratoMargensEPaginaSemTotal)
{
    TAmbienteRel amb;
    // "/ORIENTATION poRetrato" is not a known value, so portrait stays. The top margin of 1500
    // puts the authority name at 1570, and the left margin moves body lines to 1000.
    QStringList l{"/ORIENTATION poPortrait", "/TOPMARGIN 1500", "/LEFTMARGIN 1000", "/ORIENTATION poRetrato"};
    const TPreview r = RenderizaPreview(amb, l + Linhas(100));
    ASSERT_EQ(r.Doc.Count(), 2);
    const TPaginaRel& p = r.Doc.Paginas[0];
    EXPECT_FALSE(p.Paisagem);  // an unknown orientation argument is ignored
    EXPECT_DOUBLE_EQ(p.Largura, 21000);
    EXPECT_DOUBLE_EQ(p.Altura, 29700);
    EXPECT_TRUE(p.ContemTexto(" Página: 1"));  // no total announced: no "/"
    EXPECT_EQ(ItemTexto(p, "Linha 001")->X, 1000);
    EXPECT_DOUBLE_EQ(ItemTexto(p, Secretaria())->Y, 1500 + 70);
}

TEST(TGerarPreview, NegritoENovaPagina)
{
    TAmbienteRel amb;
    // 46 lines fill the first page; the 46th is bold and the style is left on
    QStringList l = Linhas(45);
    l << "/SETFONTSTYLENEGRITO" << "Negrito 046" << "Depois 047" << "/SETFONTSTYLENORMAL";
    l << "/NEWPAGE" << "/NEWPAGE" << "Ultima";
    const TPreview r = RenderizaPreview(amb, QStringList{"/NEWPAGE", "/HEADERADD x"} + l);
    // a page break before the first text line does nothing; two in a row give an empty page
    ASSERT_EQ(r.Doc.Count(), 4);
    EXPECT_TRUE(ItemTexto(r.Doc.Paginas[0], "Negrito 046")->Fonte.Negrito());
    EXPECT_FALSE(ItemTexto(r.Doc.Paginas[0], "Linha 045")->Fonte.Negrito());
    // the page header restores the plain base font
    EXPECT_FALSE(ItemTexto(r.Doc.Paginas[1], "Depois 047")->Fonte.Negrito());
    const QStringList vazia = r.Doc.Paginas[2].Textos();
    // The empty string is the title, which was never set.
    EXPECT_EQ(vazia, (QStringList{Secretaria(), "QUARN - Ostrel", QString::fromUtf8(" Página: 3"), "", "x",
                                  QString::fromUtf8(RodapeFixo)}));
    EXPECT_TRUE(r.Doc.Paginas[3].ContemTexto("Ultima"));
}

TEST(TGerarPreview, SetFontMudaOTextoMasNaoAAlturaAteOProximoCabecalho)
{
    TAmbienteRel amb;
    const TPreview r = RenderizaPreview(
        amb, {"A", "/SETFONT Name Courier New; Style [fsItalic]; Size 12; Color clRed", "B", "C", "/NEWPAGE", "D", "E"});
    ASSERT_EQ(r.Doc.Count(), 2);
    const TPaginaRel& p1 = r.Doc.Paginas[0];
    TFonteRel esperada("Courier New", 12, fsItalic);
    esperada.Color = clRed;
    EXPECT_EQ(ItemTexto(p1, "B")->Fonte, esperada);
    EXPECT_EQ(ItemTexto(p1, "A")->Fonte, TFonteRel("Courier New", 9));
    // The font of "B" changes at once, but the line pitch keeps the 9-point 360 until the next
    // page header recomputes it.
    EXPECT_EQ(ItemTexto(p1, "C")->Y - ItemTexto(p1, "B")->Y, 360);  // still the 9-point height
    const TPaginaRel& p2 = r.Doc.Paginas[1];
    // At 12 points the pitch is 480, four thirds of 360.
    EXPECT_EQ(ItemTexto(p2, "E")->Y - ItemTexto(p2, "D")->Y, 480);  // 12 points from the next header on
}

TEST(TGerarPreview, CelulasDoCabecalhoDeAnexo)
{
    TAmbienteRel amb;
    const QStringList l{"/HEADERADD Cab", "texto"};
    const TPreview sem = RenderizaPreview(amb, l);
    ClaCabAnexo.Add(1, 1, true, "ANEXO III");
    ClaCabAnexo.Add(1, 30, false, QString::fromUtf8("Período: 08/2016"));
    ClaCabAnexo.Add(1, 60, false, "");  // empty: skipped, the next ID still drawn
    ClaCabAnexo.Add(1, 70, true, "Folha");
    ClaCabAnexo.Add(3, 5, false, "Linha 3");
    const TPreview com = RenderizaPreview(amb, l);
    const TPaginaRel& ps = sem.Doc.Paginas[0];
    const TPaginaRel& pc = com.Doc.Paginas[0];
    const double y0 = ItemTexto(pc, "ANEXO III")->Y;
    EXPECT_EQ(ItemTexto(pc, "ANEXO III")->X, 2000);
    EXPECT_TRUE(ItemTexto(pc, "ANEXO III")->Fonte.Negrito());
    // A cell's x is the left margin plus (column - 1) × 191, so column 30 gives 2000 + 29 × 191 =
    // 7539.
    EXPECT_EQ(ItemTexto(pc, QString::fromUtf8("Período: 08/2016"))->X, 2000 + 29 * 191);
    EXPECT_FALSE(ItemTexto(pc, QString::fromUtf8("Período: 08/2016"))->Fonte.Negrito());
    EXPECT_EQ(ItemTexto(pc, "Folha")->X, 2000 + 69 * 191);
    // line 2 has no cell: no space; line 3 one line below line 1
    EXPECT_EQ(ItemTexto(pc, "Linha 3")->Y, y0 + 360);
    // the cells end with a rule across the page; without cells there is none
    EXPECT_EQ(Regras(pc).size(), Regras(ps).size() + 1);
    // The cells push the body down by two line pitches, one unit and 120: 2 × 360 + 1 + 120 = 841.
    EXPECT_EQ(ItemTexto(pc, "texto")->Y - ItemTexto(ps, "texto")->Y, 2 * 360 + 1 + 120);
}

TEST(TGerarPreview, LinhaDeCabecalhoVaziaERegraSemLargura)
{
    TAmbienteRel amb;
    const TPreview sem = RenderizaPreview(amb, {"/HEADERADD A", "texto"});
    const TPreview com = RenderizaPreview(amb, {"/HEADERADD A", "/HEADERADD", "texto"});
    const TPaginaRel& p = com.Doc.Paginas[0];
    // An empty header line adds one unit and a third of the pitch, 1 + 120 = 121, and draws a rule
    // of zero width.
    EXPECT_EQ(ItemTexto(p, "texto")->Y - ItemTexto(sem.Doc.Paginas[0], "texto")->Y, 1 + 360 / 3);
    const auto r = Regras(p);
    ASSERT_EQ(r.size(), 3);
    EXPECT_DOUBLE_EQ(r[1]->X, r[1]->X2);
}

TEST(TGerarPreview, LimiteDeCincoMilPaginas)
{
    TAmbienteRel amb;
    // Both sizes trip the limit. The check fires while page 5000's header is drawn, so that page
    // shows the warning instead of "Pagina 5000" and the document stops at 5000 pages.
    for (int paginas : {5000, 5001}) {
        QStringList l;
        for (int i = 1; i <= paginas; ++i) {
            if (i > 1)
                l << "/NEWPAGE";
            l << QStringLiteral("Pagina %1").arg(i);
        }
        const TPreview r = RenderizaPreview(amb, l, paginas);
        EXPECT_TRUE(r.Excedeu) << paginas;
        ASSERT_EQ(r.Doc.Count(), 5000) << paginas;
        // the check fires as soon as the 5000th page header is drawn
        EXPECT_TRUE(r.Doc.Paginas[4998].ContemTexto("Pagina 4999"));
        const QStringList ultima = r.Doc.Paginas.last().Textos();
        EXPECT_FALSE(ultima.contains("Pagina 5000"));
        EXPECT_TRUE(ultima.contains(QString::fromUtf8("A T E N Ç Ã O")));
        EXPECT_TRUE(ultima.contains(QString::fromUtf8("Somente será possível visualizá-lo completo no formato Texto ou PDF.")));
        EXPECT_EQ(ultima.last(), QString::fromUtf8(RodapeFixo));
    }
    // A three-line report with two pages stays under the limit.
    const TPreview r = RenderizaPreview(amb, {"a", "/NEWPAGE", "b"});
    EXPECT_FALSE(r.Excedeu);
}

TEST(TGerarPreview, SemLinhaDeTextoNaoHaPagina)
{
    TAmbienteRel amb;
    const TPreview r = RenderizaPreview(amb, {"/TITLE So comandos", "/NEWPAGE", "/HEADERADD x"});
    // Without any text line no page is made. The PDF renderer still gives one page with the
    // footer.
    EXPECT_EQ(r.Doc.Count(), 0);
}

TEST(TGerarPreview, MargemNaoInteiraEErroDeConversao)
{
    TAmbienteRel amb;
    // Margins and font sizes are parsed as integers, and the conversion error escapes Execute.
    EXPECT_THROW(RenderizaPreview(amb, {"/TOPMARGIN 10,5", "a"}), EConvertError);
    EXPECT_THROW(RenderizaPreview(amb, {"/SETFONT Size grande", "a"}), EConvertError);
}

TEST(TGerarPreview, BrasaoNoCantoDasMargens)
{
    TAmbienteRel amb;
    QImage brasao(40, 40, QImage::Format_RGB32);
    brasao.fill(Qt::green);
    const TPreview r = RenderizaPreview(amb, {"a"}, 0, brasao);
    const TItemPagina& i = r.Doc.Paginas[0].Itens.first();
    ASSERT_EQ(i.Tipo, TItemPagina::tiImagem);
    // The image goes in the top-left margin corner in a 1400 by 1400 box, whatever its pixel size,
    // and is the first item on the page.
    EXPECT_EQ(QRectF(QPointF(i.X, i.Y), QPointF(i.X2, i.Y2)), QRectF(2000, 1000, 1400, 1400));
}

// ------------------------------------------------------------------ PDF

TEST(TReportPDF, CemLinhasEmPaisagemNoPdf)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    const TPdf r = RenderizaPdf(amb, RelatorioCem("poLandScape"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Arquivo, GetArquivoRelPDF());
    ASSERT_EQ(r.Paginas.size(), 3);
    EXPECT_EQ(NumeroPaginasPdf(r.Arquivo), 3);
    // 8-point lines of 9 + 4 points
    EXPECT_EQ(ContaLinhasTexto(r.Paginas[0], "Linha "), 35);
    EXPECT_EQ(ItemTexto(r.Paginas[0], "Linha 002")->Y - ItemTexto(r.Paginas[0], "Linha 001")->Y, 13);
    EXPECT_EQ(ItemTexto(r.Paginas[0], "Linha 001")->X, 57);
    EXPECT_DOUBLE_EQ(r.Paginas[0].Largura, 842);

    const QStringList texto = PaginasTextoPdf(r.Arquivo);
    ASSERT_EQ(texto.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString& t = texto[i];
        EXPECT_TRUE(t.contains(Secretaria())) << i;
        EXPECT_TRUE(t.contains("QUARN - Ostrel")) << i;
        // the page number never shows the total
        EXPECT_TRUE(t.contains(QStringLiteral("Página: %1\n").arg(i + 1))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Teste"))) << i;
        EXPECT_TRUE(t.contains(QString::fromUtf8("Cabeçalho A"))) << i;
        EXPECT_TRUE(t.contains(QString::fromUtf8(RodapeFixo))) << i;
    }
    EXPECT_TRUE(texto[0].contains("Linha 001"));
    EXPECT_TRUE(texto[2].contains("Linha 100"));
    EXPECT_FALSE(texto[0].contains("Linha 036"));
    // the progress window ran and nothing was opened
    EXPECT_TRUE(roteiro.Progresso.contains("caption:Preparando PDF"));
    EXPECT_TRUE(roteiro.AbertosNoShell.isEmpty());
    EXPECT_TRUE(roteiro.Registros.isEmpty());
}

TEST(TReportPDF, RetratoPreCabecalhoETamanhoSete)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    const TPdf r = RenderizaPdf(amb, {"/ORIENTATION poPortrait", "/PREHEADERADD Antes do cabecalho", "/HEADERADD Cabecalho",
                                      "oito", "/SETFONT Name Courier New; Size 7", "seis",
                                      "/SETFONT Size 8", "oito de novo"});
    ASSERT_TRUE(r.Ok);
    const TPaginaRel& p = r.Paginas[0];
    EXPECT_FALSE(p.Paisagem);
    EXPECT_DOUBLE_EQ(p.Altura, 842);
    // A size of 7 comes out as 6, while 8 stays 8.
    EXPECT_EQ(ItemTexto(p, "seis")->Fonte.Size, 6);
    EXPECT_EQ(ItemTexto(p, "oito de novo")->Fonte.Size, 8);
    // Pre-header lines are drawn above the header.
    EXPECT_LT(ItemTexto(p, "Antes do cabecalho")->Y, ItemTexto(p, "Cabecalho")->Y);
    EXPECT_EQ(PaginasTextoPdf(r.Arquivo).value(0).contains("Antes do cabecalho"), true);
    // Both literals decode as UTF-8, so both lookups find the same item.
    EXPECT_EQ(ItemTexto(p, " Página: 1"), ItemTexto(p, QString::fromUtf8(" Página: 1")));
    EXPECT_NE(ItemTexto(p, QString::fromUtf8(" Página: 1")), nullptr);
}

TEST(TReportPDF, NegritoAtravessaAQuebraDePagina)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    const TPdf r = RenderizaPdf(amb, {"/SETFONTSTYLENEGRITO", "negrito", "/NEWPAGE", "ainda negrito",
                                      "/SETFONTSTYLENORMAL", "normal"});
    ASSERT_EQ(r.Paginas.size(), 2);
    EXPECT_TRUE(ItemTexto(r.Paginas[0], "negrito")->Fonte.Negrito());
    // Bold carries across the page break in the PDF, while the header keeps its own 11-point bold
    // font.
    EXPECT_TRUE(ItemTexto(r.Paginas[1], "ainda negrito")->Fonte.Negrito());
    EXPECT_FALSE(ItemTexto(r.Paginas[1], "normal")->Fonte.Negrito());
    // the header's own fonts stay as they are
    EXPECT_EQ(ItemTexto(r.Paginas[1], "QUARN - Ostrel")->Fonte, TFonteRel("Courier New", 11, fsBold));
}

TEST(TReportPDF, CelulasRegrasELinhaVaziaDoCabecalho)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    ClaCabAnexo.Add(1, 12, true, "ANEXO I");  // the first cell goes to the left margin whatever its column
    ClaCabAnexo.Add(1, 31, false, "Cel 2");
    ClaCabAnexo.Add(2, 1, false, "Linha 2");
    const TPdf com = RenderizaPdf(amb, {"/HEADERADD", "/HEADERADD --", "texto", "----------"});
    ASSERT_TRUE(com.Ok);
    const TPaginaRel& p = com.Paginas[0];
    EXPECT_EQ(ItemTexto(p, "ANEXO I")->X, 57);
    EXPECT_EQ(ItemTexto(p, "ANEXO I")->Fonte, TFonteRel("Courier New", 9, fsBold));
    // The second cell lies 30 columns right of the first, each 9 × 0.6 points wide, so it sits at
    // 57 + 162 = 219.
    EXPECT_EQ(ItemTexto(p, "Cel 2")->X, 57 + int(30 * 9 * 0.6));
    // header lines are spaced by the header's 11-point height: 12 + 4
    EXPECT_EQ(ItemTexto(p, "Linha 2")->Y - ItemTexto(p, "ANEXO I")->Y, 16);
    const auto r = Regras(p);
    // title rule, empty header line (no width), "--", cells, the text rule, footer
    ASSERT_EQ(r.size(), 6);
    EXPECT_DOUBLE_EQ(r[1]->X, r[1]->X2);
    // The empty header line's zero-width rule lies 12 / 3 + 1 = 5 points below the title rule.
    EXPECT_DOUBLE_EQ(r[1]->Y - r[0]->Y, 12 / 3 + 1);
    // Rule widths are cut to whole points: "--" gives int(9.6) = 9 and the ten-dash text line
    // int(48) - 1 = 47.
    EXPECT_DOUBLE_EQ(r[2]->X2 - r[2]->X, int(2 * 4.8));
    EXPECT_DOUBLE_EQ(r[4]->X2 - r[4]->X, int(10 * 4.8) - 1);
    EXPECT_DOUBLE_EQ(r[1]->Espessura, 0.5);
    const QString t = PaginasTextoPdf(com.Arquivo).value(0);
    EXPECT_TRUE(t.contains("ANEXO I")) << t.toStdString();
    EXPECT_TRUE(t.contains("Cel 2"));
}

TEST(TReportPDF, SemLinhaDeTextoUmaPaginaSoComRodape)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    const TPdf r = RenderizaPdf(amb, {"/TITLE nada", "/NEWPAGE"});
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Paginas.size(), 1);
    // With no text line the PDF still has one page, carrying only the footer.
    EXPECT_EQ(r.Paginas[0].Textos(), QStringList{QString::fromUtf8(RodapeFixo)});
    EXPECT_EQ(NumeroPaginasPdf(r.Arquivo), 1);
}

TEST(TReportPDF, ShowAbreOPdfEArquivoDoLote)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    TPdf r = RenderizaPdf(amb, {"a"}, true);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(roteiro.AbertosNoShell, QStringList{GetArquivoRelPDF()});
    EXPECT_TRUE(roteiro.Registros.isEmpty());

    // no program opens it: the user learns where it is
    roteiro.ShellAbre = false;
    r = RenderizaPdf(amb, {"a"}, true);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(roteiro.Ultimo(), "Nenhum programa do sistema abriu o arquivo.\r\rEle está em: " + GetArquivoRelPDF());
    roteiro.Limpa();

    // With FileNameToPDF set, the output goes there instead of the work file.
    VarGlobal.FileNameToPDF = amb.Temp() + "lote.pdf";
    r = RenderizaPdf(amb, {"b"});
    EXPECT_EQ(r.Arquivo, amb.Temp() + "lote.pdf");
    EXPECT_EQ(NumeroPaginasPdf(r.Arquivo), 1);
}

TEST(TReportPDF, CancelarConfirmadoParaERemoveOArquivo)
{
    TAmbienteRel amb;
    {
        // answered No: the run goes on
        TInteracaoRoteiro roteiro;
        // The second progress update raises the cancel question. Answered No, the run finishes all
        // 14 pages and GaugeIsCancelado stays false.
        roteiro.CancelaProgressoNaAtualizacao(2);
        roteiro.Responde(false);
        const TPdf r = RenderizaPdf(amb, Linhas(500));
        EXPECT_TRUE(r.Ok);
        EXPECT_EQ(NumeroPaginasPdf(r.Arquivo), 14);
        EXPECT_FALSE(VarGlobal.GaugeIsCancelado);
    }
    TInteracaoRoteiro roteiro;
    roteiro.CancelaProgressoNaAtualizacao(2);
    roteiro.Responde(true);
    const TPdf r = RenderizaPdf(amb, Linhas(500), true);
    // Answered Yes, Execute returns false, the file is removed and not opened, and IsCancelado is
    // set.
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(QFileInfo::exists(GetArquivoRelPDF()));
    EXPECT_TRUE(roteiro.AbertosNoShell.isEmpty());
    // only the question: no error, no success
    ASSERT_EQ(roteiro.Registros.size(), 1);
    EXPECT_EQ(roteiro.Registros[0].Texto, "Cancela este processamento?");
    EXPECT_TRUE(VarGlobal.IsCancelado);
}

TEST(TReportPDF, ArquivoQueNaoPodeSerGravado)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    VarGlobal.FileNameToPDF = amb.Arvore.Raiz() + "nao/existe/x.pdf";
    // A folder that does not exist makes saving fail, so Execute returns false with one error
    // message.
    const TPdf r = RenderizaPdf(amb, {"a"});
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(roteiro.Registros.size(), 1);
    EXPECT_EQ(roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(roteiro.Ultimo().startsWith("Erro na PDF. \r\r")) << roteiro.Ultimo().toStdString();
}

TEST(TReportPDF, MargemNaoInteiraEErroDeConversaoSemArquivo)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    EXPECT_THROW(RenderizaPdf(amb, {"a", "/LEFTMARGIN x"}), EConvertError);
    // The conversion error leaves no work PDF behind.
    EXPECT_FALSE(QFileInfo::exists(GetArquivoRelPDF()));
}

TEST(TReportPDF, BrasaoDoEstadoOuDeMG)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    QDir().mkpath(amb.Arvore.Raiz() + "brasao");
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(amb.Arvore.Raiz() + "brasao/MGbrasao.jpg", "PNG"));
    // The image is read from the brasao folder by state. With no state the MG file is used and the
    // authority name is empty.
    VarGlobal.Informante.UF.clear();  // no state: the coat of arms of MG, no authority name
    const TPdf r = RenderizaPdf(amb, {"a"});
    const TItemPagina& i = r.Paginas[0].Itens.first();
    ASSERT_EQ(i.Tipo, TItemPagina::tiImagem);
    // In the PDF the image box is 50 by 50 points at the left margin, 28 points from the top.
    EXPECT_EQ(QRectF(QPointF(i.X, i.Y), QPointF(i.X2, i.Y2)), QRectF(57, 28, 50, 50));
    EXPECT_EQ(r.Paginas[0].Textos().value(0), "");
}

TEST(ApagaRelPDF, ArquivoPresoAvisaENaoApaga)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    GravaBytes(GetArquivoRelPDF(), "x");
    // ApagaRelPDF returns true both when it deletes the file and when there is no file.
    EXPECT_TRUE(ApagaRelPDF());
    EXPECT_FALSE(QFileInfo::exists(GetArquivoRelPDF()));
    EXPECT_TRUE(ApagaRelPDF());  // absent
    EXPECT_TRUE(roteiro.Registros.isEmpty());

    // something that cannot be deleted in its place
    QDir().mkpath(GetArquivoRelPDF() + "/dentro");
    // A folder in the file's place cannot be deleted, so it returns false and shows the in-use
    // message.
    EXPECT_FALSE(ApagaRelPDF());
    EXPECT_EQ(roteiro.Ultimo(), "O arquivo : " + GetArquivoRelPDF() +
                                    QString::fromUtf8(" está sendo usado por outra aplicação. \r\rSalve o arquivo com "
                                                      "outro nome ou feche a Aplicação"));
}

TEST(TReportPDF, MaisDeCincoMilPaginasSaemInteiras)
{
    TAmbienteRel amb;
    TInteracaoRoteiro roteiro;
    QStringList l;
    for (int i = 1; i <= 5001; ++i)
        l << "/NEWPAGE" << QStringLiteral("Pagina %1").arg(i);
    const QString arquivo = amb.Temp() + "cmd.txt";
    QDir().mkpath(amb.Temp());
    GravaBytes(arquivo, LinhasRel(l));
    TReportPDF pdf;
    pdf.SetFileName(arquivo);
    ASSERT_TRUE(pdf.Execute());
    EXPECT_EQ(NumeroPaginasPdf(GetArquivoRelPDF()), 5001);
}
