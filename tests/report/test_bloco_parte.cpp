/*
 * Tests PrintHeaderQuarn, which writes a five-line block for one counterpart: a rule, the identity
 * line with its registration fields, the name line, the address line and a closing rule. SetUp
 * opens the informant database, creates the annex table with one row and sets the header globals.
 * Escreve runs a writer call, then reads back the file that ExecutePreview hands to a capturing
 * executor and returns it as text lines. Two overloads are exercised: one given a table name and
 * key values, and one that reads the row under the shared cursor.
 */
#include "QNAnsi.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNReportBase.h"
#include "QNSysUtils.h"
#include "RelTeste.h"
#include "TFBQuery.h"
#include "TInteracaoRoteiro.h"

#include <gtest/gtest.h>

namespace {

// The informant database with one annex table holding two counterparts.
class BlocoParte : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp skips the test body, so no test runs against a database that
        // failed to open.
        ASSERT_TRUE(ClaCon->FPri->ConectaBanco(TClaPath::GetDados() + "informante.fdb"));
        TFBSQL cmd(ClaCon->FPri->GetConnection());
        cmd.Execute("CREATE TABLE TBA2Q2H (CNPJH VARCHAR(14), IEH VARCHAR(14), UFH VARCHAR(2), "
                    "MESANO VARCHAR(6), ID VARCHAR(4), CNPJ VARCHAR(14), IE VARCHAR(14), UF VARCHAR(2), "
                    "IEST VARCHAR(14), RAZSOCIAL VARCHAR(60), ENDERECO VARCHAR(60), MUNICIPIO VARCHAR(40), "
                    "CEP VARCHAR(8))");
        // Every value is bound by name. That covers the apostrophe in the name and the
        // blank-padded address and city; the layout test expects the padding trimmed.
        ClaCon->FPri->RunSql("INSERT INTO TBA2Q2H VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i, :j, :k, :l, :m)",
                             {{"a", "11222333000181"}, {"b", "0623079040081"}, {"c", "MG"}, {"d", "082016"},
                              {"e", "0001"}, {"f", "12345678000195"}, {"g", "110042490114"}, {"h", "SP"},
                              {"i", "0623079040082"}, {"j", "DISTRIBUIDORA O'BRIEN LTDA"},
                              {"k", " RUA DAS FLORES, 10 "}, {"l", " SÃO PAULO "}, {"m", "01234567"}});
        // These are the same values as the CNPJH, IEH, UFH, MESANO and ID columns just inserted.
        VarGlobal.Header.CNPJ = "11222333000181";
        VarGlobal.Header.IE = "0623079040081";
        VarGlobal.Header.UF = "MG";
        VarGlobal.Header.MesAno = "082016";
        VarGlobal.Header.ID = "0001";
    }
    void TearDown() override { ClaCon->FPri->Close(); }

    // Runs f on a fresh writer and requires that it advanced the page line count by exactly five.
    // It then lets ExecutePreview pass the file to a recorder. The bytes are read inside the
    // callback, while the file still exists. The writer is scoped so it is freed before the
    // previous executor is restored.
    QStringList Escreve(const std::function<void(TMyReport&)>& f)
    {
        QByteArray bytes;
        auto anterior = DefineExecutorPreview([&](const TPedidoPreview& p) { bytes = LeBytes(p.Arquivo); });
        {
            TMyReport r;
            f(r);
            EXPECT_EQ(r.Contlin(), 5);
            r.ExecutePreview();
        }
        DefineExecutorPreview(anterior);
        // Lines end in CRLF, so split leaves one empty string after the final terminator. For
        // example, "a\r\nb\r\n" gives ["a", "b", ""], and removeLast drops the empty string.
        QStringList linhas = AnsiToStr(bytes).split("\r\n");
        linhas.removeLast();
        return linhas;
    }

    TAmbienteRel Amb;
    TInteracaoRoteiro Roteiro;
};

} // namespace

TEST_F(BlocoParte, LinhaDaTabelaDoAnexo)
{
    const QStringList l = Escreve([](TMyReport& r) { r.PrintHeaderQuarn("TBA2Q2H", "12345678000195", "110042490114", "SP", 100); });
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], QString(100, '-'));
    EXPECT_EQ(l[1], "CNPJ........: 12.345.678/0001-95       Inscrição Estadual: 110.042.490.114   "
                    "Inscrição Estadual ST: 0623079040082");
    // The labels sit at fixed columns. "CNPJ........: " is 14 characters, the masked value 18, and
    // 7 blanks follow, so the next label starts at 39. That label is 20 characters and its value
    // 15, and 3 blanks follow, so the ST label starts at 77.
    EXPECT_EQ(l[1].indexOf("Inscrição Estadual:"), 39);
    EXPECT_EQ(l[1].indexOf("Inscrição Estadual ST:"), 77);
    EXPECT_EQ(l[2], "Razão Social: DISTRIBUIDORA O'BRIEN LTDA");
    EXPECT_EQ(l[3], QString::fromUtf8("Endereço....: RUA DAS FLORES, 10 Municipio: SÃO PAULO - SP  CEP: 01234-567"));
    EXPECT_EQ(l[4], QString(100, '-'));
}

TEST_F(BlocoParte, SemLinhaContinuaComCincoLinhas)
{
    // a quote in a key value is only a value
    const QStringList l = Escreve([](TMyReport& r) { r.PrintHeaderQuarn("TBA2Q2H", "12345678909", "isento' OR 'x", "RJ", 60); });
    ASSERT_EQ(l.size(), 5);
    // An 11-digit key gets the CPF label and mask. The key with a quote matches no row, so the
    // name and address labels print with nothing after them.
    EXPECT_TRUE(l[1].startsWith("CPF.........: 123.456.789-09")) << l[1].toStdString();
    EXPECT_EQ(l[1].indexOf("Inscrição Estadual: "), 39);
    EXPECT_EQ(l[2], "Razão Social: ");
    EXPECT_EQ(l[3], "Endereço....: ");
}

TEST_F(BlocoParte, NomeDeTabelaInvalidoERecusado)
{
    TMyReport r;
    // The row count of one after the throw shows the appended DELETE never ran.
    EXPECT_THROW(r.PrintHeaderQuarn("TBA2Q2H X; DELETE FROM TBA2Q2H", "1", "1", "SP", 10), EDatabaseError);
    EXPECT_EQ(ClaCon->FPri->GetQtdRecord("TBA2Q2H"), 1);
}

TEST_F(BlocoParte, LinhaDoCursorUsaAUFDada)
{
    const QStringList l = Escreve([](TMyReport& r) {
        ClaCon->FPri->Cursor().Open("SELECT * FROM TBA2Q2H");
        // This overload reads the row the shared cursor is on, so the cursor is opened before the
        // call and closed after it. The state in the address comes from the "PR" argument, not the
        // row's "SP". "ISENTO" prints unmasked and is padded so the ST label still starts at 77.
        r.PrintHeaderQuarn("12345678000195", "ISENTO", "PR", 80);
        ClaCon->FPri->Cursor().Close();
    });
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[1], "CNPJ........: 12.345.678/0001-95       Inscrição Estadual: ISENTO            "
                    "Inscrição Estadual ST: 0623079040082");
    EXPECT_TRUE(l[3].contains(" - PR  CEP: 01234-567"));
}
