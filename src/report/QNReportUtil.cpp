/*
 * Helpers for reading a report command file and turning its settings into Qt objects.
 * GetComandoRel classifies each line that TLeitorRel reads. A "/SETFONT" argument goes to
 * SetFonteRel, which splits it with SeparaItens, converts colour and style names through the
 * tables below, and leaves TFonteRel::ParaQFont to build the Qt font. The footer text reads
 * AgoraRel, which uses the file-level clock that DefineRelogioRel replaces.
 */
#include "QNReportUtil.h"

#include "QNClaPath.h"
#include "QNMsg.h"
#include "QNAnsi.h"
#include "QNSysUtils.h"
#include "QNUtil.h"

#include <QFileInfo>
#include <array>
#include <cerrno>
#include <mutex>

namespace {

// The index of a word is its command number in TComandoRel, so reordering these words shifts every
// command number.
const std::array<const char*, 15> palavras = {
    "/ORIENTATION",  "/TOPMARGIN",      "/LEFTMARGIN", "/BOTTOMMARGIN",       "/RIGHTMARGIN",
    "/SETFONT",      "/TITLE",          "/HEADERCLEAR", "/HEADERADD",         "/PREHEADERCLEAR",
    "/PREHEADERADD", "/NEWPAGE",        "/SETFONTNORMAL", "/SETFONTSTYLENEGRITO", "/SETFONTSTYLENORMAL"};

struct TCorNome {
    TColor Cor;
    const char* Nome;
};

// ColorToString and StringToColor both search this table from the front, so the first entry with a
// given value or name wins.
const std::array<TCorNome, 22> cores = {{
    {clBlack, "clBlack"},     {clMaroon, "clMaroon"},   {clGreen, "clGreen"},
    {clOlive, "clOlive"},     {clNavy, "clNavy"},       {clPurple, "clPurple"},
    {clTeal, "clTeal"},       {clGray, "clGray"},       {clSilver, "clSilver"},
    {clRed, "clRed"},         {clLime, "clLime"},       {clYellow, "clYellow"},
    {clBlue, "clBlue"},       {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"},
    {clWhite, "clWhite"},     {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},    {0xA4A0A0, "clMedGray"},  {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
}};

struct TEstiloTexto {
    TFontStyles Estilo;
    const char* Texto;
};

// The only style texts both conversions know; combinations of styles have no entry.
const std::array<TEstiloTexto, 5> estilos = {{
    {0, "[]"},
    {fsBold, "[fsBold]"},
    {fsItalic, "[fsItalic]"},
    {fsUnderline, "[fsUnderline]"},
    {fsStrikeOut, "[fsStrikeOut]"},
}};

// The items of a ";"-separated line: a field opened by a double quote runs to
// a quote followed by the separator or the end of the line.
QStringList SeparaItens(const QString& linha, QChar separador)
{
    QStringList campos;
    const int n = int(linha.size());
    if (n == 0)
        return campos;
    int i = 0;
    while (true) {
        QString campo;
        // A quoted field ends only at a quote followed by the separator or the line end, so
        // separators inside it are kept: "a;b";c gives a;b and then c.
        if (linha[i] == u'"') {
            int j = i + 1;
            int fim = -1;
            for (; j < n; ++j)
                if (linha[j] == u'"' && (j + 1 == n || linha[j + 1] == separador)) {
                    fim = j;
                    break;
                }
            // With no closing quote, the rest of the line after the opening quote becomes the last
            // field.
            if (fim < 0) {
                campos << linha.mid(i + 1);
                return campos;
            }
            campo = linha.mid(i + 1, fim - i - 1);
            i = fim + 1;
        }
        else {
            int j = i;
            while (j < n && linha[j] != separador)
                ++j;
            campo = linha.mid(i, j - i);
            i = j;
        }
        campos << campo;
        if (i >= n)
            return campos;
        ++i;  // the separator
        // A line ending in the separator yields a final empty field, so "a;" gives a and an empty
        // item.
        if (i >= n) {
            campos << QString();
            return campos;
        }
    }
}

std::function<TDateTime()> relogio;

} // namespace

int GetComandoRel(const QString& linha, QString& argumento)
{
    argumento = linha;
    if (linha.isEmpty() || linha[0] != u'/')
        return cmdTextoRel;
    const qsizetype branco = linha.indexOf(u' ');
    const QString palavra = branco < 0 ? linha : linha.left(branco);
    // The word must match exactly, case included: "/TITLE Balanço" gives 6 and "Balanço",
    // "/NEWPAGE" alone gives 11 and an empty argument, and "/title x" stays text.
    for (size_t i = 0; i < palavras.size(); ++i)
        if (palavra == QLatin1String(palavras[i])) {
            argumento = branco < 0 ? QString() : linha.mid(branco + 1);
            return int(i);
        }
    return cmdTextoRel;
}

QString ColorToString(TColor cor)
{
    for (const auto& c : cores)
        if (c.Cor == cor)
            return QString::fromLatin1(c.Nome);
    // Unnamed colours become "$" and eight uppercase hex digits of the unsigned value, e.g.
    // 0x123456 gives "$00123456", which StringToColor reads back through StrToInt.
    return QStringLiteral("$%1").arg(quint32(cor), 8, 16, QChar(u'0')).toUpper();
}

TColor StringToColor(const QString& texto)
{
    for (const auto& c : cores)
        if (texto.compare(QLatin1String(c.Nome), Qt::CaseInsensitive) == 0)
            return c.Cor;
    return StrToInt(texto);
}

QColor CorQt(TColor cor)
{
    // The values named clNone and clDefault in the colour table have no RGB meaning here and are
    // drawn black.
    if (cor == 0x1FFFFFFF || cor == 0x20000000)
        return Qt::black;
    // The low byte is red, e.g. clRed 0x0000FF gives QColor(255, 0, 0).
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

QString FontStyleToStr(TFontStyles estilo)
{
    for (const auto& e : estilos)
        if (e.Estilo == estilo)
            return QString::fromLatin1(e.Texto);
    return {};
}

TFontStyles StrToFontStyle(const QString& texto)
{
    // The comparison is exact and case-sensitive, so "[fsbold]" or a list of two styles gives no
    // style.
    for (const auto& e : estilos)
        if (texto == QLatin1String(e.Texto))
            return e.Estilo;
    return 0;
}

void PreparaFontesRel()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        // Same metrics as Courier New: line heights and page breaks stay put.
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

QFont TFonteRel::ParaQFont() const
{
    PreparaFontesRel();
    QFont f(Name);
    // A zero or negative size becomes 1 point, because Qt ignores point sizes that are not
    // positive.
    f.setPointSizeF(Size > 0 ? Size : 1);
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    // Hinting and kerning are off, so a string's width depends on the font alone and not on device
    // hinting or letter pairs.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

void SetFonteRel(const QString& definicao, TFonteRel& fonte)
{
    // Each item is trimmed. Its key is the text before the first blank, in any case, and its value
    // is the rest: "Name Arial; size 10; Style [fsBold]" sets all three. Unknown keys are ignored,
    // and a key with no blank gets an empty value.
    for (const QString& bruto : SeparaItens(definicao, u';')) {
        const QString item = Trim(bruto);
        const qsizetype branco = item.indexOf(u' ');
        const QString chave = (branco < 0 ? item : item.left(branco)).toUpper();
        const QString valor = branco < 0 ? QString() : item.mid(branco + 1);
        if (chave == QLatin1String("NAME"))
            fonte.Name = valor;
        else if (chave == QLatin1String("STYLE"))
            fonte.Style = StrToFontStyle(valor);
        else if (chave == QLatin1String("SIZE"))
            fonte.Size = StrToInt(valor);
        else if (chave == QLatin1String("COLOR"))
            fonte.Color = StringToColor(valor);
    }
}


TLeitorRel::TLeitorRel(const QString& arquivo)
    : FArquivo(arquivo)
{
    if (!FArquivo.open(QIODevice::ReadOnly))
        throw EInOutError(ENOENT, QStringLiteral("Não foi possível abrir o arquivo ") + arquivo + QStringLiteral(": ") +
                                      FArquivo.errorString());
}

bool TLeitorRel::LeLinha(QString& linha)
{
    if (FArquivo.atEnd())
        return false;
    QByteArray bytes = FArquivo.readLine();
    // The LF is removed before the CR, so both CR LF and LF endings leave only the text.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    linha = AnsiToStr(bytes);
    return true;
}

qint64 ContaLinhasArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    qint64 linhas = 0;
    char ultimo = '\n';
    QByteArray bloco;
    while (!(bloco = f.read(1 << 16)).isEmpty()) {
        linhas += bloco.count('\n');
        ultimo = bloco.back();
    }
    // A last line without a newline still counts: "a\nb" gives 1 + 1 = 2 and "a\n" gives 1.
    // Because ultimo starts as '\n', an empty file gives 0.
    if (ultimo != '\n')
        ++linhas;
    return linhas;
}

QString GetArquivoRelPDF() { return TClaPath::GetTemp() + QStringLiteral("QNRelPDF.pdf"); }

bool ApagaRelPDF()
{
    const QString nome = GetArquivoRelPDF();
    if (!QFileInfo::exists(nome) || QFile::remove(nome))
        return true;
    MsgInformacao(QStringLiteral("O arquivo : ") + nome + QStringLiteral(" está sendo usado por outra aplicação. ") +
                  QStringLiteral("\r") + QStringLiteral("\r") +
                  QStringLiteral("Salve o arquivo com outro nome ou feche a Aplicação"));
    return false;
}

TDateTime AgoraRel() { return relogio ? relogio() : Now(); }

std::function<TDateTime()> DefineRelogioRel(std::function<TDateTime()> novo)
{
    // The previous clock is returned so a test can put it back after fixing the time.
    auto anterior = std::move(relogio);
    relogio = std::move(novo);
    return anterior;
}

QString RodapeRel()
{
    // Date and time come from one clock reading, so both describe the same moment.
    const TDateTime agora = AgoraRel();
    return VarGlobal.SystemName + QStringLiteral(" Versão ") + GetVersaoTexto(4) +
           QStringLiteral("   ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), agora) + QStringLiteral("   ") +
           FormatDateTime(QStringLiteral("hh:nn:ss"), agora);
}
