// Catalogue questions and schema helpers of the database object.

#include "BancoTeste.h"
#include "QNSysUtils.h"

namespace {

// Index name -> inactive flag of the table's indexes.
QMap<QString, bool> Inativos(TClaApiFDB& db, const QString& tabela)
{
    QMap<QString, bool> r;
    TFBQuery q(db.GetConnection());
    q.Open("SELECT RDB$INDEX_NAME, RDB$INDEX_INACTIVE FROM RDB$INDICES WHERE RDB$RELATION_NAME = :T", {{"T", tabela}});
    // The table name is bound as a parameter and compared as given, so callers pass it in the
    // catalogue's upper-case form; the map keys the indexes by name, so loops over it run in name
    // order.
    for (; !q.Eof(); q.Next())
        r.insert(q.Fields(0).AsString(), q.Fields(1).AsInteger() == 1);
    return r;
}

int TamanhoColuna(TClaApiFDB& db, const QString& tabela, const QString& coluna)
{
    TFBQuery q(db.GetConnection());
    q.Open("SELECT F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
           "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = :T AND R.RDB$FIELD_NAME = :C",
           {{"T", tabela}, {"C", coluna}});
    // Returns -1 when the table has no such column; otherwise this is the column's declared
    // length, which the tests below compare with the VARCHAR size, e.g. 150 for VARCHAR(150).
    return q.IsEmpty() ? -1 : q.Fields(0).AsInteger();
}

}  // namespace

TEST_F(TBancoTeste, PerguntasAoCatalogoSemDiferencaDeCaixa)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE TBNF (CNPJ VARCHAR(14), QTD NUMERIC(16,3))"));
    ASSERT_TRUE(Db.RunSql("CREATE INDEX TBNF_CNPJ_IDX ON TBNF (CNPJ)"));
    // Each catalogue helper must match names whatever their letter case, as the lower-case calls
    // below show.
    EXPECT_TRUE(Db.TableExists("TBNF"));
    EXPECT_TRUE(Db.TableExists("tbnf"));
    EXPECT_FALSE(Db.TableExists("TBNFX"));
    EXPECT_FALSE(Db.TableExists("TB'NF"));  // a quote in a name is only a character
    // A 40-character name must answer false rather than raise an error.
    EXPECT_FALSE(Db.TableExists(QString(40, u'T')));
    EXPECT_TRUE(Db.FieldExists("tbnf", "qtd"));
    EXPECT_FALSE(Db.FieldExists("TBNF", "VALOR"));
    EXPECT_TRUE(Db.IndexExists("tbnf_cnpj_idx"));
    EXPECT_FALSE(Db.IndexExists("TBNF_QTD_IDX"));

    EXPECT_FALSE(Db.RecordExists("NAO_EXISTE"));  // no error
    EXPECT_FALSE(Db.RecordExists("TBNF"));
    // An empty table counts zero rather than failing.
    EXPECT_EQ(Db.GetQtdRecord("TBNF"), 0);
    ASSERT_TRUE(Db.RunSql("INSERT INTO TBNF VALUES ('1', 1)"));
    EXPECT_TRUE(Db.RecordExists("TBNF"));
    EXPECT_EQ(Db.GetQtdRecord("tbnf"), 1);

    // CreateTable answers true at once when the table exists.
    EXPECT_TRUE(Db.CreateTable("tbnf", "CREATE TABLE ISTO_NAO_RODA ("));
    // No message was logged, so the malformed CREATE statement was never run.
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    EXPECT_TRUE(Db.CreateTable("TBNOVA", "CREATE TABLE TBNOVA (A INTEGER)"));
    EXPECT_TRUE(Db.TableExists("TBNOVA"));

    Db.DeleteIndex("TBNF_CNPJ_IDX");
    EXPECT_FALSE(Db.IndexExists("TBNF_CNPJ_IDX"));
    Db.DeleteIndex("TBNF_CNPJ_IDX");  // missing: nothing
    Db.DeleteTable("TBNOVA");
    EXPECT_FALSE(Db.TableExists("TBNOVA"));
    // Dropping an absent table again is also silent, as the check below confirms.
    Db.DeleteTable("TBNOVA");
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(TBancoTeste, SetIndiceTableSoMexeNosIndicesPropriosDaTabela)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE TBX (ID INTEGER NOT NULL, A INTEGER, B INTEGER, C INTEGER, "
                          "CONSTRAINT PK_TBX PRIMARY KEY (ID))"));
    ASSERT_TRUE(Db.RunSql("CREATE INDEX TBX_A_IDX ON TBX (A)"));
    ASSERT_TRUE(Db.RunSql("CREATE INDEX TBX_SPK_IDX ON TBX (B)"));  // "PK" inside the name
    ASSERT_TRUE(Db.RunSql("CREATE INDEX TBX_C_IDX ON TBX (C)"));

    Db.SetIndiceTable("tbx", false);  // the name as given: nothing found
    for (bool inativo : Inativos(Db, "TBX"))
        EXPECT_FALSE(inativo);

    // Only TBX_A_IDX and TBX_C_IDX go off; the primary key and TBX_SPK_IDX stay active, so a "PK"
    // anywhere in an index name keeps it on.
    Db.HabilitaIndicesFromTable(false, "TBX");
    QMap<QString, bool> r = Inativos(Db, "TBX");
    EXPECT_TRUE(r["TBX_A_IDX"]);
    EXPECT_TRUE(r["TBX_C_IDX"]);
    EXPECT_FALSE(r["TBX_SPK_IDX"]);
    EXPECT_FALSE(r["PK_TBX"]);
    // Bulk insert with the indexes off, then on again.
    for (int i = 0; i < 100; ++i)
        Db.SQL().Execute("INSERT INTO TBX (ID, A, B, C) VALUES (:I, :I, :I, :I)", {{"I", i}});
    // With true, every index of the table is active again after the bulk insert.
    Db.SetIndiceTable("TBX", true);
    for (bool inativo : Inativos(Db, "TBX"))
        EXPECT_FALSE(inativo);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

// The indexes go on again on several attachments at once; this attachment
// then uses them, and a failing one is raised and stays off.
TEST_F(TBancoTeste, ReligaIndicesDaTabelaLadoALado)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE TBY (ID INTEGER NOT NULL, A INTEGER, B VARCHAR(10), C INTEGER, U INTEGER, "
                          "CONSTRAINT PK_TBY PRIMARY KEY (ID))"));
    for (const char* ind : {"TBY_A_IDX ON TBY (A)", "TBY_B_IDX ON TBY (B)", "TBY_C_IDX ON TBY (C)",
                            "TBY_ABC_IDX ON TBY (A, B, C)"})
        ASSERT_TRUE(Db.RunSql(QStringLiteral("CREATE INDEX ") + QLatin1String(ind)));
    ASSERT_TRUE(Db.RunSql("CREATE UNIQUE INDEX TBY_U_IDX ON TBY (U)"));
    // Indexes go off before the load so the 3000 inserts do not update them row by row.
    Db.SetIndiceTable("TBY", false);
    {
        // One transaction and one prepared statement serve all 3000 rows; U takes the value of ID,
        // so the unique index holds no duplicate.
        TFBTransacao tra(Db.GetConnection());
        tra.StartTransaction();
        TFBSQL ins(Db.GetConnection());
        ins.SetTransaction(&tra);
        ins.SetSQL("INSERT INTO TBY (ID, A, B, C, U) VALUES (:I, :A, :B, :C, :I)");
        ins.Prepare();
        for (int i = 0; i < 3000; ++i) {
            ins.ParamByName("I").SetAsInteger(i);
            ins.ParamByName("A").SetAsInteger(i % 7);
            ins.ParamByName("B").SetAsString(QString::number(i % 11));
            ins.ParamByName("C").SetAsInteger(i);
            ins.Execute();
        }
        tra.Commit();
    }
    // Every index, unique and composite included, must come back active.
    Db.ReligaIndicesDaTabela("TBY");
    for (const auto& [indice, inativo] : Inativos(Db, "TBY").asKeyValueRange())
        EXPECT_FALSE(inativo) << indice.toStdString();
    TFBQuery q(Db.GetConnection());
    q.Open("SELECT COUNT(*) FROM TBY WHERE A = 3 AND B = '5'");
    // Rows with i = 38 + 77k for k from 0 to 38 (the last is 2964) stay below 3000, giving 39.
    EXPECT_EQ(q.Fields(0).AsInteger(), 39);  // i = 3 (mod 7) and 5 (mod 11): i = 38 (mod 77)
    TFBSQL consulta(Db.GetConnection());
    consulta.SetSQL("SELECT ID FROM TBY WHERE C = 5");
    // The plan proves this attachment uses the rebuilt index rather than a full scan.
    EXPECT_TRUE(consulta.Plan().contains("INDEX (TBY_C_IDX)")) << consulta.Plan().toStdString();

    // A duplicate under the unique index: its rebuild fails.
    Db.SetIndiceTable("TBY", false);
    // Row 1 already has U = 1, so the unique index now meets a duplicate.
    ASSERT_TRUE(Db.RunSql("UPDATE TBY SET U = 1 WHERE ID = 2"));
    EXPECT_THROW(Db.ReligaIndicesDaTabela("TBY"), EDatabaseError);
    // The failing unique index stays inactive while the primary key keeps working.
    EXPECT_TRUE(Inativos(Db, "TBY").value("TBY_U_IDX"));
    EXPECT_FALSE(Inativos(Db, "TBY").value("PK_TBY"));
    // Restoring U = 2 removes the duplicate, so the next rebuild succeeds for every index.
    ASSERT_TRUE(Db.RunSql("UPDATE TBY SET U = 2 WHERE ID = 2"));
    Db.ReligaIndicesDaTabela("TBY");
    for (const auto& [indice, inativo] : Inativos(Db, "TBY").asKeyValueRange())
        EXPECT_FALSE(inativo) << indice.toStdString();
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(TBancoTeste, CheckFieldSizeVarCharSoAlarga)
{
    ASSERT_TRUE(Db.RunSql("CREATE TABLE TBH (A VARCHAR(100), B VARCHAR(150), C VARCHAR(200), D VARCHAR(5))"));
    ASSERT_TRUE(Db.RunSql("INSERT INTO TBH VALUES ('a', 'b', 'c', 'd')"));
    // A grows from 100 to 150; B already has 150 and stays; C keeps 200, as sizes are never
    // reduced; a missing column is ignored; "05" reads as 5, so D is unchanged.
    Db.CheckFieldSizeVarChar("tbh", "a", "150");
    Db.CheckFieldSizeVarChar("TBH", "B", "150");
    Db.CheckFieldSizeVarChar("TBH", "C", "150");
    Db.CheckFieldSizeVarChar("TBH", "NAO_EXISTE", "150");
    Db.CheckFieldSizeVarChar("TBH", "D", "05");
    EXPECT_EQ(TamanhoColuna(Db, "TBH", "A"), 150);
    EXPECT_EQ(TamanhoColuna(Db, "TBH", "B"), 150);
    EXPECT_EQ(TamanhoColuna(Db, "TBH", "C"), 200);
    EXPECT_EQ(TamanhoColuna(Db, "TBH", "D"), 5);
    // The size arrives as text; "07" reads as 7 and widens D.
    Db.CheckFieldSizeVarChar("TBH", "D", "07");
    EXPECT_EQ(TamanhoColuna(Db, "TBH", "D"), 7);
    // Widening keeps the existing row.
    EXPECT_EQ(Db.GetQtdRecord("TBH"), 1);
    // A size text that is not a number raises EConvertError before any ALTER runs, so no column X
    // appears.
    EXPECT_THROW(Db.CheckFieldSizeVarChar("TBH", "D", "9) , ADD X INTEGER"), EConvertError);
    EXPECT_FALSE(Db.FieldExists("TBH", "X"));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

// The values of a column read one by one through its index are those of
// SELECT DISTINCT, in its order: values the collation holds equal (letter
// case, accents, trailing blanks) are one, whichever text stands for them.
TEST_F(TBancoTeste, ValoresDistintosComoODistinctDaColuna)
{
    // The PT_BR collation makes case, accents and trailing blanks compare equal, which is what
    // this test exercises.
    Executa("CREATE TABLE TBV (V VARCHAR(6) DEFAULT '' NOT NULL COLLATE PT_BR)");
    Executa("CREATE INDEX TBV_V_IDX ON TBV (V)");
    EXPECT_TRUE(Db.ValoresDistintos("TBV", "V").isEmpty());
    // The values mix repeats, case and accent variants, trailing blanks, quotes, the empty text
    // and short prefixes of longer values.
    const char* const valores[] = {"052023", "042023", "052023", "122024", "0'2025", "", "04202", "042023", "0",
                                   "00",     "b",      "B",      "b ",     "ábaco", "abaco", "Ç",     "c",  "zz",
                                   "ZZ ",    "012025", "052023", "X' OR"};
    for (const char* v : valores)
        ASSERT_TRUE(Db.RunSql("INSERT INTO TBV (V) VALUES (:V)", {{"V", QString::fromUtf8(v)}}));

    const QStringList distintos = Db.ValoresDistintos("TBV", "V");

    QStringList esperados;
    TFBQuery q(Db.GetConnection());
    for (q.Open("SELECT DISTINCT V FROM TBV ORDER BY 1"); !q.Eof(); q.Next())
        esperados << q.Fields(0).AsString();
    // Equal counts show each collation class appears exactly once.
    ASSERT_EQ(distintos.size(), esperados.size()) << distintos.join('|').toStdString();
    for (int i = 0; i < esperados.size(); ++i) {
        // Both texts must match the same row under the collation, so any member of a class may
        // stand for it, e.g. "B" for "b".
        q.Open("SELECT COUNT(*) FROM TBV WHERE V = :A AND V = :B", {{"A", distintos[i]}, {"B", esperados[i]}});
        EXPECT_GT(q.Fields(0).AsInteger(), 0) << i << ": " << distintos[i].toStdString() << " / "
                                              << esperados[i].toStdString();
    }
    // Nothing in the run logged a message.
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}
