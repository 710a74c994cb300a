/*
 * Reads an xlsx workbook with libzip and Qt's XML stream reader. The shared strings and the styles
 * are collected into lists first. The first sheet's cells are then resolved against those lists
 * and stored in Celulas by reference. Linhas and Linha read rows back from those reference keys.
 * Any failure sets Erro. A file that is not a zip, or a missing sheet, leaves Celulas empty.
 */
#include "TPlanilhaLida.h"

#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <set>

namespace {

// Returns an empty array when the entry is missing, when it cannot be opened, or when fewer bytes
// are read than zip_stat reported. Callers treat an empty result as "no such file".
QByteArray LeDoZip(zip_t* z, const char* nome)
{
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) != 0)
        return {};
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen(z, nome, 0), zip_fclose);
    if (!f)
        return {};
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    if (zip_fread(f.get(), dados.data(), st.size) != zip_int64_t(st.size))
        return {};
    return dados;
}

// Text of every <t> inside the current element, up to its end.
QString TextoAte(QXmlStreamReader& x, const QString& fim)
{
    // Joins the text of every <t> run, so a rich-text string made of several runs comes back as
    // one string.
    QString texto;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"t")
            texto += x.readElementText();
        else if (x.isEndElement() && x.name() == fim)
            break;
    }
    return texto;
}

// Works in base 26 with no zero digit and stops at the first non-letter. For example, "AB12" gives
// 1*26 + 2 = 28.
int ColunaDe(const QString& ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        c = c * 26 + (ch.unicode() - u'A' + 1);
    }
    return c;
}

// Skips the letters and parses the rest. For example, "AB12" gives 12.
int LinhaDe(const QString& ref)
{
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    return ref.mid(i).toInt();
}

} // namespace

// Inverse of ColunaDe. For example, 28 gives (27 % 26) = 1, which is 'B', then (27 / 26) = 1 gives
// 'A', so the result is "AB". Zero or a negative column gives "".
QString LetraColuna(int coluna)
{
    QString s;
    for (; coluna > 0; coluna = (coluna - 1) / 26)
        s.prepend(QChar(u'A' + (coluna - 1) % 26));
    return s;
}

TPlanilhaLida::TPlanilhaLida(const QString& arquivo)
{
    int erro = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> z(zip_open(arquivo.toLocal8Bit().constData(), ZIP_RDONLY, &erro),
                                              zip_close);
    if (!z) {
        Erro = QStringLiteral("não é um arquivo zip: ") + arquivo;
        return;
    }

    // The shared strings are indexed by their order of <si>. A missing sharedStrings.xml leaves
    // this list empty.
    QStringList compartilhadas;
    {
        QXmlStreamReader x(LeDoZip(z.get(), "xl/sharedStrings.xml"));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                compartilhadas << TextoAte(x, QStringLiteral("si"));
        }
    }

    // Id 0 starts as "General". Each <numFmt> adds a format or overrides one.
    QMap<int, QString> formatos {{0, QStringLiteral("General")}};
    QList<bool> fontes;  // bold of each font
    QList<QPair<int, int>> estilos;  // numFmtId, fontId of each cellXfs entry
    {
        QXmlStreamReader x(LeDoZip(z.get(), "xl/styles.xml"));
        QString secao;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            const auto n = x.name();
            const auto a = x.attributes();
            // secao records the last section opened. A <font> or <xf> counts only in fonts or
            // cellXfs, so the xf entries of cellStyleXfs never become cell styles.
            if (n == u"fonts" || n == u"cellXfs" || n == u"cellStyleXfs")
                secao = n.toString();
            else if (n == u"numFmt")
                formatos[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
            else if (n == u"font" && secao == u"fonts")
                fontes << false;
            else if (n == u"b" && secao == u"fonts" && !fontes.isEmpty())
                fontes.last() = true;
            else if (n == u"xf" && secao == u"cellXfs")
                estilos << qMakePair(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("fontId")).toInt());
        }
    }

    const QByteArray folha = LeDoZip(z.get(), "xl/worksheets/sheet1.xml");
    if (folha.isEmpty()) {
        Erro = QStringLiteral("sem a folha 1");
        return;
    }
    QXmlStreamReader x(folha);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"c")
            continue;
        const QString ref = x.attributes().value(QLatin1String("r")).toString();
        const QString tipo = x.attributes().value(QLatin1String("t")).toString();
        // A missing s attribute reads as 0, the first cellXfs entry.
        const int s = x.attributes().value(QLatin1String("s")).toInt();
        TCelulaLida c;
        // A style index past the list, for example when there is no styles.xml, falls back to
        // "General" and not bold.
        if (s < estilos.size()) {
            const int numFmt = estilos[s].first;
            // A built-in id that is not declared in the file shows as, for example, "builtin:14".
            c.Formato = formatos.value(numFmt, QStringLiteral("builtin:%1").arg(numFmt));
            c.Negrito = fontes.value(estilos[s].second);
        } else {
            c.Formato = QStringLiteral("General");
        }
        QString v;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"v")
                v = x.readElementText();
            else if (x.isStartElement() && x.name() == u"is")
                v = TextoAte(x, QStringLiteral("is"));
            else if (x.isEndElement() && x.name() == u"c")
                break;
        }
        // Shared, inline and formula-string cells count as text; every other cell keeps its raw
        // <v> as a number.
        c.Texto = tipo == u"s" || tipo == u"inlineStr" || tipo == u"str";
        c.Valor = tipo == u"s" ? compartilhadas.value(v.toInt()) : v;
        // A repeated reference overwrites the earlier cell.
        Celulas.insert(ref, c);
    }
    // Only the sheet reader's error ends up in Erro.
    if (x.hasError())
        Erro = x.errorString();
}

QList<int> TPlanilhaLida::Linhas() const
{
    // The std::set makes the rows unique and sorted.
    std::set<int> linhas;
    for (auto it = Celulas.cbegin(); it != Celulas.cend(); ++it)
        linhas.insert(LinhaDe(it.key()));
    return QList<int>(linhas.begin(), linhas.end());
}

// Looks for the highest column in this row, then asks Valor for every column from A up to it, so
// gaps read as "". A row with no cells gives an empty list.
QStringList TPlanilhaLida::Linha(int linha) const
{
    int ultima = 0;
    for (auto it = Celulas.cbegin(); it != Celulas.cend(); ++it)
        if (LinhaDe(it.key()) == linha)
            ultima = std::max(ultima, ColunaDe(it.key()));
    QStringList valores;
    for (int c = 1; c <= ultima; ++c)
        valores << Valor(LetraColuna(c) + QString::number(linha));
    return valores;
}
