#pragma once
// Engines of the gas invoice forms whose quantity is split into parts:
// register 41 (GLN, product 22450, one TBNFGLN row per invoice: a national
// GLGN part and an imported one) and register 42 (GLP/GLN, products 22500 and
// 22501, one TBNFGLPGLN row per invoice line: a GLP part besides the two GLGN
// parts). Each part has its quantity, operation value, ICMS, ST base and ST
// ICMS. Every save ends the invoice; Excluir deletes every row of the invoice
// of that counterpart (model, series, number, CNPJ), whatever its date and
// product.
//
// TEntradaNFPartes holds what the two share; TEntradaNF41 and TEntradaNF42
// are its members, each with its table, key, split rule and row.

#include "QNEntradaNF.h"

class TEntradaNFPartes : public TEntradaNF {
public:
    void OK() override;
    void Localizar() override;

    TBanda PanelProduto {this, "PanelProduto"};
    TRotulo LabelItemNF {this, "LabelItemNF", &PanelProduto};
    TCampoNumero CEQtd {this, "CEQtd", &PanelProduto, 3, "##,#0.000"};
    TRotulo LabelQtdn {this, "LabelQtdn", &PanelProduto, "Quantidade GLGNn"};
    TCampoNumero CEQtdn {this, "CEQtdn", &PanelProduto, 3, "##,#0.000"};
    TCampoNumero CEVlrOpen {this, "CEVlrOpen", &PanelProduto, 2, "##,#0.00"};
    TCampoNumero CEVlrIcmsn {this, "CEVlrIcmsn", &PanelProduto, 2, "##,#0.00"};
    TRotulo LabelQtdi {this, "LabelQtdi", &PanelProduto, "Quantidade GLGNi"};
    TCampoNumero CEQtdi {this, "CEQtdi", &PanelProduto, 3, "##,#0.000"};
    TCampoNumero CEVlrOpei {this, "CEVlrOpei", &PanelProduto, 2, "##,#0.00"};
    TCampoNumero CEVlrIcmsi {this, "CEVlrIcmsi", &PanelProduto, 2, "##,#0.00"};

    TBanda PanelTotais {this, "PanelTotais"};
    TCampoEscolha RadioGroupTipoInf {this, "RadioGroupTipoInf", &PanelTotais, ItensTipoInf()};
    TCampoNumero CEVlrBCSTn {this, "CEVlrBCSTn", &PanelTotais, 2, "##,#0.00"};
    TCampoNumero CEVlrIcmsSTn {this, "CEVlrIcmsSTn", &PanelTotais, 2, "##,#0.00"};
    TCampoNumero CEVlrBCSTi {this, "CEVlrBCSTi", &PanelTotais, 2, "##,#0.00"};
    TCampoNumero CEVlrIcmsSTi {this, "CEVlrIcmsSTi", &PanelTotais, 2, "##,#0.00"};

    // The choices of the source of the ST values.
    static QStringList ItensTipoInf();

    // a exceeds b by more than the tolerance; an excess that equals it up to
    // the noise of binary fractions is within it.
    static bool Excede(double a, double b, double tolerancia);

protected:
    TEntradaNFPartes(TClaApiFDB* banco);

    void Limpa() override;
    void AposCFOP() override;
    int IndiceTipoFrete(const QString& codigo) const override { return codigo == QLatin1String("1") ? 0 : 1; }
    TListaParams ChaveExclusao() const override;
    // Model, series, number, CNPJ and date of the invoice on screen.
    TListaParams ChaveNota() const;
    void Carrega(const TDataSet& q) override;

    // The checks of OK after the period against the date: the parts and the
    // split. False after the refusal.
    virtual bool VerificaPartes() = 0;
    // Columns of the row besides the header and the key.
    virtual TListaParams Valores() const;
    // The number columns of the row and the fields that show them.
    virtual QList<std::pair<QString, TCampoNumero*>> Colunas() const;
    // After a stored line was loaded by Localizar.
    virtual void AposLocalizar() {}
    // The key of the row chosen in the search grid.
    virtual TListaParams ChaveEscolhida(const TKeyNF& k) const;
    // The CFOP's captions of the GLGN parts.
    void RotulosGLGN();

    // Checks on leaving in the order of the window; produto adds the
    // product's before the quantity.
    void SaidasPartes(const std::function<void()>& produto = {});

private:
    bool QtdValida();
    bool TipoInfValido();
};

// Register 41: GLN invoices (TBNFGLN), the invoice's key without the product.
class TEntradaNF41 : public TEntradaNFPartes {
public:
    explicit TEntradaNF41(TClaApiFDB* banco = nullptr);

protected:
    QString Tabela() const override { return QStringLiteral("TBNFGLN"); }
    TListaParams Chave() const override;
    bool VerificaPartes() override;
    TListaParams Valores() const override;
    TListaParams ChaveEscolhida(const TKeyNF& k) const override;
};

// Register 42: GLP/GLN invoices (TBNFGLPGLN), one line per product.
class TEntradaNF42 : public TEntradaNFPartes {
public:
    // tabelas: the reference tables (nullptr: ClaCon->FGST).
    explicit TEntradaNF42(TClaApiFDB* banco = nullptr, TClaApiFDB* tabelas = nullptr);

    TCampoTexto EditProduto {this, "EditProduto", &PanelProduto, 5, true};
    TRotulo LabelDescProd {this, "LabelDescProd", &PanelProduto};
    TCampoNumero CEVlrPartida {this, "CEVlrPartida", &PanelProduto, 2, "##,#0.00"};
    TCampoNumero CEQtdP {this, "CEQtdP", &PanelProduto, 3, "##,#0.000"};
    TCampoNumero CEVlrOpeP {this, "CEVlrOpeP", &PanelProduto, 2, "##,#0.00"};
    TCampoNumero CEVlrIcmsP {this, "CEVlrIcmsP", &PanelProduto, 2, "##,#0.00"};
    TCampoNumero CEVlrBCSTp {this, "CEVlrBCSTp", &PanelTotais, 2, "##,#0.00"};
    TCampoNumero CEVlrIcmsSTp {this, "CEVlrIcmsSTp", &PanelTotais, 2, "##,#0.00"};

protected:
    QString Tabela() const override { return QStringLiteral("TBNFGLPGLN"); }
    TListaParams Chave() const override;
    void Limpa() override;
    void Carrega(const TDataSet& q) override;
    bool VerificaPartes() override;
    void AposLocalizar() override;
    QList<std::pair<QString, TCampoNumero*>> Colunas() const override;

private:
    bool ProdutoValido();

    TClaApiFDB* FTabelas;
};
