#pragma once
// Annex V-M part B: the summary of the interstate receipts of anhydrous
// ethanol. Quadros 1 and 2 the recipient and the supplier (TBA5MBQ12),
// quadros 3.1 and 3.2 the tax due to the sender's state for own and client
// operations (TBA5MBQ3), quadro 4 the result (TBA5MBQ4).

#include "QNRelAnexoM.h"

class TClaViewA5MB : public TViewAnexoM {
public:
    TClaViewA5MB() : TViewAnexoM("TClaViewA5MB") {}

protected:
    void Quadros() override;

private:
    void Quadros12();
    double Quadro3(const QString& quadro, const TColunasRel& colunas);
    void Quadro4();
};
