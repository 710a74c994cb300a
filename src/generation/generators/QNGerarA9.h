#pragma once
// Annexes IX (GLN: GLP of register 40 with the national and imported GLGN of
// register 41) and IXa (GPN: register 42, split into GLP, national and
// imported GLGN): the month's stock and price account of liquefied gas of a
// distributor. One instance per run: the stock balance with the weighted
// average base (quadro 1), the shares of each gas in the entries of the
// second to fourth months before (quadro 2), the entry invoices and their
// suppliers (quadro 3) and the exits per state split by the three-month
// shares (quadro 4). The closing stock and the month's entry percentages go
// straight into the informant's database (TBEST, TBPERCENT); the shares stay
// in GerarVar (PropP, PropN, PropI) for annexes X and Xa. A cancel writes
// neither the instance nor the two rows.

#include "QNGeradorAnexo.h"
#include "QNTabelas.h"

#include <array>

class TTabelaNF;

// The four quantities of one state.
struct TRecMovUF {
    double Ent = 0, EntDev = 0, Sai = 0, SaiDev = 0;
};
using TMovUF = std::array<TRecMovUF, QtdUF>;

// One month of the GPN entry shares (a TBPERCENT row), as quadro 2 of the
// GPN annexes lays it out.
struct TRegApuEntGPN {
    QString MesAno;  // empty: the entry holds no month
    double Qtd = 0, Qtdp = 0, Qtdn = 0, Qtdi = 0, PercP = 0, PercN = 0, PercI = 0;
    // The month's TBPERCENT row (none: all 0); the parts and their shares
    // only when its entries are above 0.
    void Ler(TFBQuery& q, const QString& mesAno);
    // The parts of qtd by the shares (when qtd is above 0).
    void Divide(double qtd);
    // MESANOk, QTDk, QTDkP, QTDkN, QTDkI, PROPkP, PROPkN, PROPkI of the row.
    void Grava(TGravadorQuadro& q, int k) const;
};

// Months of entry shares added up, and the mean shares of the sum.
struct TMediaApuEntGPN {
    double Qtd = 0, Qtdp = 0, Qtdn = 0, Qtdi = 0, MediaP = 0, MediaN = 0, MediaI = 0;
    void Soma(const TRegApuEntGPN& mes);
    // The means, when the entries add up to more than 0; they become the
    // shares of the run (GerarVar.PropP, PropN, PropI) that split the exits.
    void Medias(TGerarVar& g);
    // QTDTOT, QTDTOTP, QTDTOTN, QTDTOTI, MEDIATRIP, MEDIATRIN, MEDIATRII of the row.
    void Grava(TGravadorQuadro& q) const;
};

// What both gas generators share: the reading of one invoice row, the
// opening stock and variation, the three earlier months, the entry detail
// and the rows of the informant's database.
class TGeradorGas : public TGeradorAnexo {
protected:
    explicit TGeradorGas(TContextoGeracao& ctx);

    // The CFOP code of a row: the trimmed text when all digits, else 0.
    static int CodigoCFOP(const QString& cfop);
    // The state of a row: UFCONSUMO for 6667, the informant's for 5667, else UF.
    QString EstadoLinha(const TTabelaNF& vt, int linha, int codigo) const;
    // Adds q to the state's record (entries or exits and their returns).
    static void AcumulaUF(TMovUF& mov, const QString& uf, int codigo, double q);

    // Opening stock (QTD, VLRBCST at DataIni) and the month's loss or gain.
    void LerEstoque(const QString& produto);
    // m2, m3, m4: the second, third and fourth months before the month.
    void MesesAnteriores();

    // Entry invoices of the month (digits-only CFOP, an entry, not a returned
    // sale) into the detail table with their rates, suppliers into the H
    // table; the listed quantities of each part are summed into somas.
    void GravarQuadro3(const TTabelaNF& vt, const QString& tabelaD, const QString& tabelaH, const QString& produto,
                       const QStringList& partes, std::array<double, 3>& somas);
    // TBEST of the month's last day (QtdEF, BCEF) and TBPERCENT of the month
    // replaced (written only when the net entries are positive), in one
    // transaction; nothing after a cancel.
    void GravarInformante(const QString& produto, double entradas, const QStringList& colunas,
                          const std::array<double, 3>& somas);

    double QtdEI = 0, VlrMedEI = 0, BCEI = 0, QtdPerda = 0, QtdGanho = 0;
    double QtdEnt = 0, QtdEntDev = 0, BCEnt = 0, BCEntDev = 0, QtdSai = 0, QtdSaiDev = 0, BCSai = 0;
    double VlrMedPond = 0, QtdEF = 0, VlrMedEF = 0, BCEF = 0;
    std::array<QString, 3> Meses;  // m2, m3, m4
};

class TClaGerarA9 : public TGeradorGas {
public:
    explicit TClaGerarA9(TContextoGeracao& ctx);
    // Nothing from 02/2022 on.
    void Execute();

private:
    struct TRegApuEnt {
        double Qtd = 0, PerNac = 0, PerImp = 0, Qtdn = 0, Qtdi = 0;
    };
    void GetMovGLP();
    void GetQuadro1(const QString& produto);
    void GetQuadro2();
    void Gravar(const QString& produto);

    TMovUF FMovGLGN {}, FMovGLP {};
    double FGLGNEntN = 0, FGLGNEntI = 0, FGLGNBCEnt = 0, FGLGNBCEntDev = 0;
    double FGLPEnt = 0, FGLPEntDev = 0, FGLPSai = 0, FGLPSaiDev = 0, FGLPBCEnt = 0, FGLPBCEntDev = 0, FGLPBCSai = 0;
    std::array<TRegApuEnt, 3> FApu {};
    double FQtdTot = 0, FQtdTotn = 0, FQtdToti = 0, FMediaTrin = 0, FMediaTrii = 0;
};

class TClaGerarA9A : public TGeradorGas {
public:
    explicit TClaGerarA9A(TContextoGeracao& ctx);
    void Execute();

private:
    void GetQuadro1();
    void GetQuadro2();
    void Gravar();

    // QTD, QTDP, QTDN, QTDI by state
    std::array<TMovUF, 4> FMov {};
    double FVlrMedEnt = 0, FQtdTot = 0, FVlrMedTot = 0, FBCTot = 0;
    std::array<TRegApuEntGPN, 3> FApu {};
    TMediaApuEntGPN FMedia;
};
