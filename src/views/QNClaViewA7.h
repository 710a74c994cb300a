#pragma once
// Annex VII: the statement of the provisioned ICMS. Quadro 1 the amount to
// collect (TBA7Q1), quadros 2 to 7 the disallowed transfers and deductions
// (TBA7Q2). Printed when an older database holds its tables.

#include "QNRelAnexo.h"

class TClaViewA7 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void Quadro1();
    void Quadro(const QString& codigo);
};
