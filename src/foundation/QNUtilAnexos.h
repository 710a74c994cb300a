#pragma once
// What the annex generators and the views of their annexes share: the index
// of a state, the first day of a month, and the item of annex X-M's
// TBA10MQ1D.DETALHE.

#include "QNVar.h"

#include <QString>

#include <vector>

// The index of a state in ArrayOfUF; -1 when it is not there.
int IndiceUF(const QString& uf);
// The first day of a month (mmyyyy), for the dated reference lookups.
TDateTime PrimeiroDiaMes(const QString& mesAno);

// One item of a TBA10MQ1D.DETALHE.
struct TItemA10M {
    QString Tipo;  // "P", "N" or "I"
    double Prop = 0;
    QString UFOrigem;
    double PercUFOri = 0, Qtd = 0, AliqAdRem = 0, IcmsTotal = 0;
    QString UFDestino;
    double PropUFOri = 0, PropUFDes = 0, IDevUFOri = 0, IDevUFDes = 0;
    double PropCobUFOrigem = 0, ICMSAju = 0;  // second layout only

    // The fields joined by "|": 12, or 14 in the second layout; numbers with
    // a point and their fixed decimals.
    QString Texto(bool v2) const;
    // An item read back: fields trimmed, numbers with "." or ","; the fields
    // an item lacks (a first-layout item read for the second) are empty and
    // 0. EConvertError when a number field holds no number.
    static TItemA10M Le(const QString& item);
    // The items of a DETALHE text.
    static std::vector<TItemA10M> Itens(const QString& detalhe);
};
