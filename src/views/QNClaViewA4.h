#pragma once
// Annex IV: the interstate receipts of anhydrous ethanol (AEA) or biodiesel
// B100 (B00). Quadro 2 per supplier (TBA4Q2H, TBA4Q2D): the receipts with
// the supplier's and the period's totals, then the carriers.

#include "QNRelAnexo.h"

class TClaViewA4 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;
};

// The title of annexes IV and V by the product: the ethanol one for AEA, the
// biodiesel one for B00, none for another product.
QString TituloAEAB00(const QString& anexo, const QString& produto);

// The receipt line of annexes IV and VIII (invoice, quantity, unit value,
// operation value, ST base, rate, ST ICMS) and its totals line.
const TColunasRel& ColunasRecebimentos();
const TColunasRel& TotaisRecebimentos();
