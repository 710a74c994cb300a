#include "QNExcluiAnexos.h"

#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TClaApiFDB.h"

const QStringList& TabelasExclusaoAnexos()
{
    static const QStringList tabelas = {
        QStringLiteral("TBHEADER"),  QStringLiteral("TBA1Q1"),    QStringLiteral("TBA1Q2"),
        QStringLiteral("TBA1Q3H"),   QStringLiteral("TBA1Q3D"),   QStringLiteral("TBA1Q4"),
        QStringLiteral("TBA2Q2H"),   QStringLiteral("TBA2Q2D"),   QStringLiteral("TBA2OPECLI"),
        QStringLiteral("TBA3Q23"),   QStringLiteral("TBA3Q4"),    QStringLiteral("TBA3Q5"),
        QStringLiteral("TBA4Q2H"),   QStringLiteral("TBA4Q2D"),   QStringLiteral("TBA5Q23"),
        QStringLiteral("TBA5Q4"),    QStringLiteral("TBA5Q5"),    QStringLiteral("TBA8Q1"),
        QStringLiteral("TBA8Q2"),    QStringLiteral("TBA8Q3"),    QStringLiteral("TBA8Q4H"),
        QStringLiteral("TBA8Q4D"),   QStringLiteral("TBA8Q6"),    QStringLiteral("TBA9Q1"),
        QStringLiteral("TBA9Q2"),    QStringLiteral("TBA9Q3H"),   QStringLiteral("TBA9Q3D"),
        QStringLiteral("TBA9Q4"),    QStringLiteral("TBA10Q1H"),  QStringLiteral("TBA10Q1D"),
        QStringLiteral("TBA11Q12"),  QStringLiteral("TBA11Q3"),   QStringLiteral("TBA11Q4"),
        QStringLiteral("TBA9AQ1"),   QStringLiteral("TBA9AQ2"),   QStringLiteral("TBA9AQ3H"),
        QStringLiteral("TBA9AQ3D"),  QStringLiteral("TBA9AQ4"),   QStringLiteral("TBA10AQ1H"),
        QStringLiteral("TBA10AQ1D"), QStringLiteral("TBA11AQ1"),  QStringLiteral("TBA11AQ2"),
        QStringLiteral("TBA11AQ3"),
    };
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
            if (mesAno.isEmpty())
                sql.SetSQL(QStringLiteral("DELETE FROM ") + tabela);
            else {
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
