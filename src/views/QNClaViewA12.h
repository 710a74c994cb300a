#pragma once
// Annex XII: the statement of the ICMS on GLGN. Quadro 1 the informant's
// operations (TBA12Q1), quadros 2 to 6 the transfers and deductions
// (TBA12Q2: 2 and 3 grouped by state, 4 in one group, 5 and 6 as lines),
// quadro 7 the ICMS due (TBA12Q7). Printed when an older database holds its
// tables.

#include "QNRelAnexo.h"

class TClaViewA12 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void Quadro1();
    void Quadro2a4(const QString& codigo);
    void Quadro5e6(const QString& codigo);
    void Quadro7();
};
