#pragma once
// One field of an in-memory table and of the grid column that shows it.
// Constant arrays of it describe the tables of the consult and selection
// forms (CriaVirtualTable) and their grid columns.

#include <QString>

struct TRegStructDBFTitle {
    QString Nome;
    QString Tipo;      // "C" text, "N" floating-point, "I" integer, "D" date, "B" blob
    int Tamanho = 0;   // characters of a "C" field
    int Decimal = 0;   // for the grid: decimal places shown
    int Width = 0;     // for the grid: column width (0 = default)
    QString Title;     // for the grid: column title
};
