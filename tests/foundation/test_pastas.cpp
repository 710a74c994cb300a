/*
 * Checks TClaPath, which takes the installation root to be the parent of a folder named Bin in any
 * case and hands out the program's folders below it, creating each one the first time it is asked
 * for. It also checks where the file and folder choosers open. DefinePastaPrograma sets the
 * program folder that every path derives from, and the tests that change it set an empty one back
 * at the end. Expected paths are built from the Raiz and Bin of a TArvoreTeste.
 */
#include "QNClaPath.h"
#include "QNInteracao.h"
#include "QuarnTeste.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(TClaPath, RaizPelaPastaBinEmQualquerCaixa)
{
    struct Caso {
        const char* programa;
        const char* raiz;
    } casos[] = {
        {"/opt/quarn/Bin", "/opt/quarn/"},
        {"/opt/quarn/Bin/", "/opt/quarn/"},
        {"/opt/quarn/bin/", "/opt/quarn/"},
        {"/opt/Quarn/BIN", "/opt/Quarn/"},      // the root keeps its case
        {"/CABINET/PROG/", ""},                 // "BIN" inside another word is no Bin folder
        {"/opt/Binario/", ""},
        {"/opt/quarn/", ""},
    };
    // RaizDe returns the root with a trailing slash, or empty when the last folder is not exactly
    // Bin.
    for (const auto& c : casos)
        EXPECT_EQ(TClaPath::RaizDe(QString::fromUtf8(c.programa)), QString::fromUtf8(c.raiz)) << c.programa;
}

TEST(TClaPath, PastasCriadasNoPrimeiroPedido)
{
    TArvoreTeste arvore;
    EXPECT_EQ(TClaPath::GetApp(), arvore.Raiz());
    // Dados does not exist until GetDados is called, and that call creates it.
    EXPECT_FALSE(QFileInfo::exists(arvore.Raiz() + "Dados"));
    EXPECT_EQ(TClaPath::GetDados(), arvore.Raiz() + "Dados/");
    EXPECT_TRUE(QFileInfo(arvore.Raiz() + "Dados").isDir());
    // Repeated calls return the same path, and that folder exists.
    const QString g1 = TClaPath::GetGerados(), g2 = TClaPath::GetGerados();
    EXPECT_EQ(g1, g2);
    EXPECT_TRUE(QFileInfo(g1).isDir());
    EXPECT_EQ(TClaPath::GetBin(), arvore.Bin());
    EXPECT_EQ(TClaPath::GetTemp(), arvore.Raiz() + "Temp/");
    EXPECT_EQ(TClaPath::GetTabelas(), arvore.Raiz() + "Tabelas/");
    EXPECT_EQ(TClaPath::GetFileNameBcoGST(), arvore.Raiz() + "Dados/QUARNGST.FDB");
    // the Doc folder is made, the document is not
    EXPECT_EQ(TClaPath::GetFileNameCFOP(), arvore.Raiz() + "Doc/tabcfop.RTF");
    EXPECT_TRUE(QFileInfo(arvore.Raiz() + "Doc").isDir());
    EXPECT_FALSE(QFileInfo::exists(TClaPath::GetFileNameCFOP()));
}

TEST(TClaPath, ProgramaEmPastaBinMinusculaUsaAPropriaPasta)
{
    QTemporaryDir dir;
    const QString bin = dir.path() + "/bin/";
    QDir().mkpath(bin);
    // A lowercase bin is taken as the program folder itself, and Temp is placed beside it in the
    // temporary folder.
    TClaPath::DefinePastaPrograma(bin);
    EXPECT_EQ(TClaPath::GetBin(), bin);
    EXPECT_EQ(TClaPath::GetTemp(), dir.path() + "/Temp/");
    TClaPath::DefinePastaPrograma(QString());
}

TEST(TClaPath, SemPastaBinAsPastasSaoRelativas)
{
    QTemporaryDir dir;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // With no Bin folder the root is empty, so paths are relative and Temp is created in the
    // current directory. The test points the current directory at the temporary folder first and
    // restores it afterwards.
    TClaPath::DefinePastaPrograma(dir.path() + "/CABINET/PROG/");
    EXPECT_EQ(TClaPath::GetTemp(), "Temp/");
    EXPECT_TRUE(QFileInfo(dir.path() + "/Temp").isDir());
    TClaPath::DefinePastaPrograma(QString());
    QDir::setCurrent(anterior);
}

// Where the file and folder choosers open: the field's folder when it is a
// folder the clerk can have chosen, else the last folder chosen, else home.
TEST(EscolhaDeArquivo, AbreNaPastaDoCampoNaUltimaEscolhidaOuNaCasa)
{
    TArvoreTeste arvore;
    QTemporaryDir casa, docs;
    const QByteArray homeAnterior = qgetenv("HOME");
    // HOME is redirected so the home fallback is an empty folder. The remembered choice is
    // forgotten so nothing from earlier tests affects the results.
    qputenv("HOME", casa.path().toUtf8());
    EsquecePastaEscolhida();
    const QString c = QDir(casa.path()).absolutePath(), d = QDir(docs.path()).absolutePath();
    QDir(d).mkpath("sub");
    struct TCaso {
        TTipoArquivo Tipo;
        QString Inicial, Esperado;
    };
    const auto confere = [](const QList<TCaso>& casos) {
        for (const TCaso& k : casos)
            EXPECT_EQ(InicioDaEscolha(k.Tipo, k.Inicial), k.Esperado) << k.Inicial.toStdString();
    };
    const QString temp = TClaPath::GetTemp();
    // With nothing remembered, a bare name, a relative name or a name in a missing folder opens in
    // home with only its file name. An existing folder is kept, and a missing folder falls back to
    // home.
    confere({
        {TTipoArquivo::Abrir, "", c},
        {TTipoArquivo::Abrir, "mov.txt", c + "/mov.txt"},
        {TTipoArquivo::Abrir, "relativo/mov.txt", c + "/mov.txt"},
        {TTipoArquivo::Abrir, "/nao/existe/mov.txt", c + "/mov.txt"},
        {TTipoArquivo::Salvar, d + "/sub/a3.txt", d + "/sub/a3.txt"},
        // the program's own proposal in its Temp folder
        {TTipoArquivo::Salvar, temp + "A3_012024.txt", c + "/A3_012024.txt"},
        {TTipoArquivo::Pasta, d, d},
        {TTipoArquivo::Pasta, "/nao/existe", c},
    });

    // Choosing a file remembers its folder, d/sub. The program's Temp proposal then moves there,
    // while a field whose own folder exists is still preferred.
    GuardaPastaEscolhida(TTipoArquivo::Abrir, d + "/sub/mov.txt");
    GuardaPastaEscolhida(TTipoArquivo::Salvar, QString());  // cancelled: nothing changes
    confere({
        {TTipoArquivo::Abrir, "", d + "/sub"},
        {TTipoArquivo::Salvar, temp + "A3_012024.txt", d + "/sub/A3_012024.txt"},
        {TTipoArquivo::Pasta, "", d + "/sub"},
        {TTipoArquivo::Abrir, c + "/mov.txt", c + "/mov.txt"},
    });
    // A folder picked in Pasta mode becomes the remembered folder for Abrir as well.
    GuardaPastaEscolhida(TTipoArquivo::Pasta, d);
    confere({{TTipoArquivo::Abrir, "", d}});
    // a chosen folder that went away
    GuardaPastaEscolhida(TTipoArquivo::Abrir, d + "/sub/mov.txt");
    // Once the remembered folder is removed, the choice falls back to home.
    QDir(d).rmdir("sub");
    confere({{TTipoArquivo::Abrir, "mov.txt", c + "/mov.txt"}});

    // Forgetting the choice and restoring HOME leave the shared state as it was.
    EsquecePastaEscolhida();
    qputenv("HOME", homeAnterior);
}
