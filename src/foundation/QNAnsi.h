#pragma once
// The 8-bit text of every file and database column of the program:
// Windows-1252. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which name no
// character, read as U+0081... and write back to the same byte; a character
// the code page lacks is written as "?".

#include <QByteArray>
#include <QString>

QByteArray StrToAnsi(const QString& texto);
QString AnsiToStr(const QByteArray& bytes);
