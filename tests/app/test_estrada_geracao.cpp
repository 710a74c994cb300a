// The generation road from the main window against the local test server
// with the answers of the standalone one: a new informant with substitute
// registrations in two other states, Anexos > Gerar for a month whose only
// client operation is of annex III-M (no movement): the login dialog, the
// client operations stored, the tables refreshed, Yes: the month's annexes 0
// reach the informant's database with the server's date, earlier months
// stay, the work file goes, the month's archive is in Gerados. Every step
// is the program's own.

#include "TesteSQL.h"
#include "QNClaCon.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNID.h"
#include "QNIE.h"
#include "QNMaCTB.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TFormGerarAnexo.h"
#include "TClaZF.h"
#include "TClaLogin.h"
#include "TFormLogin.h"
#include "TInteracaoRoteiro.h"
#include "TRedeTeste.h"
#include "TRespostasPadrao.h"
#include "TClaCriTab.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList Linhas(const QString& sql) { return LinhasSQL(ClaCon->FPri->GetConnection(), sql); }

// Plays the user in the windows of the road.
struct TUsuarioGeracao {
    explicit TUsuarioGeracao(const QString& mes)
    {
        FAnterior = DefineExecucaoModal([this, mes](QDialog& d) -> int {
            Abertas << QString::fromLatin1(d.metaObject()->className());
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
                return f->result();
            }
            if (auto* f = dynamic_cast<TFormIESubstituta*>(&d)) {
                f->show();
                f->Edit("SP")->setText("110042490114");
                f->Edit("PR")->setText("1234567850");
                f->ButtonOK->click();
                return f->result();
            }
            if (auto* login = dynamic_cast<TFormLogin*>(&d)) {
                login->show();
                login->EditLogin->setText("usuario");
                login->EditSenha->setText("s3nha");
                login->ButtonOKClick();
                return login->result();
            }
            if (auto* f = dynamic_cast<TFormGerarAnexo*>(&d)) {
                f->show();
                f->MaskEditMesAno->setText(mes);
                f->ButtonOKClick();
                return f->result();
            }
            return int(QDialog::Rejected);
        });
    }
    ~TUsuarioGeracao() { DefineExecucaoModal(FAnterior); }
    QStringList Abertas;

private:
    TExecucaoModal FAnterior;
};

} // namespace

TEST(EstradaGeracao, NovoInformanteMesSemMovimentoAnexos0)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TRedeTeste rede;
    // the table package as the standalone server's answer folder holds it
    const QString respostas = arvore.Raiz() + "respostas/";
    QDir().mkpath(respostas);
    QProcess zip;
    zip.start("zip", {"-j", "-q", "-P", GetSenhaPacote(), arvore.Raiz() + "quarn_tabela.zip",
                      Fixture("services/pacote/tbaliquota.txt")});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
    ASSERT_TRUE(QFile::rename(arvore.Raiz() + "quarn_tabela.zip", respostas + "DownloadControle"));
    TOpcoesRespostas opcoes;
    opcoes.PastaRespostas = respostas;
    opcoes.ArquivoOperacoes = Fixture("generation/operacoes_OC.txt");
    opcoes.DataHora = "10/04/2023 09:00:00";
    ASSERT_TRUE(DefineRespostasPadrao(rede.Servidor, opcoes));
    ASSERT_TRUE(CriaBancoGST(TClaPath::GetFileNameBcoGST()));
    InstalaFormLogin();  // as the program does at start-up

    TUsuarioGeracao usuario("03/2023");
    {
        TMainFormCTB form;
        form.WMInicializacao();
        form.Novo();
        ASSERT_TRUE(form.IsOpen()) << roteiro.Textos().join(" | ").toStdString();
        EXPECT_EQ(Linhas("SELECT IEAM, IESP, IEPR FROM TBIE"), QStringList {"044858132|110042490114|1234567850"});
        // a month stored before
        TFBSQL cmd(ClaCon->FPri->GetConnection());
        cmd.Execute("INSERT INTO TBHEADER (MESANO, ID, ANEXO, UFDESTINO) VALUES ('022023', '0001', '1', 'AM')");
        ASSERT_TRUE(form.AcaoMenu("Anexos/Gerar")->isEnabled());
        ASSERT_TRUE(form.AcaoBotao("Gerar Anexos")->isEnabled());

        roteiro.Limpa();
        rede.Servidor.Limpa();
        ASSERT_TRUE(DefineRespostasPadrao(rede.Servidor, opcoes));
        roteiro.Responde(true);  // the annexes 0
        form.AcaoBotao("Gerar Anexos")->trigger();
        EXPECT_EQ(roteiro.FaltouResposta, 0);
        EXPECT_EQ(usuario.Abertas, (QStringList {"TFormIDCont", "TFormIESubstituta", "TFormGerarAnexo", "TFormLogin"}));
        QStringList pedidos;
        for (const TRequisicaoHTTP& r : rede.Servidor.Requisicoes())
            pedidos << QString::fromLatin1(r.Caminho);
        EXPECT_EQ(pedidos, (QStringList {"/quarn/servlet/AutenticaUsuario", "/quarn/servlet/ContribConsulta",
                                         "/quarn/servlet/DownloadControle",
                                         "/quarn/servlet/ContribAtualizaDataLeitura"}));
        // the month's client operation of this informant, and nothing else
        EXPECT_EQ(Linhas("SELECT MESANO, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDA, VLRICMSA, QTDB, VLRICMSB, "
                         "VLRICMSREP FROM TBOCM UNION ALL SELECT MESANO, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, 0, 0, 0, "
                         "0, 0 FROM TBOC"),
                  QStringList {"032023|55666777000188|0012345670080|SP|AM|GLP|10|6|1,5|4|1|2,5"});
        // the package's tables in use
        EXPECT_TRUE(ClaCon->FGST->IsConnected());
        EXPECT_EQ(LinhasSQL(ClaCon->FGST->GetConnection(), "SELECT NORMA FROM TBALIQUOTA ORDER BY UF"),
                  (QStringList {"DECRETO", "CONVENIO"}));

        EXPECT_EQ(Linhas("SELECT MESANO, ID, ANEXO, UFDESTINO, UF, LOCALIDADE, DATA, HORA FROM TBHEADER ORDER BY MESANO, ID"),
                  (QStringList {"022023|0001|1|AM|||01/01/0001|", "032023|0001|0|AM|AM|MANAUS|10/04/2023|09:00:00",
                                "032023|0002|0|PR|AM|MANAUS|10/04/2023|09:00:00",
                                "032023|0003|0|SP|AM|MANAUS|10/04/2023|09:00:00"}));
        EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "quarntempctb.fdb"));
        EXPECT_FALSE(ClaCon->FTemp->IsConnected());
        EXPECT_EQ(roteiro.Textos().value(0),
                  QString::fromUtf8("Não existe entrada ou saída para este período.\r\rDeseja gerar Anexo Sem Movimento?"));
        EXPECT_TRUE(roteiro.Ultimo().startsWith("Anexos gerados com sucesso: 0003")) << roteiro.Ultimo().toStdString();
        // the month's archive holds the enciphered file of each state; the receipt stays in Temp
        const QString sufixo = "11222333000181_044858132_AM_032023";
        TClaZF zf;
        zf.SetFileNameZip(TClaPath::GetGerados() + sufixo + ".ZIP");
        zf.SetBaseDir(arvore.Raiz() + "pacote/");
        zf.SetPassWord(GetSenhaPacote());
        ASSERT_TRUE(zf.ExecUnZip());
        EXPECT_EQ(zf.Files(), (QStringList {"AM" + sufixo + ".pgp", "PR" + sufixo + ".pgp", "SP" + sufixo + ".pgp"}));
        EXPECT_EQ(QDir(TClaPath::GetTemp()).entryList({"*" + sufixo + "*"}, QDir::Files),
                  QStringList {"AM" + sufixo + "recibo.dat"});
        form.Fechar();
    }
    DefineDialogoLogin({});
    FinalizaQNClaParam();
    ClaCon->FGST->Close();
}
