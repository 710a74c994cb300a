#pragma once
// Annexes X and Xa: the interstate operations with the gas GPN for one
// destination state, per recipient (TBA10Q1H/D, TBA10AQ1H/D). Annex X splits
// each invoice into (n) and (i) and prints the totals of every recipient;
// annex Xa into (p), (n) and (i), with the last proportions and rates kept in
// its totals, and skips recipients without invoices. One view fed the layout
// of its annex.

#include "QNRelAnexo.h"

struct TLayoutA10;

class TClaViewA10Base : public TViewAnexo {
protected:
    explicit TClaViewA10Base(const TLayoutA10& layout) : FLayout(layout) {}
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void LinhasNota(const TDataSet& r);
    void Totais(const QString& rotulo, const TTotaisRel& t);

    const TLayoutA10& FLayout;
};

// Code "10".
class TClaViewA10 : public TClaViewA10Base {
public:
    TClaViewA10();
};

// Code "10A".
class TClaViewA10A : public TClaViewA10Base {
public:
    TClaViewA10A();
};

// "2-FOB" for freight "2", else "1-CIF".
QString FreteGas(const QString& frete);
