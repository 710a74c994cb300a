// Backup and restore with the engine's real tools.

#include "FBTeste.h"
#include "Firebird.GBak.h"
#include "QNAmbienteFB.h"
#include "QNForm.h"
#include "QuarnTeste.h"
#include "TClaGBak.h"
#include "TClaMigra.h"
#include "TClaODS.h"
#include "TInteracaoRoteiro.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Reads the SQL fixture as UTF-8 text; it is the body CriaBanco runs to fill the first test's
// database.
QString Corpo() { return QString::fromUtf8(LeArquivo(Fixture("database/banco_com_linhas.sql"))); }

// Returns the file's inode, or 0 when stat fails (for example, when the file is missing).
// Comparing it before and after a run tells whether the same file stayed in place or another file
// now has its name.
ino_t Inode(const QString& arquivo)
{
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
}

// Pumps the Qt event loop in 20 ms slices until the predicate holds or 60 seconds pass. It returns
// either way, so callers must check the condition again afterwards, and a predicate that never
// turns true costs the full minute.
void Espera(const std::function<bool()>& pronto)
{
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

TEST(Compactacao, BancoComLinhasNumCaminhoComAspasEComercialEBrancos)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    // The folder name holds an apostrophe, double quotes, an ampersand and blanks, so any step
    // that quotes the path in a command line is exercised on all of them.
    const QString pasta = arvore.Raiz() + "Dados/O'Brien \"Posto\" & Cia/";
    QDir().mkpath(pasta);
    const QString db = pasta + "X Y_QUARNCTB.FDB";
    ASSERT_TRUE(CriaBanco(db, Corpo()));
    // Taken before compacting: the restored file is expected to come out smaller.
    const qint64 tamanhoAntes = QFileInfo(db).size();

    QString log, status, localizacao, arquivo;
    bool visivelAoFim = false;
    // While the form runs modally, this lambda drives it. It waits for the end-of-run text or the
    // error text, copies what the window shows, and presses Fechar. DefineExecucaoModal returns
    // the previous runner, which is put back after the form is gone.
    auto modal = DefineExecucaoModal([&](QDialog& d) {
        auto& form = dynamic_cast<TFormGBak&>(d);
        form.show();
        // Either marker ends the wait, so a failed run does not sit out the 60 seconds; which one
        // came is judged later from resultado and the log.
        Espera([&] { return form.Memo->toPlainText().contains("Tempo Gasto") ||
                            form.Memo->toPlainText().contains("Ocorreu um erro"); });
        // One more event pass, so the status and the fields set along with the final text are in
        // place before they are read.
        QCoreApplication::processEvents();
        log = form.Memo->toPlainText();
        status = form.StatusBar->currentMessage();
        localizacao = form.EditLocalizacao->text();
        arquivo = form.EditArquivo->text();
        visivelAoFim = form.isVisible();
        EXPECT_TRUE(form.BtnFechar->isEnabled());
        form.BtnFechar->click();
        EXPECT_FALSE(form.isVisible());
        return form.result();
    });
    // as the main window asks for it
    bool resultado = false;
    {
        // Scoped so the form is destroyed before the previous modal runner is restored and the
        // checks below run.
        TFormGBak form;
        form.setWindowTitle("Compactar. Aguarde ...");
        form.SetFileNameBco(db);
        ExecutaModal(form);
        resultado = form.bResultado();
        EXPECT_EQ(form.ODS(), "12");
    }
    DefineExecucaoModal(modal);

    EXPECT_TRUE(resultado) << log.toStdString();
    EXPECT_TRUE(visivelAoFim);  // without bAutomatic the window waits for "Fechar"
    EXPECT_EQ(localizacao, QDir::cleanPath(pasta));
    EXPECT_EQ(arquivo, "X Y_QUARNCTB.FDB");
    EXPECT_EQ(status, "");
    EXPECT_TRUE(log.contains("gbak:finishing, closing, and going home")) << log.toStdString();
    EXPECT_FALSE(log.contains("Atualização"));
    EXPECT_TRUE(log.contains("Compactando " + db));
    EXPECT_TRUE(log.contains("Restaurando " + db));
    // No message was shown to the user during the run, and the hourglass cursor was shown at least
    // once.
    EXPECT_TRUE(roteiro.Registros.isEmpty()) << roteiro.Ultimo().toStdString();
    EXPECT_GT(roteiro.Ampulhetas, 0);

    EXPECT_LT(QFileInfo(db).size(), tamanhoAntes);
    EXPECT_EQ(ValorIsql(db, "SELECT COUNT(*) FROM TBTESTE"), "1000");
    // IDs 0 to 999 sum to 999 × 1000 / 2 = 499500, so a lost or duplicated row changes either the
    // count or the sum.
    EXPECT_EQ(ValorIsql(db, "SELECT SUM(ID) FROM TBTESTE"), "499500");
    EXPECT_EQ(ValorIsql(db, "SELECT NOME FROM TBTESTE WHERE ID = 7"), "LINHA 7 AÇÃO " + QString(60, u'X'));
    EXPECT_EQ(TClaODS::GetODS(db), "12");
    // Only the database itself is left in its folder, with no intermediate file beside it.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"X Y_QUARNCTB.FDB"});
    EXPECT_FALSE(QFileInfo::exists(TClaGBak::GetFileNameBkp()));
}

TEST(Compactacao, BancoAbertoPorOutroProcessoFicaIntacto)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    const QString db = arvore.Raiz() + "Dados/X_QUARNCTB.FDB";
    ASSERT_TRUE(CriaBanco(db, "CREATE TABLE T (ID INTEGER);\nINSERT INTO T VALUES (1);"));
    // Taken before another process attaches, so it can show later that gbak did not swap the file.
    const auto inode = Inode(db);

    QProcess isql;
    isql.setProcessEnvironment(GetAmbienteFB());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start("/usr/bin/isql-fb", {"-q", "-user", "SYSDBA", db});
    isql.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    // waitForReadyRead(20) keeps the loop from spinning. The wait also ends if isql exits, so a
    // failed start does not cost a minute.
    Espera([&] { isql.waitForReadyRead(20); saida += isql.readAll(); return saida.contains("ABERTO") || isql.state() == QProcess::NotRunning; });
    ASSERT_TRUE(saida.contains("ABERTO")) << saida.toStdString();

    QStringList log;
    TClaGBak gbak;
    gbak.Log = [&](const QString& l) { log << l; };
    // The run is expected to fail while the other attachment is open.
    EXPECT_FALSE(gbak.Executa(db));
    // Closing isql's input ends its session, and waitForFinished(-1) waits with no time limit for
    // it to exit.
    isql.closeWriteChannel();
    isql.waitForFinished(-1);

    // the attachment wrote to it meanwhile: the same file, not a restored one
    EXPECT_EQ(Inode(db), inode);
    EXPECT_FALSE(QFileInfo::exists(TClaGBak::GetFileNameNovo(db)));
    EXPECT_EQ(gbak.Erro(), "gbak terminou com erro (código 1).");
    EXPECT_FALSE(log.filter("gbak: ERROR:").isEmpty()) << log.join('\n').toStdString();
    // Exactly one message reaches the user, naming the database that was left as it was.
    ASSERT_EQ(roteiro.Registros.size(), 1);
    EXPECT_TRUE(roteiro.Ultimo().endsWith("O banco de dados não foi alterado: " + db));
    EXPECT_EQ(ValorIsql(db, "SELECT COUNT(*) FROM T"), "1");
}

// A file an older engine wrote (its header says ODS 11): read as such, and
// left alone when that engine's tools are not installed.
TEST(Compactacao, ArquivoAntigoSemAsFerramentasDoSeuMotor)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    const QString db = arvore.Raiz() + "Dados/X_QUARNCTB.FDB";
    ASSERT_TRUE(CriaBanco(db, "CREATE TABLE T (ID INTEGER);"));
    QByteArray conteudo = LeArquivo(db);
    // major ODS version of the header page, with the engine's flag bit
    ASSERT_EQ(qFromLittleEndian<quint16>(conteudo.constData() + 18), 0x800C);
    // Only the version in the header changes, and the changed bytes are written back, so the later
    // byte comparison is against this content.
    qToLittleEndian<quint16>(0x800B, conteudo.data() + 18);
    GravaArquivo(db, conteudo);

    EXPECT_EQ(TClaODS::GetODS(db), "11");
    EXPECT_TRUE(roteiro.Registros.isEmpty());
    // Execute returns true even though nothing was migrated. The file stays byte for byte the
    // same, and one message names the missing tools folder under Bin().
    EXPECT_TRUE(TClaMigra::Execute(db));
    EXPECT_TRUE(LeArquivo(db) == conteudo);
    ASSERT_EQ(roteiro.Registros.size(), 1);
    EXPECT_TRUE(roteiro.Ultimo().contains("Pasta não encontrada: " + arvore.Bin() + "FB257/")) << roteiro.Ultimo().toStdString();
}

// Through a real modal run: the window is activated again after its run (a box
// over it closing, the user coming back to it), and the run must not repeat;
// a failed run is told once and the window still closes.
TEST(Compactacao, UmaExecucaoPorJanelaMesmoComNovasAtivacoes)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    // The file does not exist, so the run fails without touching any database.
    const QString db = arvore.Raiz() + "Dados/NAO_EXISTE_QUARNCTB.FDB";

    TFormGBak form;
    // Set by hand because there is no file to read the ODS from.
    form.SetODS("12");
    form.SetFileNameBco(db);
    int ativacoes = 0;
    bool fechou = false;
    // singleShot(0) fires only after exec() has started the modal loop, so the lambda acts on a
    // window that is already running.
    QTimer::singleShot(0, &form, [&] {
        Espera([&] { return form.Memo->toPlainText().contains("Ocorreu um erro"); });
        // Each of the three rounds opens a child box, waits until it is active, closes it and
        // activates the form again. That gives the form a new activation after its run has ended.
        for (int i = 0; i < 3; ++i) {
            QDialog caixa(&form);
            caixa.show();
            caixa.activateWindow();
            // If the box never becomes active, the loop stops, ativacoes falls short of 3 and the
            // test fails instead of hanging.
            if (!QTest::qWaitForWindowActive(&caixa))
                break;
            caixa.close();
            form.activateWindow();
            if (QTest::qWaitForWindowActive(&form))
                ++ativacoes;
            QTest::qWait(50);
        }
        form.BtnFechar->click();
        // Records whether Fechar alone closed the window. If it did not, done(Rejected) from the
        // QDialog base ends exec(), so the test still finishes.
        fechou = !form.isVisible();
        if (!fechou)
            form.QDialog::done(QDialog::Rejected);
    });
    form.exec();

    EXPECT_EQ(ativacoes, 3);
    EXPECT_TRUE(fechou);
    EXPECT_FALSE(form.bResultado());
    // One message despite the extra activations, which shows the run happened once.
    ASSERT_EQ(roteiro.Registros.size(), 1) << roteiro.Textos().join(" | ").toStdString();
    EXPECT_TRUE(roteiro.Ultimo().startsWith("Ocorreu um erro durante a compactação.\r\rArquivo não encontrado: " + db));
}
