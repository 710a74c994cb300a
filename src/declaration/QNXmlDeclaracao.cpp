/*
 * Turns the rows of annex tables into the lines of the XML row files. ColunasXml caches each
 * table's column list behind a lock, and CamposXml binds those columns to a dataset's fields once
 * per section. LinhaRow then writes each record as one <ROW/> line through AcrescentaValorXml.
 * That function writes integers, exact decimals, dates and plain text straight as bytes, and sends
 * every other value through ValorXml and AcrescentaXml. SecaoXml puts the rows between the opening
 * and closing lines and closes the query on any exit. The table-based UniQueryToXml reads one
 * instance with SQLDaInstancia, whose ORDER BY comes from OrdensSecao.
 */
#include "QNXmlDeclaracao.h"

#include "QNAnsi.h"
#include "QNCatalogoAnexos.h"
#include "QNClaCon.h"
#include "QNMsg.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "TArquivoDeclaracao.h"
#include "TClaApiFDB.h"
#include "TDataSet.h"

#include <QScopeGuard>

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace {

// The order in which a run writes the rows of an instance, where columns
// hold it, so that the files do not depend on where the database keeps the
// rows. Left out: the tables of one row per instance, and those whose rows
// follow the stored order of the month's invoices or of the client
// operations received (no column holds it).
struct TOrdemSecao {
    const char* Tabela;
    const char* Ordem;
};

// The counterpart list of an instance: "CNPJ|IE|UF" compared by character
// codes, letter case ignored.
const char* const Contrapartes = "LOWER(CNPJ || '|' || IE || '|' || UF) COLLATE ISO8859_1";
// The supplier table of annex I: by character codes.
const char* const Fornecedores =
    "CNPJ COLLATE ISO8859_1, IE COLLATE ISO8859_1, UF COLLATE ISO8859_1, TIPOICMS COLLATE ISO8859_1";
// The state table: the states in alphabetical order, then EX.
#define QN_ESTADOS "CASE WHEN UF = 'EX' THEN 1 ELSE 0 END, UF"

// OrdemDaSecao looks tables up here with the name compared ignoring case, and a table missing from
// the list gets no ORDER BY. The state order puts EX after every state, for example AC, SP, EX.
const TOrdemSecao OrdensSecao[] = {
    {"TBA1Q2", Fornecedores},
    {"TBA1MQ2", Fornecedores},
    // the own state's exits by kind: transfers, consumption, others
    {"TBA1Q4", QN_ESTADOS ", CASE TIPO WHEN 'TRA' THEN 1 WHEN 'CON' THEN 2 WHEN 'OUT' THEN 3 ELSE 0 END"},
    // the exits by kind, then by state
    {"TBA8Q6", "CASE TIPO WHEN 'TRANSF' THEN 1 WHEN 'CONGEN' THEN 2 WHEN 'OUTRAS' THEN 3 ELSE 4 END, " QN_ESTADOS},
    {"TBA8Q3", "TIPOQUADRO, " QN_ESTADOS},
    {"TBA9Q2", "QUADRO"},
    {"TBA9Q4", QN_ESTADOS},
    {"TBA9AQ4", QN_ESTADOS},
    {"TBA9MQ5", QN_ESTADOS},
    {"TBA8MQ41", QN_ESTADOS},
    {"TBA8MQ42", QN_ESTADOS},
    // national rows, then imported
    {"TBA8MQ21", "ORIGEMPR, " QN_ESTADOS},
    {"TBA8MQ22", "ORIGEMPR, " QN_ESTADOS},
    {"TBA9MQ31", "ORIGEMPR, " QN_ESTADOS},
    {"TBA9MQ32", "ORIGEMPR, " QN_ESTADOS},
    {"TBA1Q3H", Contrapartes},
    {"TBA1MQ3H", Contrapartes},
    {"TBA2Q2H", Contrapartes},
    {"TBA2MQ1H", Contrapartes},
    {"TBA4Q2H", Contrapartes},
    {"TBA4MAQ1H", Contrapartes},
    {"TBA4MBQ1H", Contrapartes},
    {"TBA8Q4H", Contrapartes},
    {"TBA8MQ3H", Contrapartes},
    {"TBA9Q3H", Contrapartes},
    {"TBA9AQ3H", Contrapartes},
    {"TBA9MQ4H", Contrapartes},
    {"TBA10Q1H", Contrapartes},
    {"TBA10AQ1H", Contrapartes},
    {"TBA10MQ1H", Contrapartes},
};

#undef QN_ESTADOS

// Six blanks indent a section's opening and closing lines; row lines use eight.
const QString Recuo6 = QStringLiteral("      ");

// The sections a declaration file holds for the row: those of a code that
// some receiver's file holds.
std::span<const char* const> SecoesEscritas(const TAnexoCatalogo& a)
{
    // A code with no receiver rules writes none of its sections. CarregaColunasXml then does not
    // preload its tables, and SecoesDoAnexo lists none of them.
    return a.RegraDestinos().empty() ? std::span<const char* const>() : a.Secoes();
}

}  // namespace

std::span<const char* const> SecoesDoAnexo(const QString& anexo)
{
    // A code missing from the catalogue gives the empty span, the same as a code with no
    // receivers.
    const TAnexoCatalogo* a = AnexoDoCodigo(anexo);
    return a ? SecoesEscritas(*a) : std::span<const char* const>();
}

const TArrayOfStru& ColunasXml(const QString& tabela)
{
    // The lock makes the first load of each name happen once, even when two threads ask for it
    // together. Lookups of names already loaded take the lock too.
    static std::mutex trava;
    std::lock_guard<std::mutex> travada(trava);
    // std::map nodes never move, so a reference handed out stays valid while other tables are
    // added.
    static std::map<QString, TArrayOfStru> lidas;  // its references stay valid
    auto it = lidas.find(tabela);
    if (it != lidas.end())
        return it->second;
    TClaStru stru;
    stru.SetEstruTo(tabela);
    // an unknown name has shown its box; it is asked again next time
    if (stru.Data().isEmpty()) {
        static const TArrayOfStru vazia;
        return vazia;
    }
    return lidas.emplace(tabela, stru.Data()).first->second;
}

void CarregaColunasXml()
{
    // TBHEADER comes first, then the sections, then the invoice tables. A table shared by several
    // codes is read only once.
    ColunasXml(QStringLiteral("TBHEADER"));
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        for (const char* tabela : SecoesEscritas(a))
            ColunasXml(QLatin1String(tabela));
    for (const char* tabela : TabelasDoMes)
        ColunasXml(QLatin1String(tabela));
}

QString AtributoXml(const QString& nome, const QString& valor)
{
    return nome + QStringLiteral("=\"") + EscapaXml(valor) + QStringLiteral("\" ");
}

std::vector<TColunaXml> CamposXml(const TDataSet& q, const TArrayOfStru& colunas)
{
    std::vector<TColunaXml> r;
    r.reserve(size_t(colunas.size()));
    for (const TRecStru& c : colunas) {
        const TCampo* campo = q.FindField(c.Nome);
        // Nome points into colunas, so the list must outlive the result; lists from ColunasXml do.
        // The DETALHE test uses the dataset's own field name when the field was found, and the
        // schema name otherwise.
        r.push_back({&c.Nome, StrToAnsi(c.Nome) + "=\"", campo,
                     (campo ? campo->FieldName() : c.Nome).compare(QLatin1String("DETALHE"), Qt::CaseInsensitive) == 0});
    }
    return r;
}

void LinhaRow(QByteArray& linha, const QString& tag, const TDataSet& q, const std::vector<TColunaXml>& colunas,
              const std::vector<TValor>* valores, QStringList* avisos)
{
    linha += "        <ROW ";
    for (const TColunaXml& c : colunas) {
        try {
            // A column that the dataset lacked at CamposXml time is looked up again for each row.
            // If that lookup throws, it does so before the attribute is appended, so the row just
            // lacks that column.
            const TCampo& campo = c.Campo ? *c.Campo : q.FieldByName(*c.Nome);
            linha += c.Atributo;
            // With valores given, each value is taken by the field's index, so the vector must
            // follow the dataset's field order.
            AcrescentaValorXml(linha, valores ? valores->at(size_t(campo.Index())) : campo.Value(), c.Detalhe);
            linha += "\" ";
        } catch (const Exception& e) {
            const QString aviso = e.Message() + QStringLiteral("\rProcedure UniQueryToXml\rTag = ") + tag +
                                  QStringLiteral("\rFieldName = ") + *c.Nome;
            if (avisos)
                avisos->append(aviso);
            else
                MsgInformacao(aviso);
        }
    }
    linha += "/>\r\n";
}

QString SQLDaInstancia(const QString& tabela)
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabela +
                  QStringLiteral(" WHERE CNPJH = :CNPJH AND IEH = :IEH AND UFH = :UFH AND MESANO = :MESANO AND ID = :ID");
    // A section table without an entry in OrdensSecao comes back in stored order.
    const QString ordem = OrdemDaSecao(tabela);
    return ordem.isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + ordem;
}

TListaParams ChaveDaInstancia(const QString& mesAno, const QString& ID, const QString& CNPJ, const QString& IE,
                              const QString& UF)
{
    return {{QStringLiteral("CNPJH"), CNPJ},
            {QStringLiteral("IEH"), IE},
            {QStringLiteral("UFH"), UF},
            {QStringLiteral("MESANO"), mesAno},
            {QStringLiteral("ID"), ID}};
}

TFBQuery* AbreHeaderDaInstancia(TConsultasPreparadas<TFBQuery>& qry, const QString& mesAno, const QString& ID,
                                const QString& CNPJ, const QString& IE, const QString& UF)
{
    // The returned query belongs to qry. It stays open on the header row for the caller to read
    // and close.
    TFBQuery& q = qry(QStringLiteral("SELECT * FROM TBHEADER WHERE CNPJ = :CNPJ AND IE = :IE AND UF = :UF "
                                     "AND MESANO = :MESANO AND ID = :ID"));
    q.DefineParams({{QStringLiteral("CNPJ"), CNPJ},
                    {QStringLiteral("IE"), IE},
                    {QStringLiteral("UF"), UF},
                    {QStringLiteral("MESANO"), mesAno},
                    {QStringLiteral("ID"), ID}});
    q.Open();
    q.First();
    // When there is no header row, the query is closed here, so the caller has nothing to close.
    if (q.Eof()) {
        q.Close();
        return nullptr;
    }
    return &q;
}

void AcrescentaXml(QString& destino, const QString& valor)
{
    const qsizetype n = valor.size();
    for (qsizetype i = 0; i < n; ++i) {
        // a run of plain ASCII goes in at once
        qsizetype fim = i;
        // The scan stops at the first character that needs escaping, and the plain run before it
        // is copied as one view. For example, "a<b" copies "a", writes &lt;, then copies "b".
        for (; fim < n; ++fim) {
            const char16_t c = valor[fim].unicode();
            if (c >= 0x80 || c == u'&' || c == u'<' || c == u'>' || c == u'"')
                break;
        }
        if (fim > i) {
            destino += QStringView(valor).mid(i, fim - i);
            i = fim;
            // A run that reaches the end leaves no character to escape.
            if (i == n)
                break;
        }
        const char16_t u = valor[i].unicode();
        switch (u) {
        case u'&': destino += QLatin1String("&amp;"); break;
        case u'<': destino += QLatin1String("&lt;"); break;
        case u'>': destino += QLatin1String("&gt;"); break;
        case u'"': destino += QLatin1String("&quot;"); break;
        default:
            if (u < 0x80) {
                destino += QChar(u);
            } else {
                char32_t ponto = u;
                // A high surrogate followed by a low one becomes a single reference to the full
                // code point, and both units are consumed: U+1F600 gives &#128512;. A lone
                // surrogate is written as the number of the unit itself, and é gives &#233;.
                if (QChar::isHighSurrogate(u) && i + 1 < n && valor[i + 1].isLowSurrogate())
                    ponto = QChar::surrogateToUcs4(u, valor[++i].unicode());
                destino += QLatin1String("&#");
                destino += QString::number(uint(ponto));
                destino += u';';
            }
        }
    }
}

namespace {

// An exact decimal in the form RealParaTexto gives its double: digits with
// the trailing zeros of the fraction dropped. That form holds while the value
// has at most 15 significant digits and is at least 0.0001 (no exponent);
// empty otherwise, for the caller to format the double.
bool AcrescentaEscalado(QByteArray& destino, qint64 valor, int escala);

QString EscaladoXml(qint64 valor, int escala)
{
    QByteArray t;
    if (!AcrescentaEscalado(t, valor, escala))
        return {};
    return QString::fromLatin1(t);
}

}  // namespace

QString EscapaXml(const QString& valor)
{
    QString r;
    r.reserve(valor.size());
    AcrescentaXml(r, valor);
    return r;
}

QString FieldToXmlValue(const TCampo& campo)
{
    return ValorXml(campo.Value(), campo.FieldName().compare(QLatin1String("DETALHE"), Qt::CaseInsensitive) == 0);
}

QString ValorXml(const TValor& v, bool detalhe)
{
    switch (v.Tipo()) {
    case TValor::TTipo::Nulo:
        return {};
    case TValor::TTipo::Inteiro:
        return QString::number(v.InteiroBruto());
    case TValor::TTipo::Escalado:
        // Exact digits come first: raw 12340 at scale 4 gives 1.234. A value that
        // AcrescentaEscalado refuses, such as raw 5 at scale 5 (below 0.0001), goes to
        // RealParaTexto instead.
        if (const QString t = EscaladoXml(v.InteiroBruto(), v.Escala()); !t.isEmpty())
            return t;
        return RealParaTexto(v.AsFloat(), u'.');
    case TValor::TTipo::Real:
        return RealParaTexto(v.AsFloat(), u'.');
    case TValor::TTipo::Data:
        return v.AsDate().toString(QStringLiteral("yyyyMMdd"));
    case TValor::TTipo::DataHora: {
        const double d = v.RealBruto();
        // a TIME column has no date part
        if (std::trunc(d) == 0)
            return FormatDateTime(QStringLiteral("hh:nn:ss"), d);
        return FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"), d);
    }
    case TValor::TTipo::Texto:
        break;
    }
    const QString texto = v.TextoBruto();
    // The length is tested before trimming. So only the four letters NULL, in any case, become
    // empty, while " NULL " is trimmed and encoded as text.
    if (texto.size() == 4 && texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (detalhe)
        return NormalizaLista(Trim(texto));
    return CodificaURL(Trim(texto));
}

namespace {

void AcrescentaDigitos(QByteArray& destino, quint64 valor, int largura = 1)
{
    // Digits are written from the right end of the buffer. Its 24 places hold the 20 digits of the
    // largest quint64, and the widest padding asked here is 15.
    char buffer[24];
    char* fim = buffer + sizeof buffer;
    char* p = fim;
    do {
        *--p = char('0' + valor % 10);
        valor /= 10;
    } while (valor > 0 || fim - p < largura);
    destino.append(p, fim - p);
}

void AcrescentaInteiro(QByteArray& destino, qint64 valor)
{
    if (valor < 0)
        destino += '-';
    // Negating as unsigned keeps the most negative qint64 from overflowing, because its magnitude,
    // 2^63, fits a quint64.
    AcrescentaDigitos(destino, valor < 0 ? 0 - quint64(valor) : quint64(valor));
}

// The exact decimal of EscaladoXml appended; false (nothing appended) where it gives no text.
bool AcrescentaEscalado(QByteArray& destino, qint64 valor, int escala)
{
    constexpr qint64 limite = 1000000000000000;  // 10^15
    // Below 10^15 in magnitude, the raw integer has at most 15 digits, so the decimal is exact.
    // The same bound keeps -valor from overflowing.
    if (escala < 0 || escala > 15 || valor <= -limite || valor >= limite)
        return false;
    const qint64 absoluto = valor < 0 ? -valor : valor;
    qint64 minimo = 1;
    // minimo is 10^(escala-4), the raw value of 0.0001 at this scale. At scale 6, raw 99
    // (0.000099) is refused, while raw 100 is written as 0.0001.
    for (int i = 4; i < escala; ++i)
        minimo *= 10;
    if (valor != 0 && escala > 4 && absoluto < minimo)
        return false;
    qint64 potencia = 1;
    for (int i = 0; i < escala; ++i)
        potencia *= 10;
    qint64 fracao = absoluto % potencia;
    int casas = escala;
    // Trailing zeros of the fraction are dropped together with their places. Raw 1500 at scale 3
    // leaves 5 with one place, giving 1.5. Raw 1005 keeps three places and is padded to 1.005.
    while (casas > 0 && fracao % 10 == 0) {
        fracao /= 10;
        --casas;
    }
    // The sign is written apart from the whole part, so raw -5 at scale 1 gives -0.5 even though
    // its whole part is 0.
    if (valor < 0)
        destino += '-';
    AcrescentaDigitos(destino, quint64(absoluto / potencia));
    if (casas > 0) {
        destino += '.';
        AcrescentaDigitos(destino, quint64(fracao), casas);
    }
    return true;
}

// CodificaURL of the text trimmed.
void AcrescentaURLAparado(QByteArray& destino, const QString& texto)
{
    const char16_t* u = reinterpret_cast<const char16_t*>(texto.constData());
    qsizetype inicio = 0, fim = texto.size();
    // Units at or below 0x20 count as blanks. The cut is made by indices, so the text is not
    // copied.
    while (inicio < fim && u[inicio] <= 0x20)
        ++inicio;
    while (fim > inicio && u[fim - 1] <= 0x20)
        --fim;
    AcrescentaURL(destino, QStringView(texto).mid(inicio, fim - inicio));
}

}  // namespace

void AcrescentaValorXml(QByteArray& destino, const TValor& v, bool detalhe)
{
    switch (v.Tipo()) {
    case TValor::TTipo::Nulo:
        return;
    case TValor::TTipo::Inteiro:
        AcrescentaInteiro(destino, v.InteiroBruto());
        return;
    case TValor::TTipo::Escalado:
        if (AcrescentaEscalado(destino, v.InteiroBruto(), v.Escala()))
            return;
        break;
    case TValor::TTipo::Data: {
        int ano = 0, mes = 0, dia = 0;
        v.AsDate().getDate(&ano, &mes, &dia);
        // A date outside four-digit years is formatted by ValorXml instead.
        if (ano >= 1 && ano <= 9999) {
            AcrescentaDigitos(destino, quint64(ano), 4);
            AcrescentaDigitos(destino, quint64(mes), 2);
            AcrescentaDigitos(destino, quint64(dia), 2);
            return;
        }
        break;
    }
    case TValor::TTipo::Texto:
        // A DETALHE list needs NormalizaLista, which only ValorXml applies.
        if (detalhe)
            break;
        // Plain text is written through AcrescentaURL and does not pass through AcrescentaXml.
        if (const QString& texto = v.TextoBruto();
            !(texto.size() == 4 && texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0))
            AcrescentaURLAparado(destino, texto);
        return;
    case TValor::TTipo::Real:
    case TValor::TTipo::DataHora:
        break;
    }
    // what is left is ASCII once escaped
    QString texto;
    AcrescentaXml(texto, ValorXml(v, detalhe));
    destino += texto.toLatin1();
}

void AbreSecaoXml(TArquivoDeclaracao& F, const QString& tag)
{
    F.Linha(Recuo6 + QStringLiteral("<ROW TIPO = \"") + tag + QStringLiteral("\">"));
}

void FechaSecaoXml(TArquivoDeclaracao& F) { F.Linha(Recuo6 + QStringLiteral("</ROW>")); }

void SecaoXml(const QString& tag, TDataSet& query, TArquivoDeclaracao& F, const std::atomic<bool>* parar,
              QStringList* avisos)
{
    // The guard closes the query on every way out: the end of the rows, a stop request, or an
    // exception from the file.
    auto fecha = qScopeGuard([&query] { query.Close(); });
    const TArrayOfStru& colunas = ColunasXml(tag);
    AbreSecaoXml(F, tag);
    const std::vector<TColunaXml> campos = CamposXml(query, colunas);
    // The line buffer is reused for each row, so it keeps its allocation.
    QByteArray linha;
    for (; !query.Eof(); query.Next()) {
        // The check runs before each row. Stopping returns without the closing line, and the guard
        // still closes the query.
        if (parar && parar->load())
            return;
        linha.clear();
        LinhaRow(linha, tag, query, campos, nullptr, avisos);
        F.Bytes(linha);
    }
    FechaSecaoXml(F);
}

QString OrdemDaSecao(const QString& tabela)
{
    for (const TOrdemSecao& o : OrdensSecao)
        if (tabela.compare(QLatin1String(o.Tabela), Qt::CaseInsensitive) == 0)
            return QLatin1String(o.Ordem);
    return {};
}

void UniQueryToXml(const QString& tag, TDataSet& query, TArquivoDeclaracao& F) { SecaoXml(tag, query, F, nullptr); }

void UniQueryToXml(const QString& tag, const QString& mesAno, const QString& ID, const QString& CNPJ,
                   const QString& IE, const QString& UF, TArquivoDeclaracao& F, TClaApiFDB* banco)
{
    // the table name comes only from the program's own column lists
    if (ColunasXml(tag).isEmpty())
        return;
    TFBCursor q((banco ? banco : ClaCon->FPri)->GetConnection());
    q.Open(SQLDaInstancia(tag), ChaveDaInstancia(mesAno, ID, CNPJ, IE, UF));
    // An empty instance is closed here, so neither the opening nor the closing line is written.
    if (q.Eof())
        q.Close();
    else
        UniQueryToXml(tag, q, F);
}
