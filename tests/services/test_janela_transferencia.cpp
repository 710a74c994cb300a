// The transfer window on Qt widgets: where it opens, the window it disables,
// its Cancelar and its bar.

#include "QNFormTransferencia.h"
#include "QNForm.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TFormHTTP.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the transfer window that TFormHTTP's ShowForm opens and Finalize closes. The fixture
// installs the window before each test and hands nullptr to DefineJanelaTransferencia after it.
// Visivel finds the window among the visible top-level widgets, so each test drives a TFormHTTP
// and then inspects whatever TFormTransferencia is on screen. The tests cover where it is placed,
// the window it disables, the scripted Cancelar question and how the bar scales totals beyond int
// range.
class TJanelaTransferencia : public ::testing::Test {
protected:
    TJanelaTransferencia() { InstalaFormTransferencia(); }
    ~TJanelaTransferencia() override { DefineJanelaTransferencia(nullptr); }

    // Returns the first visible top-level widget that is a TFormTransferencia, or nullptr when
    // none is shown, which the tests read as the window not having opened.
    static TFormTransferencia* Visivel()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                if (auto* janela = qobject_cast<TFormTransferencia*>(w))
                    return janela;
        return nullptr;
    }

    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};

} // namespace

TEST_F(TJanelaTransferencia, AbreSobreAJanelaAtivaQueFicaDesabilitada)
{
    TFormBase ativa;
    ativa.setGeometry(100, 100, 700, 500);
    ativa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ativa));
    ativa.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ativa));

    TFormHTTP form;
    form.Tipo = QStringLiteral("ENVIAR");
    form.ShowForm();
    TFormTransferencia* janela = Visivel();
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Transmitindo as informações à DPV"));
    EXPECT_EQ(janela->size(), QSize(446, 135));
    EXPECT_FALSE(ativa.isEnabled());
    const QRect g = ativa.frameGeometry();
    // The window is centred across the active window's frame and sits 25 pixels above its bottom
    // edge. For a frame at (100,100) sized 700x500, x = 100 + (700 - 446) / 2 = 227 and y = 100 +
    // 500 - 135 - 25 = 440.
    EXPECT_EQ(janela->pos(), QPoint(g.left() + (g.width() - 446) / 2, g.top() + g.height() - 135 - 25));
    EXPECT_TRUE(janela->PanelTempoEst->text().isEmpty());
    EXPECT_TRUE(janela->PanelTaxaTransf->text().isEmpty());

    // Esc and the close box leave it open
    QTest::keyClick(janela, Qt::Key_Escape);
    janela->close();
    EXPECT_TRUE(janela->isVisible());

    form.Finalize();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(ativa.isEnabled());
}

TEST_F(TJanelaTransferencia, SemJanelaAtivaFicaNoCentroDaTela)
{
    QWidget* ativa = QApplication::activeWindow();
    // The centring rule holds only when no window is active, so the test skips when one already
    // is.
    if (ativa)
        GTEST_SKIP() << "another window is active";
    TFormHTTP form;
    form.ShowForm();
    TFormTransferencia* janela = Visivel();
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Recebendo informações da DPV"));
    const QPoint centro = QApplication::primaryScreen()->availableGeometry().center();
    EXPECT_EQ(janela->pos(), centro - janela->rect().center());
    form.Finalize();
}

TEST_F(TJanelaTransferencia, CancelarPerguntaAntes)
{
    TFormHTTP form;
    form.ShowForm();
    TFormTransferencia* janela = Visivel();
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->ButtonCancelar->text(), QStringLiteral("&Cancelar"));
    // Responde sets the answer to the next confirmation. The first click is declined and the
    // second accepted, and both show the same question.
    Roteiro.Responde(false);
    janela->ButtonCancelar->click();
    EXPECT_FALSE(VarGlobal.IsCancelado);
    Roteiro.Responde(true);
    janela->ButtonCancelar->click();
    EXPECT_TRUE(VarGlobal.IsCancelado);
    EXPECT_EQ(Roteiro.Textos(), QStringList(2, QStringLiteral("Cancela este processamento?")));
    form.Finalize();
    // IsCancelado is a global that outlives the fixture, so it is reset to keep later tests from
    // starting cancelled.
    VarGlobal.IsCancelado = false;
}

TEST_F(TJanelaTransferencia, BarraDeArquivosMaioresQueUmInt)
{
    TFormTransferencia janela;
    // Both values exceed int, so the bar switches to 1000 steps and shows the fraction: 3000000000
    // / 6000000000 * 1000 = 500. Values that fit, such as 700 of 1400, are set unchanged.
    janela.SetBarra(3000000000LL, 6000000000LL);
    EXPECT_EQ(janela.ProgressBar->maximum(), 1000);
    EXPECT_EQ(janela.ProgressBar->value(), 500);
    janela.SetBarra(700, 1400);
    EXPECT_EQ(janela.ProgressBar->maximum(), 1400);
    EXPECT_EQ(janela.ProgressBar->value(), 700);
}
