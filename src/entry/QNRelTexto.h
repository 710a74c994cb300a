#pragma once
// The operational text reports: a selection of the open informant's database
// printed as landscape fixed-width pages, one block of lines per row, under
// a page header repeated on every page (the informant's CNPJ and IE, name,
// address, a rule, the report's column headings, a rule), with the progress
// window and its Cancelar, then the page preview.
//
// A report is data (TDefRelTexto); the members are built by QNRelNF (invoices),
// QNRelOC (client operations and single quadros) and QNRelCadastro (clients
// and suppliers, stocks, GNRE, stock variations) from the filters of their
// windows:
//
//     TDefRelTexto def;
//     def.Titulo = "G N R E";
//     def.Regra = 132;
//     def.Cabecalho = {"              CNPJ  Insc.Estadual ..."};
//     def.Sql = "SELECT * FROM TBGNRE WHERE DTEMISSAO >= :INICIO ...";
//     def.Valores = {{"INICIO", inicio}, ...};
//     def.Linhas = [](const TDataSet& r, QStringList& l) { l << MontaLinha(LinhaGNRE, r); };
//     def.Final = {Replica('-', 132)};
//     ExecutaRelTexto(def, this);

#include "QNReportLinha.h"
#include "TParametro.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;

enum class TResultadoRel { Vazio, Cancelado, Impresso };

struct TDefRelTexto {
    QString Titulo;
    int Regra = 0;               // width of the page header's rules
    QStringList Cabecalho;       // the column headings, after the first rule
    bool RegraAposCabecalho = true;
    int MargemEsquerda = 0;      // hundredths of a millimetre; 0 sets none
    QString MensagemProgresso = QStringLiteral("Gerando Relatório ...");  // empty: "Aguarde ..."
    QString MensagemVazio;       // shown when the selection is empty
    QString Sql;                 // on the informant's database, values bound by name
    TListaParams Valores;
    std::function<void(const TDataSet&, QStringList&)> Linhas;  // appends the lines of one row
    QStringList Final;           // after the last row
};

// Runs the report: the annex header cells are cleared first; an empty selection shows MensagemVazio and prints nothing;
// a Cancelar confirmed in the progress window stops before the next row and
// shows nothing; otherwise the preview (or the batch PDF) of the pages.
// The command file is gone when this returns. Database errors of the
// selection and of the lookups go on to the caller.
TResultadoRel ExecutaRelTexto(const TDefRelTexto& def, QObject* owner = nullptr);

// The page header's first three lines: the open informant's document and IE,
// its name, its address.
QStringList CabecalhoInformante();

// A rule of n "-".
QString RegraRel(int n);
