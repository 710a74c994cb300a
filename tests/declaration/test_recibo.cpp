// The receipt of a month: its local file written and read back, its DADOS
// lines, and the stored receipts of TBRECIBO with their identifiers.

#include "DeclaracaoTeste.h"
#include "QNAnsi.h"
#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TRecibo.h"
#include "TesteSQL.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the receipt through four paths: SalvarReciboDat and LerReciboDat for the local .dat file,
// LinhaDadosRecibo and LeDadosRecibo for one receiver's comma-separated line, and GravarRecibo for
// TBRECIBO, where it also returns the new ID. Exemplo builds a filled receipt with DADOS lines at
// indexes 25 and 28. Compara checks TOTALANEXO, DTTRANS, each DADOS entry and every field listed
// in TextosRecibo, so a round trip is checked field by field. The database tests start from an
// empty TBRECIBO.
TRecibo Exemplo()
{
    TRecibo r;
    r.TOTALANEXO = 4;
    r.MESANO = "032023";
    r.CNPJ = "11222333000181";
    r.IE = "110042490114";
    r.RAZSOCIAL = "POSTO BOA VIAGEM LTDA";
    r.ENDERECO = "RUA DAS FLORES, 12";
    r.BAIRRO = "CENTRO";
    r.MUNICIPIO = QString::fromUtf8("SÃO PAULO");
    r.UF = "SP";
    r.CEP = "01001000";
    r.FONE = "1133334444";
    r.CATEGORIA = "DIS";
    r.CONTATO = QString::fromUtf8("JOSÉ SILVA");
    r.PROTOCOLO = "";
    r.VERSAO = "1.0.0";
    r.HORATRANS = "";
    r.DTTRANS = EncodeDate(1900, 1, 1);
    r.DADOS[25] = "SP11222333000181_110042490114_SP_032023.pgp,1234,0A1B2C3D,3,1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
    r.DADOS[28] = "OC11222333000181_110042490114_SP_032023.pgp,99,FFFFFFFF,1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
    return r;
}

void Compara(const TRecibo& a, const TRecibo& b)
{
    EXPECT_EQ(a.TOTALANEXO, b.TOTALANEXO);
    // Each TextosRecibo entry pairs a member pointer with a name: .* reads the member from both
    // receipts, and the name labels a failure.
    for (const TTextoRecibo& t : TextosRecibo)
        EXPECT_EQ(a.*t.Campo, b.*t.Campo) << t.Nome;
    EXPECT_EQ(a.DTTRANS, b.DTTRANS);
    for (int i = 0; i < QtdDestinos; ++i)
        EXPECT_EQ(a.DADOS[i], b.DADOS[i]) << i;
}

QByteArray Le(const QString& nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Grava(const QString& nome, const QByteArray& bytes)
{
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(ReciboArquivo, SetentaESeisLinhasEmAnsiComCRLFELidasDeVolta)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath("SP11222333000181_110042490114_SP_032023recibo.dat");
    // The file starts out longer than the receipt. The final comparison of the bytes read back
    // would then catch a write that leaves old bytes at the end.
    Grava(nome, "um recibo anterior, mais longo do que este será: " + QByteArray(20000, 'x'));
    const TRecibo r = Exemplo();
    SalvarReciboDat(r, nome);

    const QByteArray bytes = Le(nome);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> linhas = bytes.left(bytes.size() - 2).split('\n');
    ASSERT_EQ(linhas.size(), 76);
    for (const QByteArray& l : linhas.mid(0, 75))
        EXPECT_TRUE(l.endsWith('\r'));
    EXPECT_EQ(linhas[0], "4\r");
    EXPECT_EQ(linhas[7], "S\xC3O PAULO\r");  // Windows-1252
    EXPECT_EQ(linhas[13], "\r");             // no protocol yet
    EXPECT_EQ(linhas[14], "1.0.0\r");
    EXPECT_EQ(linhas[16], "01/01/1900\r");
    EXPECT_EQ(linhas[17 + 25], StrToAnsi(r.DADOS[25]) + '\r');
    int vazias = 0;
    for (const QByteArray& l : linhas.mid(17))
        vazias += l == "\r" || l.isEmpty();
    EXPECT_EQ(vazias, 57);

    TRecibo lido;
    lido.PROTOCOLO = "resto de uma leitura anterior";
    LerReciboDat(lido, nome);
    Compara(lido, r);
    // written again it is the same file
    SalvarReciboDat(lido, nome);
    EXPECT_EQ(Le(nome), bytes);
}

TEST(ReciboArquivo, ArquivoAusenteCortadoOuInvalido)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath("recibo.dat");
    SalvarReciboDat(Exemplo(), nome);
    const QList<QByteArray> linhas = Le(nome).split('\n');

    // a missing file gives an empty record
    TRecibo r = Exemplo();
    // A missing file resets the record: every compared field matches a default TRecibo, and
    // DTTRANS is 0.
    LerReciboDat(r, dir.filePath("nenhum.dat"));
    Compara(r, TRecibo());
    EXPECT_EQ(r.DTTRANS, 0);

    // Rebuilds the file's first n lines exactly as written, each keeping its CR and ending in LF.
    const auto primeiras = [&linhas](int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += linhas[i] + '\n';
        return b;
    };
    // cut before line 17: the empty date line does not convert
    Grava(nome, primeiras(16));
    EXPECT_THROW(LerReciboDat(r, nome), EConvertError);
    Grava(nome, primeiras(5));
    EXPECT_THROW(LerReciboDat(r, nome), EConvertError);
    // ending after the date: the DADOS not in the file stay empty
    Grava(nome, primeiras(17 + 26));
    LerReciboDat(r, nome);
    EXPECT_EQ(r.DADOS[25], Exemplo().DADOS[25]);
    EXPECT_EQ(r.DADOS[28], "");
    EXPECT_EQ(r.DTTRANS, EncodeDate(1900, 1, 1));
    // lines ended by LF alone read the same
    Grava(nome, Le(nome).replace("\r\n", "\n"));
    LerReciboDat(r, nome);
    EXPECT_EQ(r.DADOS[25], Exemplo().DADOS[25]);
    // a first line that is no number
    Grava(nome, "quatro\r\n" + primeiras(76).mid(3));
    EXPECT_THROW(LerReciboDat(r, nome), EConvertError);
}

TEST(ReciboArquivo, LinhaDeDadosDeUmDestino)
{
    TRecUFDest d;
    d.FileNamePGP = "/tmp/Temp/MG11222333000181_110042490114_SP_032023.pgp";
    d.nSize = 5000000000LL;  // past 32 bits
    d.SCRC32 = "00C0FFEE";
    d.TotalAnexo = 3;
    d.QTDA0 = 1;
    d.QTDA1 = 2;
    d.QTDA11MAJ = 7;
    d.QTDA6 = 9;  // never counted, never written
    // The line holds the PGP file's name without its folder, the size as a 64-bit number, the CRC,
    // TotalAnexo, and then 27 quantities. QTDA0 and QTDA1 come first, and QTDA11MAJ is last as
    // Qtd[26]. Every field is followed by a comma, giving 31 commas.
    const QString linha = LinhaDadosRecibo(d);
    EXPECT_EQ(linha, "MG11222333000181_110042490114_SP_032023.pgp,5000000000,00C0FFEE,3,1,2,"
                     "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7,");
    EXPECT_EQ(linha.count(u','), 31);

    TDadosRecibo dados;
    ASSERT_TRUE(LeDadosRecibo(linha, dados));
    EXPECT_EQ(dados.Arquivo, "MG11222333000181_110042490114_SP_032023.pgp");
    EXPECT_EQ(dados.Tamanho, "5000000000");
    EXPECT_EQ(dados.CRC32, "00C0FFEE");
    EXPECT_EQ(dados.TotalAnexo, 3);
    EXPECT_EQ(dados.Qtd[0], 1);
    EXPECT_EQ(dados.Qtd[1], 2);
    EXPECT_EQ(dados.Qtd[26], 7);
    // lines that name no receiver
    for (const char* l : {"", "X.pgp,1,0,0,", "X.pgp,1,0,-2,", "X.pgp,1,0,abc,", "X.pgp,1,0"})
        EXPECT_FALSE(LeDadosRecibo(l, dados)) << l;
    EXPECT_TRUE(dados.Arquivo.isEmpty());
}

class ReciboBanco : public DeclaracaoTeste {
protected:
    void SetUp() override
    {
        DeclaracaoTeste::SetUp();
        Executa(ClaCon->FPri, "DELETE FROM TBRECIBO");
    }
};

TEST_F(ReciboBanco, ProximoIdentificadorEColunasDoRecibo)
{
    TRecibo r = Exemplo();
    r.PROTOCOLO = "2023000123";
    r.HORATRANS = "14:05:06";
    r.DTTRANS = EncodeDate(2023, 4, 12);
    // ID is an out parameter, and its earlier text does not affect the value GravarRecibo returns.
    QString ID = "lixo";
    GravarRecibo(r, ID);
    EXPECT_EQ(ID, "0001");
    // Column DADOSnn holds DADOS[nn]. Here DADOS00 and DADOS58 are empty, DTTRANS reads back as
    // 12/04/2023, and the first ID in an empty table is 0001, padded to four digits.
    EXPECT_EQ(LinhasSQL(ClaCon->FPri->GetConnection(),
                        "SELECT ID, TOTALANEXO, MESANO, MUNICIPIO, CONTATO, PROTOCOLO, DTTRANS, HORATRANS, VERSAO, "
                        "DADOS00, DADOS25, DADOS58 FROM TBRECIBO"),
              QStringList {QString::fromUtf8("0001|4|032023|SÃO PAULO|JOSÉ SILVA|2023000123|12/04/2023|14:05:06|1.0.0||")
                           + r.DADOS[25] + "|"});

    // the greatest identifier read as a number, plus one
    Executa(ClaCon->FPri, "DELETE FROM TBRECIBO");
    Insere("TBRECIBO", {{"ID", "0041"}, {"MESANO", "012023"}});
    Insere("TBRECIBO", {{"ID", "0007"}, {"MESANO", "022023"}});
    // The greatest ID is 0041, read as the number 41, so the new receipt gets 0042, padded again
    // to four digits.
    GravarRecibo(r, ID);
    EXPECT_EQ(ID, "0042");
    EXPECT_EQ(LinhasSQL(ClaCon->FPri->GetConnection(), "SELECT ID FROM TBRECIBO ORDER BY ID"),
              (QStringList {"0007", "0041", "0042"}));
}
