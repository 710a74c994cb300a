#pragma once
// Fixed-width report lines laid out as data: a line is a list of values, each
// at its 1-based column, placed left to right by InsereNaColuna (a shorter
// line is padded with blanks up to the column; a longer one takes the value
// in at the column and the rest moves right, nothing is cut).
//
//     const TLayoutLinha linha1 = {
//         ColunaMesAno(1, "MESANOAPU"), ColunaCampo(10, "NUMNF"),
//         ColunaMascara(48, "CNPJ", MascaraCNPJ), ColunaValor(18, "QTD", MascaraQtd),
//     };
//     r.LinePrint(MontaLinha(linha1, qry));

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

inline const QString MascaraCNPJ = QStringLiteral("99.999.999/9999-99;0");
inline const QString MascaraQtd = QStringLiteral("###,###,###,##0.000");
inline const QString MascaraValor = QStringLiteral("###,###,###,##0.00");

// One value of a line and the column where it starts.
struct TColunaLinha {
    int Coluna = 1;
    std::function<QString(const TDataSet&)> Texto;
};

using TLayoutLinha = QList<TColunaLinha>;

// The line of a row: inicio, then the values in list order, each at its column.
QString MontaLinha(const TLayoutLinha& layout, const TDataSet& registro, const QString& inicio = {});

// A fixed text.
TColunaLinha ColunaTexto(int coluna, const QString& texto);
// The field as stored.
TColunaLinha ColunaCampo(int coluna, const QString& campo);
// The field trimmed of blanks at both ends.
TColunaLinha ColunaCampoTrim(int coluna, const QString& campo);
// The field's number through FormataValor (right-aligned to the mask's length).
TColunaLinha ColunaValor(int coluna, const QString& campo, const QString& mascara);
// The field's text laid into an edit mask (FormatMaskText).
TColunaLinha ColunaMascara(int coluna, const QString& campo, const QString& mascara);
// A date field as dd/mm/yyyy.
TColunaLinha ColunaData(int coluna, const QString& campo);
// A stored period mmyyyy as mm/yyyy.
TColunaLinha ColunaMesAno(int coluna, const QString& campo);
// Any text computed from the row.
TColunaLinha ColunaCalculo(int coluna, std::function<QString(const TDataSet&)> texto);

// mmyyyy as mm/yyyy.
QString MesAnoComBarra(const QString& mesAno);
