// The server steps of a run against the local HTTPS server: the login, the
// month's client operations stored from the reply, the server date, the
// table package and the confirmation of the reading, in that order; a reply
// that is not OK, or that cannot be stored whole, stops the run with the
// informant's database as it was.

#include "GeracaoTeste.h"
#include "QNClaPath.h"
#include "QNGerarA0.h"
#include "QNOperacoesClientes.h"
#include "QNProcArquivos.h"
#include "QNServlet.h"
#include "QNSysUtils.h"
#include "TClaCriTab.h"
#include "TClaLogin.h"
#include "TRedeTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString Servlet = QStringLiteral("/quarn/servlet/");

// One item of a reply; Linha is what goes into the item's cript element, so it is the raw
// operation line the step has to parse.
struct TItemOC {
    const char* Cnpj;
    const char* MesAno;
    const char* Linha;
};

// Builds the ocs element for a reply. Every item gets the same ie_origem 0012345670080 and
// uf_origem SP, which is why every stored row expected below shows that IE and SP. An empty list
// still gives an ocs element with no oc inside.
QByteArray ItensOC(const QList<TItemOC>& itens)
{
    QByteArray xml = "<ocs>";
    for (const TItemOC& i : itens)
        xml += QByteArray("<oc><cnpj_origem>") + i.Cnpj + "</cnpj_origem><ie_origem>0012345670080</ie_origem>"
               "<uf_origem>SP</uf_origem><mes_ano>" + i.MesAno + "</mes_ano><cript>" + i.Linha + "</cript></oc>";
    return xml + "</ocs>";
}

// Wraps a status, a fixed server date and time and the given ocs text in Retorno. That date,
// 12/04/2023 08:09:10, is what the tests later find in DTServidor, HoraServidor, DTAtuTabela and
// the header's DATA and HORA. An empty ocs gives a reply with no ocs element at all.
QByteArray RespostaConsulta(const QByteArray& ocs, const QByteArray& status = "OK")
{
    return Retorno("<status>" + status + "</status><data_hora>12/04/2023 08:09:10</data_hora>" + ocs);
}

// One item of each kind, and the cases that store nothing or something else.
const QList<TItemOC> ItensDoMes = {
    {"44555666000177", "032023", "OPECLI,MG,GSL,1000.500,730.365,4.123456,4125.375,18.00,-100.00,-0.01,0.50"},
    // the same line in other letters: stored once
    {"44555666000177", "032023", "OPECLI,mg,gsl,1000.500,730.365,4.123456,4125.375,18.00,-100.00,-0.01,0.50"},
    // a negative quantity keeps its sign; "NULL" reads as empty
    {"44555666000177", "032023", "OPECLI,MG,S10,-20.000,12.5,0,0,0,50.00,80.00,NULL"},
    {"44555666000177", "022023", "OPECLI,MG,DSL,1,2,3,4,5,6,7,8"},
    {"55666777000188", "032023", "OPECLI3M,RJ,11222333000181,GLP,10.000,6.000,1.50,4.000,1.00,2.50"},
    {"77888999000100", "032023", "OPECLIAEA,PR,77888999000100,5000.000,12500.40,-12.00,-1500.05,SP"},
    // a short line: missing texts empty, missing numbers 0
    {"77888999000100", "032023", "OPECLIB00,PR,77888999000100,700.5"},
    {"77888999000100", "032023", "OPECLIXYZ,PR,1,2,3"},
};

} // namespace

class TOperacoesClientesTeste : public TGeracaoTeste {
protected:
    // The order matters: the previous login dialog is saved for TearDown, the package is built
    // before Prepara serves it, and Antes is read only after the earlier rows are inserted, so the
    // failure tests compare against a database that already holds rows.
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        // Points the configuration at the local test server, so every servlet call below reaches
        // the scenarios that Prepara defines.
        ApontaConfiguracao(Rede.Servidor);
        VarGlobal.FileNameXML = TClaPath::GetTemp() + "temp.xml";
        // DefineDialogoLogin returns the dialog it replaces, which is kept so that TearDown can
        // put it back.
        FLoginAnterior = DefineDialogoLogin({});
        FPacote = Pacote();
        Prepara();
        // the month fetched before, and another month
        for (const char* mes : {"022023", "032023"}) {
            // For each month, one row with CNPJ '1' in each of the three tables. A successful run
            // for 032023 should replace the 032023 rows and leave the 022023 rows alone.
            Executa(Pri(), "INSERT INTO TBOC (MESANO, CNPJ, PRODUTO, QTD) VALUES (:M, '1', 'DSM', 9)", {{"M", mes}});
            Executa(Pri(), "INSERT INTO TBOCM (MESANO, CNPJ, PRODUTO, QTD) VALUES (:M, '1', 'GLP', 9)", {{"M", mes}});
            Executa(Pri(), "INSERT INTO TBOCPR (MESANO, CNPJ, PRODUTO, QTD) VALUES (:M, '1', 'AEA', 9)", {{"M", mes}});
        }
        // A snapshot of all three tables that every failure case must find unchanged.
        Antes = Operacoes();
    }
    void TearDown() override
    {
        DefineDialogoLogin(FLoginAnterior);
        // GeracaoComOsPassosDoServidor connects FGST to its own file, so it is closed here before
        // the base teardown runs.
        ClaCon->FGST->Close();
        TGeracaoTeste::TearDown();
    }

    TServidorTeste& Servidor() { return Rede.Servidor; }

    // The login accepted, a reply with the items of the month, the package.
    void Prepara()
    {
        // The dialog confirms the password "s3nha" through TClaLogin on the primary database. That
        // same password is the one expected in the query strings of ContribConsulta and
        // ContribAtualizaDataLeitura.
        DefineDialogoLogin([] {
            return TClaLogin(ClaCon->FPri).Confirma("usuario", "s3nha", false) == TResultadoLogin::Autenticado;
        });
        // Limpa also drops the requests recorded so far. This is why Caminhos, when called after a
        // later Prepara, lists only the requests of the runs made since then.
        Servidor().Limpa();
        Servidor().Define(Servlet + "AutenticaUsuario", TCenario::Xml(Retorno("<status>OK</status>")));
        // Of the eight items, five are expected to be stored. The lower-case repeat, the 022023
        // item and the OPECLIXYZ line leave no row: no 022023 DSL row appears next to the earlier
        // DSM row.
        Servidor().Define(Servlet + "ContribConsulta", TCenario::Xml(RespostaConsulta(ItensOC(ItensDoMes))));
        // Only the body is set; the package is served as raw bytes rather than as an XML reply.
        TCenario pacote;
        pacote.Corpo = FPacote;
        Servidor().Define(Servlet + "DownloadControle", pacote);
        Servidor().Define(Servlet + "ContribAtualizaDataLeitura", TCenario::Xml(Retorno("<status>OK</status>")));
    }

    // The reference-table package: the rates file only.
    QByteArray Pacote()
    {
        const QString zip = Arvore.Raiz() + "pacote.zip";
        QProcess p;
        // -j stores the file without its directory, -q keeps zip quiet, and -P encrypts with
        // GetSenhaPacote so the program can open the package. This needs the external zip tool on
        // the PATH.
        p.start("zip", {"-j", "-q", "-P", GetSenhaPacote(), zip, Fixture("services/pacote/tbaliquota.txt")});
        // These are EXPECT checks rather than ASSERT, because the function returns a value. If zip
        // fails, the body is whatever could be read, possibly empty, and the later tests fail
        // instead.
        EXPECT_TRUE(p.waitForFinished());
        QFile f(zip);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // One text per row, joined with '|' and with comma decimals, in the order TBOC, TBOCM, TBOCPR,
    // each sorted by MESANO and PRODUTO. The expected lists follow that order.
    QStringList Operacoes()
    {
        // In TBOC, fields 9 to 11 of an OPECLI line land in VLRICMSCOB, VLRICMSDEV and VLRICMSBIO,
        // in that order. For example, S10's 50.00, 80.00 and NULL become 0|50|80 across BIO, COB
        // and DEV, and GSL's -100.00 and -0.01 become 0.
        return Linhas(Pri(), "SELECT MESANO, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDGASA, VLRMED, VLRBCST, ALIQICMS, "
                             "VLRICMSBIO, VLRICMSCOB, VLRICMSDEV FROM TBOC ORDER BY MESANO, PRODUTO")
               + Linhas(Pri(), "SELECT MESANO, CNPJ, IE, UF, UFDEST, PRODUTO, QTD, QTDA, ALIQADREM, VLRICMSA, QTDB, "
                               "VLRICMSB, VLRICMSREP FROM TBOCM ORDER BY MESANO, PRODUTO")
               + Linhas(Pri(), "SELECT MESANO, CNPJ, IE, UF, PRODUTO, UFORIGEM, CNPJPR, UFEMITENTE, QTD, VLRBC, "
                               "ALIQICMS, VLRICMS FROM TBOCPR ORDER BY MESANO, PRODUTO");
    }
    // The servlet name of each recorded request, in the order the requests arrived, found by
    // cutting off the length of the Servlet prefix.
    QStringList Caminhos()
    {
        QStringList c;
        for (const TRequisicaoHTTP& r : Servidor().Requisicoes())
            c << QString::fromLatin1(r.Caminho).mid(Servlet.size());
        return c;
    }
    // Runs only the receiving step, for month 032023, with a fresh TEtapasServidorCTB each time.
    bool Recebe() { return TEtapasServidorCTB().ReceberOperacoesClientes(Contexto("032023")); }

    TRedeTeste Rede;
    QStringList Antes;

private:
    TDialogoLogin FLoginAnterior;
    QByteArray FPacote;
};

TEST_F(TOperacoesClientesTeste, RespostaDoMesGravadaNaOrdemDosPedidos)
{
    // On failure, the shown texts are printed joined, to tell which step refused.
    ASSERT_TRUE(Recebe()) << Roteiro.Textos().join(" | ").toStdString();
    EXPECT_TRUE(Roteiro.Textos().isEmpty());
    EXPECT_EQ(Caminhos(), (QStringList {"AutenticaUsuario", "ContribConsulta", "DownloadControle",
                                       "ContribAtualizaDataLeitura"}));
    // value(0) gives an empty request if none was recorded, so a missing call fails the comparison
    // instead of crashing.
    const TRequisicaoHTTP consulta = Servidor().Requisicoes(Servlet + "ContribConsulta").value(0);
    // The parameters are compared as an ordered list, so both their order and the password sent
    // are part of the check.
    EXPECT_EQ(consulta.Consulta(), (QList<QPair<QString, QString>> {{"cnpj", CNPJInf},
                                                                    {"ie", IEInf},
                                                                    {"uf", "MG"},
                                                                    {"app", "CTB"},
                                                                    {"senha", "s3nha"},
                                                                    {"versao", GetVersaoServlet()},
                                                                    {"mes_ano", "032023"}}));
    // The reading confirmation sends its parameters in a different order from the query, with no
    // app or versao.
    const TRequisicaoHTTP leitura = Servidor().Requisicoes(Servlet + "ContribAtualizaDataLeitura").value(0);
    EXPECT_EQ(leitura.Consulta(), (QList<QPair<QString, QString>> {
                                      {"cnpj", CNPJInf}, {"ie", IEInf}, {"uf", "MG"}, {"mes_ano", "032023"}, {"senha", "s3nha"}}));

    // the month's earlier rows replaced; the other month's kept
    EXPECT_EQ(Operacoes(),
              (QStringList {
                  // VLRBCST to the cent; negative ICMS collected and owed as 0
                  "022023|1||||DSM|9|0|0|0|0|0|0|0",
                  "032023|44555666000177|0012345670080|SP|MG|GSL|1000,5|730,365|4,123456|4125,38|18|0,5|0|0",
                  "032023|44555666000177|0012345670080|SP|MG|S10|-20|12,5|0|0|0|0|50|80",
                  "022023|1||||GLP|9|0|0|0|0|0|0",
                  "032023|55666777000188|0012345670080|SP|RJ|GLP|10|6|0|1,5|4|1|2,5",
                  "022023|1|||AEA||||9|0|0|0",
                  // negative rate and ICMS as 0
                  "032023|77888999000100|0012345670080|SP|AEA|PR|77888999000100|SP|5000|12500,4|0|0",
                  "032023|77888999000100|0012345670080|SP|B00|PR|77888999000100||700,5|0|0|0",
              }));

    // The server date and time come from the reply's data_hora. DTAtuTabela takes the same day
    // once the package has been read.
    EXPECT_EQ(Ctx->DTServidor, EncodeDate(2023, 4, 12));
    EXPECT_EQ(Ctx->HoraServidor, "08:09:10");
    EXPECT_EQ(VarGlobal.DTAtuTabela, EncodeDate(2023, 4, 12));
    EXPECT_TRUE(QFileInfo::exists(TClaPath::GetTemp() + "quarn_tabela.zip"));
}

TEST_F(TOperacoesClientesTeste, RespostaSemOperacoesEsvaziaOMes)
{
    // An absent ocs element and an empty one are both OK replies. Each must empty the month while
    // keeping 022023's three rows. The second pass starts with the month already empty.
    for (const QByteArray& ocs : {QByteArray(), QByteArray("<ocs/>")}) {
        Servidor().Define(Servlet + "ContribConsulta", TCenario::Xml(RespostaConsulta(ocs)));
        ASSERT_TRUE(Recebe());
        EXPECT_EQ(Linhas(Pri(), "SELECT MESANO FROM TBOC UNION ALL SELECT MESANO FROM TBOCM "
                                "UNION ALL SELECT MESANO FROM TBOCPR"),
                  (QStringList {"022023", "022023", "022023"}));
    }
}

TEST_F(TOperacoesClientesTeste, FalhaDeixaAsOperacoesComoEstavam)
{
    // Replaces only the ContribConsulta scenario; the login and later servlets keep what Prepara
    // defined.
    const auto consulta = [this](const QByteArray& resposta) {
        Servidor().Define(Servlet + "ContribConsulta", TCenario::Xml(resposta));
    };
    const QStringList ateConsulta = {"AutenticaUsuario", "ContribConsulta"};
    const struct {
        const char* Caso;
        std::function<void()> Prepara;
        QStringList Pedidos;
        const char* Inicio;  // of the last text shown; empty: none checked
    } casos[] = {
        {"status que não é OK", [&] { consulta(RespostaConsulta(ItensOC(ItensDoMes), "Falha na autenticacao")); },
         ateConsulta, "Servlet ContribConsulta enviou o erro:\r\rFalha na autenticacao"},
        {"servidor fora do ar", [&] { Servidor().Define(Servlet + "ContribConsulta", TCenario::Erro(503)); },
         ateConsulta, ""},
        {"resposta vazia", [&] { Servidor().Define(Servlet + "ContribConsulta", TCenario::Vazia()); }, ateConsulta,
         "Erro Servlet ContribConsulta\r\rO servidor DPV respondeu sem nenhum conteúdo (resposta vazia)."},
        {"resposta sem data", [&] { consulta(Retorno("<status>OK</status>" + ItensOC(ItensDoMes))); }, ateConsulta,
         "Não consegui ler data e hora"},
        {"número que não se lê",
         [&] { consulta(RespostaConsulta(ItensOC(ItensDoMes + QList<TItemOC> {{"1", "032023", "OPECLI,MG,DSL,1.5.5"}}))); },
         ateConsulta, "Erro ao gravar as operações de clientes do mês:\rOperação 9 de 9 (1): OPECLI,MG,DSL,1.5.5\r"},
        {"texto maior que a coluna",
         [&] { consulta(RespostaConsulta(ItensOC(ItensDoMes + QList<TItemOC> {{"1", "032023", "OPECLI,MGX,DSL,1"}}))); },
         ateConsulta, "Erro ao gravar as operações de clientes do mês:\rOperação 9 de 9 (1): OPECLI,MGX,DSL,1\r"},
        {"login desistido", [&] { DefineDialogoLogin([] { return false; }); }, {}, ""},
    };
    // Prepara restores every scenario and the accepting login dialog for each case, since earlier
    // cases replaced one or the other. Roteiro.Limpa makes Ultimo belong to this case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Prepara();
        Roteiro.Limpa();
        c.Prepara();
        EXPECT_FALSE(Recebe());
        // Even in the cases where only item 9 of 9 fails to parse, after eight valid items, no row
        // changes. The month is stored all or nothing.
        EXPECT_EQ(Operacoes(), Antes);
        EXPECT_EQ(Caminhos(), c.Pedidos);
        // An empty Inicio, as for the 503 case and the abandoned login, skips the text check.
        if (*c.Inicio) {
            EXPECT_TRUE(Roteiro.Ultimo().startsWith(QString::fromUtf8(c.Inicio))) << Roteiro.Ultimo().toStdString();
        }
        // DataServidor() is the fixture's date; a refused reply must not set the one it carried.
        EXPECT_EQ(Ctx->DTServidor, DataServidor());  // not the reply's
        // The package is never asked for, so no tables file is written.
        EXPECT_FALSE(QFileInfo::exists(TClaPath::GetTemp() + "quarn_tabela.zip"));
    }
}

TEST_F(TOperacoesClientesTeste, FalhaDepoisDaConsultaMantemAsOperacoesGravadas)
{
    const struct {
        const char* Servlet;
        TCenario Cenario;
    } casos[] = {
        {"DownloadControle", TCenario::Erro(503)},
        {"ContribAtualizaDataLeitura", TCenario::Xml(Retorno("<status>Erro no modulo servidor</status>"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Servlet);
        Prepara();
        // Only a servlet called after ContribConsulta fails here, so the month has already been
        // written when the run stops.
        Servidor().Define(Servlet + c.Servlet, c.Cenario);
        EXPECT_FALSE(Recebe());
        // The run fails, but the 032023 rows from ItensDoMes stay stored.
        EXPECT_EQ(Linhas(Pri(), "SELECT PRODUTO FROM TBOCPR WHERE MESANO = '032023' ORDER BY PRODUTO"),
                  (QStringList {"AEA", "B00"}));
    }
    // Only the last case's requests remain, because Prepara cleared the earlier ones. With the
    // confirmation refused, all four servlets were asked.
    EXPECT_EQ(Caminhos(), (QStringList {"AutenticaUsuario", "ContribConsulta", "DownloadControle",
                                       "ContribAtualizaDataLeitura"}));
}

TEST_F(TOperacoesClientesTeste, GeracaoComOsPassosDoServidor)
{
    // the reference tables in use before the run: one row to tell them by
    const QString gst = TClaPath::GetFileNameBcoGST();
    // Creates and connects the tables database, so that replacing it with the package's tables can
    // be observed.
    ASSERT_TRUE(CriaBancoGST(gst));
    ASSERT_TRUE(ClaCon->FGST->ConectaBanco(gst));
    Executa(*ClaCon->FGST, "INSERT INTO TBALIQUOTA (NORMA, UF, PRODUTO, ALIQUOTA) VALUES ('ANTIGA', 'MG', 'GSL', 17)");
    // Builds a full generation with the CTB server steps and the FGST connection as its tables
    // database, then runs it as the window does.
    const auto gera = [this] {
        TParamGeracao p = Param("032023");
        p.Etapas.Servidor = std::make_shared<TEtapasServidorCTB>();
        p.BancoTab = ClaCon->FGST;
        Geracao = std::make_unique<TGeracaoAnexos>(p);
        return ExecutaComoAJanela();
    };
    // The NORMA values, ordered by UF, identify which tables are in use: 'ANTIGA' before the
    // package, the fixture's rows after.
    const auto normas = [] { return Linhas(*ClaCon->FGST, "SELECT NORMA FROM TBALIQUOTA ORDER BY UF"); };
    // Each run of executor A writes annex 0 for SP. Familias records the runs, which the cases
    // count.
    ExecutorA->Acao = [](TContextoGeracao& ctx) {
        TClaGerarA0(ctx).GerarAnexo0("SP");
        return true;
    };

    // not OK: nothing asked further, nothing computed, the month's operations and tables as they were
    Servidor().Define(Servlet + "ContribConsulta",
                      TCenario::Xml(RespostaConsulta(ItensOC(ItensDoMes), "Erro no acesso ao banco de dados")));
    // The refusal ends the generation before any annex; DownloadControle is never asked for.
    EXPECT_EQ(gera(), TResultadoGeracao::ServidorRecusou);
    EXPECT_EQ(Caminhos(), (QStringList {"AutenticaUsuario", "ContribConsulta"}));
    // the step's text does not outlive it
    EXPECT_EQ(Status.mid(Status.size() - 2), (QStringList {"Atualizando operações de clientes ...", ""}));
    EXPECT_EQ(Operacoes(), Antes);
    EXPECT_TRUE(ExecutorA->Familias.isEmpty());
    EXPECT_EQ(normas(), QStringList {"ANTIGA"});

    // the month's movement is what the server answered: an operation of annex III
    // makes a month with movement, one of annex III-M alone does not
    const struct {
        const char* Linha;
        int Execucoes;
        QStringList Textos;
    } casos[] = {
        {"OPECLI,MG,GSL,10,7,4,40,18,0,0,0", 1, {}},
        {"OPECLI3M,MG,11222333000181,GLP,10,6,1,4,1,2", 0,
         {QString::fromUtf8("Não existe entrada ou saída para este período.\r\rDeseja gerar Anexo Sem Movimento?")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Linha);
        // Prepara restores the OK scenarios, and then ContribConsulta is given a reply with the
        // case's single item.
        Prepara();
        Servidor().Define(Servlet + "ContribConsulta",
                          TCenario::Xml(RespostaConsulta(ItensOC({{"44555666000177", "032023", c.Linha}}))));
        ExecutorA->Familias.clear();
        Roteiro.Limpa();
        // The question about an annex without movement is answered no, so the III-M-only case ends
        // as SemAnexos.
        Roteiro.Responde(false);
        Status.clear();
        const TResultadoGeracao r = gera();
        // the status line tells the steps between the server's windows, in
        // order, each cleared once done
        const qsizetype operacoes = Status.indexOf("Atualizando operações de clientes ...");
        ASSERT_GE(operacoes, 0) << Status.join('|').toStdString();
        EXPECT_EQ(Status.mid(operacoes, 4),
                  (QStringList {"Atualizando operações de clientes ...", "", "Atualizando tabelas ...", ""}));
        EXPECT_EQ(ExecutorA->Familias.size(), c.Execucoes);
        // Only the first texts are compared; an empty list compares nothing.
        EXPECT_EQ(Roteiro.Textos().mid(0, c.Textos.size()), c.Textos);
        EXPECT_EQ(Caminhos(), (QStringList {"AutenticaUsuario", "ContribConsulta", "DownloadControle",
                                           "ContribAtualizaDataLeitura"}));
        // the package's tables in use, connected again
        EXPECT_TRUE(ClaCon->FGST->IsConnected());
        // DECRETO and CONVENIO are the rows of the package's tbaliquota.txt, and the 'ANTIGA' row
        // is gone.
        EXPECT_EQ(normas(), (QStringList {"DECRETO", "CONVENIO"}));
        if (c.Execucoes) {
            EXPECT_EQ(r, TResultadoGeracao::Gerado);
            // the server's date and time in the headers
            EXPECT_EQ(Linhas(Pri(), "SELECT ID, UFDESTINO, DATA, HORA FROM TBHEADER WHERE MESANO = '032023'"),
                      QStringList {"0001|SP|12/04/2023|08:09:10"});
        } else {
            EXPECT_EQ(r, TResultadoGeracao::SemAnexos);
        }
    }
}
