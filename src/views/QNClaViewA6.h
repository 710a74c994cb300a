#pragma once
// Annex VI: the statement of the ICMS collected under tax substitution for
// one destination state. Quadro 1 the ICMS due (TBA6Q1, two layouts split at
// 12/2013), quadro 2 the ICMS provisioned (TBA6Q2), quadro 3 the informant's
// operations (TBA6Q3), quadros 4 to 15 the rows of TBA6Q4 by quadro code and
// state; the footer stands before quadros 10 to 15. No run writes these
// tables: the view prints what an older database holds.

#include "QNRelAnexo.h"

class TClaViewA6 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    bool Quadro1();
    void Quadro2();
    void Quadro3();
    void Secao(const QString& codigo);

    int FPeriodo = 0;  // year * 100 + month of the instance
};

// The report of annexes VI and VII: title, 34 lines, the destination state.
TDefViewAnexo DefinicaoA6A7(const QString& titulo);
// A label padded with dots to 100 characters and the value at 103.
QString LinhaPontilhada(const QString& rotulo, double valor);
