#pragma once
// Edit masks as the program's masked fields and reports use them: "mask;s;b",
// where the mask characters 0 9 # L l A a C c take one character of the value,
// "\" makes the next character a literal, "_" stands for a blank, > < ! only
// steer typing, and every other character is a literal; s = "0" says that the
// stored value holds none of the literals; b is the character shown for an
// empty position.

#include <QString>

// The value laid into the mask: with s = "0" the value's characters fill the
// mask positions from the left, literals are inserted where they stand and a
// position left without a character gets a blank; characters beyond the last
// position are kept at the end. Without s = "0" the value already carries its
// literals and is returned as it is.
QString FormatMaskText(const QString& mascara, const QString& valor);
