#pragma once
// Progress window with Cancelar for the report writers, on the interaction
// seam; the same calls as the program's progress object, so that one can
// take its place.

#include "QNInteracao.h"

#include <QString>
#include <memory>

class TProgressoRel {
public:
    // Empty caption and message show "Processando ..." and "Aguarde ...".
    TProgressoRel(qint64 nMax, const QString& sCaption, const QString& sMessage);
    ~TProgressoRel();
    TProgressoRel(const TProgressoRel&) = delete;
    TProgressoRel& operator=(const TProgressoRel&) = delete;

    // Counts steps; redraws once per refresh step.
    void Atualiza(int nSize = 1);
    // True from the moment the user confirms Cancelar.
    bool Cancelado() const { return FCanceladoJanela; }

private:
    void Cancelar();

    std::unique_ptr<IJanelaProgresso> FJanela;
    qint64 FMaxValue;
    qint64 FMaxStep;
    qint64 FnStep = 0;
    qint64 FAcumulador = 0;
    bool FCanceladoJanela = false;
};
