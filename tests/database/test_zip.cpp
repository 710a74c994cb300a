// The archive wrapper against the command-line archivers: what it writes they
// read, what they write it reads; passwords, hostile archives, Cancelar.

#include "FBTeste.h"
#include "TClaZF.h"
#include "TDeflateParalelo.h"
#include "TInteracaoRoteiro.h"
#include "ZipTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// The same password is given to the wrapper and to the command-line tools, so each side can be
// checked against the other.
const QString Senha = QStringLiteral("Segredo-123");

class ZipTeste : public ::testing::Test {
protected:
    // QTemporaryDir removes its folder with everything in it when the fixture is destroyed, so
    // each test starts from an empty tree.
    QTemporaryDir FDir;
    // Ends with a slash, so relative names can be appended directly.
    QString Raiz() const { return FDir.path() + u'/'; }

    // Three files in Raiz()/orig: a larger text, a small one and an empty one.
    QStringList Originais()
    {
        Cria(Raiz() + "orig/a.txt", Texto(3000, 1));
        Cria(Raiz() + "orig/b.DBF", Texto(10, 2));
        Cria(Raiz() + "orig/vazio.txt", QByteArray());
        return {Raiz() + "orig/a.txt", Raiz() + "orig/b.DBF", Raiz() + "orig/vazio.txt"};
    }

    // The name lists must match first, then every file's bytes, so a missing, extra or altered
    // file each fails.
    void ConfereIguais(const QString& pastaA, const QString& pastaB)
    {
        const QStringList nomes = ArquivosEm(pastaA);
        EXPECT_EQ(ArquivosEm(pastaB), nomes);
        for (const QString& n : nomes)
            EXPECT_EQ(LeArquivo(pastaB + u'/' + n), LeArquivo(pastaA + u'/' + n)) << n.toStdString();
    }
};

// With a password set, the wrapper is expected to write traditional PKWARE encryption with
// deflate, a combination that both unzip and 7z must accept.
TEST_F(ZipTeste, ArquivoGravadoELidoPorUnzipE7z)
{
    TInteracaoRoteiro roteiro;
    const QStringList originais = Originais();
    const QString zipName = Raiz() + "pacote.zip";
    TClaZF zf;
    zf.SetFileNameZip(zipName);
    zf.SetPassWord(Senha);
    for (const QString& a : originais)
        zf.AddFile(a);
    ASSERT_TRUE(zf.ExecZip());
    // No gauge was requested, so the only sign of work is a single hourglass.
    EXPECT_EQ(roteiro.Ampulhetas, 1);  // no window: the hourglass

    const auto entradas = EntradasZip(zipName);
    ASSERT_EQ(entradas.size(), 3u);
    // Only the bare names are stored, without the orig folder, in the order of AddFile.
    EXPECT_EQ(NomesZip(zipName), QStringList({"a.txt", "b.DBF", "vazio.txt"}));
    for (const auto& e : entradas)
        EXPECT_EQ(e.Criptografia, ZIP_EM_TRAD_PKWARE) << e.Nome.toStdString();
    // Only the large text is held to deflate here; the other entries are checked for their cipher
    // alone.
    EXPECT_EQ(entradas[0].Compressao, ZIP_CM_DEFLATE);

    QString saida;
    EXPECT_EQ(Roda("unzip", {"-P", Senha, "-o", zipName, "-d", Raiz() + "unzip"}, &saida), 0) << saida.toStdString();
    ConfereIguais(Raiz() + "orig", Raiz() + "unzip");
    // A wrong password must make unzip fail. The next line accepts either nothing extracted or a
    // file whose bytes differ from the original.
    EXPECT_NE(Roda("unzip", {"-P", "outra", "-o", zipName, "-d", Raiz() + "errada"}), 0);
    EXPECT_TRUE(ArquivosEm(Raiz() + "errada").isEmpty() || LeArquivo(Raiz() + "errada/a.txt") != Texto(3000, 1));

    EXPECT_EQ(Roda("7z", {"x", "-p" + Senha, "-o" + Raiz() + "7z", "-y", zipName}, &saida), 0) << saida.toStdString();
    ConfereIguais(Raiz() + "orig", Raiz() + "7z");
    Roda("7z", {"l", "-slt", "-p" + Senha, zipName}, &saida);
    // 7z's listing names both the cipher and the deflate level, so it confirms the maximum level
    // was used.
    EXPECT_TRUE(saida.contains("Method = ZipCrypto Deflate:Maximum")) << saida.toStdString();

    // without a password the entries are plain
    TClaZF semSenha;
    // Without SetPassWord, the entry is written unencrypted and unzip reads it without -P.
    semSenha.SetFileNameZip(Raiz() + "aberto.zip");
    semSenha.AddFile(originais[0]);
    ASSERT_TRUE(semSenha.ExecZip());
    EXPECT_EQ(EntradasZip(Raiz() + "aberto.zip")[0].Criptografia, ZIP_EM_NONE);
    EXPECT_EQ(Roda("unzip", {"-o", Raiz() + "aberto.zip", "-d", Raiz() + "aberto"}), 0);
    EXPECT_EQ(LeArquivo(Raiz() + "aberto/a.txt"), Texto(3000, 1));
}

// Flips one byte inside the data of the archive's first entry.
void EstragaPrimeiraEntrada(const QString& origem, const QString& destino)
{
    // The entry's data follows a 30-byte local header plus its name and extra field. Their lengths
    // are the little-endian 16-bit values at offsets 26 and 28.
    QByteArray z = LeArquivo(origem);
    const int nome = uchar(z[26]) | uchar(z[27]) << 8;
    const int extra = uchar(z[28]) | uchar(z[29]) << 8;
    // The target is 40 bytes into the data, past the cipher's own header (12 bytes for PKWARE,
    // salt and check value for AES). The password check therefore still passes, and the damage has
    // to be caught in the data itself.
    const int pos = 30 + nome + extra + 40;
    // XOR with a non-zero mask always changes the byte.
    z[pos] = char(z[pos] ^ 0x5A);
    Cria(destino, z);
}

// Archives made by zip (PKWARE) and by 7z (AES-256 with and without compression, and AES-128) must
// each be read. Each is also tried with bad passwords and in a damaged copy.
TEST_F(ZipTeste, LeArquivosPkwareEAesFeitosPorOutros)
{
    TInteracaoRoteiro roteiro;
    Originais();
    const QString orig = Raiz() + "orig";
    const struct {
        QString Arquivo;
        QString Programa;
        QStringList Opcoes;
        uint16_t Metodo;
    } casos[] = {
        {"pkware.zip", "zip", {"-q", "-P", Senha}, ZIP_EM_TRAD_PKWARE},
        {"aes256.zip", "7z", {"a", "-tzip", "-mem=AES256", "-p" + Senha}, ZIP_EM_AES_256},
        {"aes256_sem_compressao.zip", "7z", {"a", "-tzip", "-mx0", "-mem=AES256", "-p" + Senha}, ZIP_EM_AES_256},
        {"aes128.zip", "7z", {"a", "-tzip", "-mem=AES128", "-p" + Senha}, ZIP_EM_AES_128},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo.toStdString());
        const QString zipName = Raiz() + c.Arquivo;
        // The tools run with orig as their working directory, so the entries hold bare names.
        ASSERT_EQ(Roda(c.Programa, c.Opcoes + QStringList {zipName, "a.txt", "b.DBF"}, nullptr, orig), 0);
        // Confirms the tool really used the intended cipher before the wrapper is judged on it.
        ASSERT_EQ(EntradasZip(zipName).at(0).Criptografia, c.Metodo);
        EstragaPrimeiraEntrada(zipName, Raiz() + "estragado_" + c.Arquivo);

        // Three refusals: a wrong password, an empty one, and the right password on damaged data.
        const struct {
            QString Arquivo, Senha;
        } recusas[] = {{zipName, "errada"}, {zipName, ""}, {Raiz() + "estragado_" + c.Arquivo, Senha}};
        for (const auto& r : recusas) {
            SCOPED_TRACE((r.Arquivo + " / " + r.Senha).toStdString());
            // The base name plus password gives each refusal its own folder, so one leftover
            // cannot hide another.
            const QString destino = Raiz() + "recusado_" + QFileInfo(r.Arquivo).baseName() + r.Senha;
            TClaZF zf;
            zf.SetFileNameZip(r.Arquivo);
            zf.SetBaseDir(destino);
            zf.SetPassWord(r.Senha);
            EXPECT_FALSE(zf.ExecUnZip());
            // A refused archive leaves the destination empty, with no partial file.
            EXPECT_TRUE(ArquivosEm(destino).isEmpty());
        }

        const QString destino = Raiz() + "lido_" + c.Arquivo;
        TClaZF zf;
        zf.SetFileNameZip(zipName);
        zf.SetBaseDir(destino);
        zf.SetPassWord(Senha);
        ASSERT_TRUE(zf.ExecUnZip());
        // Files() lists the extracted names in the archive's order.
        EXPECT_EQ(zf.Files(), NomesZip(zipName));
        EXPECT_EQ(ArquivosEm(destino), QStringList({"a.txt", "b.DBF"}));
        EXPECT_EQ(LeArquivo(destino + "/a.txt"), Texto(3000, 1));
        EXPECT_EQ(LeArquivo(destino + "/b.DBF"), Texto(10, 2));
    }
    // A failed extraction returns false without showing any message; reporting it is left to the
    // caller.
    EXPECT_TRUE(roteiro.Registros.isEmpty());  // failures are the caller's to tell
}

// Each archive holds a good entry followed by a hostile one. The hostile entry climbs out of the
// target, has an absolute path or a drive letter, or is a link whose target climbs out.
TEST_F(ZipTeste, ArquivoHostilERecusadoInteiro)
{
    const QString absoluto = Raiz() + "absoluto.txt";
    const struct {
        const char* Caso;
        QString Nome;
        bool Link;
    } casos[] = {
        {"subida", "../fora.txt", false},
        {"subida no meio", "sub/../../fora.txt", false},
        {"subida com barra invertida", "..\\fora.txt", false},
        {"nome absoluto", absoluto, false},
        {"drive", "C:/fora.txt", false},
        {"link", "link", true},
    };
    // Tried both with and without CreateDirs, so the refusal cannot depend on whether stored paths
    // are kept.
    for (const bool criaPastas : {true, false}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.Caso) + (criaPastas ? " com pastas" : " sem pastas"));
            const QString zipName = Raiz() + "hostil.zip";
            // The third argument lists the names to be stored as links. A link's data is its
            // target, ../fora.txt.
            CriaZipBruto(zipName, {{"bom.txt", "bom"}, {c.Nome, c.Link ? QByteArray("../fora.txt") : "mau"}},
                         c.Link ? QStringList {c.Nome} : QStringList {});
            ASSERT_EQ(NomesZip(zipName).size(), 2);
            // The target sits one level inside destino, so an escape by a single .. lands in
            // destino, where the checks below look.
            const QString destino = Raiz() + "destino/dentro";
            TClaZF zf;
            zf.SetFileNameZip(zipName);
            zf.SetBaseDir(destino);
            zf.SetCreateDirs(criaPastas);
            EXPECT_FALSE(zf.ExecUnZip());
            // The archive is refused as a whole: even bom.txt, the first entry, must not be left
            // in the destination.
            EXPECT_TRUE(ArquivosEm(Raiz() + "destino").isEmpty());  // not even the good entry
            EXPECT_FALSE(QFileInfo::exists(Raiz() + "destino/fora.txt"));
            EXPECT_FALSE(QFileInfo::exists(Raiz() + "fora.txt"));
            EXPECT_FALSE(QFileInfo::exists(absoluto));
        }
    }

    // A link already in the target folder is not written through.
    Cria(Raiz() + "alvo.txt", "original");
    // bom.txt already exists in the target as a link to alvo.txt. Extracting must fail rather than
    // write through it, and alvo.txt keeps its text.
    QDir().mkpath(Raiz() + "comlink");
    ASSERT_TRUE(QFile::link(Raiz() + "alvo.txt", Raiz() + "comlink/bom.txt"));
    CriaZipBruto(Raiz() + "simples.zip", {{"bom.txt", "novo"}});
    TClaZF zf;
    zf.SetFileNameZip(Raiz() + "simples.zip");
    zf.SetBaseDir(Raiz() + "comlink");
    EXPECT_FALSE(zf.ExecUnZip());
    EXPECT_EQ(LeArquivo(Raiz() + "alvo.txt"), "original");

    // Nor a folder that is a link to elsewhere.
    QDir().mkpath(Raiz() + "outra");
    // The folder sub in the target is a link to outra. An entry under sub/ must be refused, and
    // nothing may reach outra.
    QDir().mkpath(Raiz() + "pastalink");
    ASSERT_TRUE(QFile::link(Raiz() + "outra", Raiz() + "pastalink/sub"));
    CriaZipBruto(Raiz() + "sub.zip", {{"sub/x.txt", "x"}});
    TClaZF zs;
    zs.SetFileNameZip(Raiz() + "sub.zip");
    zs.SetBaseDir(Raiz() + "pastalink");
    zs.SetCreateDirs(true);
    EXPECT_FALSE(zs.ExecUnZip());
    EXPECT_FALSE(QFileInfo::exists(Raiz() + "outra/x.txt"));
}

// Four large texts give the progress window enough updates for the cancellation to land partway
// through the work.
TEST_F(ZipTeste, CancelarNaoDeixaArquivoParcial)
{
    QStringList originais;
    for (int i = 0; i < 4; ++i) {
        originais << Raiz() + QStringLiteral("orig/grande%1.txt").arg(i);
        Cria(originais.last(), Texto(40000, i));
    }
    QDir().mkpath(Raiz() + "saida");
    const QString zipName = Raiz() + "saida/pacote.zip";

    {
        TInteracaoRoteiro roteiro;
        // The scripted interaction cancels through the progress window, here at its third update.
        roteiro.CancelaProgressoNaAtualizacao(3);
        TClaZF zf;
        zf.SetFileNameZip(zipName);
        zf.SetPassWord(Senha);
        zf.SetShowGauge(true);
        for (const QString& a : originais)
            zf.AddFile(a);
        EXPECT_FALSE(zf.ExecZip());
        // After Cancelar, neither the archive nor any temporary file may remain in the output
        // folder.
        EXPECT_TRUE(ArquivosEm(Raiz() + "saida").isEmpty());  // no archive, no temporary file
        EXPECT_TRUE(roteiro.Registros.isEmpty());              // Cancelar shows no message
        // With the gauge on, the window shows the action's caption and the archive's name, is
        // closed last, and no hourglass is used.
        EXPECT_TRUE(roteiro.Progresso.contains("caption:Compactando ..."));
        EXPECT_TRUE(roteiro.Progresso.contains("mensagem:pacote.zip"));
        EXPECT_EQ(roteiro.Progresso.last(), "fechada");
        EXPECT_EQ(roteiro.Ampulhetas, 0);
        // a cancelled object stays cancelled
        EXPECT_FALSE(zf.ExecZip());
        EXPECT_TRUE(ArquivosEm(Raiz() + "saida").isEmpty());
    }

    // An archive already there is replaced only by a complete one.
    Cria(zipName, "anterior");
    {
        TInteracaoRoteiro roteiro;
        roteiro.CancelaProgressoNaAtualizacao(2);
        TClaZF zf;
        zf.SetFileNameZip(zipName);
        zf.SetShowGauge(true);
        for (const QString& a : originais)
            zf.AddFile(a);
        EXPECT_FALSE(zf.ExecZip());
        // Cancelling leaves the archive that was already there untouched, so only a complete run
        // replaces it.
        EXPECT_EQ(ArquivosEm(Raiz() + "saida"), QStringList {"pacote.zip"});
        EXPECT_EQ(LeArquivo(zipName), "anterior");
    }

    // Uncancelled, the window follows the files and ends full.
    {
        // Without cancellation, each file gets a counting line. The last of these reads 100% and
        // is followed by the window closing.
        TInteracaoRoteiro roteiro;
        TClaZF zf;
        zf.SetFileNameZip(zipName);
        zf.SetShowGauge(true);
        for (const QString& a : originais)
            zf.AddFile(a);
        ASSERT_TRUE(zf.ExecZip());
        EXPECT_EQ(NomesZip(zipName).size(), 4);
        const QString todos = roteiro.Progresso.join('\n');
        EXPECT_TRUE(todos.contains("contagem:grande0.txt")) << todos.toStdString();
        EXPECT_TRUE(todos.contains("contagem:grande3.txt")) << todos.toStdString();
        EXPECT_EQ(roteiro.Progresso.mid(roteiro.Progresso.size() - 2),
                  QStringList({"contagem:grande3.txt (100%)", "fechada"}));
    }

    // Cancelling an extraction leaves only whole files behind.
    {
        TInteracaoRoteiro roteiro;
        // Extraction is cancelled at the fourth update. Fewer than all four files may be present,
        // and each one that is must match its original byte for byte.
        roteiro.CancelaProgressoNaAtualizacao(4);
        TClaZF zf;
        zf.SetFileNameZip(zipName);
        zf.SetBaseDir(Raiz() + "extraido");
        zf.SetShowGauge(true);
        EXPECT_FALSE(zf.ExecUnZip());
        // The caption is checked exactly as the program spells it.
        EXPECT_TRUE(roteiro.Progresso.contains("caption:Desompactando ..."));
        const QStringList extraidos = ArquivosEm(Raiz() + "extraido");
        EXPECT_LT(extraidos.size(), 4);
        for (const QString& n : extraidos)
            EXPECT_EQ(LeArquivo(Raiz() + "extraido/" + n), LeArquivo(Raiz() + "orig/" + n)) << n.toStdString();
    }
}

// Empty input is not an error: with nothing to add, ExecZip succeeds and creates no archive.
TEST_F(ZipTeste, NadaAAcrescentarOuArquivoAusente)
{
    TInteracaoRoteiro roteiro;
    const QString zipName = Raiz() + "nada.zip";
    TClaZF vazio;
    vazio.SetFileNameZip(zipName);
    EXPECT_TRUE(vazio.ExecZip());
    EXPECT_FALSE(QFileInfo::exists(zipName));

    TClaZF mascara;
    mascara.SetFileNameZip(zipName);
    // A mask that matches no file counts as nothing to add, giving success and no archive.
    mascara.AddFile(Raiz() + "*.inexistente");
    EXPECT_TRUE(mascara.ExecZip());
    EXPECT_FALSE(QFileInfo::exists(zipName));

    // a named file that is missing is a failure, not a smaller archive
    Originais();
    TClaZF ausente;
    ausente.SetFileNameZip(zipName);
    ausente.AddFile(Raiz() + "orig/a.txt");
    // A named file that is missing fails the whole run, and no archive is written even though
    // a.txt exists.
    ausente.AddFile(Raiz() + "orig/sumiu.txt");
    EXPECT_FALSE(ausente.ExecZip());
    EXPECT_FALSE(QFileInfo::exists(zipName));

    TClaZF semArquivo;
    semArquivo.SetFileNameZip(Raiz() + "naoexiste.zip");
    semArquivo.SetBaseDir(Raiz() + "x");
    EXPECT_FALSE(semArquivo.ExecUnZip());
    // A missing archive gives exactly one message naming it.
    EXPECT_EQ(roteiro.Textos(), QStringList {"Arquivo não encontrado: " + Raiz() + "naoexiste.zip"});

    // a damaged archive
    Cria(Raiz() + "estragado.zip", "PK\x03\x04 nada disso");
    // A local header signature followed by junk must be refused.
    TClaZF estragado;
    estragado.SetFileNameZip(Raiz() + "estragado.zip");
    estragado.SetBaseDir(Raiz() + "x");
    EXPECT_FALSE(estragado.ExecUnZip());
}

TEST_F(ZipTeste, MascarasCaminhosRelativosEPastas)
{
    const QString arvore = Raiz() + "arvore/";
    Cria(arvore + "a.txt", "a");
    Cria(arvore + "sub/b.txt", "b");
    Cria(arvore + "sub/.oculto", "o");
    // copia.zip lies inside the tree being packed and is the output itself, so it must not end up
    // among the entries.
    Cria(arvore + "copia.zip", "anterior");  // the archive being written is not packed into itself

    TClaZF zf;
    zf.SetFileNameZip(arvore + "copia.zip");
    zf.SetBaseDir(arvore);
    zf.SetStorePath(TStorePath::spRelativePath);
    // With relative paths, *.* reaches into sub, the hidden .oculto included, and stores each path
    // relative to BaseDir.
    zf.AddFile(arvore + "*.*");
    ASSERT_TRUE(zf.ExecZip());
    EXPECT_EQ(NomesZip(arvore + "copia.zip"), QStringList({"a.txt", "sub/.oculto", "sub/b.txt"}));

    TClaZF comPastas;
    comPastas.SetFileNameZip(arvore + "copia.zip");
    comPastas.SetBaseDir(Raiz() + "restaurado");
    comPastas.SetCreateDirs(true);
    ASSERT_TRUE(comPastas.ExecUnZip());
    EXPECT_EQ(comPastas.Files(), QStringList({"a.txt", "sub/.oculto", "sub/b.txt"}));
    EXPECT_EQ(ArquivosEm(Raiz() + "restaurado"), QStringList({"a.txt", "sub/.oculto", "sub/b.txt"}));
    EXPECT_EQ(LeArquivo(Raiz() + "restaurado/sub/b.txt"), "b");

    TClaZF plano;
    plano.SetFileNameZip(arvore + "copia.zip");
    plano.SetBaseDir(Raiz() + "plano");
    ASSERT_TRUE(plano.ExecUnZip());
    // Without CreateDirs, only the file names are used and everything lands in one folder.
    EXPECT_EQ(plano.Files(), QStringList({"a.txt", ".oculto", "b.txt"}));
    // ArquivosEm lists in its own sorted order, while Files() keeps the archive's order.
    EXPECT_EQ(ArquivosEm(Raiz() + "plano"), QStringList({".oculto", "a.txt", "b.txt"}));

    // relative names and masks start at BaseDir; without a path only names are stored
    TClaZF relativo;
    relativo.SetFileNameZip(Raiz() + "so_nomes.zip");
    relativo.SetBaseDir(arvore);
    // Relative names and masks are resolved against BaseDir. With no StorePath set, only names are
    // stored, in the order of AddFile.
    relativo.AddFile("sub/*.txt");
    relativo.AddFile("a.txt");
    ASSERT_TRUE(relativo.ExecZip());
    EXPECT_EQ(NomesZip(Raiz() + "so_nomes.zip"), QStringList({"b.txt", "a.txt"}));

    // folder entries are not listed
    ASSERT_EQ(Roda("zip", {"-q", "-r", Raiz() + "com_pastas.zip", "sub"}, nullptr, arvore), 0);
    // zip -r stores a directory entry sub/, which Files() must leave out.
    ASSERT_TRUE(NomesZip(Raiz() + "com_pastas.zip").contains("sub/"));
    TClaZF lista;
    lista.SetFileNameZip(Raiz() + "com_pastas.zip");
    lista.SetBaseDir(Raiz() + "lista");
    lista.SetCreateDirs(true);
    ASSERT_TRUE(lista.ExecUnZip());
    QStringList files = lista.Files();
    // Sorted, because this check does not depend on the order of the list.
    files.sort();
    EXPECT_EQ(files, QStringList({"sub/.oculto", "sub/b.txt"}));
}

// The central directory records of an archive, without the compressed sizes
// and offsets (the deflate data of two compressors differ in length).
QList<QByteArray> RegistrosCentrais(const QString& arquivo)
{
    const QByteArray z = LeArquivo(arquivo);
    // Little-endian readers of 16-bit and 32-bit fields at a byte offset.
    auto u16 = [&](qsizetype p) { return int(uchar(z[p])) | int(uchar(z[p + 1])) << 8; };
    auto u32 = [&](qsizetype p) { return qsizetype(u16(p)) | qsizetype(u16(p + 2)) << 16; };
    // Takes the last end-of-central-directory signature, which sits at the archive's tail. Without
    // one, an empty list is returned.
    const qsizetype fim = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    QList<QByteArray> r;
    if (fim < 0)
        return r;
    // The central directory's start offset is at byte 16 of the end record, and its entry count is
    // at byte 10.
    qsizetype p = u32(fim + 16);
    // Stops at the stated count or at the first record without the central signature, so a broken
    // directory gives a shorter list.
    for (int i = u16(fim + 10); i > 0 && z.mid(p, 4) == QByteArray("PK\x01\x02", 4); --i) {
        // A record is 46 fixed bytes plus its name, extra field and comment, whose lengths sit at
        // offsets 28, 30 and 32.
        QByteArray registro = z.mid(p, 46 + u16(p + 28) + u16(p + 30) + u16(p + 32));
        // Zeroes the compressed size (bytes 20 to 23) and the local header offset (42 to 45).
        // Everything else must match, including CRC-32, uncompressed size, method and flags.
        registro.replace(20, 4, QByteArray(4, '\0'));
        registro.replace(42, 4, QByteArray(4, '\0'));
        r << registro;
        p += registro.size();
    }
    return r;
}

// Bytes that do not compress (an enciphered file).
QByteArray Ruido(int tamanho)
{
    // A fixed seed, so the same bytes come out every run.
    QByteArray r(tamanho, Qt::Uninitialized);
    uint32_t x = 12345;
    for (char& c : r) {
        x = x * 1103515245u + 12345u;
        // Each byte is the top byte of the next linear congruential state, since the low bits of
        // such a sequence repeat quickly.
        c = char(x >> 24);
    }
    return r;
}

// Without the window the entries are deflated in blocks on the pool and a
// piece held by several texts is deflated once: the archive reads back byte
// for byte through the program, libzip and unzip, its records are those of
// libzip's own deflate, and the password is still checked.
TEST_F(ZipTeste, DeflateEmBlocosLidoComoODoLibzip)
{
    // The piece is appended to every case between bytes of its own, so the shared deflate must fit
    // different dictionaries before it and different stream ends after it.
    TInteracaoRoteiro roteiro;
    const QByteArray peca = Texto(60000, 9);  // about 1 MB: several blocks
    struct TCaso {
        QString Nome;
        QByteArray Antes, Depois;
    };
    const QList<TCaso> casos = {
        {"meio.xml", Texto(30000, 1), Texto(5000, 2)},  // the piece between own blocks
        {"inicio.xml", {}, Texto(3, 3)},                // the piece first
        {"fim.xml", Texto(10, 4), {}},                  // the piece last: the stream ends after it
        {"curta.xml", "<A/>", "<B/>"},                  // a piece after less than the dictionary
    };
    // A single TPecaDeflate is shared by all four deflates, so the piece is compressed only once.
    const auto compartilhada = std::make_shared<TPecaDeflate>(peca);
    std::vector<std::shared_ptr<TDeflateParalelo>> deflates;
    TClaZF novo;
    novo.SetFileNameZip(Raiz() + "novo.zip");
    novo.SetPassWord(Senha);
    TClaZF libzip;
    libzip.SetFileNameZip(Raiz() + "libzip.zip");
    libzip.SetPassWord(Senha);
    // The libzip archive has the gauge on, which per the comment above takes libzip's own deflate,
    // so it serves as the reference.
    libzip.SetShowGauge(true);
    for (const TCaso& c : casos) {
        const QString arquivo = Raiz() + "orig/" + c.Nome;
        Cria(arquivo, c.Antes + peca + c.Depois);
        // Each deflate gets its own bytes before, the shared piece, and its bytes after; Conclui
        // closes the stream.
        auto d = std::make_shared<TDeflateParalelo>();
        d->Acrescenta(c.Antes);
        d->Acrescenta(compartilhada);
        d->Acrescenta(c.Depois);
        d->Conclui();
        deflates.push_back(d);
        // The precomputed deflate goes with a file on disk holding the same bytes, so CRC and size
        // agree with it.
        novo.AddFile(arquivo, d);
        libzip.AddFile(arquivo);
    }
    // files the pool reads itself: many blocks that do not compress, a small one, an empty one
    Cria(Raiz() + "orig/cifrado.PGP", Ruido(700000));
    Cria(Raiz() + "orig/b.DBF", Texto(10, 2));
    Cria(Raiz() + "orig/vazio.txt", QByteArray());
    for (const QString n : {"cifrado.PGP", "b.DBF", "vazio.txt"}) {
        novo.AddFile(Raiz() + "orig/" + n);
        libzip.AddFile(Raiz() + "orig/" + n);
    }
    ASSERT_TRUE(novo.ExecZip());
    ASSERT_TRUE(libzip.ExecZip());

    const QList<QByteArray> registros = RegistrosCentrais(Raiz() + "novo.zip");
    // Seven entries: the four precomputed ones plus the three files the pool reads itself.
    ASSERT_EQ(registros.size(), 7);
    EXPECT_EQ(registros, RegistrosCentrais(Raiz() + "libzip.zip"));
    for (const auto& e : EntradasZip(Raiz() + "novo.zip")) {
        EXPECT_EQ(e.Criptografia, ZIP_EM_TRAD_PKWARE) << e.Nome.toStdString();
        EXPECT_EQ(e.Compressao, ZIP_CM_DEFLATE) << e.Nome.toStdString();
    }

    TClaZF programa;
    programa.SetFileNameZip(Raiz() + "novo.zip");
    programa.SetPassWord(Senha);
    programa.SetBaseDir(Raiz() + "programa");
    ASSERT_TRUE(programa.ExecUnZip());
    ConfereIguais(Raiz() + "orig", Raiz() + "programa");

    int erro = 0;
    zip_t* za = zip_open(QFile::encodeName(Raiz() + "novo.zip").constData(), ZIP_RDONLY, &erro);
    ASSERT_NE(za, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        // The first entries are the precomputed ones, because they were added first.
        if (size_t(i) < deflates.size()) {
            // libzip took the data as it was made: only the cipher's 12 bytes more
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(za, zip_uint64_t(i), 0, &st), 0);
            // The deflate must report success before its compressed size is read.
            ASSERT_TRUE(deflates[size_t(i)]->Espera());
            EXPECT_EQ(st.comp_size, deflates[size_t(i)]->TamanhoComprimido() + 12) << nome.toStdString();
        }
        zip_file_t* zf = zip_fopen_index_encrypted(za, zip_uint64_t(i), 0, Senha.toLatin1().constData());
        ASSERT_NE(zf, nullptr) << nome.toStdString();
        QByteArray lido;
        char buffer[65536];
        zip_int64_t n = 0;
        // The loop ends when zip_fread returns 0 at the end or a negative value on error; the next
        // line accepts only the end.
        while ((n = zip_fread(zf, buffer, sizeof buffer)) > 0)
            lido.append(buffer, n);
        EXPECT_EQ(n, 0) << nome.toStdString();
        EXPECT_EQ(zip_fclose(zf), 0) << nome.toStdString();
        EXPECT_EQ(lido, LeArquivo(Raiz() + "orig/" + nome)) << nome.toStdString();
    }
    // The archive was opened read-only, so it is discarded without being written back.
    zip_discard(za);

    QString saida;
    EXPECT_EQ(Roda("unzip", {"-P", Senha, "-o", Raiz() + "novo.zip", "-d", Raiz() + "unzip"}, &saida), 0)
        << saida.toStdString();
    ConfereIguais(Raiz() + "orig", Raiz() + "unzip");
    Roda("7z", {"l", "-slt", "-p" + Senha, Raiz() + "novo.zip"}, &saida);
    // All seven entries, block-made and pool-read alike, must show PKWARE encryption with deflate
    // at maximum.
    EXPECT_EQ(saida.count("Method = ZipCrypto Deflate:Maximum"), 7) << saida.toStdString();

    TClaZF errada;
    errada.SetFileNameZip(Raiz() + "novo.zip");
    errada.SetPassWord("outra");
    errada.SetBaseDir(Raiz() + "errada");
    // The password is still checked on entries made in blocks: a wrong one fails, and meio.xml is
    // not written.
    EXPECT_FALSE(errada.ExecUnZip());
    EXPECT_FALSE(QFileInfo::exists(Raiz() + "errada/meio.xml"));
}

// A file at the archive's name that is not an archive is replaced, not opened and added to.
TEST_F(ZipTeste, SubstituiArquivoExistente)
{
    const QStringList originais = Originais();
    Cria(Raiz() + "velho.zip", "isto nao e um zip");
    TClaZF zf;
    zf.SetFileNameZip(Raiz() + "velho.zip");
    zf.AddFile(originais[1]);
    ASSERT_TRUE(zf.ExecZip());
    EXPECT_EQ(NomesZip(Raiz() + "velho.zip"), QStringList {"b.DBF"});
}

}  // namespace
