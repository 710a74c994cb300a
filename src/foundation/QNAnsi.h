#pragma once
// The 8-bit text of every file and database column of the program:
// Windows-1252. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which name no
// character, read as U+0081... and write back to the same byte; a character
// the code page lacks is written as "?".

#include <QByteArray>
#include <QString>

class QIODevice;

QByteArray StrToAnsi(const QString& texto);
QString AnsiToStr(const QByteArray& bytes);

// True when everything the device gives until its end is valid UTF-8 holding
// at least one multi-byte sequence (a UTF-8 byte-order mark included): text
// saved as UTF-8, which read as Windows-1252 would garble every accented
// letter. Plain ASCII and real 8-bit text answer false. Reads in blocks and
// stops at the first byte that UTF-8 does not allow.
bool EhTextoUTF8(QIODevice& dispositivo);
