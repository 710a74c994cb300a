/*
 * Builds fixed-width report lines from a layout. Each TColunaLinha pairs a 1-based column with a
 * function that turns the current row into text. MontaLinha runs these functions in list order and
 * lets InsereNaColuna place each value into the growing line. The Coluna* helpers capture field
 * names and masks by value in their lambdas, so one layout can be defined once and reused for
 * every row.
 */
#include "QNReportLinha.h"

#include "QNMaskUtils.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "TDataSet.h"

QString MontaLinha(const TLayoutLinha& layout, const TDataSet& registro, const QString& inicio)
{
    QString linha = inicio;
    // Order matters: a value placed at a lower column than an earlier one goes in at that column
    // and pushes what follows to the right.
    for (const TColunaLinha& c : layout)
        InsereNaColuna(linha, uint16_t(c.Coluna), c.Texto(registro));
    return linha;
}

TColunaLinha ColunaTexto(int coluna, const QString& texto)
{
    return {coluna, [texto](const TDataSet&) { return texto; }};
}

TColunaLinha ColunaCampo(int coluna, const QString& campo)
{
    return {coluna, [campo](const TDataSet& r) { return r.FieldByName(campo).AsString(); }};
}

TColunaLinha ColunaCampoTrim(int coluna, const QString& campo)
{
    return {coluna, [campo](const TDataSet& r) { return Trim(r.FieldByName(campo).AsString()); }};
}

TColunaLinha ColunaValor(int coluna, const QString& campo, const QString& mascara)
{
    return {coluna, [campo, mascara](const TDataSet& r) { return FormataValor(mascara, r.FieldByName(campo).AsFloat()); }};
}

TColunaLinha ColunaMascara(int coluna, const QString& campo, const QString& mascara)
{
    return {coluna,
            [campo, mascara](const TDataSet& r) { return FormatMaskText(mascara, r.FieldByName(campo).AsString()); }};
}

TColunaLinha ColunaData(int coluna, const QString& campo)
{
    return {coluna, [campo](const TDataSet& r) {
                const QDate d = r.FieldByName(campo).AsDate();
                // An invalid date yields an empty text, which leaves the column blank.
                return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            }};
}

TColunaLinha ColunaMesAno(int coluna, const QString& campo)
{
    return {coluna, [campo](const TDataSet& r) { return MesAnoComBarra(r.FieldByName(campo).AsString()); }};
}

TColunaLinha ColunaCalculo(int coluna, std::function<QString(const TDataSet&)> texto)
{
    return {coluna, std::move(texto)};
}

// Takes the first two characters, a slash, then the next four; an empty input gives just "/".
QString MesAnoComBarra(const QString& mesAno) { return mesAno.left(2) + u'/' + mesAno.mid(2, 4); }
