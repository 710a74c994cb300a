#pragma once
// Annex III-M: the summary of the interstate operations with one destination
// state. Quadros 1 and 2 the recipient and the supplier (TBA3MQ12), quadro
// 3.1 own operations and 3.2 client operations (TBA3MQ3) with their
// subtotals and the period's total, quadro 4 the result (TBA3MQ4).

#include "QNRelAnexoM.h"

class TClaViewA3M : public TViewAnexoM {
public:
    TClaViewA3M() : TViewAnexoM("TClaViewA3M") {}

protected:
    void Quadros() override;

private:
    void Quadros12();
    void Quadro31();
    void Quadro32();
    void Quadro4();

    TTotaisRel FSoma31, FSoma32;
};
