#pragma once
// Runner of the monophasic annexes. This build holds none of its
// generators: the runner writes nothing and accepts the month.

#include "QNEtapasGeracao.h"

class TClaGerarAnexoM : public IExecutorAnexos {
public:
    bool Execute(TContextoGeracao& ctx) override;
};
