/*
 * Thin wrappers that run a statement or open a query on a database connection with the given
 * parameters, and turn the result into text for assertions.
 */
#include "TesteSQL.h"

#include "TClaApiFDB.h"
#include "TFBQuery.h"

void ExecutaSQL(TClaApiFDB& db, const QString& sql, const TListaParams& valores)
{
    TFBSQL cmd(db.GetConnection());
    cmd.Execute(sql, valores);
}

QStringList LinhasSQL(TClaApiFDB& db, const QString& select, const TListaParams& valores)
{
    // The TClaApiFDB overload only forwards its connection.
    return LinhasSQL(db.GetConnection(), select, valores);
}

QStringList LinhasSQL(TFBConexao* conexao, const QString& select, const TListaParams& valores)
{
    TFBQuery q(conexao);
    q.Open(select, valores);
    QStringList linhas;
    // Each row becomes one string of its fields' AsString values joined by '|'; a query with no
    // rows gives an empty list.
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList campos;
        for (int i = 0; i < q.FieldCount(); ++i)
            campos << q.Fields(i).AsString();
        linhas << campos.join(u'|');
    }
    return linhas;
}

QString PlanoSQL(TFBConexao* conexao, const QString& select)
{
    TFBSQL cmd(conexao);
    cmd.SetSQL(select);
    return cmd.Plan();
}
