#pragma once
// One GNRE guide typed or changed: period of reference, dates of issue and
// due date, bank data, value, the substitute and the favoured state and the
// reference product. The period and the two states are checked on leaving;
// the caller reads the guide after OK.

#include "QNForm.h"

#include <QDate>

class QLineEdit;
class QPushButton;
class TCurrencyEdit;
class TRadioGroup;

struct TGuiaGNRE {
    QString MesAno;  // mmyyyy
    QDate Emissao, Vencimento;
    QString Banco, Agencia, Numero;
    double Valor = 0;
    QString UFSubst, UFFavor;
    int Produto = -1;  // "Produto Referência": GLGN, Demais Produtos, GPN
};

class TFormGnreMan : public TFormBase {
    Q_OBJECT
public:
    explicit TFormGnreMan(QWidget* parent = nullptr);

    void Define(const TGuiaGNRE& guia);
    TGuiaGNRE Guia() const;

    QLineEdit* MaskEditMesAno;
    QLineEdit* DateEditEmissao;
    QLineEdit* DateEditVencto;
    QLineEdit* EditBANCO;
    QLineEdit* EditAgencia;
    QLineEdit* EditNumero;
    TCurrencyEdit* CEValor;
    QLineEdit* EditUFSubst;
    QLineEdit* EditUFFavor;
    TRadioGroup* RadioGroupProdRef;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
};
