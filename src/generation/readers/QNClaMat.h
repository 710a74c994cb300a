#pragma once
// Products with movement: before any annex is computed the run asks whether
// an opening stock of a product of the month's families is negative (then
// nothing is generated) and whether the month has any movement (otherwise
// only the no-movement annexes 0 can be generated). Both answers come from a
// small matrix of (product, family, movement table) entries built from
// GerarVar.ProdutosA and GerarVar.ProdutosM.

#include <QString>

#include <vector>

class TContextoGeracao;

struct TRecMatriz {
    QString Produto;
    QString TipoAnxo;  // family, "A" or "M"
    QString Tabela;    // the entry's movement table; empty when the product has none
    int FlagNF = 0;    // the table has a row of the month
    int FlagEst = 0;   // TBEST holds the product's opening-stock row
    int FlagOC = 0;    // TBOC has a row of the month
    int FlagOCPR = 0;  // TBOCPR has a row of the month
    double QtdEst = 0;  // QTD of the opening-stock row, 0 without one
};

class TClaMat {
public:
    explicit TClaMat(TContextoGeracao& ctx);

    // Builds the matrix: one entry per ad-valorem product with TBNF; when the
    // family is not empty, GPN twice more with TBNFGLN and TBNFGLPGLN; one
    // entry per monophasic product with its table (DSL, DSM, GSL, GSP, GSV
    // TB45; GPN TB47; any other none). Then fills the flags of each entry
    // for the month, the opening stock at GerarVar.DataIni. Database errors
    // reach the caller.
    void Execute(const QString& aMesAno);
    // Any flag set in any entry.
    bool ExisteMov() const;
    // The same for the first entry of the product and table; false without one.
    bool ExisteMov(const QString& aProduto, const QString& aTabela) const;
    // Shows the entries with a negative opening stock in an error box; true
    // when there is one.
    bool EstoqueNegativo() const;

    const std::vector<TRecMatriz>& Matriz() const { return FXMat; }

private:
    TContextoGeracao& FCtx;
    std::vector<TRecMatriz> FXMat;
};
