#pragma once
// Annex IV-M part B: the interstate receipts of anhydrous ethanol (entries
// from another state that are not returns, of the three anhydrous ethanol
// codes of the ANP table), one instance per state of origin, in the order the states first appear among
// the month's register-45 lines. Each line is valued at an ad rem rate times
// the share of the ICMS to pass on (0.6667): the rate is the GSL weighted
// average that annex I-M wrote in this run when it is above 0, else the
// "EAC" rate of the reference tables in force on the line's issue date, else
// 0. The H rows of an instance list its own suppliers. Annex V-M part B sums
// the instances. A cancel discards the instance under way and writes no
// further one.

#include "QNGeradorAnexo.h"

#include <QDate>

#include <map>
#include <memory>
#include <vector>

class TNotasMesM;
class TTabelaNF;

class TClaGerarA4MB : public TGeradorAnexo {
public:
    explicit TClaGerarA4MB(TContextoGeracao& ctx);
    ~TClaGerarA4MB() override;

    void Execute();

    // The share of the ICMS to pass on: that decimal, not two thirds.
    static constexpr double PropIcms = 0.6667;

private:
    struct TRecUF {
        QString UF;  // state of origin, trimmed
        std::vector<int> Linhas;  // its qualifying lines in the month's copy
    };

    void GravarInstancia(const TTabelaNF& t, const TRecUF& uf);
    double AliquotaA1M();
    double AliquotaReferencia(const QDate& emissao);

    TConsultasPreparadas<TFBQuery> FTemp;  // the work database
    TConsultasPreparadas<TFBQuery> FGst;   // the reference tables
    std::map<QDate, double> FAliqRef;      // "EAC" rate by issue date, this run
    std::vector<TRecUF> FUFs;
    std::unique_ptr<TNotasMesM> FNotasMes;  // without the run's copy
};
