#pragma once
// Annex X-M: for each destination state of the month's GPN exits (register
// 47), one instance listing every exit to it, and every sale returned from
// it (negative), each invoice split into items by part (P, N, I) and state
// of origin, with the ad rem ICMS of each item and the shares due to the
// state of origin and to the destination. The parts and the percentages by
// origin come from annex IX-M of the same run (TBA9MQ2, TBA9MQ32); without
// them the items carry zeros.
//
// Two layouts of the items: TClaGerarA10M (12 fields, months before
// 05/2025) and TClaGerarA10MV2 (14 fields, from 05/2025: other shares and
// the ICMS adjustment). An instance's header, detail and counterpart rows
// are committed together; a cancel discards the instance under way and
// writes no further one. An invoice whose items do not fit in DETALHE stops
// the run with a message, as a cancel.

#include "QNGeradorAnexo.h"
#include "QNUtilAnexos.h"

#include <memory>
#include <vector>

class TNotasMesM;
class TTabelaNF;

class TGeradorA10MBase : public TGeradorAnexo {
public:
    void Execute();

protected:
    TGeradorA10MBase(TContextoGeracao& ctx, bool v2);
    ~TGeradorA10MBase() override;

private:
    // A part and state of origin with its percentages of the two halves.
    struct TRecProp {
        QString Tipo, UF;
        double PropA = 0, PropB = 0;
    };
    // A line of the month's copy with what the passes by destination test.
    struct TLinha {
        int Linha = 0;
        int CFOP = 0;  // as a number
        QString UF, UFConsumo;  // trimmed
    };
    void LerProporcoes();
    void LerOrigens();
    void LerLinhas();
    void GerarDestino(const QString& destino);
    // The items of one invoice towards the destination.
    QString Detalhe(const QString& destino, const QString& cfop, const QString& categoria, int dia, double qtd,
                    double aliq);
    // PropUFOri and PropUFDes of an item.
    void Partilha(TItemA10M& item, const QString& categoria, const QString& cfop) const;

    bool FV2;
    int FTamanhoDetalhe;  // an invoice whose items do not fit stops the run
    // month proportions of P, N, I: the three-month mean, the second and
    // the first month before
    double FMediaTri[3] {}, FProp2[3] {}, FProp1[3] {};
    std::vector<TRecProp> FOrigens;
    std::unique_ptr<TNotasMesM> FNotasMes;  // without the run's copy
    const TTabelaNF* FVT47 = nullptr;
    std::vector<TLinha> FLinhas;
};

class TClaGerarA10M : public TGeradorA10MBase {
public:
    explicit TClaGerarA10M(TContextoGeracao& ctx) : TGeradorA10MBase(ctx, false) {}
};

class TClaGerarA10MV2 : public TGeradorA10MBase {
public:
    explicit TClaGerarA10MV2(TContextoGeracao& ctx) : TGeradorA10MBase(ctx, true) {}
};
