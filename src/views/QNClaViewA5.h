#pragma once
// Annex V: the tax summary of the interstate operations with anhydrous
// ethanol (AEA) or biodiesel B100 (B00). Quadros 2 and 3 the recipient and
// the supplier (TBA5Q23), quadro 4 the tax per state and sender, 4.1 own and
// 4.2 by clients (TBA5Q4), quadro 5 the result (TBA5Q5).

#include "QNRelAnexo.h"

class TClaViewA5 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void Quadros23();
    void Quadro4();
    void Quadro5();
};

// The header cells of annexes V and XII: states of origin and destination,
// fuel, category.
QList<TCelulaCab> CelulasOrigemDestino(const TRecHeader& h);
