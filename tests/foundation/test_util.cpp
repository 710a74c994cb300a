/*
 * Tests assorted utilities: file CRCs on files in a temporary directory, the elapsed-time text,
 * temporary file creation, message calls and the manual lookup, configuration values and the
 * program's version text. Messages, scripted answers and shell opens are collected by a
 * TInteracaoRoteiro, which each test creates before the calls it observes. TArvoreTeste supplies
 * the root tree that the manual lookup and the configuration tests search.
 */
#include "QNConfig.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Writes conteudo to a file named nome in dir and returns its path. The QFile closes when the
// function returns, so the bytes are on disk before the caller reads the file.
QString Grava(const QTemporaryDir& dir, const QString& nome, const QByteArray& conteudo)
{
    QFile f(dir.path() + "/" + nome);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    return f.fileName();
}
} // namespace

TEST(GetCRCArquivo, ValoresConhecidos)
{
    QTemporaryDir dir;
    // The CRC text always has eight upper-case hex digits, and an empty file gives all zeros.
    EXPECT_EQ(GetCRCArquivo(Grava(dir, "vazio", "")), "00000000");
    EXPECT_EQ(GetCRCArquivo(Grava(dir, "abc", "abc")), "352441C2");
    EXPECT_EQ(GetCRCArquivo(Grava(dir, "digitos", "123456789")), "CBF43926");
    // larger than one read block, leading zeros kept in the text
    QByteArray grande(200000, 'x');
    const QString crc = GetCRCArquivo(Grava(dir, "grande", grande));
    EXPECT_EQ(crc.size(), 8);
    EXPECT_EQ(crc, crc.toUpper());
}

TEST(GetCRCArquivo, ArquivoAusenteLevantaErroDeArquivo)
{
    // A file that cannot be opened raises EInOutError rather than returning a value.
    EXPECT_THROW(GetCRCArquivo("/nao/existe/arquivo.bin"), EInOutError);
}

TEST(GetTempoGasto, FormatoDasTresHoras)
{
    const TDateTime inicio = EncodeDate(2016, 8, 1) + EncodeTime(10, 0, 0, 0);
    const TDateTime fim = inicio + EncodeTime(0, 1, 5, 250);
    // Start and end are printed with ":" before the milliseconds, and the elapsed time with ".".
    // Here 10:00:00.000 to 10:01:05.250 gives 00:01:05.250.
    EXPECT_EQ(GetTempoGasto(inicio, fim), "Tempo Gasto: 10:00:00:000 a 10:01:05:250 -> 00:01:05.250");
    // elapsed hours wrap at 24
    EXPECT_TRUE(GetTempoGasto(inicio, inicio + 1 + EncodeTime(2, 0, 0, 0)).endsWith("-> 02:00:00.000"));
}

TEST(GetArquivoTemp, CriaArquivoNovoComAExtensao)
{
    // Two calls must give distinct names. Each call creates an empty file with the EZC prefix and
    // the given extension, and the caller deletes it afterwards.
    const QString a = GetArquivoTemp(".txt");
    const QString b = GetArquivoTemp(".txt");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".txt"));
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("EZC"));
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(QFileInfo(a).size(), 0);
    QFile::remove(a);
    QFile::remove(b);
}

TEST(Mensagens, TextosETitulos)
{
    TInteracaoRoteiro r;
    MsgErro("falhou");
    MsgInformacao("pronto");
    // Responde queues the answer for the next confirmation. The call after the two queued answers
    // finds none, returns false and raises FaltouResposta to 1.
    r.Responde(true);
    EXPECT_TRUE(MsgConfirma("Confirma?"));
    r.Responde(false);
    EXPECT_FALSE(MsgContinua("Arquivo existe."));
    // Esc in the real box answers No; with no answer scripted the default is No
    EXPECT_FALSE(MsgConfirma("sem resposta"));
    EXPECT_EQ(r.FaltouResposta, 1);

    // All five calls are recorded in order, the unanswered confirmation included. MsgContinua's
    // record shows it appends "\r\rContinua?" to the text it was given.
    ASSERT_EQ(r.Registros.size(), 5);
    EXPECT_EQ(r.Registros[0].Titulo, "Erro");
    EXPECT_EQ(r.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(r.Registros[1].Titulo, "Informação");
    EXPECT_EQ(r.Registros[2].Titulo, "Confirmação");
    EXPECT_EQ(r.Registros[3].Texto, "Arquivo existe.\r\rContinua?");
}

TEST(AbreManual, ProcuraEmDocDepoisEmManual)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    QDir().mkpath(arvore.Raiz() + "Doc");
    QDir().mkpath(arvore.Raiz() + "Manual");
    QFile(arvore.Raiz() + "Doc/manual.pdf").open(QIODevice::WriteOnly);
    QFile(arvore.Raiz() + "Manual/outro.pdf").open(QIODevice::WriteOnly);

    // Only the file name counts, not the directory given, so the first call finds Doc/manual.pdf.
    AbreManual("/em/outro/lugar/manual.pdf");
    AbreManual("outro.pdf");
    AbreManual("C:/sumiu.pdf");
    ASSERT_EQ(r.AbertosNoShell.size(), 2);
    EXPECT_EQ(r.AbertosNoShell[0], arvore.Raiz() + "Doc/manual.pdf");
    EXPECT_EQ(r.AbertosNoShell[1], arvore.Raiz() + "Manual/outro.pdf");
    // An unknown manual opens nothing, and the message quotes the path exactly as it was passed.
    EXPECT_EQ(r.Ultimo(), "Manual não encontrado: C:/sumiu.pdf");
}

TEST(TClaConfig, SegredosLidosComoGravados)
{
    TArvoreTeste arvore;
    // Secret entries are read back decoded at the lengths they were written with. A missing key
    // returns the default given as the second argument.
    EXPECT_EQ(TClaConfig::Valor("Firebird/Usuario"), "SYSDBA");
    EXPECT_FALSE(TClaConfig::Valor("Firebird/Senha").isEmpty());
    EXPECT_EQ(TClaConfig::Valor("Zip/SenhaPacote").size(), 24);
    EXPECT_EQ(TClaConfig::Valor("Pdf/Senha").size(), 16);
    EXPECT_EQ(TClaConfig::Valor("Rest/SegredoCliente").size(), 32);
    EXPECT_TRUE(TClaConfig::Valor("Servlet/Endereco").endsWith("/quarn/servlet/"));
    EXPECT_EQ(TClaConfig::Valor("Nada/Aqui", "padrao"), "padrao");
}

TEST(Versao, TextoCompiladoNoPrograma)
{
    uint16_t a, b, c, d;
    // GetVersaoPrograma fills four parts, and at least one of them must be nonzero.
    GetVersaoPrograma(a, b, c, d);
    EXPECT_GT(a + b + c + d, 0);
    EXPECT_EQ(GetTituloSistema(), "QUARN CTB");
    // GetVersaoArquivo returns empty text for an empty path or for a file with no version. For the
    // test program itself, its second argument sets how many dotted numbers come back.
    EXPECT_TRUE(GetVersaoArquivo("", 4).isEmpty());
    EXPECT_TRUE(GetVersaoArquivo("/etc/hostname", 4).isEmpty());
    EXPECT_TRUE(GetVersaoArquivo(QCoreApplication::applicationFilePath(), 3).contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
    EXPECT_TRUE(GetVersaoArquivo(QCoreApplication::applicationFilePath(), 4).contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")));
}
