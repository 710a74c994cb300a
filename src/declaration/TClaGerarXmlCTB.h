#pragma once
// The declaration files of a generated month: one XML document per receiver
// of ArrayOfUFDest holding identifiers (a state, EX or a refinery code) and
// the client-operations list for the receiver OC, each then zipped and
// enciphered. Also the row writers that the annex windows use to show rows
// as XML, and their month picker.

#include "QNVar.h"
#include "TFBQuery.h"

#include <QFile>
#include <QList>
#include <functional>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>


class TCampo;
class TClaApiFDB;
class TDataSet;
class TDeflateParalelo;
class TConexoesLeitura;
class TLeituraAntecipada;
class TPecaDeflate;

// Writes the bytes of files on threads of their own (a few files at once,
// each by one thread, in the order its bytes are given) while the next ones
// are made. Created for one run; destroying it waits for every
// write and drops their errors.
class TGravacaoEmFundo {
public:
    TGravacaoEmFundo();
    ~TGravacaoEmFundo();
    TGravacaoEmFundo(const TGravacaoEmFundo&) = delete;
    TGravacaoEmFundo& operator=(const TGravacaoEmFundo&) = delete;

    // Waits for every write; EInOutError of the first file that failed.
    void Espera();

private:
    friend class TArquivoDeclaracao;
    struct TArquivo;
    struct TEstado;
    // bytes go to the file; with fecha, it is flushed and closed after them
    void Envia(const std::shared_ptr<TArquivo>& arquivo, const QByteArray& bytes, bool fecha);
    size_t ProximaThread();
    void Trabalha(size_t thread);
    std::unique_ptr<TEstado> F;
};

// A text file of the declaration: Windows-1252, each line ended by CR LF.
class TArquivoDeclaracao {
public:
    TArquivoDeclaracao();
    ~TArquivoDeclaracao();
    // Opens the file for writing, replacing it (ReescreveArquivo): false
    // after its error box.
    bool Abre(const QString& nome);
    // Raises EInOutError when the line cannot be written (in the background:
    // when TGravacaoEmFundo::Espera is called).
    void Linha(const QString& texto);
    // Bytes as they stand (lines kept by Captura).
    void Bytes(const QByteArray& bytes);
    // The text of a piece that several files hold; its deflate is shared.
    void Peca(const std::shared_ptr<TPecaDeflate>& peca);
    // While destino is given, lines go there instead of into the file.
    void Captura(QByteArray* destino) { FCaptura = destino; }
    // While capturing: called whenever the captured text reaches limite bytes.
    void AoEncher(qsizetype limite, std::function<void()> cheio)
    {
        FLimiteCaptura = limite;
        FCheio = std::move(cheio);
    }
    // While given, what goes into the file also goes to this deflate of it
    // (Abre drops it).
    void Comprime(std::shared_ptr<TDeflateParalelo> deflate) { FDeflate = std::move(deflate); }
    // While given, the files opened next are written by it. A file still
    // open in the background is closed there first.
    void EmFundo(TGravacaoEmFundo* fundo);
    // Writes what is buffered and closes; EInOutError when that fails. In
    // the background the closing is queued after the bytes.
    void Fecha();
    // After Fecha: waits until the file is written and closed; false when
    // that failed.
    std::function<bool()> Gravado() const;
    bool Aberto() const;

private:
    void Grava(const QByteArray& bytes);

    std::unique_ptr<QFile> FArquivo;
    QString FNome;  // opened by its descriptor, the file keeps no name
    QByteArray* FCaptura = nullptr;
    qsizetype FLimiteCaptura = 0;
    std::function<void()> FCheio;
    std::shared_ptr<TDeflateParalelo> FDeflate;
    TGravacaoEmFundo* FFundo = nullptr;
    std::shared_ptr<TGravacaoEmFundo::TArquivo> FEmFundo;  // the open file's, in the background
    std::shared_ptr<TGravacaoEmFundo::TArquivo> FGravado;  // the last one closed
    QByteArray FPendente;                                   // bytes not yet sent to the background
};

enum class TResultadoGerarXml {
    Gerado,       // every file written, zipped and enciphered
    Cancelado,    // the cancel flag stopped the writing: nothing zipped
    ErroArquivo,  // a file could not be opened (its box was shown): nothing zipped
    ErroZip,      // the zip step failed after its box
    ErroCifra,    // the encipher step failed after its box
};

// Writes the files of the receivers of ArrayOfUFDest (filled for the period
// by TClaEncherCTB) into their FileNameTXT, reading the informant database,
// then zips and enciphers them. Created for one run.
class TClaGerarXmlCTB {
public:
    // mesAno: the generation period (mmyyyy); banco: the informant database
    // (ClaCon->FPri unless given). The informant is VarGlobal.Informante.
    explicit TClaGerarXmlCTB(const QString& mesAno, TClaApiFDB* banco = nullptr);
    ~TClaGerarXmlCTB();
    TClaGerarXmlCTB(const TClaGerarXmlCTB&) = delete;
    TClaGerarXmlCTB& operator=(const TClaGerarXmlCTB&) = delete;

    // Starts attaching the connections of the readers of the next Execute,
    // one after another on a thread of their own, while the caller fills the
    // receivers (TClaEncherCTB). Without it Execute starts them itself.
    void Antecipa();

    // One file per receiver with identifiers, in table order, under a progress
    // window with Cancelar; a receiver whose file cannot be opened is passed
    // over and the others written. Then ZipCadaArquivoGerado and
    // CriptografaAnexos, unless cancelled or a file failed. Nothing to write
    // answers Gerado at once. Database and write errors raise.
    TResultadoGerarXml Execute();

private:
    // The ANEXO element of one identifier: its TBHEADER row and the sections
    // of its annex code (read ahead); nothing when the informant has no such
    // header row.
    void GravaAnexoXml(const QString& ID);
    // The month's TBGNRE rows favouring the receiver.
    void GravaGnreXml(const QString& uf);
    // The TBHEADER row of an identifier of the informant, copied into
    // VarGlobal.Header: the open query standing on it, or null when none.
    TFBQuery* CarregaHeaderDoID(const QString& ID);

    // The client-operations lines of one identifier (annexes III, V, III-M).
    void GravaOperacoesAnexo(const QString& ID);
    void GravaOPECLI();
    void GravaOPECLIAEAB00();
    void GravaOPECLI3M();
    void GravaLinhaOC(const QString& CNPJ, const QString& IE, const QString& UF, const QString& MESANO,
                      const QString& CNPJDEST, const QString& IEDEST, const QString& UFDEST, const QString& registro);
    // The rows of the current annex header's instance in a section table,
    // open on the first one.
    TFBQuery& Secao(const QString& tabela);
    // CNPJDEST, IEDEST and UFDEST of the first row of the instance in a
    // counterpart table; empty texts when it has none.
    QStringList Contraparte(const QString& tabela);

    TClaApiFDB* FBanco;
    QString FMesAno;
    TArquivoDeclaracao FOut;
    // The ANEXO element of an identifier that more than one file holds,
    // kept after its first writing with its deflate; the count of files
    // still to hold it.
    QHash<QString, std::shared_ptr<TPecaDeflate>> FAnexosProntos;
    QHash<QString, int> FAnexosPendentes;
    // Every read of the files in one transaction: a transaction of its own
    // per statement costs two disk flushes on the informant's database.
    TFBTransacao FLeitura;
    // Statements prepared once per run: small reads, and sections written
    // row by row as they are read.
    TConsultasPreparadas<TFBQuery> FQry;
    TConsultasPreparadas<TFBCursor> FCursor;
    // The run's instances and month tables, read on threads of their own
    // with connections of their own.
    std::unique_ptr<TConexoesLeitura> FConexoes;
    std::unique_ptr<TLeituraAntecipada> FAntecipada;
};

// One annex III row of the client-operations list: QTD is QTDPROP;
// VlrPermitido and VlrADeduzir are filled by AbateVLR55.
struct TRec3 {
    QString Produto;
    double QTD = 0, QTDGASA = 0, VLRMED = 0, VLRBCST = 0, ALIQICMS = 0, VlrIcmsBio = 0, VlrIcmsCob = 0,
           VlrIcmsDev = 0, VlrPermitido = 0, VlrADeduzir = 0;
};

// Spreads the VLR55 deduction over the rows in order: each row may lose
// VlrIcmsDev - VlrIcmsCob (0 when negative) until VLR55 is used up; what
// exceeds the rows' total is dropped. Nothing happens unless vlr55 > 0.
// Worked in cents, so every value stays exact.
void AbateVLR55(QList<TRec3>& registros, double vlr55);

// A line of the client-operations list: the 66-character prefix (CNPJ 14,
// IE 14, UF 2, MESANO 6, CNPJDEST 14, IEDEST 14, UFDEST 2, each padded with
// blanks or cut to its width) followed by the record.
QString LinhaOC(const QString& CNPJ, const QString& IE, const QString& UF, const QString& MESANO,
                const QString& CNPJDEST, const QString& IEDEST, const QString& UFDEST, const QString& registro);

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

enum class TOrdemMeses { RecentesPrimeiro, AntigosPrimeiro };

// The distinct TBHEADER periods of the informant database (ClaCon->FPri
// unless given) as "mm" + separador + "yyyy", in calendar order as asked.
QStringList ListaMesAnoHeader(TClaApiFDB* banco = nullptr, const QString& separador = QStringLiteral("/"),
                              TOrdemMeses ordem = TOrdemMeses::RecentesPrimeiro);

// Appends those periods to a combo's items (any with addItems and
// setCurrentIndex, such as QComboBox), keeping the items it holds, then
// selects item 0. Answers how many periods were added.
template <class TCombo>
int PreencheComboMesAno(TCombo* combo, const QString& separador = QStringLiteral("/"),
                        TOrdemMeses ordem = TOrdemMeses::RecentesPrimeiro, TClaApiFDB* banco = nullptr)
{
    const QStringList meses = ListaMesAnoHeader(banco, separador, ordem);
    combo->addItems(meses);
    combo->setCurrentIndex(0);
    return int(meses.size());
}
