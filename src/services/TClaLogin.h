#pragma once
// The servlet login: the saved login of the open informant, the check of
// what the user typed against the server ("AutenticaUsuario") and the save.
// The dialog (TFormLogin) is a view over this class; a job without windows
// reaches the installed dialog through ExecutaLogin.
//
// Saved login: TBLOGIN of the informant's database keeps the login name,
// enciphered (CriptografaLogin). The password goes to the per-user store
// (QNCofreSenha), never to TBLOGIN; a row saved by earlier versions, with the
// enciphered password in TBLOGIN.PASSWORD, is still read.

#include <QString>

#include <functional>

class TClaApiFDB;

enum class TResultadoLogin {
    Autenticado,  // VarGlobal.Login and VarGlobal.Senha hold what was typed
    LoginVazio,   // "Login requerido" shown
    SenhaVazia,   // "Senha requerida" shown
    Recusado,     // transfer failed or status not "OK": the reason was shown
};

class TClaLogin {
public:
    // Empties VarGlobal.Login and VarGlobal.Senha and reads the saved login
    // of the informant database (ClaCon->FPri when none is given). A saved
    // value that cannot be read leaves both texts empty, without a message.
    explicit TClaLogin(TClaApiFDB* banco = nullptr);

    QString LoginSalvo;
    QString SenhaSalva;

    // The OK button: checks the texts, asks the server with their trimmed
    // values and, when it accepts them, keeps them as typed in VarGlobal and,
    // with salvar, saves them in place of the earlier saved login.
    TResultadoLogin Confirma(const QString& login, const QString& senha, bool salvar);

private:
    void LeSalvo();
    void Salva(const QString& login, const QString& senha);

    TClaApiFDB* FBanco;
};

// The login dialog as the core sees it: true when the user was authenticated.
using TDialogoLogin = std::function<bool()>;
// Installs the dialog (the program's window, or a test's stand-in) and
// returns the previous one.
TDialogoLogin DefineDialogoLogin(TDialogoLogin dialogo);
// Runs the installed dialog, on the interface thread whatever the calling
// thread; false when none is installed.
bool ExecutaLogin();
