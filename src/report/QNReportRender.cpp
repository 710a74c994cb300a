/*
 * Provides the page building shared by both report renderers. A derived class opens a page with
 * IniciaPagina and adds text, line and image items at its own positions. EntregaPagina passes the
 * page to the PaginaPronta override and starts an empty one. LeComandoMoldura applies the frame
 * commands of the command file to the shared margins, title and header. PageBreak chains
 * PrintFooter, the hand-over, a fresh page and PrintHeader. Measures in points are scaled by
 * FUnidades / 72 into the page's unit.
 */
#include "QNReportRender.h"

#include "QNClaPath.h"
#include "QNSysUtils.h"
#include "QNUtil.h"

#include <cmath>

QString TRenderRel::FileName() const
{
    return FFileName.isEmpty() ? TClaPath::GetTemp() + QStringLiteral("QNRelBas.txt") : FFileName;
}

void TRenderRel::IniciaPagina(bool paisagem)
{
    FPagina = TPaginaRel();
    FTemPagina = true;
    DefineOrientacaoPagina(paisagem);
}

void TRenderRel::DefineOrientacaoPagina(bool paisagem)
{
    // A4, 210 x 297 mm
    const double curto = FUnidades == 72 ? 595 : 210.0 / 25.4 * FUnidades;
    // In points, A4 uses the whole sizes 595 x 842. Any other unit converts the millimetres, so
    // 2540 units per inch gives 21000 x 29700.
    const double longo = FUnidades == 72 ? 842 : 297.0 / 25.4 * FUnidades;
    FPagina.Paisagem = paisagem;
    FPagina.Largura = paisagem ? longo : curto;
    FPagina.Altura = paisagem ? curto : longo;
}

void TRenderRel::EntregaPagina()
{
    // Handing over again without a new page does nothing.
    if (!FTemPagina)
        return;
    FTemPagina = false;
    PaginaPronta(std::move(FPagina));
    // After the move, FPagina is reset to a known empty page.
    FPagina = TPaginaRel();
}

void TRenderRel::Texto(double x, double y, const QString& texto, const TFonteRel& fonte)
{
    TItemPagina i;
    i.Tipo = TItemPagina::tiTexto;
    i.X = x;
    i.Y = y;
    i.Texto = texto;
    i.Fonte = fonte;
    FPagina.Itens.append(std::move(i));
}

void TRenderRel::Linha(double x1, double y, double x2, double espessura)
{
    TItemPagina i;
    i.Tipo = TItemPagina::tiLinha;
    i.X = x1;
    i.Y = y;
    i.X2 = x2;
    i.Y2 = y;
    i.Espessura = espessura;
    FPagina.Itens.append(std::move(i));
}

void TRenderRel::Imagem(double x1, double y1, double x2, double y2, const QImage& figura)
{
    TItemPagina i;
    i.Tipo = TItemPagina::tiImagem;
    i.X = x1;
    i.Y = y1;
    i.X2 = x2;
    i.Y2 = y2;
    i.Figura = figura;
    FPagina.Itens.append(std::move(i));
}

double TRenderRel::AlturaFonte(const TFonteRel& fonte) const
{
    return MedidaFonteRel(fonte).Altura * FUnidades / 72.0;
}

double TRenderRel::LarguraTexto(const TFonteRel& fonte, const QString& texto) const
{
    return LarguraTextoRel(fonte, texto) * FUnidades / 72.0;
}

bool TRenderRel::SoTracos(const QString& texto)
{
    for (QChar c : texto)
        if (c != u'-')
            return false;
    return true;
}

int TRenderRel::CentesimosNaUnidade(int valor) const
{
    // At 72 units per inch, 1000 hundredths gives 1000 * 72 / 2540 = 28.35, rounded to 28. At 2540
    // units per inch, the value is unchanged.
    return int(std::lround(double(valor) * FUnidades / 2540.0));
}

bool TRenderRel::LeComandoMoldura(int comando, const QString& arg)
{
    switch (comando) {
    case cmdOrientation:
        // Any other orientation value is ignored but still counts as a frame command.
        if (arg == QLatin1String("poPortrait"))
            FPaisagem = false;
        else if (arg == QLatin1String("poLandScape"))
            FPaisagem = true;
        return true;
    case cmdTopMargin:
        FTopMargin = CentesimosNaUnidade(StrToInt(arg));
        return true;
    case cmdLeftMargin:
        FLeftMargin = CentesimosNaUnidade(StrToInt(arg));
        return true;
    case cmdBottomMargin:
        FBottomMargin = CentesimosNaUnidade(StrToInt(arg));
        return true;
    case cmdRightMargin:
        FRightMargin = CentesimosNaUnidade(StrToInt(arg));
        return true;
    case cmdTitle:
        FTitle = arg;
        return true;
    case cmdHeaderClear:
        FHeader.clear();
        return true;
    case cmdHeaderAdd:
        FHeader.append(arg);
        return true;
    case cmdNewPage:
        PageBreak();
        return true;
    default:
        return false;
    }
}

void TRenderRel::PageBreak()
{
    // Before the first header there is no page frame to close, so a new-page command there is
    // ignored.
    if (!FbPrintHeader)
        return;
    PrintFooter();
    EntregaPagina();
    IniciaPagina(FPaisagem);
    PrintHeader();
}

void TRenderRel::Regra(double x1, double x2)
{
    // The rule is drawn one unit below the current line, and the position then moves down a
    // further third of a line height, using integer division.
    FContlin += 1;
    Linha(x1, FContlin, x2, FEspessuraRegra);
    FContlin += FTextHeight / 3;
}

TAmpulhetaRel::TAmpulhetaRel() { Ampulheta(true); }

TAmpulhetaRel::~TAmpulhetaRel() { Ampulheta(false); }
