#pragma once
// Annex III: the ICMS tax-substitution amounts of the informant's interstate
// exits for one destination state and one annex I supplier entry. For each
// pair with something to declare, one instance: the two parties of the
// transfer of tax (quadros 2-3), the informant's own exits to the state
// prorated by the supplier's share (quadro 1), the client operations the
// tax administration reported for the state, prorated the same way (quadro
// 2 of the rows), and the totals (quadro 5) that net the tax charged against
// the tax due and draw on the GNRE paid to the state. A state's GNRE balance
// left over at the end goes to the last instance that drew on it.
//
// Reads what annexes I, II and VIII left in the work database and in the
// month work area; runs after them.

#include "QNGeradorAnexo.h"

#include <array>
#include <optional>
#include <vector>

class TClaGerarA3 : public TGeradorAnexo {
public:
    explicit TClaGerarA3(TContextoGeracao& ctx);

    // Every annex III instance of the run's month (Ctx.GerarVar.MesAno).
    void Execute();

    // Quadro 5 values 53 to 55 from the charged (51) and due (52) totals:
    // when both have the same sign, the smaller in absolute value (52 on a
    // tie) is netted; otherwise all three are 0.
    struct TCompensacao {
        double V53 = 0, V54 = 0, V55 = 0;
    };
    static TCompensacao Compensa(double v51, double v52);
    // What an instance with this VLR55 draws on the state's GNRE balance
    // (VLR56); the balance goes down by it and the state remembers the
    // instance. Nothing is drawn on a negative VLR55.
    static double SacaGNRE(TRegGNREUF& gnre, const QString& id, double v55);
    // The rate of the informant's state for a product on the month's first
    // day; in 03/2015 in MG, the rate weighted by the GSL bases of annex I.
    double GetAliquota(const QString& produto);

private:
    // One pending row of quadro 1 or 2.
    struct TRecX {
        QString Quadro, cnpj, produto;
        double proporcao = 0, qtdtotal = 0, qtdprop = 0, qtdgasa = 0, vlrmed = 0, vlrbcst = 0, aliqicms = 0,
               vlricmscob = 0, vlricmsdev = 0, vlricmsbio = 0;
    };
    // One supplier entry of annex I and its share of each product.
    struct TRecForProp {
        QString cnpj, ie, uf, TipoIcms;
        std::array<double, 10> Proporcao {};
    };
    // One client operation of the month.
    struct TRecOC {
        QString CNPJ, UF, UFDest, Produto;
        double Qtd = 0, QtdGasA = 0, VlrMed = 0, AliqIcms = 0, VlrIcmsBio = 0, VlrIcmsDev = 0;
    };
    struct TRecBio {
        QString UF, TipoQuadro, Produto;
        double VlrIcms = 0;
    };

    void CarregarGNRE();
    void CarregarFornecedoresA3();
    void CarregarOperacoesClientes();
    void CarregarBiocombustiveis();
    bool TemSaidaUF(int p, int i, int j) const;
    bool TemOperacaoCliente(int p, int j) const;
    void GerarInstancia(int i, int j);
    void CalcularQuadro1(int p, int i, int j);
    void CalcularQuadro2(int p, int j);
    double GetAliquotaPonderada(double r);
    double GetIcmsBiocombustivel(const QString& bio, const QString& secao) const;
    void GravarQuadro23A3();
    void GravarQuadro4A3(const QString& quadro);
    void GravarQuadro5A3(const QString& id, int j);
    void DistribuirSaldoGNRE();
    void SetRefBaseFornecedor(int j);
    void SetForCliFornecedor(int j);
    QString Categoria(int j) const;
    double MedPond(const QString& produto) const;

    std::vector<TRecX> FX;
    std::vector<TRecForProp> AForProp;
    std::vector<TRecOC> FOC;
    std::vector<TRecBio> FBio;
    QString FCatFor;
    QString FUF;  // destination state of the instance being built
    bool FDesde082016 = false;
    // B (opening base of annex I's first instance), SB and SI (GSL entry
    // bases and ICMS-ST), read on first use
    std::optional<std::array<double, 3>> FBasesGSL;
};
