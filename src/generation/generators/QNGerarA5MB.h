#pragma once
// Annex V-M part B: for every instance of annex IV-M part B of the run, in
// the order of their identifiers, the summary of the ICMS to pass on to the
// state of origin: the instance's total quantity and amount (quadro 3, one
// own-operations row), and the result (quadro 4), addressed to the refinery
// of the informant's state, which is also named as the taxpayer that first
// withheld the tax (quadros 1 and 2). An instance whose sums are 0 gets its
// summary too. It runs to its end once started (no cancel test).

#include "QNGeradorAnexo.h"

#include <vector>

class TClaGerarA5MB : public TGeradorAnexo {
public:
    explicit TClaGerarA5MB(TContextoGeracao& ctx);

    // The runner passes "AEA"; the rows always carry it.
    void Execute(const QString& aProduto);

private:
    struct TRec {
        QString UFOrigem, UFDestino;
        double Qtd = 0, VlrIcms = 0;
    };

    void GravarInstancia(const TRec& r);

    TFBQuery FQryTemp;  // the work database
    std::vector<TRec> FRecs;
};
