#pragma once
// Annex III-M: for each other state into which the informant sold
// monophasic fuel in the month and each supplier entry of annex I-M
// (supplier and ICMS type, with its share of each product), the supplier's
// share of the net interstate exits to the state (quadro 3.1) and of the
// client operations reported for it (quadro 3.2), with the ICMS charged in
// favour of the state of origin. One instance per pair with a line: the
// header, the two parties (quadros 1 and 2), the lines and the result
// (quadro 4: VLR41 the total to pass on, VLR42 to deduct and pass on,
// VLR43 to provision by the refinery).
//
// Products DSL, DSM, GSL, GSP and GSV, in that order. Reads annex I-M's
// supplier quadro (TBA1MQ2) from the work database and its per-state exits
// from GerarVar.MyRegSaiUF; runs after it. The informant's own state and
// "EX" get no instance.

#include "QNGeradorAnexo.h"

#include <array>
#include <vector>

struct TRegProd;

class TClaGerarA3M : public TGeradorAnexo {
public:
    explicit TClaGerarA3M(TContextoGeracao& ctx);

    // Every annex III-M instance of the run's month (GerarVar.MesAno).
    void Execute();

    // The products of the annex.
    static constexpr std::array<const char*, 5> Produtos = {"DSL", "DSM", "GSL", "GSP", "GSV"};

    // The net exits of a product to a state: exits less the client
    // operations to subtract and the returned sales.
    struct TLiquido {
        double Qtd = 0, QtdA = 0, QtdB = 0, IcmsA = 0, IcmsB = 0;
    };
    static TLiquido Liquido(const TRegProd& r);

    // Quadro 4 from VLR41, the supplier party's CNPJ, the supplier's and the
    // informant's categories.
    struct TQuadro4 {
        double VLR41 = 0, VLR42 = 0, VLR43 = 0;
    };
    static TQuadro4 Resultado(double vlr41, const QString& cnpjParte, const QString& catFornecedor,
                              const QString& catInformante);

private:
    struct TRecProp {
        double Proporcao = 0;  // 0 to 100
        double QtdEnt = 0;
        double QtdGasAEnt = 0;
    };
    // One supplier entry of annex I-M: supplier and ICMS type as stored.
    struct TRecForProp {
        QString Categoria, cnpj, ie, uf, TipoIcms;
        std::array<TRecProp, Produtos.size()> Prop;
    };
    // One line of quadro 3.
    struct TRecX {
        QString Quadro, CNPJ, Produto;
        double Proporcao = 0, Qtd = 0, QtdProp = 0, QtdA = 0, QtdB = 0, VlrIcmsA = 0, VlrIcmsB = 0, VlrIcmsRep = 0;
    };
    // One client operation of the month.
    struct TRecOC {
        QString CNPJ;
        double Qtd = 0, QtdA = 0, QtdB = 0, VlrIcmsA = 0, VlrIcmsB = 0, VlrIcmsRep = 0;
    };
    // The client operations of a destination state and product, in the
    // database's order; Tem when one of them has a quantity.
    struct TOperacoes {
        std::vector<TRecOC> Linhas;
        bool Tem = false;
    };

    void CarregarFornecedores();
    void CarregarOperacoesClientes();
    bool EscolherPartes(const TRecForProp& f);
    void GerarInstancia(int i, const TRecForProp& f);

    std::vector<TRecX> FX;
    std::vector<TRecForProp> AForProp;
    std::array<std::array<TOperacoes, Produtos.size()>, 28> FOC;  // by state and product
    QString FCatFor;
};
