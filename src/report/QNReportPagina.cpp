/*
 * Measures fonts and paints finished report pages. Measures come from QFontMetricsF on a 1x1 image
 * set to 7200 dpi, cached per font name, size and style. They are returned in points, so each
 * renderer can scale them to its own unit. PintaPaginaRel replays a page's items on any QPainter
 * and scales every coordinate by the caller's pixels-per-unit factor.
 */
#include "QNReportPagina.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

// Measured at 7200 dots per inch, where a size in points is a whole number of
// pixels: the results, divided by 100, are exact in points.
constexpr double dpiMedida = 7200;

// This is the key for the metrics cache; fonts equal in name, size and style share one entry.
QString Chave(const TFonteRel& f)
{
    return f.Name + u'|' + QString::number(f.Size) + u'|' + QString::number(f.Style);
}

const QFontMetricsF& Metricas(const TFonteRel& fonte)
{
    // The cache and the measuring image are built on first use and then kept for later calls.
    static QHash<QString, QFontMetricsF> cache;
    static QImage dispositivo = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // Dots per metre are derived from dots per inch: 7200 / 0.0254 ≈ 283465.
        const int dpm = qRound(dpiMedida / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    const QString chave = Chave(fonte);
    auto it = cache.constFind(chave);
    if (it == cache.constEnd())
        it = cache.insert(chave, QFontMetricsF(fonte.ParaQFont(), &dispositivo));
    return *it;
}

} // namespace

TMedidaFonte MedidaFonteRel(const TFonteRel& fonte)
{
    const QFontMetricsF& fm = Metricas(fonte);
    // This converts pixels at 7200 dpi back to points, with a factor of 72 / 7200 = 0.01.
    const double f = 72.0 / dpiMedida;
    return {fm.ascent() * f, fm.height() * f, fm.horizontalAdvance(u'X') * f};
}

double LarguraTextoRel(const TFonteRel& fonte, const QString& texto)
{
    return Metricas(fonte).horizontalAdvance(texto) * 72.0 / dpiMedida;
}

QStringList TPaginaRel::Textos() const
{
    QStringList r;
    for (const auto& i : Itens)
        if (i.Tipo == TItemPagina::tiTexto)
            r << i.Texto;
    return r;
}

bool TPaginaRel::ContemTexto(const QString& texto) const { return Textos().contains(texto); }

void PintaPaginaRel(QPainter& pintor, const TPaginaRel& pagina, int unidadesPorPolegada, double k)
{
    // This is the device resolution that the font size must make up for; it is 72 when the painter
    // has no device.
    const double dpi = pintor.device() ? pintor.device()->logicalDpiY() : 72;
    const double ptParaUnidade = unidadesPorPolegada / 72.0;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& item : pagina.Itens) {
        switch (item.Tipo) {
        case TItemPagina::tiTexto: {
            QFont f = item.Fonte.ParaQFont();
            // the size that gives the wanted pixels on this device
            f.setPointSizeF(std::max(item.Fonte.Size, 1) * unidadesPorPolegada * k / dpi);
            pintor.setFont(f);
            pintor.setPen(CorQt(item.Fonte.Color));
            // Items store the top of the text, but drawText takes the baseline. The ascent is
            // therefore added, converted from points to units and then to pixels.
            const double ascent = MedidaFonteRel(item.Fonte).Ascent * ptParaUnidade * k;
            pintor.drawText(QPointF(item.X * k, item.Y * k + ascent), item.Texto);
            break;
        }
        case TItemPagina::tiLinha: {
            QPen caneta(Qt::black);
            // The line width scales with the page; a width of 0 gives Qt's thinnest cosmetic line.
            caneta.setWidthF(item.Espessura * k);
            // Flat caps keep a rule from reaching past its end points.
            caneta.setCapStyle(Qt::FlatCap);
            pintor.setPen(caneta);
            pintor.drawLine(QPointF(item.X * k, item.Y * k), QPointF(item.X2 * k, item.Y2 * k));
            break;
        }
        case TItemPagina::tiImagem:
            // The image is stretched to the rectangle between its two corners.
            pintor.drawImage(QRectF(QPointF(item.X * k, item.Y * k), QPointF(item.X2 * k, item.Y2 * k)), item.Figura);
            break;
        }
    }
    // The painter state saved at the start is restored, so the fonts and pens set here do not
    // carry over to the caller.
    pintor.restore();
}
