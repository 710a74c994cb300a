#pragma once
// Annex I-M: the month's movement of a petroleum-derived fuel under the
// monophasic regime. Quadro 1 the weighted average ad rem rate (TBA1MQ1),
// quadro 2 the proportion per supplier (TBA1MQ2) followed by the footer,
// quadro 3 the received invoices per supplier (TBA1MQ3H and TBA1MQ3D, lines
// of the instance's product), quadro 4 the shipments per destination
// (TBA1MQ4).

#include "QNRelAnexoM.h"

class TClaViewA1M : public TViewAnexoM {
public:
    TClaViewA1M() : TViewAnexoM("TClaViewA1M") {}

protected:
    void Quadros() override;

private:
    void Quadro1();
    void Quadro2();
    void Quadro3();
    void Quadro4();
};
