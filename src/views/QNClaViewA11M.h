#pragma once
// Annexes XI-M (TBA11MQ123) and XI-M-AJ (TBA11MAJQ12): one-page summaries of
// one row per instance: the recipient, then the ICMS due to the states of
// origin and destination (XI-M) or the ICMS passed on (XI-M-AJ). The row is
// read before the report: an instance without it shows nothing at all.

#include "QNRelAnexoM.h"

class TClaViewA11M : public TViewAnexoM {
public:
    TClaViewA11M() : TClaViewA11M("TClaViewA11M", QStringLiteral("TBA11MQ123")) {}
    // Nothing when the instance has no row; the report otherwise.
    void Execute();

protected:
    TClaViewA11M(const char* classe, const QString& tabela);
    void Quadros() override;
    virtual void Quadro2();

private:
    QString FTabela;
};

class TClaViewA11MAJ : public TClaViewA11M {
public:
    TClaViewA11MAJ() : TClaViewA11M("TClaViewA11MAJ", QStringLiteral("TBA11MAJQ12")) {}

protected:
    void Quadro2() override;
};
