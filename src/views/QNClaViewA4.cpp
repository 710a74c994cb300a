/*
 * Builds Annex IV: the title and header cells from VarGlobal.Header, then quadro 2 twice over the
 * same supplier header and line tables (TBA4Q2H, TBA4Q2D). The first pass prints each receipt with
 * its values, a total per supplier and a total of all receipts. The second pass prints the same
 * invoices with freight type and plates, without sums. ColunasRecebimentos, TotaisRecebimentos and
 * TituloAEAB00 are declared outside the anonymous namespace so other annexes can reuse them; annex
 * V calls TituloAEAB00 with its own name.
 */
#include "QNClaViewA4.h"

#include "QNUtilQN.h"

namespace {

// Quantities print with three decimals and money values with two.
const QString MascQ = QStringLiteral("###,###,##0.000");
const QString MascV = QStringLiteral("###,###,##0.00");

} // namespace

const TColunasRel& ColunasRecebimentos()
{
    // Each field is preceded by its bar. The unit value and the rate use their own narrower masks
    // instead of MascQ and MascV.
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),         ColBarra(11), ColTxt(13, QStringLiteral("MODELO")),
        ColBarra(17),                               ColTxt(18, QStringLiteral("SERIE")),
        ColBarra(22),                               ColData(24, QStringLiteral("DTEMISSAO")),
        ColBarra(35),                               ColTxt(37, QStringLiteral("CFOP")),
        ColBarra(42),                               ColVal(44, QStringLiteral("QTD"), MascQ),
        ColBarra(60),                               ColVal(65, QStringLiteral("VLRUNIT"), QStringLiteral("##0.0000")),
        ColBarra(74),                               ColVal(77, QStringLiteral("VLROPE"), MascV),
        ColBarra(92),                               ColVal(95, QStringLiteral("VLRBCST"), MascV),
        ColBarra(110),                              ColVal(113, QStringLiteral("ALIQICMS"), QStringLiteral("##0.00")),
        ColBarra(120),                              ColVal(122, QStringLiteral("VLRICMSST"), MascV),
    };
    return c;
}

const TColunasRel& TotaisRecebimentos()
{
    // Only QTD, VLROPE, VLRBCST and VLRICMSST are summed, at the same columns as in
    // ColunasRecebimentos. The slash literals at 60 and 110 fill the unit-value and rate columns,
    // which have no total.
    static const TColunasRel c = {
        ColVal(44, QStringLiteral("QTD"), MascQ),      ColLit(60, QStringLiteral("| /////////// |")),
        ColVal(77, QStringLiteral("VLROPE"), MascV),   ColBarra(92),
        ColVal(95, QStringLiteral("VLRBCST"), MascV),  ColLit(110, QStringLiteral("| /////// |")),
        ColVal(122, QStringLiteral("VLRICMSST"), MascV),
    };
    return c;
}

namespace {

QString Frete(const TDataSet& r)
{
    // Only "1" prints as CIF; any other value, including an empty one, prints as FOB.
    return r.FieldByName(QStringLiteral("TIPOFRETE")).AsString() == u"1" ? QStringLiteral("CIF") : QStringLiteral("FOB");
}

const TColunasRel& ColunasTransportador()
{
    // Nothing is printed between the bars at 42 and 64, so the Destinação column stays blank. The
    // three plates are placed nine columns apart.
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),   ColBarra(11), ColTxt(13, QStringLiteral("MODELO")),      ColBarra(17),
        ColTxt(18, QStringLiteral("SERIE")),  ColBarra(22), ColData(24, QStringLiteral("DTEMISSAO")), ColBarra(35),
        ColTxt(37, QStringLiteral("CFOP")),   ColBarra(42), ColBarra(64),                              ColFun(68, Frete),
        ColBarra(72),                         ColTxt(74, QStringLiteral("PLACA1")), ColTxt(83, QStringLiteral("PLACA2")),
        ColTxt(92, QStringLiteral("PLACA3")),
    };
    return c;
}

} // namespace

QString TituloAEAB00(const QString& anexo, const QString& produto)
{
    // Any product other than AEA or B00 gets an empty title.
    if (produto == u"AEA")
        return anexo + QStringLiteral(" - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL "
                                      "RECEBIDO POR DISTRIBUIDORA");
    if (produto == u"B00")
        return anexo + QStringLiteral(" - RELATÓRIO DAS OPERAÇÕES INTERESTADUAIS COM BIO DIESEL 100%");
    return {};
}

TDefViewAnexo TClaViewA4::Definicao() const
{
    const TRecHeader& h = VarGlobal.Header;
    TDefViewAnexo d;
    d.Titulo = TituloAEAB00(QStringLiteral("ANEXO IV"), h.Produto);
    d.MaxContlin = 38;
    // Each cell gives a line, a column, a flag that is set on the values and unset on the labels,
    // and the text.
    d.Celulas = {{1, 38, false, QStringLiteral("UF Origem do Produto:")},
                 {1, 60, true, h.UFOrigem},
                 {1, 80, false, QStringLiteral("Combustível:")},
                 {1, 93, true, GetDescProduto(h.Produto)},
                 {3, 80, false, QStringLiteral("Categoria:")},
                 {3, 91, true, GetDescCategoria(h.Categoria)}};
    return d;
}

void TClaViewA4::Quadros()
{
    // remetente accumulates one supplier's receipts. periodo collects each supplier's total when
    // that supplier's Totais callback runs.
    TTotaisRel remetente, periodo;
    // The callbacks below capture remetente and periodo by reference, so they are only valid while
    // this function runs, which covers the Executa call.
    TQuadroContraparte r(Rel(), FQry, QStringLiteral("TBA4Q2H"), QStringLiteral("TBA4Q2D"), 135);
    r.Abertura = [&] {
        Rel().NovaPagina();
        Rel().Regra(135);
        Rel().Negrito(QStringLiteral("QUADRO 2 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO"));
    };
    r.Colunas = [&] {
        Rel().Linha(QStringLiteral("Nro.NF    | Mod | SE |   Data     | CFOP |      Quantidade | Vlr Unitário|"
                                   " Vlr da Operação |    Base Cálculo | Alíquota|    ICMS Devido"));
        Rel().Regra(135);
    };
    r.NLinha = 0;
    r.LinhaD = [&](const TDataSet& d) {
        Rel().Linha(MontaLinha(ColunasRecebimentos(), d));
        remetente.Soma(TotaisRecebimentos(), d);
    };
    // NTotais is 3, matching the three lines the Totais callback draws: a rule, the total and a
    // rule.
    r.NTotais = 3;
    r.TotaisSemLinhas = true;
    r.Totais = [&] {
        Rel().Regra(135);
        Rel().Linha(MontaLinha(TotaisRecebimentos(), remetente, QStringLiteral("Total do Remetente ......................|")));
        Rel().Regra(135);
        // The supplier's total is added into periodo before remetente is zeroed, so the next
        // supplier starts from zero. Without Zera, each supplier's total would include all earlier
        // suppliers.
        remetente.SomaEm(periodo);
        remetente.Zera();
    };
    r.Executa();
    // Once Executa returns, periodo holds the sum of every supplier's total, and it is printed
    // with the same totals layout.
    Rel().Linha(MontaLinha(TotaisRecebimentos(), periodo, QStringLiteral("Total dos Recebimentos...................|")));
    Rel().Regra(135);

    // The second pass reads the same tables at width 98 and keeps no sums. NTotais is reset, and
    // Totais only closes the block with a rule.
    TQuadroContraparte t(Rel(), FQry, QStringLiteral("TBA4Q2H"), QStringLiteral("TBA4Q2D"), 98);
    t.Abertura = [&] {
        Rel().NovaPagina();
        Rel().Regra(135);
        Rel().Negrito(QStringLiteral("QUADRO 2 RELAÇAO DOS RECEBIMENTOS NO PERÍODO - Transportador"));
    };
    t.Colunas = [&] {
        Rel().Linha(QStringLiteral("Nro.NF    | Mod | SE |   Data     | CFOP | Destinação          | Frete | Placas"));
        Rel().Regra(98);
    };
    t.NLinha = 0;
    t.LinhaD = [&](const TDataSet& d) { Rel().Linha(MontaLinha(ColunasTransportador(), d)); };
    t.NTotais.reset();
    t.Totais = [&] { Rel().Regra(98); };
    t.Executa();
}
