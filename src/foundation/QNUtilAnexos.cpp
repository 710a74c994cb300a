/*
 * Shared helpers for the annex code: the index of a state code, the first day of a month given as
 * text, and conversion of TBA10MQ1D.DETALHE items between TItemA10M and text joined by "|". Texto
 * writes the fields in the order Le reads them back. Itens applies Le to each entry that
 * StrToLista produces and keeps their order.
 */
#include "QNUtilAnexos.h"

#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"

#include <QDate>
#include <QStringList>

int IndiceUF(const QString& uf)
{
    // The whole ArrayOfUF is searched with exact, case-sensitive comparison, so a code placed
    // after the 27 states is found as well.
    for (size_t i = 0; i < ArrayOfUF.size(); ++i)
        if (uf == QLatin1String(ArrayOfUF[i]))
            return int(i);
    return -1;
}

TDateTime PrimeiroDiaMes(const QString& mesAno)
{
    // The first two characters are the month and the next four are the year; the day is always 1.
    return DateTimeFromQDate(QDate(mesAno.mid(2, 4).toInt(), mesAno.left(2).toInt(), 1));
}

QString TItemA10M::Texto(bool v2) const
{
    QStringList c {Tipo,
                   FloatToStrPonto(4, Prop),
                   UFOrigem,
                   FloatToStrPonto(4, PercUFOri),
                   FloatToStrPonto(3, Qtd),
                   FloatToStrPonto(4, AliqAdRem),
                   FloatToStrPonto(2, IcmsTotal),
                   UFDestino,
                   FloatToStrPonto(4, PropUFOri),
                   FloatToStrPonto(4, PropUFDes),
                   FloatToStrPonto(2, IDevUFOri),
                   FloatToStrPonto(2, IDevUFDes)};
    // The two second-layout fields go last, at indexes 12 and 13, where Le reads them.
    if (v2)
        c << FloatToStrPonto(4, PropCobUFOrigem) << FloatToStrPonto(2, ICMSAju);
    return c.join(u'|');
}

TItemA10M TItemA10M::Le(const QString& item)
{
    const QStringList c = item.split(u'|');
    // Indexes past the end of the split read as empty text, and n turns empty text into 0, so a
    // short item still fills every field.
    const auto t = [&c](int i) { return i < c.size() ? Trim(c[i]) : QString(); };
    const auto n = [&t](int i) { return StrToFloatDecimal(t(i)); };
    TItemA10M r;
    r.Tipo = t(0);
    r.Prop = n(1);
    r.UFOrigem = t(2);
    r.PercUFOri = n(3);
    r.Qtd = n(4);
    r.AliqAdRem = n(5);
    r.IcmsTotal = n(6);
    r.UFDestino = t(7);
    r.PropUFOri = n(8);
    r.PropUFDes = n(9);
    r.IDevUFOri = n(10);
    r.IDevUFDes = n(11);
    r.PropCobUFOrigem = n(12);
    r.ICMSAju = n(13);
    return r;
}

std::vector<TItemA10M> TItemA10M::Itens(const QString& detalhe)
{
    QStringList lista;
    StrToLista(detalhe, lista);
    std::vector<TItemA10M> itens;
    for (const QString& item : lista)
        itens.push_back(Le(item));
    return itens;
}
