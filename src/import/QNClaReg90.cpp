/*
 * Collects the line counts declared in record 90. Valida walks the type/count pairs from position
 * 3 on and passes each pair to SomaTotal. SomaTotal adds the count to that type's field, found
 * through Total, or sets FTotal for any other numeric type. Declarado reads the results back.
 */
#include "QNClaReg90.h"

#include "QNClaVal.h"
#include "QNString.h"
#include "QNValida.h"

namespace {

// Declared counts beyond this are no line counts.
constexpr qint64 MaiorContagem = 2147483647;

} // namespace

TclaReg90::TclaReg90(TImpVar& imp) : TClaReg(imp, QStringLiteral("90")) { Clear(); }

void TclaReg90::Clear()
{
    TClaReg::Clear();
    FCNPJ.clear();
    for (qint64* t : {&FTot10, &FTot20, &FTot40, &FTot41, &FTot42, &FTot45, &FTot46, &FTot47, &FTot48, &FTot60,
                      &FTot62, &FTot70, &FTot80, &FTot90, &FTotal})
        *t = 0;
}

// The two arrays are parallel: the nth type text selects the nth total, and any other text gives
// nullptr.
qint64* TclaReg90::Total(const QString& tipo)
{
    static const char* const tipos[] = {"10", "20", "40", "41", "42", "45", "46",
                                        "47", "48", "60", "62", "70", "80", "90"};
    qint64* const totais[] = {&FTot10, &FTot20, &FTot40, &FTot41, &FTot42, &FTot45, &FTot46,
                              &FTot47, &FTot48, &FTot60, &FTot62, &FTot70, &FTot80, &FTot90};
    for (size_t i = 0; i < std::size(tipos); ++i)
        if (tipo == QLatin1String(tipos[i]))
            return totais[i];
    return nullptr;
}

qint64 TclaReg90::Declarado(const QString& tipo) const
{
    qint64* t = const_cast<TclaReg90*>(this)->Total(tipo);
    return t ? *t : FTotal;
}

void TclaReg90::SomaTotal(const QString& tipo, const QString& qtd)
{
    const QString texto = Trim(qtd);
    qint64 n = 0;
    if (!texto.isEmpty()) {
        bool ok = false;
        n = texto.toLongLong(&ok);
        // A non-number or an overlarge count is reported at FPosQtd and adds nothing.
        if (!ok || n > MaiorContagem) {
            Val().PrintErro(TClaVal::Pos(FPosQtd), qtd, QStringLiteral("Conteúdo inválido."));
            return;
        }
    }
    if (qint64* t = Total(tipo))
        *t += n;
    else
        FTotal = n;
}

void TclaReg90::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    FCNPJ = Campo(2);
    v.Obrig(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ/MF requerido "));
    if (!ValidaCNPJ(FCNPJ))
        v.PrintErro(QStringLiteral("02"), FCNPJ, QStringLiteral("CNPJ Inválido"));
    // There are nineteen pairs, from positions 3 and 4 up to 39 and 40; a pair whose type is not
    // numeric is skipped.
    for (int p = 3; p <= 39; p += 2) {
        const QString tipo = Campo(p);
        const QString qtd = Campo(p + 1);
        if (!IsNumerico(tipo))
            continue;
        if (IsNumerico(qtd)) {
            FPosQtd = p + 1;
            SomaTotal(tipo, qtd);
        } else if (qtd.isEmpty()) {
            FPosQtd = p;
            SomaTotal(QStringLiteral("90"), tipo);
        }
    }
}
