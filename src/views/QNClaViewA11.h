#pragma once
// Annexes XI and XIa: the tax summary of the interstate operations with the
// gas GPN for one destination state. The recipient of the report (TBA11Q12,
// TBA11AQ1), the tax per recipient CNPJ (TBA11Q3 in two lines per row with
// (n) and (i); TBA11AQ2 in one line with (p), (n) and (i)) and the result
// (TBA11Q4, TBA11AQ3). One view fed the layout of its annex.

#include "QNRelAnexo.h"

struct TLayoutA11;

class TClaViewA11Base : public TViewAnexo {
protected:
    explicit TClaViewA11Base(const TLayoutA11& layout) : FLayout(layout) {}
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void QuadroDestinatario();
    void QuadroImpostoXI();
    void QuadroImpostoXIa();
    void QuadroResultado();

    const TLayoutA11& FLayout;
};

// Code "11".
class TClaViewA11 : public TClaViewA11Base {
public:
    TClaViewA11();
};

// Code "11A".
class TClaViewA11A : public TClaViewA11Base {
public:
    TClaViewA11A();
};
