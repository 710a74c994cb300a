#pragma once
// The text rules of the declaration files: how a value, a row and a section
// of an annex table are written as XML, which section tables each annex code
// holds and in which order their rows go, and the statements that read an
// annex instance. The declaration run and its readers write with them; the
// annex windows show rows as XML with them.

#include "TClaStru.h"
#include "TFBQuery.h"
#include "TParametro.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <span>
#include <vector>

class TArquivoDeclaracao;
class TCampo;
class TClaApiFDB;
class TDataSet;

// The value of a field as an XML row writes it: null empty; integers in
// digits; numbers in the shortest form of up to 15 significant digits with a
// point (1234.5, 0.0001, 1E-5, 1.5E20); dates yyyymmdd; a time hh:nn:ss and
// a date-time "yyyymmdd hh:nn:ss"; text "NULL" (any case) empty; a DETALHE
// list trimmed and joined into one "@"-separated line; any other text trimmed
// and %-encoded (CodificaURL). The result is not XML-escaped yet.
QString FieldToXmlValue(const TCampo& campo);
// The same for a value; detalhe: it is a DETALHE list.
QString ValorXml(const TValor& v, bool detalhe);
// ValorXml escaped by AcrescentaXml, appended as the bytes of a file line
// (all of them ASCII).
void AcrescentaValorXml(QByteArray& destino, const TValor& v, bool detalhe);

// An attribute value made safe inside quotation marks: & < > " as entities,
// characters beyond ASCII as character references. ASCII text without those
// four characters comes back unchanged.
QString EscapaXml(const QString& valor);
// The same, appended to destino.
void AcrescentaXml(QString& destino, const QString& valor);
// nome="valor" followed by a blank, the value escaped.
QString AtributoXml(const QString& nome, const QString& valor);

// A section of an XML row file: <ROW TIPO = "tag">, one row per record with
// the columns of the tag's table in schema order, </ROW>. A column that
// cannot be read or converted is left out after an information box. Writes
// the rows of the query from its current one, even none, and closes it.
void UniQueryToXml(const QString& tag, TDataSet& query, TArquivoDeclaracao& F);
// The same for the rows of one annex instance of the table tag in the
// informant database (ClaCon->FPri unless given); nothing when it has none.
// A tag that is no table of the program shows the structure's error box and
// writes nothing.
void UniQueryToXml(const QString& tag, const QString& mesAno, const QString& ID, const QString& CNPJ,
                   const QString& IE, const QString& UF, TArquivoDeclaracao& F, TClaApiFDB* banco = nullptr);

// The ORDER BY list that reads the rows of an instance of a section table in
// the order a run writes them; empty for a table of one row per instance,
// or whose order no column holds.
QString OrdemDaSecao(const QString& tabela);

// ---------------------------------------------------------------------------
// The pieces the declaration run and its readers assemble the files from.

// The section tables of an annex code, in file order; none for a code that
// no receiver's file holds, or that is not in the catalogue.
std::span<const char* const> SecoesDoAnexo(const QString& anexo);
// The invoice tables written into the own state's file, in this order.
inline constexpr std::array<const char*, 5> TabelasDoMes = {"TBNF", "TBNFGLN", "TBNFGLPGLN", "TB45", "TB47"};

// The column list of a table, loaded once (the error box of an unknown name
// is shown on the thread that asks first, and again at the next asking).
const TArrayOfStru& ColunasXml(const QString& tabela);
// Loads the lists of TBHEADER, of every section table and of the month
// tables: a thread that reads ahead then shows no box of its own.
void CarregaColunasXml();

// A column of a section: its name (also as the file's bytes, followed by
// =") and its field, found once per section (null for a column the dataset
// lacks), and whether it holds a list.
struct TColunaXml {
    const QString* Nome;
    QByteArray Atributo;
    const TCampo* Campo;
    bool Detalhe;
};
std::vector<TColunaXml> CamposXml(const TDataSet& q, const TArrayOfStru& colunas);

// One line "        <ROW .../>" CR LF of the current record of q, appended
// to linha as the file's bytes; of the values of a row of q (one per field)
// when given. The information box of a column that cannot be written waits
// in avisos when given.
void LinhaRow(QByteArray& linha, const QString& tag, const TDataSet& q, const std::vector<TColunaXml>& colunas,
              const std::vector<TValor>* valores = nullptr, QStringList* avisos = nullptr);
// The first and the last line of a section.
void AbreSecaoXml(TArquivoDeclaracao& F, const QString& tag);
void FechaSecaoXml(TArquivoDeclaracao& F);
// UniQueryToXml, stopping between rows once parar is set (the closing line
// left out); the boxes wait in avisos when given.
void SecaoXml(const QString& tag, TDataSet& query, TArquivoDeclaracao& F, const std::atomic<bool>* parar,
              QStringList* avisos = nullptr);

// The rows of one annex instance of a section table of the program's own
// lists, in the order of OrdemDaSecao, and its key as parameters.
QString SQLDaInstancia(const QString& tabela);
TListaParams ChaveDaInstancia(const QString& mesAno, const QString& ID, const QString& CNPJ, const QString& IE,
                              const QString& UF);
// The TBHEADER row of an instance of the informant: the open query standing
// on it, or null (closed) when there is none.
TFBQuery* AbreHeaderDaInstancia(TConsultasPreparadas<TFBQuery>& qry, const QString& mesAno, const QString& ID,
                                const QString& CNPJ, const QString& IE, const QString& UF);
