// The copy of a run into the informant's database.

#include "GeracaoTeste.h"
#include "QNClaAtuBase.h"
#include "TClaCriTab.h"
#include "TDiscoProprio.h"

#include <QFileInfo>
#include <QRegularExpression>

class TCopiaTeste : public TGeracaoTeste {
protected:
    void SetUp() override
    {
        TGeracaoTeste::SetUp();
        // what an earlier run left: the month and the month before
        for (const char* mes : {"022023", "032023"}) {
            Header(Pri(), mes, "0001", "1", "", "MG");
            Header(Pri(), mes, "0002", "0", "", "SP");
            for (const char* t : {"TBA1Q1", "TBA11MAJQ12"})
                Executa(Pri(), QStringLiteral("INSERT INTO %1 (CNPJH, MESANO, ID) VALUES ('1', :M, '0001')").arg(t),
                        {{"M", QString::fromLatin1(mes)}});
        }
        Contexto("032023");
    }

    // n rows of TBA1Q1 in the work database, QTDEI 1 .. n.
    void LinhasA1Q1(int n)
    {
        for (int i = 1; i <= n; ++i)
            Executa(Temp(), "INSERT INTO TBA1Q1 (CNPJH, MESANO, ID, QTDEI) VALUES ('2', '032023', '0001', :Q)",
                    {{"Q", i}});
    }

    QStringList Mes(const QString& tabela, const QString& mes)
    {
        return Linhas(Pri(), QStringLiteral("SELECT * FROM %1 WHERE MESANO = :M ORDER BY ID").arg(tabela), {{"M", mes}});
    }

    // The month's rows of every annex table, each "table|row", sorted.
    static QStringList MesInteiro(TClaApiFDB& db, const QString& mes)
    {
        QStringList r;
        for (const char* t : ArrayOfTabAnexo)
            for (const QString& l : Linhas(db, QStringLiteral("SELECT * FROM %1 WHERE MESANO = :M").arg(t), {{"M", mes}}))
                r << QLatin1String(t) + u'|' + l;
        r.sort();
        return r;
    }

    // Index names of a table with their state (0 active, 1 inactive).
    QStringList Indices(TClaApiFDB& db, const QString& tabela)
    {
        return Linhas(db,
                      "SELECT TRIM(RDB$INDEX_NAME) || ':' || COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
                      "WHERE RDB$RELATION_NAME = :T AND RDB$SYSTEM_FLAG = 0 ORDER BY 1",
                      {{"T", tabela}});
    }

    // semIndices < 0: the program's own bound (these months are small:
    // their indexes stay on); 1: every table copied with its indexes off.
    bool Copia(int lote = 30000, qint64 semIndices = -1)
    {
        TClaAtuBase a(Pri(), Temp());
        a.Lote = lote;
        if (semIndices >= 0)
            a.LinhasSemIndices = semIndices;
        return a.Execute("032023");
    }
};

TEST_F(TCopiaTeste, MesTrocadoPeloDaExecucaoOutrosMesesIntocados)
{
    const QStringList fevereiro[] = {Mes("TBHEADER", "022023"), Mes("TBA1Q1", "022023"), Mes("TBA11MAJQ12", "022023")};
    Header(Temp(), "032023", "0001", "0", "", "MG");
    Header(Temp(), "032023", "0002", "0", "", "PR");
    LinhasA1Q1(1);
    const QStringList indices = Indices(Pri(), "TBA1Q1");
    ASSERT_FALSE(indices.isEmpty());

    ASSERT_TRUE(Copia(30000, 1));  // indexes off during the copy
    EXPECT_EQ(Linhas(Pri(), "SELECT ID, ANEXO, UFDESTINO FROM TBHEADER WHERE MESANO = '032023' ORDER BY ID"),
              (QStringList {"0001|0|MG", "0002|0|PR"}));
    EXPECT_EQ(Linhas(Pri(), "SELECT CNPJH, QTDEI FROM TBA1Q1 WHERE MESANO = '032023'"), QStringList {"2|1"});
    EXPECT_TRUE(Mes("TBA11MAJQ12", "032023").isEmpty());  // not produced by the run: gone
    EXPECT_EQ(Mes("TBHEADER", "022023"), fevereiro[0]);
    EXPECT_EQ(Mes("TBA1Q1", "022023"), fevereiro[1]);
    EXPECT_EQ(Mes("TBA11MAJQ12", "022023"), fevereiro[2]);
    EXPECT_EQ(Indices(Pri(), "TBA1Q1"), indices);  // on again
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Tabela: TBHEADER"));
    // after the last table the clerk is told of the commit, then of the indexes
    const QStringList janelas = Roteiro.Progresso.filter(QRegularExpression("^caption:"));
    EXPECT_EQ(janelas.mid(janelas.size() - 2),
              (QStringList {"caption:Gravando os anexos no banco de dados",
                            "caption:Religando os índices das tabelas dos anexos"}));
    const QStringList contagens = Roteiro.Progresso.filter(QRegularExpression("^contagem:"));
    EXPECT_TRUE(QRegularExpression("^contagem:(\\d+) de \\1 \\(100%\\)$").match(contagens.last()).hasMatch())
        << contagens.last().toStdString();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TCopiaTeste, LotesDeProgressoNaFronteira)
{
    for (int n : {3, 4, 7}) {
        Contexto("032023");
        LinhasA1Q1(n);
        ASSERT_TRUE(Copia(3)) << n;
        EXPECT_EQ(Mes("TBA1Q1", "032023").size(), n) << n;
    }
}

TEST_F(TCopiaTeste, CopiaGravaAsLinhasDaExecucaoNaOrdemDela)
{
    // the declaration files follow the stored order within an instance:
    // rows out of key order, exact decimals past a double, text beyond
    // ASCII, a null date, in several tables
    const auto mes = [this] {
        Header(Temp(), "032023", "0002", "0", "", "PR");
        Header(Temp(), "032023", "0001", "0", "", "MG");
        Executa(Temp(), "UPDATE TBHEADER SET RAZSOCIAL = :R, DATA = NULL WHERE ID = '0002'",
                {{"R", QStringLiteral("AÇÃO – ÓLEO \"X' OR '1'='1\"")}});
        Executa(Temp(), "UPDATE TBHEADER SET DATA = '29.02.2024' WHERE ID = '0001'");
        for (int i = 0; i < 40; ++i)
            Executa(Temp(),
                    "INSERT INTO TBA1Q1 (CNPJH, MESANO, ID, QTDEI, MEDPOND) VALUES ('2', '032023', :I, "
                    "1234567890123.456 + :Q, 0.0001 * :Q)",
                    {{"I", QStringLiteral("%1").arg(i % 3 + 1, 4, 10, QChar(u'0'))}, {"Q", (i * 17) % 40}});
        for (int i = 0; i < 25; ++i)
            Executa(Temp(), "INSERT INTO TBA11MAJQ12 (CNPJH, MESANO, ID) VALUES (:C, '032023', '0003')",
                    {{"C", QString::number(25 - i)}});
    };
    const QStringList tabelas = {"TBHEADER", "TBA1Q1", "TBA11MAJQ12"};
    QHash<QString, QStringList> indices;
    for (const QString& t : tabelas)
        indices[t] = Indices(Pri(), t);
    const auto linhas = [](TClaApiFDB& db, const QString& tabela) {
        return Linhas(db, QStringLiteral("SELECT * FROM %1 WHERE MESANO = '032023'").arg(tabela));
    };
    // every table with its indexes off, none, or some (10 rows and more)
    for (const qint64 semIndices : {1, -1, 10}) {
        SCOPED_TRACE(semIndices);
        Contexto("032023");
        mes();
        // rows of the month that the copy must replace: a table left out keeps them
        Header(Pri(), "032023", "0009", "0", "", "RJ");
        for (const char* t : {"TBA1Q1", "TBA11MAJQ12"})
            Executa(Pri(), QStringLiteral("INSERT INTO %1 (CNPJH, MESANO, ID) VALUES ('9', '032023', '0009')").arg(t));
        ASSERT_TRUE(Copia(7, semIndices));
        for (const QString& t : tabelas)
            EXPECT_EQ(linhas(Pri(), t), linhas(Temp(), t)) << t.toStdString();
        EXPECT_EQ(Linhas(Pri(), "SELECT FIRST 2 CAST(QTDEI AS VARCHAR(20)), CAST(MEDPOND AS VARCHAR(20)) FROM TBA1Q1 "
                                "WHERE MESANO = '032023'"),
                  (QStringList {"1234567890123.456|0.0000", "1234567890140.456|0.0017"}));
        EXPECT_EQ(Linhas(Pri(), "SELECT RAZSOCIAL, DATA FROM TBHEADER WHERE MESANO = '032023' AND ID = '0002'"),
                  QStringList {QStringLiteral("AÇÃO – ÓLEO \"X' OR '1'='1\"|")});
        EXPECT_EQ(Mes("TBHEADER", "022023").size(), 2);
        for (const QString& t : tabelas)
            EXPECT_EQ(Indices(Pri(), t), indices[t]) << t.toStdString();  // on again
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    }
}

TEST_F(TCopiaTeste, ErroNumaTabelaDesfazACopiaInteiraEReligaOsIndices)
{
    const QStringList antes[] = {Mes("TBHEADER", "032023"), Mes("TBA1Q1", "032023"), Mes("TBA11MAJQ12", "032023")};
    const QStringList indices[] = {Indices(Pri(), "TBHEADER"), Indices(Pri(), "TBA1Q1")};
    Executa(Pri(), "ALTER TABLE TBA1Q1 ADD CONSTRAINT TESTE_QTD CHECK (QTDEI <> 5)");
    // with the indexes off and on: tables already copied, the open one and
    // the deletions all go back
    for (const qint64 semIndices : {1, -1}) {
        SCOPED_TRACE(semIndices);
        Contexto("032023");
        Roteiro.Limpa();
        Header(Temp(), "032023", "0001", "0", "", "MG");
        Header(Temp(), "032023", "0002", "0", "", "PR");
        LinhasA1Q1(6);
        EXPECT_FALSE(Copia(3, semIndices));
        EXPECT_EQ(Mes("TBHEADER", "032023"), antes[0]);
        EXPECT_EQ(Mes("TBA1Q1", "032023"), antes[1]);
        EXPECT_EQ(Mes("TBA11MAJQ12", "032023"), antes[2]);
        EXPECT_EQ(Indices(Pri(), "TBHEADER"), indices[0]);
        EXPECT_EQ(Indices(Pri(), "TBA1Q1"), indices[1]);
        ASSERT_EQ(Roteiro.Registros.size(), 1);
        EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
        EXPECT_TRUE(Roteiro.Ultimo().startsWith("Erro ao gravar a tabela TBA1Q1 no banco de dados:\r"));
        EXPECT_TRUE(Roteiro.Ultimo().endsWith("Os anexos do mês ficaram como estavam. Gere os anexos do mês novamente."));
    }
    // once the fault is gone the same run goes through
    Executa(Pri(), "ALTER TABLE TBA1Q1 DROP CONSTRAINT TESTE_QTD");
    ASSERT_TRUE(Copia(3));
    EXPECT_EQ(Mes("TBA1Q1", "032023").size(), 6);
}

TEST_F(TCopiaTeste, DeleteQueFalhaOuTabelaAusenteNaoApagaNada)
{
    const QStringList antes[] = {Mes("TBHEADER", "032023"), Mes("TBA1Q1", "032023")};
    Header(Temp(), "032023", "0001", "0", "", "MG");

    Executa(Pri(), "CREATE EXCEPTION TESTE_NAO 'não apague'");
    Executa(Pri(), "CREATE TRIGGER TESTE_DEL FOR TBA11MAJQ12 BEFORE DELETE AS BEGIN EXCEPTION TESTE_NAO; END");
    EXPECT_FALSE(Copia());
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Erro DSQL: \rDELETE FROM TBA11MAJQ12 WHERE MESANO = :MESANO\r"))
        << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(Mes("TBHEADER", "032023"), antes[0]);
    EXPECT_EQ(Mes("TBA1Q1", "032023"), antes[1]);

    Executa(Pri(), "DROP TRIGGER TESTE_DEL");
    Executa(Pri(), "DROP TABLE TBA11MAJQ12");
    Roteiro.Limpa();
    EXPECT_FALSE(Copia());
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Arquivo não encontrado: TBA11MAJQ12"});
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Mes("TBHEADER", "032023"), antes[0]);
    EXPECT_EQ(Mes("TBA1Q1", "032023"), antes[1]);
}

TEST_F(TCopiaTeste, IndiceReligadoSoDepoisQueATransacaoDaSuaTabelaTerminou)
{
    // the transaction that writes TBA1Q1 takes long to commit: its index
    // goes on only after it (the engine refuses it while the rows are not
    // committed)
    Executa(Pri(), "CREATE TRIGGER TESTE_GRAVA FOR TBA1Q1 AFTER INSERT AS BEGIN "
                   "RDB$SET_CONTEXT('USER_TRANSACTION', 'LENTO', '1'); END");
    Executa(Pri(), "CREATE TRIGGER TESTE_LENTO ON TRANSACTION COMMIT AS DECLARE I INTEGER = 0; BEGIN "
                   "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'LENTO') = '1') THEN WHILE (I < 1000000) DO I = I + 1; END");
    Header(Temp(), "032023", "0001", "0", "", "MG");
    LinhasA1Q1(3);
    const QStringList indices[] = {Indices(Pri(), "TBA1Q1"), Indices(Pri(), "TBHEADER")};
    ASSERT_TRUE(Copia(30000, 1));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(Indices(Pri(), "TBA1Q1"), indices[0]);
    EXPECT_EQ(Indices(Pri(), "TBHEADER"), indices[1]);
    EXPECT_EQ(Mes("TBA1Q1", "032023").size(), 3);
}

TEST_F(TCopiaTeste, MesDeOutraExecucaoTrocadoInteiroEmCadaTabela)
{
    // every annex table holds rows of an earlier run of the month and of
    // the month before; the run wrote to most tables, not to every one
    const QStringList fevereiro = MesInteiro(Pri(), "022023");
    for (size_t i = 0; i < ArrayOfTabAnexo.size(); ++i) {
        const QString t = QLatin1String(ArrayOfTabAnexo[i]);
        Executa(Pri(), QStringLiteral("INSERT INTO %1 (MESANO, ID) VALUES ('032023', '0009')").arg(t));
        for (size_t n = 0; i % 3 != 2 && n < 1 + i % 4; ++n)
            Executa(Temp(), QStringLiteral("INSERT INTO %1 (MESANO, ID) VALUES ('032023', :I)").arg(t),
                    {{"I", QStringLiteral("%1").arg(n + 1, 4, 10, QChar(u'0'))}});
    }
    const QStringList indices = Indices(Pri(), "TBA1Q1");
    ASSERT_TRUE(Copia(1, 2));  // tables of 2 rows and more with their indexes off
    EXPECT_EQ(MesInteiro(Pri(), "032023"), MesInteiro(Temp(), "032023"));
    EXPECT_EQ(MesInteiro(Pri(), "022023"), fevereiro);
    EXPECT_EQ(Indices(Pri(), "TBA1Q1"), indices);
    EXPECT_TRUE(Pri().IndicesInativos().isEmpty());
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TCopiaTeste, CommitRecusadoDeixaOMesComoEstavaEmTodasAsTabelas)
{
    // the commit is refused once the last table of the copy got rows: every
    // table written before it goes back too
    Executa(Pri(), "CREATE EXCEPTION TESTE_COMMIT 'commit recusado'");
    Executa(Pri(), "CREATE TRIGGER TESTE_GRAVA FOR TBA11MAJQ12 AFTER INSERT AS BEGIN "
                   "RDB$SET_CONTEXT('USER_TRANSACTION', 'RECUSA', '1'); END");
    Executa(Pri(), "CREATE TRIGGER TESTE_RECUSA ON TRANSACTION COMMIT AS BEGIN "
                   "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECUSA') = '1') THEN EXCEPTION TESTE_COMMIT; END");
    Executa(Pri(), "INSERT INTO TBA2Q2D (MESANO, ID, QTD) VALUES ('032023', '0001', 7)");
    const QStringList antes = MesInteiro(Pri(), "032023");
    const QStringList fevereiro = MesInteiro(Pri(), "022023");
    Header(Temp(), "032023", "0001", "0", "", "MG");
    LinhasA1Q1(2500);  // its indexes go off
    Executa(Temp(), "INSERT INTO TBA2Q2D (MESANO, ID, QTD) VALUES ('032023', '0001', 8)");
    Executa(Temp(), "INSERT INTO TBA11MAJQ12 (CNPJH, MESANO, ID) VALUES ('2', '032023', '0001')");
    const QStringList indices = Indices(Pri(), "TBA1Q1");

    EXPECT_FALSE(Copia());
    EXPECT_EQ(MesInteiro(Pri(), "032023"), antes);
    EXPECT_EQ(MesInteiro(Pri(), "022023"), fevereiro);
    EXPECT_EQ(Indices(Pri(), "TBA1Q1"), indices);
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("Erro ao gravar os anexos no banco de dados:\r")) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().contains("commit recusado")) << Roteiro.Ultimo().toStdString();
    EXPECT_TRUE(Roteiro.Ultimo().endsWith("Os anexos do mês ficaram como estavam. Gere os anexos do mês novamente."));
}

TEST_F(TCopiaTeste, DiscoCheioNaCopiaEncerraAExecucaoComSuaCaixa)
{
    // The informant's disk has 2 MB left (a file system of its own, in a
    // mount namespace of the test's child) while a large run is copied over
    // a month that holds another, the indexes of its large tables off: the
    // copy fails writing the file. Run in a process of its own: that the
    // process ends in time shows that the program does not hang there
    // (attachments that switch indexes on side by side after such a failure
    // can wait on each other for good).
    if (!NoFilho()) {
        RodaComDiscoProprio(540);
        return;
    }
    const QString disco = Arvore.Raiz() + "disco";
    TDiscoProprio proprio;
    ASSERT_NO_FATAL_FAILURE(proprio.Monta(disco));
    const QString arquivo = disco + "/cheio.fdb";
    // a run of the month: 100,000 rows of TBA2Q2D and a third of that of TBA1Q1
    const auto execucao = [](TClaApiFDB& db) {
        const QString bloco = QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN INSERT INTO %2 (CNPJH, MESANO, ID, "
            "%3) VALUES ('1', '032023', LPAD(MOD(:I, 9000), 4, '0'), :I); I = I + 1; END END");
        Header(db, "032023", "0001", "2", "", "SP");
        Executa(db, bloco.arg(100000).arg("TBA2Q2D", "QTD"));
        Executa(db, bloco.arg(33333).arg("TBA1Q1", "QTDEI"));
    };
    // one box, of the informant's file; the month as it was; the indexes
    // that could not go on go on at the next opening
    const auto comoEstava = [&](TClaApiFDB& inf, const QStringList& antes) {
        ASSERT_EQ(Roteiro.Registros.size(), 1) << Roteiro.Textos().join("\n").toStdString();
        EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
        const QString caixa = Roteiro.Ultimo();
        EXPECT_TRUE(caixa.contains(arquivo) && caixa.contains("write") && caixa.contains("No space left on device"))
            << caixa.toStdString();
        // the clerk's sentence first, the engine's text after it
        const qsizetype frase = caixa.indexOf("Não há espaço livre no disco para gravar o banco de dados.");
        EXPECT_GE(frase, 0) << caixa.toStdString();
        EXPECT_LT(frase, caixa.indexOf("Mensagem do banco de dados:")) << caixa.toStdString();
        EXPECT_TRUE(caixa.contains("Os anexos do mês ficaram como estavam. Gere os anexos do mês novamente."))
            << caixa.toStdString();
        EXPECT_EQ(MesInteiro(inf, "032023"), antes);
        if (!inf.IndicesInativos().isEmpty()) {
            EXPECT_TRUE(caixa.contains("serão religados na próxima abertura do informante")) << caixa.toStdString();
        }
        EXPECT_TRUE(ReligaIndicesDesligados(inf));
        EXPECT_TRUE(inf.IndicesInativos().isEmpty());
    };

    // an informant and a work database made afresh, as the program makes them
    QStringList antes;
    {
        TClaApiFDB inf, temp;
        ASSERT_TRUE(CriaBancoCTB(arquivo) && inf.ConectaBanco(arquivo));
        ASSERT_TRUE(CriaBancoAnexos(Arvore.Raiz() + "cheio_temp.fdb") && temp.ConectaBanco(Arvore.Raiz() + "cheio_temp.fdb"));
        execucao(temp);
        ASSERT_TRUE(TClaAtuBase(inf, temp).Execute("032023"));
        antes = MesInteiro(inf, "032023");
        Executa(temp, "UPDATE TBA2Q2D SET QTD = QTD + 1000000");
        proprio.Limita(2000000);
        EXPECT_FALSE(TClaAtuBase(inf, temp).Execute("032023"));
        proprio.Limita(0);
        comoEstava(inf, antes);
    }

    // the same in a run: it ends there, without declaration files or receipt
    Roteiro.Limpa();
    Pri().Close();
    ASSERT_TRUE(Pri().ConectaBanco(arquivo));
    Executa(Pri(), "INSERT INTO TBIE (IEMG) VALUES (:MG)", {{"MG", IEInf}});
    Executa(Pri(), "INSERT INTO TBNF (MESANOAPU, PRODUTO) VALUES ('032023', '62154')");
    ExecutorA->Acao = [&](TContextoGeracao& ctx) {
        execucao(ctx.Temp);
        Executa(ctx.Temp, "UPDATE TBA2Q2D SET QTD = QTD + 1000000");
        proprio.Limita(2000000);
        return true;
    };
    EXPECT_EQ(Gera("032023"), TResultadoGeracao::ErroCopia);
    proprio.Limita(0);
    EXPECT_TRUE(Arquivos->Chamadas.isEmpty());
    comoEstava(Pri(), antes);
}
