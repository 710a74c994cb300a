#pragma once
// One monthly product percentage by state of origin ("Percentual do Produto
// por UF de Origem"): period, product, closing-stock quantity and the
// percentages by state (through TFormPercUF). OK checks and replaces the row
// of the period and product; the caller reads the modal result.

#include "QNClaPercUF.h"
#include "QNForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TCurrencyEdit;

class TFormPRUF : public TFormBase {
    Q_OBJECT
public:
    explicit TFormPRUF(QWidget* parent = nullptr);

    // Change of a stored row: period and product locked, the stored row
    // read. False, and nothing set, when the product is not one of the list.
    bool DefineAlteracao(const QString& mesAno, const QString& produto, double qtd);
    // Reads the stored row of the period and product on screen.
    void RegToVar();

    QLineEdit* MaskEditMesAno;
    QComboBox* ComboBox;
    TCurrencyEdit* CEQtd;
    QPushButton* ButtonPercUF;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;

    TClaPercUF& Percentuais() { return FPerc; }
    QString MesAno() const;
    QString Produto() const;

    void ButtonPercUFClick();
    void ButtonOKClick();

private:
    bool PeriodoValido();

    TClaPercUF FPerc;
};
