/*
 * Opens the query on the connection and collects each row, walked from First to Eof, as its
 * fields' text joined by "|".
 */
#include "ConsultaTeste.h"

#include "TFBQuery.h"

QStringList LinhasConsulta(TFBConexao* conexao, const QString& select, const TListaParams& valores)
{
    TFBQuery q(conexao);
    q.Open(select, valores);
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList campos;
        for (int i = 0; i < q.FieldCount(); ++i)
            campos << q.Fields(i).AsString();
        linhas << campos.join(u'|');
    }
    return linhas;
}
