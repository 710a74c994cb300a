#pragma once
// Writes the report command file as a PDF document with a page frame of its
// own (in points): coat of arms, tax administration, product line, page
// number, title, pre-header and header lines, annex header cells and footer.
// No page limit.

#include "QNReportRender.h"

#include <QObject>
#include <QStringList>
#include <memory>

class TPintorPDF;

class TReportPDF : public QObject, public TRenderRel {
public:
    explicit TReportPDF(QObject* AOwner = nullptr);
    ~TReportPDF() override;

    // Writes Temp + "QNRelPDF.pdf", or VarGlobal.FileNameToPDF when that is
    // not empty; opens it afterwards when Show is set. False when nothing was
    // written: an error (shown to the user) or a confirmed Cancelar (the
    // partial file is removed). A margin or font size that is no integer
    // raises EConvertError.
    bool Execute();

    void SetShow(bool show) { FShow = show; }
    bool Show() const { return FShow; }
    // The file Execute writes.
    static QString ArquivoSaida();

protected:
    void PaginaPronta(TPaginaRel&& pagina) override;

private:
    void Le(class TClaGauge& progresso, bool& cancelado);
    void PrintLine(const QString& linha);
    void PrintHeader() override;
    void PrintCelulas(int linha);
    void PrintFooter() override;
    void Ativa(const TFonteRel& fonte);
    void TomaAltura();
    int LimiteInferior() const;
    int Direita() const;
    int LarguraTrunc(const TFonteRel& fonte, const QString& texto) const;

    TFonteRel FFont{QStringLiteral("Courier New"), 8};
    TFonteRel FAtiva;  // the active font of the page
    QStringList FPreHeader;
    QImage FImageBrasao;
    bool FShow = false;
    std::unique_ptr<TPintorPDF> MyPDF;
};
