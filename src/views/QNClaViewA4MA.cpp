/*
 * Builds Annex IV-M-AJ. For each recipient listed by TQuadroContraparte, it opens that recipient's
 * invoice lines, prints each line with the parts parsed from its DETALHE text, and adds the line
 * into recipient and period totals while merging its parts by origin and state. Totais then prints
 * the recipient block, and after the loop the period block. FCNPJ, FIE and FUF hold the current
 * recipient so every page heading printed by Cabecalho, including those inside Totais, repeats it.
 * Page breaks are checked through Falta before each line, with the break reprinting the heading
 * chosen by TCab.
 */
#include "QNClaViewA4MA.h"

#include "QNNumeric.h"
#include "QNString.h"

namespace {

// Width in characters of every rule and heading in this annex.
const int Largura = 192;

// Adds the part into the list under its origin and state (first appearance
// order): the texts and the state's share copied, the ICMS values added.
void Acumula(QList<TRec>& lista, const TRec& p)
{
    // Parts are matched by origin code and state of origin with a linear search. A new key is
    // appended at the end, so rows keep the order in which each key first appeared.
    auto i = std::find_if(lista.begin(), lista.end(),
                          [&](const TRec& r) { return r.OrigemPR == p.OrigemPR && r.UFOrig == p.UFOrig; });
    if (i == lista.end()) {
        lista.append(TRec());
        i = lista.end() - 1;
    }
    // The share and the destination state are overwritten by each merged part, so the merged row
    // shows the last part's values. The percentage fields are not carried over and stay zero,
    // which is fine because LinhaTotalParte does not print them.
    i->PercUFOri = p.PercUFOri;
    i->OrigemPR = p.OrigemPR;
    i->UFOrig = p.UFOrig;
    i->UFDest = p.UFDest;
    i->ICobUFOrig += p.ICobUFOrig;
    i->IDevUFOrig += p.IDevUFOrig;
    i->IRepUFDest += p.IRepUFDest;
    i->IDevUFDest += p.IDevUFDest;
    i->Diferenca += p.Diferenca;
}

void Soma(TRecTot& t, const TDataSet& r)
{
    // QtdA and VlrIcmsA are summed too, although Totais prints only Qtd, QtdB and VlrIcmsB.
    auto f = [&r](const char* c) { return r.FieldByName(QLatin1String(c)).AsFloat(); };
    t.Qtd += f("QTD");
    t.QtdA += f("QTDA");
    t.QtdB += f("QTDB");
    t.VlrIcmsA += f("VLRICMSA");
    t.VlrIcmsB += f("VLRICMSB");
}

QString LinhaParte(const TRec& p)
{
    // The state's share starts the line. Origin code "0" prints as "0-Nac", and any other code,
    // including an empty one, prints as "1-Imp".
    return TLinhaRel(FormataValor(MascAliqM, p.PercUFOri))
        .Barra(11)
        .Em(13, p.OrigemPR == u"0" ? QStringLiteral("0-Nac") : QStringLiteral("1-Imp"))
        .Barra(21)
        .Em(23, p.UFOrig)
        .Barra(29)
        .Valor(33, MascAliqM, p.PIUFOrig)
        .Barra(42)
        .Valor(44, MascVlrM, p.ICobUFOrig)
        .Barra(59)
        .Valor(68, MascAliqM, p.PIDevUFOrig)
        .Barra(77)
        .Valor(80, MascVlrM, p.IDevUFOrig)
        .Barra(95)
        .Em(107, p.UFDest)
        .Barra(110)
        .Valor(120, MascAliqM, p.PIRepUFDest)
        .Barra(129)
        .Valor(131, MascVlrM, p.IRepUFDest)
        .Barra(146)
        .Valor(150, MascAliqM, p.PDevUFDest)
        .Barra(159)
        .Valor(161, MascVlrM, p.IDevUFDest)
        .Barra(176)
        .Valor(179, MascVlrM, p.Diferenca);
}

QString LinhaTotalParte(const TRec& p)
{
    // The percentage columns of LinhaParte are replaced by slash fillers here, since a sum of
    // parts has only the states and the ICMS values.
    return TLinhaRel(QStringLiteral(" //////// | /////// |"))
        .Em(23, p.UFOrig)
        .Em(29, QStringLiteral("| ////////// |"))
        .Valor(44, MascVlrM, p.ICobUFOrig)
        .Em(59, QStringLiteral("| /////////////// |"))
        .Valor(80, MascVlrM, p.IDevUFOrig)
        .Barra(95)
        .Em(107, p.UFDest)
        .Em(110, QStringLiteral("| //////////////// |"))
        .Valor(131, MascVlrM, p.IRepUFDest)
        .Em(146, QStringLiteral("| ////////// |"))
        .Valor(161, MascVlrM, p.IDevUFDest)
        .Barra(176)
        .Valor(179, MascVlrM, p.Diferenca);
}

const TColunasRel& ColunasNota()
{
    // The CFOP starts at 54, leaving columns 43 to 53 blank after the date. The quantity, blended
    // quantity, ad rem rate and ICMS columns line up with the totals row in Totais.
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),   ColBarra(11), ColTxt(13, QStringLiteral("MODELO")),
        ColBarra(21),                          ColTxt(23, QStringLiteral("SERIE")),
        ColBarra(29),                          ColData(31, QStringLiteral("DTEMISSAO")),
        ColBarra(42),                          ColTxt(54, QStringLiteral("CFOP")),
        ColBarra(59),                          ColVal(61, QStringLiteral("QTD"), MascQtdM),
        ColBarra(77),                          ColVal(79, QStringLiteral("QTDB"), MascQtdM),
        ColBarra(95),                          ColVal(101, QStringLiteral("ALIQADREM"), MascAliqM),
        ColBarra(110),                         ColVal(114, QStringLiteral("VLRICMSB"), MascVlrM),
    };
    return c;
}

} // namespace

QList<TRec> PartesDetalheA4MA(const QString& detalhe, double aliqAdRem, double qtdB)
{
    QList<TRec> partes;
    for (const QString& item : ItensDetalheM(detalhe)) {
        const TCamposItemM c(item);
        TRec p;
        // Items with any other field count still append a default part, so the list keeps one part
        // per DETALHE item. For example, with aliqAdRem 1.5, qtdB 1000, a share of 40 and a share
        // due of 50, a 12-field item gets IDevUFOrig = 1.5 x 1000 x 0.40 x 0.50 = 300.
        if (c.Count() == 12 || c.Count() == 13) {
            // 12 fields lack the ICMS due to the state of origin (field 6)
            const bool curto = c.Count() == 12;
            // In a 12-field item every index above 6 is read one place earlier, so UFDest (7)
            // comes from field 6 and Diferenca (12) from field 11. Index 6 itself is only read for
            // 13-field items.
            auto n = [&](int i) { return c.Numero(curto && i > 6 ? i - 1 : i); };
            auto t = [&](int i) { return c.Texto(curto && i > 6 ? i - 1 : i); };
            p.PercUFOri = n(0);
            p.OrigemPR = t(1);
            p.UFOrig = t(2);
            p.PIUFOrig = n(3);
            p.ICobUFOrig = n(4);
            p.PIDevUFOrig = n(5);
            p.IDevUFOrig = curto ? aliqAdRem * qtdB * p.PercUFOri / 100 * p.PIDevUFOrig / 100 : n(6);
            p.UFDest = t(7);
            p.PIRepUFDest = n(8);
            p.IRepUFDest = n(9);
            p.PDevUFDest = n(10);
            p.IDevUFDest = n(11);
            p.Diferenca = n(12);
        }
        partes << p;
    }
    return partes;
}

void TClaViewA4MA::CabecalhoItens(bool gasolina)
{
    Rel().Regra(Largura);
    Rel().Linha(QStringLiteral("    % UF  | Origem  | UF de | % ICMS Cob |   ICMS Cobrado |   % ICMS Devido |     ICMS Devido |"
                               "UF de Destino | % ICMS Repassado | ICMS Repassado | % ICMS Dev |   ICMS Devido  |       Diferença"));
    Rel().Linha(gasolina ? QStringLiteral("  Origem  | Produto |Origem |  UF Origem |      UF Origem |     a UF Origem |  a UF de Origem |"
                                          "         EAC  |     a UF Destino |   a UF Destino | UF Destino |  a UF Destino  |")
                         : QStringLiteral("  Origem  | Produto |Origem |  UF Origem |      UF Origem |     a UF Origem |  a UF de Origem |"
                                          "         B100 |     a UF Destino |   a UF Destino | UF Destino |  a UF Destino  |"));
    Rel().Regra(Largura);
}

void TClaViewA4MA::Cabecalho(TCab tipo)
{
    Rel().NovaPagina();
    Rel().Regra(Largura);
    Rel().Negrito(QStringLiteral("QUADRO 1 - RELAÇÃO DAS SAÍDAS DE B100 MISTURADO NO ÓLEO DIESEL B (SOMENTE OPERAÇÕES "
                                 "DESTINADAS A POSTO REVENDEDOR OU CONSUMIDOR FINAL)"));
    Rel().Report().PrintHeaderQuarn(QStringLiteral("TBA4MAQ1H"), FCNPJ, FIE, FUF, Largura);
    // Only the invoice heading (TCab::NF) gets the invoice column titles. Recipient and period
    // headings go straight to the part titles.
    if (tipo == TCab::NF)
        Rel().Linha(IsGasolina() ? QStringLiteral("Nro.NF    | Mod     | SE    |    Data    |           CFOP | Qtd.Combustível |"
                                                  "     Qtd. EAC BC | Alíq. Ad Rem |     Vlr ICMS EAC |")
                                 : QStringLiteral("Nro.NF    | Mod     | SE    |    Data    |           CFOP | Qtd.Combustível |"
                                                  "    Qtd. B100 BC | Alíq. Ad Rem |    Vlr ICMS B100 |"));
    CabecalhoItens(IsGasolina());
}

// The totals block of a recipient or of the period: its heading (on a new
// page when 8 lines do not fit), the quantities and ICMS, one row per origin.
void TClaViewA4MA::Totais(const QString& rotulo, TCab tipo, const TRecTot& tot, const QList<TRec>& partes)
{
    // On a new page, Cabecalho's heading takes the place of the label. Otherwise the label is
    // printed with part titles that are always the B100 ones, whatever IsGasolina returns.
    if (Falta(8))
        Cabecalho(tipo);
    else {
        Rel().Linha();
        Rel().Regra(Largura);
        Rel().Linha(rotulo);
        CabecalhoItens(false);
    }
    // The totals sit in the same columns as ColunasNota: Qtd at 61, QtdB at 79 and VlrIcmsB at
    // 114.
    Rel().Linha(TLinhaRel()
                    .Barra(11)
                    .Barra(21)
                    .Barra(29)
                    .Barra(42)
                    .Barra(59)
                    .Valor(61, MascQtdM, tot.Qtd)
                    .Barra(77)
                    .Valor(79, MascQtdM, tot.QtdB)
                    .Barra(95)
                    .Barra(110)
                    .Valor(114, MascVlrM, tot.VlrIcmsB));
    for (const TRec& p : partes) {
        if (Falta(1))
            Cabecalho(tipo);
        Rel().Linha(LinhaTotalParte(p));
    }
    Rel().Regra(Largura);
}

void TClaViewA4MA::Quadros()
{
    QList<TRec> periodo;
    TRecTot totPeriodo;
    TQuadroContraparte lista(Rel(), FQry, QStringLiteral("TBA4MAQ1H"), QStringLiteral("TBA4MAQ1D"), Largura);
    // Cleared so that, when there are no recipients, the period heading prints them empty.
    // Otherwise a period heading on a new page repeats the last recipient.
    FCNPJ.clear();
    FIE.clear();
    FUF.clear();
    for (const QString& item : lista.Contrapartes()) {
        QList<TRec> destinatario;
        TRecTot totDest;
        const TChaveM k = ChaveDe(item);
        FCNPJ = k.CNPJ;
        FIE = k.IE;
        FUF = k.UF;
        AbreLinhas(QStringLiteral("TBA4MAQ1D"), k);
        // A recipient without lines gets no heading and no totals block.
        if (FQry.IsEmpty()) {
            FQry.Close();
            continue;
        }
        Cabecalho(TCab::NF);
        for (FQry.First(); !FQry.Eof(); FQry.Next()) {
            if (Falta(0))
                Cabecalho(TCab::NF);
            Rel().Linha(MontaLinha(ColunasNota(), FQry));
            const QList<TRec> itens =
                PartesDetalheA4MA(FQry.FieldByName(QStringLiteral("DETALHE")).AsString(),
                                  FQry.FieldByName(QStringLiteral("ALIQADREM")).AsFloat(),
                                  FQry.FieldByName(QStringLiteral("QTDB")).AsFloat());
            // Every invoice adds to both the recipient's and the period's totals, and its parts
            // are merged into both lists before they are printed.
            Soma(totDest, FQry);
            Soma(totPeriodo, FQry);
            for (const TRec& p : itens) {
                Acumula(destinatario, p);
                Acumula(periodo, p);
            }
            for (const TRec& p : itens) {
                if (Falta(1))
                    Cabecalho(TCab::NF);
                Rel().Linha(LinhaParte(p));
            }
            Rel().Regra(Largura);
        }
        FQry.Close();
        // The recipient block prints only when one of the three printed totals is above zero. Its
        // lines still count in the period either way.
        if (totDest.Qtd > 0 || totDest.QtdB > 0 || totDest.VlrIcmsB > 0)
            Totais(QStringLiteral("Total do Destinatário                                     | Qtd.Combustível |"
                                  "       Qtd. B100 | Alíq. Ad Rem |    Vlr ICMS B100 |"),
                   TCab::DE, totDest, destinatario);
    }
    // The period block is always printed, even when no recipient had lines.
    Totais(QStringLiteral("Total das Operações realizadas no período                 | Qtd.Combustível |"
                          "       Qtd. B100 | Alíq. Ad Rem |    Vlr ICMS B100 |"),
           TCab::PE, totPeriodo, periodo);
}
