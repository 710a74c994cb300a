#pragma once
// Annex IV: the month's purchases of pure biofuels (B00, AEA) from other
// states and the returns of such purchases, with the ICMS-ST base and value
// at the interstate rate. One instance per product and state of origin. The
// rate, base and ICMS-ST computed for each line are written back into the
// month's invoice store, where annex V reads them.

#include "QNGeradorAnexo.h"

#include <vector>

class TTabelaNF;

// How a register-40 line counts as a biofuel purchase from another state.
enum class TCompraBio { Nenhuma, Entrada, Devolucao };

// The line of VT40 is of the month, of the product group, from a state other
// than the informant's and abroad, with an entry CFOP (not a returned entry)
// or an exit-return CFOP. A line whose CFOP is not all digits is none.
class TSelecaoCompraBio {
public:
    TSelecaoCompraBio(const TTabelaNF& vt, const QString& mesAno, const QString& ufInformante);
    TCompraBio Classifica(int linha, const QString& produto) const;

private:
    const TTabelaNF& FVT;
    QString FMesAno, FUF;
    int FMes, FCFOP, FProduto, FUFLinha;
};

class TClaGerarA4 : public TGeradorAnexo {
public:
    explicit TClaGerarA4(TContextoGeracao& ctx);

    // B00 before 05/2023, then AEA before 06/2023.
    void Execute();
    void GerarProduto(const QString& produto);

private:
    struct TLinhaA4 {
        int Linha = 0;        // row of VT40
        double Sinal = 1;     // -1 for a returned purchase
        QString CNPJ, IE, UF; // sort key
    };
    void GerarInstancia(const QString& uf, const QString& produto);

    std::vector<TLinhaA4> FVT;
};
