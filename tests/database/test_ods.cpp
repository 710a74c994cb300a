// The tool runner and the ODS read from the header tool's output.

#include "FBTeste.h"
#include "QuarnTeste.h"
#include "TClaDosOutput.h"
#include "TClaMotorFB.h"
#include "TClaODS.h"
#include "TInteracaoRoteiro.h"

#include <QFile>
#include <gtest/gtest.h>

// Each script runs under /bin/sh -c. The expected lines show that \n, \r\n and a lone \r each end
// a line, so \r\n\r\n gives one empty line, and UTF-8 output arrives decoded. A non-zero exit code
// makes Execute() false even though the output lines are still delivered.
TEST(TClaDosOutput, SeparaLinhasEJulgaPeloCodigoDeSaida)
{
    TArvoreTeste arvore;
    struct Caso {
        const char* script;
        QStringList linhas;
        bool resultado;
        int codigo;
    };
    const Caso casos[] = {
        {"printf 'a\\nb\\n'", {"a", "b"}, true, 0},
        {"printf 'a\\r\\n\\r\\nb\\rc\\n'", {"a", "", "b", "c"}, true, 0},
        // a last line without its end is still delivered
        {"printf 'a\\nfim sem quebra'", {"a", "fim sem quebra"}, true, 0},
        // standard error comes along, and the exit code decides
        {"echo saida; echo erro >&2; exit 3", {"saida", "erro"}, false, 3},
        {"printf 'Ol\\303\\241\\n'", {"Olá"}, true, 0},
    };
    for (const Caso& c : casos) {
        QStringList linhas;
        TClaDosOutput dos;
        dos.Command = "/bin/sh";
        dos.Argumentos = {"-c", c.script};
        // A fresh list for each case, so the lines of one script never mix with those of the one
        // before.
        dos.Lista = &linhas;
        EXPECT_EQ(dos.Execute(), c.resultado) << c.script;
        EXPECT_EQ(linhas, c.linhas) << c.script;
        EXPECT_EQ(dos.ExitCode(), c.codigo) << c.script;
        // Erro() is expected to be empty exactly when Execute() succeeds; the failing case with
        // exit code 3 must leave a message.
        EXPECT_EQ(dos.Erro().isEmpty(), c.resultado) << c.script;
    }
}

// The odd path goes to printf as a single argument with no shell in between. Its quotes, $(...),
// backticks, ampersand, pipe and glob must therefore come back as one unchanged line, and any
// interpretation would split or change it.
TEST(TClaDosOutput, ArgumentosChegamIntactosSemShell)
{
    TArvoreTeste arvore;
    const QString estranho = "/tmp/O'Brien \"Posto\" & Cia; $(rm -rf x) `id` | *.fdb";
    QStringList linhas;
    TClaDosOutput dos;
    dos.Command = "/usr/bin/printf";
    dos.Argumentos = {"%s\\n", estranho};
    dos.WorkDir = arvore.Raiz();
    dos.Lista = &linhas;
    ASSERT_TRUE(dos.Execute());
    EXPECT_EQ(linhas, QStringList{estranho});
}

// A command that cannot be started makes both Execute() and Iniciou() false. The message is
// checked only by its prefix naming the command, so any reason written after it may vary.
TEST(TClaDosOutput, ProgramaQueNaoIniciaFalhaComMotivo)
{
    TArvoreTeste arvore;
    QStringList linhas;
    TClaDosOutput dos;
    dos.Command = arvore.Raiz() + "nao-existe";
    dos.Lista = &linhas;
    EXPECT_FALSE(dos.Execute());
    EXPECT_FALSE(dos.Iniciou());
    EXPECT_TRUE(dos.Erro().startsWith("Não foi possível executar " + dos.Command)) << dos.Erro().toStdString();
}

TEST(TClaDosOutput, SemListaEntregaAoMemo)
{
    TArvoreTeste arvore;
    QStringList vistas;
    TClaDosOutput dos;
    dos.Command = "/bin/sh";
    dos.Argumentos = {"-c", "echo um; echo dois"};
    // With no Lista set, each line goes to the Memo callback as it is read, in order.
    dos.Memo = [&](const QString& l) { vistas << l; };
    ASSERT_TRUE(dos.Execute());
    EXPECT_EQ(vistas, (QStringList{"um", "dois"}));
}

namespace {
// Reads one captured output of the header tool from the fbstat fixture folder.
QByteArray Fix(const char* nome) { return LeArquivo(Fixture(QString("database/fbstat/") + nome)); }
} // namespace

// The header tool's output (captured fixtures and made-up texts) through a
// fake tool that prints it.
TEST(TClaODS, LeOODSDaSaidaDaFerramenta)
{
    TArvoreTeste arvore;
    TMotoresFalsos motores;
    struct Caso {
        const char* nome;
        QByteArray saida;
        QString ods;
    };
    const Caso casos[] = {
        {"atual", Fix("atual.txt"), "12"},
        {"antigo", Fix("antigo.txt"), "11"},
        {"novo", Fix("novo.txt"), "13"},
        {"13.0", "Database header page information:\n\tODS version\t\t13.0\n", "13.0"},
        {"13.1 sem quebra", "Database header page information:\n\tODS version\t\t13.1", "13.1"},
        {"sem linha", "Database header page information:\n\tFlags\t\t\t0\n", ""},
        {"so erro", Fix("sem_arquivo.txt"), ""},
        {"vazio", "", ""},
    };
    // A fixture that fails to load fails here, instead of passing as an empty-output case with the
    // wrong expected ODS.
    ASSERT_FALSE(casos[0].saida.isEmpty());
    for (const Caso& c : casos) {
        TInteracaoRoteiro roteiro;
        // Each case gets its own .fdb name, so no case reads the text written for another.
        const QString arquivo = arvore.Raiz() + "Dados/" + c.nome + ".fdb";
        GravaArquivo(arquivo, c.saida);
        EXPECT_EQ(TClaODS::GetODS(arquivo), c.ods) << c.nome;
        // An empty ODS must be reported by exactly one message naming the file, and a found one
        // must log nothing at all.
        if (c.ods.isEmpty())
            EXPECT_EQ(roteiro.Textos(), QStringList{"ODS não definido: " + arquivo}) << c.nome;
        else
            EXPECT_TRUE(roteiro.Registros.isEmpty()) << c.nome;
    }
}

// Two absences are checked in turn, each giving an empty ODS and a single message naming what is
// missing: first the database file, then the fbstat tool of the FB302 folder.
TEST(TClaODS, FerramentaOuArquivoAusente)
{
    TArvoreTeste arvore;
    TMotoresFalsos motores;
    const QString arquivo = arvore.Raiz() + "Dados/x.fdb";
    {
        TInteracaoRoteiro roteiro;
        EXPECT_EQ(TClaODS::GetODS(arquivo), "");
        EXPECT_EQ(roteiro.Textos(), QStringList{"Arquivo não encontrado: " + arquivo});
    }
    // The database must exist now, so that only the removed tool can cause the second message.
    GravaArquivo(arquivo, "ODS version\t12.0\n");
    QFile::remove(motores.Pasta("FB302") + "fbstat");
    {
        TInteracaoRoteiro roteiro;
        EXPECT_EQ(TClaODS::GetODS(arquivo), "");
        EXPECT_EQ(roteiro.Textos(), QStringList{"Arquivo não encontrado: " + motores.Pasta("FB302") + "fbstat"});
    }
}

TEST(TClaODS, LinhasCompridasECurtas)
{
    // the value is taken from fixed character positions
    EXPECT_EQ(TClaODS::LeODS({"Wrong ODS version, expected 13, encountered 11"}), "11");
    // A line cut off before its value gives an empty result rather than partial text.
    EXPECT_EQ(TClaODS::LeODS({"Wrong ODS version"}), "");
    EXPECT_EQ(TClaODS::LeODS({"ODS version 12.2 e mais texto depois"}), "12");
    // The first matching line wins: 13.1 comes from it with the spaces and tab around it dropped,
    // and the 12.0 line after it is not used.
    EXPECT_EQ(TClaODS::LeODS({"  ODS version\t13.1  ", "ODS version 12.0"}), "13.1");
    // The marker must open the line; the same words further along do not count.
    EXPECT_EQ(TClaODS::LeODS({"Flags ODS version 12.0"}), "");
}
