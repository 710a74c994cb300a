#pragma once
// What every annex view is built of. A view prints the annex instance of
// VarGlobal.Header (one TBHEADER row and the rows of its quadro tables in the
// informant database, ClaCon->FPri) as a fixed-width report through TMyReport:
// the page preview, or the PDF of VarGlobal.FileNameToPDF in batch mode.
//
// A view is mostly data. It derives from TViewAnexo, says what its report is
// (TDefViewAnexo: title, lines per page, margins and font, the column of
// "Inscrição Estadual:", its own header cells, the room of the footer) and
// prints its quadros in order:
//
//     class TClaViewAX : public TViewAnexo {
//     protected:
//         TDefViewAnexo Definicao() const override
//         {
//             TDefViewAnexo d;
//             d.Titulo = "ANEXO X - ...";
//             d.MaxContlin = 38;
//             d.Celulas = {{1, 40, false, "Combustível:"}, {1, 53, true, GetDescProduto(VarGlobal.Header.Produto)}};
//             return d;
//         }
//         void Quadros() override { Quadro1(); Quadro2(); }
//     };
//
// Execute then runs the frame: the report and its header cells, the quadros,
// the footer (PrintRodapeQuarn after a page check of Rodape lines, unless
// Rodape is empty and the view prints it itself) and the preview or PDF.
// The report lives only inside Execute; an error ends the view, releases the
// report (its command file is deleted) and goes on to the caller.
//
// A quadro printer:
//
//     AbreQuadro(FQry, "TBAXQ2", "CNPJ");                 // keys bound, ORDER BY CNPJ
//     Rel().TituloQuadro(128, "QUADRO 2 - ...", {cabecalho});
//     for (FQry.First(); !FQry.Eof(); FQry.Next()) {
//         if (Rel().Quebra(1))                             // MaxContlin < Contlin + 1
//             Rel().TituloQuadro(128, "QUADRO 2 - ...", {cabecalho});
//         Rel().Linha(MontaLinha(ColunasQ2, FQry));
//         totais.Soma(ColunasQ2, FQry);
//     }
//     Rel().Linha(MontaLinha(TotaisQ2, totais, "Soma"));
//
// Rows are column tables (TColRel): each entry puts a literal, a text, a
// number through its mask, a date or a masked text at its 1-based column, in
// table order, as InsereNaColuna places them. Lines of a label and a few
// values (the stock balances, the tax summaries) are TLinhaRotuloRel lists.
// Quadros kept as a counterpart table H and its invoice lines D are printed
// per counterpart by TQuadroContraparte, which the view feeds with its
// heading, row and totals printers:
//
//     TQuadroContraparte q(Rel(), FQry, "TBAXQ3H", "TBAXQ3D", 124);
//     q.Abertura = [&] { Rel().NovaPagina(); Rel().TituloQuadro(124, titulo); };
//     q.Colunas = [&] { Rel().Linha(cabecalho); Rel().Regra(124); };
//     q.LinhaD = [&](const TDataSet& r) { Rel().Linha(MontaLinha(ColunasQ3, r)); remetente.Soma(ColunasQ3, r); };
//     q.Totais = [&] { Rel().Linha(MontaLinha(TotaisQ3, remetente, "Total do Remetente...|")); ... };
//     q.Executa();
//
// Twins (two layouts of one annex, chosen by the dispatcher by period) are
// one class fed a layout struct, with each named class a thin derivation
// that passes its layout. A view joins the dispatcher by its row in the table
// of QNClaViewAnexo.cpp.

#include "QNReportBase.h"
#include "QNVar.h"
#include "TFBQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>

// ---------------------------------------------------------------- lines

// A fixed-width line built by columns (1-based, InsereNaColuna: a shorter
// line is padded with blanks up to the column, a longer one takes the text in
// at that column and the rest moves right).
class TLinhaRel {
public:
    TLinhaRel() = default;
    explicit TLinhaRel(const QString& inicio) : FTexto(inicio) {}

    TLinhaRel& Em(int coluna, const QString& texto);
    TLinhaRel& Barra(int coluna) { return Em(coluna, QStringLiteral("|")); }
    // The value through FormataValor (right-aligned to the mask's length).
    TLinhaRel& Valor(int coluna, const QString& mascara, double valor);

    const QString& Texto() const { return FTexto; }
    operator const QString&() const { return FTexto; }

private:
    QString FTexto;
};

// A caption aligned in a slot of a heading line: padded with blanks to the
// width, on the right (numbers) or on the left; a longer caption is cut.
QString Celula(const QString& texto, int largura, bool direita);
// The caption centred in the slot (an odd blank goes to the right).
QString CelulaCentro(const QString& texto, int largura);

// A heading line of slots separated by "|": each caption centred in its
// width (a slot of '-' fills it with the character).
struct TSlotTitulo {
    QString Texto;
    int Largura = 0;
};
QString LinhaTitulos(const QList<TSlotTitulo>& celulas);
// The same line told by the columns of its bars: caption i is centred
// before bar i, a caption after the last bar up to the width (none: the
// line ends at the last bar).
QString LinhaBarras(const QStringList& legendas, const QList<int>& barras, int largura = 0);

// ---------------------------------------------------------------- column tables

enum class TTipoColRel {
    Literal,  // Formato, as it is ("|", "| ////// |")
    Texto,    // the field's text (or CalculoTexto's)
    Valor,    // the field's number (or Calculo's) through the mask Formato
    Data,     // the field's date as dd/mm/yyyy
    Mascara,  // the field's text through the edit mask Formato (CNPJ, CEP)
};

struct TColRel {
    int Coluna = 1;
    TTipoColRel Tipo = TTipoColRel::Literal;
    QString Campo;
    QString Formato;
    // Valor: the printed value computed from the row instead of read from
    // Campo (totals still add the stored Campo). Texto: the printed text.
    double (*Calculo)(const class TDataSet&) = nullptr;
    QString (*CalculoTexto)(const class TDataSet&) = nullptr;
};

inline TColRel ColLit(int coluna, const QString& texto) { return {coluna, TTipoColRel::Literal, {}, texto}; }
inline TColRel ColBarra(int coluna) { return ColLit(coluna, QStringLiteral("|")); }
inline TColRel ColTxt(int coluna, const QString& campo) { return {coluna, TTipoColRel::Texto, campo, {}}; }
inline TColRel ColFun(int coluna, QString (*texto)(const TDataSet&))
{
    return {coluna, TTipoColRel::Texto, {}, {}, nullptr, texto};
}
inline TColRel ColVal(int coluna, const QString& campo, const QString& mascara,
                      double (*calculo)(const TDataSet&) = nullptr)
{
    return {coluna, TTipoColRel::Valor, campo, mascara, calculo};
}
inline TColRel ColData(int coluna, const QString& campo) { return {coluna, TTipoColRel::Data, campo, {}}; }
inline TColRel ColMasc(int coluna, const QString& campo, const QString& mascara)
{
    return {coluna, TTipoColRel::Mascara, campo, mascara};
}
// The value, or the filler text in its place when comFiller holds.
inline TColRel ColValOu(int coluna, const QString& campo, const QString& mascara, bool comFiller,
                        const QString& filler)
{
    return comFiller ? ColLit(coluna, filler) : ColVal(coluna, campo, mascara);
}

using TColunasRel = QList<TColRel>;

// Running totals of a quadro, by field name.
class TTotaisRel {
public:
    void Zera() { FValores.clear(); }
    void Soma(const QString& campo, double valor) { FValores[campo] += valor; }
    // Adds the stored value of every Valor column that names a field.
    void Soma(const TColunasRel& colunas, const TDataSet& linha);
    // Adds every total into destino.
    void SomaEm(TTotaisRel& destino) const;
    void Define(const QString& campo, double valor) { FValores[campo] = valor; }
    // Subtracts every total of t.
    void Subtrai(const TTotaisRel& t);
    double Valor(const QString& campo) const { return FValores.value(campo); }

private:
    QHash<QString, double> FValores;
};

// The line of a row: inicio, then every column in table order.
QString MontaLinha(const TColunasRel& colunas, const TDataSet& linha, const QString& inicio = {});
// A totals line: inicio, the literals, and each Valor column with the total of
// its field; text and date columns are left out.
QString MontaLinha(const TColunasRel& colunas, const TTotaisRel& totais, const QString& inicio = {});

// One line of a label-value quadro: the label, then its columns from the row.
struct TLinhaRotuloRel {
    QString Rotulo;
    TColunasRel Colunas;
    bool Imprime = true;  // false leaves the line out
};

// ---------------------------------------------------------------- the instance query

// Opens q on the rows of the table that belong to the annex instance of
// VarGlobal.Header (CNPJH, IEH, UFH, MESANO and ID bound), with the view's
// extra conditions (" AND ..." with their values bound by name) and its
// ORDER BY list. The table name must be one of the program's annex tables
// (EDatabaseError otherwise); database errors go on to the caller.
void AbreQuadro(TFBQuery& q, const QString& tabela, const QString& ordem = {}, const QString& filtro = {},
                const TListaParams& params = {});

// ---------------------------------------------------------------- the report

// A header cell of the page header (ClaCabAnexo).
struct TCelulaCab {
    int Linha = 1;
    int Coluna = 1;
    bool Negrito = false;
    QString Texto;
};

// What a view's report is.
struct TDefViewAnexo {
    QString Titulo;                      // null: no title is set
    int MaxContlin = 0;                  // body lines a page allows
    std::optional<int> MargemEsquerda;   // hundredths of a millimetre; none = the renderer's
    std::optional<int> MargemDireita;
    int TamanhoFonte = 0;                // "Courier New" at this size; 0 = the renderer's font
    int ColunaIE = 40;                   // "Inscrição Estadual:", its value 20 further
    QList<TCelulaCab> Celulas;           // the view's own cells, after the common ones
    std::optional<int> Rodape = 9;       // room the footer needs; none = the view prints it
};

// The common cells of the four header lines, for the header and the column
// of "Inscrição Estadual:".
QList<TCelulaCab> CelulasComuns(const TRecHeader& h, int colunaIE);

// The report of one view run: created with the view's definition (report,
// lines per page, title, state, landscape, margins and font, header cells),
// written through the helpers below, shown by Mostra, freed with the object.
class TRelAnexo {
public:
    explicit TRelAnexo(const TDefViewAnexo& def);
    ~TRelAnexo();
    TRelAnexo(const TRelAnexo&) = delete;
    TRelAnexo& operator=(const TRelAnexo&) = delete;

    TMyReport& Report() { return *FReport; }
    int Contlin() const { return FReport->Contlin(); }
    int MaxContlin() const { return FReport->MaxContlin(); }

    void Linha(const QString& s = {}) { FReport->LinePrint(s); }
    void Linhas(int n);  // n blank lines
    void Negrito(const QString& s) { FReport->LinePrintNeg(s); }
    void Regra(int largura, QChar c = u'-');
    // A title block: rule, title in bold, rule, the heading lines, rule.
    void TituloQuadro(int largura, const QString& titulo, const QStringList& cabecalho = {});
    // The label-value lines that are printed, each from the row.
    void LinhasRotulo(const QList<TLinhaRotuloRel>& linhas, const TDataSet& linha);

    void NovaPagina() { FReport->NewPage(); }
    // The page guard: when MaxContlin < Contlin + n (strictly), a new page;
    // true when it broke, so the caller prints its heading again.
    bool Quebra(int n);
    // The footer: the page guard for n lines, then the signatory block.
    void Rodape(int n = 9);
    // The preview, or the PDF in batch mode.
    void Mostra() { FReport->ExecutePreview(); }

private:
    std::unique_ptr<TMyReport> FReport;
};

// ---------------------------------------------------------------- a view

class TViewAnexo {
public:
    virtual ~TViewAnexo();
    TViewAnexo(const TViewAnexo&) = delete;
    TViewAnexo& operator=(const TViewAnexo&) = delete;

    // Prints the instance of VarGlobal.Header from start to end; returns when
    // the preview is closed or the PDF written.
    void Execute();

protected:
    TViewAnexo();
    virtual TDefViewAnexo Definicao() const = 0;
    virtual void Quadros() = 0;
    TRelAnexo& Rel() { return *FRel; }
    // Ends the view after Quadros without footer and without preview (the
    // view has shown why).
    void Interrompe() { FInterrompida = true; }

    TFBQuery FQry;  // on the informant database

private:
    std::unique_ptr<TRelAnexo> FRel;
    bool FInterrompida = false;
};

// ---------------------------------------------------------------- counterpart quadros

// A quadro kept as an H table (one row per counterpart of the instance) and a
// D table (its lines), printed per counterpart in the order of the text
// CNPJ|IE|UF (each trimmed; letter case ignored; each counterpart once).
// For a counterpart whose D query has rows: Abertura (title, new page ...),
// the counterpart block (PrintHeaderQuarn from its H row, then Colunas); the
// rows that Imprime accepts, each after the page guard for NLinha lines (the
// block again on a new page); then, after the guard for NTotais lines (none:
// no guard), Totais. A counterpart without D rows prints nothing, or with
// TotaisSemLinhas only its Totais (after the guard, the block on a new page).
// The caller prints the quadro's own totals after Executa.
class TQuadroContraparte {
public:
    TQuadroContraparte(TRelAnexo& rel, TFBQuery& qry, const QString& tabelaH, const QString& tabelaD, int largura);

    QString FiltroD;                    // extra " AND ..." of the D query
    TListaParams ParamsD;
    QString OrdemD = QStringLiteral("NUMNF");
    int NLinha = 1;
    std::optional<int> NTotais = 3;
    bool TotaisSemLinhas = false;
    bool ExigeLinhaImpressa = false;  // a counterpart none of whose rows Imprime accepts prints nothing

    std::function<void()> Abertura;
    std::function<void()> Colunas;
    std::function<bool(const TDataSet&)> Imprime;  // none = every row
    std::function<void(const TDataSet&)> LinhaD;
    std::function<void()> Totais;

    void Executa();

    // The counterparts of the instance in H, in printing order, as CNPJ|IE|UF.
    QStringList Contrapartes();
    // The counterpart block: PrintHeaderQuarn from its H row (labels alone
    // when it has none), then Colunas.
    void Bloco(const QString& cnpj, const QString& ie, const QString& uf);

    // The counterpart being printed, for the callbacks.
    const QString& CNPJ() const { return FCNPJ; }
    const QString& IE() const { return FIE; }
    const QString& UF() const { return FUF; }

private:

    TRelAnexo& FRel;
    TFBQuery& FQry;
    QString FTabelaH, FTabelaD;
    int FLargura;
    QString FCNPJ, FIE, FUF;
};
