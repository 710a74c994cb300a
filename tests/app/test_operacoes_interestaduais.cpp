// "Relatórios > Operações Interestaduais": each line opens its listing of the
// open informant, and the listing's XLS button writes the work file and
// starts the LibreOffice found on PATH with it.

#include "FlexCel.Util.h"
#include "QNCarregaContribuinte.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNForm.h"
#include "QNMaCTB.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TFormRelOIA.h"
#include "TInteracaoRoteiro.h"
#include "TPathFalso.h"

#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(MenuOperacoesInterestaduais, CadaLinhaAbreSuaListagemQueExportaParaAPlanilha)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    // Global state is reset before the main form is built, so the informant fields set next are
    // the only ones in use.
    ZeraVarGlobal();
    TMainFormCTB form;  // starts with no informant open
    VarGlobal.Informante.CNPJ = "11222333000181";
    VarGlobal.Informante.IE = "110042490114";
    VarGlobal.Informante.UF = "SP";
    // AbrirInformante opens the informant described by VarGlobal.Informante. On failure the
    // recorded texts are printed.
    ASSERT_TRUE(form.AbrirInformante()) << roteiro.Textos().join(QChar(10)).toStdString();
    ASSERT_TRUE(ClaCon->FPri->RunSql("INSERT INTO TBID (CNPJ, IE, UF, RAZSOCIAL) VALUES (:C, :I, :U, :R)",
                                     {{"C", "11222333000181"}, {"I", "110042490114"}, {"U", "SP"},
                                      {"R", "DISTRIBUIDORA PAULISTA"}}));
    // A single row goes into TBA10MQ1D. The X-M listing must show "1 registros." and every other
    // line "0 registros.".
    ASSERT_TRUE(ClaCon->FPri->RunSql(
        "INSERT INTO TBA10MQ1D (CNPJH, IEH, UFH, MESANO, ID, NUMNF, PRODUTO, QTD) "
        "VALUES ('11222333000181', '110042490114', 'SP', '042025', '0001', '123', 'GPN', 13)"));
    CarregaContribuinte();
    // The fake PATH holds a libreoffice that records its arguments, which are checked after the
    // loop.
    TPathFalso path;
    path.Instala("libreoffice");

    const struct {
        const char* Linha;
        const char* Anexo;
    } linhas[] = {
        {"Anexo II", "II"}, {"Anexo II-M", "II-M"}, {"Anexo IV", "IV"}, {"Anexo IV-M B", "IV-M B"},
        {"Anexo X", "X"},   {"Anexo Xa", "Xa"},     {"Anexo X-M", "X-M"},
    };
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.Linha);
        QAction* acao = form.AcaoMenu(QStringLiteral("Relatórios/Operações Interestaduais/") + l.Linha);
        ASSERT_NE(acao, nullptr);
        EXPECT_TRUE(acao->isEnabled());
        QString titulo, status;
        // Only X-M exports, so libreoffice must be started exactly once.
        const bool exporta = QLatin1String(l.Anexo) == QLatin1String("X-M");
        // The previous modal runner is kept and put back right after the trigger, so this handler
        // does not outlive its loop iteration.
        const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) {
            auto& f = dynamic_cast<TFormRelOIA&>(d);
            titulo = f.windowTitle();
            // The window is shown and made active before its status text is read and its buttons
            // are clicked.
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            status = f.TextoStatus();
            if (exporta)
                f.SpeedButtonXLS->click();
            f.SpeedButtonFechar->click();
            // Fechar ends the dialog, so its result is what the modal run returns.
            return f.result();
        });
        acao->trigger();
        DefineExecucaoModal(anterior);
        EXPECT_EQ(titulo, QStringLiteral("Relatório Operações Interestaudais - Anexo ") + l.Anexo);
        EXPECT_EQ(status, exporta ? "1 registros." : "0 registros.");
    }

    const QString arquivo = TClaPath::GetTemp() + "aetmp.xlsx";
    // The export path is the temporary folder's aetmp.xlsx. An xlsx file is a ZIP archive, so its
    // first two bytes are PK.
    EXPECT_EQ(path.Argumentos("libreoffice"), QStringList(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), "PK");
    EXPECT_TRUE(roteiro.Registros.isEmpty()) << roteiro.Textos().join('\n').toStdString();
    form.Fechar();
}
