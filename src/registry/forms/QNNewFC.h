#pragma once
// Quick add (or change) of one client or supplier from another window; the
// row saved comes back as the pick in VarGlobal.SelRegForCli.

#include "QNBaseFC.h"

class QPushButton;

class TFormNewForCli : public TFormBaseForCli {
    Q_OBJECT
public:
    explicit TFormNewForCli(QWidget* parent = nullptr);
    ~TFormNewForCli() override;

    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormClose(TCloseAction& Action) override;

private:
    QString SaidaIE();
};
