#pragma once
// Opening stocks by product ("Estoque por Produto"), bound to
// TEntradaEstoque. Localizar opens the pick list TFormSelEstoque; Cancelar
// closes the window.

#include "QNEntradaEstoque.h"
#include "QNFormEntrada.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFormEstoquePR : public TFormEntrada {
    Q_OBJECT
public:
    explicit TFormEstoquePR(QWidget* parent = nullptr);
    ~TFormEstoquePR() override;

    TEntradaEstoque& Motor() { return FMotor; }

    QLineEdit* MaskEditMesAno;
    QLineEdit* DTEstoque;
    QComboBox* ComboBoxPR;
    TCurrencyEdit* CEQTD;
    TCurrencyEdit* CEBCST;
    TCurrencyEdit* CEQTDTransf;
    TCurrencyEdit* CEAliqMedia;
    TCurrencyEdit* CEVlrIcms;
    QPushButton* ButtonOK;
    QPushButton* ButtonExcluir;
    QPushButton* ButtonLocalizar;
    QPushButton* ButtonCancelar;

private:
    TEntradaEstoque FMotor;
};
