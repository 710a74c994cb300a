/*
 * Builds key-based SELECT, UPDATE, INSERT and DELETE statements from lists of column names and
 * values, binding every value as a parameter. Condicao prefixes key parameters with K_ so they
 * cannot clash with the V_ parameters of the values in the same UPDATE. GravaPorChave tries an
 * update first and inserts only when nothing matched, all in its own transaction. EmUmaTransacao
 * gives callers a command on a new transaction and turns an engine error into a rollback and a
 * message.
 */
#include "QNGravaChave.h"

#include "TClaApiFDB.h"
#include "QNSysUtils.h"
#include "TFBQuery.h"

namespace {

// "A = :K_A AND B = :K_B", the key's values named K_ in params.
QString Condicao(const TListaParams& chave, TListaParams& params)
{
    QStringList partes;
    for (const auto& [coluna, valor] : chave) {
        partes << coluna + QStringLiteral(" = :K_") + coluna;
        params.append({QStringLiteral("K_") + coluna, valor});
    }
    return partes.join(QStringLiteral(" AND "));
}

}  // namespace

bool LeChave(TFBQuery& q, const QString& tabela, const TListaParams& chave)
{
    TListaParams params;
    const QString condicao = Condicao(chave, params);
    q.Open(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ") + condicao, params);
    // The caller's query is left open on the result, so its fields can be read right after a true
    // answer.
    return !q.IsEmpty();
}

bool GravaPorChave(TClaApiFDB& banco, const QString& tabela, const TListaParams& chave,
                   const TListaParams& valores, const TListaParams& soNaInclusao)
{
    TFBConexao* conexao = banco.GetConnection();
    TFBTransacao tra(conexao);
    TFBSQL cmd(conexao);
    cmd.SetTransaction(&tra);
    tra.StartTransaction();

    TListaParams params;
    QStringList sets;
    for (const auto& [coluna, valor] : valores) {
        sets << coluna + QStringLiteral(" = :V_") + coluna;
        params.append({QStringLiteral("V_") + coluna, valor});
    }
    const QString condicao = Condicao(chave, params);
    bool atualizou = false;
    // With no values to set there is nothing to update, so whether the row exists is found by
    // reading it inside the same transaction.
    if (!sets.isEmpty()) {
        cmd.Execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE ") + condicao,
                    params);
        // Every row matching the key is updated, and any count above zero counts as an update.
        atualizou = cmd.RowsAffected() > 0;
    } else {
        TFBQuery q(conexao);
        q.SetTransaction(&tra);
        atualizou = LeChave(q, tabela, chave);
        q.Close();
    }
    // The insert names each parameter after its column, in the order key, values, insert-only. For
    // example, key PRODUTO and value QTD give "(PRODUTO, QTD) VALUES (:PRODUTO, :QTD)".
    if (!atualizou) {
        QStringList colunas, marcas;
        TListaParams inclusao;
        for (const TListaParams* lista : {&chave, &valores, &soNaInclusao})
            for (const auto& [coluna, valor] : *lista) {
                colunas << coluna;
                marcas << u':' + coluna;
                inclusao.append({coluna, valor});
            }
        cmd.Execute(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')',
                    inclusao);
    }
    // An exception from either statement leaves before this commit.
    tra.Commit();
    return atualizou;
}

qint64 ApagaPorChave(TClaApiFDB& banco, const QString& tabela, const TListaParams& chave)
{
    TListaParams params;
    const QString condicao = Condicao(chave, params);
    TFBSQL cmd(banco.GetConnection());
    cmd.Execute(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + condicao, params);
    // Zero when no row matched the key.
    return cmd.RowsAffected();
}

bool EmUmaTransacao(TClaApiFDB& banco, const std::function<void(TFBSQL& cmd)>& passos)
{
    TFBConexao* conexao = banco.GetConnection();
    TFBTransacao tra(conexao);
    TFBSQL cmd(conexao);
    cmd.SetTransaction(&tra);
    try {
        tra.StartTransaction();
        passos(cmd);
        tra.Commit();
    } catch (const Exception& e) {
        // The text of the statement that failed is kept for the error message.
        const QString sql = cmd.SQL();
        // Rolls back only while the transaction is active, so an error thrown by StartTransaction
        // itself does not trigger a rollback.
        if (tra.Active())
            tra.Rollback();
        MsgErroDSQL(e, sql, &cmd);
        return false;
    }
    return true;
}
