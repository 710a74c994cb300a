// Contribuinte > Cadastramento QUARN WEB from the main window: the window
// opens on the open informant's stored registration and sends it to the
// local HTTPS server.

#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNForm.h"
#include "QNMaCTB.h"
#include "QNRecadCTB.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TFBComando.h"
#include "TInteracaoRoteiro.h"
#include "TMaskEdit.h"
#include "TRedeTeste.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The registration window opens modally. The test swaps the modal runner for a lambda that drives
// it, so the whole send runs inside acao->trigger().
TEST(JanelaPrincipalCadastramento, AbreComOCadastroSalvoEEnvia)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TRedeTeste rede;
    // Builds a canned answer with a JSON content type and the given body, so each endpoint below
    // needs only its body.
    const auto json = [](const QByteArray& corpo) {
        TCenario c;
        c.Cabecalhos = {{"Content-Type", "application/json"}};
        c.Corpo = corpo;
        return c;
    };
    // The send touches three paths: token, health check, then the registration post. Only the body
    // posted to the last one is checked at the end.
    rede.Servidor.Define("/realms/intranet/protocol/openid-connect/token", json(R"({"access_token":"tk"})"));
    rede.Servidor.Define("/actuator/health", json(R"({"status":"UP"})"));
    rede.Servidor.Define("/api/v1/recadastros/cadastractb", json(R"({"status":200})"));

    TMainFormCTB form;
    QAction* acao = form.AcaoMenu("Contribuinte/Cadastramento QUARN WEB");
    // ASSERT rather than EXPECT, because a wrong menu path would leave a null pointer for
    // trigger().
    ASSERT_NE(acao, nullptr);
    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "044858132";
    VarGlobal.Informante.UF = "AM";
    // The informant's CNPJ, IE and UF are set before AbrirInformante, and the action is checked
    // only after the informant is open.
    ASSERT_TRUE(form.AbrirInformante());
    ASSERT_TRUE(acao->isEnabled());
    TFBSQL sql(ClaCon->FPri->GetConnection());
    // The TBID row goes in before CarregaContribuinte so that the load sees it. Its category TRR
    // is what the posted body is later checked against.
    sql.Execute("INSERT INTO TBID (CNPJ, IE, UF, RAZSOCIAL, CATEGORIA) VALUES ('11222333000181', '044858132', 'AM', "
                "'POSTO RIO NEGRO', 'TRR')");
    CarregaContribuinte();
    // The stored registration and its contact are inserted directly, so the window has saved data
    // to open on, including the razão social it should show.
    sql.Execute("INSERT INTO TBRECADCTB (CNPJ, IE, UF, CATEGORIA, RAZSOCIAL, ENDERECO, NUMERO, MUNICIPIO, BAIRRO, CEP, "
                "FONE, EMAIL) VALUES ('11222333000181', '044858132', 'AM', 'TRR X', 'POSTO RIO NEGRO', 'AV BRASIL', "
                "'10', 'MANAUS', 'CENTRO', '69000000', '9233334444', 'posto@rio.com.br')");
    sql.Execute("INSERT INTO TBRECADCONT (CPF, NOME, EMAIL, CARGO, FONE) VALUES ('52998224725', 'ANA SILVA', "
                "'ana@rio.com.br', 'GERENTE', '9233334444')");
    // Forgets every message recorded so far, so the check of Textos() sees only the messages of
    // the send.
    roteiro.Limpa();

    QString razao;
    int resultado = -1;
    // Returns the previous runner for restoring afterwards. The lambda returns mrNone when the
    // dialog is not a TFormRecadCTB, so the failed EXPECT is reported without dereferencing null.
    const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) -> int {
        auto* f = dynamic_cast<TFormRecadCTB*>(&d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return mrNone;
        f->show();
        // The window must be exposed and active before its fields are read and its button clicked.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        razao = f->EditRazSocial->Texto();
        f->SpeedButtonCadastrar->click();
        // The modal result is saved for the check and also returned as the dialog's outcome.
        resultado = f->ModalResult();
        return resultado;
    });
    acao->trigger();
    // Restores the previous modal runner so that later tests are not driven by this lambda.
    DefineExecucaoModal(anterior);

    EXPECT_EQ(razao, "POSTO RIO NEGRO");
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(roteiro.Textos(), QStringList({"Cadastro realizado com sucesso!"}));
    // value(0) yields an empty request when nothing was posted, so startsWith fails with a message
    // instead of indexing an empty list.
    const QByteArray corpo = rede.Servidor.Requisicoes("/api/v1/recadastros/cadastractb").value(0).Corpo;
    EXPECT_TRUE(corpo.startsWith(R"({"tipoIdentificador":2,"idContribuinte":"11222333000181","inscricaoEstadual":"044858132")"))
        << corpo.constData();
    // the category field's text: TRR
    EXPECT_TRUE(corpo.contains(R"("categoria":1,)")) << corpo.constData();
    form.Fechar();
}
