// "Selecionar Versao do Excel": asked when the machine has no spreadsheet
// program; its answer names the work file.

#include "FlexCel.GetVersao.h"
#include "FlexCel.Util.h"
#include "QNClaPath.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "TPathFalso.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(TFormGetVersaoExcel, AEscolhaNomeiaOArquivo)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    TPathFalso path;  // no spreadsheet program
    // Clears the hook that answers the version question, so the form is asked. The previous hook
    // is restored at the end.
    const TPerguntaVersaoExcel anterior = DefinePerguntaVersaoExcel({});
    InstalaFormGetVersaoExcel();

    enum TBotao { OK, Cancelar, Fechar };
    const struct {
        int Item;
        TBotao Botao;
        const char* Versao;
        const char* Arquivo;
    } casos[] = {
        {0, OK, "11.0", "aetmp.xls"},
        {1, OK, "12.0", "aetmp.xlsx"},
        {1, Cancelar, "", "aetmp.xls"},
        {1, Fechar, "", "aetmp.xls"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo);
        QString versao = QStringLiteral("?");
        // While this hook is set, the dialog is driven by the lambda, which picks the item,
        // presses the button and returns the result. Building TClaXlsUtil is what shows the
        // dialog, so the hook is restored right after.
        const TExecucaoModal modalAnterior = DefineExecucaoModal([&](QDialog& d) {
            auto& f = dynamic_cast<TFormGetVersaoExcel&>(d);
            EXPECT_EQ(f.windowTitle(), "Selecionar Versao do Excel");
            EXPECT_EQ(f.Itens->button(0)->text(), "Versao 11.0 - Excel 2003 - XLS");
            EXPECT_EQ(f.Itens->button(1)->text(), "Versao 12.0 - Excel 2007 - XLSX");
            // Item 0 is selected when the dialog opens.
            EXPECT_EQ(f.ItemIndex(), 0);
            f.show();
            f.SetItemIndex(c.Item);
            if (c.Botao == OK)
                f.ButtonOK->click();
            else if (c.Botao == Cancelar)
                f.ButtonCancelar->click();
            else
                f.close();
            versao = f.VersaoExcel;
            return f.result();
        });
        const TClaXlsUtil util;
        DefineExecucaoModal(modalAnterior);
        // Only OK takes the chosen version. Cancelar or closing leaves it empty and the file stays
        // .xls, even with item 1 selected.
        EXPECT_EQ(versao, QString::fromLatin1(c.Versao));
        EXPECT_EQ(util.FileNameToExcel(), TClaPath::GetTemp() + QLatin1String(c.Arquivo));
        // With no spreadsheet program on the path, the type stays cNone whatever is answered.
        EXPECT_EQ(util.TipoCalc(), cNone);
    }
    DefinePerguntaVersaoExcel(anterior);
}

// The caption shows whole in the title bar (with the program's name the
// desktop adds), beside the bar's icon and buttons.
TEST(TFormGetVersaoExcel, LargoOBastanteParaOTitulo)
{
    TFormGetVersaoExcel f;
    f.show();
    QFont fonte = f.font();
    fonte.setBold(true);
    const QString barra = f.windowTitle() + QString::fromUtf8(" — ") + QGuiApplication::applicationDisplayName();
    // The bold caption, the separator and the application name, plus 100 pixels for the icon and
    // buttons, must fit within the width.
    EXPECT_GE(f.width(), QFontMetrics(fonte).horizontalAdvance(barra) + 100);
}
