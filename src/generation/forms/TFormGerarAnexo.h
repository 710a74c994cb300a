#pragma once
// Window of the annex generation: the month and OK, which runs the
// generation (QNGeracao) with its step texts on the status bar. The run
// works off the interface thread while the window waits, its buttons
// disabled; it cannot be closed until the run ends.

#include "QNForm.h"

class QLineEdit;
class QPushButton;
class QStatusBar;

class TFormGerarAnexo : public TFormBase {
    Q_OBJECT
public:
    explicit TFormGerarAnexo(QWidget* parent = nullptr);

    QLineEdit* MaskEditMesAno;
    QPushButton* ButtonOK;
    QPushButton* ButtonFechar;
    QStatusBar* StatusBar;

    // The month as mmyyyy (the slash left out).
    QString MesAno() const;
    void ButtonOKClick();
    void ButtonFecharClick();

protected:
    void FormCloseQuery(bool& CanClose) override;

private:
    bool FRodando = false;
};
