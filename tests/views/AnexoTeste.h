#pragma once
// Annex view tests: an informant database (MG) made by the program's own
// creation routine, connected as ClaCon->FPri, its TBHEADER and ad-valorem
// annex tables emptied before each test; compact tables of header and section rows;
// the capture of every report the views show (the command file read back as
// lines, with the header cells of the moment); HOME in a temporary folder, so
// the PDF folder is the test's own.

#include "QNReportCabAnexo.h"
#include "QNReportBase.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"
#include "TParametro.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The informant of every instance.
extern const QString CNPJInf, IEInf, UFInf;

// One report as the preview would have received it.
struct TCapturaRel {
    QByteArray Bytes;              // the command file
    QStringList Comandos;          // its lines, as written
    QList<TRegCabAnexo> Celulas;   // ClaCabAnexo at that moment
    int Paginas = 0;               // pages begun (NewPage calls)

    // The text lines (commands left out) page by page; a page starts at each
    // /NEWPAGE, and text before the first one (none in the views) is a page.
    QList<QStringList> PorPagina() const;
    QStringList Texto() const;
    // Text lines written while bold was on.
    QStringList Negritos() const;
    // The cell at a line and column: "text" or "*text" when bold; empty when none.
    QString Celula(int linha, int coluna) const;
    // Index of the first text line equal to / starting with the text; -1 when none.
    int Indice(const QString& linha) const;
    int IndiceInicio(const QString& inicio) const;
};

// The lines of a report file as the writer wrote them (Windows-1252, CR LF).
QStringList LinhasArquivoRel(const QByteArray& bytes);

// Captures every ExecutePreview in preview mode while it lives.
class TCapturaPreview {
public:
    TCapturaPreview();
    ~TCapturaPreview();
    QList<TCapturaRel> Relatorios;
    const TCapturaRel& Ultimo() const { return Relatorios.last(); }

private:
    TExecutorPreview FAnterior;
};

// A TBHEADER row of the informant; empty fields take the fixture's values.
struct TLinhaHeader {
    QString MesAno, ID, Anexo, Produto, UFDestino;
    QString UFOrigem, CNPJ, IE, UF, Endereco, Municipio;
};

// HOME in a temporary folder while it lives.
class THomeTeste {
public:
    THomeTeste();
    ~THomeTeste();
    QString Pasta() const { return FDir.path(); }
    QString PastaPDF() const { return FDir.path() + QStringLiteral("/RelAnexoPDF/"); }

private:
    QTemporaryDir FDir;
    QByteArray FAnterior;
};

class TAnexoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static void Executa(const QString& sql, const TListaParams& valores = {});
    static void InsereHeader(const TLinhaHeader& h);
    // A row of an annex table for the instance (MESANO, ID) of the informant:
    // the keys, then the values by column name.
    static void Insere(const QString& tabela, const QString& mesAno, const QString& id, const TListaParams& valores);
    // The header row of the instance into VarGlobal.Header, as the forms copy it.
    static void CarregaHeader(const QString& mesAno, const QString& id);
    static QString Raiz();
    // Anexos > Imprimir from the main window with every row marked: one PDF
    // per instance in Home's PDF folder. The texts of the boxes shown.
    QStringList ImprimeTodosPeloMenu();
    // The box that ends a batch without failures.
    QStringList SoAvisoDoLote() const;
    // The text of the PDF of an instance of the informant, by the rest of
    // its file name ("082016_ID0003_Anexo2_RJ_GSL").
    QString TextoPdfAnexo(const QString& nome) const;

    TInteracaoRoteiro Roteiro;
    TCapturaPreview Captura;
    THomeTeste Home;

private:
    static TArvoreTeste* FArvore;
    static QString FArquivo;
};

// A rule of n characters.
QString Regra(int n, QChar c = u'-');

// The report against the checked-in command file tests/fixtures/views/<nome>
// (rewritten first when QUARN_GRAVA_ESPERADOS is set).
void ComparaEsperado(const TCapturaRel& r, const QString& nome);

// The text of a PDF by `pdftotext -layout`, each line with its runs of blanks
// made one (the layout spaces the columns its own way).
QStringList TextoPdf(const QString& arquivo);

// Shows the window and makes it the active one (its first search runs).
void Ativa(QWidget& janela);
