#pragma once
// Annex II-M: the interstate operations of one destination state and one
// fuel, per recipient (TBA2MQ1H and its lines TBA2MQ1D), with the
// recipient's subtotal, its client operations to deduct (TBA2MQ1OC) and its
// total, then the totals of the period.

#include "QNRelAnexoM.h"

class TClaViewA2M : public TViewAnexoM {
public:
    TClaViewA2M() : TViewAnexoM("TClaViewA2M") {}

    // The client operations of one counterpart, summed. Nested: the reply
    // reader of the services has a TRecOC of its own.
    struct TRecOC {
        QString CNPJ, IE, UF;
        QString Usado;  // "S" once a recipient took them
        double Qtd = 0, QtdA = 0, QtdB = 0, VlrIcmsA = 0, VlrIcmsB = 0, VlrIcmsRep = 0;
    };

protected:
    void Quadros() override;

private:
    void CarregaOC();
    void Cabecalho(const QString& cnpj, const QString& ie, const QString& uf);
    void Quadro1();

    QList<TRecOC> FOC;
};
