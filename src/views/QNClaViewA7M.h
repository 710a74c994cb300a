#pragma once
// Annex VII-M: the provisioned monophasic ICMS. Quadro 1 the computation of
// the ICMS due (TBA7MQ1), quadros 2 to 7 the disallowed transfers and
// deductions by counterpart (TBA7MQ2 by tag), each with its total; a
// quadro's rows print only when its total is above zero.

#include "QNRelAnexoM.h"

class TClaViewA7M : public TViewAnexoM {
public:
    TClaViewA7M() : TViewAnexoM("TClaViewA7M") {}

protected:
    void Quadros() override;

private:
    void Quadro1();
    void QuadroTag(const QString& tag, const QString& titulo, const QString& rotulo);
};
