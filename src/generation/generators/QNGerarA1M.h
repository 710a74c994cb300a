#pragma once
// Annex I-M: the month's stock movement of each monophasic product, each
// quantity split into its fossil part A and biofuel part B with their ICMS.
// For each product with movement (or an opening stock), except GPN, one
// instance: the month's balance (quadro 1), the supplier table with shares
// and closing stock per supplier (quadro 2), the entry lines and their
// counterparts (quadro 3), the exits by state (quadro 4). The product's
// closing stocks go straight into the informant's database (TBEST with the
// A part, TBESTFO). While it walks the invoices it fills the per-state and
// per-kind exit tables of the work area, which annexes II-M and III-M read.
// A cancel discards the product under way: no quadro, no closing stock.

#include "QNGerarA1.h"

#include <QHash>

#include <memory>
#include <vector>

class TNotasMesM;
class TTabelaNF;

class TClaGerarA1M : public TGeradorAnexo {
public:
    explicit TClaGerarA1M(TContextoGeracao& ctx);
    ~TClaGerarA1M() override;

    void Execute();

    // The steps, public for the tests.
    void CalcularEstoques();
    void AcumularOperacoesClientes();
    void MontarFornecedores(const QString& produto);
    void ApurarFornecedores(const QString& produto, int i);
    const TTabelaFornecedores& Fornecedores() const { return FVTTemp; }

private:
    void LerPerdaGanho(const QString& codigo, double& perda, double& perdaA, double& perdaB, double& ganho,
                       double& ganhoA, double& ganhoB);
    void GravarQuadros(const QString& produto, int i);
    void GravarQuadro3(const QString& produto);
    void GravarQuadro4(const QString& produto);
    void GravarEstoqueFinal(const QString& produto, int i);
    // The month's register-45 lines and, by product group, the rows of the
    // run's month, in their order.
    const TTabelaNF& VT45();
    const std::vector<int>& LinhasProduto(const QString& produto);
    void Esquece();

    TTabelaFornecedores FVTTemp;
    std::unique_ptr<TNotasMesM> FNotasMes;  // without the run's copy
    QHash<QString, std::vector<int>> FLinhasProduto;
    bool FSeparadas = false;
};
