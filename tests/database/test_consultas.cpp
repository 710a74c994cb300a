// Statements on a real database file: every column kind at its limits,
// named parameters, automatic commit, explicit transactions, the cursor and
// the table append helper.

#include "BancoTeste.h"
#include "QNSysUtils.h"
#include "TFBMotor.h"
#include "TFBQuery.h"
#include "TFBCopiaLinhas.h"
#include "TFBTabela.h"

#include <QSet>

namespace {

// One column of each kind under test. The DEFAULT and NOT NULL clauses give inserts that leave a
// column out a known value, with DT's default being the earliest date, 01/01/0001.
const char* const TabelaTipos =
    "CREATE TABLE TIPOS (ID INTEGER NOT NULL, TXT VARCHAR(60) DEFAULT '' NOT NULL COLLATE PT_BR, "
    "FIXO CHAR(5), QTD NUMERIC(16,3) DEFAULT 0 NOT NULL, VLR NUMERIC(14,2) DEFAULT 0, ALIQ NUMERIC(6,2), "
    "PROP NUMERIC(10,4), I INTEGER DEFAULT 0, G BIGINT, D DOUBLE PRECISION, "
    "DT DATE DEFAULT '01/01/0001' NOT NULL, TS TIMESTAMP, OBS BLOB SUB_TYPE TEXT)";

}  // namespace

TEST_F(TBancoTeste, CadaTipoDeColunaIdaEVoltaNosLimites)
{
    ASSERT_TRUE(Db.RunSql(TabelaTipos));
    // Non-ASCII letters plus 16 'x' make exactly 60 characters, the column's width, so the round
    // trip shows no character is lost or cut at the limit.
    const QString texto60 = QString::fromUtf8("Óleo diesel S10 – aditivado “premium” € ç ÿ ") + QString(16, u'x');
    ASSERT_EQ(texto60.size(), 60);
    // "linha – " is 8 characters, so 20000 repeats give 160000 characters of text in the blob.
    const QString blob = QString::fromUtf8("linha – ") .repeated(20000);  // several segments
    TFBSQL& sql = Db.SQL();
    sql.SetSQL("INSERT INTO TIPOS (ID, TXT, FIXO, QTD, VLR, ALIQ, PROP, I, G, D, DT, TS, OBS) "
               "VALUES (:ID, :TXT, :FIXO, :QTD, :VLR, :ALIQ, :PROP, :I, :G, :D, :DT, :TS, :OBS)");
    // Prepared once; the lambda below rebinds every parameter and executes it again for each row.
    sql.Prepare();
    auto linha = [&](int id, const QString& txt, qint64 qtd, double vlr, double aliq, double prop, qint64 i, qint64 g,
                     double d, QDate dt, TDateTime ts, const QString& obs) {
        sql.ParamByName("ID").SetAsInteger(id);
        sql.ParamByName("TXT").SetAsString(txt);
        sql.ParamByName("FIXO").SetAsString("ab");
        // The value is an integer with 3 implied decimals, so 9999999999999999 stands for
        // 9999999999999.999, the NUMERIC(16,3) maximum. A double cannot hold those 16 digits
        // exactly.
        sql.ParamByName("QTD").SetAsEscalado(qtd, 3);
        sql.ParamByName("VLR").SetAsFloat(vlr);
        sql.ParamByName("ALIQ").SetAsFloat(aliq);
        sql.ParamByName("PROP").SetAsFloat(prop);
        sql.ParamByName("I").SetAsInteger(i);
        sql.ParamByName("G").SetAsLargeInt(g);
        sql.ParamByName("D").SetAsFloat(d);
        sql.ParamByName("DT").SetAsDate(dt);
        sql.ParamByName("TS").SetAsDateTime(ts);
        sql.ParamByName("OBS").SetAsString(obs);
        sql.Execute();
    };
    // The last millisecond of a leap day.
    const TDateTime ts = EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999);
    // Row 1 takes each column's largest value; row 2 below takes the smallest.
    linha(1, texto60, 9999999999999999, 999999999999.99, 9999.99, 999999.9999, 2147483647, 9223372036854775807LL, 1e300,
          QDate(1, 1, 1), ts, blob);
    // The 64-bit minimum is written as -max - 1 because 9223372036854775808 does not fit a signed
    // 64-bit literal. D takes the negative of the smallest normal double.
    linha(2, "", -9999999999999999, -999999999999.99, -9999.99, -999999.9999, -2147483647 - 1,
          -9223372036854775807LL - 1, -2.2250738585072014e-308, QDate(9999, 12, 31), EncodeDate(1, 1, 1), "");
    // Row 3 holds rounding cases: 1000 × 0.86 is just under 860 as a double, 0.125 to two places
    // and 1.00005 to four.
    linha(3, "   ", 1, 1000 * 0.86, 0.125, 1.00005, 0, 0, 0.1, QDate(2024, 2, 29), 0, "x");
    EXPECT_TRUE(sql.Prepared());
    // This counts only the last Execute, which inserted row 3.
    EXPECT_EQ(sql.RowsAffected(), 1);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());

    // The same checks run against the buffered query and the forward-only cursor, so both read
    // paths decode every kind of column the same way.
    auto confere = [&](TDataSet& q) {
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName("TXT").AsString(), texto60);
        EXPECT_EQ(q.FieldByName("FIXO").AsString(), "ab");  // fixed width, blanks trimmed
        EXPECT_EQ(q.FieldByName("QTD").AsEscalado(3), 9999999999999999);
        EXPECT_EQ(q.FieldByName("QTD").Decimals(), 3);
        EXPECT_EQ(q.FieldByName("VLR").AsEscalado(2), 99999999999999);
        // The text form uses a decimal comma.
        EXPECT_EQ(q.FieldByName("ALIQ").AsString(), "9999,99");
        EXPECT_EQ(q.FieldByName("PROP").AsEscalado(4), 9999999999);
        EXPECT_EQ(q.FieldByName("I").AsInteger(), 2147483647);
        EXPECT_EQ(q.FieldByName("G").AsLargeInt(), 9223372036854775807LL);
        EXPECT_EQ(q.FieldByName("D").AsFloat(), 1e300);
        EXPECT_EQ(q.FieldByName("DT").AsDate(), QDate(1, 1, 1));
        // Dates turn into text as dd/mm/yyyy.
        EXPECT_EQ(q.FieldByName("DT").AsString(), "01/01/0001");
        EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss:zzz", q.FieldByName("TS").AsDateTime()), "29/02/2024 23:59:59:999");
        EXPECT_EQ(q.FieldByName("OBS").AsString(), blob);
        q.Next();
        EXPECT_EQ(q.FieldByName("TXT").AsString(), "");
        EXPECT_EQ(q.FieldByName("QTD").AsEscalado(3), -9999999999999999);
        EXPECT_EQ(q.FieldByName("VLR").AsEscalado(2), -99999999999999);
        EXPECT_EQ(q.FieldByName("I").AsInteger(), -2147483647 - 1);
        EXPECT_EQ(q.FieldByName("G").AsLargeInt(), -9223372036854775807LL - 1);
        EXPECT_EQ(q.FieldByName("D").AsFloat(), -2.2250738585072014e-308);
        EXPECT_EQ(q.FieldByName("DT").AsDate(), QDate(9999, 12, 31));
        EXPECT_EQ(q.FieldByName("TS").AsDate(), QDate(1, 1, 1));
        EXPECT_EQ(q.FieldByName("OBS").AsString(), "");
        // An empty text stays an empty value and is not turned into NULL.
        EXPECT_FALSE(q.FieldByName("OBS").IsNull());
        q.Next();
        EXPECT_EQ(q.FieldByName("TXT").AsString(), "   ");  // VARCHAR keeps its blanks
        EXPECT_EQ(q.FieldByName("VLR").AsEscalado(2), 86000);   // 859.999... rounded
        EXPECT_EQ(q.FieldByName("ALIQ").AsEscalado(2), 13);     // half away from zero
        EXPECT_EQ(q.FieldByName("PROP").AsEscalado(4), 10001);
        EXPECT_EQ(q.FieldByName("D").AsFloat(), 0.1);
        q.Next();
        EXPECT_TRUE(q.Eof());
    };
    Db.Query().Open("SELECT * FROM TIPOS ORDER BY ID");
    EXPECT_EQ(Db.Query().RecordCount(), 3);
    confere(Db.Query());
    Db.Cursor().Open("SELECT * FROM TIPOS ORDER BY ID");
    confere(Db.Cursor());
    Db.Cursor().Close();

    // NULL through a parameter; text in a condition.
    ASSERT_TRUE(Db.RunSql("UPDATE TIPOS SET VLR = :V WHERE TXT = :T", {{"V", TValor()}, {"T", texto60}}));
    Db.Query().Open("SELECT VLR FROM TIPOS WHERE ID = 1");
    EXPECT_TRUE(Db.Query().FieldByName("VLR").IsNull());
    // A text longer than its column is an error, not a cut.
    EXPECT_FALSE(Db.RunSql("UPDATE TIPOS SET TXT = :T WHERE ID = 3", {{"T", texto60 + "!"}}));
    // RunSql returns false and adds exactly one message for the user.
    EXPECT_EQ(Roteiro.Registros.size(), 1);
}

TEST_F(TBancoTeste, ParametrosNomeadosRepetidosELiterais)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A VARCHAR(10), B VARCHAR(10), H VARCHAR(10))"));
    // :X and :x name one parameter, so one value fills both columns; the '12:30' inside quotes is
    // not read as a parameter.
    ASSERT_TRUE(Db.RunSql("INSERT INTO T (A, B, H) VALUES (:X, :x, '12:30')", {{"X", "dois"}}));
    TFBQuery q(Db.GetConnection());
    // :V appears twice but is bound once by the lowercase name v. ':nada' inside quotes and
    // :comentario after -- are not parameters, which is why the count below is 1.
    q.Open("SELECT A, B, H, ':nada' AS L FROM T WHERE A = :V AND B = :V -- :comentario", {{"v", "dois"}});
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("B").AsString(), "dois");
    EXPECT_EQ(q.FieldByName("H").AsString(), "12:30");
    EXPECT_EQ(q.FieldByName("L").AsString(), ":nada");
    EXPECT_EQ(q.Params().Count(), 1);
    // Unknown parameter name: an error of the caller.
    EXPECT_THROW(q.ParamByName("W"), EDatabaseError);
    // Values bound as numbers and dates into text columns and back.
    ASSERT_TRUE(Db.RunSql("INSERT INTO T (A) VALUES (:N)", {{"N", 42}}));
    EXPECT_TRUE(Db.RecordExists("T"));
    // The number 42 is compared against the VARCHAR column and finds the row inserted from the
    // number.
    q.Open("SELECT COUNT(*) AS N FROM T WHERE A = :A", {{"A", 42}});
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
}

// An UPDATE of one row with RETURNING tells in its own call whether it found the row.
TEST_F(TBancoTeste, RetornoNuloQuandoOUpdateNaoAchaALinha)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (ID INTEGER, V INTEGER)"));
    ASSERT_TRUE(Db.RunSql("INSERT INTO T (ID, V) VALUES (1, 10)"));
    TFBTransacao tra(Db.GetConnection());
    tra.StartTransaction();
    TFBSQL cmd(Db.GetConnection());
    cmd.SetTransaction(&tra);
    // RETURNING 1 lets each Execute report by itself whether a row matched: RetornoNulo is true
    // when none did.
    cmd.SetSQL("UPDATE T SET V = V + 1 WHERE ID = :ID RETURNING 1");
    cmd.Prepare();
    // IDs 2 and 3 match nothing, while ID 1 is updated twice inside one transaction, so V goes
    // from 10 to 12 after the commit.
    for (const auto& [id, achou] : {std::pair {1, true}, {2, false}, {1, true}, {3, false}}) {
        cmd.ParamByName("ID").SetAsInteger(id);
        cmd.Execute();
        EXPECT_EQ(cmd.RetornoNulo(), !achou) << id;
        EXPECT_EQ(cmd.RowsAffected(), achou ? 1 : 0) << id;
    }
    tra.Commit();
    TFBQuery q(Db.GetConnection());
    q.Open("SELECT V FROM T");
    EXPECT_EQ(q.Fields(0).AsInteger(), 12);
}

TEST_F(TBancoTeste, DDLDepoisDeDMLComCommitAutomatico)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER)"));
    ASSERT_TRUE(Db.RunSql("CREATE INDEX T_A_IDX ON T (A)"));
    for (int i = 0; i < 250; ++i)
        Db.SQL().Execute("INSERT INTO T (A) VALUES (:A)", {{"A", i}});
    // A prepared insert, a buffered read and a cursor read to the end.
    Db.SQL().SetSQL("INSERT INTO T (A) VALUES (:A)");
    // This leaves a prepared statement on Db.SQL(); the DROP TABLE at the end succeeds only
    // because a later RunSql replaced it.
    Db.SQL().Prepare();
    Db.SQL().ParamByName("A").SetAsInteger(999);
    Db.SQL().Execute();
    Db.Query().Open("SELECT * FROM T");
    EXPECT_EQ(Db.Query().RecordCount(), 251);
    Db.Cursor().Open("SELECT A FROM T ORDER BY A");
    int n = 0;
    for (; !Db.Cursor().Eof(); Db.Cursor().Next()) {
        // RecNo counts from 1 while the cursor advances.
        EXPECT_EQ(Db.Cursor().RecNo(), n + 1);
        ++n;
    }
    EXPECT_EQ(n, 251);
    // After reading to the end, the cursor knows how many rows it went through.
    EXPECT_EQ(Db.Cursor().RecordCount(), 251);
    EXPECT_THROW(Db.Cursor().First(), EDatabaseError);  // forward only
    // New text on a cursor halfway: it closes first.
    Db.Cursor().Open("SELECT A FROM T ORDER BY A");
    Db.Cursor().Next();
    // Setting new text on an open cursor closes it, and Open() with no argument then runs the text
    // just set.
    Db.Cursor().SetSQL("SELECT COUNT(*) FROM T");
    EXPECT_FALSE(Db.Cursor().Active());
    Db.Cursor().Open();
    EXPECT_EQ(Db.Cursor().Fields(0).AsInteger(), 251);
    Db.Cursor().Close();

    EXPECT_TRUE(Db.RunSql("ALTER TABLE T ADD B VARCHAR(5)"));
    // Turns T's indices off and on again, right after the column was added.
    Db.SetIndiceTable("T", false);
    Db.SetIndiceTable("T", true);
    EXPECT_TRUE(Db.RunSql("INSERT INTO T (A, B) VALUES (1, 'x')"));
    EXPECT_TRUE(Db.RunSql("DROP INDEX T_A_IDX"));
    EXPECT_TRUE(Db.RunSql("DROP TABLE T"));  // RunSql replaced the prepared insert
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    EXPECT_FALSE(Db.TableExists("T"));
}

TEST_F(TBancoTeste, CursorBrutoLeOsBytesEODiaSemMontarValores)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER, C VARCHAR(10) COLLATE PT_BR, F CHAR(4), D DATE, O BLOB SUB_TYPE TEXT)"));
    for (int i = 0; i < 7; ++i)
        Db.SQL().Execute("INSERT INTO T (A, C, F, D) VALUES (:A, :C, :F, :D)",
                         {{"A", i}, {"C", i == 3 ? TValor() : TValor(QString::fromUtf8("ação€ %1").arg(i))}, {"F", "ab"},
                          {"D", i == 5 ? TValor() : TValor(QDate(2016, 1, 1 + i))}});
    // Blocks of 3 rows, the last one short: read after the reading's end.
    TFBCursor c(Db.GetConnection());
    // Seven rows in blocks of 3 are read as 3 + 3 + 1, so the last block is short.
    c.FetchRows = 3;
    c.Bruto = true;
    c.Open("SELECT C, F, D, A, RDB$DB_KEY FROM T ORDER BY A");
    int n = 0;
    QSet<QByteArray> chaves;
    for (; !c.Eof(); c.Next(), ++n) {
        EXPECT_EQ(c.Bytes(0), n == 3 ? QByteArray() : TextoParaBanco(QString::fromUtf8("ação€ %1").arg(n))) << n;
        // The raw bytes of CHAR(4) keep their padding blanks, unlike AsString, which trims them.
        EXPECT_EQ(c.Bytes(1), QByteArray("ab  "));
        // Dia gives the Julian day number, and 0 for the NULL date in row 5.
        EXPECT_EQ(c.Dia(2), n == 5 ? 0 : QDate(2016, 1, 1 + n).toJulianDay());
        // Each row's RDB$DB_KEY is 8 bytes, and the set holding 7 distinct keys shows every row
        // had its own key.
        EXPECT_EQ(c.Bytes(4).size(), 8);
        // Asking for a day from a text column is an error.
        EXPECT_THROW(c.Dia(0), EDatabaseError);
        chaves.insert(c.Bytes(4).toByteArray());
        // values are built when asked, the same as a plain cursor's
        EXPECT_EQ(c.Fields(3).AsInteger(), n);
        EXPECT_EQ(c.Fields(0).AsString(), n == 3 ? QString() : QString::fromUtf8("ação€ %1").arg(n));
    }
    EXPECT_EQ(n, 7);
    EXPECT_EQ(chaves.size(), 7);
    EXPECT_EQ(c.Bytes(0), QByteArray());  // past the end: no row
    c.Close();
    // A blob column is refused by the raw cursor at Open, and the cursor stays closed.
    EXPECT_THROW(c.Open("SELECT O FROM T"), EDatabaseError);
    EXPECT_FALSE(c.Active());
    // DROP TABLE succeeds only when no statement or transaction still holds T.
    EXPECT_TRUE(Db.RunSql("DROP TABLE T"));  // nothing kept in use
}

TEST_F(TBancoTeste, FalhaDoRunSqlMostraErroDSQLEObjetoContinua)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER NOT NULL)"));
    ASSERT_TRUE(Db.RunSql("INSERT INTO T VALUES (1)"));
    // The NULL row breaks NOT NULL, so the whole statement fails and its valid second row is not
    // kept either.
    const QString ruim = "INSERT INTO T SELECT NULL FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE";
    EXPECT_FALSE(Db.RunSql(ruim));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
    const QString texto = Roteiro.Registros[0].Texto;
    // The message is a heading, a blank line, the "Erro DSQL:" label and the statement text, each
    // separated by \r.
    EXPECT_TRUE(texto.startsWith("O banco de dados recusou a operação.\r\rErro DSQL: \r" + ruim + "\r"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("A")) << texto.toStdString();
    // Nothing of the failed statement stays; the object goes on.
    EXPECT_EQ(Db.GetQtdRecord("T"), 1);
    // A syntax error is also told to the user, and the next RunSql still works.
    EXPECT_FALSE(Db.RunSql("SELEC 1"));
    EXPECT_TRUE(Db.RunSql("INSERT INTO T VALUES (3)"));
    EXPECT_EQ(Db.GetQtdRecord("T"), 2);
    EXPECT_EQ(Roteiro.Registros.size(), 2);
    // Errors of queries reach the caller.
    EXPECT_THROW(Db.Query().Open("SELECT * FROM NAO_EXISTE"), EDatabaseError);
    EXPECT_FALSE(Db.Query().Active());
    EXPECT_THROW(Db.GetQtdRecord("NAO_EXISTE"), EDatabaseError);
}

TEST_F(TBancoTeste, TransacaoExplicitaComCommitERollback)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER)"));
    TFBTransacao tra(Db.GetConnection());
    TFBSQL cmd(Db.GetConnection());
    cmd.SetTransaction(&tra);
    cmd.SetSQL("INSERT INTO T (A) VALUES (:A)");
    cmd.Prepare();
    tra.StartTransaction();
    // Starting a transaction that is already active is an error.
    EXPECT_THROW(tra.StartTransaction(), EDatabaseError);
    for (int i = 0; i < 10; ++i) {
        cmd.ParamByName("A").SetAsInteger(i);
        cmd.Execute();
    }
    // Rollback discards all ten inserts.
    tra.Rollback();
    EXPECT_EQ(Db.GetQtdRecord("T"), 0);
    cmd.ParamByName("A").SetAsInteger(5);
    cmd.Execute();  // starts the transaction again
    EXPECT_TRUE(tra.Active());
    TFBQuery dentro(Db.GetConnection());
    dentro.SetTransaction(&tra);
    dentro.Open("SELECT COUNT(*) FROM T");
    EXPECT_EQ(dentro.Fields(0).AsInteger(), 1);  // its own rows, not yet committed
    // GetQtdRecord reads outside tra, so it sees nothing until the commit.
    EXPECT_EQ(Db.GetQtdRecord("T"), 0);
    tra.Commit();
    EXPECT_EQ(Db.GetQtdRecord("T"), 1);
    // A transaction left open is rolled back when the connection closes.
    cmd.Execute();
    Db.Close();
    EXPECT_FALSE(tra.Active());
    EXPECT_EQ(Db.GetQtdRecord("T"), 1);
}

TEST_F(TBancoTeste, LeituraPartilhadaUmaTransacaoQueVeOQueOutrasConfirmam)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER)"));
    TFBQuery q(Db.GetConnection());
    auto transacao = [&q] {
        q.Open("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
        return q.Fields(0).AsLargeInt();
    };
    auto linhas = [&q] {
        q.Open("SELECT COUNT(*) FROM T");
        return q.Fields(0).AsInteger();
    };
    // Without a shared reading, each read runs in its own transaction, so two reads report
    // different ids.
    EXPECT_NE(transacao(), transacao());
    {
        // While leitura lives, every read on this connection reports one transaction id, yet it
        // still sees rows other transactions commit.
        const TLeituraPartilhada leitura(Db.GetConnection());
        const qint64 partilhada = transacao();
        EXPECT_EQ(transacao(), partilhada);
        EXPECT_EQ(linhas(), 0);
        // a write runs apart and, committed, is seen by the next reading
        ASSERT_TRUE(Db.RunSql("INSERT INTO T (A) VALUES (1)"));
        EXPECT_EQ(linhas(), 1);
        TFBTransacao tra(Db.GetConnection());
        TFBSQL cmd(Db.GetConnection());
        cmd.SetTransaction(&tra);
        cmd.Execute("INSERT INTO T (A) VALUES (2)", {});
        // tra has not committed yet, so the shared reading does not see the second row.
        EXPECT_EQ(linhas(), 1);
        tra.Commit();
        EXPECT_EQ(linhas(), 2);
        EXPECT_EQ(transacao(), partilhada);
        // a closed connection drops it; the next reading starts another
        q.Close();
        Db.Close();
        // Closing the connection ended the shared transaction, so this read runs in a new one and
        // still sees both committed rows.
        EXPECT_NE(transacao(), partilhada);
        EXPECT_EQ(linhas(), 2);
    }
    q.Close();
    // ended with its holder: DDL finds the table free, readings go apart again
    EXPECT_TRUE(Db.RunSql("ALTER TABLE T ADD B INTEGER"));
    EXPECT_NE(transacao(), transacao());
}

TEST_F(TBancoTeste, TabelaAcrescentaLinhasComDefaults)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE NF (CNPJ VARCHAR(14) DEFAULT '' NOT NULL COLLATE PT_BR, "
                          "DESCRICAO VARCHAR(60) DEFAULT '' NOT NULL COLLATE PT_BR, "
                          "QTD NUMERIC(16,3) DEFAULT 0 NOT NULL, DT DATE DEFAULT '01/01/0001' NOT NULL)"));
    TFBTransacao tra(Db.GetConnection());
    TFBTabela tab(Db.GetConnection());
    tab.SetTableName("NF");
    tab.SetTransaction(&tra);
    tab.Open();
    // The names come in the table's column order.
    EXPECT_EQ(tab.FieldNames(), QStringList({"CNPJ", "DESCRICAO", "QTD", "DT"}));
    for (int i = 0; i < 120; ++i) {
        tab.Append();
        tab.FieldByName("CNPJ").SetAsString(QString::number(i).rightJustified(14, u'0'));
        // Odd rows get 860.000 in QTD; even rows take the default 0.
        if (i % 2)
            tab.FieldByName("QTD").SetAsFloat(1000 * 0.86);
        tab.Post();
        if (i == 49)
            tra.Commit();  // commits in batches are the caller's
    }
    // Values go by position into CNPJ and DESCRICAO, and QTD and DT take their defaults. "X" sorts
    // after the zero-padded numbers, so this row comes last below.
    tab.AppendRecord({"X", QString::fromUtf8("GASOLINA C – COMUM")});
    tra.Commit();
    // 120 rows from Post plus one from AppendRecord.
    EXPECT_EQ(tab.Inseridas(), 121);
    tab.Close();
    TFBQuery& q = Db.Query();
    q.Open("SELECT * FROM NF ORDER BY CNPJ");
    EXPECT_EQ(q.RecordCount(), 121);
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "");
    EXPECT_EQ(q.FieldByName("QTD").AsEscalado(3), 0);
    EXPECT_EQ(q.FieldByName("DT").AsDate(), QDate(1, 1, 1));
    q.Next();
    EXPECT_EQ(q.FieldByName("QTD").AsEscalado(3), 860000);
    q.Last();
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), QString::fromUtf8("GASOLINA C – COMUM"));

    // A name that is not a plain table name is expected to be refused at Open.
    tab.SetTableName("NF; DROP TABLE NF");
    EXPECT_THROW(tab.Open(), EDatabaseError);
}

TEST_F(TBancoTeste, QueryCompartilhadaEsqueceAOrdemAoFechar)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE T (A INTEGER, B VARCHAR(5))"));
    ASSERT_TRUE(Db.RunSql("INSERT INTO T VALUES (1, 'b')"));
    ASSERT_TRUE(Db.RunSql("INSERT INTO T VALUES (2, 'a')"));
    TFBQuery& q = Db.Query();
    q.Open("SELECT * FROM T ORDER BY A");
    // The rows are sorted by B in memory, so A=2 ('a') comes first while the current row stays
    // A=1.
    q.SetIndexFieldNames("B");
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 1);  // the current row stays current
    q.First();
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 2);
    q.Close();
    // Close clears the order on the shared query, so the next Open shows the statement's own
    // order.
    EXPECT_EQ(q.IndexFieldNames(), "");
    q.Open("SELECT * FROM T ORDER BY A");
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 1);
    // Refresh reads the database again and keeps the order and the row.
    q.SetIndexFieldNames("B DESC");
    q.Next();
    // The current row is the second one in B DESC order, the 'a' row with A=2. After Refresh, it
    // shows the new value 20.
    ASSERT_TRUE(Db.RunSql("UPDATE T SET A = 20 WHERE A = 2"));
    q.Refresh();
    EXPECT_EQ(q.IndexFieldNames(), "B DESC");
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 20);
    // A DELETE gives no rows to read, so Open throws and the row count stays at 2.
    EXPECT_THROW(q.Open("DELETE FROM T"), EDatabaseError);  // no rows to read
    EXPECT_EQ(Db.GetQtdRecord("T"), 2);
}

TEST_F(TBancoTeste, CopiaDiretaLevaAsLinhasDeUmBancoAOutroNaOrdemEmQueSaem)
{
    const QString colunas = "ID, TXT, FIXO, QTD, VLR, ALIQ, PROP, I, G, D, DT, TS";
    // ID is K × 389 mod 700. Since 389 and 700 share no factor, the IDs are 0 to 699, each once
    // but out of order. ID 0 comes from K=0 and holds the QTD maximum checked further down.
    ASSERT_TRUE(Db.RunSql(TabelaTipos));
    // rows enough for several blocks read ahead, out of key order, at the limits
    ASSERT_TRUE(Db.RunSql(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE K INTEGER = 0; BEGIN WHILE (K < 700) DO BEGIN "
        "INSERT INTO TIPOS (%1) VALUES (MOD(:K * 389, 700), 'Óleo – ' || :K, 'ab', 9999999999999.999 - :K, "
        "-999999999999.99, NULL, 0.0001 * :K, 2147483647, -9223372036854775808, 1e300, "
        "DATEADD(:K DAY TO DATE '0001-01-01'), NULL); K = K + 1; END END").arg(colunas)));
    TClaApiFDB destino;
    ASSERT_TRUE(destino.ConectaBanco(Arquivo("destino.fdb")));
    ASSERT_TRUE(destino.RunSql(TabelaTipos));
    // Each row becomes text joined by |, with NULL as <nulo>. With no ORDER BY, equal lists on
    // both sides show the rows arrived in the order they were read.
    const auto linhas = [&](TClaApiFDB& db) {
        QStringList r;
        TFBQuery q(db.GetConnection());
        q.Open("SELECT " + colunas + " FROM TIPOS");
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList c;
            for (int i = 0; i < q.FieldCount(); ++i)
                c << (q.Fields(i).IsNull() ? "<nulo>" : q.Fields(i).AsString());
            r << c.join(u'|');
        }
        return r;
    };

    TFBTransacao tra(destino.GetConnection());
    tra.StartTransaction();
    // Reads from Db's connection and inserts through tra on the destination; committing or rolling
    // back is left to the caller.
    TFBCopiaLinhas copia(*Db.GetConnection(), *destino.GetConnection(), tra);
    const QStringList nomes = QString(colunas).remove(u' ').split(u',');
    copia.Abre("SELECT " + colunas + " FROM TIPOS", "TIPOS", nomes);
    qint64 total = 0;
    // Copia copies up to the given number of rows and returns how many it copied: 300, 300, then
    // 100, then 0.
    for (qint64 n; (n = copia.Copia(300)) > 0;)
        total += n;
    EXPECT_EQ(total, 700);
    EXPECT_EQ(copia.Copia(300), 0);
    tra.Commit();
    const QStringList origem = linhas(Db);
    ASSERT_EQ(origem.size(), 700);
    EXPECT_EQ(linhas(destino), origem);
    {
        TFBQuery q(destino.GetConnection());
        q.Open("SELECT CAST(QTD AS VARCHAR(30)) FROM TIPOS WHERE ID = 0");
        EXPECT_EQ(q.Fields(0).AsString(), "9999999999999.999");  // exact, past a double
    }

    // a row the engine cannot read, after some: the error reaches the caller
    // and the rows inserted stay in its transaction, to be rolled back
    tra.StartTransaction();
    // The expression 1 / (ID - 500) fails at the row whose ID is 500. Rows are read in storage
    // order, so some blocks are copied before it is reached.
    copia.Abre("SELECT ID + 1000, TXT, FIXO, QTD, VLR, 1 / (ID - 500), PROP, I, G, D, DT, TS FROM TIPOS", "TIPOS", nomes);
    EXPECT_THROW(while (copia.Copia(64) > 0) {}, EDatabaseError);
    EXPECT_EQ(copia.Copia(64), 0);  // the reading ended
    {
        TFBQuery q(destino.GetConnection());
        q.SetTransaction(&tra);
        q.Open("SELECT COUNT(*) FROM TIPOS");
        // More than one block of 64 was inserted before the error, and all of it sits in tra until
        // the rollback.
        EXPECT_GT(q.Fields(0).AsInteger(), 700 + 64);
    }
    tra.Rollback();
    EXPECT_EQ(destino.GetQtdRecord("TIPOS"), 700);

    // what cannot be copied this way is refused before any row
    tra.StartTransaction();
    // A blob column, a mismatch between the select list and the names, and an unknown column are
    // each refused at Abre, so Copia then has nothing to copy.
    EXPECT_THROW(copia.Abre("SELECT ID, OBS FROM TIPOS", "TIPOS", {"ID", "OBS"}), EDatabaseError);
    EXPECT_THROW(copia.Abre("SELECT ID, TXT FROM TIPOS", "TIPOS", {"ID"}), EDatabaseError);
    EXPECT_THROW(copia.Abre("SELECT ID, TXT FROM TIPOS", "TIPOS", {"ID", "NAO_EXISTE"}), EDatabaseError);
    EXPECT_EQ(copia.Copia(10), 0);
    tra.Rollback();
    EXPECT_EQ(destino.GetQtdRecord("TIPOS"), 700);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}
