// The transmission road from the main window against the local HTTPS
// server: Anexos > Gerar leaves the month's archive, Anexos > Enviar (login,
// deadline, post) stores and prints the receipt and removes the archive and
// the receipt file, Anexos > Recibos lists the receipt and prints it again.

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNContextoGeracao.h"
#include "QNEtapasGeracao.h"
#include "QNForm.h"
#include "QNID.h"
#include "QNMaCTB.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TCapturaRelatorios.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TDBGrid.h"
#include "TFBQuery.h"
#include "TFormEnviarCTB.h"
#include "TFormGerarAnexo.h"
#include "TFormLogin.h"
#include "TFormRecibosCTB.h"
#include "TInteracaoRoteiro.h"
#include "TPacoteMes.h"
#include "TRadioGroup.h"
#include "TRedeTeste.h"
#include "TesteSQL.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Prefix shared by the three servlet paths the send calls.
const QString Servlet = QStringLiteral("/quarn/servlet/");

// Stands in for the generation's server step. It gives the context a server date of 10/04/2023
// 09:00:00 and leaves the reference tables as they are. Because it makes no request, generating
// needs no login.
struct TServidorLocal : IEtapasServidor {
    bool ReceberOperacoesClientes(TContextoGeracao& ctx) override
    {
        ctx.DTServidor = EncodeDate(2023, 4, 10);
        ctx.HoraServidor = "09:00:00";
        return true;
    }
    bool ImportaTabelas(TContextoGeracao&) override { return true; }
};

} // namespace

TEST(EstradaEnvio, GerarEnviarEConsultarORecibo)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TRedeTeste rede;
    TCapturaRelatorios relatorios;
    // Month 032023 gets a TBPRAZOS row in the reference-table database, so the send's deadline
    // step finds the month.
    ASSERT_TRUE(CriaBancoGST(TClaPath::GetFileNameBcoGST()));
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(TClaPath::GetFileNameBcoGST()));
    ExecutaSQL(*ClaCon->FGST, "INSERT INTO TBPRAZOS (MESANO, CTB1DIA, CTB2DIA) VALUES ('032023', '10 11', '10 11')");
    // The login, the server time and the post each answer OK. The protocol 2023777 and the time
    // 10:11:20 from ContribEnvio are what the stored receipt must carry, not the 10:11:12 of
    // ConsultaData.
    rede.Servidor.Define(Servlet + "AutenticaUsuario", TCenario::Xml(Retorno("<status>OK</status>")));
    rede.Servidor.Define(Servlet + "ConsultaData",
                         TCenario::Xml(Retorno("<status>OK</status><data_hora>10/04/2023 10:11:12</data_hora>")));
    rede.Servidor.Define(Servlet + "ContribEnvio",
                         TCenario::Xml(Retorno("<status>OK</status><protocolo>2023777</protocolo>"
                                               "<data_hora>10/04/2023 10:11:20</data_hora>")));
    // Routes the login dialog through the modal runner, which is why "Login / Senha" appears among
    // the opened titles.
    InstalaFormLogin();
    // Only the server slot is replaced; the other three stay empty. The previous steps are
    // returned and restored at the end.
    const TEtapasGeracao etapas = DefineEtapasGeracao({std::make_shared<TServidorLocal>(), {}, {}, {}});

    QStringList abertas, listados;
    // Records each dialog's title in order, fills it and presses OK, then returns whatever result
    // the dialog set.
    const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) -> int {
        abertas << d.windowTitle();
        if (auto* f = dynamic_cast<TFormIDCont*>(&d)) {
            f->show();
            f->EditCNPJ->setText("11222333000181");
            f->EditUF->setText("AM");
            f->EditIE->setText("044858132");
            f->EditRazSocial->setText("POSTO RIO NEGRO");
            f->EditEndereco->setText("AV BRASIL 10");
            f->EditBairro->setText("CENTRO");
            f->EditCep->setText("69000000");
            f->EditMunicipio->setText("MANAUS");
            f->EditFone->setText("9233334444");
            f->EditEmail->setText("POSTO@RIO.COM");
            f->ComboBoxCategoria->setCurrentIndex(0);
            f->EditContato->setText("ANA SILVA");
            f->EditCargoCT->setText("GERENTE");
            f->EditCPFCT->setText("52998224725");
            f->EditRGCT->setText("1234567");
            f->EditUFRGCT->setText("AM");
            f->ButtonOKClick();
        } else if (auto* f = dynamic_cast<TFormGerarAnexo*>(&d)) {
            f->show();
            f->MaskEditMesAno->setText("03/2023");
            f->ButtonOKClick();
        } else if (auto* f = dynamic_cast<TFormEnviarCTB*>(&d)) {
            f->show();
            f->MaskEditMesAno->setText("03/2023");
            f->RadioGroupTipoEnvio->SetItemIndex(0);
            f->ButtonOKClick();
        } else if (auto* f = dynamic_cast<TFormLogin*>(&d)) {
            f->show();
            f->EditLogin->setText("usuario");
            f->EditSenha->setText("s3nha");
            f->ButtonOKClick();
        } else if (auto* f = dynamic_cast<TFormRecibosCTB*>(&d)) {
            // Lists every receipt row as ID|PROTOCOLO, then moves back to the first row, so OK
            // prints that receipt again.
            for (f->UniQuery->First(); !f->UniQuery->Eof(); f->UniQuery->Next())
                listados << f->UniQuery->FieldByName("ID").AsString() + "|" +
                                f->UniQuery->FieldByName("PROTOCOLO").AsString();
            f->UniQuery->First();
            f->ButtonOK->click();
        }
        return d.result();
    });

    {
        TMainFormCTB form;
        form.WMInicializacao();
        form.Novo();
        ASSERT_TRUE(form.IsOpen()) << roteiro.Textos().join(" | ").toStdString();
        // Drops the titles of the dialogs opened by Novo, so the later list starts at Gerar.
        abertas.clear();
        ASSERT_TRUE(form.AcaoMenu("Anexos/Enviar")->isEnabled());
        ASSERT_TRUE(form.AcaoBotao("Enviar Anexos")->isEnabled());
        ASSERT_TRUE(form.AcaoMenu("Anexos/Recibos")->isEnabled());

        roteiro.Responde(true);  // annexes 0 for a month without movement
        form.AcaoMenu("Anexos/Gerar")->trigger();
        const QString pacote = NomePacoteMes("032023");
        const QString recibo = GetNomeArquivoRecibo("032023");
        // Generation leaves both the month's archive and the receipt file. The send must remove
        // both.
        ASSERT_TRUE(QFileInfo::exists(pacote)) << roteiro.Textos().join(" | ").toStdString();
        ASSERT_TRUE(QFileInfo::exists(recibo));

        roteiro.Limpa();
        form.AcaoBotao("Enviar Anexos")->trigger();
        // A successful send shows no message box at all.
        EXPECT_TRUE(roteiro.Textos().isEmpty()) << roteiro.Textos().join(" | ").toStdString();
        // Login is asked only once, during the send, because generation went through
        // TServidorLocal.
        EXPECT_EQ(abertas, (QStringList {"Gerar Anexos", "Enviar Anexos", "Login / Senha"}));
        const auto envios = rede.Servidor.Requisicoes(Servlet + "ContribEnvio");
        ASSERT_EQ(envios.size(), 1);
        // The uploaded file is the last multipart part. Its name is the state, then CNPJ, IE, UF
        // and month, with a .pgp suffix.
        EXPECT_EQ(envios.first().Partes.last().NomeArquivo, "AM11222333000181_044858132_AM_032023.pgp");
        EXPECT_EQ(LinhasSQL(*ClaCon->FPri, "SELECT ID, MESANO, PROTOCOLO, DTTRANS, HORATRANS FROM TBRECIBO"),
                  QStringList {"0001|032023|2023777|10/04/2023|10:11:20"});
        EXPECT_FALSE(QFileInfo::exists(pacote));
        EXPECT_FALSE(QFileInfo::exists(recibo));
        // The send prints exactly one report, the receipt.
        ASSERT_EQ(relatorios.Relatorios.size(), 1);

        form.AcaoMenu("Anexos/Recibos")->trigger();
        EXPECT_EQ(listados, QStringList {"0001|2023777"});
        ASSERT_EQ(relatorios.Relatorios.size(), 2);
        // Reprinting from Recibos issues the same commands as the print made at send time.
        EXPECT_EQ(relatorios.Ultimo().Comandos, relatorios.Relatorios.first().Comandos);
        EXPECT_TRUE(relatorios.Ultimo().Linhas().contains("Numero do Protocolo.......: 2023777"));
        form.Fechar();
    }
    // Restores the modal runner and the generation steps, and sets an empty login dialog, so later
    // tests start from their own setup.
    DefineExecucaoModal(anterior);
    DefineEtapasGeracao(etapas);
    DefineDialogoLogin({});
    ClaCon->FGST->Close();
}
