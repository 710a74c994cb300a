// The paged query on a real database file: the order the database gives is
// the order the in-memory datasets give, page after page; rows are read as
// asked; field names that are not the statement's never reach it; nothing
// of the table stays held after Close.

#include "BancoTeste.h"
#include "QNSysUtils.h"
#include "TFBQuery.h"
#include "TFBQueryPaginada.h"

#include <QSignalSpy>

namespace {

class TConsultaPaginadaTeste : public TBancoTeste {
protected:
    void SetUp() override
    {
        TBancoTeste::SetUp();
        Executa("CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(10) COLLATE PT_BR, QTD NUMERIC(16,3), DT DATE, "
                "OBS BLOB SUB_TYPE TEXT)");
        // texts that the database's own collation holds equal or orders
        // otherwise than by character codes, numbers and dates with ties, nulls
        const struct {
            const char* Nome;
            const char* Qtd;
            const char* Dt;
        } linhas[] = {
            {"beta", "2", "'2024-03-05'"},   {"Beta", "1.5", "'2024-03-04'"}, {"BETA ", "2", NULL},
            {"BET", "-1", "'2024-03-05'"},   {"Ábaco", NULL, "'2024-03-01'"}, {"abaco", "10", "'2024-03-05'"},
            {NULL, "2", "'2024-02-29'"},     {"zeta", "0", "'2024-03-04'"},   {"Zeta", "1.5", NULL},
            {"Ç", "2", "'2024-03-01'"},      {"", "0.001", "'2024-03-05'"},   {"BETA", "2", "'2024-03-04'"},
            {"beta'--", "3", "'2024-03-06'"},
        };
        int id = 0;
        for (const auto& l : linhas) {
            ++id;
            TFBSQL cmd(Db.GetConnection());
            cmd.Execute(QStringLiteral("INSERT INTO T (ID, NOME, QTD, DT, OBS) VALUES (:ID, :NOME, %1, %2, 'x')")
                            .arg(QLatin1String(l.Qtd ? l.Qtd : "NULL"), QLatin1String(l.Dt ? l.Dt : "NULL")),
                        {{"ID", id}, {"NOME", l.Nome ? TValor(QString::fromUtf8(l.Nome)) : TValor()}});
        }
    }

    static QList<int> Ids(TDataSetMem& ds)
    {
        QList<int> r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName("ID").AsInteger();
        return r;
    }
};

const char* const Select = "SELECT ID, NOME, QTD, DT, OBS FROM T";

}  // namespace

TEST_F(TConsultaPaginadaTeste, AOrdemDoBancoEAOrdemDaMemoriaPaginaAPagina)
{
    const char* const casos[] = {"",        "NOME",         "NOME DESC", "nome asc",         "QTD",
                                 "QTD DESC", "DT;NOME DESC", "QTD DESC;NOME", "DT DESC;QTD;NOME"};
    TFBQuery inteira(Db.GetConnection());
    TFBQueryPaginada paginada(Db.GetConnection());
    paginada.FetchRows = 2;
    paginada.Open(Select, {}, "ID");
    for (const char* indice : casos) {
        SCOPED_TRACE(indice);
        inteira.Open(QString::fromLatin1(Select) + " ORDER BY ID");
        inteira.SetIndexFieldNames(indice);
        paginada.SetIndexFieldNames(indice);
        EXPECT_EQ(paginada.IndexFieldNames(), indice);
        EXPECT_EQ(paginada.RecordCount(), 2);  // the first page only
        EXPECT_EQ(Ids(paginada), Ids(inteira));
        // the same order again when the statement is opened anew
        paginada.Open(Select, {}, "ID");
        EXPECT_EQ(Ids(paginada), Ids(inteira));
    }
}

TEST_F(TConsultaPaginadaTeste, LeAsLinhasQuandoPedidasESoltaATabelaAoFechar)
{
    TFBQueryPaginada q(Db.GetConnection());
    q.FetchRows = 3;
    QSignalSpy lidas(&q, &TDataSetMem::LinhasAcrescentadas);
    q.Open(Select, {}, "ID");
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 1);
    EXPECT_TRUE(q.CanFetchMore());
    EXPECT_EQ(q.Total(), 13);

    q.FetchMore();
    EXPECT_EQ(q.RecordCount(), 6);
    ASSERT_EQ(lidas.size(), 2);
    EXPECT_EQ(lidas.last(), QList<QVariant>({3, 5}));
    EXPECT_EQ(q.RecNo(), 1);  // reading on does not move the current row

    q.SetRecNo(8);
    EXPECT_EQ(q.RecordCount(), 9);
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 8);

    // Refresh reads the database again up to the current row
    Executa("UPDATE T SET QTD = 99 WHERE ID = 8");
    q.Refresh();
    EXPECT_EQ(q.RecNo(), 8);
    EXPECT_EQ(q.FieldByName("QTD").AsFloat(), 99);

    q.Last();
    EXPECT_EQ(q.RecordCount(), 13);
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 13);
    EXPECT_FALSE(q.CanFetchMore());
    EXPECT_TRUE(q.Locate("NOME", TValor("Zeta")));
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 9);

    // filtered: the values bound, the count of the filtered rows
    q.Open(QString::fromLatin1(Select) + " WHERE NOME STARTING WITH :NOME", {{"NOME", "beta'"}}, "ID");
    EXPECT_EQ(Ids(q), QList<int>({13}));
    EXPECT_EQ(q.Total(), 1);

    // a page open holds the table; Close lets it go
    q.Open(Select, {}, "ID");
    ASSERT_TRUE(q.CanFetchMore());
    q.Close();
    EXPECT_NO_THROW(Executa("ALTER TABLE T ADD EXTRA INTEGER"));
}

TEST_F(TConsultaPaginadaTeste, SoCamposDaInstrucaoEntramNoOrderBy)
{
    TFBQueryPaginada q(Db.GetConnection());
    q.FetchRows = 2;
    q.Open(Select, {}, "ID");
    q.SetIndexFieldNames("NOME DESC");
    const QList<int> antes = Ids(q);
    for (const char* hostil : {"NOME; DROP TABLE T", "NOME\" DESC, \"ID", "RDB$DB_KEY", "OBS", "ID) UNION SELECT 1"}) {
        SCOPED_TRACE(hostil);
        EXPECT_THROW(q.SetIndexFieldNames(hostil), EDatabaseError);
        EXPECT_EQ(q.IndexFieldNames(), "NOME DESC");
        EXPECT_EQ(Ids(q), antes);
    }
    EXPECT_EQ(Db.GetQtdRecord("T"), 13);

    // an order the next statement cannot take is dropped
    q.Open("SELECT ID FROM T", {}, "ID DESC");
    EXPECT_EQ(q.IndexFieldNames(), "");
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 13);
    // one set while closed applies at Open
    q.Close();
    q.SetIndexFieldNames("QTD DESC");
    q.Open(Select, {}, "ID");
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 6);
}

// Walking every row (an export): the rows not read yet come from a reading
// of the walk's own, in the query's order, and none of them stays in the
// query; once all are read the walk is the rows in memory, edits included.
TEST_F(TConsultaPaginadaTeste, PercorreTodasSemGuardarAsQueFaltam)
{
    TFBQueryPaginada q(Db.GetConnection());
    q.FetchRows = 3;
    q.Open(Select, {}, "ID");
    q.SetIndexFieldNames("NOME DESC; QTD");
    q.SetRecNo(2);
    const int id = q.FieldByName("ID").Index();
    auto percorre = [&](int ate) {
        QList<int> r;
        q.PercorreTodas([&](const TDataSetMem::TLinha& l) {
            r << int(l.Valor(id).AsLargeInt());
            return r.size() < ate;
        });
        return r;
    };
    TFBQueryPaginada inteira(Db.GetConnection());
    inteira.Open(Select, {}, "ID");
    inteira.SetIndexFieldNames("NOME DESC; QTD");
    const QList<int> esperadas = Ids(inteira);
    ASSERT_EQ(esperadas.size(), 13);

    EXPECT_EQ(percorre(100), esperadas);
    EXPECT_EQ(percorre(5), esperadas.mid(0, 5));
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_TRUE(q.CanFetchMore());
    EXPECT_EQ(q.Total(), 13);

    q.Last();
    q.First();
    q.Edit();
    q.FieldByName("ID").SetAsInteger(99);
    q.Post();
    const QList<int> vistas = percorre(100);
    EXPECT_EQ(vistas.first(), 99);
    EXPECT_EQ(vistas.mid(1), esperadas.mid(1));
}
