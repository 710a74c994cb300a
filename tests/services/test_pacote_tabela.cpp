// The reference-table package: a package made with "zip -P" rebuilds every
// table with its conversions; a package that cannot be read whole leaves the
// old tables in use; the refresh road from login to the last message; and the
// README's sample package served by the test server as the README says.

#include "ServicosTeste.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNPacoteTabela.h"
#include "QNProcArquivos.h"
#include "QNSysUtils.h"
#include "QNVar.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TClaLogin.h"
#include "TRespostasPadrao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <zip.h>

namespace {

// Tests the refresh of the reference tables from a password-protected zip package. The fixture
// creates the reference database with one marker row in TBALIQUOTA, Empacota builds the package
// with the zip command-line tool, and then ImportaTabelas or the whole AtualizarTabelas runs.
// Linhas reads the tables through a connection of its own, straight from the file on disk. A
// failing package must leave the marker row, the 38 TBPRDPV rows and an empty temp folder, while a
// complete one replaces every table. Entra installs a login dialog that accepts at once, and tests
// that use it restore the previous one.
const QString Servlet = QStringLiteral("/quarn/servlet/");
// The marker row as Linhas prints it, with dates in dd/mm/yyyy and the rate of 17 with no
// decimals.
const QString Marca = QStringLiteral("ANTIGA|1|2000|MG|GSL|01/01/2000|31/12/2000|17");

// The fifteen files of a full package; EsperaTempLimpo also checks that none of them is left
// unpacked in the temp folder.
const QStringList ArquivosPacote = {
    "tbprdpv.txt",           "tbpmp_consumidor_final.txt", "tbmva_prod_nacional.txt",     "tbmva_importador.txt",
    "tbreducao_base_calc.txt", "tbaliquota.txt",           "tbrefinarias_bases.txt",      "tbprazo_transmissao.txt",
    "tbabprazo_transmissao.txt", "tbvalor_medio.txt",      "tbpercentual_alccol_eac.txt", "tbpercentual_biodiesel.txt",
    "tbfcv.txt",             "tbpranpmo.txt",              "tbaliqadrem.txt",
};

QByteArray Le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TPacoteTeste : public TServicosTeste {
protected:
    TPacoteTeste()
    {
        Pacote = Temp(QStringLiteral("quarn_tabela.zip"));
        // the tables in use before the refresh: one row to tell them by
        const QString gst = TClaPath::GetFileNameBcoGST();
        EXPECT_TRUE(CriaBancoGST(gst));
        EXPECT_TRUE(ClaCon->FGST->ConectaBanco(gst));
        EXPECT_TRUE(ClaCon->FGST->RunSql(
            "INSERT INTO TBALIQUOTA (NORMA, NUMERO, ANO, UF, PRODUTO, DTINICIO, DTFIM, ALIQUOTA) "
            "VALUES ('ANTIGA', '1', '2000', 'MG', 'GSL', '2000-01-01', '2000-12-31', 17)"));
    }
    ~TPacoteTeste() override { ClaCon->FGST->Close(); }

    // Zips the files (names in the fixture folder, or paths) with "zip -P".
    void Empacota(const QStringList& arquivos, const QString& senha = GetSenhaPacote())
    {
        // -j stores files without their folders so entries carry bare names, and -q keeps zip
        // quiet. -P sets the password, by default the one the program expects, so passing another
        // makes a package that cannot be unpacked.
        QStringList args = {"-j", "-q", "-P", senha, Pacote};
        for (const QString& a : arquivos)
            args << (a.contains(u'/') ? a : Fixture("services/pacote/" + a));
        QProcess zip;
        zip.start("zip", args);
        ASSERT_TRUE(zip.waitForFinished());
        // A failing ASSERT returns only from Empacota, and zip's error output is printed with it.
        ASSERT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
    }
    // A package file of the test's own.
    QString Arquivo(const QString& nome, const QByteArray& conteudo)
    {
        QDir().mkpath(Arvore.Raiz() + "origem");
        // Files go to origem under the test tree, apart from the temp folder where the package is
        // unpacked.
        const QString caminho = Arvore.Raiz() + "origem/" + nome;
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    // The rows of the table in the reference database as it is on disk, each
    // "col1|col2|...", in key order.
    QStringList Linhas(const QString& tabela, const QString& ordem = "1, 2, 3, 4, 5")
    {
        // A fresh connection reads the database file rather than going through FGST, which the
        // import leaves disconnected. tabela and ordem are pasted into the SQL text as given.
        TFBConexao con;
        con.SetDatabase(TClaPath::GetFileNameBcoGST());
        TFBQuery q(&con);
        q.Open("SELECT * FROM " + tabela + " ORDER BY " + ordem);
        QStringList linhas;
        for (; !q.Eof(); q.Next()) {
            QStringList campos;
            for (int i = 0; i < q.FieldCount(); ++i)
                campos << q.Fields(i).AsString();
            linhas << campos.join(u'|');
        }
        return linhas;
    }
    // An informant, and a login dialog that answers at once; gives back the
    // dialog it replaces.
    static TDialogoLogin Entra()
    {
        VarGlobal.Informante.CNPJ = "11222333000181";
        VarGlobal.Informante.IE = "044858132";
        VarGlobal.Informante.UF = "AM";
        // DefineDialogoLogin returns the dialog it replaces, and the caller must hand it back at
        // the end.
        return DefineDialogoLogin([] {
            VarGlobal.Login = "usuario";
            VarGlobal.Senha = "s3nha";
            return true;
        });
    }
    // Nothing of the package is left unpacked, and no new database half made.
    void EsperaTempLimpo()
    {
        for (const QString& a : ArquivosPacote)
            EXPECT_FALSE(QFile::exists(Temp(a))) << a.toStdString();
        // A QUARNGST_NOVO.FDB left in the data folder would be a new database half made.
        EXPECT_FALSE(QFile::exists(TClaPath::GetDados() + "QUARNGST_NOVO.FDB"));
    }

    QString Pacote;
};

} // namespace

TEST_F(TPacoteTeste, PacoteCompletoCarregaCadaTabelaComSuasConversoes)
{
    Empacota(ArquivosPacote);
    ASSERT_TRUE(ImportaTabelas());
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join("\n").toStdString();
    // The import leaves FGST disconnected.
    EXPECT_FALSE(ClaCon->FGST->IsConnected());
    EsperaTempLimpo();
    EXPECT_TRUE(QFile::exists(Pacote));  // the download stays until the next one

    const struct {
        const char* Tabela;
        const char* Ordem;
        QStringList Linhas;
    } esperadas[] = {
        // ";" comments and empty lines skipped; both date forms; "," and "." decimals; extra fields ignored
        {"TBALIQUOTA", "UF",
         {"DECRETO|123|2023|MG|GSL|01/01/2023|31/12/2099|18", "CONVENIO|45|2024|SP|DSL|01/02/2024|31/12/2099|12,5"}},
        // an empty date field is 01/01/1900
        {"TBMVA2", "1", {"PROTOCOLO|11|2022|RJ|01/03/2022|01/01/1900|62154|25,5|30,75"}},
        {"TBMVA3", "1", {"PROTOCOLO|12|2022|BA|01/03/2022|31/12/2022|99610|10|20"}},
        {"TBPAEAC", "1", {"PORTARIA|75|2015|16/03/2015|31/12/2099|27|GSL"}},
        {"TBPBX", "1", {"RESOLUCAO|16|2018|01/03/2018|31/12/2099|10,5|DSL"}},
        {"TBPMPF", "1", {"ATO|20|2024|AM|01/01/2024|15/01/2024|62154|6,1234"}},
        {"TBPRAZOS", "1", {"012024|10|15|20|25|10|15"}},
        {"TBABPRAZOS", "1", {"11222333000181|044858132|AM|POSTO RIO NEGRO|TRR|012024|01/02/2024|29/02/2024"}},
        // the package's products replace the built-in ones; "%7C" is decoded
        {"TBPRDPV", "1", {"62154|GASOLINA C COMUM|L", "99999|PRODUTO|COM BARRA|KG"}},
        {"TBREDUCAOBC", "1", {"DECRETO|1|2020|MG|GLP|01/01/2020|31/12/2099|12,3456"}},
        {"TBREFBASE", "1",
         {"01|33000167000101|ISENTO|REDUC|PETROBRAS REDUC|REFINARIA|ROD WASHINGTON LUIZ|CAMPOS ELISEOS|DUQUE DE "
          "CAXIAS|RJ|25225010|reduc@example.com"}},
        {"TBVMED", "1", {"PE|GLP|01/01/2024|31/01/2024|5,4321"}},
        {"TBFCV", "1", {"MT|01/01/2023|31/12/2023|1,0123|0,9876"}},
        // Windows-1252 text; empty and missing fields are empty texts
        {"TBPRANPMO", "1", {"210203001|GLP|GÁS LIQUEFEITO DE PETRÓLEO|KG", "210203002||GLP GRANEL|"}},
        {"TBALIQADREM", "1", {"LC|192|2022|GLP|GAS LIQUEFEITO|KG|01/05/2023|31/12/2099|1,41"}},
    };
    // Each table is compared as Linhas prints it, in the order given for that table.
    for (const auto& e : esperadas) {
        SCOPED_TRACE(e.Tabela);
        EXPECT_EQ(Linhas(e.Tabela, e.Ordem), e.Linhas);
    }
}

TEST_F(TPacoteTeste, PacoteSoComAliquotasDeixaAsOutrasTabelasVazias)
{
    // Tables with no file in the package end up empty rather than keeping their old rows.
    Empacota({"tbaliquota.txt"});
    ASSERT_TRUE(ImportaTabelas());
    EXPECT_EQ(Linhas("TBALIQUOTA", "UF").size(), 2);
    for (const char* t : {"TBMVA2", "TBMVA3", "TBPAEAC", "TBPBX", "TBPMPF", "TBPRAZOS", "TBABPRAZOS", "TBPRDPV",
                          "TBREDUCAOBC", "TBREFBASE", "TBVMED", "TBFCV", "TBPRANPMO", "TBALIQADREM"}) {
        EXPECT_TRUE(Linhas(t, "1").isEmpty()) << t;
    }
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(TPacoteTeste, ArquivoDeUmPacoteAnteriorNaoEntraNoLugarDeUmQueFalta)
{
    // A tbfcv.txt already in the temp folder, as an earlier unpacking would leave it, must not be
    // read, so TBFCV stays empty.
    QFile::copy(Fixture("services/pacote/tbfcv.txt"), Temp("tbfcv.txt"));
    Empacota({"tbaliquota.txt"});
    ASSERT_TRUE(ImportaTabelas());
    EXPECT_TRUE(Linhas("TBFCV", "1").isEmpty());
}

TEST_F(TPacoteTeste, PacoteQueNaoSeLeInteiroDeixaAsTabelasAnteriores)
{
    const auto zipBruto = [this](const QByteArray& nome) {
        // libzip writes an entry under any name, including one starting with ../. ZIP_TRUNCATE
        // replaces any package already there.
        zip_t* z = zip_open(QFile::encodeName(Pacote).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        ASSERT_NE(z, nullptr);
        static const char dados[] = "X|1\r\n";
        // The length leaves out the string's closing NUL, and the final 0 tells libzip not to free
        // the static buffer.
        zip_source_t* s = zip_source_buffer(z, dados, sizeof dados - 1, 0);
        ASSERT_GE(zip_file_add(z, nome.constData(), s, ZIP_FL_ENC_UTF_8), 0);
        ASSERT_EQ(zip_close(z), 0);
    };
    // Expected messages that end in the database-message header are checked only as a prefix
    // below.
    const QString naoDescompacta = Pacote + " -> Erro ao descompactar o arquivo!";
    const QString mantidas = "\r\rAs tabelas anteriores continuam em uso.";
    const struct {
        const char* Nome;
        std::function<void()> Prepara;
        QStringList Textos;
    } casos[] = {
        {"senha errada", [&] { Empacota(ArquivosPacote, "errada"); }, {naoDescompacta}},
        {"erro do servidor gravado como pacote",
         [&] {
             QFile f(Pacote);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(Retorno("<status>Erro no modulo servidor</status>"));
         },
         {naoDescompacta}},
        {"entrada ../x", [&] { zipBruto("../tbaliquota.txt"); }, {naoDescompacta}},
        {"pacote ausente", [] {}, {"Arquivo não encontrado: " + Temp("quarn_tabela.zip")}},
        {"data que não existe",
         [&] {
             // 20240101 is an accepted date form, but 99/99/2024 is not. The message names the
             // table, the file, the line number and the line itself.
             Empacota({"tbprdpv.txt", Arquivo("tbaliquota.txt", "DECRETO|1|2024|MG|GSL|20240101|99/99/2024|18\r\n")});
         },
         {"Erro ao atualizar as tabelas:\rTabela TBALIQUOTA, arquivo tbaliquota.txt, linha 1: "
          "DECRETO|1|2024|MG|GSL|20240101|99/99/2024|18\r'99/99/2024' não é uma data válida" + mantidas}},
        // the field too long for its column named in Portuguese, the engine's text after it
        {"texto maior que a coluna",
         [&] {
             Empacota({Arquivo("tbpercentual_biodiesel.txt", "; biodiesel\r\n\r\nR|1|2018|20180301|20991231|10|DSL\r\n"
                                                             "R|2|2018|20180301|20991231|10|DIESEL\r\n")});
         },
         {"Erro ao atualizar as tabelas:\rTabela TBPBX, arquivo tbpercentual_biodiesel.txt, linha 4: "
          "R|2|2018|20180301|20991231|10|DIESEL\rO campo PRODUTO da tabela TBPBX tem 6 caracteres, mais do que os 3 "
          "que a coluna aceita." + mantidas + "\r\rMensagem do banco de dados:\r"}},
        {"número maior que a coluna",
         [&] { Empacota({Arquivo("tbaliquota.txt", "DECRETO|1|2024|MG|GSL|20240101|20241231|99999999\r\n")}); },
         {"Erro ao atualizar as tabelas:\rTabela TBALIQUOTA, arquivo tbaliquota.txt, linha 1: "
          "DECRETO|1|2024|MG|GSL|20240101|20241231|99999999\rO campo ALIQUOTA da tabela TBALIQUOTA recebeu "
          "99.999.999, mais do que os 21.474.836,47 que a coluna aceita." + mantidas + "\r\rMensagem do banco de dados:\r"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        Roteiro.Limpa();
        QFile::remove(Pacote);
        c.Prepara();
        EXPECT_FALSE(ImportaTabelas());
        // The engine's wording is not fixed, so only the prefix is checked, and the message must
        // be longer than it.
        if (c.Textos.value(0).endsWith("Mensagem do banco de dados:\r")) {
            // the engine's own words follow, whatever they are
            ASSERT_EQ(Textos().size(), 1);
            EXPECT_TRUE(Textos()[0].startsWith(c.Textos[0])) << Textos()[0].toStdString();
            EXPECT_GT(Textos()[0].size(), c.Textos[0].size());
        } else {
            EXPECT_EQ(Textos(), c.Textos);
        }
        // Whatever failed, the old tables stay: the marker row alone in TBALIQUOTA and 38 rows in
        // TBPRDPV. Nothing is left unpacked, and no tbaliquota.txt appears at the tree root.
        EXPECT_EQ(Linhas("TBALIQUOTA", "UF"), QStringList{Marca});
        EXPECT_EQ(Linhas("TBPRDPV", "1").size(), 38);
        EsperaTempLimpo();
        EXPECT_FALSE(QFile::exists(Arvore.Raiz() + "tbaliquota.txt"));
    }
}

TEST_F(TPacoteTeste, AtualizarTabelasDoLoginAMensagemFinal)
{
    const TDialogoLogin anterior = Entra();
    Empacota({"tbaliquota.txt"});
    // The bytes are kept and the file removed, so the package the import finds can only come from
    // the download.
    const QByteArray pacote = Le(Pacote);
    QFile::remove(Pacote);
    // The lambda is called at once to build a scenario whose body is the raw zip.
    Servidor.Define(Servlet + "DownloadControle", [&] {
        TCenario c;
        c.Corpo = pacote;
        return c;
    }());
    Servidor.Define(Servlet + "ConsultaData",
                    TCenario::Xml(Retorno("<status>OK</status><data_hora>05/03/2024 10:11:12</data_hora>")));

    // Runs with Entra's dialog. The requests go to DownloadControle and then ConsultaData, with
    // the login's password in the query.
    AtualizarTabelas();
    EXPECT_EQ(Textos(), QStringList{"Tabelas atualizadas com sucesso."});
    // The server's 05/03/2024 is read day first, giving EncodeDate(2024, 3, 5).
    EXPECT_EQ(VarGlobal.DTAtuTabela, EncodeDate(2024, 3, 5));
    EXPECT_EQ(Linhas("TBALIQUOTA", "UF").size(), 2);
    QStringList caminhos;
    for (const TRequisicaoHTTP& r : Servidor.Requisicoes())
        caminhos << QString::fromLatin1(r.Caminho);
    EXPECT_EQ(caminhos, (QStringList{Servlet + "DownloadControle", Servlet + "ConsultaData"}));
    EXPECT_EQ(Servidor.Requisicoes()[0].ValorConsulta("senha"), "s3nha");

    // the server's date is kept even when the package then fails to load
    Roteiro.Limpa();
    // The date is zeroed so that keeping it can only come from this call. The failure XML is saved
    // as the package and fails to unpack, leaving the two rows of the first load.
    VarGlobal.DTAtuTabela = 0;
    Servidor.Define(Servlet + "DownloadControle", TCenario::Xml(Retorno("<status>Falha</status>")));
    AtualizarTabelas();
    EXPECT_EQ(VarGlobal.DTAtuTabela, EncodeDate(2024, 3, 5));
    EXPECT_EQ(Textos(), QStringList{Pacote + " -> Erro ao descompactar o arquivo!"});
    EXPECT_EQ(Linhas("TBALIQUOTA", "UF").size(), 2);

    // a login the user gives up ends it before anything is asked
    Servidor.Limpa();
    // With the dialog refused, the refresh ends before any request is made, and the previous
    // dialog is then restored.
    DefineDialogoLogin([] { return false; });
    AtualizarTabelas();
    EXPECT_TRUE(Servidor.Requisicoes().isEmpty());
    DefineDialogoLogin(anterior);
}

// The sample package of the README, zipped and served from the test server's
// answers folder as the README says, loads every line of its 15 files.
TEST_F(TPacoteTeste, PacoteDeExemploDoReadmePeloServidorDeTeste)
{
    const TDialogoLogin anterior = Entra();
    const QDir exemplo(Fixture("services/pacote_exemplo"));
    QStringList arquivos;
    // Only the .txt files of the sample folder are zipped, and there must be as many as a full
    // package holds.
    for (const QString& a : exemplo.entryList({"*.txt"}, QDir::Files))
        arquivos << exemplo.filePath(a);
    ASSERT_EQ(arquivos.size(), ArquivosPacote.size());
    Empacota(arquivos);
    const QString respostas = Arvore.Raiz() + "respostas";
    ASSERT_TRUE(QDir().mkpath(respostas));
    // Renamed to DownloadControle inside the folder given to DefineRespostasPadrao, the package
    // becomes the answer for that servlet.
    ASSERT_TRUE(QFile::rename(Pacote, respostas + "/DownloadControle"));
    Servidor.Limpa();
    ASSERT_TRUE(DefineRespostasPadrao(Servidor, {respostas}));

    AtualizarTabelas();

    EXPECT_EQ(Textos(), QStringList{"Tabelas atualizadas com sucesso."});
    for (const char* tabela : {"TBALIQUOTA", "TBMVA2", "TBMVA3", "TBPAEAC", "TBPBX", "TBPMPF", "TBPRAZOS", "TBABPRAZOS",
                               "TBPRDPV", "TBREDUCAOBC", "TBREFBASE", "TBVMED", "TBFCV", "TBPRANPMO", "TBALIQADREM"}) {
        SCOPED_TRACE(tabela);
        // GetArquivoPacoteTabela gives the table's package file, whose bare name is then found in
        // the sample folder.
        const QString arquivo = exemplo.filePath(QFileInfo(GetArquivoPacoteTabela(tabela)).fileName());
        int linhas = 0;
        // Lines are counted as the import skips them: lines that are blank after trimming, or that
        // start with ";", do not count.
        for (const QByteArray& l : Le(arquivo).split('\n'))
            linhas += !l.trimmed().isEmpty() && !l.startsWith(';');
        EXPECT_GT(linhas, 0);
        EXPECT_EQ(Linhas(tabela, "1").size(), linhas);
    }
    // the products the program knows, their Windows-1252 text read whole
    EXPECT_EQ(Linhas("TBPRDPV", "1").size(), 38);
    EXPECT_TRUE(Linhas("TBPRDPV", "1").contains(QString::fromUtf8("64300|DSL - ÓLEO DIESEL A (SEM ADIÇÃO DE B100)|L")));
    DefineDialogoLogin(anterior);
}
