#pragma once
// What both renderers of the command file share: the page being built, the
// hand-over of finished pages, the measures of text in the page's unit, and
// the settings of the page frame the command file gives.

#include "QNReportPagina.h"

#include <functional>

class TRenderRel {
public:
    virtual ~TRenderRel() = default;

    // The command file read; Temp + "QNRelBas.txt" unless set.
    void SetFileName(const QString& arquivo) { FFileName = arquivo; }
    QString FileName() const;

protected:
    explicit TRenderRel(int unidadesPorPolegada) : FUnidades(unidadesPorPolegada) {}

    // Where each finished page goes.
    virtual void PaginaPronta(TPaginaRel&& pagina) = 0;

    void IniciaPagina(bool paisagem);
    void DefineOrientacaoPagina(bool paisagem);
    void EntregaPagina();
    bool TemPagina() const { return FTemPagina; }
    // Items drawn so far on the page being built: the index of the next one.
    int ItensDaPagina() const { return int(FPagina.Itens.size()); }
    double LarguraPapel() const { return FPagina.Largura; }
    double AlturaPapel() const { return FPagina.Altura; }

    void Texto(double x, double y, const QString& texto, const TFonteRel& fonte);
    void Linha(double x1, double y, double x2, double espessura);
    void Imagem(double x1, double y1, double x2, double y2, const QImage& figura);

    // Measures in the page's unit.
    double AlturaFonte(const TFonteRel& fonte) const;
    double LarguraTexto(const TFonteRel& fonte, const QString& texto) const;

    // True for a text made only of "-" (also for an empty one).
    static bool SoTracos(const QString& texto);

    // Hundredths of a millimetre in the page's unit, rounded.
    int CentesimosNaUnidade(int valor) const;

    // The frame commands of the command file: orientation, margins (given in
    // hundredths of a millimetre; a value that is no integer raises
    // EConvertError), title, header lines and the page break. False for any
    // other command.
    bool LeComandoMoldura(int comando, const QString& arg);
    // Footer, the next page and its header; nothing before the first header.
    void PageBreak();
    virtual void PrintHeader() = 0;
    virtual void PrintFooter() = 0;
    // A rule from x1 to x2 just below the current line, then a third of a
    // line down.
    void Regra(double x1, double x2);

    int FUnidades;

    // The frame, in the page's unit: FContlin is where the next line goes,
    // FbPrintHeader is set once the first header was drawn.
    bool FPaisagem = true;
    int FTopMargin = 0, FLeftMargin = 0, FBottomMargin = 0, FRightMargin = 0;
    QString FTitle;
    QStringList FHeader;
    int FContlin = 0;
    int FTextHeight = 0;
    int FPage = 0;
    bool FbPrintHeader = false;
    double FEspessuraRegra = 0;  // of the rules Regra draws

private:
    QString FFileName;
    TPaginaRel FPagina;
    bool FTemPagina = false;
};

// Hourglass while a renderer works, back to normal on the way out.
class TAmpulhetaRel {
public:
    TAmpulhetaRel();
    ~TAmpulhetaRel();
};
