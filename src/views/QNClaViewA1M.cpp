/*
 * Prints Annex I-M in four quadros whose captions and columns follow the instance's product.
 * Quadro 1 turns one row of TBA1MQ1 into thirteen labelled lines by reading groups of columns
 * named by a suffix. Quadro 2 lists suppliers with sums that are adjusted before printing, then
 * the footer. Quadro 3 hands the grouping of invoices by supplier to TQuadroContraparte and feeds
 * it callbacks that build a per-supplier total and a period total. Quadro 4 lists shipments by
 * state and is left out when its table is empty.
 */
#include "QNClaViewA1M.h"

#include "QNString.h"
#include "QNSysUtils.h"

namespace {

const QString TituloQ1 = QStringLiteral("QUADRO 1 - APURAÇÃO DA ALÍQUOTA AD REM MÉDIA PONDERADA");
const QString TituloQ2 = QStringLiteral("QUADRO 2 - APURAÇÃO DA PROPORCIONALIDADE POR FORNECEDOR");
const QString TituloQ3 = QStringLiteral("QUADRO 3 - RELAÇÃO DOS RECEBIMENTOS NO PERÍODO (NOTAS FISCAIS DE ENTRADAS)");
const QString TituloQ4 = QStringLiteral("QUADRO 4 - RESUMO DAS REMESSAS REALIZADAS NO PERÍODO (SAÍDAS)");

// GSL, GSP, DSL and S10: the products whose shipments have an A quantity.
bool TemQtdA(const QString& p) { return p == u"GSL" || p == u"GSP" || p == u"DSL" || p == u"S10"; }

// GSL, GSP and DSL print no fuel quantity in the two stock lines of quadro 1.
bool SemQtdEstoque(const QString& p) { return p == u"GSL" || p == u"GSP" || p == u"DSL"; }

// One line of quadro 1: the label, the three quantities (or the filler in
// place of the fuel's), the rate (the filler when 0) and the two ICMS values.
struct TValoresQ1 {
    double Qtd, QtdA, QtdB, Aliq, IcmsA, IcmsB;
};
// Every line built by grupo in Quadro1 has Aliq 0, so only the rate line can show a rate. The rate
// line in turn passes zero quantities and ICMS values, and these still go through the masks rather
// than being blanked.
QString LinhaQ1(const QString& rotulo, const TValoresQ1& v, bool semQtd)
{
    TLinhaRel l(rotulo);
    l.Barra(35);
    if (semQtd)
        l.Em(37, Replica(u'/', 19));
    else
        l.Valor(37, MascQtdLM, v.Qtd);
    l.Barra(57).Valor(59, MascQtdLM, v.QtdA).Barra(79).Valor(81, MascQtdLM, v.QtdB);
    // The filler cell carries its own bars, so this branch makes no Barra calls at 101 and 114.
    if (v.Aliq == 0)
        l.Em(101, QStringLiteral("| ////////// |"));
    else
        l.Barra(101).Valor(105, MascAliqM, v.Aliq).Barra(114);
    return l.Valor(117, MascVlrLM, v.IcmsA).Barra(136).Valor(139, MascVlrLM, v.IcmsB);
}

const TColunasRel& ColunasQ2()
{
    static const TColunasRel c = {
        ColMasc(1, QStringLiteral("CNPJ"), MascCNPJM),
        ColBarra(21),
        ColFun(23, [](const TDataSet& r) {
            // TIPOICMS "1" prints COM; any other value, empty included, prints SEM.
            return r.FieldByName(QStringLiteral("TIPOICMS")).AsString() == u"1" ? QStringLiteral("COM")
                                                                                 : QStringLiteral("SEM");
        }),
        ColBarra(28),
        ColVal(30, QStringLiteral("QTDEI"), MascQtdLM),
        ColBarra(50),
        ColVal(52, QStringLiteral("QTDENT"), MascQtdLM),
        ColBarra(72),
        ColVal(74, QStringLiteral("TOTDISP"), MascQtdLM),
        ColBarra(94),
        ColVal(97, QStringLiteral("PROPORCAO"), MascPropM),
        ColBarra(108),
        ColVal(110, QStringLiteral("QTDEF"), MascQtdLM),
    };
    return c;
}

const TColunasRel& ColunasQ3()
{
    // ColunasNotaM supplies the leading invoice columns, and this list appends the quantity, rate
    // and ICMS columns from position 45 on.
    static const TColunasRel c = ColunasNotaM() + TColunasRel{
        ColVal(45, QStringLiteral("QTD"), MascQtdM),
        ColBarra(61),                             ColVal(63, QStringLiteral("QTDA"), MascQtdM),
        ColBarra(79),                             ColVal(81, QStringLiteral("QTDB"), MascQtdM),
        ColBarra(97),                             ColVal(103, QStringLiteral("ALIQADREM"), MascAliqM),
        ColBarra(112),                            ColVal(116, QStringLiteral("VLRICMSA"), MascVlrM),
        ColBarra(131),                            ColVal(135, QStringLiteral("VLRICMSB"), MascVlrM),
    };
    return c;
}

// Keeps the summed columns at the same positions as ColunasQ3 but prints a filler where the rate
// stands, so no rate total appears.
const TColunasRel& TotaisQ3()
{
    static const TColunasRel c = {
        ColVal(45, QStringLiteral("QTD"), MascQtdM),       ColBarra(61),
        ColVal(63, QStringLiteral("QTDA"), MascQtdM),      ColBarra(79),
        ColVal(81, QStringLiteral("QTDB"), MascQtdM),      ColLit(97, QStringLiteral("| //////////// |")),
        ColVal(116, QStringLiteral("VLRICMSA"), MascVlrM), ColBarra(131),
        ColVal(135, QStringLiteral("VLRICMSB"), MascVlrM),
    };
    return c;
}

} // namespace

void TClaViewA1M::Quadros()
{
    Quadro1();
    Quadro2();
    Quadro3();
    Quadro4();
}

void TClaViewA1M::Quadro1()
{
    // Gasoline products take the gasoline A and EAC captions; any other product takes the diesel A
    // and B100 captions.
    const QStringList cabecalho =
        IsGasolina()
            ? QStringList{QStringLiteral("                                  |                     |    Quantidade de    | Qtd EAC na Mistura  |  Alíquota  |                     |"),
                          QStringLiteral("       H i s t ó r i c o          |    Quantidade de    |      Gasolina A     |a ser Comercializada |   Ad Rem   | Valor do ICMS sobre | Valor do ICMS sobre"),
                          QStringLiteral("                                  |     Combustível     |  (Base de Cálculo)  | a Consumidor Final  |   Média    |     a Gasolina A    |       o EAC"),
                          QStringLiteral("                                  |                     |                     |    (BC Retenção)    | Ponderada  |                     |")}
            : QStringList{QStringLiteral("                                  |                     |    Quantidade de    | Qtd B100 na Mistura |  Alíquota  |                     |"),
                          QStringLiteral("       H i s t ó r i c o          |    Quantidade de    |    Óleo Diesel A    |a ser Comercializada |   Ad Rem   | Valor do ICMS sobre | Valor do ICMS sobre"),
                          QStringLiteral("                                  |     Combustível     |  (Base de Cálculo)  | a Consumidor Final  |   Média    |   o Óleo Diesel A   |       o B100"),
                          QStringLiteral("                                  |                     |                     |    (BC Retenção)    | Ponderada  |                     |")};
    Rel().NovaPagina();
    Rel().Linha();
    Rel().TituloQuadro(156, TituloQ1, cabecalho);
    AbreQuadro(FQry, QStringLiteral("TBA1MQ1"));
    // An empty table leaves the quadro with only its title and closing rule.
    if (!FQry.IsEmpty()) {
        FQry.First();
        auto f = [this](const QString& nome) { return FQry.FieldByName(nome).AsFloat(); };
        // Each group reads five columns named by prefix plus suffix, with the rate left at 0. For
        // example, suffix "EI" reads QTDEI, QTDAEI, QTDBEI, VIAEI and VIBEI.
        auto grupo = [&](const QString& sufixo) {
            return TValoresQ1{f(QStringLiteral("QTD") + sufixo),  f(QStringLiteral("QTDA") + sufixo),
                              f(QStringLiteral("QTDB") + sufixo), 0,
                              f(QStringLiteral("VIA") + sufixo),  f(QStringLiteral("VIB") + sufixo)};
        };
        const bool semQtd = SemQtdEstoque(Produto());
        const struct {
            const char16_t* Rotulo;
            const char* Sufixo;  // null: the rate line
            bool Estoque;
        } linhas[] = {
            {u"Estoque Inicial", "EI", true},
            {u"(+) Recebimentos (Entradas)", "ENT", false},
            {u"(+) Correção Volumétrica (FCV)", "CV", false},
            {u"(=) Total Disponível no Período", "TOTDIS", false},
            {u"Alíquota Ad Rem Média Ponderada", nullptr, false},
            {u"(+) Recebimentos (Devoluções)", "ENTDEV", false},
            {u"(=) Total das Entradas(Disp + Dev)", "TOTENT", false},
            {u"(-) Remessas (Saídas)", "SAI", false},
            {u"(-) Remessas (Devoluções)", "SAIDEV", false},
            {u"(=) Total das Saídas", "TOTSAI", false},
            {u"(-) Perdas", "PERDA", false},
            {u"(+) Ganhos", "GANHO", false},
            {u"(=) Estoque Final", "EF", true},
        };
        for (const auto& l : linhas) {
            const TValoresQ1 v = l.Sufixo ? grupo(QLatin1String(l.Sufixo))
                                          : TValoresQ1{0, 0, 0, f(QStringLiteral("MEDPOND")), 0, 0};
            // The fuel quantity is replaced only when the line is a stock line and the product is
            // one of the three that qualify; every other line prints it.
            Rel().Linha(LinhaQ1(QString::fromUtf16(l.Rotulo), v, l.Estoque && semQtd));
        }
    }
    FQry.Close();
    Rel().Regra(156);
}

void TClaViewA1M::Quadro2()
{
    static const QString cabecalho = QStringLiteral(
        "C  N  P  J          | Tipo |     Estoque Inicial |        Recebimentos |    Total Disponível |   Proporção |"
        "       Estoque Final");
    // The sum line starts at the bar after the type column, leaving the CNPJ and type columns free
    // for the Soma label.
    static const TColunasRel soma = {
        ColBarra(28), ColVal(30, QStringLiteral("QTDEI"), MascQtdLM),     ColBarra(50),
        ColVal(52, QStringLiteral("QTDENT"), MascQtdLM),                  ColBarra(72),
        ColVal(74, QStringLiteral("TOTDISP"), MascQtdLM),                 ColBarra(94),
        ColVal(97, QStringLiteral("PROPORCAO"), MascPropM),               ColBarra(108),
        ColVal(110, QStringLiteral("QTDEF"), MascQtdLM),
    };
    TTotaisRel totais;
    AbreQuadro(FQry, QStringLiteral("TBA1MQ2"), QStringLiteral("TBA1MQ2.CNPJ"));
    Rel().Linha();
    Rel().TituloQuadro(128, TituloQ2, {cabecalho});
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Rel().Quebra(0))
            Rel().TituloQuadro(128, TituloQ2, {cabecalho});
        Rel().Linha(MontaLinha(ColunasQ2(), FQry));
        // The sums cover every value column of ColunasQ2, PROPORCAO and TOTDISP included, and both
        // of these are overwritten below before printing.
        totais.Soma(ColunasQ2(), FQry);
    }
    // Summed proportions are capped at 100: rows of 60.5 and 40.0 give 100.5, which prints as 100.
    if (totais.Valor(QStringLiteral("PROPORCAO")) > 100)
        totais.Define(QStringLiteral("PROPORCAO"), 100);
    // the total available is the sum of the two sums, not of the stored column
    totais.Define(QStringLiteral("TOTDISP"),
                  totais.Valor(QStringLiteral("QTDEI")) + totais.Valor(QStringLiteral("QTDENT")));
    Rel().Regra(128);
    Rel().Linha(MontaLinha(soma, totais, QStringLiteral("Soma")));
    Rel().Regra(128);
    FQry.Close();
    // Quadro 2 ends with the footer, and quadro 3 then begins a new page through its title
    // callback on both of its paths.
    Rel().Rodape(9);
}

void TClaViewA1M::Quadro3()
{
    const QString cabecalho =
        IsGasolina()
            ? QStringLiteral("Número NF | Mod |  SE |    Data    | CFOP | Qtd.Combustível |   Qtd. GSL A BC |  Qtd. EAC BC Ret| "
                             "Alíq. Ad Rem |   Vlr ICMS GSL A |    Vlr ICMS EAC")
            : QStringLiteral("Número NF | Mod |  SE |    Data    | CFOP | Qtd.Combustível |Qtd. Diesel A BC | Qtd. B100 BC Ret| "
                             "Alíq. Ad Rem |Vlr ICMS Diesel A |    Vlr ICMS B100");
    auto titulo = [this] {
        Rel().NovaPagina();
        Rel().Linha();
        Rel().Regra(149);
        Negritos({TituloQ3, Replica(u'-', 149)});
    };
    TTotaisRel remetente, periodo;
    // Supplier headers come from TBA1MQ3H and their invoice lines from TBA1MQ3D; FiltroD and its
    // PRODUTO parameter narrow the lines to the instance's product.
    TQuadroContraparte q(Rel(), FQry, QStringLiteral("TBA1MQ3H"), QStringLiteral("TBA1MQ3D"), 149);
    q.FiltroD = QStringLiteral(" AND PRODUTO = :PRODUTO");
    q.ParamsD = {{QStringLiteral("PRODUTO"), Produto()}};
    q.Abertura = titulo;
    q.Colunas = [&] {
        Rel().Linha(cabecalho);
        Rel().Regra(149);
    };
    q.NLinha = 1;
    q.LinhaD = [&](const TDataSet& r) {
        Rel().Linha(MontaLinha(ColunasQ3(), r));
        remetente.Soma(ColunasQ3(), r);
    };
    q.NTotais = 3;
    // The supplier total is printed, added into the period total and cleared, so each supplier
    // starts from zero while periodo collects all of them.
    q.Totais = [&] {
        Rel().Regra(149);
        Rel().Linha(MontaLinha(TotaisQ3(), remetente, QStringLiteral("Total do Remetente........................|")));
        Rel().Regra(149);
        remetente.SomaEm(periodo);
        remetente.Zera();
    };
    // With no suppliers the title is still printed directly, so the quadro shows its heading
    // followed by the period total line.
    if (q.Contrapartes().isEmpty())
        titulo();
    else
        q.Executa();
    Rel().Linha(MontaLinha(TotaisQ3(), periodo, QStringLiteral("Total do Período..........................|")));
    Rel().Regra(149);
}

void TClaViewA1M::Quadro4()
{
    // Only GSL, GSP, DSL and S10 get the fuel-A quantity column in the rows.
    const bool a = TemQtdA(Produto());
    const QStringList cabecalho = {
        IsGasolina() ? QStringLiteral("Operações destinadas a Unidade Federada|     Qtd.Combustível |     Qtd. Gasolina A")
                     : QStringLiteral("Operações destinadas a Unidade Federada|     Qtd.Combustível |       Qtd. Diesel A")};
    auto titulo = [&] {
        Rel().Regra(82);
        Rel().Negrito(TituloQ4);
        Rel().Regra(82);
        Rel().Linha(cabecalho.first());
    };
    TColunasRel colunas = {ColTxt(1, QStringLiteral("UF")), ColBarra(40), ColVal(42, QStringLiteral("QTD"), MascQtdLM),
                           ColBarra(62)};
    if (a)
        colunas << ColVal(64, QStringLiteral("QTDA"), MascQtdLM);

    AbreQuadro(FQry, QStringLiteral("TBA1MQ4"));
    // An empty table prints nothing of quadro 4, not even its title.
    if (FQry.IsEmpty()) {
        FQry.Close();
        return;
    }
    // The blank separating line is printed only when no break is taken; after a break the title
    // opens the page.
    if (!Rel().Quebra(7))
        Rel().Linha();
    titulo();
    TTotaisRel soma;
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        if (Rel().Quebra(0))
            titulo();
        Rel().Linha(MontaLinha(colunas, FQry));
        soma.Soma(colunas, FQry);
    }
    FQry.Close();
    Rel().Regra(82);
    // The same column list serves the total, so the fuel-A sum appears exactly when that column
    // was added above.
    Rel().Linha(MontaLinha(colunas, soma, QStringLiteral("Total do Período")));
    Rel().Regra(82);
}
