// A generation run end to end, with scripted server, runner and file steps.

#include "GeracaoTeste.h"
#include "QNClaGauge.h"
#include "QNClaPath.h"
#include "QNGerarA0.h"
#include "QNProcArquivos.h"
#include "QNTarefas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString PerguntaSemMovimento =
    QString::fromUtf8("Não existe entrada ou saída para este período.\r\rDeseja gerar Anexo Sem Movimento?");

// A runner that writes one annex 0 for the state, then answers as told.
std::function<bool(TContextoGeracao&)> EscreveAnexo(const QString& uf, bool aceita = true)
{
    // uf and aceita are captured by value, so the runner stays valid after this helper returns;
    // each call writes one annex 0 for uf first, so even a refusing runner leaves an annex behind.
    return [uf, aceita](TContextoGeracao& ctx) {
        TClaGerarA0(ctx).GerarAnexo0(uf);
        return aceita;
    };
}

// Writes one byte so the file exists for QFileInfo::exists; ASSERT_TRUE inside a void helper
// returns from this helper only, so a failed open skips the write but the calling test goes on.
void CriaArquivo(const QString& nome)
{
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

// Each test starts from a primary database where 02/2023 and 03/2023 were already generated, each
// with one header, one TBA1Q1 row and one TBOC row, plus a March archive on disk, so a test can
// tell whether the run replaced, kept or removed them.
class TRunTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        // an earlier run of the month and of the month before, and their client operations
        for (const char* mes : {"022023", "032023"}) {
            const QString m = QString::fromLatin1(mes);
            // The same header, ID 0001 with UF MG, is stored for both months, so the month under
            // test and the month before look alike until the run touches one of them.
            Header(Pri(), m, "0001", "1", "", "MG");
            Executa(Pri(), "INSERT INTO TBA1Q1 (CNPJH, MESANO, ID) VALUES ('1', :M, '0001')", {{"M", m}});
            Executa(Pri(), "INSERT INTO TBOC (MESANO, PRODUTO) VALUES (:M, 'GSL')", {{"M", m}});
        }
        // Antes is taken after both months are stored, so NadaCopiado can show that a failed run
        // left them as they were; tests that store more must retake it.
        Antes = Guardado();
        // The archive of 03/2023 exists before every test, so the tests can see that the run
        // deletes it, even when the user declines the annexes 0.
        Pacote = TClaPath::GetGerados() + GetNomeArquivoGerado(QString(), "ZIP", "032023");
        CriaArquivo(Pacote);
    }

    // The stored annexes of both months.
    QStringList Guardado()
    {
        // Headers and quadro rows, each ordered by month and identifier, are joined into one list,
        // so a single comparison catches a change to either table.
        return Linhas(Pri(), "SELECT MESANO, ID, ANEXO, UFDESTINO FROM TBHEADER ORDER BY MESANO, ID")
               + Linhas(Pri(), "SELECT MESANO, ID FROM TBA1Q1 ORDER BY MESANO, ID");
    }
    // A register-40 invoice of the month: the month has movement.
    void ComMovimento(const QString& mes)
    {
        // One TBNF row for the month is what the tests use to give it movement, so the no-movement
        // question is not asked and the runners get their families.
        Executa(Pri(), "INSERT INTO TBNF (MESANOAPU, PRODUTO) VALUES (:M, '62154')", {{"M", mes}});
    }
    QString ArquivoTemp() const { return TClaPath::GetTemp() + "quarntempctb.fdb"; }
    // The work database gone once what the run left to the background is
    // done: under its own name and under the one it is put aside with.
    bool TempExcluido() const
    {
        // The work file may be deleted in the background, so the wait comes first; the trailing *
        // also matches the file under the name it is put aside with and the directory that
        // ParadasAntesDosAnexos puts in its place.
        EsperaArremates();
        return QDir(TClaPath::GetTemp()).entryList({"quarntempctb.fdb*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
    }
    // No copy and no files: the stored annexes are those of the earlier run.
    void NadaCopiado()
    {
        // Headers and quadro rows of both months are compared with the snapshot taken in SetUp, or
        // with the one a test retook.
        EXPECT_EQ(Guardado(), Antes);
        EXPECT_TRUE(Arquivos->Chamadas.isEmpty());
        EXPECT_FALSE(Roteiro.Textos().join("|").contains("Anexos gerados com sucesso"));
        EXPECT_FALSE(Temp().IsConnected());
    }

    QStringList Antes;
    QString Pacote;
};

// With no movement in 03/2023 and a yes to the question, one annex 0 per state (MG, PR, SP)
// replaces the month's earlier annex 1, while 02/2023 stays untouched.
TEST_F(TRunTeste, SemMovimentoSimGeraOsAnexos0ECopiaParaOMes)
{
    Roteiro.Responde(true);
    EXPECT_EQ(Gera("032023"), TResultadoGeracao::Gerado);
    EXPECT_TRUE(TGeracaoAnexos::FechaJanela(TResultadoGeracao::Gerado));
    // The count 0003 in the success text matches the three headers checked below; both times print
    // as 10:00:00:000, so the elapsed part reads zero.
    EXPECT_EQ(Roteiro.Textos(), (QStringList {PerguntaSemMovimento,
                                             "Anexos gerados com sucesso: 0003\r\rTempo Gasto: 10:00:00:000 a "
                                             "10:00:00:000 -> 00:00:00.000"}));
    EXPECT_EQ(Roteiro.FaltouResposta, 0);
    // A month without movement goes straight to the annexes 0, so no runner is given any family.
    EXPECT_EQ(Servidor->Chamadas, (QStringList {"ReceberOperacoesClientes", "ImportaTabelas"}));
    EXPECT_TRUE(ExecutorA->Familias.isEmpty() && ExecutorM->Familias.isEmpty());
    EXPECT_EQ(Arquivos->Chamadas,
              (QStringList {"GeraArquivos", "GerarRecibo", "ZipArquivosGerados", "AvisarVariacaoEstoque"}));

    EXPECT_EQ(Linhas(Pri(), "SELECT ID, ANEXO, UFDESTINO, CNPJ, DATA, HORA FROM TBHEADER WHERE MESANO = '032023' "
                            "ORDER BY ID"),
              (QStringList {"0001|0|MG|11222333000181|10/04/2023|10:20:30", "0002|0|PR|11222333000181|10/04/2023|10:20:30",
                            "0003|0|SP|11222333000181|10/04/2023|10:20:30"}));
    // The month's earlier quadro row is gone: the copy replaces the stored annexes of the month
    // instead of adding to them.
    EXPECT_TRUE(Linhas(Pri(), "SELECT ID FROM TBA1Q1 WHERE MESANO = '032023'").isEmpty());
    EXPECT_EQ(Linhas(Pri(), "SELECT MESANO, ID, ANEXO, UFDESTINO FROM TBHEADER WHERE MESANO = '022023'"),
              QStringList {"022023|0001|1|MG"});
    // the month's client operations were asked again; the other month's stay
    EXPECT_EQ(Linhas(Pri(), "SELECT MESANO FROM TBOC"), QStringList {"022023"});
    EXPECT_FALSE(QFileInfo::exists(Pacote));
    EXPECT_TRUE(TempExcluido());
    EXPECT_FALSE(Temp().IsConnected());
    EXPECT_EQ(VarGlobal.DTGeracao, DataServidor());
    // each step's text in the order of the run, the line cleared after the last
    qsizetype depois = -1;
    // Each text must appear after the previous one; a missing text gives indexOf -1, and since
    // depois starts at -1, even a missing first text fails EXPECT_GT.
    for (const char* t : {"Criando banco de dados temporário ...", "Atualizando tabelas ...",
                          "Atualizando base de dados ...", "Preparando arquivos. Aguarde ..."}) {
        const qsizetype i = Status.indexOf(QString::fromUtf8(t));
        EXPECT_GT(i, depois) << t << ": " << Status.join('|').toStdString();
        depois = i;
    }
    EXPECT_EQ(Status.first(), "Criando banco de dados temporário ...");
    // The last status message is empty, so the status line is cleared after the final step.
    EXPECT_EQ(Status.last(), "");
}

// A no to the question ends the run as SemAnexos, which still closes the window, but nothing is
// copied and no file step runs.
TEST_F(TRunTeste, SemMovimentoNaoTerminaSemTocarNoMes)
{
    Roteiro.Responde(false);
    EXPECT_EQ(Gera("032023"), TResultadoGeracao::SemAnexos);
    EXPECT_TRUE(TGeracaoAnexos::FechaJanela(TResultadoGeracao::SemAnexos));
    EXPECT_EQ(Roteiro.Textos(), QStringList {PerguntaSemMovimento});
    NadaCopiado();
    EXPECT_FALSE(QFileInfo::exists(Pacote));  // the archive went at the start
}

// The month decides which families each runner gets: in 04/2023 all eleven go to A and M gets
// none; from 05/2023 DSL, DSM and GPN move to M; from 06/2023 GSL, GSP and GSV move there too.
TEST_F(TRunTeste, FamiliasDoMesNosExecutores)
{
    const struct {
        const char* Mes;
        QStringList A, M;
    } casos[] = {
        {"042023", {"DSL,DSM,S10,GSL,GSP,GSV,GLP,OCB,QAV,QRS,GPN"}, {}},
        {"052023", {"OCB,QAV,QRS,GSL,GSP,GSV"}, {"DSL,DSM,GPN"}},
        {"062023", {"OCB,QAV,QRS"}, {"DSL,DSM,GPN,GSL,GSP,GSV"}},
    };
    for (const auto& c : casos) {
        const QString mes = QString::fromLatin1(c.Mes);
        // TBNF rows pile up across the cases, but each one is keyed to its own month, so every
        // month sees only its own movement.
        ComMovimento(mes);
        ExecutorA->Familias.clear();
        ExecutorM->Familias.clear();
        ExecutorA->Acao = EscreveAnexo("SP");
        ExecutorM->Acao = EscreveAnexo("RJ");
        EXPECT_EQ(Gera(mes), TResultadoGeracao::Gerado) << c.Mes;
        EXPECT_EQ(ExecutorA->Familias, c.A) << c.Mes;
        EXPECT_EQ(ExecutorM->Familias, c.M) << c.Mes;
        // one sequence of identifiers across both runners
        QStringList esperado {"0001|SP"};
        // A runs first and takes 0001; M writes 0002 only when it got families, which shows that
        // both runners draw on one sequence of identifiers.
        if (!c.M.isEmpty())
            esperado << "0002|RJ";
        EXPECT_EQ(Linhas(Pri(), "SELECT ID, UFDESTINO FROM TBHEADER WHERE MESANO = :M ORDER BY ID", {{"M", mes}}),
                  esperado)
            << c.Mes;
    }
}

TEST_F(TRunTeste, RecusaDeUmExecutorEncerraSemCopiarNemArquivos)
{
    ComMovimento("052023");
    // The month now has a stored generation, so a refusal is shown to leave it, and not only an
    // empty month, as it was.
    Header(Pri(), "052023", "0001", "1", "", "MG");  // the month as generated before
    Antes = Guardado();
    for (const char* familia : {"A", "M"}) {
        Arquivos->Chamadas.clear();
        Roteiro.Limpa();
        const bool recusaA = QLatin1String(familia) == QLatin1String("A");
        ExecutorA->Acao = EscreveAnexo("SP", !recusaA);
        // When A refuses, M must not be called and the expectation inside fails if it is; when A
        // accepts, M refuses by returning false.
        ExecutorM->Acao = [recusaA](TContextoGeracao&) {
            EXPECT_FALSE(recusaA) << "a refusal of A is the last word";
            return false;
        };
        ExecutorM->Familias.clear();
        EXPECT_EQ(Gera("052023"), TResultadoGeracao::ExecutorRecusou) << familia;
        EXPECT_FALSE(TGeracaoAnexos::FechaJanela(TResultadoGeracao::ExecutorRecusou));
        NadaCopiado();
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << familia;  // the runner's own box would be the last word
    }
}

TEST_F(TRunTeste, CancelamentoValeAteOFimDaExecucao)
{
    ComMovimento("052023");
    ExecutorA->Acao = [this](TContextoGeracao& ctx) {
        TClaGerarA0(ctx).GerarAnexo0("SP");
        // The responder is told to cancel the gauge below at its first update and to answer yes to
        // the cancel question, which is the run's only text.
        Roteiro.CancelaProgressoNaAtualizacao(1);
        Roteiro.Responde(true);
        TClaGauge g(10, "Gerar Anexo I", "");
        return true;
    };
    ExecutorM->Acao = [](TContextoGeracao& ctx) {
        // a later window of the same run does not clear the cancel
        TClaGauge g(10, "Gerar Anexo I-M", "");
        // The gauge of a later step does not reset the cancel, so M still sees it.
        EXPECT_TRUE(ctx.Cancelado());
        return true;
    };
    EXPECT_EQ(Gera("052023"), TResultadoGeracao::Cancelado);
    // M is still called once after the cancel, yet the result is Cancelado and no header of
    // 05/2023 is stored.
    EXPECT_EQ(ExecutorM->Familias.size(), 1);
    EXPECT_TRUE(Linhas(Pri(), "SELECT ID FROM TBHEADER WHERE MESANO = '052023'").isEmpty());
    NadaCopiado();
    EXPECT_TRUE(TempExcluido());
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Cancela este processamento?"});

    // the next run starts with the flag cleared
    ExecutorA->Acao = EscreveAnexo("SP");
    ExecutorM->Acao = nullptr;
    // A second run on the same fixture ends Gerado, so the cancel flag was cleared when the run
    // started.
    EXPECT_EQ(Gera("052023"), TResultadoGeracao::Gerado);
}

TEST_F(TRunTeste, LimiteDeIdentificadoresEncerraComErro)
{
    ComMovimento("032023");
    ExecutorA->Acao = [](TContextoGeracao& ctx) {
        TClaGerarA0 a0(ctx);
        // 10000 identifiers are drawn in one runner; the run ends with one error record whose text
        // contains 9999.
        for (int i = 0; i < 10000; ++i)
            ctx.ClaID.Add();
        return true;
    };
    EXPECT_EQ(Gera("032023"), TResultadoGeracao::LimiteIdentificador);
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().contains("9999")) << Roteiro.Ultimo().toStdString();
    NadaCopiado();
}

TEST_F(TRunTeste, EstoqueNegativoRecusaOMes)
{
    // the opening stock of 03/2023 is dated 28/02/2023
    Executa(Pri(), "INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD) VALUES ('GSL', :D, -10.5)", {{"D", QDate(2023, 2, 28)}});
    EXPECT_EQ(Gera("032023"), TResultadoGeracao::EstoqueNegativo);
    EXPECT_TRUE(TGeracaoAnexos::FechaJanela(TResultadoGeracao::EstoqueNegativo));
    EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8("Existem produtos com Estoques negativos: \r\r"
                                                              "GSL  Estoque = -10,5\r\r"
                                                              "Ajuste os estoques e gere novamente.")});
    EXPECT_TRUE(ExecutorA->Familias.isEmpty());
    NadaCopiado();
}

TEST_F(TRunTeste, ParadasAntesDosAnexos)
{
    struct {
        const char* Caso;
        std::function<void()> Prepara;
        TResultadoGeracao Esperado;
        QStringList Textos;
    } casos[] = {
        {"mês inválido", [] {}, TResultadoGeracao::MesInvalido,
         {QString::fromUtf8("Mês inválido: 13")}},
        {"servidor", [this] { Servidor->Aceita = false; }, TResultadoGeracao::ServidorRecusou, {}},
        {"tabelas", [this] { Servidor->AceitaTabelas = false; }, TResultadoGeracao::TabelasRecusadas, {}},
        {"banco de trabalho", [this] {
             // A directory with a subdirectory is put at the work file's path, so deleting it
             // fails and the temporary database cannot be created.
             QFile::remove(ArquivoTemp());
             QDir().mkpath(ArquivoTemp() + "/ocupado");
         },
         TResultadoGeracao::ErroBancoTemporario,
         {QString::fromUtf8("Não foi possível excluir o arquivo: "),
          QString::fromUtf8("Erro na criação do banco de dados temporário.\r\rA geração dos anexos será encerrada.")}},
    };
    for (const auto& c : casos) {
        // A fresh server for each case, so the Aceita and AceitaTabelas flags set by an earlier
        // case do not carry over.
        Servidor = std::make_shared<TServidorRoteiro>();
        Roteiro.Limpa();
        c.Prepara();
        const QString mes = c.Esperado == TResultadoGeracao::MesInvalido ? "132023" : "032023";
        EXPECT_EQ(Gera(mes), c.Esperado) << c.Caso;
        EXPECT_FALSE(TGeracaoAnexos::FechaJanela(c.Esperado)) << c.Caso;
        QStringList textos = Roteiro.Textos();
        // The path after the prefix differs from one machine to another, so only the prefix of the
        // first text is compared.
        if (!textos.isEmpty() && textos[0].startsWith(QString::fromUtf8("Não foi possível excluir")))
            textos[0] = textos[0].left(QString::fromUtf8("Não foi possível excluir o arquivo: ").size());
        EXPECT_EQ(textos, c.Textos) << c.Caso;
        NadaCopiado();
        // The blocking directory is removed so the next case and later tests can create the work
        // file again.
        QDir(ArquivoTemp()).removeRecursively();
    }
}

TEST_F(TRunTeste, EtapasDeArquivos)
{
    const QString txt = TClaPath::GetTemp() + "XXSP.TXT";
    const struct {
        const char* Caso;
        bool Gera, Recibo, Zip;
        TResultadoGeracao Esperado;
        QStringList Chamadas;
        bool Sucesso, ArquivoDoDestino;
    } casos[] = {
        {"tudo", true, true, true, TResultadoGeracao::Gerado,
         {"GeraArquivos", "GerarRecibo", "ZipArquivosGerados", "AvisarVariacaoEstoque"}, true, false},
        // no archive, no success box: the month cannot be sent as it stands
        {"pacote", true, true, false, TResultadoGeracao::PacoteRecusado,
         {"GeraArquivos", "GerarRecibo", "ZipArquivosGerados", "AvisarVariacaoEstoque"}, false, true},
        {"recibo", true, false, true, TResultadoGeracao::ArquivosRecusados, {"GeraArquivos", "GerarRecibo"}, false, true},
        {"declaração", false, true, true, TResultadoGeracao::ArquivosRecusados, {"GeraArquivos"}, false, true},
    };
    for (const auto& c : casos) {
        CriaArquivo(txt);
        // The txt file is recorded as a destination file; it is expected to be deleted only when
        // all three file steps succeed, and to stay when one refuses.
        ArrayOfUFDest[25].FileNameTXT = txt;
        *Arquivos = TArquivosRoteiro {};
        Arquivos->Gera = c.Gera;
        Arquivos->Recibo = c.Recibo;
        Arquivos->Zip = c.Zip;
        Roteiro.Limpa();
        Roteiro.Responde(true);
        EXPECT_EQ(Gera("032023"), c.Esperado) << c.Caso;
        EXPECT_TRUE(TGeracaoAnexos::FechaJanela(c.Esperado)) << c.Caso;
        // A refusal by GeraArquivos or GerarRecibo stops the later steps, but a refused Zip still
        // lets AvisarVariacaoEstoque run.
        EXPECT_EQ(Arquivos->Chamadas, c.Chamadas) << c.Caso;
        EXPECT_EQ(Roteiro.Textos().join("|").contains("Anexos gerados com sucesso: 0003"), c.Sucesso) << c.Caso;
        EXPECT_EQ(Roteiro.Ultimo().contains(QString::fromUtf8("pacote do mês não pôde ser criado")), !c.Zip) << c.Caso;
        EXPECT_EQ(QFileInfo::exists(txt), c.ArquivoDoDestino) << c.Caso;
        // the annexes were copied before the files
        EXPECT_EQ(Linhas(Pri(), "SELECT COUNT(*) FROM TBHEADER WHERE MESANO = '032023'"), QStringList {"3"}) << c.Caso;
        EXPECT_TRUE(TempExcluido()) << c.Caso;
    }
    // The global entry is reset so later tests do not find the deleted file's path.
    ArrayOfUFDest[25] = TRecUFDest {};
}

TEST_F(TRunTeste, ErroNaCopiaEncerraAntesDosArquivos)
{
    // The check makes the insert of the PR header fail during the copy, so the run ends as
    // ErroCopia before any file step.
    Executa(Pri(), "ALTER TABLE TBHEADER ADD CONSTRAINT TESTE_UF CHECK (UFDESTINO <> 'PR')");
    Roteiro.Responde(true);
    EXPECT_EQ(Gera("032023"), TResultadoGeracao::ErroCopia);
    EXPECT_FALSE(TGeracaoAnexos::FechaJanela(TResultadoGeracao::ErroCopia));
    EXPECT_TRUE(Arquivos->Chamadas.isEmpty());
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Erro ao gravar a tabela TBHEADER")) << Roteiro.Ultimo().toStdString();
    EXPECT_FALSE(Temp().IsConnected());
}
