// Routing of a file to its engine's tools, conversion of older files and the
// safety of backup and restore, on fake engine tools.

#include "ApoioJanelas.h"
#include "FBTeste.h"
#include "Firebird.GBak.h"
#include "QNForm.h"
#include "QuarnTeste.h"
#include "TClaGBak.h"
#include "TClaMigra.h"
#include "TClaMotorFB.h"
#include "TInteracaoRoteiro.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Checks database conversion and the backup-and-restore tool in a scratch program tree, with fake
// engine tools whose calls are recorded. The fake database is plain text: a header block with an
// ODS line, followed by fixed data, so the file's contents show whether a restore rewrote it.
// TClaMigra::Execute reads the file's ODS for the current engine and then either leaves the file
// alone or runs a backup with one engine and a restore with another. TClaGBak does the backup, the
// restore into a .novo file, a check of that file and the replacement; on failure the original
// stays as it was and one box tells the user why.
const QByteArray dados = "linha 1\nlinha 2 com acentuação\n";

// Example: Banco("11.2") gives the header line, a tab-separated "ODS version" line ending in 11.2,
// and then dados.
QByteArray Banco(const QByteArray& ods) { return "Database header page information:\n\tODS version\t\t" + ods + "\n" + dados; }

// Files under the program's Temp and Bin folders other than the lock folder:
// nothing may be left behind.
QStringList Sobras(const QString& pasta)
{
    // Lists plain and hidden files of one folder only, without subfolders.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

TEST(TClaMigra, EncaminhaCadaODSAsFerramentasDoSeuMotor)
{
    // Each case names the current engine and the file contents, then gives the gbak runs expected,
    // in order, and the ODS expected afterwards.
    struct Caso {
        const char* atual;
        QByteArray conteudo;
        QStringList gbak;      // "<engine> <option>" of each gbak run
        QByteArray odsFinal;   // empty: the file is left as it was
    };
    // With FB302 current, only ODS 11.2 is converted, by an FB257 backup and an FB302 restore.
    // With FB500 current, anything but 13.1 ends at 13.1, and the backup engine follows the old
    // ODS: 12.0 uses FB302, 13.0 uses FB400, and the "encountered 11" message uses FB257.
    const Caso casos[] = {
        {"FB302", Banco("12.0"), {}, ""},
        {"FB302", Banco("11.2"), {"FB257 -b", "FB302 -c"}, "12.0"},
        {"FB302", Banco("13.0"), {}, ""},
        {"FB302", "Wrong ODS version, expected 12, encountered 13\n" + dados, {}, ""},
        {"FB500", Banco("12.0"), {"FB302 -b", "FB500 -c"}, "13.1"},
        {"FB500", Banco("13.0"), {"FB400 -b", "FB500 -c"}, "13.1"},
        {"FB500", Banco("13.1"), {}, ""},
        {"FB500", "Wrong ODS version, expected 13, encountered 11\n" + dados, {"FB257 -b", "FB500 -c"}, "13.1"},
    };
    for (const Caso& c : casos) {
        // Tree, fake engines, current-engine setting and interaction script are all scoped to the
        // loop body, so nothing carries from one case to the next.
        TArvoreTeste arvore;
        TMotoresFalsos motores;
        TMotorAtual atual(c.atual);
        TInteracaoRoteiro roteiro;
        const QString db = arvore.Raiz() + "Dados/X_QUARNCTB.FDB";
        GravaArquivo(db, c.conteudo);
        // Names the failing case by engine and the first 60 bytes of the contents.
        const std::string rotulo = std::string(c.atual) + " / " + c.conteudo.left(60).toStdString();

        EXPECT_TRUE(TClaMigra::Execute(db)) << rotulo;
        EXPECT_EQ(motores.ChamadasGBak(), c.gbak) << rotulo;
        if (c.odsFinal.isEmpty())
            EXPECT_EQ(LeArquivo(db), c.conteudo) << rotulo;
        else
            EXPECT_EQ(LeArquivo(db), Banco(c.odsFinal)) << rotulo;
        // A successful run raises no box; when one is raised, Ultimo shows the last one.
        EXPECT_TRUE(roteiro.Registros.isEmpty()) << rotulo << " " << roteiro.Ultimo().toStdString();
        // After any case, converted or not, only the database file is left in Dados.
        EXPECT_EQ(Sobras(arvore.Raiz() + "Dados"), QStringList{"X_QUARNCTB.FDB"}) << rotulo;
        EXPECT_FALSE(QFileInfo::exists(TClaGBak::GetFileNameBkp())) << rotulo;
    }
}

TEST(TClaMigra, ODSQueNaoSeLeRespondeFalso)
{
    TArvoreTeste arvore;
    TMotoresFalsos motores;
    TInteracaoRoteiro roteiro;
    const QString db = arvore.Raiz() + "Dados/X_QUARNCTB.FDB";
    // The header block has no ODS line, so Execute answers false, shows one box naming the file
    // and runs no gbak.
    GravaArquivo(db, "Database header page information:\n");
    EXPECT_FALSE(TClaMigra::Execute(db));
    EXPECT_EQ(roteiro.Textos(), QStringList{"ODS não definido: " + db});
    EXPECT_TRUE(motores.ChamadasGBak().isEmpty());
}

// Arguments, password and a path holding quotes, "&" and blanks.
TEST(TClaGBak, LinhasDeComandoSemSenhaEComCaminhoEstranho)
{
    TArvoreTeste arvore;
    TMotoresFalsos motores;
    TInteracaoRoteiro roteiro;
    const QString db = arvore.Raiz() + "Dados/O'Brien \"Posto\" & Cia/X Y_QUARNCTB.FDB";
    // laid out otherwise than the restore writes it, to see the file replaced
    GravaArquivo(db, "ODS version 12.0\n" + dados);
    TClaGBak gbak;
    QStringList log;
    gbak.Log = [&](const QString& l) { log << l; };
    ASSERT_TRUE(gbak.Executa(db)) << gbak.Erro().toStdString();

    const QString bkp = TClaGBak::GetFileNameBkp();
    EXPECT_EQ(bkp, arvore.Bin() + "backupfdb.bkp");
    // Keeps only the gbak runs, whose entries start with an engine name and a blank, and drops
    // entries such as the header tool's "-fbstat" calls.
    const QStringList gbakChamadas = motores.Chamadas().filter(QRegularExpression("^FB\\d+ "));
    // Each argument shows up bracketed on its own, so the odd path reaches the tool as a single
    // argument without quoting. The password travels apart, after "pw=", and the restore writes db
    // + ".novo" rather than db itself.
    EXPECT_EQ(gbakChamadas, (QStringList{
        "FB302 [-b] [-v] [-user] [SYSDBA] [-g] [" + db + "] [" + bkp + "] pw=tavrolite",
        "FB302 [-c] [-v] [-user] [SYSDBA] [" + bkp + "] [" + db + ".novo] pw=tavrolite",
    }));
    // Before " pw=", no call may carry the password among its arguments.
    for (const QString& c : motores.Chamadas())
        EXPECT_FALSE(c.section(" pw=", 0, 0).contains("tavrolite")) << c.toStdString();
    // The file now has the restore's layout rather than the one written above, which proves it was
    // replaced.
    EXPECT_EQ(LeArquivo(db), Banco("12.0"));
    EXPECT_TRUE(log.contains("Compactando " + db));
    EXPECT_TRUE(log.contains("gbak: FB302 -b"));  // the tool's own output
    EXPECT_TRUE(log.contains("Compactação efetuado com sucesso."));
    // A plain compaction logs no "Atualização" line.
    EXPECT_FALSE(log.filter("Atualização").size());
    EXPECT_TRUE(log.last().startsWith("Tempo Gasto: "));
    EXPECT_TRUE(roteiro.Registros.isEmpty());
    EXPECT_GT(roteiro.Ampulhetas, 0);
}

// Whatever fails, the database stays as it was, and the user is told.
TEST(TClaGBak, FalhaDeixaOBancoIntacto)
{
    // prepara breaks the fake engines before the run; gbak lists the runs made before the failure;
    // motivo holds %FB257 and %FB302 in place of folder paths that are only known once the fake
    // engines exist; backupMantido tells whether the backup file must remain.
    struct Caso {
        const char* nome;
        std::function<void(TMotoresFalsos&)> prepara;
        QStringList gbak;
        QString motivo;
        bool backupMantido;
    };
    // The backup is kept only once it exists and the failure comes after it, either in the restore
    // or on a missing current-engine folder. Earlier failures keep nothing.
    const Caso casos[] = {
        {"sem pasta do motor antigo", [](TMotoresFalsos& m) { m.Remove("FB257"); }, {}, "Pasta não encontrada: %FB257", false},
        {"backup falha", [](TMotoresFalsos& m) { m.Falha("FB257", "-b"); }, {"FB257 -b"}, "gbak terminou com erro (código 1).", false},
        {"restore falha", [](TMotoresFalsos& m) { m.Falha("FB302", "-c"); }, {"FB257 -b", "FB302 -c"}, "gbak terminou com erro (código 1).", true},
        {"sem pasta do motor atual", [](TMotoresFalsos& m) { m.Remove("FB302"); }, {"FB257 -b"}, "Pasta não encontrada: %FB302", true},
    };
    for (const Caso& c : casos) {
        TArvoreTeste arvore;
        TMotoresFalsos motores;
        TInteracaoRoteiro roteiro;
        c.prepara(motores);
        const QString db = arvore.Raiz() + "Dados/X_QUARNCTB.FDB";
        const QByteArray antes = Banco("11.2");
        GravaArquivo(db, antes);
        QStringList log;
        TClaGBak gbak;
        // With ODS "11", the expected runs are an FB257 backup and an FB302 restore.
        gbak.ODS = "11";
        gbak.Log = [&](const QString& l) { log << l; };

        EXPECT_FALSE(gbak.Executa(db)) << c.nome;
        EXPECT_EQ(LeArquivo(db), antes) << c.nome;
        EXPECT_EQ(motores.ChamadasGBak(), c.gbak) << c.nome;
        QString motivo = c.motivo;
        motivo.replace("%FB257", motores.Pasta("FB257")).replace("%FB302", motores.Pasta("FB302"));
        EXPECT_EQ(gbak.Erro(), motivo) << c.nome;
        EXPECT_TRUE(log.contains("Ocorreu um erro durante a compactação.")) << c.nome;
        EXPECT_FALSE(log.contains("Compactação efetuado com sucesso.")) << c.nome;
        const QString bkp = TClaGBak::GetFileNameBkp();
        EXPECT_EQ(QFileInfo::exists(bkp), c.backupMantido) << c.nome;
        // A failed restore never leaves its .novo file behind.
        EXPECT_FALSE(QFileInfo::exists(TClaGBak::GetFileNameNovo(db))) << c.nome;
        // Parts are separated by \r with a blank line between blocks; the line naming the kept
        // backup is added only when the backup is kept.
        QString box = "Ocorreu um erro durante a compactação.\r\r" + motivo +
                      "\r\rO banco de dados não foi alterado: " + db;
        if (c.backupMantido)
            box += "\rO backup foi mantido em: " + bkp;
        EXPECT_EQ(roteiro.Textos(), QStringList{box}) << c.nome;
    }
}

TEST(TClaGBak, RestauradoQueNaoAbreNaoSubstituiOBanco)
{
    TArvoreTeste arvore;
    TMotoresFalsos motores;
    TInteracaoRoteiro roteiro;
    const QString db = arvore.Raiz() + "Dados/X_QUARNCTB.FDB";
    GravaArquivo(db, Banco("12.0"));
    QStringList verificados;
    // DefineVerificacao installs a check that always refuses and returns the previous one, which
    // is put back right after Executa so later tests see the usual check.
    auto anterior = TClaGBak::DefineVerificacao([&](const QString& arquivo, QString& erro) {
        verificados << arquivo;
        erro = "arquivo danificado";
        return false;
    });
    TClaGBak gbak;
    EXPECT_FALSE(gbak.Executa(db));
    TClaGBak::DefineVerificacao(anterior);
    // Only the restored .novo file is checked, and only once.
    EXPECT_EQ(verificados, QStringList{db + ".novo"});
    EXPECT_EQ(LeArquivo(db), Banco("12.0"));
    // A refused restore keeps the backup, removes .novo and leaves the original untouched.
    EXPECT_TRUE(gbak.BackupMantido());
    EXPECT_FALSE(QFileInfo::exists(db + ".novo"));
    EXPECT_EQ(gbak.Erro(), "O banco restaurado não pôde ser aberto: " + db + ".novo (arquivo danificado)");

    // the default check asks the header tool: a restore of another ODS does not pass
    QString erro;
    GravaArquivo(db + ".outro", Banco("13.0"));
    // VerificaCabecalho fails with the ODS it found, while db itself, at 12.0, passes.
    EXPECT_FALSE(TClaGBak::VerificaCabecalho(db + ".outro", erro));
    EXPECT_EQ(erro, "ODS encontrado: 13.0");
    EXPECT_TRUE(TClaGBak::VerificaCabecalho(db, erro));
}

TEST(TClaGBak, ArquivoAusente)
{
    TArvoreTeste arvore;
    TMotoresFalsos motores;
    TInteracaoRoteiro roteiro;
    const QString db = arvore.Raiz() + "Dados/nao existe.FDB";
    QStringList log;
    TClaGBak gbak;
    gbak.Log = [&](const QString& l) { log << l; };
    EXPECT_FALSE(gbak.Executa(db));
    // the header tool's box only
    EXPECT_EQ(roteiro.Textos(), QStringList{"Arquivo não encontrado: " + db});
    EXPECT_TRUE(log.contains("Arquivo não encontrado: " + db));
    // A missing file stops the run before any gbak call.
    EXPECT_TRUE(motores.ChamadasGBak().isEmpty());
}

// The conversion in its window, with both values of the current engine.
TEST(TFormGBak, ConversaoMostraOLogEFechaSozinha)
{
    struct Caso {
        const char* atual;
        QByteArray ods;
        const char* versao;
    };
    // Two cases: FB302 converting 11.2 and FB500 converting 12.0; the window title and the log
    // name the target version.
    for (const Caso& c : {Caso{"FB302", "11.2", "3.0"}, Caso{"FB500", "12.0", "5.0"}}) {
        TArvoreTeste arvore;
        TMotoresFalsos motores;
        TMotorAtual atual(c.atual);
        TInteracaoRoteiro roteiro;
        const QString db = arvore.Raiz() + "Dados/X_QUARNCTB.FDB";
        GravaArquivo(db, Banco(c.ods));
        InstalaFormGBak();
        QString titulo, log;
        bool resultado = false;
        // Replaces modal execution with a handler that runs the form until it closes by itself and
        // captures title, log and result before the dialog goes away. The previous handler is
        // restored after Execute, and the converter is cleared with DefineConversor({}).
        auto modal = DefineExecucaoModal([&](QDialog& d) {
            auto& form = dynamic_cast<TFormGBak&>(d);
            titulo = form.windowTitle();
            const int r = RodaAteFechar(form);
            log = form.Memo->toPlainText();
            resultado = form.bResultado();
            return r;
        });
        EXPECT_TRUE(TClaMigra::Execute(db));
        DefineExecucaoModal(modal);
        TClaMigra::DefineConversor({});

        EXPECT_EQ(titulo, QString("Atualizando versão do Banco Firebird para ") + c.versao + ". Aguarde ...");
        EXPECT_TRUE(resultado) << c.atual;
        EXPECT_TRUE(log.contains(QString("\nAtualização do Banco para Firebird ") + c.versao + "\n\nCompactação efetuado com sucesso.\n\nTempo Gasto: "))
            << log.toStdString();
        // the ODS given by the migration is not read again
        EXPECT_EQ(motores.Chamadas().filter("-fbstat [-h] [" + db + "]").size(), 1) << c.atual;
    }
}
