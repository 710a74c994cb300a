#pragma once
// Stock variation ("Variação do Estoque"), bound to TEntradaVarEstoque.
// Cancelar empties the window; Fechar closes it.

#include "QNEntradaVarEst.h"
#include "QNFormEntrada.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFormVariacaoEstoque : public TFormEntrada {
    Q_OBJECT
public:
    explicit TFormVariacaoEstoque(QWidget* parent = nullptr);
    ~TFormVariacaoEstoque() override;

    TEntradaVarEstoque& Motor() { return FMotor; }

    QComboBox* ComboBoxPR;
    QLineEdit* MaskEditMesAno;
    TCurrencyEdit* CEQTD;
    QComboBox* ComboBoxPerdaGanho;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QPushButton* ButtonFechar;

private:
    TEntradaVarEstoque FMotor;
};
