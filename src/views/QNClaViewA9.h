#pragma once
// Annexes IX and IXa: the month's movement of the gas GPN (GLP and GLGN,
// national n or imported i). Quadro 1 the weighted average, quadro 2 the
// shares of the entries of the three months before, quadro 3 the entries per
// supplier with their invoices, quadro 4 the exits per state. Annex IX splits
// the lines into (n) and (i), annex IXa into (p), (n) and (i): one view fed
// the layout of its annex.

#include "QNRelAnexo.h"

struct TLayoutA9;

class TClaViewA9Base : public TViewAnexo {
protected:
    explicit TClaViewA9Base(const TLayoutA9& layout) : FLayout(layout) {}
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    void Quadro1();
    void Quadro2Partes(QChar quadro);
    void Quadro2Tres();
    void Quadro3();
    void Quadro4();

    const TLayoutA9& FLayout;
};

// Code "9".
class TClaViewA9 : public TClaViewA9Base {
public:
    TClaViewA9();
};

// Code "9A".
class TClaViewA9A : public TClaViewA9Base {
public:
    TClaViewA9A();
};

// Masks of the gas annexes.
extern const QString MascL3, MascL4, MascL2, MascS3, MascS2, MascR, MascP;

// The label of an exit per state: "AO EXTERIOR", "Ao Próprio Estado " or
// "A UNIDADE FEDERADA " and the code.
QString DestinoGas(const QString& uf);
