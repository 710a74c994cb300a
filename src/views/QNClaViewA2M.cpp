/*
 * Prints quadro 1 of annex II-M. For each counterpart with lines it prints a heading, the invoice
 * lines, the subtotal, the client operations that counterpart reported and their difference, then
 * the same three groups summed over the period. CarregaOC must fill FOC before the counterpart
 * loop, because each recipient's deduction is looked up there by CNPJ, IE and UF. FQry is shared:
 * each table is opened, read and closed before the next one opens. Group values travel in
 * TTotaisRel, keyed by the names in Campos.
 */
#include "QNClaViewA2M.h"

#include "QNString.h"

namespace {

using TRecOC = TClaViewA2M::TRecOC;

const int Largura = 168;

// The six values of a group, by field.
const char* const Campos[] = {"QTD", "QTDA", "QTDB", "VLRICMSA", "VLRICMSB", "VLRICMSREP"};

// Built once on the first call and reused for every line and for the subtotal sums, so printing
// and summing go through the same column list. The note columns from ColunasNotaM come first.
const TColunasRel& ColunasLinha()
{
    static const TColunasRel c = ColunasNotaM() + TColunasRel{
        ColVal(45, QStringLiteral("QTD"), MascQtdM),
        ColBarra(61),                              ColVal(63, QStringLiteral("QTDA"), MascQtdM),
        ColBarra(79),                              ColVal(85, QStringLiteral("ALIQADREM"), MascAliqM),
        ColBarra(94),                              ColVal(98, QStringLiteral("VLRICMSA"), MascVlrM),
        ColBarra(113),                             ColVal(115, QStringLiteral("QTDB"), MascQtdM),
        ColBarra(131),                             ColVal(133, QStringLiteral("VLRICMSB"), MascVlrM),
        ColBarra(148),                             ColVal(155, QStringLiteral("VLRICMSREP"), MascVlrM),
    };
    return c;
}

// A group line: the recipient's lines have a filler of twelve slashes, the
// period's of eleven.
TColunasRel ColunasGrupo(const QString& filler)
{
    // The literal starts at 79, where ColunasLinha has the bar before the ad rem rate, so group
    // lines show no rate. The recipient's filler is 2 + 12 + 2 = 16 characters, covering 79 to 94,
    // where the line layout has its next bar.
    return {ColVal(45, QStringLiteral("QTD"), MascQtdM),       ColBarra(61),
            ColVal(63, QStringLiteral("QTDA"), MascQtdM),      ColLit(79, filler),
            ColVal(98, QStringLiteral("VLRICMSA"), MascVlrM),  ColBarra(113),
            ColVal(115, QStringLiteral("QTDB"), MascQtdM),     ColBarra(131),
            ColVal(133, QStringLiteral("VLRICMSB"), MascVlrM), ColBarra(148),
            ColVal(155, QStringLiteral("VLRICMSREP"), MascVlrM)};
}

// The values in v must stay in the order of Campos, since the i-th value is stored under the i-th
// name. A null record, meaning a recipient with no client operations, gives a total with no field
// defined.
TTotaisRel GrupoDe(const TRecOC* oc)
{
    TTotaisRel g;
    if (oc) {
        const double v[] = {oc->Qtd, oc->QtdA, oc->QtdB, oc->VlrIcmsA, oc->VlrIcmsB, oc->VlrIcmsRep};
        for (int i = 0; i < 6; ++i)
            g.Define(QLatin1String(Campos[i]), v[i]);
    }
    return g;
}

// Subtracts b from a field by field over the six Campos; for example, subtotal QTD 1000 less
// client operations QTD 200 gives 800. Fields outside Campos are not carried.
TTotaisRel Diferenca(const TTotaisRel& a, const TTotaisRel& b)
{
    TTotaisRel d;
    for (const char* c : Campos)
        d.Define(QLatin1String(c), a.Valor(QLatin1String(c)) - b.Valor(QLatin1String(c)));
    return d;
}

} // namespace

void TClaViewA2M::Quadros()
{
    Quadro1();
    // Cleared once quadro 1 has used it, so the summed client operations do not stay in the view
    // after the report.
    FOC.clear();
}

void TClaViewA2M::CarregaOC()
{
    // Cleared first so that a second load does not add onto sums from an earlier one.
    FOC.clear();
    AbreQuadro(FQry, QStringLiteral("TBA2MQ1OC"));
    for (FQry.First(); !FQry.Eof(); FQry.Next()) {
        auto f = [this](const char* c) { return FQry.FieldByName(QLatin1String(c)).AsFloat(); };
        const QString cnpj = FQry.FieldByName(QStringLiteral("CNPJ")).AsString();
        const QString ie = FQry.FieldByName(QStringLiteral("IE")).AsString();
        const QString uf = FQry.FieldByName(QStringLiteral("UF")).AsString();
        // Rows sharing CNPJ, IE and UF fold into one record: two rows with QTD 10 and 5 for the
        // same counterpart leave one record with QTD 15.
        auto i = std::find_if(FOC.begin(), FOC.end(),
                              [&](const TRecOC& o) { return o.CNPJ == cnpj && o.IE == ie && o.UF == uf; });
        if (i == FOC.end()) {
            FOC.append(TRecOC{cnpj, ie, uf, {}});
            i = FOC.end() - 1;
        }
        i->Qtd += f("QTD");
        i->QtdA += f("QTDA");
        i->QtdB += f("QTDB");
        i->VlrIcmsA += f("VLRICMSA");
        i->VlrIcmsB += f("VLRICMSB");
        i->VlrIcmsRep += f("VLRICMSREP");
    }
    FQry.Close();
}

void TClaViewA2M::Cabecalho(const QString& cnpj, const QString& ie, const QString& uf)
{
    // Each call starts a new page, so calling it again mid-list is how a recipient's lines
    // continue under the same heading.
    Rel().NovaPagina();
    Rel().Regra(Largura);
    Rel().Negrito(QStringLiteral("QUADRO 1 - RELAÇÃO DAS OPERAÇÕES REALIZADAS NO PERÍODO"));
    Rel().Report().PrintHeaderQuarn(QStringLiteral("TBA2MQ1H"), cnpj, ie, uf, Largura);
    // The column names depend on the fuel: GSL A and EAC for gasoline, Diesel A and B100
    // otherwise.
    Rel().Linha(IsGasolina()
                    ? QStringLiteral("Nro.NF    | Mod |  SE |    Data    | CFOP | Qtd.Combustível |   Qtd. GSL A BC | "
                                     "Alíq. Ad Rem |   Vlr ICMS GSL A |  Qtd. EAC BC Ret|   Vlr ICMS  EAC| ICMS Total Repassar")
                    : QStringLiteral("Nro.NF    | Mod |  SE |    Data    | CFOP | Qtd.Combustível |Qtd. Diesel A BC | "
                                     "Alíq. Ad Rem |Vlr ICMS Diesel A | Qtd. B100 BC Ret|  Vlr ICMS  B100| ICMS Total Repassar"));
    Rel().Regra(Largura);
}

void TClaViewA2M::Quadro1()
{
    const TColunasRel grupo = ColunasGrupo(QStringLiteral("| //////////// |"));
    const TColunasRel grupoPeriodo = ColunasGrupo(QStringLiteral("| /////////// |"));
    TTotaisRel subPeriodo, ocPeriodo, totalPeriodo;
    CarregaOC();
    TQuadroContraparte lista(Rel(), FQry, QStringLiteral("TBA2MQ1H"), QStringLiteral("TBA2MQ1D"), Largura);
    for (const QString& item : lista.Contrapartes()) {
        const TChaveM k = ChaveDe(item);
        const QString &cnpj = k.CNPJ, &ie = k.IE, &uf = k.UF;
        AbreLinhas(QStringLiteral("TBA2MQ1D"), k);
        // A counterpart without lines prints nothing, not even its heading, and adds nothing to
        // the period totals.
        if (FQry.IsEmpty())
            continue;
        TTotaisRel sub;
        Cabecalho(cnpj, ie, uf);
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            // Checked before every line; when Falta reports true, the heading is reprinted on a
            // new page.
            if (Falta(1))
                Cabecalho(cnpj, ie, uf);
            Rel().Linha(MontaLinha(ColunasLinha(), FQry));
            sub.Soma(ColunasLinha(), FQry);
        }
        FQry.Close();
        // Nine is the count of lines that follow: three groups of rule, line, rule.
        if (Falta(9))
            Cabecalho(cnpj, ie, uf);
        Rel().Regra(Largura);
        Rel().Linha(MontaLinha(grupo, sub, QStringLiteral("Sub-Total                                 |")));
        Rel().Regra(Largura);
        // The first match is taken; CarregaOC leaves at most one record per key.
        TRecOC* oc = nullptr;
        for (TRecOC& o : FOC)
            if (o.CNPJ == cnpj && o.IE == ie && o.UF == uf) {
                oc = &o;
                break;
            }
        if (oc)
            oc->Usado = QStringLiteral("S");
        const TTotaisRel ocDest = GrupoDe(oc);
        Rel().Regra(Largura);
        Rel().Linha(MontaLinha(grupo, ocDest, QStringLiteral("(-) Operações Inter. Realizadas p/ Dest.  |")));
        Rel().Regra(Largura);
        const TTotaisRel total = Diferenca(sub, ocDest);
        Rel().Regra(Largura);
        Rel().Linha(MontaLinha(grupo, total, QStringLiteral("Total do Destinatário                     |")));
        Rel().Regra(Largura);
        sub.SomaEm(subPeriodo);
        ocDest.SomaEm(ocPeriodo);
        total.SomaEm(totalPeriodo);
    }
    FQry.Close();
    // The period groups print even when no counterpart had lines, using the eleven-slash filler.
    Rel().Linhas(3);
    Rel().Regra(Largura);
    Rel().Linha(MontaLinha(grupoPeriodo, subPeriodo, QStringLiteral("Sub-Total das Operações no período.......|")));
    Rel().Regra(Largura);
    Rel().Linha(MontaLinha(grupoPeriodo, ocPeriodo, QStringLiteral("(-) Operação Inter.realizadas p/ Dest....|")));
    Rel().Regra(Largura);
    Rel().Linha(MontaLinha(grupoPeriodo, totalPeriodo, QStringLiteral("Total das Operações no período...........|")));
    Rel().Regra(Largura);
}
