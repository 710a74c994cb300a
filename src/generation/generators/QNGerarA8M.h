#pragma once
// Annex VIII-M: the month's movement of a biofuel, biodiesel ("B00") or
// anhydrous ethanol ("AEA"), pure or blended into fuel, and its shares by
// state of origin. At most one instance per product: the balance of the
// biofuel part (quadro 1), the month's shares by state and origin (2.1:
// opening stock spread by the month before's percentages, entries by their
// own), the shares of the two months before (2.2), the entry invoices and
// their senders (3), the exits by destination state (4). The closing
// quantity goes straight into the informant's database as next month's
// opening stock.
//
// A cancel during a product writes neither its instance nor its closing
// stock: both would come from partial sums.

#include "QNClaGetPercUF.h"
#include "QNGeradorAnexo.h"
#include "QNTabelas.h"

#include <QDate>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TNotasMesM;

// The values of quadro 1, named after the columns of TBA8MQ1.
struct TQuadro1A8M {
    double QTDEI = 0, QTDENT = 0, QTDTOTDIS = 0, QTDENTDEV = 0, QTDTOTENT = 0, QTDSAI = 0, QTDSAIDEV = 0,
           QTDTOTSAI = 0, QTDPERDA = 0, QTDGANHO = 0, QTDEF = 0;
};

struct TRecQ21Data {
    double QtdEI = 0, QtdEnt = 0, QtdDisp = 0, Prop = 0, QtdEF = 0;
};

// One state of quadro 2.1, national and imported origin.
struct TRecQ21 {
    QString UF;
    TRecQ21Data Nac, Imp;
};

// One state of quadro 2.2: A the second month before, B the month before.
struct TRecQ22 {
    QString UF;
    double PropNacA = 0, PropImpA = 0, PropNacB = 0, PropImpB = 0;
};

// An entry invoice line of quadro 3.
struct TRecNF {
    QString CNPJ, IE, UF, NumNF, Modelo, Serie;
    QDate DTEmissao;
    QString CFOP, Quadro;  // "31" pure, "32" blended
    double Qtd = 0, QtdA = 0, QtdB = 0;
    QString Detalhe;
};

// The exits of quadro 4 to one state: pure (P) and blended (M).
struct TRecSai {
    QString UF;
    double PQtd = 0, PQtdA = 0, PQtdB = 0, MQtd = 0, MQtdA = 0, MQtdB = 0;
};

struct TCodigosA8M;

class TClaGerarA8M : public TGeradorAnexo {
public:
    explicit TClaGerarA8M(TContextoGeracao& ctx);
    ~TClaGerarA8M() override;

    // The instance of "B00" or "AEA" and its closing stock, when the product
    // has an opening stock, an entry or an exit in the month; always true.
    bool Execute(const QString& aProduto);

    // The steps, public for the tests (after SetProduto).
    void SetProduto(const QString& aProduto);
    // Quadro 1 and the lines of quadros 3 and 4.
    void GerarQ1();
    // Quadro 2.1: the entries by their own percentages, the opening stock by
    // the month before's (TBPRUF, else its stored quadro 2.1).
    void GerarQ21();
    // Quadro 2.2; true when the percentages of both months were found. A
    // month without them gets a box and stops the lookup.
    bool GerarQ22();

    const TQuadro1A8M& Quadro1() const { return FQ1; }
    const std::array<TRecQ21, QtdUF>& Quadro21() const { return FQ21; }
    const std::array<TRecQ22, QtdUF>& Quadro22() const { return FQ22; }
    const std::vector<TRecNF>& Quadro3() const { return FQ3; }
    const std::array<TRecSai, QtdUF>& Quadro4() const { return FQ4; }

private:
    void Zera();
    // The month's register-45 lines of the product's codes, each with its
    // CFOP as a number (0 when empty or not digits), until a cancel.
    void Percorre(const std::function<void(const TRecNF&, int)>& f);
    double EstoqueInicial();
    double EstoqueInicial(const QString& codigo);
    // Spreads q over the states of quadro 2.1 by an origin-percentage list.
    void Distribui(double q, const QString& detalhe, double TRecQ21Data::*campo);
    // The stored quadro 2.1 of a month for the product, each row given to f.
    template <class F>
    void LeQuadro21(const QString& mes, F f);
    bool Percentuais(const QString& mes, bool parteA);
    bool Gravar();

    QString FProduto;
    const TCodigosA8M* FCodigos = nullptr;
    TQuadro1A8M FQ1;
    bool FEntradas = false, FSaidas = false;
    std::array<TRecQ21, QtdUF> FQ21;
    std::array<TRecQ22, QtdUF> FQ22;
    std::vector<TRecNF> FQ3;
    std::array<TRecSai, QtdUF> FQ4;
    TClaGetPercUF FPerc;
    std::unique_ptr<TNotasMesM> FNotasMes;  // without the run's copy
};
