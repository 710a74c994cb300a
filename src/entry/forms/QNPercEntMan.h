#pragma once
// One month's gas entries typed ("GLN - Percentual de Entradas"): period,
// quantity and the three shares. OK checks the period and the national and
// imported shares and writes the row itself (replacing the period's row).

#include "QNForm.h"
#include "QNGravaPercEnt.h"

class QLineEdit;
class QPushButton;
class TCurrencyEdit;

class TFormPercEntMan : public TFormBase {
    Q_OBJECT
public:
    explicit TFormPercEntMan(QWidget* parent = nullptr);

    // Fills the dialog from a row, with the period locked.
    void Define(const TPercEnt& p);

    QLineEdit* MaskEditMesAno;
    TCurrencyEdit* CEQtd;
    TCurrencyEdit* CEPercGLP;
    TCurrencyEdit* CEPercNac;
    TCurrencyEdit* CEPercImp;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;

    void ButtonOKClick();

private:
    bool PeriodoValido();
};
