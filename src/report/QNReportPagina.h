#pragma once
// Pages of a rendered report: what each page holds (texts, rules, the coat of
// arms) in the renderer's unit, painted alike on the screen, a printer or a PDF.

#include "QNReportUtil.h"

#include <QImage>
#include <QList>
#include <QStringList>

class QPainter;

struct TItemPagina {
    enum TTipo { tiTexto, tiLinha, tiImagem };
    TTipo Tipo = tiTexto;
    double X = 0, Y = 0;    // text: left and top of the text; line: start; image: corner
    double X2 = 0, Y2 = 0;  // line: end; image: opposite corner
    double Espessura = 0;   // line width, 0 = the thinnest the device draws
    QString Texto;
    TFonteRel Fonte;
    QImage Figura;
};

struct TPaginaRel {
    bool Paisagem = true;
    double Largura = 0, Altura = 0;  // paper, in the document's unit
    QList<TItemPagina> Itens;

    // Every text in drawing order.
    QStringList Textos() const;
    // True when one of the texts is exactly the one given.
    bool ContemTexto(const QString& texto) const;
};

// A rendered report: pages in a unit given as units per inch (2540 for
// hundredths of a millimetre, 72 for points).
struct TDocumentoRel {
    explicit TDocumentoRel(int unidadesPorPolegada = 2540) : UnidadesPorPolegada(unidadesPorPolegada) {}
    int UnidadesPorPolegada;
    QList<TPaginaRel> Paginas;
    int Count() const { return int(Paginas.size()); }
};

// Paints one page with pxPorUnidade device pixels per unit, the paper's
// top-left corner at the painter's origin. The page is not cleared.
void PintaPaginaRel(QPainter& pintor, const TPaginaRel& pagina, int unidadesPorPolegada, double pxPorUnidade);

// Font measures in points, free of screen hinting.
struct TMedidaFonte {
    double Ascent = 0;
    double Altura = 0;    // ascent + descent: the height of a line of text
    double LarguraX = 0;  // advance of the letter X
};
TMedidaFonte MedidaFonteRel(const TFonteRel& fonte);
double LarguraTextoRel(const TFonteRel& fonte, const QString& texto);
