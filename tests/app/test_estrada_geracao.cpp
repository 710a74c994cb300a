// The generation road from the main window: a new informant with substitute
// registrations in two other states, Anexos > Gerar for a month without
// movement, Yes: the month's annexes 0 reach the informant's database,
// earlier months stay, the work file goes, the month's archive is in
// Gerados. The server steps are scripted (no server here); the other steps
// are the program's own.

#include "TesteSQL.h"
#include "QNClaCon.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNContextoGeracao.h"
#include "QNEtapasGeracao.h"
#include "QNID.h"
#include "QNIE.h"
#include "QNMaCTB.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TFormGerarAnexo.h"
#include "TClaZF.h"
#include "TInteracaoRoteiro.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct TServidorLocal : IEtapasServidor {
    bool ReceberOperacoesClientes(TContextoGeracao& ctx) override
    {
        ctx.DTServidor = EncodeDate(2023, 4, 10);
        ctx.HoraServidor = "09:00:00";
        return true;
    }
    bool ImportaTabelas(TContextoGeracao&) override { return true; }
};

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

        // the program's own steps: no server here, the run stops at once
        roteiro.Limpa();
        form.AcaoMenu("Anexos/Gerar")->trigger();
        EXPECT_EQ(roteiro.Textos(),
                  QStringList {MsgEtapaPendente(QString::fromUtf8("recepção das operações de clientes e das tabelas do servidor"))});

        // with the server steps: Yes to the annexes 0
        const TEtapasGeracao anteriores = DefineEtapasGeracao({std::make_shared<TServidorLocal>(), {}, {}, {}});
        roteiro.Limpa();
        roteiro.Responde(true);
        form.AcaoBotao("Gerar Anexos")->trigger();
        DefineEtapasGeracao(anteriores);
        EXPECT_EQ(roteiro.FaltouResposta, 0);
        EXPECT_EQ(usuario.Abertas.count("TFormGerarAnexo"), 2);
        EXPECT_EQ(Linhas("SELECT MESANO, ID, ANEXO, UFDESTINO, UF, LOCALIDADE, DATA, HORA FROM TBHEADER ORDER BY MESANO, ID"),
                  (QStringList {"022023|0001|1|AM|||01/01/0001|", "032023|0001|0|AM|AM|MANAUS|10/04/2023|09:00:00",
                                "032023|0002|0|PR|AM|MANAUS|10/04/2023|09:00:00",
                                "032023|0003|0|SP|AM|MANAUS|10/04/2023|09:00:00"}));
        EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "quarntempctb.fdb"));
        EXPECT_FALSE(ClaCon->FTemp->IsConnected());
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
    FinalizaQNClaParam();
    ClaCon->FGST->Close();
}
