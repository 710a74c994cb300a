/*
 * Tests of TExecptionHandler::Trata: which outcome each exception gets, and the box text
 * TInteracaoRoteiro records. A conversion error in a date control gives a short box and Continua.
 * A user cancel gives Silencio with no box. Other errors give a report whose parts are joined by
 * "\r\r", ending in Encerra and also written to bugreport.txt. The last two tests drive the same
 * paths through a real window's focus change and through an exception thrown inside the event
 * loop, the latter in a child process.
 */
#include "QNError.h"
#include "QNSysUtils.h"
#include "QuarnTeste.h"
#include "TDateEdit.h"
#include "TInteracaoRoteiro.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <ibase.h>

using TDesfecho = TExecptionHandler::TDesfecho;

TEST(TExecptionHandler, DataErradaEmCampoDeDataMostraCaixaCurta)
{
    TInteracaoRoteiro r;
    // The context is form, control and control type. The TDateEdit type is what makes this
    // conversion error a date-entry mistake.
    EXPECT_EQ(TExecptionHandler::Trata(EConvertError("'31/02/2016' não é uma data válida"),
                                       {"FormNF", "EditData", "TDateEdit"}),
              TDesfecho::Continua);
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_EQ(r.Registros[0].Titulo, "Erro");
    // The short box is only the version header and the message, joined by "\r\r", with no form or
    // address lines.
    EXPECT_TRUE(r.Ultimo().startsWith("QUARN-CTB  Versão: " + TClaGetVersao::Get(4) + "\r\r"));
    EXPECT_TRUE(r.Ultimo().endsWith("Mensagem: '31/02/2016' não é uma data válida"));
}

TEST(TExecptionHandler, CancelamentoDoUsuarioFicaEmSilencio)
{
    TInteracaoRoteiro r;
    // An empty context is enough, since a cancel is dropped before any box is recorded.
    EXPECT_EQ(TExecptionHandler::Trata(EUserCanceled("cancelado"), {}), TDesfecho::Silencio);
    EXPECT_TRUE(r.Registros.isEmpty());
}

TEST(TExecptionHandler, ConversaoForaDeCampoDeDataDaRelatorioCompleto)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    // The same exception class with a QLineEdit control is not a date mistake, so it gets the full
    // report and Encerra.
    EXPECT_EQ(TExecptionHandler::Trata(EConvertError("'x' não é um inteiro"), {"FormNF", "EditQtd", "QLineEdit"}),
              TDesfecho::Encerra);
    const QStringList partes = r.Ultimo().split("\r\r");
    // Exactly ten parts, so an extra or missing line shifts every index checked below.
    ASSERT_EQ(partes.size(), 10);
    EXPECT_EQ(partes[1], "Formulário: FormNF");
    EXPECT_EQ(partes[2], "Controle: EditQtd");
    EXPECT_EQ(partes[3], "Tipo Controle: QLineEdit");
    EXPECT_EQ(partes[4], "Classe Erro: EConvertError");
    EXPECT_EQ(partes[5], "Mensagem: 'x' não é um inteiro");
    // The address line is "Address : " followed by eight uppercase hex digits.
    EXPECT_TRUE(partes[6].contains(QRegularExpression("^Address : [0-9A-F]{8}$")));
    EXPECT_EQ(partes[7], "Favor encaminhar esta tela para o email do Gestor Estadual");
    EXPECT_EQ(partes[9], "O sistema será encerrado.");
    // the same report is kept in bugreport.txt beside the program
    QFile f(arvore.Bin() + "bugreport.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Classe Erro: EConvertError"));
}

TEST(TExecptionHandler, ErroDeArquivoTemLinhaComONumero)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    TExecptionHandler::Trata(EInOutError(2, "arquivo"), {});
    const QStringList partes = r.Ultimo().split("\r\r");
    // The address line is found by pattern, and the error number is checked on the line right
    // after it, here "Erro Nro: 2 - " plus the system text for code 2.
    const int endereco = partes.indexOf(QRegularExpression("^Address : .*"));
    ASSERT_GE(endereco, 0);
    EXPECT_EQ(partes[endereco + 1], "Erro Nro: 2 - " + SysErrorMessage(2));
}

TEST(TExecptionHandler, ErroDoBancoDizOQueEhAntesDoTextoDoMotor)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    // The engine text holds a "\r\n" break. Single "\r" separators inside the message do not split
    // on "\r\r", so the report still has ten parts.
    const QString motor = "lock conflict on no wait transaction\r\n-deadlock";
    TExecptionHandler::Trata(EDatabaseError(motor, {isc_lock_conflict, isc_deadlock}), {"FormManuNF", "", ""});
    const QStringList partes = r.Ultimo().split("\r\r");
    ASSERT_EQ(partes.size(), 10);
    EXPECT_EQ(partes[4], "Classe Erro: EDatabaseError");
    // The explanation for the lock-conflict codes comes first, then the engine's text unchanged
    // after "Mensagem do banco de dados:".
    EXPECT_EQ(partes[5], "Mensagem: Os dados estão em uso por outra operação. Aguarde o fim dela e tente novamente.\r"
                         "Mensagem do banco de dados:\r" + motor);
}

TEST(TExecptionHandler, CampoDeDataPelaJanelaMantemOFormularioAberto)
{
    TInteracaoRoteiro r;
    QWidget janela;
    auto* v = new QVBoxLayout(&janela);
    auto* data = new TDateEdit(&janela);
    auto* outro = new QLineEdit(&janela);
    v->addWidget(data);
    v->addWidget(outro);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    data->setFocus();
    data->setText("31/02/2016");
    // Moving focus away from the date field is what makes it validate the bad date.
    outro->setFocus();
    // Lets queued events run so the handler records its box before the checks.
    QTest::qWait(20);
    ASSERT_EQ(r.Registros.size(), 1);
    EXPECT_TRUE(r.Ultimo().contains("Mensagem: '31/02/2016' não é uma data válida"));
    EXPECT_FALSE(r.Ultimo().contains("encerrado"));
    EXPECT_TRUE(janela.isVisible());
    // On Continua the window stays open and focus goes back to the date field for correction.
    EXPECT_EQ(QApplication::focusWidget(), data);
}

// The fatal route ends the program: run in a child process.
TEST(TExecptionHandlerDeathTest, ErroNaoTratadoEncerraOPrograma)
{
    // EXPECT_EXIT runs the block in a child process. The exception escapes a timer slot inside
    // exec(), so the handler's fatal route must make exec() return 1 with the report recorded.
    // Exit code 7 only when both hold, 3 otherwise. The empty pattern accepts any stderr.
    EXPECT_EXIT(
        {
            TArvoreTeste arvore;
            TInteracaoRoteiro r;
            QWidget janela;
            janela.show();
            QTimer::singleShot(0, &janela, [] { throw std::runtime_error("falha inesperada"); });
            const int codigo = QApplication::exec();
            std::exit(codigo == 1 && r.Ultimo().contains("Classe Erro: std::runtime_error") ? 7 : 3);
        },
        ::testing::ExitedWithCode(7), "");
}
