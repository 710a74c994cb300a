// The main road as a new user walks it: an empty tree, a new informant, close,
// quit, start again and find it reopened, compact it, delete it.

#include "Firebird.GBak.h"
#include "QNClaCon.h"
#include "QNClaPanelCTB.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNExcInf.h"
#include "QNID.h"
#include "QNIE.h"
#include "QNMaCTB.h"
#include "QNSelCTB.h"
#include "QNSinais.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>

namespace {

void Preenche(TFormIDCont& f)
{
    f.EditCNPJ->setText("11222333000181");
    f.EditUF->setText("AM");
    f.EditIE->setText("044858132");
    f.EditRazSocial->setText("POSTO RIO NEGRO");
    f.EditEndereco->setText("AV BRASIL 10");
    f.EditBairro->setText("CENTRO");
    f.EditCep->setText("69000000");
    f.EditMunicipio->setText("MANAUS");
    f.EditFone->setText("9233334444");
    f.EditEmail->setText("POSTO@RIO.COM");
    f.ComboBoxCategoria->setCurrentIndex(0);
    f.EditContato->setText("ANA SILVA");
    f.EditCargoCT->setText("GERENTE");
    f.EditCPFCT->setText("52998224725");
    f.EditRGCT->setText("1234567");
    f.EditUFRGCT->setText("AM");
}

bool Espera(const std::function<bool()>& pronto)
{
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < 60000)
        QTest::qWait(20);
    return pronto();
}

// Plays the user in every window the main window opens.
struct TUsuario {
    TUsuario()
    {
        FAnterior = DefineExecucaoModal([this](QDialog& d) -> int {
            Abertas << QString::fromLatin1(d.metaObject()->className());
            if (auto* f = dynamic_cast<TFormIDCont*>(&d)) {
                f->show();
                if (f->bIsNovoID)
                    Preenche(*f);
                f->ButtonOKClick();
                return f->result();
            }
            if (auto* f = dynamic_cast<TFormSelCTB*>(&d)) {
                f->show();
                f->ButtonOKClick();
                return f->result();
            }
            if (auto* f = dynamic_cast<TFormExcluirInformante*>(&d)) {
                f->show();
                f->ButtonOKClick();
                return f->result();
            }
            if (auto* f = dynamic_cast<TFormGBak*>(&d)) {
                f->show();
                Espera([f] {
                    const QString t = f->Memo->toPlainText();
                    return t.contains("Tempo Gasto") || t.contains("Ocorreu um erro");
                });
                QCoreApplication::processEvents();
                Log = f->Memo->toPlainText();
                f->BtnFechar->click();
                return f->result();
            }
            return int(QDialog::Rejected);  // substitute registrations: left for later
        });
    }
    ~TUsuario() { DefineExecucaoModal(FAnterior); }
    QStringList Abertas;
    QString Log;

private:
    TExecucaoModal FAnterior;
};

QStringList ArquivosDados()
{
    return QDir(TClaPath::GetDados()).entryList({"*_QUARNCTB.FDB"}, QDir::Files);
}

} // namespace

TEST(EstradaPrincipal, NovoFecharReabrirCompactarExcluir)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TUsuario usuario;
    const QString arquivo = TClaPath::GetDados() + "11222333000181_044858132_AM_QUARNCTB.FDB";

    // first start: nothing to reopen, the reference-table database is made
    {
        TMainFormCTB form;
        form.WMInicializacao();
        EXPECT_FALSE(form.IsOpen());
        EXPECT_TRUE(QFileInfo::exists(TClaPath::GetFileNameBcoGST()));
        EXPECT_TRUE(ClaCon->FGST->IsConnected());
        EXPECT_TRUE(ArquivosDados().isEmpty());

        // "Abrir" with nobody registered
        form.Abrir();
        EXPECT_EQ(roteiro.Ultimo(), QString::fromUtf8("Não existe informante cadastrado!\r\rUtilize a opção Novo e cadastre um informante."));

        form.Novo();
        ASSERT_TRUE(form.IsOpen());
        EXPECT_TRUE(usuario.Abertas.contains("TFormIESubstituta"));
        EXPECT_EQ(NomeBancoCTB, arquivo);
        EXPECT_TRUE(ClaCon->FPri->IsConnected());
        EXPECT_EQ(VarGlobal.Informante.RazSocial, "POSTO RIO NEGRO");
        EXPECT_TRUE(form.AcaoMenu("Arquivos/Fechar")->isEnabled());
        EXPECT_FALSE(form.AcaoMenu("Arquivos/Novo")->isEnabled());
        EXPECT_TRUE(form.Menu("Contribuinte")->menuAction()->isEnabled());
        EXPECT_TRUE(form.AcaoBotao("Fechar")->isEnabled());

        form.Fechar();
        EXPECT_FALSE(form.IsOpen());
        EXPECT_FALSE(ClaCon->FPri->IsConnected());
        EXPECT_TRUE(form.AcaoMenu("Arquivos/Abrir")->isEnabled());

        // open it from the pick list: it becomes the last informant
        form.Abrir();
        ASSERT_TRUE(form.IsOpen()) << roteiro.Textos().join(" | ").toStdString();
        EXPECT_EQ(VarGlobal.Informante.CNPJ, "11222333000181");
    }  // quit with the informant open
    FinalizaQNClaParam();  // what a new run starts from

    // start again: the last informant reopens
    {
        TMainFormCTB form;
        form.WMInicializacao();
        ASSERT_TRUE(form.IsOpen()) << roteiro.Textos().join(" | ").toStdString() << " last=" << RegLast.CNPJ.toStdString();
        EXPECT_FALSE(form.Encerrando());
        EXPECT_EQ(VarGlobal.Informante.IE, "044858132");
        EXPECT_EQ(form.PainelInformante()->FRazSocial->text(), "POSTO RIO NEGRO");

        form.Compactar();
        EXPECT_TRUE(usuario.Log.contains("Tempo Gasto")) << usuario.Log.toStdString();
        EXPECT_TRUE(ClaCon->FPri->IsConnected());

        roteiro.Responde(true);
        roteiro.Responde(true);
        form.ExcluirContribuinte();
        EXPECT_FALSE(form.IsOpen());
        EXPECT_FALSE(QFileInfo::exists(arquivo));
        EXPECT_FALSE(TClaParam::ExisteRec());
        EXPECT_EQ(roteiro.FaltouResposta, 0);
    }

    // and the next start opens nothing
    FinalizaQNClaParam();
    {
        TMainFormCTB form;
        form.WMInicializacao();
        EXPECT_FALSE(form.IsOpen());
        EXPECT_TRUE(ArquivosDados().isEmpty());
    }
    ClaCon->FGST->Close();
}

// kill or Ctrl+C with a window open over the main one: the window closes, the
// main one ends as by Sair, with its connection still working (the engine was
// not shut down under it) and the informant recorded as the last one.
TEST(EstradaPrincipal, SinalDeTerminoEncerraComoSair)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TSinaisEncerramento sinais;
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        {
            TMainFormCTB form;
            QObject::connect(&sinais, &TSinaisEncerramento::Encerrar, &form, &TMainFormCTB::EncerraPorSinal);
            form.show();
            ASSERT_TRUE(Espera([] { return ClaCon->FGST->IsConnected(); }));
            if (!form.IsOpen()) {
                TUsuario usuario;
                form.Novo();
            }
            ASSERT_TRUE(form.IsOpen());

            QDialog janela(&form);
            QTimer::singleShot(0, [sinal] { std::raise(sinal); });
            janela.exec();
            EXPECT_TRUE(Espera([&] { return !form.isVisible(); }));
            QTest::qWait(200);  // what the engine would do, it has done by now
            ASSERT_TRUE(ClaCon->FPri->IsConnected());
            TFBQuery& q = ClaCon->FPri->Query();
            q.Open("SELECT COUNT(*) FROM TBID");
            EXPECT_EQ(q.Fields(0).AsInteger(), 1);
            q.Close();
        }
        EXPECT_FALSE(ClaCon->FPri->IsConnected());
        FinalizaQNClaParam();
        TClaParam::GetRegLast();
        EXPECT_EQ(RegLast.CNPJ, "11222333000181");
        FinalizaQNClaParam();
        ClaCon->FGST->Close();
    }
    EXPECT_TRUE(roteiro.Registros.isEmpty()) << roteiro.Textos().join(" | ").toStdString();
}
