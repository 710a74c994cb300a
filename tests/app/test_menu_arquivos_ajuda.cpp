// From the main window: the version check at the first show and from Ajuda
// against the local HTTPS server (a newer version is announced and the
// program goes on), and the Arquivos commands of the database package, of the
// annex text exports and of the annex deletion.

#include "ApoioJanelas.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNMaCTB.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TFormExportarTxt.h"
#include "TInteracaoRoteiro.h"
#include "TRedeTeste.h"
#include "TesteSQL.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Servlet = QStringLiteral("/quarn/servlet/");

TCenario Versoes(const QByteArray& versao)
{
    return TCenario::Xml(
        Retorno("<status>OK</status><versoes><item sistema=\"CTB\" versao=\"" + versao + "\" release=\"1\"/></versoes>"));
}

} // namespace

TEST(JanelaPrincipalVersao, NovaVersaoAnunciadaNaPrimeiraExibicaoENoMenu)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TRedeTeste rede;
    rede.Servidor.Define(Servlet + "ConsultaVersoes", Versoes("999.0.0"));
    const QString aviso = "Nova versão do QUARN CTB disponível: 999.0.0\rVersão em uso: " + GetVersaoTexto(3) +
                          "\r\rInstale a nova versão.";
    {
        TMainFormCTB form;
        form.show();
        QElapsedTimer t;
        t.start();
        while (!ClaCon->FGST->IsConnected() && t.elapsed() < 30000)
            QTest::qWait(20);
        // the start-up went on after the notice
        EXPECT_TRUE(ClaCon->FGST->IsConnected());
        EXPECT_FALSE(form.Encerrando());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(roteiro.Textos(), QStringList{aviso});

        roteiro.Limpa();
        form.AcaoMenu("Ajuda/Atualização de Versão")->trigger();
        EXPECT_EQ(roteiro.Textos(), QStringList{aviso});
        rede.Servidor.Define(Servlet + "ConsultaVersoes", Versoes(GetVersaoTexto(3).toLatin1()));
        roteiro.Limpa();
        form.AcaoMenu("Ajuda/Atualização de Versão")->trigger();
        EXPECT_TRUE(roteiro.Textos().isEmpty());
        EXPECT_FALSE(form.Encerrando());
        form.close();
    }
    EXPECT_EQ(rede.Servidor.Requisicoes(Servlet + "ConsultaVersoes").size(), 3);
    EXPECT_EQ(rede.Servidor.Requisicoes().size(), 3);  // nothing from the download area
    ClaCon->FGST->Close();
}

TEST(JanelaPrincipalArquivos, PacoteDoBancoExportacoesEExclusaoDeAnexosPeloMenu)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    QStringList abertas;
    // the export windows are played: the month, its default file name, OK
    TModalRoteiro modal([&](QDialog& d) {
        abertas << QString::fromLatin1(d.metaObject()->className());
        if (auto* exp = qobject_cast<TFormExportarTxt*>(&d)) {
            exp->MaskEditMesAno->setText("08/2016");
            EXPECT_TRUE(exp->MaskEditMesAnoExit());
            exp->ButtonOKClick();
            return exp->ModalResult();
        }
        return int(QDialog::Rejected);
    });
    TMainFormCTB form;
    QAction* exportar = form.AcaoMenu("Arquivos/Exportar/Banco de Dados (Zip)");
    QAction* exportarA3 = form.AcaoMenu("Arquivos/Exportar/Anexo III (Texto)");
    QAction* exportarA8 = form.AcaoMenu("Arquivos/Exportar/Anexo VIII (Texto)");
    QAction* importar = form.AcaoMenu("Arquivos/Importar/Banco de Dados (Zip)");
    QAction* excluir = form.AcaoMenu("Arquivos/Excluir Anexos");
    ASSERT_TRUE(exportar && exportarA3 && exportarA8 && importar && excluir);
    EXPECT_FALSE(exportar->isEnabled());
    EXPECT_FALSE(exportarA3->isEnabled());
    EXPECT_FALSE(exportarA8->isEnabled());
    EXPECT_FALSE(excluir->isEnabled());
    ASSERT_TRUE(importar->isEnabled());
    importar->trigger();

    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "044858132";
    VarGlobal.Informante.UF = "AM";
    ASSERT_TRUE(form.AbrirInformante());
    EXPECT_FALSE(importar->isEnabled());
    ASSERT_TRUE(exportar->isEnabled());
    ASSERT_TRUE(exportarA3->isEnabled());
    ASSERT_TRUE(exportarA8->isEnabled());
    ASSERT_TRUE(excluir->isEnabled());
    exportar->trigger();
    EXPECT_TRUE(roteiro.Textos().isEmpty()) << roteiro.Textos().join(" | ").toStdString();

    // the new file has no identification yet: the default file name takes
    // the CNPJ of an identified informant
    VarGlobal.Informante.CNPJ = "11222333000181";
    // August holds one annex VIII instance and no annex III
    ExecutaSQL(*ClaCon->FPri,
               "INSERT INTO TBHEADER (MESANO, ID, ANEXO, PRODUTO, CNPJ, IE, UF) "
               "VALUES ('082016', '0001', '8', 'B00', '11222333000181', '044858132', 'AM')");
    exportarA3->trigger();
    exportarA8->trigger();
    const QString a8 = TClaPath::GetTemp() + "11222333000181_082016_A8.txt";
    EXPECT_EQ(roteiro.Textos(),
              QStringList({"Anexo inexistente para Mês/Ano: 082016", "Arquivo texto gerado com sucesso: \r\r" + a8}));
    QFile f(a8);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("C8HD|1\r\nC8Q1|0\r\nC8Q2|0\r\nC8Q3|0\r\nC8Q4H|0\r\nC8Q4D|0\r\nC8Q6|0\r\n"));

    roteiro.Limpa();
    excluir->trigger();
    EXPECT_EQ(abertas, QStringList({"TFormImportaBanco", "TFormExportaBanco", "TFormExportarA3", "TFormExportarA8",
                                    "TFormViewText", "TFormExcluirAnexos"}));
    EXPECT_TRUE(roteiro.Textos().isEmpty()) << roteiro.Textos().join(" | ").toStdString();
    form.Fechar();
}
