// The block cipher, its stream, file and Base64 forms, the saved login and
// the encipherment of the destinations' zip files. Expected outputs were
// worked out apart from the program, from the algorithm as described.

#include "QNConfig.h"
#include "QNCripto.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Every key in these tests, the configured ones included, is derived from a text through
// GeraChaveMD5.
TChaveBF Chave(const QString& texto)
{
    TChaveBF k;
    GeraChaveMD5(k, texto);
    return k;
}

// The key text is read from the settings at each call, so a change made by DefineConfig shows up
// on the next call.
TChaveBF ChaveArquivos() { return Chave(TClaConfig::Valor("Cifra/ChaveArquivos")); }

// Returns the bytes 0, 1, …, n-1; e.g. Sequencia(5) is 00 01 02 03 04.
QByteArray Sequencia(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(i);
    return b;
}

// Runs CifraStreamBF over in-memory buffers, so the stream tests need no files. cifra true
// enciphers and false deciphers.
QByteArray Stream(const QByteArray& dados, const TChaveBF& chave, bool cifra)
{
    QByteArray entrada = dados, saida;
    QBuffer in(&entrada), out(&saida);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    CifraStreamBF(in, out, chave, cifra);
    return saida;
}

QByteArray LeArquivo(const QString& nome)
{
    QFile f(nome);
    // A missing file yields a marker text instead of empty data, so it can never match an expected
    // empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

void GravaArquivo(const QString& nome, const QByteArray& dados)
{
    QFile f(nome);
    // An ASSERT inside a void helper ends only the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

void DefineConfig(const QString& chave, const QString& valor)
{
    // Writes straight into the settings file TClaConfig uses. The tests that follow expect the new
    // value to apply on the next read.
    QSettings s(TClaConfig::Arquivo(), QSettings::IniFormat);
    s.setValue(chave, valor);
}

// The exception's message, or "" when none was raised.
template <class F>
QString Erro(F f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

class CriptoTeste : public ::testing::Test {
protected:
    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};

}  // namespace

TEST_F(CriptoTeste, ChavesVemDaConfiguracao)
{
    // The installed settings hold the program's two key texts (by digest).
    auto md5 = [](const char* k) {
        // The key texts are compared by digest, so the test itself holds no key text.
        return QCryptographicHash::hash(TClaConfig::Valor(k).toLatin1(), QCryptographicHash::Md5).toHex();
    };
    EXPECT_EQ(md5("Cifra/ChaveLogin"), "a42b679dd93038d806d7a8be01726aa7");
    EXPECT_EQ(md5("Cifra/ChaveArquivos"), "334ffe00023fc26bd3d7937a7f987fb7");
}

TEST_F(CriptoTeste, BlocoEhUmXorFixoNosDoisSentidos)
{
    TContextoBF ctx;
    IniciaContextoBF(ChaveArquivos(), ctx);
    // L and R are XORed with the XOR of the even and of the odd P words.
    uint32_t xl = 0, xr = 0;
    // Indices 0, 2, …, 16 go into xl and 1, 3, …, 17 into xr: nine words each.
    for (int i = 0; i < 18; i += 2) {
        xl ^= ctx.P[i];
        xr ^= ctx.P[i + 1];
    }
    EXPECT_EQ(xl, 0x5AFA807Du);
    EXPECT_EQ(xr, 0x8CD8AB4Fu);

    const TBlocoBF a = {1, 2, 3, 4, 5, 6, 7, 8};
    TBlocoBF c = a, d = a;
    CifraBlocoBF(ctx, c, true);
    CifraBlocoBF(ctx, d, false);
    // Enciphering and deciphering the same input agree, as a fixed XOR requires.
    EXPECT_EQ(c, d);
    const TBlocoBF esperado = {0x7C, 0x82, 0xF9, 0x5E, 0x4A, 0xAD, 0xDF, 0x84};
    EXPECT_EQ(c, esperado);

    // Blocks that differ only in L differ only in L after, by the same bits.
    TBlocoBF b = a;
    // Byte 1 lies in the first four bytes, the L half. Flipping its bit 0x40 must flip only that
    // same bit of the output.
    b[1] ^= 0x40;
    CifraBlocoBF(ctx, b, true);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(uint8_t(b[i] ^ c[i]), i == 1 ? 0x40 : 0) << i;

    // The S-boxes never reach the output.
    TContextoBF outro = ctx;
    for (auto& s : outro.S)
        for (uint32_t& w : s)
            w = ~w;
    TBlocoBF e = a;
    CifraBlocoBF(outro, e, true);
    EXPECT_EQ(e, c);
}

TEST_F(CriptoTeste, StreamComContagemNoUltimoBloco)
{
    struct Caso {
        int n;
        const char* hex;
    };
    // A stream of n bytes comes out as n/8+1 whole blocks, with the last block's final byte
    // holding the count of data bytes in that block. So n=8 gives two blocks, the second with
    // count 0, and n=17 gives 3 blocks (24 bytes) whose last block holds one data byte.
    const Caso casos[] = {
        {0, "7D80FA5A4FABD88C"},
        {5, "7D81F8594BABD889"},
        {8, "7D81F8594BAEDE8B7D80FA5A4FABD88C"},
        {16, "7D81F8594BAEDE8B7589F05143A6D6837D80FA5A4FABD88C"},
        {17, "7D81F8594BAEDE8B7589F05143A6D6836D80FA5A4FABD88D"},
    };
    for (const Caso& c : casos) {
        const QByteArray cifrado = Stream(Sequencia(c.n), ChaveArquivos(), true);
        EXPECT_EQ(cifrado.toHex().toUpper(), QByteArray(c.hex)) << c.n;
        EXPECT_EQ(cifrado.size(), (c.n / 8 + 1) * 8) << c.n;
    }
    // Deciphering: only the counted bytes of the last block, nothing after it.
    EXPECT_EQ(Stream(QByteArray::fromHex("7D80FA5A4FABD88C"), ChaveArquivos(), false), QByteArray());
    // The three bytes after the first block do not make a whole block and are dropped, so the
    // first block is read as the last one: count 5, five bytes out.
    EXPECT_EQ(Stream(QByteArray::fromHex("7D81F8594BABD889" "AABBCC"), ChaveArquivos(), false), Sequencia(5));
}

TEST_F(CriptoTeste, IdaEVoltaDeQualquerTamanho)
{
    const TChaveBF k = Chave("chave de teste");
    // Sizes 0 to 17 cover an empty input, a part block, exactly one and two whole blocks, and one
    // byte past two blocks.
    for (int n = 0; n <= 17; ++n) {
        const QByteArray dados = Sequencia(n);
        EXPECT_EQ(Stream(Stream(dados, k, true), k, false), dados) << n;
    }

    // One MiB of random data from a fixed seed, so any failure repeats on each run.
    QByteArray grande(1 << 20, Qt::Uninitialized);
    QRandomGenerator gerador(29);
    gerador.fillRange(reinterpret_cast<quint32*>(grande.data()), grande.size() / 4);
    const QString origem = Arvore.Raiz() + "grande.zip", cifrado = Arvore.Raiz() + "grande.pgp",
                  volta = Arvore.Raiz() + "volta.zip";
    GravaArquivo(origem, grande);
    // The target already holds text; the exact size check below shows the old content is replaced,
    // not kept.
    GravaArquivo(cifrado, "conteudo anterior que deve sumir ................");
    CifraArquivoBF(origem, cifrado, k, true);
    CifraArquivoBF(cifrado, volta, k, false);
    // 1 << 20 is a multiple of 8, so enciphering adds exactly one block for the count: 1048576 + 8
    // bytes.
    EXPECT_EQ(QFile(cifrado).size(), (1 << 20) + 8);
    EXPECT_TRUE(LeArquivo(volta) == grande);
}

TEST_F(CriptoTeste, EntradasDanificadas)
{
    const TChaveBF k = ChaveArquivos();
    // Five bytes are not a whole block, and empty input has no count block; both are rejected.
    EXPECT_EQ(Erro([&] { Stream("12345", k, false); }), "Invalid file format");
    EXPECT_EQ(Erro([&] { Stream({}, k, false); }), "Invalid file format");

    // A last block whose deciphered count is above 7 gives nothing of it.
    for (uint8_t contagem : {uint8_t(8), uint8_t(255)}) {
        QByteArray bloco = QByteArray::fromHex("7D81F8594BAEDE8B7D80FA5A4FABD88C");
        // Byte 15 is the count byte of the last block, whose count here is 0. Since the transform
        // is a fixed XOR, the XOR here turns the deciphered count into 8 or 255.
        bloco[15] = char(uint8_t(bloco[15]) ^ contagem);
        EXPECT_EQ(Erro([&] { Stream(bloco, k, false); }), "Invalid file format") << contagem;
    }

    // A deciphering that fails leaves no target file behind.
    const QString curto = Arvore.Raiz() + "curto.pgp", alvo = Arvore.Raiz() + "alvo.zip";
    GravaArquivo(curto, "12345");
    // The short file fails on deciphering, and the target must not exist afterwards.
    EXPECT_EQ(Erro([&] { CifraArquivoBF(curto, alvo, k, false); }), "Invalid file format");
    EXPECT_FALSE(QFile::exists(alvo));
    // A missing source while enciphering must raise an error; only that a message came back is
    // checked, not its text.
    EXPECT_FALSE(Erro([&] { CifraArquivoBF(Arvore.Raiz() + "nada.zip", alvo, k, true); }).isEmpty());
}

TEST_F(CriptoTeste, LoginSalvo)
{
    struct Caso {
        const char* texto;
        const char* cifrado;
    };
    // Lengths follow the stream rule: 7 characters take one block (12 Base64 characters), 8 take
    // two (24), and 16 take three (32). Empty text maps to empty text.
    const Caso casos[] = {
        {"", ""},
        {"abc", "gXv9zfxR11Q="},
        {"1234567", "0Sut+cln4FA="},
        {"12345678", "0Sut+cln4G/gGZ7N/FHXVw=="},
        {"QUARN@ctb.com.br", "sUzfn7IRtCOCN/2ikX+1JeAZns38UddX"},
        {"A\u00e7\u00e3o1", "of59os1R11I="},  // ANSI bytes, one per letter
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        QString cifrado, volta;
        CriptografaLogin(texto, cifrado);
        EXPECT_EQ(cifrado, c.cifrado) << c.texto;
        DescriptografaLogin(cifrado, volta);
        EXPECT_EQ(volta, texto);
    }

    QString r;
    struct Ruim {
        const char* texto;
        const char* erro;
    };
    const Ruim ruins[] = {
        {"gXv9zfx!11Q=", "Invalid Base64 Character"},  // below "+"
        {"gXv9zfx{11Q=", "Invalid Base64 Character"},  // above "z"
        {"gXv9z,xR11Q=", "Invalid Base64 Character"},  // between, not Base64
        {"gXv9zfxR11=Q", "Invalid Base64 Character"},  // padding out of place
        {"gXv9zfxR11Q", "Invalid Base64 Character"},   // a group cut short
        {"gXv9zQ==", "Invalid file format"},           // 4 bytes
    };
    for (const Ruim& c : ruins)
        EXPECT_EQ(Erro([&] { DescriptografaLogin(c.texto, r); }), c.erro) << c.texto;
}

TEST_F(CriptoTeste, ChaveTrocadaNaConfiguracaoMudaASaida)
{
    QString antes, depois;
    // The test expects the login key text to be read again at each call, so the settings change
    // below alters the output.
    CriptografaLogin("abc", antes);
    DefineConfig("Cifra/ChaveLogin", "outra chave");
    CriptografaLogin("abc", depois);
    EXPECT_NE(depois, antes);
    // Deciphering with the new text through CifraTextoBF gives the login back, so the login form
    // is that cipher under the configured key.
    EXPECT_EQ(CifraTextoBF(depois, Chave("outra chave"), false), "abc");

    // An emptied key setting is refused with a message naming the setting.
    DefineConfig("Cifra/ChaveLogin", "");
    EXPECT_EQ(Erro([&] { CriptografaLogin("abc", depois); }),
              "Chave de criptografia ausente do arquivo de configuração: Cifra/ChaveLogin");
}

namespace {

class AnexosTeste : public CriptoTeste {
protected:
    void TearDown() override
    {
        // ArrayOfUFDest is global, so every slot is reset to keep one test's destinations out of
        // the next.
        for (auto& d : ArrayOfUFDest)
            d = TRecUFDest();
    }

    TRecUFDest& Destino(int i, const QString& uf, int total)
    {
        // Index i picks the slot, and the file names come from uf; e.g. "AC" gives Raiz +
        // "AC_teste.zip" and Raiz + "AC_teste.pgp".
        TRecUFDest& d = ArrayOfUFDest[size_t(i)];
        d.UF = uf;
        d.TotalAnexo = total;
        d.FileNameZIP = Arvore.Raiz() + uf + "_teste.zip";
        d.FileNamePGP = Arvore.Raiz() + uf + "_teste.pgp";
        return d;
    }
};

}  // namespace

TEST_F(AnexosTeste, SoDestinosComAnexos)
{
    const TRecUFDest& ac = Destino(0, "AC", 2);
    const TRecUFDest& al = Destino(1, "AL", 0);
    const TRecUFDest& oc = Destino(28, "OC", 1);
    for (const TRecUFDest* d : {&ac, &al, &oc})
        GravaArquivo(d->FileNameZIP, "zip de " + d->UF.toLatin1());

    // Only destinations with TotalAnexo above zero are enciphered, so AL (0) gets no .pgp file.
    // Success shows no message box and counts one Ampulhetas.
    EXPECT_TRUE(CriptografaAnexos());
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    EXPECT_EQ(Roteiro.Ampulhetas, 1);
    EXPECT_FALSE(QFile::exists(al.FileNamePGP));
    // "zip de AC" is 9 bytes, so 9/8+1 = 2 blocks: 16 bytes, or 32 hex digits.
    EXPECT_EQ(LeArquivo(ac.FileNamePGP).toHex().toUpper(), "07E98A7A2BCEF8CD3E80FA5A4FABD88D");
    QByteArray volta = Stream(LeArquivo(oc.FileNamePGP), ChaveArquivos(), false);
    EXPECT_EQ(volta, "zip de OC");

    // Another key text in the settings: other files, readable with that text.
    DefineConfig("Cifra/ChaveArquivos", "outra chave");
    // Each run reads the key text again, so this run enciphers with the new text.
    EXPECT_TRUE(CriptografaAnexos());
    EXPECT_NE(LeArquivo(ac.FileNamePGP).toHex().toUpper(), "07E98A7A2BCEF8CD3E80FA5A4FABD88D");
    EXPECT_EQ(Stream(LeArquivo(ac.FileNamePGP), Chave("outra chave"), false), "zip de AC");
}

TEST_F(AnexosTeste, ZipIlegivelParaNoPrimeiroErro)
{
    const TRecUFDest& ac = Destino(0, "AC", 1);
    const TRecUFDest& ba = Destino(4, "BA", 1);
    GravaArquivo(ba.FileNameZIP, "zip de BA");

    // AC comes first and its zip was never written, so the run stops there with one error box. BA,
    // though readable, is not enciphered.
    EXPECT_FALSE(CriptografaAnexos());
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Titulo, "Erro");
    // The message gives the PGP path first, then the ZIP path, with lines separated by "\r".
    EXPECT_TRUE(Roteiro.Ultimo().endsWith("\rErro na tentativa de criptografar o arquivo:\r\rPGP : " +
                                          ac.FileNamePGP + "\rZIP : " + ac.FileNameZIP))
        << Roteiro.Ultimo().toStdString();
    // A failed encipherment leaves no partial .pgp file.
    EXPECT_FALSE(QFile::exists(ac.FileNamePGP));
    EXPECT_FALSE(QFile::exists(ba.FileNamePGP));
    EXPECT_EQ(Roteiro.Ampulhetas, 1);
}
