// Tabelas > Atualizar Tabelas from the main window against the local HTTPS
// server: the login dialog, the package, the server date shown by the consult
// windows, and the reference tables in use afterwards.

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNConsTabela.h"
#include "QNForm.h"
#include "QNMaCTB.h"
#include "QNProcArquivos.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TFormLogin.h"
#include "TInteracaoRoteiro.h"
#include "TRedeTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The common path prefix of the three server routes defined below.
const QString Servlet = QStringLiteral("/quarn/servlet/");

// Row count of the table through COUNT(*), narrowed to int.
int Conta(TClaApiFDB& db, const QString& tabela)
{
    TFBQuery q(db.GetConnection());
    q.Open("SELECT COUNT(*) FROM " + tabela);
    return int(q.Fields(0).AsLargeInt());
}

} // namespace

TEST(JanelaPrincipalTabelas, AtualizarTabelasPeloMenu)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TRedeTeste rede;
    ASSERT_TRUE(CriaBancoGST(TClaPath::GetFileNameBcoGST()));
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(TClaPath::GetFileNameBcoGST()));

    // The package is built with the external zip tool: -j drops directory paths, -q is quiet, and
    // -P sets the password from GetSenhaPacote. The tool must be on PATH.
    const QString pacote = arvore.Raiz() + "pacote.zip";
    QProcess zip;
    zip.start("zip", {"-j", "-q", "-P", GetSenhaPacote(), pacote, Fixture("services/pacote/tbaliquota.txt")});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TCenario download;
    download.Corpo = f.readAll();
    rede.Servidor.Define(Servlet + "DownloadControle", download);
    rede.Servidor.Define(Servlet + "AutenticaUsuario", TCenario::Xml(Retorno("<status>OK</status>")));
    rede.Servidor.Define(Servlet + "ConsultaData",
                         TCenario::Xml(Retorno("<status>OK</status><data_hora>05/03/2024 10:11:12</data_hora>")));

    InstalaFormLogin();  // as the program does at start-up
    QStringList abertas;
    QString status;
    // Each modal dialog is recorded by title. The login is filled and confirmed. A consult window
    // has its status text captured and is then rejected. The previous hook is kept so it can be
    // restored.
    const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) -> int {
        abertas << d.windowTitle();
        if (auto* login = dynamic_cast<TFormLogin*>(&d)) {
            login->show();
            login->EditLogin->setText("usuario");
            login->EditSenha->setText("s3nha");
            login->ButtonOKClick();
            return login->result();
        }
        if (auto* cons = dynamic_cast<TFormConsBase*>(&d))
            status = cons->TextoStatus();
        return int(QDialog::Rejected);
    });

    TMainFormCTB form;
    QAction* acao = form.AcaoMenu("Tabelas/Atualizar Tabelas");
    ASSERT_NE(acao, nullptr);
    // The action is disabled until an informant is opened.
    EXPECT_FALSE(acao->isEnabled());  // no informant open
    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "044858132";
    VarGlobal.Informante.UF = "AM";
    ASSERT_TRUE(form.AbrirInformante());
    ASSERT_TRUE(acao->isEnabled());
    // Cleared so that only the messages of the update are compared below.
    roteiro.Limpa();

    acao->trigger();
    EXPECT_EQ(abertas, QStringList{"Login / Senha"});
    EXPECT_EQ(roteiro.Textos(), QStringList{"Tabelas atualizadas com sucesso."});
    // One request for each route: authentication, download and date consult.
    EXPECT_EQ(rede.Servidor.Requisicoes().size(), 3);
    // the connection is back, on the new tables
    EXPECT_TRUE(ClaCon->FGST->IsConnected());
    // Two rows come from the package's aliquot file, and TBPRDPV is expected to be empty
    // afterwards.
    EXPECT_EQ(Conta(*ClaCon->FGST, "TBALIQUOTA"), 2);
    EXPECT_EQ(Conta(*ClaCon->FGST, "TBPRDPV"), 0);

    form.AcaoMenu("Tabelas/Alíquota Interna")->trigger();
    EXPECT_EQ(status, "Tabelas atualizadas em 05/03/2024");

    // The hooks are restored so later tests do not inherit this modal handler or login setting.
    DefineExecucaoModal(anterior);
    DefineDialogoLogin({});
    form.Fechar();
    ClaCon->FGST->Close();
}
