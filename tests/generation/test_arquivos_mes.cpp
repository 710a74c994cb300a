// The file steps of a run: the month's receipt (sizes, CRC-32 and counts per
// receiver, compared with an expected file), the stock-variation warnings,
// and a run with the program's file steps that leaves the month's archive in
// Gerados and the receipt in Temp, ends with its box when the disk fills up,
// ends cancelled without the month's files when Cancelar is pressed in them,
// and removes what a run killed in these steps left behind.

#include "GeracaoTeste.h"
#include "QNClaPath.h"
#include "QNEtapasArquivos.h"
#include "QNGerarA0.h"
#include "QNInteracao.h"
#include "QNProcArquivos.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "TRecibo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int MG = 10, SP = 25, RJ = 18, OC = 28, R0 = 29;

void Cria(const QString& nome, const QByteArray& conteudo)
{
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

QByteArray Le(const QString& nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A receiver of the month with its files in Temp and its identifiers.
void Destino(int i, const QStringList& ids, const QByteArray& pgp, const QByteArray& txt = {})
{
    TRecUFDest& d = ArrayOfUFDest[size_t(i)];
    d = TRecUFDest();
    d.UF = QLatin1String(ArrayOfDestino[size_t(i)]);
    const QString temp = TClaPath::GetTemp();
    d.FileNameTXT = temp + GetNomeArquivoGerado(d.UF, d.UF == "OC" ? "txt" : "xml", "032023");
    d.FileNameZIP = temp + GetNomeArquivoGerado(d.UF, "zip", "032023");
    d.FileNamePGP = temp + GetNomeArquivoGerado(d.UF, "pgp", "032023");
    d.Anexos = ids;
    d.TotalAnexo = int(ids.size());
    Cria(d.FileNamePGP, pgp);
    Cria(d.FileNameTXT, txt);
}

} // namespace

class TArquivosMesTeste : public TGeracaoTeste {
protected:
    void TearDown() override
    {
        for (TRecUFDest& d : ArrayOfUFDest)
            d = TRecUFDest();
        TGeracaoTeste::TearDown();
    }
};

TEST_F(TArquivosMesTeste, ReciboDoMesComTamanhosCRCEContagens)
{
    // the month's instances; one of another month is not counted
    const char* const anexos[][2] = {{"0001", "0"}, {"0002", "1"},  {"0003", "1"},  {"0004", "3"},
                                     {"0005", "0"}, {"0006", "12"}, {"0007", "4MA"}};
    for (const auto& a : anexos)
        Header(Pri(), "032023", a[0], a[1]);
    Header(Pri(), "022023", "0008", "1");
    Destino(MG, {"0001", "0002", "0003", "0004", "0007"}, "cifrado de MG");
    Destino(SP, {"0005"}, QByteArray(3000, '\x9C'));
    // OC: the name of its enciphered file, the size and CRC of its text list
    Destino(OC, {"0004"}, "cifrado de OC", "OPECLI,SP,GSL,1.000\r\n");
    // a code the receipt does not count (annex XII)
    Destino(R0, {"0006"}, "R0");
    // files without identifiers are not declared
    Destino(RJ, {}, "RJ");

    const QString arquivo = GetNomeArquivoRecibo("032023");
    EXPECT_TRUE(arquivo.endsWith("MG11222333000181_0639916194652_MG_032023recibo.dat"));
    Cria(arquivo, "um recibo antigo");
    EXPECT_TRUE(GerarRecibo(Pri(), "032023", Informante));

    QByteArray esperado = Le(Fixture("declaration/recibo_MG_032023.dat"));
    ASSERT_FALSE(esperado.isEmpty());
    esperado.replace("@VERSAO@", GetVersaoTexto(3).toLatin1());
    EXPECT_EQ(Le(arquivo), esperado);

    const TRecUFDest& mg = ArrayOfUFDest[MG];
    EXPECT_EQ(mg.nSize, 13);
    EXPECT_EQ(mg.SCRC32, GetCRCArquivo(mg.FileNamePGP));
    EXPECT_EQ((QList<int> {mg.QTDA0, mg.QTDA1, mg.QTDA3, mg.QTDA4MA, mg.QTDA4M, mg.QTDA2}), (QList<int> {1, 2, 1, 1, 0, 0}));
    EXPECT_EQ(ArrayOfUFDest[OC].nSize, 21);
    EXPECT_EQ(ArrayOfUFDest[RJ].nSize, 0);

    TRecibo r;
    LerReciboDat(r, arquivo);
    EXPECT_EQ(r.TOTALANEXO, 7);
    EXPECT_EQ(r.RAZSOCIAL, "DISTRIBUIDORA TESTE LTDA");
    EXPECT_EQ(r.DTTRANS, EncodeDate(1900, 1, 1));
}

TEST_F(TArquivosMesTeste, IdentificadoresAlemDe500SaoContados)
{
    for (int i = 1; i <= 612; ++i)
        Header(Pri(), "032023", QString("%1").arg(i, 4, 10, QChar('0')), i == 501 ? "9" : i == 612 ? "11MAJ" : "0");
    QStringList ids;
    for (int i = 1; i <= 612; ++i)
        ids << QString("%1").arg(i, 4, 10, QChar('0'));
    Destino(MG, ids, "MG");
    EXPECT_TRUE(GerarRecibo(Pri(), "032023", Informante));
    const TRecUFDest& mg = ArrayOfUFDest[MG];
    EXPECT_EQ((QList<int> {mg.TotalAnexo, mg.QTDA0, mg.QTDA9, mg.QTDA11MAJ}), (QList<int> {612, 610, 1, 1}));
    TRecibo r;
    LerReciboDat(r, GetNomeArquivoRecibo("032023"));
    EXPECT_EQ(r.TOTALANEXO, 612);
}

TEST_F(TArquivosMesTeste, AvisosDeVariacaoDeEstoque)
{
    const QString perda = QString::fromUtf8("Atenção: Variação de Estoque Perda superior a 0,6%\r\rdo estoque disponível no período");
    const QString ganho = QString::fromUtf8("Atenção: Variação de Estoque Ganho superior a 0,6%\r\rdo estoque disponível no período");
    const struct {
        const char* Caso;
        const char* Produto;
        double QtdEI, QtdTotEnt, QtdATotEnt, QtdPerda, QtdGanho;
        QStringList Textos;
    } casos[] = {
        {"perda de 0,5%", "DSL", 400, 600, 0, 5, 0, {}},
        {"perda de 0,7%", "DSL", 400, 600, 0, 7, 0, {perda}},
        {"ganho de 0,7%", "OCB", 1000, 0, 0, 0, 7, {ganho}},
        {"perda e ganho", "QAV", 0, 1000, 0, 7, 6.5, {perda, ganho}},
        {"exatamente 0,6%", "QAV", 0, 1000, 0, 6, 6, {}},
        // GSL: against the pure-gasoline entries
        {"GSL pura", "GSL", 0, 10000, 1000, 7, 0, {perda}},
        {"outro produto, entradas totais", "GSP", 0, 10000, 1000, 7, 0, {}},
        {"sem estoque disponível", "DSL", 0, 0, 0, 7, 7, {}},
    };
    for (const auto& c : casos) {
        TGerarVar gv;
        gv.MyReg[3].Produto = QString::fromLatin1(c.Produto);
        gv.MyReg[3].QtdEI = c.QtdEI;
        gv.MyReg[3].QtdTotEnt = c.QtdTotEnt;
        gv.MyReg[3].QtdATotEnt = c.QtdATotEnt;
        gv.MyReg[3].QtdPerda = c.QtdPerda;
        gv.MyReg[3].QtdGanho = c.QtdGanho;
        Roteiro.Limpa();
        AvisarVariacaoEstoque(gv);
        EXPECT_EQ(Roteiro.Textos(), c.Textos) << c.Caso;
    }
}

// A run of a month with movement whose runner writes an annex 0 for the own
// state and an annex III for SP holding a client operation, with the
// program's file steps.
class TRunArquivosTeste : public TArquivosMesTeste {
protected:
    void SetUp() override
    {
        TArquivosMesTeste::SetUp();
        Executa(Pri(), "INSERT INTO TBNF (MESANOAPU, PRODUTO) VALUES ('032023', '62154')");
        ExecutorA->Acao = AnexosComOperacaoCliente();
        Arquivos.reset();
    }

    QString Pacote() const { return TClaPath::GetGerados() + GetNomeArquivoGerado(QString(), "ZIP", "032023"); }
};

TEST_F(TRunArquivosTeste, PacoteDoMesEmGeradosEReciboEmTemp)
{
    EXPECT_EQ(GeraComArquivos("032023"), TResultadoGeracao::Gerado);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Anexos gerados com sucesso: 0002")) << Roteiro.Textos().join(" | ").toStdString();

    // the archive: the enciphered file of each state, the client-operations list as text
    QTemporaryDir saida;
    const QString sufixo = "11222333000181_0639916194652_MG_032023";
    EXPECT_EQ(DesempacotaMes(Pacote(), saida.path()),
              (QStringList {"MG" + sufixo + ".pgp", "SP" + sufixo + ".pgp", "OC" + sufixo + ".txt"}));
    EXPECT_TRUE(Le(saida.filePath("OC" + sufixo + ".txt")).contains("99888777000166")) << "the client operation";

    // the receipt stays in Temp; it names what the archive holds
    TRecibo r;
    LerReciboDat(r, GetNomeArquivoRecibo("032023"));
    EXPECT_EQ(r.TOTALANEXO, 2);
    TDadosRecibo mg, sp, oc;
    ASSERT_TRUE(LeDadosRecibo(r.DADOS[MG], mg));
    ASSERT_TRUE(LeDadosRecibo(r.DADOS[SP], sp));
    ASSERT_TRUE(LeDadosRecibo(r.DADOS[OC], oc));
    EXPECT_EQ(mg.Arquivo, "MG" + sufixo + ".pgp");
    EXPECT_EQ(mg.Tamanho.toLongLong(), QFileInfo(saida.filePath(mg.Arquivo)).size());
    EXPECT_EQ(mg.CRC32, GetCRCArquivo(saida.filePath(mg.Arquivo)));
    EXPECT_EQ(mg.Qtd[0], 1);
    EXPECT_EQ(mg.Qtd[3], 1);
    EXPECT_EQ(sp.Qtd[3], 1);
    EXPECT_EQ(sp.TotalAnexo, 1);
    EXPECT_EQ(oc.Arquivo, "OC" + sufixo + ".pgp");
    EXPECT_EQ(oc.CRC32, GetCRCArquivo(saida.filePath("OC" + sufixo + ".txt")));

    // the work files are gone
    EXPECT_EQ(QDir(TClaPath::GetTemp()).entryList({"*" + sufixo + "*"}, QDir::Files),
              QStringList {"MG" + sufixo + "recibo.dat"});
    EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "quarntempctb.fdb"));
}

TEST_F(TRunArquivosTeste, PacoteQueNaoPodeSerGravadoNaoDaSucesso)
{
    // a folder where the archive should be
    ASSERT_TRUE(QDir().mkpath(Pacote() + "/x"));
    EXPECT_EQ(GeraComArquivos("032023"), TResultadoGeracao::PacoteRecusado);
    const QStringList textos = Roteiro.Textos();
    EXPECT_FALSE(textos.join("|").contains("Anexos gerados com sucesso")) << textos.join(" | ").toStdString();
    ASSERT_GE(textos.size(), 2);
    EXPECT_EQ(textos[textos.size() - 2], "Erro ao zipar arquivo: " + Pacote());
    EXPECT_EQ(textos.last(), QString::fromUtf8("Os anexos foram gravados, mas o pacote do mês não pôde ser criado.\r\r"
                                               "Gere os anexos deste mês novamente antes de transmiti-los."));
    // the annexes are stored; the month's files stay for another try
    EXPECT_EQ(Linhas(Pri(), "SELECT ID, ANEXO FROM TBHEADER WHERE MESANO = '032023' ORDER BY ID"),
              (QStringList {"0001|0", "0002|3"}));
    EXPECT_TRUE(QFileInfo::exists(ArrayOfUFDest[SP].FileNamePGP));
}

// The declaration files with Cancelar pressed (and confirmed) in their
// window at its first count.
class TArquivosCancelados : public TEtapasArquivosCTB {
public:
    explicit TArquivosCancelados(TInteracaoRoteiro& roteiro) : FRoteiro(roteiro) {}
    bool GeraArquivos(TContextoGeracao& ctx) override
    {
        ChamaNaThreadDaInterface([this] {
            FRoteiro.CancelaProgressoNaAtualizacao(2);
            FRoteiro.Responde(true);
        });
        return TEtapasArquivosCTB::GeraArquivos(ctx);
    }

private:
    TInteracaoRoteiro& FRoteiro;
};

TEST_F(TRunArquivosTeste, CancelarNosArquivosTerminaCanceladoSemArquivosDoMes)
{
    EXPECT_EQ(GeraComArquivos("032023", std::make_shared<TArquivosCancelados>(Roteiro)), TResultadoGeracao::Cancelado);
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Cancela este processamento?"});
    // no text, archive, receipt or package of the month; no work database
    const QString sufixo = "11222333000181_0639916194652_MG_032023";
    EXPECT_EQ(QDir(TClaPath::GetTemp()).entryList({"*" + sufixo + "*"}, QDir::Files), QStringList {});
    EXPECT_FALSE(QFileInfo::exists(Pacote()));
    EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "quarntempctb.fdb"));
    // the annexes were copied before
    EXPECT_EQ(Linhas(Pri(), "SELECT ID, ANEXO FROM TBHEADER WHERE MESANO = '032023' ORDER BY ID"),
              (QStringList {"0001|0", "0002|3"}));

    // nothing of the stopped step holds the next run back
    Roteiro.Limpa();
    EXPECT_EQ(GeraComArquivos("032023"), TResultadoGeracao::Gerado);
    EXPECT_GT(QFileInfo(Pacote()).size(), 0);
}

// The declaration files written while no file of the process may grow past
// a bound above every database file (as a full disk does to them alone): the
// texts fail on the writer's threads.
class TArquivosDiscoCheio : public TEtapasArquivosCTB {
public:
    explicit TArquivosDiscoCheio(QStringList bancos) : FBancos(std::move(bancos)) {}
    bool GeraArquivos(TContextoGeracao& ctx) override
    {
        qint64 maior = 0;
        for (const QString& b : FBancos)
            maior = std::max(maior, QFileInfo(b).size());
        Limite = maior + (4 << 20);
        rlimit antes {};
        getrlimit(RLIMIT_FSIZE, &antes);
        rlimit limite = antes;
        limite.rlim_cur = rlim_t(Limite);
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        const auto repoe = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, sinal);
        });
        return TEtapasArquivosCTB::GeraArquivos(ctx);
    }
    qint64 Limite = 0;

private:
    QStringList FBancos;
};

TEST_F(TRunArquivosTeste, DiscoCheioNosArquivosTerminaComAviso)
{
    // the own state's invoices make its text far larger than any database
    Executa(Pri(), "EXECUTE BLOCK AS DECLARE K INTEGER = 0; BEGIN WHILE (K < 60000) DO BEGIN "
                   "INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, MODELO, SERIE, NUMNF, CFOP, PRODUTO, QTD, PLACA1, "
                   "PLACA2, PLACA3) VALUES ('032023', '44555666000177', '0620012345678', 'MG', '55', '1', "
                   "LPAD(:K, 9, '0'), '6652', '62154', :K, '-------', '-------', '-------'); K = K + 1; END END");
    const auto arquivos = std::make_shared<TArquivosDiscoCheio>(
        QStringList {Pri().GetConnection()->Database(), Arvore.Raiz() + "temp.fdb", Arvore.Raiz() + "gst.fdb"});
    EXPECT_EQ(GeraComArquivos("032023", arquivos), TResultadoGeracao::ArquivosRecusados);
    ASSERT_GT(arquivos->Limite, 0);
    const QString sufixo = "11222333000181_0639916194652_MG_032023";
    const QString texto = TClaPath::GetTemp() + "MG" + sufixo + ".xml";
    const QStringList textos = Roteiro.Textos();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.last().startsWith(QString::fromUtf8(
        "Os anexos foram gravados, mas os arquivos da declaração não puderam ser criados.\r\r"
        "Erro ao gravar o arquivo ") + texto + ": "))
        << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos.last().endsWith(QString::fromUtf8("\r\rGere os anexos deste mês novamente antes de transmiti-los.")));
    EXPECT_FALSE(textos.join("|").contains("Anexos gerados com sucesso"));
    // nothing half made stays, no archive of the month
    EXPECT_EQ(QDir(TClaPath::GetTemp()).entryList({"*" + sufixo + "*"}, QDir::Files), QStringList {});
    EXPECT_FALSE(QFileInfo::exists(Pacote()));

    // with room again the month is made
    Roteiro.Limpa();
    EXPECT_EQ(GeraComArquivos("032023"), TResultadoGeracao::Gerado);
    EXPECT_GT(QFileInfo(Pacote()).size(), 0);
}

TEST_F(TRunArquivosTeste, ReciboQueNaoPodeSerGravadoTerminaComAviso)
{
    // a folder where the receipt should be
    const QString recibo = GetNomeArquivoRecibo("032023");
    ASSERT_TRUE(QDir().mkpath(recibo + "/x"));
    EXPECT_EQ(GeraComArquivos("032023"), TResultadoGeracao::ArquivosRecusados);
    const QStringList textos = Roteiro.Textos();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.last().startsWith(QString::fromUtf8(
        "Os anexos foram gravados, mas os arquivos da declaração não puderam ser criados.\r\r"
        "Não foi possível criar o arquivo ") + recibo + ": "))
        << textos.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(Pacote()));
}

// A run removes what an earlier one killed while writing the declaration
// files left in Temp and Gerados, of any month; other files stay.
TEST_F(TRunArquivosTeste, SobrasDeUmaGeracaoInterrompidaSaoRemovidas)
{
    const QString temp = TClaPath::GetTemp(), gerados = TClaPath::GetGerados();
    const QString nucleo = "11222333000181_0639916194652_MG_";
    const QStringList sobras = {
        temp + "MG" + nucleo + "022023.xml",          temp + "SP" + nucleo + "032023.xml",
        temp + "OC" + nucleo + "022023.txt",          temp + "R0" + nucleo + "022023.zip",
        temp + "SP" + nucleo + "022023.pgp",          temp + "SP" + nucleo + "022023.pgp.4242.0.tmp",
        temp + "EX" + nucleo + "022023.pgp.17.3.tmp", temp + "MG" + nucleo + "022023.zip.aZ09xY",
        gerados + nucleo + "022023.ZIP.Qw3rT9",       gerados + nucleo + "032023.ZIP.abcdef",
    };
    const QStringList ficam = {
        gerados + nucleo + "022023.ZIP",                  // the package of another month
        temp + "MG" + nucleo + "022023recibo.dat",        // its receipt
        temp + "MG" + nucleo + "022023.xml.bak",          // the user's files
        temp + "notas.xml",
        temp + "XX" + nucleo + "022023.xml",
        temp + "MG" + nucleo + "0223.xml",
        temp + "MG99888777000166_123_SP_022023.xml",      // of another informant
        gerados + nucleo + "022023.ZIP.bak",
        gerados + "MG" + nucleo + "022023.ZIP.Qw3rT9",
    };
    for (const QString& f : sobras + ficam)
        Cria(f, "conteudo");

    EXPECT_EQ(GeraComArquivos("032023"), TResultadoGeracao::Gerado);
    for (const QString& f : sobras)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : ficam)
        EXPECT_EQ(Le(f), "conteudo") << f.toStdString();
    EXPECT_GT(QFileInfo(Pacote()).size(), 0);
}
