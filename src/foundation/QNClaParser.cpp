/*
 * Implements the line reader. ResetFile opens a file, and GetNextLine reads raw lines, decodes
 * them from Windows-1252, trims them and skips blank and ';' lines. Divide records each field only
 * as a (start, length) span into FsLinha. The typed getters slice those spans on demand, and
 * Fields builds a QStringList once per split and caches it. ParseString splits a given string
 * directly, with no file involved.
 */
#include "QNClaParser.h"

#include "QNAnsi.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"

#include <QFileInfo>

#include <algorithm>

TClaParser::TClaParser() = default;

TClaParser::~TClaParser() { CloseFile(); }

void TClaParser::ResetFile(const QString& ftxt, QChar ValueSeparator)
{
    // Any earlier file is closed and the line count restarts before the new one opens.
    CloseFile();
    FValueSeparator = ValueSeparator;
    FNumLinha = 0;
    auto f = std::make_unique<QFile>(ftxt);
    if (!f->open(QIODevice::ReadOnly)) {
        const bool existe = QFileInfo::exists(ftxt);
        // The code differs for a file that exists but will not open and for one that is missing.
        throw EInOutError(existe ? 5 : 2, (existe ? QStringLiteral("Não foi possível abrir o arquivo: ")
                                                  : QStringLiteral("Arquivo não encontrado: "))
                                              + ftxt);
    }
    // The file is kept only after a successful open, so after a throw no file is open.
    FFin = std::move(f);
}

bool TClaParser::GetNextLine()
{
    if (!FFin)
        throw EInOutError(103, QStringLiteral("Arquivo não aberto"));
    while (!FFin->atEnd()) {
        const QByteArray bruta = FFin->readLine();
        // Counted before the skip test, so NumLinha follows the file's own line numbers, comment
        // lines included.
        ++FNumLinha;
        if (FFin->error() != QFileDevice::NoError)
            throw EInOutError(100, QStringLiteral("Erro de leitura do arquivo ") + FFin->fileName() + QStringLiteral(": ")
                                       + FFin->errorString());
        FsLinha = Trim(AnsiToStr(bruta));
        if (FsLinha.isEmpty() || FsLinha.startsWith(u';'))
            continue;
        Divide(FsLinha);
        return true;
    }
    return false;
}

void TClaParser::CloseFile()
{
    if (FFin)
        FFin->close();
    FFin.reset();
}

void TClaParser::ParseString(const QString& s, QChar ValueSeparator)
{
    FValueSeparator = ValueSeparator;
    FsLinha = s;
    Divide(FsLinha);
    // Only fields exactly four characters long match, so " NULL" with a blank stays as it is;
    // "a,null,b" gives an empty second field.
    for (auto& [inicio, tamanho] : FPartes)
        if (tamanho == 4 && QStringView(FsLinha).sliced(inicio, 4).compare(u"NULL", Qt::CaseInsensitive) == 0)
            tamanho = 0;
}

// Example with ',': `a,"b,c",` gives "a", then "b,c" (the quote ends only before the separator at
// index 7), then an empty field for the trailing separator. An empty line gives no fields, and ","
// gives two empty ones.
void TClaParser::Divide(const QString& linha)
{
    FPartes.clear();
    FFieldsProntos = false;
    const qsizetype n = linha.size();
    const QChar sep = FValueSeparator;
    qsizetype i = 0;
    while (i < n) {
        if (linha[i] == u'"') {
            // Closed only by a quote followed by the separator or the end.
            qsizetype k = i + 1;
            // An inner quote not followed by the separator stays in the field: `"a"b",x` yields
            // `a"b` and `x`.
            while (k < n && !(linha[k] == u'"' && (k + 1 == n || linha[k + 1] == sep)))
                ++k;
            FPartes.emplace_back(i + 1, std::min(k, n) - i - 1);
            if (k >= n)
                return;  // not closed: the rest of the line
            i = k + 1;
        } else {
            qsizetype k = linha.indexOf(sep, i);
            if (k < 0)
                k = n;
            FPartes.emplace_back(i, k - i);
            i = k;
        }
        if (i >= n)
            return;
        ++i;  // the separator
        // A separator at the very end adds an empty last field starting at n.
        if (i >= n)
            FPartes.emplace_back(n, 0);
    }
}

const QStringList& TClaParser::Fields() const
{
    // Each Divide clears the ready flag, so the cache never outlives its line.
    if (!FFieldsProntos) {
        FFields.clear();
        for (int i = 0; i < Count(); ++i)
            FFields << Parte(i).toString();
        FFieldsProntos = true;
    }
    return FFields;
}

QString TClaParser::GetString(int i) const
{
    if (!Valido(i))
        return {};
    const QStringView t = Trim(Parte(i));
    // Only text holding '%' goes through URL decoding; other text is returned as trimmed.
    return std::find(t.begin(), t.end(), u'%') != t.end() ? DecodificaURL(t.toString()) : t.toString();
}

int TClaParser::GetInteger(int i) const
{
    if (!Valido(i))
        return 0;
    return StrToInt(Parte(i).toString());
}

double TClaParser::GetDouble(int i) const
{
    if (!Valido(i))
        return 0;
    return StrToFloatDecimal(Parte(i).toString());
}

TDateTime TClaParser::GetDate(int i) const
{
    if (!Valido(i))
        return 0;
    QString t = Trim(Parte(i)).toString();
    t.remove(u'"');
    t.remove(u'\'');
    // Any shorter text, the empty field included, becomes the fixed year-1900 date.
    if (t.size() < 8)
        t = QStringLiteral("19000101");
    // YYYYMMDD is rearranged into DD/MM/YYYY from positions 6-7, 4-5 and 0-3 before StrToDate.
    if (t.size() == 8)
        return StrToDate(t.mid(6, 2) + u'/' + t.mid(4, 2) + u'/' + t.mid(0, 4));
    if (t.size() == 10 && t[2] == u'/' && t[5] == u'/')
        return StrToDate(t);
    return 0;
}
