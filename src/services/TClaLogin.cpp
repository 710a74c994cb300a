/*
 * Reads, checks and saves the servlet login of one informant database. The constructor reads the
 * saved row of TBLOGIN into LoginSalvo and SenhaSalva. Confirma checks the typed texts, runs the
 * AutenticaUsuario servlet and reads its status; only after the server accepts them are they kept
 * in VarGlobal and, when asked, saved by Salva. The password is kept in the per-user store under a
 * key built from the database file's name and the login. The login dialog lives in one
 * function-local static, swapped in by DefineDialogoLogin and run by ExecutaLogin.
 */
#include "TClaLogin.h"

#include "QNClaCon.h"
#include "QNCofreSenha.h"
#include "QNCripto.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNServlet.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TMyXML.h"

#include <QFileInfo>

namespace {

TDialogoLogin& Dialogo()
{
    // Empty until DefineDialogoLogin installs one, so ExecutaLogin answers false before then.
    static TDialogoLogin dialogo;
    return dialogo;
}

// Name of the saved password in the store: that of the database file that
// holds the saved login.
QString NomeNoCofre(TClaApiFDB& banco)
{
    QString nome = QFileInfo(banco.GetConnection()->Database()).completeBaseName();
    // Keeps ASCII letters and digits only: a database file "Minha Base.fdb" gives "Minha_Base",
    // and "x.v2.fdb" gives "x_v2".
    for (QChar& c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = u'_';
    return nome;
}

// The saved password belongs to this database and this login only.
QString ContextoNoCofre(TClaApiFDB& banco, const QString& login) { return NomeNoCofre(banco) + u'|' + login; }

} // namespace

TClaLogin::TClaLogin(TClaApiFDB* banco) : FBanco(banco ? banco : ClaCon->FPri)
{
    VarGlobal.Login.clear();
    VarGlobal.Senha.clear();
    LeSalvo();
}

void TClaLogin::LeSalvo()
{
    QString login, senha;
    try {
        TFBQuery q(FBanco->GetConnection());
        q.Open(QStringLiteral("SELECT LOGIN, PASSWORD FROM TBLOGIN"));
        if (q.Eof())
            return;
        const QString loginCifrado = q.FieldByName(QStringLiteral("LOGIN")).AsString();
        const QString senhaCifrada = q.FieldByName(QStringLiteral("PASSWORD")).AsString();
        q.Close();
        DescriptografaLogin(loginCifrado, login);
        // A row with a password in TBLOGIN is read from it; otherwise a non-empty login looks for
        // its password in the store, and a failed look-up returns before anything is kept, so both
        // texts stay empty.
        if (!senhaCifrada.isEmpty())
            DescriptografaLogin(senhaCifrada, senha);  // saved by an earlier version
        else if (!login.isEmpty() && !LeSenhaSalva(NomeNoCofre(*FBanco), ContextoNoCofre(*FBanco, login), senha))
            return;
    } catch (const Exception&) {
        return;  // both boxes stay empty for the user to type
    }
    LoginSalvo = login;
    SenhaSalva = senha;
}

TResultadoLogin TClaLogin::Confirma(const QString& login, const QString& senha, bool salvar)
{
    if (Trim(login).isEmpty()) {
        MsgInformacao(QStringLiteral("Login requerido"));
        return TResultadoLogin::LoginVazio;
    }
    if (senha.isEmpty()) {
        MsgInformacao(QStringLiteral("Senha requerida"));
        return TResultadoLogin::SenhaVazia;
    }
    TDadosServlet dados;
    dados.Login = login;
    dados.Senha = senha;
    const QString servlet = NomeServlet(TServlet::AutenticaUsuario);
    // A transfer failure or a status other than OK returns Recusado with nothing kept in VarGlobal
    // and nothing saved.
    if (!ExecutaServlet(servlet, ConsultaServlet(TServlet::AutenticaUsuario, dados)))
        return TResultadoLogin::Recusado;
    TMyXML xml;
    if (!xml.GetStatus(servlet))
        return TResultadoLogin::Recusado;
    VarGlobal.Login = login;
    VarGlobal.Senha = senha;
    if (salvar)
        Salva(login, senha);
    return TResultadoLogin::Autenticado;
}

void TClaLogin::Salva(const QString& login, const QString& senha)
{
    // The password first: when it cannot be kept, the earlier saved login stays.
    if (!GravaSenhaSalva(NomeNoCofre(*FBanco), ContextoNoCofre(*FBanco, login), senha)) {
        MsgInformacao(QStringLiteral("Não foi possível salvar a senha na pasta ") + GetPastaSenhas() +
                      QStringLiteral(".\rO login anterior continua salvo."));
        return;
    }
    try {
        QString loginCifrado;
        CriptografaLogin(login, loginCifrado);
        TFBTransacao tra(FBanco->GetConnection());
        tra.StartTransaction();
        TFBSQL sql(FBanco->GetConnection());
        sql.SetTransaction(&tra);
        // The delete and the insert run in one transaction so the table is left with only the new
        // row; PASSWORD is written empty so LeSalvo takes the password from the store.
        sql.Execute(QStringLiteral("DELETE FROM TBLOGIN"));
        sql.Execute(QStringLiteral("INSERT INTO TBLOGIN (LOGIN, PASSWORD) VALUES (:P01, :P02)"),
                    {{QStringLiteral("P01"), loginCifrado}, {QStringLiteral("P02"), QString()}});
        tra.Commit();
    } catch (const Exception& e) {
        // The password already written to the store stays there under the new login's key.
        MsgErro(QStringLiteral("Não foi possível salvar o login:\r") + e.Message());
    }
}

TDialogoLogin DefineDialogoLogin(TDialogoLogin dialogo)
{
    // The swap leaves the argument holding the previous dialog, which is what gets returned.
    std::swap(Dialogo(), dialogo);
    return dialogo;
}

bool ExecutaLogin()
{
    return ExecutaNaThreadDaInterface([] { return Dialogo() && Dialogo()(); });
}
