#pragma once
// Annex I: the month's stock movement of each ad-valorem product and the
// share of every supplier in the stock. For each product with movement (or
// an opening stock) one instance: the month's balance (quadro 1), the
// supplier table with proportions and closing stock per supplier (quadro 2),
// the entry lines with a tax-substitution base and their counterparts
// (quadro 3), the exits by state and, for the own state, by kind of
// recipient (quadro 4). The product's closing stocks go straight into the
// informant's database as the next month's opening stocks (TBEST, TBESTFO).
// While it walks the invoices it fills the per-state and per-kind exit
// tables of the work area, which annexes II and III read.

#include "QNGeradorAnexo.h"

#include <vector>

// One row of the supplier table of a product.
struct TLinhaFornecedor {
    QString CNPJ, IE, UF, TIPOICMS;
    double QTDEI = 0;      // opening stock of the supplier
    double QTDENT = 0;     // entries of the month
    double QTDENTTRA = 0;  // the part of the entries made with CFOP 1659 or 2659
    double TOTDISP = 0;    // QTDEI + QTDENT
    double PROPORCAO = 0;  // share in the total available, percent
    double QTDEF = 0;      // closing stock of the supplier, three decimals
};

// The supplier table, kept in the order CNPJ; IE; UF; TIPOICMS (texts by
// character codes; rows with equal keys in the order they came).
class TTabelaFornecedores {
public:
    std::vector<TLinhaFornecedor>& Linhas() { return FLinhas; }
    const std::vector<TLinhaFornecedor>& Linhas() const { return FLinhas; }
    void Clear() { FLinhas.clear(); }
    // Inserts the row at its place; returns it.
    TLinhaFornecedor& Insere(const TLinhaFornecedor& linha);
    // The first row, in order, whose fields begin with the given texts
    // (an empty text matches anything); nullptr when none.
    TLinhaFornecedor* Localiza(const QString& cnpj, const QString& ie, const QString& uf, const QString* tipoIcms);
    // TOTDISP and PROPORCAO of every row: shares of the total available,
    // capped at 100; the first row of the largest share truncated to six
    // decimals takes that share plus what the truncated shares lack of 100.
    void CalcularProporcoes();
    // One row per opening stock of the product by supplier (QTDEI).
    void Semeia(const std::vector<TRegEstFornec>& estoques, const QString& produto);
    // Drops the rows with nothing available.
    void RemoveVazias();
    // Removes the small suppliers: below 1 %; below 10 % when all their
    // entries were transfers; below 10 % without entries when part of the
    // opening stock came by transfer. Adds their opening stocks and entries
    // to ei and ent, for the largest remaining supplier.
    void RetiraPequenos(bool estoqueTransferido, double& ei, double& ent);
    // One row of the supplier quadro (TBA1Q2, TBA1MQ2) per supplier.
    void Grava(TGravadorQuadro& q, const QString& produto) const;

private:
    std::vector<TLinhaFornecedor> FLinhas;
};

class TClaGerarA1 : public TGeradorAnexo {
public:
    explicit TClaGerarA1(TContextoGeracao& ctx);

    // Annex I of every product of the month that qualifies.
    void Execute();

    // The steps, public for the tests of the balance and of the suppliers.
    void CalcularEstoques();
    void AcumularOperacoesClientes();
    void MontarFornecedores(const QString& produto, int i);
    void CalcularProporcoes();
    // One row per opening stock of the product by supplier (QTDEI).
    void Semeia(const std::vector<TRegEstFornec>& estoques, const QString& produto);
    // Drops the rows with nothing available.
    void RemoveVazias();
    // Removes the small suppliers: below 1 %; below 10 % when all their
    // entries were transfers; below 10 % without entries when part of the
    // opening stock came by transfer. Adds their opening stocks and entries
    // to ei and ent, for the largest remaining supplier.
    void RetiraPequenos(bool estoqueTransferido, double& ei, double& ent);
    void ApurarFornecedores(const QString& produto, int i);
    void GravarEstoqueFinal(const QString& produto, int i);
    void GravarQuadros(const QString& produto, int i);
    // The products annex I generates in a month: not GPN; GLP only before
    // 02/2022.
    static bool GeraProduto(const QString& produto, const QString& mesAno);

    const TTabelaFornecedores& Fornecedores() const { return FVTTemp; }

private:
    void GravarQuadro1(const QString& produto, int i);
    void GravarQuadro2(const QString& produto);
    void GravarQuadro3(const QString& produto);
    void GravarQuadro4(const QString& produto);
    void GravarLinhaQuadro4(const QString& produto, const QString& uf, const QString& tipo, double qtd,
                            double qtdGasA, double icmsDev);

    TTabelaFornecedores FVTTemp;
};
