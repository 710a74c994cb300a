#pragma once
// Second reader of the monophasic run: checks the opening stocks of the
// month (TBEST and its breakdown by supplier TBESTFO, both at
// GerarVar.DataIni), splits each into its fossil part A and biofuel part B
// with their ICMS into GerarVar.EstIni, and gathers the opening stock by
// supplier into GerarVar.RegEstFornec. Diesel adds its blended "BXD" rows,
// gasolines their "GSC" / "GCP" rows; GPN is all part A and has no
// breakdown by supplier.

#include <QDate>
#include <QString>

class TContextoGeracao;

class TClaGetEstM {
public:
    explicit TClaGetEstM(TContextoGeracao& ctx);

    // False after one box when a stock and its breakdown differ by more than
    // 0.05, or when a product without a split rule has movement and no
    // opening stock can be made for it. A stock without breakdown only gets
    // a box asking for it.
    bool Execute();

    // The code whose stock rows join a product's (DSL "BXD", GSL "GSC",
    // GSP "GCP"); empty for the others.
    static QString SegundoCodigo(const QString& produto);

private:
    struct TParte {
        double Q = 0, V = 0, A = 0, B = 0;
    };
    TParte LerParte(const QString& codigo);
    bool CalcularEstoque(int i);
    void LerFornecedores(const QString& produto);
    void SomarFornecedores(const QString& codigo);

    TContextoGeracao& FCtx;
    QDate FData;  // the opening-stock date
};
