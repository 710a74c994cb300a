#include "QNClaGetPercUF.h"

#include "QNString.h"
#include "QNSysUtils.h"

#include <QStringList>

bool TClaGetPercUF::Execute(const QString& s)
{
    X.clear();
    QStringList itens;
    StrToLista(Trim(s), itens);
    for (const QString& item : itens) {
        if (item.isEmpty())
            continue;
        const QStringList c = item.split(u'|');
        auto campo = [&c](int i) { return i < c.size() ? c[i] : QString(); };
        // either decimal mark; a percent that is no number counts as 0
        // rather than stopping the run
        double perc = 0;
        TryStrToFloat(campo(2).replace(u',', u'.'), perc, u'.');
        X.append({campo(0), campo(1), perc});
    }
    return !X.isEmpty();
}
