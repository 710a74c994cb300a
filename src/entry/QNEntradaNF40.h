#pragma once
// Engine of the register-40 invoice form ("Demais Produtos"): one TBNF row per
// line (one product of one invoice). Besides the invoice header it holds the
// product band (product with its description, quantity, product value, pure
// quantity) and the ST values (the source of the values, ST base, ST ICMS),
// and the rules that enable them by product, CFOP and counterpart.
//
// States: a new invoice (every band usable); the next line of the same
// invoice (after OK saved a line that was not stored: key, CFOP, counterpart
// and carrier locked, the item number up); a stored line (found by Localizar
// or by the product typed: the key locked, Excluir enabled; OK updates it and
// starts a new invoice).
//
// The window sets MostraSeletorProduto and MostraLocalizar to its product
// picker and search grid.

#include "QNClaTab.h"
#include "QNEntradaNF.h"

class TEntradaNF40 : public TEntradaNF {
public:
    // banco: the informant's database, tabelas: the reference tables (nullptr:
    // those of ClaCon).
    explicit TEntradaNF40(TClaApiFDB* banco = nullptr, TClaApiFDB* tabelas = nullptr);
    ~TEntradaNF40() override;

    void Inicia() override;
    void OK() override;
    void Localizar() override;
    // A click into the product field: the picker at once.
    void ClicaProduto();

    // Shows the product picker; its answer is in VarGlobal.SelecionouProduto,
    // .produto, .descricao and .unidade.
    std::function<void()> MostraSeletorProduto;

    TBanda PanelProduto {this, "PanelProduto"};
    TRotulo LabelItemNF {this, "LabelItemNF", &PanelProduto};
    TCampoTexto EditProduto {this, "EditProduto", &PanelProduto, 5, true};
    TRotulo LabelDescProd {this, "LabelDescProd", &PanelProduto};
    TCampoNumero CEQtd {this, "CEQtd", &PanelProduto, 3, "##,#0.000", 500000000};
    TRotulo LabelVlrProd {this, "LabelVlrProd", &PanelProduto, "Valor Total do Produto"};
    TCampoNumero CEVlrProd {this, "CEVlrProd", &PanelProduto, 2, "##,#0.00"};
    TRotulo LabelQtdGasA {this, "LabelQtdGasA", &PanelProduto};
    TCampoNumero CEQtdGasA {this, "CEQtdGasA", &PanelProduto, 3, "##,#0.000"};

    TBanda PanelTotais {this, "PanelTotais"};
    TCampoEscolha RadioGroupTipoInf {this, "RadioGroupTipoInf", &PanelTotais,
                                     {QStringLiteral("Informações complementares"),
                                      QStringLiteral("Quadro Cálculo do Imposto"),
                                      QStringLiteral("Apurado pelo Informante")}};
    TRotulo LabelVlrBCST {this, "LabelVlrBCST", &PanelTotais, "Base de Cálculo ICMS-ST"};
    TCampoNumero CEVlrBCST {this, "CEVlrBCST", &PanelTotais, 2, "##,#0.00"};
    TRotulo LabelVlrIcmsST {this, "LabelVlrIcmsST", &PanelTotais, "Valor do ICMS (Próprio + ST)"};
    TCampoNumero CEVlrIcmsST {this, "CEVlrIcmsST", &PanelTotais, 2, "##,#0.00"};

    // Anhydrous ethanol and biodiesel (national and imported): no ST values.
    static bool IsAgente(const QString& produto);
    // The caption of the pure quantity of a product; empty when it has none.
    static QString RotuloQtdPura(const QString& produto);

protected:
    QString Tabela() const override { return QStringLiteral("TBNF"); }
    TListaParams Chave() const override;
    TListaParams ChaveExclusao() const override;
    void Carrega(const TDataSet& q) override;
    void Limpa() override;
    void AposCFOP() override;
    void AposForCli() override { RegraImportador(); }
    int IndiceTipoFrete(const QString& codigo) const override;

private:
    bool ProdutoValido();
    bool AposSairProduto();
    void CalculaQtdPura();
    bool Requerido(const TCampoNumero& campo, const char* texto);
    bool TipoInfValido();

    // The product's description from TBPRDPV into its caption; false when the
    // code is not there.
    bool DescreveProduto();
    // The ST fields enabled by product and CFOP; limpa: the values of the
    // fields it disables set to 0.
    void RegraST(bool limpa);
    void RegraProduto();
    void RegraImportador();
    void RegraInterestadual(bool soSemImportador);
    void HabilitaST(bool habilitado);
    void ZeraValores();
    bool IsImportador() const;
    void Grava();

    TClaApiFDB& FTabelas;
    TClaTab FTab;
    // The CFOP under which the values on screen were typed or loaded: leaving
    // the CFOP clears them only when it was changed.
    QString FCFOPDosValores;
};
