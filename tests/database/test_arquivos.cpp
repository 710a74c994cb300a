// File procedures: the informant's file names, a file zipped alone, the
// reference-table package, the text-file opener, line count, file size and
// the in-memory tables.

#include "FBTeste.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "ZipTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The informant is a global: put back after each test.
struct TGuardaInformante {
    // The member is initialized before SetUp runs, so it holds the informant as it was before the
    // test's values, and the destructor writes that back.
    TRecInformante Informante = VarGlobal.Informante;
    ~TGuardaInformante() { VarGlobal.Informante = Informante; }
};

class ArquivosTeste : public ::testing::Test {
protected:
    TArvoreTeste FArvore;
    TGuardaInformante FGlobais;
    TInteracaoRoteiro FRoteiro;

    void SetUp() override
    {
        // The padding is deliberate: the expected names below show these values trimmed.
        VarGlobal.Informante.CNPJ = " 12345678000195 ";
        VarGlobal.Informante.IE = "123456789 ";
        VarGlobal.Informante.UF = "SP";
    }
};

TEST_F(ArquivosTeste, NomesGeradosDoInformante)
{
    // Names follow <prefix><CNPJ>_<IE>_<UF>_<period>.<extension>, with the prefix empty in the
    // first case and "RC" in the second.
    EXPECT_EQ(GetNomeArquivoGerado("", "ZIP", "032024"), "12345678000195_123456789_SP_032024.ZIP");
    EXPECT_EQ(GetNomeArquivoGerado("RC", "TXT", "A3"), "RC12345678000195_123456789_SP_A3.TXT");
}

TEST_F(ArquivosTeste, NomeDoBancoDoInformante)
{
    // Every accepted name is a full path inside the data folder.
    const QString dados = TClaPath::GetDados();
    const struct {
        QString Cnpj, Ie, Uf, Esperado;
    } aceitos[] = {
        {"12345678000195", "123456789", "SP", "12345678000195_123456789_SP_QUARNCTB.FDB"},
        {" 12345678000195 ", "\t123456789 ", " SP ", "12345678000195_123456789_SP_QUARNCTB.FDB"},
        {"12ABC34501DE35", "ISENTO", "RJ", "12ABC34501DE35_ISENTO_RJ_QUARNCTB.FDB"},
        {"12345678000195", "990000000", "AM", "12345678000195_990000000_AM_QUARNCTB.FDB"},
        {"12345678000195", "123", "EX", "12345678000195_123_EX_QUARNCTB.FDB"},
    };
    for (const auto& c : aceitos)
        EXPECT_EQ(GetNomeBancoCTB(c.Cnpj, c.Ie, c.Uf), dados + c.Esperado) << c.Esperado.toStdString();

    // Each refused triple has a path separator, a dot, a space, punctuation, a non-ASCII letter,
    // an empty field or an unknown UF, and each one must give an empty string.
    const struct {
        QString Cnpj, Ie, Uf;
    } recusados[] = {
        {"12345678000195", "99/../../x", "AM"},
        {"12345678000195", "99/../../../Bin/x", "AM"},
        {"../12345678000195", "123456789", "SP"},
        {"12.345.678/0001-95", "123456789", "SP"},
        {"12345678000195", "123.456.789", "SP"},
        {"12345678000195", "123 456", "SP"},
        {"12345678000195", "ÇÃO123", "SP"},
        {"", "123456789", "SP"},
        {"12345678000195", "", "SP"},
        {"12345678000195", "123456789", "XX"},
        {"12345678000195", "123456789", ""},
        {"12345678000195", "123456789", "S/"},
    };
    for (const auto& c : recusados)
        EXPECT_EQ(GetNomeBancoCTB(c.Cnpj, c.Ie, c.Uf), QString()) << (c.Cnpj + "|" + c.Ie + "|" + c.Uf).toStdString();
    // nothing was created anywhere
    EXPECT_TRUE(ArquivosEm(FArvore.Raiz()).filter("QUARNCTB").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(FArvore.Raiz() + "x_AM_QUARNCTB.FDB"));
}

TEST_F(ArquivosTeste, UmArquivoNumArquivoZip)
{
    const QString arquivo = FArvore.Raiz() + "banco.fdb";
    const QString zipName = FArvore.Raiz() + "banco.zip";
    Cria(arquivo, Texto(500, 9));
    // The earlier content is not a zip, so a working extraction below shows that the archive was
    // replaced rather than added to.
    Cria(zipName, "anterior");
    ASSERT_TRUE(ZipArquivo(arquivo, zipName, GetSenhaPacote()));
    EXPECT_EQ(Roda("unzip", {"-P", GetSenhaPacote(), "-o", zipName, "-d", FArvore.Raiz() + "banco"}), 0);
    EXPECT_EQ(LeArquivo(FArvore.Raiz() + "banco/banco.fdb"), Texto(500, 9));

    // A missing source file returns false and shows one box with the zip path, and the zip left by
    // the first call is removed.
    EXPECT_FALSE(ZipArquivo(FArvore.Raiz() + "sumiu.fdb", zipName, GetSenhaPacote()));
    EXPECT_EQ(FRoteiro.Textos(), QStringList {"Erro ao zipar arquivo: " + zipName});
    EXPECT_FALSE(QFileInfo::exists(zipName));
}

TEST_F(ArquivosTeste, PacoteDeTabelas)
{
    const QString pacote = TClaPath::GetTemp() + "quarn_tabela.zip";
    // With no package in the temp folder, the call fails with a "not found" box naming the
    // expected path.
    EXPECT_FALSE(UnZipTabelas());
    EXPECT_EQ(FRoteiro.Textos(), QStringList {"Arquivo não encontrado: " + pacote});

    const QString fonte = FArvore.Raiz() + "fonte/";
    Cria(fonte + "TABPMPF.TXT", Texto(200, 3));
    Cria(fonte + "TABALIQ.TXT", Texto(20, 4));
    // A package made with a different password cannot be extracted: a single box appears and no
    // table is written to temp.
    ASSERT_EQ(Roda("zip", {"-q", "-P", "outra", "-j", pacote, "TABPMPF.TXT", "TABALIQ.TXT"}, nullptr, fonte), 0);
    // Clearing between steps makes each Textos check see only that step's boxes.
    FRoteiro.Limpa();
    EXPECT_FALSE(UnZipTabelas());
    EXPECT_EQ(FRoteiro.Textos(), QStringList {pacote + " -> Erro ao descompactar o arquivo!"});
    EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "TABPMPF.TXT"));

    QFile::remove(pacote);
    // With the right password both tables reach the temp folder with no box.
    ASSERT_EQ(Roda("zip", {"-q", "-P", GetSenhaPacote(), "-j", pacote, "TABPMPF.TXT", "TABALIQ.TXT"}, nullptr, fonte), 0);
    FRoteiro.Limpa();
    ASSERT_TRUE(UnZipTabelas());
    EXPECT_TRUE(FRoteiro.Registros.isEmpty());
    EXPECT_EQ(LeArquivo(TClaPath::GetTemp() + "TABPMPF.TXT"), Texto(200, 3));
    EXPECT_EQ(LeArquivo(TClaPath::GetTemp() + "TABALIQ.TXT"), Texto(20, 4));
}

TEST_F(ArquivosTeste, ReescreveArquivo)
{
    const QString nome = FArvore.Raiz() + "saida.txt";
    Cria(nome, "conteudo antigo");
    QFile f;
    ASSERT_TRUE(ReescreveArquivo(f, nome));
    EXPECT_TRUE(f.isOpen());
    f.write("novo\r\n");
    f.close();
    // The file was truncated, and the "\r\n" came back unchanged.
    EXPECT_EQ(LeArquivo(nome), "novo\r\n");

    // a second call on the same object closes the first file
    ASSERT_TRUE(ReescreveArquivo(f, FArvore.Raiz() + "outro.txt"));
    f.close();
    EXPECT_TRUE(QFileInfo::exists(FArvore.Raiz() + "outro.txt"));

    const QString semPasta = FArvore.Raiz() + "naoexiste/saida.txt";
    // Opening fails when the folder is missing. The box carries the path, I/O error 2 and the
    // system text for ENOENT, and the object is left closed.
    EXPECT_FALSE(ReescreveArquivo(f, semPasta));
    EXPECT_EQ(FRoteiro.Textos(), QStringList {"ReWrite - Erro ao abrir o arquivo para gravar: " + semPasta +
                                              "\r\rErro de E/S 2\r\rErro Nro: 2 - " + SysErrorMessage(ENOENT)});
    EXPECT_FALSE(f.isOpen());
}

TEST_F(ArquivosTeste, TamanhoELinhas)
{
    const QString r = FArvore.Raiz();
    Cria(r + "tamanho.bin", QByteArray(12345, 'x'));
    EXPECT_EQ(GetTamanhoArquivo(r + "tamanho.bin"), 12345);
    Cria(r + "vazio.bin", QByteArray());
    EXPECT_EQ(GetTamanhoArquivo(r + "vazio.bin"), 0);
    // A missing file throws EInOutError with ENOENT and the path in its message, and a folder also
    // throws.
    try {
        GetTamanhoArquivo(r + "sumiu.bin");
        ADD_FAILURE() << "sem erro";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ENOENT);
        EXPECT_TRUE(e.Message().contains(r + "sumiu.bin"));
    }
    EXPECT_THROW(GetTamanhoArquivo(r), EInOutError);

    const struct {
        const char* Conteudo;
        int Linhas;
    } casos[] = {
        {"", 0},
        {"a", 1},
        {"a\r\nb\r\nc", 3},
        {"a\r\nb\r\nc\r\n", 3},
        {"a\nb\n", 2},
        {"a\r\n\r\nb", 3},
        {"\r\n", 1},
        {"a\rb\rc", 3},
    };
    for (const auto& c : casos) {
        Cria(r + "linhas.txt", c.Conteudo);
        // Percent-encoding makes the CR and LF bytes visible in a failure message.
        EXPECT_EQ(ContaLinhas(r + "linhas.txt"), c.Linhas) << QByteArray(c.Conteudo).toPercentEncoding().constData();
    }
    // A missing file counts as 0 lines instead of throwing.
    EXPECT_EQ(ContaLinhas(r + "sumiu.txt"), 0);
    QByteArray grande;
    // 100000 numbered CRLF lines check the count over a file far larger than a small buffer.
    for (int i = 0; i < 100000; ++i)
        grande += "linha " + QByteArray::number(i) + "\r\n";
    Cria(r + "grande.txt", grande);
    EXPECT_EQ(ContaLinhas(r + "grande.txt"), 100000);
}

TEST_F(ArquivosTeste, TabelaEmMemoriaDeUmaListaDeCampos)
{
    const TRegStructDBFTitle campos[] = {
        {"CNPJ", "C", 14, 0, 120, "CNPJ"},
        {"QTD", "N", 16, 3, 90, "Quantidade"},
        {"DTEMISSAO", "D", 8, 0, 80, "Emissão"},
        {"NRO", "I", 0, 0, 50, "Número"},
        {"OBS", "B", 0, 0, 0, "Obs"},
        {"NADA", "X", 10, 0, 0, "Ignorado"},
    };
    std::unique_ptr<TVirtualTable> vt;
    CriaVirtualTable(vt, campos);
    ASSERT_TRUE(vt);
    EXPECT_TRUE(vt->Active());
    EXPECT_TRUE(vt->IsEmpty());
    EXPECT_EQ(vt->FieldNames(), QStringList({"CNPJ", "QTD", "DTEMISSAO", "NRO", "OBS"}));
    EXPECT_EQ(vt->FieldByName("CNPJ").DataType(), TTipoCampo::Texto);
    EXPECT_EQ(vt->FieldByName("CNPJ").Size(), 14);
    EXPECT_EQ(vt->FieldByName("QTD").DataType(), TTipoCampo::Numero);
    // An N16.3 field is not exact: it holds a floating-point value.
    EXPECT_FALSE(vt->FieldByName("QTD").Exato());
    EXPECT_EQ(vt->FieldByName("DTEMISSAO").DataType(), TTipoCampo::Data);
    EXPECT_EQ(vt->FieldByName("NRO").DataType(), TTipoCampo::Inteiro);
    EXPECT_EQ(vt->FieldByName("OBS").DataType(), TTipoCampo::Blob);

    vt->AppendRecord({QString("123456789012345678"), 1.23456, QDate(2024, 3, 5), 7, QString("texto")});
    // The 18-character value is cut to the field's size of 14.
    EXPECT_EQ(vt->FieldByName("CNPJ").AsString(), "12345678901234");
    EXPECT_DOUBLE_EQ(vt->FieldByName("QTD").AsFloat(), 1.23456);  // floating-point, not cut to the places

    // a second call frees the first table and leaves one open, empty table
    QPointer<TVirtualTable> primeira = vt.get();
    const QList<TRegStructDBFTitle> outros = {{"UF", "C", 2, 0, 30, "UF"}, {"VLR", "N", 16, 2, 90, "Valor"}};
    CriaVirtualTable(vt, outros);
    EXPECT_TRUE(primeira.isNull());
    ASSERT_TRUE(vt);
    EXPECT_TRUE(vt->Active());
    EXPECT_TRUE(vt->IsEmpty());
    EXPECT_EQ(vt->FieldNames(), QStringList({"UF", "VLR"}));
}

}  // namespace
