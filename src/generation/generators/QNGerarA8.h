#pragma once
// Annex VIII: the biofuels bought pure and sold blended, anhydrous ethanol
// (AEA, in gasoline C) and biodiesel B100 (B00, in diesel B). One instance
// per product: the pure product's balance with average values and ICMS
// (quadro 1), the blends split into fossil and biofuel parts by section,
// supplier, kind of in-state exit and state (quadro 2), the biofuel part sent
// to each other state with its proportion, base and ICMS (quadro 3), the
// pure product's invoices (quadro 4) and exits (quadro 6). The closing stocks
// of the pure product and of its blend go straight into the informant's
// database as the next month's opening stocks.
//
// While writing quadro 4 it replaces the ICMS-ST base and value of the
// month's pure-product lines in the invoice store; annexes III, IV and V,
// which run after it, read those values.

#include "QNGeradorAnexo.h"
#include "QNListaDados.h"
#include "QNTabelas.h"

#include <array>

// A blend quantity and its two parts.
struct TRecQtdA8 {
    double QtdGasC = 0;     // blend
    double QtdGasA = 0;     // fossil part
    double QtdAEAMist = 0;  // biofuel part

    TRecQtdA8& operator+=(const TRecQtdA8& o)
    {
        QtdGasC += o.QtdGasC;
        QtdGasA += o.QtdGasA;
        QtdAEAMist += o.QtdAEAMist;
        return *this;
    }
};

// The blends of one section ("Q2"; from 08/2016 "Q21" and "Q22").
struct TRecSecaoA8 {
    double QtdEIMist = 0;
    TRecQtdA8 Entra, EntInterna, EntExterna;  // entries that are not returns
    TRecQtdA8 Transf, Congen, Outras;         // in-state exits by kind
    std::array<TRecQtdA8, QtdUF> SaiUF {};    // exits by state of destination, own state included
    std::array<TRecQtdA8, QtdUF> DevUF {};    // returned entries by state
    TRecQtdA8 Tercei, Tran02, Propri;         // net exits allocated to where the blend came from
    double Propor = 0;                        // percent of the net exits bought in the state or blended
    double SaiLiquida = 0;
    double QtdEFMist = 0;
};

// The values of quadro 1, named after the columns of TBA8Q1.
struct TQuadro1A8 {
    double QTDEI = 0, VLRMEDIOEI = 0, BCEI = 0, ALIQMEDEI = 0, VLRICMSEI = 0;
    double QTDENT = 0, BCENT = 0, ICMSENT = 0;
    double TOTQTDENT = 0, TOTBCENT = 0, TOTICMSENT = 0, VLRMEDPOND = 0, ALIQMEDPOND = 0;
    double QTDSAI = 0, QTDSAIMIST = 0, TOTQTDSAI = 0, QTDGANHO = 0, QTDPERDA = 0;
    double QTDEF = 0, VLRMEDEF = 0, BCEF = 0, ALIQMEDEF = 0, VLRICMSEF = 0;
};

// Exits of the pure product.
struct TRecQuadro6A8 {
    double Transf = 0, Congen = 0, Outras = 0;
    std::array<double, QtdUF> SaiUF {};
};

class TClaGerarA8 : public TGeradorAnexo {
public:
    enum { SecaoQ2, SecaoQ21, SecaoQ22 };

    explicit TClaGerarA8(TContextoGeracao& ctx);

    // Annex VIII of the run's month: B00 before 05/2023, AEA before 06/2023,
    // none when the month has no line of either pure product.
    void Execute();

    // The month's totals of a product ("B00" or "AEA"); true unless the
    // user cancelled the walk.
    bool GetTotais(const QString& produto);
    // Writes the product's instance from the totals and its next-month stocks.
    void Gravar(const QString& produto);

    bool Layout2016() const { return FLayout2016; }
    void SetLayout2016(bool layout) { FLayout2016 = layout; }
    const TQuadro1A8& Quadro1() const { return FQ1; }
    const TRecSecaoA8& Secao(int s) const { return FSecoes[size_t(s)]; }
    const TRecQuadro6A8& Quadro6() const { return FQ6; }
    const TListaDados& Fornecedores() const { return FDados; }

    // Average value of the reference tables for the product, month and state;
    // 0 when none.
    double GetVlrMedio(const QString& produto, const QString& mesAno, const QString& uf);
    // The rate, or 0 for an informant in AM, AP or RR.
    double AliqForaALC(double aliq) const;

private:
    void GravarQuadro1(const QString& produto);
    void GravarQuadro2(const TRecSecaoA8& s, const QString& nome);
    void GravarQuadro3(const TRecSecaoA8& s, const QString& nome, const QString& produto);
    void GravarQuadro4(const QString& produto);
    void GravarQuadro6();
    void GravarLinhaQuadro2(const QString& nome, const QString& uf, const QString& tipo, const QString& cnpj,
                            double qtdGasC, double qtdGasA, double qtdAEAMist);
    void GravarLinhaQuadro6(const QString& uf, const QString& tipo, double qtdAEA);
    void GravarEstoque(const QString& produto, double qtd, double vlrBCST, double aliqMedia, double vlrIcms);

    bool FLayout2016 = false;
    TQuadro1A8 FQ1;
    std::array<TRecSecaoA8, 3> FSecoes;
    TRecQuadro6A8 FQ6;
    TListaDados FDados;
};
