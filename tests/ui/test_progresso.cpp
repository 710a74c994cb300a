// The progress window on Qt widgets: placed over the active form, which stays
// disabled while it lives; Esc does not close it. Closed, it stays a moment
// on screen with its full bar while the caller goes on, and gives its place
// to the next one. It and the boxes of the seam open above the window that
// has the input, a modal dialog included. A worker's window lives on the
// interface thread, and the question of its Cancelar holds the worker's calls.

#include "QNClaGauge.h"
#include "QNForm.h"
#include "QNInteracaoQt.h"
#include "QNVar.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

QDialog* JanelaProgresso(const QString& titulo)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == titulo)
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

QStringList Textos(QWidget* janela)
{
    QStringList textos;
    for (QLabel* l : janela->findChildren<QLabel*>())
        textos << l->text();
    return textos;
}

// Runs the event loop until the window is freed (at most a few seconds).
void EsperaSumir(const QPointer<QWidget>& janela)
{
    for (int i = 0; i < 150 && janela; ++i)
        QTest::qWait(20);
}

class JanelaProgressoQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        FAnterior = InstalaInteracao(&Qt);
        Form.setGeometry(100, 100, 600, 400);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    void TearDown() override
    {
        for (QPointer<QWidget> w : QApplication::topLevelWidgets())
            if (w && w->size() == QSize(453, 123))
                EsperaSumir(w);
        InstalaInteracao(FAnterior);
    }

    TInteracaoQt Qt;
    TFormBase Form;
    IInteracao* FAnterior = nullptr;
};

} // namespace

TEST_F(JanelaProgressoQt, SobreOFormularioAtivoQueFicaDesabilitado)
{
    QPointer<QWidget> janela;
    {
        TClaGauge g(100, "Importando", "");
        janela = JanelaProgresso("Importando");
        ASSERT_TRUE(janela);
        EXPECT_FALSE(Form.isEnabled());
        const QRect f = Form.frameGeometry();
        EXPECT_EQ(janela->pos(), QPoint(f.left() + (f.width() - janela->width()) / 2,
                                        f.top() + f.height() - janela->height() - 25));
        EXPECT_EQ(janela->windowHandle()->transientParent(), Form.windowHandle());
        for (int i = 0; i < 50; ++i)
            g.Atualiza(1);
        EXPECT_TRUE(Textos(janela).contains("50 de 100"));
        EXPECT_TRUE(Textos(janela).contains("Aguarde ..."));
        EXPECT_EQ(janela->findChild<QProgressBar*>()->value(), 50);

        QTest::keyClick(janela, Qt::Key_Escape);
        janela->close();
        EXPECT_TRUE(janela->isVisible());
    }
    // closing does not hold the caller: the form is usable at once, the
    // window still shows its full bar (Cancelar inert)...
    ASSERT_TRUE(janela && janela->isVisible());
    EXPECT_EQ(janela->findChild<QProgressBar*>()->value(), 100);
    EXPECT_FALSE(janela->findChild<QPushButton*>()->isEnabled());
    EXPECT_TRUE(Form.isEnabled());
    EXPECT_EQ(JanelaDeCima(), &Form);
    // ...and goes once the event loop ran past its moment
    EsperaSumir(janela);
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(Form.isEnabled());
}

// Opened before the work knows how much there is, the bar runs without a
// position; given the maximum, it shows the position again.
TEST_F(JanelaProgressoQt, BarraSemPosicaoAteOMaximo)
{
    TClaGauge g(TClaGauge::SemMaximo, "Lendo", "");
    QDialog* janela = JanelaProgresso("Lendo");
    ASSERT_TRUE(janela);
    const QProgressBar* barra = janela->findChild<QProgressBar*>();
    g.Atualiza(1000);
    EXPECT_EQ(barra->maximum(), 0);
    EXPECT_TRUE(Textos(janela).contains("1.000"));
    g.SetMaximo(10);
    for (int i = 0; i < 4; ++i)
        g.Atualiza(1);
    EXPECT_EQ(barra->maximum(), 100);
    EXPECT_EQ(barra->value(), 40);
    EXPECT_TRUE(Textos(janela).contains("4 de 10"));
}

TEST_F(JanelaProgressoQt, NovaJanelaTomaOLugarDaQueAindaSeVe)
{
    QPointer<QWidget> primeira;
    {
        TClaGauge g(10, "Primeira", "");
        primeira = JanelaProgresso("Primeira");
    }
    ASSERT_TRUE(primeira && primeira->isVisible());
    const QPoint lugar = primeira->pos();
    QPointer<QWidget> segunda;
    {
        TClaGauge g(10, "Segunda", "");
        segunda = JanelaProgresso("Segunda");
        ASSERT_TRUE(segunda);
        EXPECT_TRUE(!primeira || !primeira->isVisible());
        EXPECT_EQ(segunda->pos(), lugar);
        EXPECT_EQ(segunda->windowHandle()->transientParent(), Form.windowHandle());
        EXPECT_FALSE(Form.isEnabled());
    }
    EXPECT_TRUE(Form.isEnabled());
    EsperaSumir(segunda);
    EXPECT_TRUE(primeira.isNull());
    EXPECT_TRUE(segunda.isNull());
}

// Over a modal dialog (Anexos > Gerar): the window is transient for it and
// not blocked by it, so its Cancelar answers a click of the window system;
// the question opens above the progress window, a box after the work above
// the dialog, and outlives the closed window.
TEST_F(JanelaProgressoQt, SobreODialogoModalComCancelarAoAlcance)
{
    QDialog dialogo(&Form);
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.resize(400, 300);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    QPointer<QWidget> janela;
    QWidget* paiDaPergunta = nullptr;
    {
        TClaGauge g(100, "Gerando", "");
        janela = JanelaProgresso("Gerando");
        ASSERT_TRUE(janela);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
        EXPECT_EQ(janela->windowHandle()->transientParent(), dialogo.windowHandle());
        EXPECT_FALSE(dialogo.isEnabled());
        EXPECT_EQ(JanelaDeCima(), janela);

        QTimer::singleShot(0, [&] {
            if (QWidget* caixa = QApplication::activeModalWidget(); caixa && caixa != &dialogo) {
                paiDaPergunta = caixa->parentWidget();
                QTest::keyClick(caixa, Qt::Key_Escape);  // No
            }
        });
        auto* cancelar = janela->findChild<QPushButton*>();
        QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, cancelar->mapTo(janela, cancelar->rect().center()));
        EXPECT_EQ(paiDaPergunta, janela);
        EXPECT_TRUE(janela->isVisible());
    }
    EXPECT_TRUE(dialogo.isEnabled());
    ASSERT_TRUE(janela && janela->isVisible());
    QWidget* paiDaCaixa = nullptr;
    QTimer::singleShot(0, [&] { paiDaCaixa = QApplication::activeModalWidget()->parentWidget(); });
    QTimer::singleShot(800, [&] { QApplication::activeModalWidget()->close(); });  // past the closed window's moment
    Qt.Mensagem(TTipoMensagem::Informacao, "Informação", "Anexos gerados.");
    EXPECT_EQ(paiDaCaixa, &dialogo);
    EsperaSumir(janela);
    EXPECT_TRUE(janela.isNull());
}

// A call on another thread is a programming error; in a release build it is
// told on stderr and run on the interface thread, where the window lives.
TEST_F(JanelaProgressoQt, ChamadaDeOutraThreadFeitaNaThreadDaInterface)
{
#ifndef QT_NO_DEBUG
    GTEST_SKIP() << "fatal in a debug build";
#endif
    EmThreadTrabalhadora([this] {
        std::unique_ptr<IJanelaProgresso> janela = Qt.CriaProgresso();
        janela->Mostra("Fora", "Aguarde ...");
        janela->SetContagem("1 de 1", 100);
        janela->Fecha();
    });
    QPointer<QWidget> janela = JanelaProgresso("Fora");
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->thread(), QApplication::instance()->thread());
    EXPECT_TRUE(Textos(janela).contains("1 de 1"));
    EsperaSumir(janela);
}

// A worker thread through its forwarder: the question and the progress
// window are the interface thread's, the worker gets the answer.
TEST_F(JanelaProgressoQt, TrabalhadorPelaEncaminhada)
{
    QString pergunta;
    QTimer usuario;
    usuario.callOnTimeout([&] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            for (QAbstractButton* b : caixa->buttons())
                if (caixa->buttonRole(b) == QMessageBox::YesRole) {
                    pergunta = caixa->text();
                    b->click();
                }
    });
    usuario.start(20);
    bool resposta = false;
    EmThreadTrabalhadora([&] {
        TEncaminhaInteracao encaminha;
        resposta = Interacao().Pergunta("Confirmação", "Gera os anexos?");
        TClaGauge g(4, "Trabalhando", "");
        for (int i = 0; i < 4; ++i)
            g.Atualiza(1);
    });
    EXPECT_TRUE(resposta);
    EXPECT_EQ(pergunta, "Gera os anexos?");
    QPointer<QWidget> janela = JanelaProgresso("Trabalhando");
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->thread(), QApplication::instance()->thread());
    EXPECT_TRUE(Textos(janela).contains("4 de 4"));
    EXPECT_EQ(janela->findChild<QProgressBar*>()->value(), 100);
    EXPECT_TRUE(Form.isEnabled());
    EsperaSumir(janela);
}

// Cancelar of a worker's window: while its question is open the worker's
// calls wait (its window does not change under the question, a new window
// opens after the answer) and its work goes on; "Sim" then stops its loop.
// The clerk answers only once the worker has worked 100 steps under the
// question and the window was looked at 5 times, however slow the machine.
TEST_F(JanelaProgressoQt, PerguntaDoCancelarSuspendeAsChamadasDoTrabalhador)
{
    using relogio = std::chrono::steady_clock;
    constexpr int PassosNaPergunta = 100;
    std::atomic<int> passos = 0, passosComAPergunta = 0;
    std::atomic<bool> perguntaAberta = false, respondida = false;
    QStringList contagens;  // what the window showed while the question was open
    bool segundaDuranteAPergunta = false;
    const relogio::time_point limite = relogio::now() + std::chrono::minutes(2);
    bool clicado = false;
    QTimer usuario;
    usuario.callOnTimeout([&] {
        QDialog* janela = JanelaProgresso("Trabalhando");
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caixa && caixa->text() == "Cancela este processamento?") {
            perguntaAberta = true;
            if (janela)
                contagens << Textos(janela).filter(" de ").value(0);
            segundaDuranteAPergunta = segundaDuranteAPergunta || JanelaProgresso("Segunda");
            const bool visto = contagens.size() >= 5 && passosComAPergunta >= PassosNaPergunta;
            if ((visto || relogio::now() > limite) && !respondida) {
                respondida = true;
                for (QAbstractButton* b : caixa->buttons())
                    if (caixa->buttonRole(b) == QMessageBox::YesRole)
                        QTimer::singleShot(0, b, &QAbstractButton::click);
            }
        } else if (janela && !clicado && passos > 150) {
            clicado = true;
            QTimer::singleShot(0, janela->findChild<QPushButton*>(), &QPushButton::click);
        }
    });
    usuario.start(10);
    bool cancelado = false, segundaAposAResposta = false;
    int passosAposAResposta = -1;
    EmThreadTrabalhadora([&] {
        TEncaminhaInteracao encaminha;
        TClaGauge g(10000, "Trabalhando", "");  // a redraw every 100 steps
        const auto passo = [&] {
            g.Atualiza(1);
            ++passos;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        };
        while (!perguntaAberta && relogio::now() < limite)
            passo();
        // the question open: the work and its redraws go on...
        while (passosComAPergunta < PassosNaPergunta && !respondida) {
            passo();
            ++passosComAPergunta;
        }
        // ...a new window opens after the answer, its closing waits for it
        { TClaGauge segunda(10, "Segunda", ""); }
        segundaAposAResposta = respondida;
        // the cancel was confirmed before that closing ended: the next step sees it
        const int antes = passos;
        while (!g.IsCancelado() && relogio::now() < limite)
            passo();
        passosAposAResposta = passos - antes;
        cancelado = g.IsCancelado();
    });
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(passosAposAResposta, 1);
    EXPECT_EQ(passosComAPergunta, PassosNaPergunta);
    EXPECT_TRUE(segundaAposAResposta);
    EXPECT_FALSE(segundaDuranteAPergunta);
    ASSERT_GE(contagens.size(), 5);
    contagens.removeDuplicates();
    EXPECT_EQ(contagens.size(), 1) << contagens.join(" | ").toStdString();
    VarGlobal.IsCancelado = false;
}

// A worker's window closing while its question is open: the closing waits
// for the answer, and "Sim" still cancels the run that holds the cancel.
TEST_F(JanelaProgressoQt, CancelarConfirmadoEnquantoAJanelaFechaConta)
{
    TRetemCancelamento retem;
    VarGlobal.IsCancelado = false;
    std::atomic<bool> perguntaAberta = false, respondida = false;
    bool clicado = false;
    QTimer usuario;
    usuario.callOnTimeout([&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caixa && caixa->text() == "Cancela este processamento?") {
            perguntaAberta = true;
            if (!respondida) {
                respondida = true;
                for (QAbstractButton* b : caixa->buttons())
                    if (caixa->buttonRole(b) == QMessageBox::YesRole)
                        QTimer::singleShot(100, b, &QAbstractButton::click);
            }
        } else if (QDialog* janela = JanelaProgresso("Fechando"); janela && !clicado) {
            clicado = true;
            QTimer::singleShot(0, janela->findChild<QPushButton*>(), &QPushButton::click);
        }
    });
    usuario.start(10);
    EmThreadTrabalhadora([&] {
        TEncaminhaInteracao encaminha;
        TClaGauge g(10, "Fechando", "");
        const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!perguntaAberta && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(respondida);
    EXPECT_TRUE(VarGlobal.IsCancelado);
    VarGlobal.IsCancelado = false;
}
