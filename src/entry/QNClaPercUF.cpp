/*
 * Holds one row per state and converts between that table and the DETALHE text. SetArrayPerc
 * parses the text, GetString formats it, and Linha finds the row an item updates. The rows come
 * only from Clear, so parsing sets the percentages of existing states and never adds a row.
 */
#include "QNClaPercUF.h"

#include "QNMsg.h"
#include "QNNumeric.h"
#include "QNSysUtils.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"
#include "TValor.h"

#include <QRegularExpression>

using QNClaPercUF::TRecPerc;

void TClaPercUF::Clear()
{
    X.clear();
    // QtdUF - 1 rows: the last entry of ArrayOfUF gets no row.
    for (int i = 0; i < QtdUF - 1; ++i)
        X.append({QString::fromLatin1(ArrayOfUF[std::size_t(i)]), 0, 0});
}

double TClaPercUF::GetTotPercNac() const
{
    double total = 0;
    for (const TRecPerc& r : X)
        total += r.PercNac;
    return total;
}

double TClaPercUF::GetTotPercImp() const
{
    double total = 0;
    for (const TRecPerc& r : X)
        total += r.PercImp;
    return total;
}

QString TClaPercUF::GetString() const
{
    QStringList itens;
    for (const TRecPerc& r : X) {
        if (r.PercNac > 0)
            itens << QStringLiteral("0|") + r.UF + u'|' + RealParaTexto(r.PercNac, u',');
        // A state with both percentages above 0 gives two items, national first; for example SP
        // with PercNac 12.5 gives "0|SP|12,5".
        if (r.PercImp > 0)
            itens << QStringLiteral("1|") + r.UF + u'|' + RealParaTexto(r.PercImp, u',');
    }
    return itens.join(u'@');
}

TRecPerc* TClaPercUF::Linha(const QString& uf)
{
    for (TRecPerc& r : X)
        if (r.UF == uf)
            return &r;
    return nullptr;
}

void TClaPercUF::SetArrayPerc(const QString& s)
{
    for (TRecPerc& r : X)
        r.PercNac = r.PercImp = 0;
    // Any "@" selects the current form; otherwise each line is an item, whatever its line ending.
    FLista = s.contains(u'@') ? s.split(u'@') : s.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // An unreadable percentage counts as 0 instead of ending the parse.
    const auto numero = [](const QString& t) {
        try {
            return StrToFloatDecimal(t);
        } catch (const Exception&) {
            return 0.0;
        }
    };
    for (const QString& item : FLista) {
        QStringList campos = item.split(u'|');
        for (QString& c : campos) {
            c = Trim(c);
            // A NULL field counts as empty, like a missing one.
            if (c.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                c.clear();
        }
        const QString f1 = campos.value(0), f2 = campos.value(1), f3 = campos.value(2);
        QString origem, uf;
        double perc = 0;
        // For example, "1|SP|12,5" and the older "SP|12,5|1" both set the imported percentage of
        // SP to 12.5.
        if (f1 == QLatin1String("0") || f1 == QLatin1String("1")) {
            if (IsUF(f2)) {
                origem = f1;
                uf = f2.toUpper();
                perc = numero(f3);
            }
        } else if (IsUF(f1)) {
            origem = f3.left(1);
            uf = f1.toUpper();
            perc = numero(f2);
        }
        if (origem.isEmpty() || uf.isEmpty())
            continue;
        // A later item for the same state and origin overwrites an earlier one. In the older form,
        // any origin other than "0" counts as imported.
        if (TRecPerc* r = Linha(uf))
            (origem == QLatin1String("0") ? r->PercNac : r->PercImp) = perc;
    }
}

bool DetalheCabe(const QString& detalhe, int tamanho)
{
    if (detalhe.size() <= tamanho)
        return true;
    MsgErro(QStringLiteral("Os percentuais por UF ocupam ") + QString::number(detalhe.size())
            + QStringLiteral(" caracteres e o campo comporta ") + QString::number(tamanho)
            + QStringLiteral(". Digite os percentuais com menos casas decimais."));
    return false;
}
