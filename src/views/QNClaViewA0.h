#pragma once
// Annex 0: the one-page statement that the informant had no movement towards
// the destination state of the instance. Reads no table.

#include "QNRelAnexo.h"

class TClaViewA0 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;
};
