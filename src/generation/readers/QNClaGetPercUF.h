#pragma once
// The reader of a list of percentages by state of origin (the DETALHE
// columns of TB45, TB47, TBPRUF and TBA8MQ3D): items "origin|state|percent",
// origin "0" national and "1" imported, the percent with "." or ",".

#include <QList>
#include <QString>

struct TRecPerc {
    QString OrigemPR;
    QString UFOrig;
    double Perc = 0;
};

class TClaGetPercUF {
public:
    // Empties X and reads the items of the trimmed text (at "@", or one per
    // line when there is none), each split at "|"; fields are not trimmed.
    // An empty item is skipped; missing fields read as empty, a percent that
    // is empty or no number as 0. True when an item was read.
    bool Execute(const QString& s);
    QList<TRecPerc> X;
};
