/*
 * Turns RTF bytes into a formatted QTextDocument in one forward pass. TLeitor pushes its TEstado
 * at each opening brace and pops it at each closing one, so formatting and the current destination
 * belong to groups. Control words change that state, fill the font and colour tables, or emit
 * characters and paragraph breaks. Text sharing one character format builds up in FTexto and is
 * inserted as a single run. Carrega clears the document and runs the reader, or loads the bytes as
 * plain text when they do not open as RTF.
 */
#include "QNLeitorRTF.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>
#include <memory>

namespace {

// Where the bytes of the current group go: document text, nowhere, the font table or the colour
// table.
enum class TDestino { Texto, Ignora, Fontes, Cores };

struct TEstado {
    TDestino Destino = TDestino::Texto;
    // characters
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    bool Riscado = false;
    bool Oculto = false;
    // Half-points: the default 24 is 12 pt, and \fs28 gives 14 pt.
    int Tamanho = 24;  // half-points
    // Key into the font table; -1 matches no entry, so no family is set.
    int Fonte = -1;
    int Cor = 0;
    int UC = 1;  // characters that stand for a \u character
    // paragraph
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    int RecuoEsquerdo = 0;  // twips
    int RecuoDireito = 0;
    int RecuoPrimeira = 0;
    int EspacoAntes = 0;
    int EspacoDepois = 0;

    // \plain resets only the character fields, taking the font from \deff; the paragraph fields
    // and UC stay as they are.
    void ReiniciaCaracteres(int fontePadrao)
    {
        Negrito = Italico = Sublinhado = Riscado = Oculto = false;
        Tamanho = 24;
        Fonte = fontePadrao;
        Cor = 0;
    }
    void ReiniciaParagrafo()
    {
        Alinhamento = Qt::AlignLeft;
        RecuoEsquerdo = RecuoDireito = RecuoPrimeira = EspacoAntes = EspacoDepois = 0;
    }
};

// Destinations whose text is not part of the document.
const QSet<QByteArray>& DestinosIgnorados()
{
    // A group opening with one of these words is dropped whole, because nested groups inherit the
    // destination.
    static const QSet<QByteArray> d = {
        "stylesheet", "info",       "pict",      "header",        "headerl",    "headerr",      "headerf",
        "footer",     "footerl",    "footerr",   "footerf",       "object",     "fldinst",      "xmlnstbl",
        "listtable",  "listoverridetable",       "rsidtbl",       "generator",  "themedata",    "colorschememapping",
        "latentstyles", "datastore", "pgdsctbl", "revtbl",        "filetbl",    "bkmkstart",    "bkmkend",
        "nonshppict", "shpinst",    "ftnsep",    "ftnsepc",       "ftncn",      "aftnsep",      "aftnsepc",
        "aftncn",     "footnote",   "annotation", "atnid",        "atnauthor",  "comment",      "doccomm",
        "keywords",   "subject",    "title",     "author",        "operator",   "template",     "company",
        "xe",         "tc",         "userprops", "mmathPr",       "fchars",     "lchars",       "pnseclvl",
        "objdata",    "blipuid",    "passwordhash", "wgrffmtfilter", "protusertbl", "private"};
    return d;
}

const QHash<QByteArray, char16_t>& Especiais()
{
    // Control words that each stand for one character; table cells become tabs and \line a line
    // separator inside the paragraph.
    static const QHash<QByteArray, char16_t> e = {
        {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022},   {"lquote", 0x2018},
        {"rquote", 0x2019},    {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002},   {"qmspace", 0x2005},   {"tab", u'\t'},        {"cell", u'\t'},
        {"nestcell", u'\t'},   {"line", 0x2028},
    };
    return e;
}

class TLeitor {
public:
    TLeitor(const QByteArray& rtf, QTextDocument& doc) : FRtf(rtf), FDoc(doc), FCursor(&doc)
    {
        FDecodificador = std::make_unique<QStringDecoder>("windows-1252");
    }

    void Le()
    {
        FCursor.beginEditBlock();
        const qsizetype n = FRtf.size();
        qsizetype i = 0;
        while (i < n) {
            const char c = FRtf[i];
            if (c == '{') {
                // The state is copied onto the stack, so whatever the group changes is undone by
                // its closing brace.
                FPilha.append(FEstado);
                ++i;
                FPular = 0;
            } else if (c == '}') {
                FechaGrupo();
                ++i;
                FPular = 0;
            } else if (c == '\\') {
                i = Controle(i + 1);
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks are not text in RTF; only an escaped one makes a paragraph.
                ++i;
            } else {
                if (FPular > 0)
                    --FPular;
                else
                    Byte(uchar(c));
                ++i;
            }
        }
        // Flushes the last run and gives the last block its paragraph format, since no \par
        // follows it.
        Descarrega();
        FCursor.setBlockFormat(FormatoParagrafo());
        FCursor.endEditBlock();
    }

private:
    // Reads a control word or symbol after its backslash; answers the next position.
    qsizetype Controle(qsizetype i)
    {
        const qsizetype n = FRtf.size();
        if (i >= n)
            return i;
        const char c = FRtf[i];
        if (!std::isalpha(uchar(c))) {
            if (c == '\'') {
                bool ok = false;
                // \'hh is one byte in hex; for example \'e9 is byte 0xE9, run through the code
                // page. Both digits are consumed even when they fail to parse.
                const int b = FRtf.mid(i + 1, 2).toInt(&ok, 16);
                if (FPular > 0)
                    --FPular;
                else if (ok)
                    Byte(uchar(b));
                return std::min(n, i + 3);
            }
            if (FPular > 0) {
                --FPular;
                return i + 1;
            }
            switch (c) {
            case '\\':
            case '{':
            case '}':
                Byte(uchar(c));
                break;
            case '~':
                Caractere(QChar(0x00A0));
                break;
            case '_':
                Caractere(QChar(0x2011));
                break;
            case '*':
                // Marks a destination to drop when its word is unknown; a known destination word
                // right after it still takes over, because Palavra checks those first.
                FEstado.Destino = TDestino::Ignora;
                break;
            case '\r':
            case '\n':
                Paragrafo();
                break;
            default:
                break;  // optional hyphen, index marks
            }
            return i + 1;
        }
        // A control word is its letters, then an optional signed number, then one optional space
        // that belongs to it: "\fs28 x" gives fs with 28, and reading resumes at x.
        qsizetype j = i;
        while (j < n && std::isalpha(uchar(FRtf[j])))
            ++j;
        const QByteArray palavra = FRtf.mid(i, j - i);
        bool temParametro = false;
        int parametro = 0;
        const qsizetype k = j;
        if (j < n && (FRtf[j] == '-' || std::isdigit(uchar(FRtf[j])))) {
            ++j;
            while (j < n && std::isdigit(uchar(FRtf[j])))
                ++j;
            // A lone '-' or a number too large for int fails toInt and counts as no parameter.
            parametro = FRtf.mid(k, j - k).toInt(&temParametro);
        }
        if (j < n && FRtf[j] == ' ')
            ++j;
        // \binN skips N raw bytes, so braces or backslashes among them are never read as syntax.
        if (palavra == "bin" && temParametro)
            return std::min(n, j + std::max(parametro, 0));  // binary data, never text
        Palavra(palavra, temParametro, parametro);
        return j;
    }

    void Palavra(const QByteArray& p, bool temParametro, int n)
    {
        if (p == "u" && temParametro) {
            // the characters after it only stand in for readers without Unicode
            if (FPular > 0) {
                --FPular;
                return;
            }
            Caractere(QChar(char16_t(n < 0 ? n + 65536 : n)));
            FPular = FEstado.UC;
            return;
        }
        if (FPular > 0) {
            --FPular;
            return;
        }
        // A toggle is on when it is bare or has a nonzero parameter: \b and \b1 set bold, and \b0
        // clears it.
        const bool ligado = !temParametro || n != 0;
        TEstado& e = FEstado;

        // destinations
        if (p == "fonttbl") {
            e.Destino = TDestino::Fontes;
            return;
        }
        if (p == "colortbl") {
            e.Destino = TDestino::Cores;
            FCores.clear();
            FCorAtual = QColor();
            return;
        }
        if (DestinosIgnorados().contains(p)) {
            e.Destino = TDestino::Ignora;
            return;
        }
        if (e.Destino == TDestino::Ignora)
            return;
        if (e.Destino == TDestino::Fontes) {
            if (p == "f" && temParametro) {
                // \fN starts a font entry; Byte gathers its name.
                FFonteAtual = n;
                FNomeFonte.clear();
            }
            return;
        }
        if (e.Destino == TDestino::Cores) {
            // Any word inside an entry makes the colour valid, starting from black, so omitted
            // components are 0.
            if (!FCorAtual.isValid())
                FCorAtual = QColor(0, 0, 0);
            if (p == "red")
                FCorAtual.setRed(qBound(0, n, 255));
            else if (p == "green")
                FCorAtual.setGreen(qBound(0, n, 255));
            else if (p == "blue")
                FCorAtual.setBlue(qBound(0, n, 255));
            return;
        }

        // document
        if (p == "ansicpg" && temParametro) {
            // \ansicpg1252 selects windows-1252; a code page Qt cannot decode keeps the current
            // decoder.
            auto d = std::make_unique<QStringDecoder>(QByteArray("windows-") + QByteArray::number(n));
            if (d->isValid())
                FDecodificador = std::move(d);
        } else if (p == "deff" && temParametro) {
            FFontePadrao = n;
            e.Fonte = n;
        } else if (p == "uc" && temParametro) {
            e.UC = qMax(0, n);
        }
        // characters
        else if (p == "plain") {
            e.ReiniciaCaracteres(FFontePadrao);
        } else if (p == "b") {
            e.Negrito = ligado;
        } else if (p == "i") {
            e.Italico = ligado;
        } else if (p == "ul" || p == "uld" || p == "uldb" || p == "ulw" || p == "uldash" || p == "ulth") {
            e.Sublinhado = ligado;
        } else if (p == "ulnone") {
            e.Sublinhado = false;
        } else if (p == "strike") {
            e.Riscado = ligado;
        } else if (p == "v") {
            e.Oculto = ligado;
        } else if (p == "fs" && temParametro) {
            e.Tamanho = n > 0 ? n : 24;
        } else if (p == "f" && temParametro) {
            e.Fonte = n;
        } else if (p == "cf" && temParametro) {
            e.Cor = n;
        }
        // paragraphs
        else if (p == "pard") {
            e.ReiniciaParagrafo();
        } else if (p == "ql") {
            e.Alinhamento = Qt::AlignLeft;
        } else if (p == "qc") {
            e.Alinhamento = Qt::AlignHCenter;
        } else if (p == "qr") {
            e.Alinhamento = Qt::AlignRight;
        } else if (p == "qj") {
            e.Alinhamento = Qt::AlignJustify;
        } else if (p == "li") {
            e.RecuoEsquerdo = n;
        } else if (p == "ri") {
            e.RecuoDireito = n;
        } else if (p == "fi") {
            e.RecuoPrimeira = n;
        } else if (p == "sb") {
            e.EspacoAntes = n;
        } else if (p == "sa") {
            e.EspacoDepois = n;
        } else if (p == "par" || p == "row" || p == "sect" || p == "page") {
            Paragrafo();
        } else if (auto it = Especiais().constFind(p); it != Especiais().constEnd()) {
            Caractere(QChar(*it));
        }
    }

    void FechaGrupo()
    {
        // a font entry may end with its group instead of ";"
        if (FEstado.Destino == TDestino::Fontes && !FNomeFonte.isEmpty())
            FimFonte();
        // An unmatched '}' leaves the state as it is.
        if (!FPilha.isEmpty())
            FEstado = FPilha.takeLast();
    }

    // Paragraph fields, UC and the destination are left out, because a text run carries only
    // character formatting.
    bool MudaFormato(const TEstado& outro) const
    {
        return outro.Negrito != FEstado.Negrito || outro.Italico != FEstado.Italico ||
               outro.Sublinhado != FEstado.Sublinhado || outro.Riscado != FEstado.Riscado ||
               outro.Tamanho != FEstado.Tamanho || outro.Fonte != FEstado.Fonte || outro.Cor != FEstado.Cor;
    }

    void Byte(uchar b)
    {
        // In the colour table only ';' matters: it closes an entry. An empty first entry appends
        // an invalid colour, which is what index 0 then refers to.
        if (FEstado.Destino == TDestino::Cores) {
            if (b == ';') {
                FCores.append(FCorAtual);
                FCorAtual = QColor();
            }
            return;
        }
        if (FEstado.Destino == TDestino::Fontes) {
            if (b == ';')
                FimFonte();
            else
                FNomeFonte.append(char(b));
            return;
        }
        if (FEstado.Destino != TDestino::Texto || FEstado.Oculto)
            return;
        // Each byte is decoded on its own, which fits the single-byte Windows code pages.
        Caractere(FDecodificador->decode(QByteArray(1, char(b))));
    }

    void FimFonte()
    {
        // An entry without \fN is dropped; the name is decoded with the current code page and
        // trimmed.
        if (FFonteAtual >= 0)
            FFontes.insert(FFonteAtual, QString(FDecodificador->decode(FNomeFonte)).trimmed());
        FNomeFonte.clear();
        FFonteAtual = -1;
    }

    void Caractere(const QString& s)
    {
        if (FEstado.Destino != TDestino::Texto || FEstado.Oculto)
            return;
        // A run is split only when the format differs from the one it started with, so \b\b0
        // between two characters splits nothing.
        if (!FTexto.isEmpty() && MudaFormato(FEstadoTexto))
            Descarrega();
        if (FTexto.isEmpty())
            FEstadoTexto = FEstado;
        FTexto += s;
    }

    void Paragrafo()
    {
        if (FEstado.Destino != TDestino::Texto || FEstado.Oculto)
            return;
        // Setting the block format before insertBlock gives the paragraph just ended the
        // properties in force at its \par.
        Descarrega();
        FCursor.setBlockFormat(FormatoParagrafo());
        FCursor.insertBlock();
    }

    void Descarrega()
    {
        if (FTexto.isEmpty())
            return;
        FCursor.insertText(FTexto, FormatoCaracteres(FEstadoTexto));
        FTexto.clear();
    }

    QTextCharFormat FormatoCaracteres(const TEstado& e) const
    {
        QTextCharFormat f;
        f.setFontWeight(e.Negrito ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e.Italico);
        f.setFontUnderline(e.Sublinhado);
        f.setFontStrikeOut(e.Riscado);
        f.setFontPointSize(e.Tamanho / 2.0);
        const QString nome = FFontes.value(e.Fonte);
        if (!nome.isEmpty())
            f.setFontFamilies({nome});
        // Colour 0, an index out of range or an empty entry keeps the default foreground.
        if (e.Cor > 0 && e.Cor < FCores.size() && FCores[e.Cor].isValid())
            f.setForeground(FCores[e.Cor]);
        return f;
    }

    QTextBlockFormat FormatoParagrafo() const
    {
        // twips to the document's pixels (96 per inch)
        auto px = [](int twips) { return twips / 15.0; };
        QTextBlockFormat f;
        f.setAlignment(FEstado.Alinhamento);
        f.setLeftMargin(px(FEstado.RecuoEsquerdo));
        f.setRightMargin(px(FEstado.RecuoDireito));
        f.setTextIndent(px(FEstado.RecuoPrimeira));
        f.setTopMargin(px(FEstado.EspacoAntes));
        f.setBottomMargin(px(FEstado.EspacoDepois));
        return f;
    }

    // A reference: the bytes must outlive the reader, which Carrega keeps to one statement.
    const QByteArray& FRtf;
    QTextDocument& FDoc;
    QTextCursor FCursor;
    std::unique_ptr<QStringDecoder> FDecodificador;
    TEstado FEstado;
    TEstado FEstadoTexto;
    QList<TEstado> FPilha;
    QString FTexto;
    int FPular = 0;
    int FFontePadrao = -1;
    QMap<int, QString> FFontes;
    int FFonteAtual = -1;
    QByteArray FNomeFonte;
    QList<QColor> FCores;
    QColor FCorAtual;
};

} // namespace

bool TLeitorRTF::Carrega(const QByteArray& rtf, QTextDocument& documento)
{
    documento.clear();
    // Leading whitespace before {\rtf is allowed; other input is decoded as windows-1252 plain
    // text and answers false.
    if (!rtf.trimmed().startsWith("{\\rtf")) {
        QStringDecoder decodificador("windows-1252");
        documento.setPlainText(decodificador.decode(rtf));
        return false;
    }
    TLeitor(rtf, documento).Le();
    return true;
}
