#pragma once
// Annex IX-M: the month's account of GPN, the liquefied gas of the
// monophasic regime, followed in three parts: P (GLP), N (national GLGN)
// and I (imported GLGN). One instance per run (DIS or IMP informant):
//   quadro 1   the stock balance with the ad rem ICMS and its rates;
//   quadro 2   the shares of P, N and I in the entries of recent months,
//              laid out by period (up to 08/2023 the second to fourth
//              months before and their mean, 09/2023 the first month before
//              as well, later the month itself and the two before);
//   quadro 3.1 GLGN opening stock, entries, availability and closing stock
//              by state of origin, national and imported apart;
//   quadro 3.2 the percentages by state of origin of the two months before;
//   quadro 4   the entry invoices, each split into items by part and state
//              of origin, and their suppliers;
//   quadro 5   the exits by destination state, split by part.
// The GPN closing stock (TBEST) and the month's entry percentages
// (TBPERCENT, read by quadro 2 of the following months) go straight into
// the informant's database. Annex X-M reads quadros 2 and 3.2 back.
// A cancel discards the instance and writes neither TBEST nor TBPERCENT;
// so does an invoice whose items do not fit their column, which stops the
// run with a message.

#include "QNClaGetPercUF.h"
#include "QNGerarA9.h"
#include "QNTabelas.h"

#include <QDate>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TNotasMesM;

class TClaGerarA9M : public TGeradorAnexo {
public:
    // One entry invoice of quadro 4.
    struct TRecNF {
        QString CNPJ, IE, UF, NumNF, Modelo, Serie, CFOP;
        QDate DTEmissao;
        double Qtd = 0, PropP = 0, PropN = 0, PropI = 0, AliqAdRem = 0, VlrIcmsP = 0, VlrIcmsN = 0, VlrIcmsI = 0;
        QString Detalhe, DetalheRes;
    };

    explicit TClaGerarA9M(TContextoGeracao& ctx);
    ~TClaGerarA9M() override;

    void Execute(const QString& aProduto);

    // The DETALHE of an entry invoice in quadro 4: the "P" item when PropP is
    // above 0, then one item per origin item of its Detalhe, each
    // "part|percent|origin|state|state percent|quantity|rate|ICMS".
    static QString MontaDetalhe(const TRecNF& nf, TClaGetPercUF& perc);

private:
    struct TLinha47;
    struct TQuadro1 {
        double QtdEI = 0, AliqEI = 0, IcmsEI = 0, QtdEnt = 0, AliqEnt = 0, IcmsEnt = 0, QtdTotDis = 0, AliqTotDis = 0,
               IcmsTotDis = 0, AliqAdRem = 0, QtdSai = 0, QtdEntDev = 0, QtdSaiDev = 0, QtdPerda = 0, QtdGanho = 0,
               QtdEF = 0, AliqEF = 0, IcmsEF = 0;
    };
    struct TRecQ31 {
        double QtdEI = 0, QtdEnt = 0, QtdDisp = 0, Proporcao = 0, QtdEF = 0;
    };
    struct TRecQ32 {
        QString UF;
        double PropNacA = 0, PropImpA = 0, PropNacB = 0, PropImpB = 0;
    };
    struct TRecQ5 {
        QString UF;
        double Qtd = 0, PropP = 0, PropN = 0, PropI = 0, QtdP = 0, QtdN = 0, QtdI = 0;
    };

    // One pass over the month's register-47 lines; the cancel ends it when
    // testaCancelado. The lines are read on the first pass of a run.
    void Percorre(bool testaCancelado, const std::function<void(const TLinha47&)>& f);
    void LerLinhas();
    void Quadro1();
    void TotaisEntradas();
    void Quadro2();
    void Quadro31();
    void Quadro32();
    bool LerPercUF(const QString& mesAno, bool metadeA);
    void Quadro4();
    void Quadro5();
    void Gravar();
    void GravarInformante();

    QString FProduto;
    TClaGetPercUF FPerc;
    TQuadro1 FQ1;
    double FTotEnt = 0, FTotEntP = 0, FTotEntN = 0, FTotEntI = 0;
    std::array<TRegApuEntGPN, 5> FApu {};
    TMediaApuEntGPN FMedia;
    std::array<TRecQ31, QtdUF> FQ31N {}, FQ31I {};
    std::array<TRecQ32, QtdUF> FQ32 {};
    std::vector<TRecNF> FNotas;
    std::array<TRecQ5, QtdUF> FQ5 {};
    std::unique_ptr<TNotasMesM> FNotasMes;  // without the run's copy
    std::vector<TLinha47> FLinhas;
    bool FLidas = false;
};
