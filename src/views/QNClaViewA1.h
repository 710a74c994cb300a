#pragma once
// Annex I: the month's movement of a petroleum-derived fuel. Quadro 1 the
// weighted average of the tax base (TBA1Q1), quadro 2 the proportion per
// supplier (TBA1Q2) followed by the footer, quadro 3 the receipts per
// supplier (TBA1Q3H and TBA1Q3D; for DSL first the diesel A invoices, then
// the diesel B ones, and a general total), quadro 4 the shipments per
// destination (TBA1Q4).

#include "QNRelAnexo.h"

class TClaViewA1 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void Quadro1();
    void Quadro2();
    void Quadro3();
    void Quadro3Produto(const QString& produto);
    void Quadro4();

    TTotaisRel FTotPeriodo, FTotGeral;
};

// GSL, GSP, DSL and S10: the products whose quantities have an A part.
bool IsProdutoComParteA(const QString& produto);
