/*
 * Builds the list of annex tables to empty and deletes their rows for one month, or every row when
 * no month is given, inside a single Firebird transaction.
 */
#include "QNExcluiAnexos.h"

#include "QNCatalogoAnexos.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

const QStringList& TabelasExclusaoAnexos()
{
    // Built once, on the first call, from the catalogue tables that TabelasDosAnexos selects by
    // the Excluido flag; later calls return the same list.
    static const QStringList tabelas = [] {
        QStringList r;
        for (const char* t : TabelasDosAnexos<&TAnexoCatalogo::Excluido>())
            r << QLatin1String(t);
        return r;
    }();
    return tabelas;
}

bool ExcluiAnexos(TClaApiFDB& banco, const QString& mesAno)
{
    TFBTransacao tra(banco.GetConnection());
    TFBSQL sql(banco.GetConnection());
    sql.SetTransaction(&tra);
    try {
        tra.StartTransaction();
        for (const QString& tabela : TabelasExclusaoAnexos()) {
            // An empty month drops the WHERE clause, so every row of the table goes.
            if (mesAno.isEmpty())
                sql.SetSQL(QStringLiteral("DELETE FROM ") + tabela);
            else {
                // The statement is set before its parameter, because the parameter exists only
                // after the SQL text that names it has been set.
                sql.SetSQL(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE MESANO = :MESANO"));
                sql.ParamByName(QStringLiteral("MESANO")).SetAsString(mesAno);
            }
            sql.Execute();
        }
        tra.Commit();
    } catch (const Exception& e) {
        tra.Rollback();
        MsgErro(QStringLiteral("Erro DSQL: \r") + sql.SQL() + u'\r' + e.Message() +
                QStringLiteral("\r\rNenhum anexo foi excluído."));
        return false;
    }
    return true;
}
