#pragma once
// Engine of the stock-variation form ("Variação do Estoque"): the month's
// stock loss or gain of a product group, one TBVAREST row per product and
// period. Choosing a product and typing a period shows the stored variation;
// OK repeats the field checks, saves by product and period and empties the
// form.

#include "QNEntrada.h"

class TClaApiFDB;

class TEntradaVarEstoque : public TEntrada {
public:
    explicit TEntradaVarEstoque(TClaApiFDB* banco = nullptr);

    void Inicia() { Limpa(); }
    void OK();
    void Cancelar() { Limpa(); }

    TCampoEscolha ComboBoxPR {this, "ComboBoxPR", nullptr};
    TCampoTexto MaskEditMesAno {this, "MaskEditMesAno", nullptr, 6, false, "99/9999;0;_"};
    TCampoNumero CEQTD {this, "CEQTD", nullptr, 3, "##,#0.000"};
    TCampoEscolha ComboBoxPerdaGanho {this, "ComboBoxPerdaGanho", nullptr,
                                      {QStringLiteral("Perda"), QStringLiteral("Ganho")}};
    TBotao ButtonOK {this, "ButtonOK"};
    TBotao ButtonCancelar {this, "ButtonCancelar"};
    TBotao ButtonFechar {this, "ButtonFechar"};

private:
    void Limpa();
    QString Produto() const { return ComboBoxPR.Escolhido().left(3); }
    TListaParams Chave() const;
    bool AposPeriodo();

    TClaApiFDB* FBanco;
};
