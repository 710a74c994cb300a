// The database package: the open informant's database exported as a ZIP with
// the data-package password (read back by unzip), never leaving a partial or
// cancelled archive, and such a ZIP unpacked into Temp by the import, which
// leaves the open database alone.

#include "InformanteTeste.h"
#include "QNBancoZip.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNProcArquivos.h"
#include "TClaApiFDB.h"
#include "TFormBancoZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

namespace {

// An ASSERT inside a void helper returns only from the helper, so a test calling this goes on even
// if the file could not be opened.
void Grava(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// An unreadable or missing file reads as empty, so comparisons treat it like an empty file.
QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BancoZipTeste : public TInformanteTeste {
protected:
    // The file name alone, without folders, which is the name the tests expect inside the archive
    // and in Temp.
    QString NomeBanco() const { return QFileInfo(FArquivo).fileName(); }
    // The informant's connection is open and reads its own file.
    void EsperaBancoAberto()
    {
        // The open connection must still point at FArquivo and answer a query; RDB$DATABASE always
        // holds one row in Firebird.
        ASSERT_TRUE(ClaCon->FPri->IsConnected());
        EXPECT_EQ(ClaCon->FPri->GetConnection()->Database(), FArquivo);
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM RDB$DATABASE"), QStringList{"1"});
    }
};

} // namespace

TEST_F(BancoZipTeste, ExportaLidoPeloUnzipComASenhaDoPacote)
{
    // TBHEADER is cleared first so the inserted row is the only one, and the first row read from
    // the copy is known.
    ClaCon->FPri->RunSql("DELETE FROM TBHEADER");
    Insere("TBHEADER", {{"MESANO", "082016"}, {"ID", "0042"}});
    const QString zip = TClaPath::GetTemp() + "QUARN_CTB_DADOS.zip";
    EXPECT_EQ(ExportaBancoZip(zip), TResultadoPacoteBanco::Gerado);
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Arquivo gerado com sucesso: " + zip});
    EsperaBancoAberto();

    const QString lido = FArvore->Raiz() + "lido/";
    // A wrong password must make unzip fail; it extracts into a separate folder, so the later
    // listing of lido is not affected.
    EXPECT_NE(Roda("unzip", {"-P", "outra senha", "-o", zip, "-d", FArvore->Raiz() + "errada/"}), 0);
    ASSERT_EQ(Roda("unzip", {"-P", GetSenhaPacote(), "-o", zip, "-d", lido}), 0);
    EXPECT_EQ(QDir(lido).entryList(QDir::Files), QStringList{NomeBanco()});
    // the copy is a whole database
    TClaApiFDB copia;
    ASSERT_TRUE(copia.ConectaBanco(lido + NomeBanco()));
    TFBQuery q(copia.GetConnection());
    q.Open("SELECT MESANO, ID FROM TBHEADER");
    ASSERT_FALSE(q.Eof());
    // The two fields are joined: "082016" + "0042" gives "0820160042".
    EXPECT_EQ(q.Fields(0).AsString() + q.Fields(1).AsString(), "0820160042");
    q.Close();
    copia.Close();
}

TEST_F(BancoZipTeste, CanceladaOuComFalhaNaoDeixaArquivo)
{
    const QString pasta = FArvore->Raiz() + "exporta/";
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString zip = pasta + "QUARN_CTB_DADOS.zip";
    // Hidden files are listed too, so a leftover temporary archive would also make the folder
    // non-empty.
    const auto arquivos = [&] { return QDir(pasta).entryList(QDir::Files | QDir::Hidden); };

    // Makes the export's progress be cancelled, so ExportaBancoZip returns Cancelado without any
    // message.
    Roteiro.CancelaProgressoNaAtualizacao(1);
    EXPECT_EQ(ExportaBancoZip(zip), TResultadoPacoteBanco::Cancelado);
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(" ").toStdString();
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
    EsperaBancoAberto();

    // a file already there stays as it was
    Grava(zip, "anterior");
    Roteiro.CancelaProgressoNaAtualizacao(1);
    EXPECT_EQ(ExportaBancoZip(zip), TResultadoPacoteBanco::Cancelado);
    // A cancelled export over an existing file leaves only that file, with its old contents.
    EXPECT_EQ(arquivos(), QStringList{"QUARN_CTB_DADOS.zip"});
    EXPECT_EQ(Le(zip), "anterior");

    const QString semPasta = FArvore->Raiz() + "nao_existe/QUARN_CTB_DADOS.zip";
    // An export into a folder that does not exist fails, with its own message and no file created.
    EXPECT_EQ(ExportaBancoZip(semPasta), TResultadoPacoteBanco::Falhou);
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Erro ao zipar arquivo: " + semPasta});
    EXPECT_FALSE(QFileInfo::exists(semPasta));
    EsperaBancoAberto();
}

TEST_F(BancoZipTeste, DialogoExportarPerguntaAntesDeRegravar)
{
    TFormExportaBanco form;
    EXPECT_EQ(form.windowTitle(), "Exportar Base de Dados");
    const QString zip = TClaPath::GetTemp() + "QUARN_CTB_DADOS.zip";
    EXPECT_EQ(form.FilenameEdit->text(), zip);

    // A name of spaces only counts as empty; the dialog stays open (mrNone).
    form.FilenameEdit->setText("  ");
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Nome do arquivo texto requerido."});
    EXPECT_EQ(form.ModalResult(), mrNone);

    Grava(zip, "anterior");
    form.FilenameEdit->setText(zip);
    Roteiro.Limpa();
    // Refusing the overwrite question leaves the old file untouched and the dialog open.
    Roteiro.Responde(false);
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{zip + "\rArquivo existente. Regravar?"});
    EXPECT_EQ(Le(zip), "anterior");
    EXPECT_EQ(form.ModalResult(), mrNone);

    Roteiro.Limpa();
    Roteiro.Responde(true);
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(),
              QStringList({zip + "\rArquivo existente. Regravar?", "Arquivo gerado com sucesso: " + zip}));
    // The old contents were replaced by a generated archive.
    EXPECT_TRUE(Le(zip).startsWith("PK"));
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(Roteiro.FaltouResposta, 0);
}

TEST_F(BancoZipTeste, ImportaNoTempENomeiaOPrimeiroArquivo)
{
    const QString zip = FArvore->Raiz() + "pacote.zip";
    ASSERT_EQ(ExportaBancoZip(zip), TResultadoPacoteBanco::Gerado);
    const QString importado = TClaPath::GetTemp() + NomeBanco();
    // Any earlier import is removed so that the size check measures this import's output.
    QFile::remove(importado);

    TFormImportaBanco form;
    EXPECT_EQ(form.windowTitle(), "Importar Base de Dados");
    form.FilenameEdit->setText(FArvore->Raiz() + "sumiu.zip");
    Roteiro.Limpa();
    form.ButtonOKClick();
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Arquivo não encontrado: " + FArvore->Raiz() + "sumiu.zip"});
    EXPECT_EQ(form.ModalResult(), mrNone);

    form.FilenameEdit->setText(zip);
    Roteiro.Limpa();
    form.ButtonOKClick();
    // The message gives the archive and then the extracted file, separated by two \r.
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Arquivo importado com sucesso: " + zip + "\r\r" + importado});
    EXPECT_EQ(form.ModalResult(), mrOk);
    // The extracted file has the same size as the database it was exported from.
    EXPECT_EQ(Le(importado).size(), QFileInfo(FArquivo).size());
    EsperaBancoAberto();
}

TEST_F(BancoZipTeste, ImportaComOutraSenhaOuSemArquivosFalha)
{
    const QString dados = FArvore->Raiz() + "dados.fdb";
    // A plain 4096-byte file zipped with another password; -j stores it without folders, so a
    // successful extraction would produce Temp/dados.fdb.
    Grava(dados, QByteArray(4096, 'x'));
    const QString zip = FArvore->Raiz() + "outra.zip";
    ASSERT_EQ(Roda("zip", {"-j", "-q", "-P", "outra senha", zip, dados}), 0);
    // Starts non-empty to show that a failed import clears the output name.
    QString importado = "antes";
    EXPECT_FALSE(ImportaBancoZip(zip, importado));
    EXPECT_EQ(Roteiro.Textos(), QStringList{"Ocorreu uma exceção na descompactação do arquivo: " + zip});
    EXPECT_EQ(Roteiro.Registros.first().Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(importado.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "dados.fdb"));
    EsperaBancoAberto();

    // an archive with no entry at all: its end record only
    const QString vazio = FArvore->Raiz() + "vazio.zip";
    Grava(vazio, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    Roteiro.Limpa();
    // An archive without entries fails with a message of its own, different from the
    // wrong-password one.
    EXPECT_FALSE(ImportaBancoZip(vazio, importado));
    EXPECT_EQ(Roteiro.Textos(), QStringList{"O arquivo não contém nenhum arquivo para importar: " + vazio});
}
