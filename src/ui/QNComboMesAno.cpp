/*
 * Fills a month combo from the distinct periods stored in the informant database.
 */
#include "QNComboMesAno.h"

#include "QNClaCon.h"
#include "QNSysUtils.h"

#include <QComboBox>

#include <algorithm>

void PreencheComboMesAno(QComboBox* combo)
{
    TFBQuery& q = ClaCon->FPri->Query();
    q.Close();
    q.Open(QStringLiteral("SELECT DISTINCT MESANO FROM TBHEADER"));
    // yyyymm orders the periods
    QStringList periodos;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString m = Trim(q.FieldByName(QStringLiteral("MESANO")).AsString());
        // MESANO is read as month then year, so "032021" becomes "202103" here and is shown again
        // as "03/2021".
        periodos << m.mid(2, 4) + m.left(2);
    }
    q.Close();
    std::sort(periodos.begin(), periodos.end(), std::greater<>());
    for (const QString& p : periodos)
        combo->addItem(p.mid(4, 2) + u'/' + p.left(4));
    combo->setCurrentIndex(0);
}
