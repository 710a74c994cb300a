/*
 * Replaces one month of the annex tables in the informant's database (FPri) with the rows of the
 * work database (FTemp). Execute first checks that every table of ArrayOfTabAnexo exists in FPri.
 * It then deletes the month's rows of all those tables in a single TClaTransaction, and only after
 * that calls CopiaTabela for each table in array order. CopiaTabela reads a work table through a
 * cursor on FTemp and inserts into FPri through a prepared command bound to its own transaction,
 * committing every Lote rows.
 */
#include "QNClaAtuBase.h"

#include "QNClaGauge.h"
#include "QNClaReg.h"
#include "QNInteracao.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"
#include "TClaStru.h"

const std::array<const char*, 80> ArrayOfTabAnexo = {
    "TBHEADER",   "TBA1Q1",     "TBA1Q2",     "TBA1Q3H",     "TBA1Q3D",    "TBA1Q4",     "TBA2Q2H",
    "TBA2Q2D",    "TBA2OPECLI", "TBA3Q23",    "TBA3Q4",      "TBA3Q5",     "TBA4Q2H",    "TBA4Q2D",
    "TBA5Q23",    "TBA5Q4",     "TBA5Q5",     "TBA8Q1",      "TBA8Q2",     "TBA8Q3",     "TBA8Q4H",
    "TBA8Q4D",    "TBA8Q6",     "TBA9Q1",     "TBA9Q2",      "TBA9Q3H",    "TBA9Q3D",    "TBA9Q4",
    "TBA10Q1H",   "TBA10Q1D",   "TBA11Q12",   "TBA11Q3",     "TBA11Q4",    "TBA9AQ1",    "TBA9AQ2",
    "TBA9AQ3H",   "TBA9AQ3D",   "TBA9AQ4",    "TBA10AQ1H",   "TBA10AQ1D",  "TBA11AQ1",   "TBA11AQ2",
    "TBA11AQ3",   "TBA1MQ1",    "TBA1MQ2",    "TBA1MQ3H",    "TBA1MQ3D",   "TBA1MQ4",    "TBA2MQ1H",
    "TBA2MQ1D",   "TBA2MQ1OC",  "TBA3MQ12",   "TBA3MQ3",     "TBA3MQ4",    "TBA4MAQ1H",  "TBA4MAQ1D",
    "TBA4MBQ1H",  "TBA4MBQ1D",  "TBA5MAQ123", "TBA5MBQ12",   "TBA5MBQ3",   "TBA5MBQ4",   "TBA8MQ1",
    "TBA8MQ21",   "TBA8MQ22",   "TBA8MQ3H",   "TBA8MQ3D",    "TBA8MQ41",   "TBA8MQ42",   "TBA9MQ1",
    "TBA9MQ2",    "TBA9MQ31",   "TBA9MQ32",   "TBA9MQ4H",    "TBA9MQ4D",   "TBA9MQ5",    "TBA10MQ1H",
    "TBA10MQ1D",  "TBA11MQ123", "TBA11MAJQ12",
};

TClaTransaction::TClaTransaction(TFBConexao* AConnection) : FUniTransaction(AConnection), FSQL(AConnection)
{
    // Binding the command to the owned transaction is what lets Commit and Rollback decide over
    // every statement run through SQL().
    FSQL.SetTransaction(&FUniTransaction);
}

TClaTransaction::~TClaTransaction()
{
    // The prepared statement is released first and the command detached second, before the members
    // themselves are destroyed.
    FSQL.UnPrepare();
    FSQL.SetTransaction(nullptr);
}

TClaAtuBase::TClaAtuBase(TClaApiFDB& pri, TClaApiFDB& temp) : FPri(pri), FTemp(temp) {}

bool TClaAtuBase::Execute(const QString& aMesAno)
{
    for (const char* t : ArrayOfTabAnexo) {
        // All tables are checked before anything is deleted, so one missing table leaves the
        // informant's database untouched.
        if (!FPri.TableExists(QLatin1String(t))) {
            MsgErro(QStringLiteral("Arquivo não encontrado: ") + QLatin1String(t));
            return false;
        }
    }
    {
        // all the month's rows go, or none
        TClaTransaction tra(FPri.GetConnection());
        tra.StartTransaction();
        for (const char* t : ArrayOfTabAnexo) {
            try {
                tra.SQL().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE MESANO = :MESANO"),
                                  {{QStringLiteral("MESANO"), aMesAno}});
            } catch (const Exception& e) {
                // Every deletion shares this one transaction, so rolling back also restores the
                // rows already deleted from earlier tables.
                tra.Rollback();
                MsgErroDSQL(e.Message(), tra.SQL().SQL());
                return false;
            }
        }
        tra.Commit();
    }
    // The copy stops at the first table that fails; the tables after it keep no rows for the
    // month, since theirs were already deleted above.
    for (const char* t : ArrayOfTabAnexo)
        if (!CopiaTabela(QLatin1String(t)))
            return false;
    return true;
}

bool TClaAtuBase::CopiaTabela(const QString& tabela)
{
    // An absent or empty work table counts as copied: its month was already cleared, and there is
    // nothing to insert.
    if (!FTemp.TableExists(tabela))
        return true;
    const int n = FTemp.GetQtdRecord(tabela);
    if (n == 0)
        return true;

    // The informant table's indexes stay off for the bulk insert and are switched on again by
    // Religa below, whether the copy succeeded or failed.
    TIndicesDesligados indices(FPri, tabela);
    TClaStru stru;
    stru.SetEstruTo(tabela);
    QStringList colunas;
    // The column names come from the table's structure, so the SELECT and the INSERT list the same
    // columns in the same order and parameter i always takes field i.
    for (const TRecStru& c : stru.Data())
        colunas << c.Nome;

    bool ok = true;
    {
        TFBCursor origem(FTemp.GetConnection());
        origem.Open(QStringLiteral("SELECT ") + colunas.join(u',') + QStringLiteral(" FROM ") + tabela);
        // the copy does not stop halfway: no Cancelar
        TClaGauge gauge(n, QStringLiteral("Tabela: ") + tabela, QString());
        gauge.SetVisibleButtonCancelar(false);
        TClaTransaction tra(FPri.GetConnection());
        TFBSQL& ins = tra.SQL();
        try {
            tra.StartTransaction();
            // For table T with columns A and B this builds INSERT INTO T( A,B) VALUES (:A,:B).
            ins.SetSQL(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral("( ") + colunas.join(u',')
                       + QStringLiteral(") VALUES (:") + colunas.join(QStringLiteral(",:")) + u')');
            ins.Prepare();
            int pendentes = 0;
            for (; !origem.Eof(); origem.Next()) {
                gauge.Atualiza(1);
                for (int i = 0; i < colunas.size(); ++i)
                    ins.Params()[i].SetValue(origem.Fields(i).Value());
                ins.Execute();
                // With Lote 30000 and 70000 rows, commits fall after rows 30000 and 60000, and the
                // last 10000 rows go in the commit after the loop. An error rolls back only the
                // open batch, so earlier batches stay in the table.
                if (++pendentes == Lote) {
                    tra.Commit();
                    tra.StartTransaction();
                    pendentes = 0;
                }
            }
            tra.Commit();
        } catch (const Exception& e) {
            tra.Rollback();
            ok = false;
            MsgErro(QStringLiteral("Erro ao gravar a tabela ") + tabela + QStringLiteral(" no banco de dados:\r") + e.Message()
                    + QStringLiteral("\r\rOs anexos do mês ficaram incompletos. Gere os anexos do mês novamente."));
        }
        origem.Close();
    }
    indices.Religa();
    if (StatusBar)
        StatusBar(QString());
    // Lets the interface repaint between tables, since the copy runs on the calling thread.
    Interacao().ProcessaMensagens();
    return ok;
}
