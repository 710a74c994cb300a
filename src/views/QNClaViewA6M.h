#pragma once
// Annex VI-M: the statement of the monophasic ICMS to be paid. Quadros 1
// and 2 the summaries (TBA6MQ1, TBA6MQ2, stored values), then the detail
// quadros: 3 by product (TBA6MQ3), 3.1 and 3.2 by product within each state
// (TBA6MQ31, TBA6MQ32), and 4 to 15 by counterpart within each state
// (TBA6MQ4 by tag), the pairs 4.1.2 and 7.1.2 with their two sub-quadros.
// The counterpart quadros are one printer fed a table of members.

#include "QNRelAnexoM.h"

class TClaViewA6M : public TViewAnexoM {
public:
    TClaViewA6M() : TViewAnexoM("TClaViewA6M") {}

    struct TMembroC;

protected:
    void Quadros() override;

private:
    void Quadro1();
    void Quadro2();
    void Quadro3();
    void Quadro3UF(bool q32);
    // A counterpart quadro; a sub-quadro of a pair adds its state totals to
    // *par and prints no closing line.
    void QuadroC(const TMembroC& m, double* par = nullptr);
    void QuadroPar(bool q712);
};
