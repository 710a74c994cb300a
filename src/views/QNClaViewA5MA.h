#pragma once
// Annex V-M-AJ (codes 5M and 5MA): the summary of the ICMS adjustment on the
// biofuel blended in the fuel for one pair of states, from the one row of
// TBA5MAQ123: the recipient, the difference to pass on and the result.

#include "QNRelAnexoM.h"

class TClaViewA5MA : public TViewAnexoM {
public:
    TClaViewA5MA() : TViewAnexoM("TClaViewA5MA") {}

protected:
    void Quadros() override;
};
