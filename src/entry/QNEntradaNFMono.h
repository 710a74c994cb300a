#pragma once
// Engines of the invoices of the monophasic ad rem regime: register 45 (TB45:
// diesel oils, biodiesel B100, gasolines and anhydrous ethanol, the quantity
// split into an A part and a B part) and register 47 (TB47: GLP/GLGN, the
// quantity split by proportions into GLP, national GLGN and imported GLGN).
// One row per invoice line, keyed by model, series, number, CNPJ, date and
// the 9-digit ANP product code. Both take the ad rem rate, checked against
// the dated rate table, the ICMS of each part, checked against the
// quantities, and, for entries, the percentages of the product by state of
// origin (TClaPercUF) written into DETALHE.
//
// TEntradaNFMono holds what the two share; TEntradaNF45 and TEntradaNF47 are
// its members. Every save ends the invoice with "Nota Fiscal gravada com
// sucesso."; a save whose key was changed after the look-up inserts.

#include "QNClaPercUF.h"
#include "QNClaTab.h"
#include "QNEntradaNF.h"

class TEntradaNFMono : public TEntradaNF {
public:
    ~TEntradaNFMono() override;

    void OK() override;
    void Localizar() override;
    // A click into the product field: the picker at once.
    void ClicaProduto();

    // Shows the product picker; its answer is in VarGlobal.SelecionouProduto,
    // .produto, .descricao and .unidade.
    std::function<void()> MostraSeletorProduto;
    // Opens the percentage editor on the table with a title and the sections
    // shown (national, imported); true after OK.
    std::function<bool(TClaPercUF& tabela, const QString& titulo, bool nacional, bool importado)> MostraPercUF;

    TBanda PanelProduto {this, "PanelProduto"};
    TCampoTexto EditProduto {this, "EditProduto", &PanelProduto, 9, true};
    TRotulo LabelDescProd {this, "LabelDescProd", &PanelProduto};
    TCampoNumero CEQtd {this, "CEQtd", &PanelProduto, 3, "##,#0.000"};
    TCampoNumero CEAliqAdRem {this, "CEAliqAdRem", &PanelProduto, 4, "##,#0.0000"};
    TCampoEscolha RadioGroupInfIcms {this, "RadioGroupInfIcms", nullptr, ItensInfIcms()};

    // The percentages by state of origin of the line on screen.
    TClaPercUF Percentuais;

    static QStringList ItensInfIcms();
    static QStringList ItensTipoFrete();

protected:
    TEntradaNFMono(TClaApiFDB* banco, TClaApiFDB* tabelas);

    TListaParams Chave() const override;
    TListaParams ChaveExclusao() const override { return Chave(); }
    void Limpa() override;
    void Carrega(const TDataSet& q) override;

    // Checks on leaving of the header bands and the product, in order.
    void SaidasComuns();
    // The product is one of the register's.
    virtual bool ProdutoDoRegistro(const QString& codigo) const = 0;
    // Rules of the product after a good code was left; limpa: the values of
    // the parts it disables set to 0 (not for a line just loaded).
    virtual void AplicaProduto(bool /*limpa*/) {}
    // The abbreviation of the product in the rate table.
    virtual QString SiglaAdRem() const = 0;
    // The description of the product for its caption; empty when unknown.
    virtual QString DescricaoProduto(const QString& codigo) const = 0;
    // OK after the common checks (period against date and ICMS choice passed):
    // the register's own checks, false after the refusal.
    virtual bool VerificaRegistro() = 0;
    // The register's columns besides the header, key and common ones.
    virtual TListaParams Valores() const = 0;
    virtual void CarregaValores(const TDataSet& q) = 0;
    virtual void ZeraValores() = 0;

    bool QtdValida();
    bool AliqValida();
    bool InfIcmsValida();
    // The ICMS typed against the calculated, within 0.03; false after the message.
    static bool ComparaIcms(double informado, double calculado);
    TClaApiFDB& Tabelas() const { return *FTabelas; }
    QDate Data() const;
    TClaTab FTab;

private:
    bool ProdutoValido();
    bool AposProduto();

    TClaApiFDB* FTabelas;
};

class TEntradaNF45 : public TEntradaNFMono {
public:
    explicit TEntradaNF45(TClaApiFDB* banco = nullptr, TClaApiFDB* tabelas = nullptr);

    TRotulo LabelA {this, "LabelA", &PanelProduto};
    TCampoNumero CEQtdA {this, "CEQtdA", &PanelProduto, 3, "##,#0.000"};
    TCampoNumero CEVlrIcmsA {this, "CEVlrIcmsA", &PanelProduto, 2, "##,#0.00"};
    TRotulo LabelB {this, "LabelB", &PanelProduto};
    TCampoNumero CEQtdB {this, "CEQtdB", &PanelProduto, 3, "##,#0.000"};
    TCampoNumero CEVlrIcmsB {this, "CEVlrIcmsB", &PanelProduto, 2, "##,#0.00"};
    TBotao ButtonPerc {this, "ButtonPerc", &PanelProduto};

    // The parts the product carries and whether its percentages by state
    // are required (by the product and the CFOP).
    bool bGetA = false, bGetB = false, bGetPerc = false;

    // "% por UF": the B part's percentages, both sections.
    void Perc();

    // The factor of the B part's ICMS: 0.3333 for diesel A, 0.6667 for
    // biodiesel B100, 1 otherwise.
    static double FatorB(const QString& produto);
    static bool IsEtanolAnidro(const QString& produto);
    // Part captions by the product's family; empty for another code.
    static QString RotuloA(const QString& produto);
    static QString RotuloB(const QString& produto);

protected:
    QString Tabela() const override { return QStringLiteral("TB45"); }
    bool ProdutoDoRegistro(const QString& codigo) const override;
    void AplicaProduto(bool limpa) override;
    QString SiglaAdRem() const override;
    QString DescricaoProduto(const QString& codigo) const override;
    bool VerificaRegistro() override;
    TListaParams Valores() const override;
    void CarregaValores(const TDataSet& q) override;
    void ZeraValores() override;

private:
    bool AposQtd();
    bool IcmsAValido();
    bool IcmsBValido();
};

class TEntradaNF47 : public TEntradaNFMono {
public:
    explicit TEntradaNF47(TClaApiFDB* banco = nullptr, TClaApiFDB* tabelas = nullptr);

    TCampoNumero CEPercGLP {this, "CEPercGLP", &PanelProduto, 4, "##,#0.0000"};
    TCampoNumero CEIcmsGLP {this, "CEIcmsGLP", &PanelProduto, 2, "##,#0.00"};
    TCampoNumero CEPercGLGNn {this, "CEPercGLGNn", &PanelProduto, 4, "##,#0.0000"};
    TCampoNumero CEIcmsGLGNn {this, "CEIcmsGLGNn", &PanelProduto, 2, "##,#0.00"};
    TBotao ButtonPercGLGNn {this, "ButtonPercGLGNn", &PanelProduto};
    TCampoNumero CEPercGLGNi {this, "CEPercGLGNi", &PanelProduto, 4, "##,#0.0000"};
    TCampoNumero CEIcmsGLGNi {this, "CEIcmsGLGNi", &PanelProduto, 2, "##,#0.00"};
    TBotao ButtonPercGLGNi {this, "ButtonPercGLGNi", &PanelProduto};

    // "% por UF" of the national and of the imported GLGN: for an entry with
    // the part's proportion above 0.
    void PercGLGNn();
    void PercGLGNi();

protected:
    QString Tabela() const override { return QStringLiteral("TB47"); }
    bool ProdutoDoRegistro(const QString& codigo) const override;
    QString SiglaAdRem() const override;
    QString DescricaoProduto(const QString& codigo) const override;
    bool VerificaRegistro() override;
    TListaParams Valores() const override;
    void CarregaValores(const TDataSet& q) override;
    void ZeraValores() override;

private:
    bool ProporcaoValida(const TCampoNumero& campo, const char* nome);
    bool IcmsValido(const TCampoNumero& proporcao, const TCampoNumero& icms);
};
