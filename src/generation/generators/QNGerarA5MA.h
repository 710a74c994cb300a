#pragma once
// Annex V-M part A: the summary of annex IV-M part A for one product (DSL,
// GSL or GSP). The differences of the DETALHE items of the product's
// TBA4MAQ1D rows of this run (ICMS charged by the state of origin less the
// ICMS owed to it, as the 2-decimal texts say) are added per pair (state of
// origin, state of destination), national and imported biofuel together.
// Every pair whose total is positive becomes one instance, in the order the
// pairs first appear, addressed to the refinery of the state of origin
// (empty recipient when the state has none): header and one TBA5MAQ123 row.

#include "QNGeradorAnexo.h"

#include <vector>

class TClaGerarA5MA : public TGeradorAnexo {
public:
    // The total of one pair, in cents: the items are 2-decimal texts, so an
    // exact sum tells a zero total from a positive one.
    struct TRec {
        QString UFOrig, UFDest;
        qint64 Diferenca = 0;
    };

    explicit TClaGerarA5MA(TContextoGeracao& ctx);

    void Execute(const QString& aProduto);

    // The totals of the product's DETALHE lists, in order of first appearance.
    const std::vector<TRec>& Totais() const { return FTotais; }

private:
    void Somar();
    void Acumula(const QString& detalhe);
    void GravarInstancia(const TRec& total);

    QString FProduto;
    std::vector<TRec> FTotais;
};
