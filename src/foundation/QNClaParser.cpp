#include "QNClaParser.h"

#include "QNAnsi.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNSysUtils.h"

#include <QFileInfo>

TClaParser::TClaParser() = default;

TClaParser::~TClaParser() { CloseFile(); }

void TClaParser::ResetFile(const QString& ftxt, QChar ValueSeparator)
{
    CloseFile();
    FValueSeparator = ValueSeparator;
    auto f = std::make_unique<QFile>(ftxt);
    if (!f->open(QIODevice::ReadOnly)) {
        const bool existe = QFileInfo::exists(ftxt);
        throw EInOutError(existe ? 5 : 2, (existe ? QStringLiteral("Não foi possível abrir o arquivo: ")
                                                  : QStringLiteral("Arquivo não encontrado: "))
                                              + ftxt);
    }
    FFin = std::move(f);
}

bool TClaParser::GetNextLine()
{
    if (!FFin)
        throw EInOutError(103, QStringLiteral("Arquivo não aberto"));
    while (!FFin->atEnd()) {
        const QByteArray bruta = FFin->readLine();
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
    for (QString& campo : FFields)
        if (campo.compare(u"NULL", Qt::CaseInsensitive) == 0)
            campo.clear();
}

void TClaParser::Divide(const QString& linha)
{
    FFields.clear();
    const qsizetype n = linha.size();
    const QChar sep = FValueSeparator;
    qsizetype i = 0;
    while (i < n) {
        if (linha[i] == u'"') {
            // Closed only by a quote followed by the separator or the end.
            qsizetype k = i + 1;
            while (k < n && !(linha[k] == u'"' && (k + 1 == n || linha[k + 1] == sep)))
                ++k;
            FFields << linha.mid(i + 1, k - i - 1);
            if (k >= n)
                return;  // not closed: the rest of the line
            i = k + 1;
        } else {
            qsizetype k = linha.indexOf(sep, i);
            if (k < 0)
                k = n;
            FFields << linha.mid(i, k - i);
            i = k;
        }
        if (i >= n)
            return;
        ++i;  // the separator
        if (i >= n)
            FFields << QString();
    }
}

QString TClaParser::GetString(int i) const
{
    if (!Valido(i))
        return {};
    const QString t = Trim(FFields[i]);
    return t.contains(u'%') ? DecodificaURL(t) : t;
}

int TClaParser::GetInteger(int i) const
{
    if (!Valido(i))
        return 0;
    return StrToInt(FFields[i]);
}

double TClaParser::GetDouble(int i) const
{
    if (!Valido(i))
        return 0;
    return StrToFloatDecimal(FFields[i]);
}

TDateTime TClaParser::GetDate(int i) const
{
    if (!Valido(i))
        return 0;
    QString t = Trim(FFields[i]);
    t.remove(u'"');
    t.remove(u'\'');
    if (t.size() < 8)
        t = QStringLiteral("19000101");
    if (t.size() == 8)
        return StrToDate(t.mid(6, 2) + u'/' + t.mid(4, 2) + u'/' + t.mid(0, 4));
    if (t.size() == 10 && t[2] == u'/' && t[5] == u'/')
        return StrToDate(t);
    return 0;
}
