#pragma once
// Annex V: the pure biofuels bought from other states (B00, AEA), related to
// the suppliers of the fuel they are blended into (DSL, GSL). For each state
// of origin and each annex I supplier entry of the blended fuel, an instance
// whose quadro 1 prorates the informant's purchases by the supplier's share
// and whose quadro 2 prorates the operations with the same biofuel and origin
// that others declared (TBOCPR); quadro 5 carries the instance's ICMS in one
// of two columns by the supplier's type and category. Reads the rates, bases
// and ICMS-ST that annex IV wrote into the month's invoice store.

#include "QNGeradorAnexo.h"

#include <vector>

class TClaGerarA5 : public TGeradorAnexo {
public:
    explicit TClaGerarA5(TContextoGeracao& ctx);

    // B00 before 05/2023, then AEA before 06/2023.
    void Execute();
    void GerarProduto(const QString& produto);

private:
    struct TRecY {
        QString CNPJ, IE, UF, Quadro, UFEmitente;
        double Proporcao = 0, QtdTotal = 0, QtdProp = 0, VlrBC = 0, AliqIcms = 0, VlrIcms = 0;
    };
    struct TRecFor {
        QString CNPJ, IE, UF;
        double QtdEnt = 0, VlrBC = 0, VlrIcms = 0;
    };
    struct TRecForPro {
        QString CNPJ, IE, UF, TipoIcms;
        double Proporcao = 0, TotDisp = 0;
    };

    void CarregarCompras(const QString& produto);
    void CarregarFornecedoresA5(const QString& produto);
    bool TemEntradaUF(const QString& uf) const;
    bool TemOperacaoPR(const QString& ufOrigem, const QString& ufEmitente, const QString& produto);
    bool TemOperacaoPRUF(const QString& ufOrigem, const QString& produto);
    void CalcularQuadro1A5(const QString& uf, double proporcao);
    void CalcularQuadro2A5(const QString& ufOrigem, const QString& ufEmitente, double proporcao,
                           const QString& produto);
    void LimparFY();
    // One instance from FY when it has rows: header, parties, quadros 1 and 2, quadro 5.
    void GravarInstancia(const QString& ufOrigem, const QString& ufDestino, const QString& produto, double vlr51,
                         double vlr52);
    void GravarQuadro23A5();
    void GravarQuadroY(const QString& quadro);
    // The supplier entry's party from the client/supplier list; empty when absent.
    void PreencheParte(TSelRegForCli& parte, const TRecForPro& k);

    std::vector<TRecY> FY;
    std::vector<TRecFor> FXFor;
    std::vector<TRecForPro> FXForPro;
};
