/*
 * Splits a list string into items, each made of fields separated by '|', and stores them in X as
 * two texts and a number; a missing field reads as an empty string, and the result is true when at
 * least one item was read.
 */
#include "QNClaGetPercUF.h"

#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"

#include <QStringList>

bool TClaGetPercUF::Execute(const QString& s)
{
    X.clear();
    QStringList itens;
    StrToLista(Trim(s), itens);
    for (const QString& item : itens) {
        const QStringList c = item.split(u'|');
        auto campo = [&c](int i) { return i < c.size() ? Trim(c[i]) : QString(); };
        X.append({campo(0), campo(1), StrToFloatDecimal(campo(2))});
    }
    return !X.isEmpty();
}
