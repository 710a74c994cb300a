// The month's package: the archive of the month in Gerados and of each
// receiver, and the deflates the declaration run hands to them.

#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "QNUtil.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TDeflateParalelo.h"
#include "TInteracaoRoteiro.h"
#include "TPacoteMes.h"
#include "ZipTeste.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

QByteArray LeArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int IndiceDestino(const char* codigo)
{
    for (int i = 0; i < QtdDestinos; ++i)
        if (qstrcmp(ArrayOfDestino[size_t(i)], codigo) == 0)
            return i;
    return -1;
}

class PacoteMesTeste : public ::testing::Test {
protected:
    TArvoreTeste FArvore;
    TInteracaoRoteiro FRoteiro;
    TRecInformante FInformante = VarGlobal.Informante;

    void SetUp() override
    {
        VarGlobal.Informante.CNPJ = " 12345678000195 ";
        VarGlobal.Informante.IE = "123456789 ";
        VarGlobal.Informante.UF = "SP";
    }
    // the informant and the receivers are globals
    void TearDown() override
    {
        VarGlobal.Informante = FInformante;
        for (auto& d : ArrayOfUFDest)
            d = TRecUFDest();
    }

    // A destination with annexes and its three files in Gerados.
    void Destino(const char* codigo, const QString& nome, int totalAnexo = 1)
    {
        TRecUFDest& d = ArrayOfUFDest[size_t(IndiceDestino(codigo))];
        const QString g = TClaPath::GetGerados();
        d.UF = codigo;
        d.TotalAnexo = totalAnexo;
        d.FileNameTXT = g + nome + ".TXT";
        d.FileNamePGP = g + nome + ".PGP";
        d.FileNameZIP = g + nome + ".ZIP";
        Cria(d.FileNameTXT, Texto(50, totalAnexo) + nome.toLatin1());
        Cria(d.FileNamePGP, "cifrado " + nome.toLatin1());
    }

    QString Pacote(const QString& mes) const
    {
        return TClaPath::GetGerados() + "12345678000195_123456789_SP_" + mes + ".ZIP";
    }

    // The text of the one entry of an archive, as unzip reads it.
    QByteArray Entrada(const QString& arquivo, const QString& nome, const QString& senha)
    {
        const QString pasta = FArvore.Raiz() + "lido_" + QFileInfo(arquivo).fileName();
        QStringList argumentos = {"-o", arquivo, nome, "-d", pasta};
        if (!senha.isEmpty())
            argumentos = QStringList {"-P", senha} + argumentos;
        QString saida;
        EXPECT_EQ(Roda("unzip", argumentos, &saida), 0) << saida.toStdString();
        return LeArquivo(pasta + "/" + nome);
    }
};

}  // namespace

TEST_F(PacoteMesTeste, PacoteDoMes)
{
    Destino("AC", "AC_032024");
    Destino("SP", "SP_032024", 0);  // no annexes: left out
    Destino("OC", "OC_032024");
    Cria(TClaPath::GetTemp() + "XXREC032024.DBF", "recibo");
    Cria(TClaPath::GetTemp() + "XXEST032024.TXT", "estoque");
    Cria(Pacote("032024"), "pacote anterior");

    ASSERT_TRUE(ZipArquivosGerados("032024"));
    EXPECT_TRUE(FRoteiro.Registros.isEmpty());
    const auto entradas = EntradasZip(Pacote("032024"));
    EXPECT_EQ(NomesZip(Pacote("032024")),
              QStringList({"AC_032024.PGP", "OC_032024.TXT", "XXREC032024.DBF", "XXEST032024.TXT"}));
    for (const auto& e : entradas)
        EXPECT_EQ(e.Criptografia, ZIP_EM_TRAD_PKWARE) << e.Nome.toStdString();
    QString saida;
    ASSERT_EQ(Roda("unzip", {"-P", GetSenhaPacote(), "-o", Pacote("032024"), "-d", FArvore.Raiz() + "lido"}, &saida), 0)
        << saida.toStdString();
    EXPECT_EQ(LeArquivo(FArvore.Raiz() + "lido/OC_032024.TXT"), LeArquivo(TClaPath::GetGerados() + "OC_032024.TXT"));
    EXPECT_EQ(LeArquivo(FArvore.Raiz() + "lido/XXREC032024.DBF"), "recibo");

    EXPECT_TRUE(ExcluiPacoteMes("032024"));
    EXPECT_FALSE(QFileInfo::exists(Pacote("032024")));
    EXPECT_TRUE(ExcluiPacoteMes("032024"));

    // a file that is missing: the box, and no package left behind
    QFile::remove(TClaPath::GetGerados() + "AC_032024.PGP");
    EXPECT_FALSE(ZipArquivosGerados("032024"));
    EXPECT_EQ(FRoteiro.Textos(), QStringList {"Erro ao zipar arquivo: " + Pacote("032024")});
    EXPECT_FALSE(QFileInfo::exists(Pacote("032024")));
}

TEST_F(PacoteMesTeste, PacoteDeMesSemAnexos)
{
    EXPECT_TRUE(ZipArquivosGerados("042024"));
    EXPECT_FALSE(QFileInfo::exists(Pacote("042024")));
    EXPECT_TRUE(FRoteiro.Registros.isEmpty());
}

TEST_F(PacoteMesTeste, ArquivoDeCadaDestino)
{
    EXPECT_TRUE(ZipCadaArquivoGerado());  // nothing to do

    Destino("AC", "AC_032024");
    Destino("SP", "SP_032024", 0);
    Destino("OC", "OC_032024");
    ASSERT_TRUE(ZipCadaArquivoGerado());
    const QString g = TClaPath::GetGerados();
    EXPECT_FALSE(QFileInfo::exists(g + "SP_032024.ZIP"));

    const auto ac = EntradasZip(g + "AC_032024.ZIP");
    ASSERT_EQ(ac.size(), 1u);
    EXPECT_EQ(ac[0].Nome, "AC_032024.TXT");
    EXPECT_EQ(ac[0].Criptografia, ZIP_EM_TRAD_PKWARE);
    EXPECT_EQ(Roda("unzip", {"-P", GetSenhaPacote(), "-o", g + "AC_032024.ZIP", "-d", FArvore.Raiz() + "ac"}), 0);
    EXPECT_EQ(LeArquivo(FArvore.Raiz() + "ac/AC_032024.TXT"), LeArquivo(g + "AC_032024.TXT"));

    // the client-operations archive carries no password
    const auto oc = EntradasZip(g + "OC_032024.ZIP");
    ASSERT_EQ(oc.size(), 1u);
    EXPECT_EQ(oc[0].Criptografia, ZIP_EM_NONE);
    EXPECT_EQ(Roda("unzip", {"-o", g + "OC_032024.ZIP", "-d", FArvore.Raiz() + "oc"}), 0);
    EXPECT_EQ(LeArquivo(FArvore.Raiz() + "oc/OC_032024.TXT"), LeArquivo(g + "OC_032024.TXT"));

    // the first failure stops the loop
    QFile::remove(g + "AC_032024.ZIP");
    QFile::remove(g + "OC_032024.ZIP");
    QFile::remove(g + "AC_032024.TXT");
    EXPECT_FALSE(ZipCadaArquivoGerado());
    EXPECT_EQ(FRoteiro.Textos(), QStringList {"Erro ao zipar arquivo: " + g + "AC_032024.TXT"});
    EXPECT_FALSE(QFileInfo::exists(g + "AC_032024.ZIP"));
    EXPECT_FALSE(QFileInfo::exists(g + "OC_032024.ZIP"));
}

// A deflate the package keeps stands for its file while the file is as it
// was kept: the receiver's archive and the month's package take its data,
// and its CRC and size are the receipt's; once the file changes, both read
// the file again and the package answers nothing for it.
TEST_F(PacoteMesTeste, DeflateGuardadoValeEnquantoOArquivoNaoMuda)
{
    Destino("OC", "OC_052024");
    const TRecUFDest& oc = ArrayOfUFDest[size_t(IndiceDestino("OC"))];
    // the deflate of another text than the file's shows which one an archive took
    const QByteArray doDeflate = Texto(80, 7);
    TPacoteMes pacote;
    const auto deflate = std::make_shared<TDeflateParalelo>();
    deflate->Acrescenta(doDeflate);
    deflate->Conclui();
    pacote.Guarda(oc.FileNameTXT, deflate);
    pacote.Guarda(oc.FileNamePGP, nullptr);  // nothing kept

    EXPECT_EQ(&ArquivoDeclarado(oc), &oc.FileNameTXT);
    uint32_t crc = 0;
    int64_t tamanho = 0;
    ASSERT_TRUE(pacote.Crc(oc.FileNameTXT, crc, tamanho));
    Cria(FArvore.Raiz() + "texto_do_deflate", doDeflate);
    EXPECT_EQ(TextoCRC(crc), GetCRCArquivo(FArvore.Raiz() + "texto_do_deflate"));
    EXPECT_EQ(tamanho, doDeflate.size());
    EXPECT_FALSE(pacote.Crc(oc.FileNamePGP, crc, tamanho));
    EXPECT_EQ(pacote.Deflate(FArvore.Raiz() + "outro.txt"), nullptr);

    const QString nome = QFileInfo(oc.FileNameTXT).fileName();
    ASSERT_TRUE(ZipCadaArquivoGerado(&pacote));
    EXPECT_EQ(Entrada(oc.FileNameZIP, nome, {}), doDeflate);
    ASSERT_TRUE(ZipArquivosGerados("052024", &pacote));
    EXPECT_EQ(Entrada(Pacote("052024"), nome, GetSenhaPacote()), doDeflate);

    // the file changed: read again
    {
        QFile f(oc.FileNameTXT);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("mais");
    }
    EXPECT_EQ(pacote.Deflate(oc.FileNameTXT), nullptr);
    EXPECT_FALSE(pacote.Crc(oc.FileNameTXT, crc, tamanho));
    ASSERT_TRUE(ZipCadaArquivoGerado(&pacote));
    EXPECT_EQ(Entrada(oc.FileNameZIP, nome, {}), LeArquivo(oc.FileNameTXT));
    ASSERT_TRUE(ZipArquivosGerados("052024", &pacote));
    EXPECT_EQ(Entrada(Pacote("052024"), nome, GetSenhaPacote()), LeArquivo(oc.FileNameTXT));
    EXPECT_TRUE(FRoteiro.Registros.isEmpty());
}
