#pragma once
// "Enviar Anexos": the period and the kind of sending (normal or
// rectification); OK runs the transmission (QNEnvCTB).

#include "QNForm.h"

class QLineEdit;
class QPushButton;
class QStatusBar;
class TRadioGroup;

class TFormEnviarCTB : public TFormBase {
    Q_OBJECT
public:
    explicit TFormEnviarCTB(QWidget* parent = nullptr);

    QLineEdit* MaskEditMesAno;
    TRadioGroup* RadioGroupTipoEnvio;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    // The period as mmyyyy (the slash left out).
    QString MesAno() const;
    void ButtonOKClick();
    void ButtonCancelarClick();
};
