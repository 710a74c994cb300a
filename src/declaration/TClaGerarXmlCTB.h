#pragma once
// The declaration run of a generated month: one XML document per receiver
// of ArrayOfUFDest holding identifiers (a state, EX or a refinery code) and
// the client-operations list for the receiver OC, written in stages: every
// text (its instances and month tables read ahead by TLeituraAntecipada,
// its archive's deflate made while it is written), then the archives, then
// their encipherment. The month's package goes to the steps after. Also the
// month picker of the annex windows.

#include "QNVar.h"
#include "TArquivoDeclaracao.h"
#include "TFBQuery.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TClaApiFDB;
class TClaGauge;
class TConexoesLeitura;
class TLeituraAntecipada;
class TPacoteMes;
class TPecaDeflate;

enum class TResultadoGerarXml {
    Gerado,       // every file written, zipped and enciphered
    Cancelado,    // the cancel flag stopped the writing: no file of the receivers left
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
    // one after another on a stage of their own, while the caller fills the
    // receivers (TClaEncherCTB). Without it Execute starts them itself.
    void Antecipa();

    // One file per receiver with identifiers, in table order, under a progress
    // window with Cancelar; a receiver whose file cannot be opened is passed
    // over and the others written. Then ZipCadaArquivoGerado (from the
    // deflates made while the texts were written) and CriptografaAnexos,
    // unless cancelled or a file failed. A confirmed Cancelar stops the
    // readers, the deflates and the writes at once, and the receivers'
    // files are removed (ExcluiArquivosDestinos). Nothing to write answers
    // Gerado at once. Database and write errors raise.
    TResultadoGerarXml Execute();
    // The month's package of a run that answered Gerado, handed over once
    // (null otherwise): the deflate of the client-operations list's text,
    // the file the package and the receipt declare for that receiver.
    std::unique_ptr<TPacoteMes> TomaPacote();

private:
    // The text of one receiver, up to a cancel.
    void GravaArquivo(const TRecUFDest& d, TClaGauge& gauge);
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
    // The run's instances and month tables, read ahead by readers with
    // connections of their own.
    std::unique_ptr<TConexoesLeitura> FConexoes;
    std::unique_ptr<TLeituraAntecipada> FAntecipada;
    std::unique_ptr<TPacoteMes> FPacote;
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
