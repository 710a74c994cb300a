#pragma once
// Annex IV-M-AJ (codes 4M and 4MA): the adjustment of the ICMS on the
// biofuel blended in the fuel sold to service stations or final consumers of
// one destination state. Per recipient (TBA4MAQ1H) its invoice lines
// (TBA4MAQ1D) each with its parts by state of origin (the DETALHE items),
// the recipient's totals by origin, then the period's totals by origin.

#include "QNRelAnexoM.h"

// One part of an invoice line by state of origin, or the sum of such parts.
struct TRec {
    double PercUFOri = 0;
    QString OrigemPR, UFOrig;
    double PIUFOrig = 0, ICobUFOrig = 0, PIDevUFOrig = 0, IDevUFOrig = 0;
    QString UFDest;
    double PIRepUFDest = 0, IRepUFDest = 0, PDevUFDest = 0, IDevUFDest = 0;
    double Diferenca = 0;
};

// The quantities and ICMS of a recipient or of the period.
struct TRecTot {
    double PercUFOri = 0;
    QString OrigemPR, UFOrig, UFDest;
    double Qtd = 0, QtdA = 0, QtdB = 0, VlrIcmsA = 0, VlrIcmsB = 0;
};

// The parts of a DETALHE text: items of 13 fields, or of 12 without the ICMS
// due to the state of origin, which is then aliqAdRem x qtdB x the state's
// share x the share due (both in percent); any other item gives a part of
// zeros and empty texts.
QList<TRec> PartesDetalheA4MA(const QString& detalhe, double aliqAdRem, double qtdB);

class TClaViewA4MA : public TViewAnexoM {
public:
    TClaViewA4MA() : TViewAnexoM("TClaViewA4MA") {}

protected:
    void Quadros() override;

private:
    enum class TCab { NF, DE, PE };
    void Cabecalho(TCab tipo);
    void CabecalhoItens(bool gasolina);
    void Totais(const QString& rotulo, TCab tipo, const TRecTot& tot, const QList<TRec>& partes);

    QString FCNPJ, FIE, FUF;
};
