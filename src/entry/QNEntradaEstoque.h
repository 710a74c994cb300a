#pragma once
// Engine of the opening-stock form ("Estoque por Produto"): one TBEST row per
// product group and stock date. The stock typed for a period is the stock at
// the last day of the month before it. The product list follows the period:
// the 18 product groups before 05/2023, the 14 groups of the monophasic
// regime from then on. OK saves by product and date (update or insert) and
// empties the form; Excluir deletes the stock together with its split by
// supplier (TBESTFO), in one transaction.

#include "QNEntrada.h"
#include <QDate>

class TClaApiFDB;

enum TTipoEst { pIgnorado, pNormal, pMono1, pMono2 };

// The product list of a period (mmyyyy): pNormal before 05/2023, pMono1 from then on.
TTipoEst TipoEstDoPeriodo(const QString& mesAno);
// The items of the list: code, a blank and description.
QStringList ProdutosEstoque(TTipoEst tipo);
// The stock date of a period: the last day of the month before it; no date
// for a text that is no period.
QDate DataDoEstoque(const QString& mesAno);
// Deletes a stock and its split by supplier in one transaction; false after
// the "Erro DSQL: " box.
bool ExcluiEstoque(TClaApiFDB& banco, const QString& produto, const QDate& data);
// The items of the product filters: "Todos", then the 18 groups.
QStringList FiltroProdutosEstoque();

// One TBEST row.
struct TLinhaEstoque {
    QString Produto;
    QDate Data;
    double Qtd = 0, VlrBCST = 0, QtdTransf = 0, AliqMedia = 0, VlrIcms = 0;
};

class TEntradaEstoque : public TEntrada {
public:
    // banco: the informant's database (nullptr: ClaCon->FPri).
    explicit TEntradaEstoque(TClaApiFDB* banco = nullptr);

    void Inicia() { Limpa(); }
    void OK();
    void Excluir();
    void Localizar();

    // Shows the pick list; true with the chosen row.
    std::function<bool(TLinhaEstoque& escolhida)> MostraLocalizar;

    TTipoEst TipoEst = pIgnorado;

    TCampoTexto MaskEditMesAno {this, "MaskEditMesAno", nullptr, 6, false, "99/9999;0;_"};
    TCampoTexto DTEstoque {this, "DTEstoque", nullptr, 10};
    TCampoEscolha ComboBoxPR {this, "ComboBoxPR", nullptr};
    TCampoNumero CEQTD {this, "CEQTD", nullptr, 3, "#,##0.000"};
    TRotulo LabelBCST {this, "LabelBCST", nullptr, "Valor BC-ST"};
    TCampoNumero CEBCST {this, "CEBCST", nullptr, 2, "##,#0.00"};
    TRotulo LabelQTDTransf {this, "LabelQTDTransf", nullptr, "Quantidade em Estoque proveniente de Tranferência"};
    TCampoNumero CEQTDTransf {this, "CEQTDTransf", nullptr, 3, "#,##0.000"};
    TRotulo LabelAliqMedia {this, "LabelAliqMedia", nullptr, "Alíquota Média"};
    TCampoNumero CEAliqMedia {this, "CEAliqMedia", nullptr, 2, "##,#0.00"};
    TRotulo LabelVlrIcms {this, "LabelVlrIcms", nullptr, "Valor ICMS"};
    TCampoNumero CEVlrIcms {this, "CEVlrIcms", nullptr, 2, "##,#0.00"};

    TBotao ButtonOK {this, "ButtonOK"};
    TBotao ButtonExcluir {this, "ButtonExcluir"};
    TBotao ButtonLocalizar {this, "ButtonLocalizar"};
    TBotao ButtonCancelar {this, "ButtonCancelar"};

    // The code of the product chosen: its first three characters.
    QString Produto() const;

private:
    void Limpa();
    bool AposPeriodo();
    void DefineLista(const QString& mesAno);
    bool ProdutoValido();
    bool AposProduto();
    // The fields usable for the product; zera: the rule's values set to 0.
    void HabilitaPorProduto(bool zera);
    void Habilita(bool transf, bool aliq, bool icms);

    TClaApiFDB* FBanco;
};
