// The embedded engine set-up: connections, files created, tools on a held
// file, and the engine shut down when the test program ends.

#include "BancoTeste.h"
#include "QNAmbienteFB.h"
#include "QNClaCon.h"
#include "QNSysUtils.h"
#include "TFBMotor.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Tests the embedded engine set-up through the TBancoTeste fixture, whose Db starts connected to
// its own file, and through TFBMotor's lock folder and tool environment. A global gtest
// environment calls TFBMotor::Finaliza once, after every test has run. Roda runs an engine tool
// under a chosen environment and returns its merged output, and TMigracaoTeste installs a
// migration check for as long as it lives. Together they cover new-file character set and
// collation, tools on a held file, a password kept out of the environment, refused migration, a
// non-database file, reconnection after Close and the initial state of ClaCon.
class TAmbienteMotor : public ::testing::Environment {
public:
    void TearDown() override { TFBMotor::Finaliza(); }
};
// gtest takes ownership of the environment; registering it at static initialisation makes TearDown
// run after all tests.
const auto* const ambiente = ::testing::AddGlobalTestEnvironment(new TAmbienteMotor);

// By default the tool runs under TFBMotor's tool environment; callers can pass GetAmbienteFB
// instead to see the other behaviour.
QString Roda(const QString& programa, const QStringList& args, int& codigo,
            const QProcessEnvironment& amb = TFBMotor::AmbienteFerramentas())
{
    QProcess p;
    p.setProcessEnvironment(amb);
    // stdout and stderr are merged, so the returned text also holds the tool's error messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    p.waitForFinished(60000);
    // A crashed or killed tool reports -1; otherwise its own exit code is returned.
    codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

// Installs a migration check for one test.
struct TMigracaoTeste {
    // The constructor installs the check and the destructor clears it with nullptr, so the check
    // lasts only for the enclosing scope.
    explicit TMigracaoTeste(TVerificaMigracao f) { DefineVerificaMigracao(std::move(f)); }
    ~TMigracaoTeste() { DefineVerificaMigracao(nullptr); }
};

}  // namespace

TEST_F(TBancoTeste, ArquivoNovoCriadoComIso8859EPtBr)
{
    EXPECT_TRUE(QFileInfo::exists(Arquivo()));
    EXPECT_TRUE(Db.IsConnected());
    EXPECT_EQ(Db.Versao(), TTipoVersaoFB::cFB500);
    TFBQuery& q = Db.Query();
    // Joins the database's default character set with its row in RDB$CHARACTER_SETS to read that
    // set's default collation.
    q.Open("SELECT D.RDB$CHARACTER_SET_NAME AS CS, C.RDB$DEFAULT_COLLATE_NAME AS COL "
           "FROM RDB$DATABASE D JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_NAME = D.RDB$CHARACTER_SET_NAME");
    EXPECT_EQ(q.FieldByName("CS").AsString(), "ISO8859_1");
    EXPECT_EQ(q.FieldByName("COL").AsString(), "PT_BR");
    // The SQL identity is the configured user.
    q.Open("SELECT CURRENT_USER AS U FROM RDB$DATABASE");
    EXPECT_EQ(q.FieldByName("U").AsString(), "SYSDBA");
    q.Close();
    // The file now exists: a second object checks it (the header tool reads it
    // while the first one holds it) and connects.
    TClaApiFDB outro;
    // Connects while the fixture's Db still holds the same file.
    EXPECT_TRUE(outro.ConectaBanco(Arquivo()));
    EXPECT_TRUE(outro.TableExists("RDB$DATABASE"));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TBancoTeste, FerramentasDoMotorTrabalhamNoArquivoAberto)
{
    const QString gbak = QStandardPaths::findExecutable("gbak");
    const QString fbstat = QStandardPaths::findExecutable("fbstat");
    if (gbak.isEmpty() || fbstat.isEmpty())
        GTEST_SKIP() << "gbak/fbstat não instalados";
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER)"));
    ASSERT_TRUE(Db.RunSql("INSERT INTO T VALUES (1)"));
    // Keeps a dataset open so the connection holds the file while the tools run.
    Db.Query().Open("SELECT * FROM T");  // the program holds the file
    ASSERT_TRUE(Db.IsConnected());

    int codigo = -1;
    const QString saida = Roda(fbstat, {"-h", Arquivo()}, codigo);
    EXPECT_EQ(codigo, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("ODS version")) << saida.toStdString();

    const QString bkp = Arquivo("copia.fbk");
    // Under the tools' environment, a backup of the held file succeeds and the table still reads
    // one row afterwards.
    const QString saidaGbak = Roda(gbak, {"-b", Arquivo(), bkp}, codigo);
    EXPECT_EQ(codigo, 0) << saidaGbak.toStdString();
    EXPECT_GT(QFileInfo(bkp).size(), 0);
    EXPECT_EQ(Db.GetQtdRecord("T"), 1);

    // The conversion and compaction tools take the file to themselves: they
    // refuse it while a connection holds it.
    const QString saidaExclusiva = Roda(gbak, {"-b", Arquivo(), Arquivo("outra.fbk")}, codigo, GetAmbienteFB());
    EXPECT_NE(codigo, 0) << saidaExclusiva.toStdString();
    EXPECT_TRUE(saidaExclusiva.contains("Database already opened")) << saidaExclusiva.toStdString();
    Db.Close();
    Roda(gbak, {"-b", Arquivo(), Arquivo("outra.fbk")}, codigo, GetAmbienteFB());
    EXPECT_EQ(codigo, 0);
}

TEST(TFBMotor, PastasPropriasESemSenhaNoAmbiente)
{
    TArvoreTeste arvore;
    // Run inside a scratch tree: the lock folder must exist and be exported both in this process
    // and in the tools' environment, which sets ISC_USER, omits ISC_PASSWORD and holds the
    // password in no value.
    TFBMotor::Inicia();
    const QString lock = TFBMotor::PastaLock();
    EXPECT_TRUE(QFileInfo(lock).isDir());
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), lock);
    const QProcessEnvironment amb = TFBMotor::AmbienteFerramentas();
    EXPECT_EQ(amb.value("FIREBIRD_LOCK"), lock);
    EXPECT_EQ(amb.value("ISC_USER"), "SYSDBA");
    EXPECT_FALSE(amb.contains("ISC_PASSWORD"));
    for (const QString& chave : amb.keys())
        EXPECT_FALSE(amb.value(chave).contains(TFBMotor::Senha())) << chave.toStdString();
}

TEST_F(TBancoTeste, MigracaoFalhaLevantaExcecaoENaoConecta)
{
    // Closed first so that ConectaBanco opens an existing file and runs the check.
    Db.Close();
    QString vista;
    {
        TMigracaoTeste m([&](const QString& arq) {
            vista = arq;
            return false;
        });
        try {
            Db.ConectaBanco(Arquivo());
            ADD_FAILURE() << "sem exceção";
        } catch (const Exception& e) {
            // A refusal surfaces as an Exception whose message is the file name, two \r and the
            // target version, and no connection is left open.
            EXPECT_EQ(e.Message(), Arquivo() + "\r\rErro na migração para Firebird 5.0");
        }
    }
    EXPECT_EQ(vista, Arquivo());
    EXPECT_FALSE(Db.IsConnected());

    // A missing file is created without the check.
    vista.clear();
    // This accepting check lasts to the end of the test, and it is not called for a file that does
    // not exist yet.
    TMigracaoTeste m([&](const QString& arq) {
        vista = arq;
        return true;
    });
    TClaApiFDB outro;
    EXPECT_TRUE(outro.ConectaBanco(Arquivo("novo.fdb")));
    EXPECT_TRUE(vista.isEmpty());
}

TEST_F(TBancoTeste, ArquivoQueNaoEBancoNaoConectaEMostraErroSemSenha)
{
    QFile lixo(Arquivo("lixo.fdb"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x': a file with no database layout.
    lixo.write(QByteArray(8192, 'x'));
    lixo.close();
    TClaApiFDB outro;
    // Past the migration check, the connection fails with its own box.
    TMigracaoTeste m([](const QString&) { return true; });
    EXPECT_FALSE(outro.ConectaBanco(Arquivo("lixo.fdb")));
    EXPECT_FALSE(outro.IsConnected());
    // Exactly one error box, holding the connection message with the file name between \r
    // characters and never the password.
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    const QString texto = Roteiro.Registros[0].Texto;
    EXPECT_TRUE(texto.contains("\rClaConAPI OpenBanco: Não consegui conectar Banco de Dados: " + Arquivo("lixo.fdb") + "\r"))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(TFBMotor::Senha()));
}

TEST_F(TBancoTeste, ObjetoFechadoReconectaNaProximaConsulta)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER)"));
    ASSERT_TRUE(Db.RunSql("INSERT INTO T VALUES (7)"));
    Db.Query().Open("SELECT A FROM T");
    Db.Close();
    EXPECT_FALSE(Db.IsConnected());
    EXPECT_FALSE(Db.Query().Active());  // closing the connection closes its datasets

    // A query on a closed object reconnects and reads the row written before.
    Db.Query().Open("SELECT A FROM T");
    EXPECT_TRUE(Db.IsConnected());
    EXPECT_EQ(Db.Query().FieldByName("A").AsInteger(), 7);

    Db.Close();
    // RunSql reconnects as well, so the count becomes 2.
    EXPECT_TRUE(Db.RunSql("INSERT INTO T VALUES (8)"));
    EXPECT_EQ(Db.GetQtdRecord("T"), 2);

    // Another file: the old connection is closed first.
    ASSERT_TRUE(Db.ConectaBanco(Arquivo("outro.fdb")));
    EXPECT_FALSE(Db.TableExists("T"));
}

TEST(TClaCon, QuatroBancosDesconectados)
{
    // After initialisation, all four connections exist unconnected with version cNone, Pri returns
    // FPri, and finalising sets ClaCon back to nullptr.
    InicializaQNClaCon();
    ASSERT_NE(ClaCon, nullptr);
    for (TClaApiFDB* b : {ClaCon->FPri, ClaCon->FGST, ClaCon->FManBco, ClaCon->FTemp}) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->IsConnected());
        EXPECT_EQ(b->Versao(), TTipoVersaoFB::cNone);
    }
    EXPECT_EQ(ClaCon->Pri(), ClaCon->FPri);
    FinalizaQNClaCon();
    EXPECT_EQ(ClaCon, nullptr);
}
