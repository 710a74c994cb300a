#pragma once
// Annex IV-M part A: the ad rem ICMS on the biofuel part of diesel B (B100)
// and of gasoline C (anhydrous ethanol) delivered to stations and final
// consumers, split among the states of origin of the biofuel. For DSL, GSL
// and GSP, one instance per pair (counterpart's state, destination state)
// of the month's qualifying register-45 lines, in the order of their first
// lines; each line becomes a TBA4MAQ1D row whose DETALHE holds one item of
// 13 fields per origin share read from annex VIII-M's quadro 2.2 (TBA8MQ22)
// of this run. Annex V-M part A totals those items.
//
// A DETALHE list longer than its column stops the run before the product's
// instances are written: an error box names the instance and the invoice,
// then the run's cancel flag is set, so nothing is copied. A cancel
// discards the instance under way.

#include "QNGeradorAnexo.h"

#include <QDate>

#include <memory>
#include <vector>

class TNotasMesM;

class TClaGerarA4MA : public TGeradorAnexo {
public:
    // One origin share of the biofuel (a TBA8MQ22 row); percentages.
    struct TRecProp {
        QString OrigemPR;  // "0" national, "1" imported
        QString UFOrig;
        double PropA = 0;  // the second month before
        double PropB = 0;  // the month before
    };
    // The detail of one origin share of one line.
    struct TRec {
        double PercUFOri = 0;
        QString OrigemPR, UFOrig;
        double PIUFOrig = 0, ICobUFOrig = 0, PDevUFOrig = 0, IDevUFOrig = 0;
        QString UfDest;
        double PIRepUFDest = 0, IRepUFDest = 0, PDevUFDest = 0, IDevUFDest = 0;
        double Diferenca = 0;
    };

    explicit TClaGerarA4MA(TContextoGeracao& ctx);
    ~TClaGerarA4MA() override;

    // The instances of DSL, then GSL, then GSP.
    void Execute();

    // The detail of a line: rate R, signed biofuel quantity Q, the half of
    // the month (issued on day 5 or before: the second month before), the
    // destination state.
    static std::vector<TRec> Detalhe(const std::vector<TRecProp>& proporcoes, double aliq, double qtdB,
                                     bool metadeA, const QString& destino);
    // The DETALHE text of a detail: "@"-separated items of 13 "|" fields.
    static QString DetalheTexto(const std::vector<TRec>& detalhe);

private:
    struct TLinha {
        QString CNPJ, IE, UF, NumNF, Modelo, Serie, CFOP;
        QDate DTEmissao;
        double Qtd = 0, QtdA = 0, QtdB = 0, AliqAdRem = 0, VlrIcmsA = 0, VlrIcmsB = 0;
        QString Detalhe;
    };
    struct TRecUF {
        QString UF, UFConsumo;
        std::vector<TLinha> Linhas;
    };

    void GerarProduto(const QString& produto, const QString& biocombustivel, const QStringList& codigos);
    void LerProporcoes(const QString& biocombustivel);
    void LerInstancias(const QStringList& codigos);
    void GravarInstancia(const QString& produto, const TRecUF& instancia);

    std::vector<TRecProp> FProporcoes;
    std::vector<TRecUF> FInstancias;
    std::unique_ptr<TNotasMesM> FNotasMes;  // without the run's copy
};
