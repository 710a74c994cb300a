#pragma once
// Reader of delimited text lines: splits a line into fields and hands them out
// as trimmed text, integers, numbers or dates. Fed line by line from an 8-bit
// (Windows-1252) text file, or one string at a time.

#include "QNVar.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TClaParser {
public:
    TClaParser();
    ~TClaParser();
    TClaParser(const TClaParser&) = delete;
    TClaParser& operator=(const TClaParser&) = delete;

    // Opens the file for reading; EInOutError when it cannot be opened.
    void ResetFile(const QString& ftxt, QChar ValueSeparator);
    // Splits the next line that is neither empty nor a ";" comment (lines are
    // trimmed first); false at the end of the file, the fields then unchanged.
    bool GetNextLine();
    void CloseFile();
    // Splits s; fields reading "NULL" in any case become empty.
    void ParseString(const QString& s, QChar ValueSeparator);

    int Count() const { return int(FPartes.size()); }
    // Field i trimmed, "%XX" escapes decoded; empty when i is out of range.
    QString GetString(int i) const;
    // Field i as written (blanks in front allowed); 0 when out of range.
    // EConvertError when it is no integer.
    int GetInteger(int i) const;
    // Field i with "." or "," as decimal separator; 0 when out of range or
    // empty. EConvertError when it is no number.
    double GetDouble(int i) const;
    // Field i as YYYYMMDD or DD/MM/YYYY (quotes dropped); 01/01/1900 for fewer
    // than 8 characters; 0 for any other text or when out of range.
    // EConvertError when 8 or 10 characters form no date.
    TDateTime GetDate(int i) const;

    const QStringList& Fields() const;
    // Field i as it stands in the line, until the next line; i in range.
    QStringView Parte(int i) const
    {
        return QStringView(FsLinha).sliced(FPartes[size_t(i)].first, FPartes[size_t(i)].second);
    }
    const QString& Linha() const { return FsLinha; }
    // The number of that line in the file, counted from 1 (0 before the first).
    int NumLinha() const { return FNumLinha; }

private:
    void Divide(const QString& linha);
    bool Valido(int i) const { return i >= 0 && i < Count(); }
    // Where each field lies in FsLinha (start, length); the texts are built
    // only when asked for.
    std::vector<std::pair<qsizetype, qsizetype>> FPartes;
    mutable QStringList FFields;
    mutable bool FFieldsProntos = false;
    QChar FValueSeparator = u',';
    QString FsLinha;
    int FNumLinha = 0;
    std::unique_ptr<QFile> FFin;
};
