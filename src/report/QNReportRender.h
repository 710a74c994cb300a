#pragma once
// What both renderers of the command file share: the page being built, the
// hand-over of finished pages, and the measures of text in the page's unit.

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

    int FUnidades;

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
