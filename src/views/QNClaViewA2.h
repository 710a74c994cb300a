#pragma once
// Annex II: the interstate invoices of one fuel towards one destination
// state. Quadro 1 lists the invoices per destinatário (TBA2Q2H, TBA2Q2D) with
// its totals less the client operations the destinatário reported
// (TBA2OPECLI), then the period totals; quadro 2 the same invoices with
// freight, destination and plates.

#include "QNRelAnexo.h"

class TClaViewA2 : public TViewAnexo {
protected:
    TDefViewAnexo Definicao() const override;
    void Quadros() override;

private:
    struct TRecOC {
        QString CNPJ, IE, UF;
        bool Usado = false;
        TTotaisRel Valores;
    };

    void CarregaOpeCli();
    void Quadro1();
    void TotaisDestinatario(const QString& cnpj, const QString& ie, const QString& uf);
    void Quadro2();

    QList<TRecOC> FOpeCli;
    TTotaisRel FDest, FSubTotal, FOC, FTotal;
};

// The destination of an invoice by its code: "1-Remessa para
// comercialização", "2-Transferência", "3-Remessa para consumo", else empty.
QString TextoDestinacao(const QString& codigo);
