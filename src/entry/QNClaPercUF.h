#pragma once
// The percentages of a product by state of origin, national and imported: 27
// rows, one per state in the order of ArrayOfUF without "EX". Its text form
// is the one of the DETALHE columns (TB45, TB47, TBPRUF): items joined by
// "@", each "origin|state|percentage" (origin "0" national, "1" imported),
// the percentage as its shortest decimal text with a decimal comma; only
// percentages above 0 are written. The reader also takes the older forms:
// one item per line, and "state|percentage|origin" items (only the first
// character of the origin counts); "." or "," as decimal separator.
//
// The editor of the table is a window (ExecutaPercUF in forms/QNPercUF.h).

#include <QList>
#include <QString>
#include <QStringList>

namespace QNClaPercUF {
struct TRecPerc {
    QString UF;
    double PercNac = 0;
    double PercImp = 0;
};
}  // namespace QNClaPercUF

class TClaPercUF {
public:
    TClaPercUF() { Clear(); }

    // The 27 rows, every percentage 0.
    void Clear();
    // Sums over the 27 rows, in row order.
    double GetTotPercNac() const;
    double GetTotPercImp() const;
    QString GetString() const;
    // Every percentage 0, then the text read into the table.
    void SetArrayPerc(const QString& s);

    // The row of a state; nullptr for a code that has none ("EX" included).
    QNClaPercUF::TRecPerc* Linha(const QString& uf);

    QList<QNClaPercUF::TRecPerc> X;

private:
    QStringList FLista;
};

// The DETALHE text fits its column (1024 characters); otherwise false after
// a message that says so.
bool DetalheCabe(const QString& detalhe, int tamanho = 1024);
