#pragma once
// Reader of Rich Text Format into a text document: paragraphs and their
// alignment and indents, bold, italics, underline, strike-out, font, size and
// colour, tabs, line breaks, code-page escapes and Unicode characters. Tables
// read as one paragraph per row with tab-separated cells; pictures, objects,
// fields' instructions and the other destinations are skipped.

#include <QByteArray>

class QTextDocument;

class TLeitorRTF {
public:
    // Replaces the document's contents. A text that does not start as RTF
    // is shown as plain Windows-1252 text; answers whether it was RTF.
    static bool Carrega(const QByteArray& rtf, QTextDocument& documento);
};
