// The copy of a run into the informant's database.

#include "GeracaoTeste.h"
#include "QNClaAtuBase.h"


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
    // maiorNoPrimeiro likewise for the largest table's going to the first
    // worker.
    bool Copia(int lote = 30000, int trabalhadores = 0, qint64 semIndices = -1, qint64 maiorNoPrimeiro = -1)
    {
        TClaAtuBase a(Pri(), Temp());
        a.Lote = lote;
        a.Trabalhadores = trabalhadores;
        if (semIndices >= 0)
            a.LinhasSemIndices = semIndices;
        if (maiorNoPrimeiro >= 0)
            a.LinhasMaiorNoPrimeiro = maiorNoPrimeiro;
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

    ASSERT_TRUE(Copia(30000, 0, 1));  // indexes off during the copy
    EXPECT_EQ(Linhas(Pri(), "SELECT ID, ANEXO, UFDESTINO FROM TBHEADER WHERE MESANO = '032023' ORDER BY ID"),
              (QStringList {"0001|0|MG", "0002|0|PR"}));
    EXPECT_EQ(Linhas(Pri(), "SELECT CNPJH, QTDEI FROM TBA1Q1 WHERE MESANO = '032023'"), QStringList {"2|1"});
    EXPECT_TRUE(Mes("TBA11MAJQ12", "032023").isEmpty());  // not produced by the run: gone
    EXPECT_EQ(Mes("TBHEADER", "022023"), fevereiro[0]);
    EXPECT_EQ(Mes("TBA1Q1", "022023"), fevereiro[1]);
    EXPECT_EQ(Mes("TBA11MAJQ12", "022023"), fevereiro[2]);
    EXPECT_EQ(Indices(Pri(), "TBA1Q1"), indices);  // on again
    EXPECT_TRUE(Roteiro.Progresso.contains("caption:Tabela: TBHEADER"));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
}

TEST_F(TCopiaTeste, LotesDeCommitNaFronteira)
{
    for (int n : {3, 4, 7}) {
        Contexto("032023");
        LinhasA1Q1(n);
        ASSERT_TRUE(Copia(3)) << n;
        EXPECT_EQ(Mes("TBA1Q1", "032023").size(), n) << n;
    }
}

TEST_F(TCopiaTeste, TrabalhadoresGravamAsLinhasDaExecucaoNaOrdemDela)
{
    // the declaration files follow the stored order within an instance:
    // rows out of key order, exact decimals past a double, text beyond
    // ASCII, a null date, spread over tables that the workers share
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
    // 10: some tables with their indexes off, others not, the largest going
    // to the first worker or not
    const struct {
        int Trabalhadores;
        qint64 SemIndices, MaiorNoPrimeiro;
    } casos[] = {{1, 1, -1}, {2, -1, -1}, {4, 1, -1}, {0, -1, -1}, {2, 10, -1}, {4, 10, -1}, {3, 10, 1}, {2, -1, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Trabalhadores);
        SCOPED_TRACE(c.SemIndices);
        SCOPED_TRACE(c.MaiorNoPrimeiro);
        Contexto("032023");
        mes();
        // rows of the month that the copy must replace: a table left out keeps them
        Header(Pri(), "032023", "0009", "0", "", "RJ");
        for (const char* t : {"TBA1Q1", "TBA11MAJQ12"})
            Executa(Pri(), QStringLiteral("INSERT INTO %1 (CNPJH, MESANO, ID) VALUES ('9', '032023', '0009')").arg(t));
        ASSERT_TRUE(Copia(7, c.Trabalhadores, c.SemIndices, c.MaiorNoPrimeiro));
        for (const QString& t : tabelas)
            EXPECT_EQ(linhas(Pri(), t), linhas(Temp(), t)) << t.toStdString();
        EXPECT_EQ(Linhas(Pri(), "SELECT FIRST 2 CAST(QTDEI AS VARCHAR(20)), CAST(MEDPOND AS VARCHAR(20)) FROM TBA1Q1 "
                                "WHERE MESANO = '032023'"),
                  (QStringList {"1234567890123.456|0.0000", "1234567890140.456|0.0017"}));
        EXPECT_EQ(Linhas(Pri(), "SELECT RAZSOCIAL, DATA FROM TBHEADER WHERE MESANO = '032023' AND ID = '0002'"),
                  QStringList {QStringLiteral("AÇÃO – ÓLEO \"X' OR '1'='1\"|")});
        EXPECT_EQ(Mes("TBHEADER", "022023").size(), 2);
        for (const QString& t : tabelas)
            EXPECT_EQ(Indices(Pri(), t), indices[t]) << t.toStdString();  // on again, each once its table was committed
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    }
}

TEST_F(TCopiaTeste, ErroNumaTabelaDesfazACopiaInteiraEReligaOsIndices)
{
    const QStringList antes[] = {Mes("TBHEADER", "032023"), Mes("TBA1Q1", "032023"), Mes("TBA11MAJQ12", "032023")};
    const QStringList indices[] = {Indices(Pri(), "TBHEADER"), Indices(Pri(), "TBA1Q1")};
    Executa(Pri(), "ALTER TABLE TBA1Q1 ADD CONSTRAINT TESTE_QTD CHECK (QTDEI <> 5)");
    // one worker for every table, and several, with the indexes off and
    // on: tables already copied, the open one and the deletions all go back
    const struct {
        int Trabalhadores;
        qint64 SemIndices;
    } casos[] = {{1, 1}, {4, 1}, {1, -1}, {4, -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Trabalhadores);
        SCOPED_TRACE(c.SemIndices);
        Contexto("032023");
        Roteiro.Limpa();
        Header(Temp(), "032023", "0001", "0", "", "MG");
        Header(Temp(), "032023", "0002", "0", "", "PR");
        LinhasA1Q1(6);
        EXPECT_FALSE(Copia(3, c.Trabalhadores, c.SemIndices));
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
    // the transaction that writes TBA1Q1 takes long to commit: the other
    // worker, done first, must not switch TBA1Q1's index on before (the
    // engine refuses it while the rows are not committed)
    Executa(Pri(), "CREATE TRIGGER TESTE_GRAVA FOR TBA1Q1 AFTER INSERT AS BEGIN "
                   "RDB$SET_CONTEXT('USER_TRANSACTION', 'LENTO', '1'); END");
    Executa(Pri(), "CREATE TRIGGER TESTE_LENTO ON TRANSACTION COMMIT AS DECLARE I INTEGER = 0; BEGIN "
                   "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'LENTO') = '1') THEN WHILE (I < 1000000) DO I = I + 1; END");
    Header(Temp(), "032023", "0001", "0", "", "MG");
    LinhasA1Q1(3);
    const QStringList indices[] = {Indices(Pri(), "TBA1Q1"), Indices(Pri(), "TBHEADER")};
    ASSERT_TRUE(Copia(30000, 2, 1));
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(Indices(Pri(), "TBA1Q1"), indices[0]);
    EXPECT_EQ(Indices(Pri(), "TBHEADER"), indices[1]);
    EXPECT_EQ(Mes("TBA1Q1", "032023").size(), 3);
}
