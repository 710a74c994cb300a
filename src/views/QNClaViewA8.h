#pragma once
// Annex VIII: the interstate exits of a biofuel mixed into a fuel, anhydrous
// ethanol in gasoline C (AEA) or B100 in diesel (B00). Quadro 1 the weighted
// average (TBA8Q1), quadro 2 the receipts and shipments with the proportion
// (TBA8Q2), quadro 3 the tax per state (TBA8Q3), quadros 4 and 5 the
// receipts and shipments per counterpart (TBA8Q4H, TBA8Q4D), quadro 6 the
// shipments per state (TBA8Q6). Two layouts, before and from 08/2016: from
// 08/2016 quadros 2 and 3 come once per kind of fuel (Q21, Q22), suppliers
// merged per state, and quadros 4 and 5 one page per counterpart.

#include "QNRelAnexo.h"

#include <array>

class TClaViewA8 : public TViewAnexo {
protected:
    explicit TClaViewA8(bool segunda) : FSegunda(segunda) {}
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

    // The figures of quadro 2: a triple is mixed fuel, pure fuel, biofuel.
    using TTripla = std::array<double, 3>;
    struct TRecA8Q2 {
        double EI = 0, Propor = 0;
        QHash<QString, TTripla> Figuras;  // ENTRA, TRANSF, CONGEN, OUTRAS, TERCEI, TRAN02, PROPRI
        std::array<TTripla, 28> PorUF{};
    };
    struct TFornecedor {
        QString CNPJ, UF;
        TTripla Qtd{};
    };

private:
    void Quadro1();
    void Quadro2(const QString& tipoQuadro);
    void LeQuadro2(const QString& tipoQuadro, TRecA8Q2& r, QList<TFornecedor>& fornecedores);
    void Quadro3(const QString& tipoQuadro);
    void Quadro45PorChave(bool entradas);
    void Quadro45PorContraparte(bool entradas);
    void Quadro6();

    bool FSegunda;
};

// Periods before 08/2016.
class TClaViewA8Ver1 : public TClaViewA8 {
public:
    TClaViewA8Ver1() : TClaViewA8(false) {}
};

// From 08/2016.
class TClaViewA8Ver2 : public TClaViewA8 {
public:
    TClaViewA8Ver2() : TClaViewA8(true) {}
};
