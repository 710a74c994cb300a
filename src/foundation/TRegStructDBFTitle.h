#pragma once
// One field of an in-memory table together with its grid column. Constant
// arrays of it define the in-memory tables of the consult and selection forms
// and the columns of their grids.

#include <QString>

struct TRegStructDBFTitle {
    QString Nome;       // field name
    char Tipo = 'C';    // 'C' text, 'N' number, 'D' date, 'I' integer, 'B' text blob
    int Tamanho = 0;    // characters of a text field
    int Decimal = 0;    // places of a number
    int Width = 0;      // column width in pixels (0: the grid chooses)
    QString Title;      // column title
};
