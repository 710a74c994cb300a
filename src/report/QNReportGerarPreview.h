#pragma once
// Renders the report command file into the pages of a preview document, in
// hundredths of a millimetre, with the page frame of the preview: coat of
// arms, tax administration, product line, page number, title, header lines,
// annex header cells and footer. At most LimitePaginas pages.

#include "QNReportRender.h"

#include <QStringList>

class TGerarPreview : public TRenderRel {
public:
    static constexpr int LimitePaginas = 5000;

    TGerarPreview();

    // Reads the whole command file into PrintPreview (its pages are appended).
    // A margin or font size that is no integer raises EConvertError. With a
    // total announced, every page header shows the true count of pages the
    // rendering made, whoever broke them.
    void Execute();

    void SetTotalPage(int total) { FTotalPage = total; }
    void SetUF(const QString& uf) { FUF = uf; }
    void SetImageBrasao(const QImage& figura) { FImageBrasao = figura; }
    void SetPrintPreview(TDocumentoRel* documento) { FPrintPreview = documento; }
    bool ExcedeuLimitePage() const { return FExcedeuLimitePage; }

protected:
    void PaginaPronta(TPaginaRel&& pagina) override;

private:
    void BeginDoc();
    void PrintLine(const QString& linha);
    void PrintHeader() override;
    void PrintCelulas(int linha);
    void PrintFooter() override;
    int LimiteInferior() const;
    int LarguraInteira(const TFonteRel& fonte, const QString& texto) const;
    int AlturaInteira(const TFonteRel& fonte) const;
    QString TextoPagina(int pagina, int total) const;
    void EscreveTotalDePaginas();

    QString FUF;
    TFonteRel FFont{QStringLiteral("Courier New"), 9};
    TFonteRel FCanvas;  // the font the next text is drawn with
    int FTotalPage = 0;
    TDocumentoRel* FPrintPreview = nullptr;
    QImage FImageBrasao;
    bool FbBeginReport = false;
    bool FExcedeuLimitePage = false;
    int FPrimeiraPagina = 0;           // of this rendering in PrintPreview
    QList<int> FItemNumeroPagina;      // per page: its page number's item
};
