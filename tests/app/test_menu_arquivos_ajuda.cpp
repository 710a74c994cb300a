// From the main window: the version check at the first show and from Ajuda
// against the local HTTPS server (a newer version is announced and the
// program goes on), and the Arquivos commands of the database package and of
// the annex deletion.

#include "ApoioJanelas.h"
#include "QNClaCon.h"
#include "QNMaCTB.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TInteracaoRoteiro.h"
#include "TRedeTeste.h"

#include <QAction>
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

TEST(JanelaPrincipalArquivos, PacoteDoBancoEExclusaoDeAnexosPeloMenu)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    QStringList abertas;
    TModalRoteiro modal([&](QDialog& d) {
        abertas << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    TMainFormCTB form;
    QAction* exportar = form.AcaoMenu("Arquivos/Exportar/Banco de Dados (Zip)");
    QAction* importar = form.AcaoMenu("Arquivos/Importar/Banco de Dados (Zip)");
    QAction* excluir = form.AcaoMenu("Arquivos/Excluir Anexos");
    ASSERT_TRUE(exportar && importar && excluir);
    EXPECT_FALSE(exportar->isEnabled());
    EXPECT_FALSE(excluir->isEnabled());
    ASSERT_TRUE(importar->isEnabled());
    importar->trigger();

    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "044858132";
    VarGlobal.Informante.UF = "AM";
    ASSERT_TRUE(form.AbrirInformante());
    EXPECT_FALSE(importar->isEnabled());
    ASSERT_TRUE(exportar->isEnabled());
    ASSERT_TRUE(excluir->isEnabled());
    exportar->trigger();
    excluir->trigger();
    EXPECT_EQ(abertas, QStringList({"TFormImportaBanco", "TFormExportaBanco", "TFormExcluirAnexos"}));
    EXPECT_TRUE(roteiro.Textos().isEmpty()) << roteiro.Textos().join(" | ").toStdString();
    form.Fechar();
}
