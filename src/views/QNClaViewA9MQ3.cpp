/*
 * Prints quadros 3.1 and 3.2 of annex IX-M, the proportions of GLGN entries by state of origin.
 * Each public function fills a TQuadro3 with its table, width, heading and value columns, then
 * hands it to Imprime. Imprime prints the national part (ORIGEMPR "0") and then the imported part
 * (ORIGEMPR "1") from a query of its own. It repeats the heading on page breaks and closes each
 * part with a Total line.
 */
#include "QNClaViewA9MQ3.h"

#include "QNClaCon.h"
#include "QNNumeric.h"
#include "QNRelAnexo.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "TFBQuery.h"

namespace {

// MascQ is for kilogram quantities and MascP for percentage proportions.
const QString MascQ = QStringLiteral("###,###,##0.000");
const QString MascP = QStringLiteral("##0.00");

// One quadro of the two: table, width, titles and columns.
struct TQuadro3 {
    QString Tabela;
    int Largura;
    // Called with whether the imported part is printing, so the sub-quadro title matches the rows
    // beneath it.
    std::function<void(TMyReport&, bool importado)> Cabecalho;
    TColunasRel Valores;
};

void Regra(TMyReport& r, int n) { r.LinePrint(Replica(u'-', n)); }

// True when n more lines would pass MaxContlin; with MaxContlin 60 and Contlin 52, Falta(r, 11)
// holds because 63 exceeds 60.
bool Falta(TMyReport& r, int n) { return r.MaxContlin() < r.Contlin() + n; }

// With comID the filter of AbreQuadro is used, plus ORIGEMPR. Without it the query is written out,
// filtered by the header's CNPJ, IE, UF and month and by ORIGEMPR. Both order by the table's UF.
void AbreParte(TFBQuery& q, const QString& tabela, const QString& origem, bool comID)
{
    const TListaParams origemPR = {{QStringLiteral("ORIGEMPR"), origem}};
    const QString ordem = tabela + QStringLiteral(".UF");
    if (comID) {
        AbreQuadro(q, tabela, ordem, QStringLiteral(" AND ORIGEMPR = :ORIGEMPR"), origemPR);
        return;
    }
    const TRecHeader& h = VarGlobal.Header;
    q.Close();
    q.Open(QStringLiteral("SELECT * FROM ") + tabela +
               QStringLiteral(" WHERE CNPJH = :CNPJH AND IEH = :IEH AND UFH = :UFH AND MESANO = :MESANO AND "
                              "ORIGEMPR = :ORIGEMPR ORDER BY ") +
               ordem,
           TListaParams{{QStringLiteral("CNPJH"), h.CNPJ},
                        {QStringLiteral("IEH"), h.IE},
                        {QStringLiteral("UFH"), h.UF},
                        {QStringLiteral("MESANO"), h.MesAno}} +
               origemPR);
}

// The national part then the imported one: rows under their headings, a
// "Total" of the part whether or not it had rows.
void Imprime(TMyReport& r, const TQuadro3& q, const TOpcoesQuadro3A9M& o)
{
    // Opened on the connection of ClaCon->FPri and reused for both parts, closed after each.
    TFBQuery qry(ClaCon->FPri->GetConnection());
    const TColunasRel linha = TColunasRel{ColTxt(1, QStringLiteral("UF"))} + q.Valores;
    r.LinePrint({});
    for (const bool importado : {false, true}) {
        TTotaisRel soma;
        AbreParte(qry, q.Tabela, importado ? QStringLiteral("1") : QStringLiteral("0"), o.ComID);
        if (!qry.IsEmpty()) {
            // The national part with rows always starts a new page; the imported part stays on the
            // current page unless eleven lines no longer fit. An empty part prints no heading
            // here.
            if (!importado || Falta(r, 11))
                r.NewPage();
            q.Cabecalho(r, importado);
        }
        for (qry.First(); !qry.Eof(); qry.Next()) {
            if (Falta(r, 1)) {
                r.NewPage();
                q.Cabecalho(r, importado);
            }
            r.LinePrint(MontaLinha(linha, qry));
            soma.Soma(q.Valores, qry);
        }
        qry.Close();
        // The rule, Total and rule need three lines; if they don't fit, the page breaks and the
        // part's heading is repeated above them.
        if (Falta(r, 3)) {
            r.NewPage();
            q.Cabecalho(r, importado);
        }
        Regra(r, q.Largura);
        r.LinePrint(MontaLinha(q.Valores, soma, QStringLiteral("Total")));
        Regra(r, q.Largura);
        if (!importado)
            r.LinePrint({});
    }
}

} // namespace

void ImprimirQuadro31A9M(TMyReport& r, const TOpcoesQuadro3A9M& o)
{
    const TQuadro3 q = {
        QStringLiteral("TBA9MQ31"), 89,
        [](TMyReport& r, bool importado) {
            Regra(r, 89);
            r.LinePrintNeg(QStringLiteral("QUADRO 3 - APURAÇÃO DOS PERCENTUAIS DE ENTRADAS DE GLGN POR UF DE ORIGEM"));
            Regra(r, 89);
            r.LinePrintNeg(QStringLiteral("QUADRO 3.1 - APURAÇÃO DA PROPORCIONALIDADE DO MÊS POR UF DE ORIGEM"));
            Regra(r, 89);
            r.LinePrintNeg(importado ? QStringLiteral("QUADRO 3.1.2 - OPERAÇÕES COM GLGNi (Importado)")
                                     : QStringLiteral("QUADRO 3.1.1 - OPERAÇÕES COM GLGNn (Nacional)"));
            Regra(r, 89);
            r.LinePrint(QStringLiteral("UF   | Estoque Inicial |    Recebimentos | Total Disponível | Proporção |   "
                                       "Estoque Final"));
            Regra(r, 89);
        },
        {ColBarra(6), ColVal(8, QStringLiteral("QTDEI"), MascQ), ColBarra(24),
         ColVal(26, QStringLiteral("QTDENT"), MascQ), ColBarra(42), ColVal(45, QStringLiteral("QTDDISP"), MascQ),
         ColBarra(61), ColVal(64, QStringLiteral("PROPORCAO"), MascP), ColBarra(73),
         ColVal(75, QStringLiteral("QTDEF"), MascQ)}};
    // Only quadro 3.1 honours NovaPagina; quadro 3.2 continues on the current page unless Imprime
    // breaks it.
    if (o.NovaPagina)
        r.NewPage();
    Imprime(r, q, o);
}

void ImprimirQuadro32A9M(TMyReport& r, const TOpcoesQuadro3A9M& o)
{
    const TQuadro3 q = {
        QStringLiteral("TBA9MQ32"), 83,
        [](TMyReport& r, bool importado) {
            Regra(r, 83);
            r.LinePrintNeg(QStringLiteral("QUADRO 3.2 - PROPORÇÃO POR UF DE ORIGEM DOS DOIS MESES ANTERIORES"));
            Regra(r, 83);
            r.LinePrintNeg(importado ? QStringLiteral("QUADRO 3.2.2 - OPERAÇÕES COM GLGNi (Importado)")
                                     : QStringLiteral("QUADRO 3.2.1 - OPERAÇÕES COM GLGNn (Nacional)"));
            Regra(r, 83);
            r.LinePrint(QStringLiteral("Mês de Referência |                            P r o p o r ç ã o"));
            Regra(r, 83);
            r.LinePrint(QStringLiteral("UF                | Segundo Mês Imediatamente Anterior | Mês Imediatamente Anterior"));
            Regra(r, 83);
        },
        {ColBarra(19), ColVal(47, QStringLiteral("PROPMESSEG"), MascP), ColBarra(56),
         ColVal(76, QStringLiteral("PROPMESANT"), MascP)}};
    Imprime(r, q, o);
}
