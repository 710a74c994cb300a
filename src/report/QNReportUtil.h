#pragma once
// The report command file as both renderers read it: command numbers, the
// font description of "/SETFONT", the file's lines, and the PDF work file.

#include "QNVar.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <functional>

// Number of each command word; TextoRel is an ordinary text line.
enum TComandoRel : int {
    cmdOrientation = 0,
    cmdTopMargin = 1,
    cmdLeftMargin = 2,
    cmdBottomMargin = 3,
    cmdRightMargin = 4,
    cmdSetFont = 5,
    cmdTitle = 6,
    cmdHeaderClear = 7,
    cmdHeaderAdd = 8,
    cmdPreHeaderClear = 9,
    cmdPreHeaderAdd = 10,
    cmdNewPage = 11,
    cmdSetFontNormal = 12,
    cmdSetFontStyleNegrito = 13,
    cmdSetFontStyleNormal = 14,
    cmdTextoRel = 15
};

// Classifies one line: the command number and its argument (the text after
// the blank that follows the word), or 15 and the whole line.
int GetComandoRel(const QString& linha, QString& argumento);

// Font styles as a set.
using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// A colour as the platform writes it: 0x00BBGGRR.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// "clBlack" for a named colour, otherwise "$" and eight hexadecimal digits.
QString ColorToString(TColor cor);
// A colour name (any case) or an integer ("$" hexadecimal or decimal);
// EConvertError otherwise.
TColor StringToColor(const QString& texto);
QColor CorQt(TColor cor);

// "[]", "[fsBold]", "[fsItalic]", "[fsUnderline]" or "[fsStrikeOut]" for no or
// one style; empty text for more than one.
QString FontStyleToStr(TFontStyles estilo);
// The inverse for those five texts; any other text gives no style.
TFontStyles StrToFontStyle(const QString& texto);

// The font of a text line.
struct TFonteRel {
    QString Name = QStringLiteral("Courier New");
    TFontStyles Style = 0;
    int Size = 9;
    TColor Color = clBlack;

    TFonteRel() = default;
    TFonteRel(const QString& nome, int tamanho, TFontStyles estilo = 0)
        : Name(nome), Style(estilo), Size(tamanho)
    {
    }
    bool Negrito() const { return Style & fsBold; }
    void SetNegrito(bool negrito) { Style = negrito ? (Style | fsBold) : (Style & ~fsBold); }
    // The Qt font at its size in points. "Courier New" is served by a font
    // of the same metrics when the system has none of that name.
    QFont ParaQFont() const;
    bool operator==(const TFonteRel&) const = default;
};

// Applies a "/SETFONT" argument: items separated by ";", each "Key value".
// A "Size" or "Color" that is not valid raises EConvertError.
void SetFonteRel(const QString& definicao, TFonteRel& fonte);

// Registers the font substitutions the reports rely on (once).
void PreparaFontesRel();

// Reads the command file line by line (8-bit Windows-1252, CR LF or LF).
class TLeitorRel {
public:
    // EInOutError when the file cannot be opened.
    explicit TLeitorRel(const QString& arquivo);
    bool LeLinha(QString& linha);

private:
    QFile FArquivo;
};

// Number of lines of a text file; 0 when it cannot be read.
qint64 ContaLinhasArquivo(const QString& arquivo);

// Name of the PDF work file: Temp + "QNRelPDF.pdf".
QString GetArquivoRelPDF();
// True when the PDF work file is absent or could be deleted; otherwise tells
// the user that another program holds it and answers false.
bool ApagaRelPDF();

// Now, for the page footers; tests fix the clock.
TDateTime AgoraRel();
std::function<TDateTime()> DefineRelogioRel(std::function<TDateTime()> relogio);

// "QUARN CTB Versão 1.0.0.1   dd/mm/yyyy   hh:nn:ss" for a page footer.
QString RodapeRel();
