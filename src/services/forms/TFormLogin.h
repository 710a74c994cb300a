#pragma once
// The login dialog "Login / Senha" over TClaLogin: opens with the saved
// login, OK asks the server and closes with mrOk only when it accepted;
// otherwise the dialog stays for another try.

#include "QNForm.h"
#include "TClaLogin.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TFormLogin : public TFormBase {
    Q_OBJECT
public:
    explicit TFormLogin(QWidget* parent = nullptr);
    ~TFormLogin() override;

    QLineEdit* EditLogin;
    QLineEdit* EditSenha;
    QCheckBox* CheckBoxSalvarLogin;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;
    QStatusBar* StatusBar;

    void ButtonOKClick();
    void ButtonCancelarClick();

protected:
    void FormShow() override;

private:
    TClaLogin FLogin;
};

// Makes ExecutaLogin show this dialog (called once by the program at start-up).
void InstalaFormLogin();
