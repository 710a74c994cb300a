#pragma once
// Second reader of the ad-valorem run: checks and loads the opening stocks
// of the month (TBEST and its breakdown by supplier TBESTFO, both at
// GerarVar.DataIni) into GerarVar.EstIni and GerarVar.RegEstFornec. It
// refuses the month, after one box, when a stock and the sum of its
// breakdown differ by more than 0.05, when a product with movement has no
// stock row, or when a stocked product has no breakdown by supplier.

#include <QDate>
#include <QString>

class TClaApiFDB;
class TContextoGeracao;

// Compares a product's stock at a date (TBEST) with the sum of its
// breakdown by supplier (TBESTFO), in exact thousandths. A positive stock
// that differs by more than 0.05 shows "Produto: ... Valores divergentes
// em: ..." and answers false.
bool ConfereDistribuicaoFornecedores(TClaApiFDB& banco, const QString& produto, const QDate& data);

class TClaGetEstA {
public:
    explicit TClaGetEstA(TContextoGeracao& ctx);

    // True when the stocks are consistent and loaded; false after one box.
    bool Execute();

private:
    bool ConferirEstoques();
    bool LerEstoqueInicial(const QString& produto, int i);
    void SomarEstoqueFornecedor(const QString& origem, const QDate& data);

    TContextoGeracao& FCtx;
    QDate FData;  // the opening-stock date
};
