#pragma once
// Annex IV-MB: the interstate receipts of biofuel from one state of origin,
// per supplier (TBA4MBQ1H and its lines TBA4MBQ1D) with the ICMS to pass
// on, the supplier's total (zeros for a supplier without lines) and the
// total of the period.

#include "QNRelAnexoM.h"

class TClaViewA4MB : public TViewAnexoM {
public:
    TClaViewA4MB() : TViewAnexoM("TClaViewA4MB") {}

protected:
    void Quadros() override;

private:
    void Cabecalho(const QString& cnpj, const QString& ie, const QString& uf);
};
