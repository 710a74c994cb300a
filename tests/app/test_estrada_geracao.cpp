// The generation road from the main window against the local test server
// with the answers of the standalone one: a new informant with substitute
// registrations in two other states, Anexos > Gerar for a month whose only
// client operation is of annex III-M (no movement): the login dialog, the
// client operations stored, the tables refreshed, Yes: the month's annexes 0
// reach the informant's database with the server's date, earlier months
// stay, the work file goes, the month's archive is in Gerados. Every step
// is the program's own.

#include "TesteSQL.h"
#include "ApoioJanelas.h"
#include "QNConsAnexoCTB.h"
#include "QNClaCon.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNID.h"
#include "QNIE.h"
#include "QNMaCTB.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "QNContextoGeracao.h"
#include "QNEtapasGeracao.h"
#include "QNTabelas.h"
#include "QuarnTeste.h"
#include "TCapturaRelatorios.h"
#include "TClaApiFDB.h"
#include "TFormGerarAnexo.h"
#include "TClaZF.h"
#include "TFormImportarCTB.h"
#include "TClaLogin.h"
#include "TFormLogin.h"
#include "TInteracaoRoteiro.h"
#include "TRedeTeste.h"
#include "TRespostasPadrao.h"
#include "TClaCriTab.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList Linhas(const QString& sql) { return LinhasSQL(ClaCon->FPri->GetConnection(), sql); }

// The server of a month with movement: its date, and reference tables with
// the gasoline's ethanol share and SP's PMPF.
struct TServidorComTabelas : IEtapasServidor {
    bool ReceberOperacoesClientes(TContextoGeracao& ctx) override
    {
        ctx.DTServidor = EncodeDate(2016, 2, 10);
        ctx.HoraServidor = "08:30:00";
        return true;
    }
    bool ImportaTabelas(TContextoGeracao& ctx) override
    {
        TFBSQL cmd(ctx.BancoTab().GetConnection());
        cmd.Execute("DELETE FROM TBPAEAC");
        cmd.Execute("DELETE FROM TBPMPF");
        cmd.Execute("INSERT INTO TBPAEAC (PRODUTO, DTINICIO, DTFIM, PERCAEAC) VALUES ('GSL', '2015-01-01', '2016-12-31', 27)");
        cmd.Execute("INSERT INTO TBPMPF (UF, PRODUTO, DTINICIO, DTFIM, VALOR) "
                    "VALUES ('SP', 'GSL', '2015-01-01', '2016-12-31', 3.5)");
        return true;
    }
};

// Plays the user in the windows of the road.
struct TUsuarioGeracao {
    QString Mes;
    QString Arquivo;  // the movement file of the import window
    QString CNPJ = "11222333000181", IE = "044858132", UF = "AM";
    QStringList Substitutas {"SP", "110042490114", "PR", "1234567850"};

    explicit TUsuarioGeracao(const QString& mes) : Mes(mes)
    {
        FAnterior = DefineExecucaoModal([this](QDialog& d) -> int {
            Abertas << QString::fromLatin1(d.metaObject()->className());
            if (auto* f = dynamic_cast<TFormIDCont*>(&d)) {
                f->show();
                f->EditCNPJ->setText(CNPJ);
                f->EditUF->setText(UF);
                f->EditIE->setText(IE);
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
                f->EditUFRGCT->setText(UF);
                f->ButtonOKClick();
                return f->result();
            }
            if (auto* f = dynamic_cast<TFormIESubstituta*>(&d)) {
                f->show();
                for (int i = 0; i + 1 < Substitutas.size(); i += 2)
                    f->Edit(Substitutas[i])->setText(Substitutas[i + 1]);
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
                f->MaskEditMesAno->setText(Mes);
                f->ButtonOKClick();
                return f->result();
            }
            if (auto* f = dynamic_cast<TFormImportarCTB*>(&d)) {
                f->show();
                f->FilenameEdit->setText(Arquivo);
                f->FilenameEditExit();
                f->ButtonOK->click();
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

// A month with movement from the program: the movement file with opening
// stocks imported through its window (its record 10 brings the substitute
// registrations: SP), Anexos > Gerar: annex I of the gasoline and the annex
// 0 of the other registered state reach the
// informant's database, with the next month's stocks; the next month then
// passes the stock check on them and carries the stock on.
TEST(EstradaGeracao, MesComMovimentoImportadoEGerado)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TUsuarioGeracao usuario("01/2016");
    usuario.IE = "0639916194652";
    usuario.UF = "MG";
    usuario.Substitutas = {};
    usuario.Arquivo = Fixture("generation/movimento_estoques.txt");
    TCapturaRelatorios captura;
    {
        TMainFormCTB form;
        form.WMInicializacao();
        form.Novo();
        ASSERT_TRUE(form.IsOpen()) << roteiro.Textos().join(" | ").toStdString();
        // what the import checks the file against: the CFOP table, the
        // ethanol share and the ad-rem rates of the period
        const QString cfop = TClaPath::GetTabelas() + "TABCFOP.TXT";
        QFile::remove(cfop);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_BIN_DIR "/../Tabelas/TABCFOP.TXT"), cfop));
        {
            TFBSQL cmd(ClaCon->FGST->GetConnection());
            cmd.Execute("INSERT INTO TBPAEAC (PRODUTO, DTINICIO, DTFIM, PERCAEAC) VALUES ('GSL', '2015-01-01', '2016-12-31', 27)");
            cmd.Execute("INSERT INTO TBPBX (PRODUTO, DTINICIO, DTFIM, PERCBX) VALUES ('DSL', '2015-01-01', '2016-12-31', 10)");
            cmd.Execute("INSERT INTO TBALIQUOTA (UF, PRODUTO, DTINICIO, DTFIM, ALIQUOTA) "
                        "VALUES ('MG', 'GSL', '2015-01-01', '2016-12-31', 25)");
            QSet<QString> siglas {"GPN"};
            for (const auto& p : ArrayOfProdutoReg45)
                siglas.insert(QString::fromUtf8(p[1]));
            for (const QString& sigla : std::as_const(siglas))
                cmd.Execute("INSERT INTO TBALIQADREM (PRODUTO, DTINICIO, DTFIM, ALIQUOTA) "
                            "VALUES (:P, '2015-01-01', '2016-12-31', 1)",
                            {{"P", sigla}});
        }
        roteiro.Limpa();
        form.AcaoMenu("Arquivos/Importar/Via Arquivo Texto")->trigger();
        ASSERT_EQ(roteiro.Textos(), QStringList {QString::fromUtf8("Importação realizada com sucesso!")})
            << captura.Relatorios.value(0).Linhas().join("\n").toStdString();

        const TEtapasGeracao anteriores = DefineEtapasGeracao({std::make_shared<TServidorComTabelas>(), {}, {}, {}});
        roteiro.Limpa();
        form.AcaoMenu("Anexos/Gerar")->trigger();
        EXPECT_EQ(roteiro.FaltouResposta, 0);
        EXPECT_TRUE(roteiro.Ultimo().startsWith("Anexos gerados com sucesso: 0003"))
            << roteiro.Textos().join(" | ").toStdString();
        EXPECT_EQ(Linhas("SELECT MESANO, ID, ANEXO, PRODUTO, UFDESTINO, DATA FROM TBHEADER ORDER BY ID"),
                  (QStringList {"012016|0001|1|GSL|MG|10/02/2016", "012016|0002|2|GSL|SP|10/02/2016",
                                "012016|0003|3||SP|10/02/2016"}));
        EXPECT_EQ(Linhas("SELECT ID, QTD, QTDGASA FROM TBA2Q2D"), QStringList {"0002|1000|730"});
        // annex III of SP: the refinery's whole share of the 730 pure litres at
        // 3.50, 2555 at MG's 25 %
        EXPECT_EQ(Linhas("SELECT ID, QUADRO, PRODUTO, PROPORCAO, QTDTOTAL, QTDPROP, QTDGASA, VLRMED, VLRBCST, ALIQICMS, "
                         "VLRICMSCOB, VLRICMSBIO FROM TBA3Q4"),
                  QStringList {"0003|1|GSL|100|1000|1000|730|3,5|2555|25|638,75|0"});
        // 2000 litres of gasoline A at 3.50; 1000 of gasoline C (27 % ethanol)
        // to SP priced by SP's PMPF: 730 pure litres out, 1270 left at 3.50
        EXPECT_EQ(Linhas("SELECT QTDAEI, VBCSTEI, QTDASAI, QTDAEF, MEDPOND, VBCSTEF FROM TBA1Q1"),
                  QStringList {"2000|7000|730|1270|3,5|4445"});
        EXPECT_EQ(Linhas("SELECT CNPJ, PROPORCAO, QTDEF FROM TBA1Q2"), QStringList {"11444777000161|100|1270"});
        // and Anexos > Consultar shows it
        {
            const qsizetype antes = captura.Relatorios.size();
            TModalRoteiro modal([&](QDialog& d) {
                if (auto* f = dynamic_cast<TFormConsAnexoCTB*>(&d)) {
                    Ativa(*f);
                    f->VT()->Locate("ID", TValor(QStringLiteral("0003")));
                    f->SpeedButtonVerAnexo->click();
                }
                return int(QDialog::Rejected);
            });
            form.AcaoMenu("Anexos/Consultar")->trigger();
            ASSERT_EQ(captura.Relatorios.size(), antes + 1);
            const QString texto = captura.Ultimo().Linhas().join(u'\n');
            EXPECT_TRUE(captura.Ultimo().Titulo().startsWith(QString::fromUtf8("ANEXO III - RESUMO")))
                << captura.Ultimo().Titulo().toStdString();
            for (const char* valor : {"2.555,00", "638,75"})
                EXPECT_TRUE(texto.contains(QLatin1String(valor))) << valor << "\n" << texto.toStdString();
        }
        EXPECT_EQ(Linhas("SELECT UF, TIPO, QTD, QTDGASA FROM TBA1Q4"), QStringList {"SP||1000|730"});
        EXPECT_EQ(Linhas("SELECT PRODUTO, DTESTOQUE, QTD, VLRBCST FROM TBEST WHERE PRODUTO = 'GSL' ORDER BY DTESTOQUE"),
                  (QStringList {"GSL|31/12/2015|2000|7000", "GSL|31/01/2016|1270|4445"}));
        EXPECT_EQ(Linhas("SELECT PRODUTO, DTESTOQUE, QTD FROM TBESTFO WHERE PRODUTO = 'GSL' ORDER BY DTESTOQUE"),
                  (QStringList {"GSL|31/12/2015|2000", "GSL|31/01/2016|1270"}));

        // the next month: only the stock, which passes the check and goes on
        usuario.Mes = "02/2016";
        roteiro.Limpa();
        form.AcaoBotao("Gerar Anexos")->trigger();
        DefineEtapasGeracao(anteriores);
        EXPECT_TRUE(roteiro.Ultimo().startsWith("Anexos gerados com sucesso: 0002"))
            << roteiro.Textos().join(" | ").toStdString();
        EXPECT_EQ(Linhas("SELECT ID, ANEXO, PRODUTO FROM TBHEADER WHERE MESANO = '022016' ORDER BY ID"),
                  (QStringList {"0001|1|GSL", "0002|0|"}));
        EXPECT_EQ(Linhas("SELECT QTDAEI, QTDAEF FROM TBA1Q1 WHERE MESANO = '022016'"), QStringList {"1270|1270"});
        EXPECT_EQ(Linhas("SELECT QTD FROM TBESTFO WHERE PRODUTO = 'GSL' AND DTESTOQUE = '2016-02-29'"),
                  QStringList {"1270"});
        form.Fechar();
    }
    FinalizaQNClaParam();
    ClaCon->FGST->Close();
}
