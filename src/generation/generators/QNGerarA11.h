#pragma once
// Annexes XI (GLN) and XIa (GPN): for every annex X (Xa) instance of the run,
// one summary instance: issuer and recipient of the report (the informant
// and the refinery serving its state), the annex X detail rows totalled per
// counterpart, and the result: tax charged on the entry, tax due to the
// state of origin, the part to transfer, the ICMS due to the destination,
// what to transfer, to refund and to pay, less the GNRE guides already paid.

#include "QNGeradorAnexo.h"

#include <vector>

class TGeradorA11Base : public TGeradorAnexo {
public:
    void Execute();

protected:
    // gln: annex XI (from annexes IX and X); otherwise annex XIa (IXa and Xa)
    TGeradorA11Base(TContextoGeracao& ctx, bool gln);

private:
    struct TRecTotDest {
        QString CNPJ, IE, UF, Produto;
        double Qtd = 0, QtdP = 0, QtdN = 0, QtdI = 0, VlrOpeN = 0, VlrOpeI = 0;
        double BCN = 0, BCI = 0, BCP = 0, OriN = 0, OriI = 0, DesP = 0, DesN = 0, DesI = 0;
    };
    // quadro-2 rows of XIa written in the run: UF, QTD, ICMSDEVORI as stored
    struct TLinhaQ2 {
        QString UF;
        double Qtd = 0, Ori = 0;
    };
    void GravarQuadro12(const QString& uf);
    void GravarQuadroContrapartes(const QString& idAnexo10);
    void GravarResultado(const QString& uf);
    double GetGNRE(const QString& uf);

    bool FGLN;
    QString FProduto;
    TDateTime FPrimeiroDia = 0;
    // totals of the current instance's counterpart rows, as stored
    double FQ = 0, FOri = 0, FDes = 0;
    std::vector<TLinhaQ2> FLinhasQ2;
};

class TClaGerarA11 : public TGeradorA11Base {
public:
    explicit TClaGerarA11(TContextoGeracao& ctx) : TGeradorA11Base(ctx, true) {}
};

class TClaGerarA11A : public TGeradorA11Base {
public:
    explicit TClaGerarA11A(TContextoGeracao& ctx) : TGeradorA11Base(ctx, false) {}
};
