#pragma once
// Annex IX-M: the movement of GLP and GLGN (national and imported) of a
// distributor. Quadro 1 the weighted average ad rem rate (TBA9MQ1), quadro
// 2 the shares of GLP, GLGNn and GLGNi in the entries, laid out by period
// (TBA9MQ2), quadros 3.1 and 3.2 the proportions by state of origin
// (QNClaViewA9MQ3), quadro 4 the receipts per supplier with their parts by
// state of origin (TBA9MQ4H, TBA9MQ4D), quadro 5 the exits by destination
// (TBA9MQ5).

#include "QNRelAnexoM.h"

// One item of a TBA9MQ4D DETALHE: Tipo "P", "N" or "I", the part's share,
// origin and state, the state's share, quantity, rate and ICMS.
struct TXRec {
    QString Tipo;
    double Proporcao = 0;
    QString OrigemPR, UFOrigem;
    double PercUFOri = 0, Qtd = 0, AliqAdRem = 0, VlrIcms = 0;
};
// The items of a DETALHE text; fields an item lacks read as empty and 0.
QList<TXRec> ItensDetalheA9M(const QString& detalhe);

class TClaViewA9M : public TViewAnexoM {
public:
    TClaViewA9M() : TViewAnexoM("TClaViewA9M") {}

protected:
    void Quadros() override;

private:
    void Quadro1();
    void Quadro2();
    void Quadro4();
    void Quadro5();
};
