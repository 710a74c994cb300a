/*
 * Builds Annex IV-MB. For each supplier listed by TQuadroContraparte, it prints the supplier's
 * receipt lines under a heading that repeats the supplier on every new page, then the supplier's
 * total. Each supplier's sums are added into periodo for the final total. The total lambda and
 * Cabecalho share the cnpj, ie and uf locals, so a total forced onto a new page shows the current
 * supplier.
 */
#include "QNClaViewA4MB.h"

namespace {

const int Largura = 138;

const TColunasRel& ColunasLinha()
{
    static const TColunasRel c = {
        ColTxt(1, QStringLiteral("NUMNF")),   ColBarra(11), ColTxt(13, QStringLiteral("MODELO")),
        ColBarra(17),                          ColTxt(19, QStringLiteral("SERIE")),
        ColBarra(22),                          ColData(23, QStringLiteral("DTEMISSAO")),
        ColBarra(35),                          ColTxt(37, QStringLiteral("CFOP")),
        ColBarra(42),                          ColVal(44, QStringLiteral("QTD"), MascQtdM),
        ColBarra(60),                          ColVal(65, QStringLiteral("ALIQADREM"), MascAliqM),
        ColBarra(74),                          ColVal(98, QStringLiteral("PROPICMS"), MascAliqM),
        ColBarra(107),                         ColVal(125, QStringLiteral("VLRICMSREP"), MascVlrM),
    };
    return c;
}

const TColunasRel& ColunasTotal()
{
    // QTD and VLRICMSREP are summed at the same columns as in ColunasLinha. The literal from 60
    // fills the rate and proportion columns, which have no total.
    static const TColunasRel c = {
        ColVal(44, QStringLiteral("QTD"), MascQtdM),
        ColLit(60, QStringLiteral("| /////////// |                       //////// |")),
        ColVal(125, QStringLiteral("VLRICMSREP"), MascVlrM),
    };
    return c;
}

} // namespace

void TClaViewA4MB::Cabecalho(const QString& cnpj, const QString& ie, const QString& uf)
{
    Rel().NovaPagina();
    Rel().Regra(Largura);
    Rel().Negrito(QStringLiteral("QUADRO 1 RELAÇAO DOS RECEBIMENTOS NO PERÍODO"));
    Rel().Report().PrintHeaderQuarn(QStringLiteral("TBA4MBQ1H"), cnpj, ie, uf, Largura);
    Rel().Regra(Largura);
    Rel().Linha(QStringLiteral("Nro.NF    | Mod | SE |   Data     | CFOP |      Quantidade |Aliq. Ad Rem | "
                               "Proporção ICMS a ser Repassado |  Valor do ICMS a ser Repassado"));
    Rel().Regra(Largura);
}

void TClaViewA4MB::Quadros()
{
    TTotaisRel periodo;
    // Captured by reference in total. The period total, if moved to a new page, therefore shows
    // the last supplier in its heading.
    QString cnpj, ie, uf;  // the supplier of the page heading
    auto total = [&](const TTotaisRel& t, const QString& rotulo) {
        if (Falta(3))
            Cabecalho(cnpj, ie, uf);
        Rel().Regra(Largura);
        Rel().Linha(MontaLinha(ColunasTotal(), t, rotulo));
        Rel().Regra(Largura);
    };
    TQuadroContraparte lista(Rel(), FQry, QStringLiteral("TBA4MBQ1H"), QStringLiteral("TBA4MBQ1D"), Largura);
    for (const QString& item : lista.Contrapartes()) {
        const TChaveM k = ChaveDe(item);
        cnpj = k.CNPJ;
        ie = k.IE;
        uf = k.UF;
        // Created fresh for each supplier. It is printed and added into periodo whether or not the
        // supplier had lines.
        TTotaisRel remetente;
        AbreLinhas(QStringLiteral("TBA4MBQ1D"), k);
        if (!FQry.IsEmpty()) {
            Cabecalho(cnpj, ie, uf);
            for (FQry.First(); !FQry.Eof(); FQry.Next()) {
                if (Falta(0))
                    Cabecalho(cnpj, ie, uf);
                Rel().Linha(MontaLinha(ColunasLinha(), FQry));
                remetente.Soma(ColunasTotal(), FQry);
            }
        }
        // Closed in both branches, before the supplier's total is printed.
        FQry.Close();
        total(remetente, QStringLiteral("Total do Remetente                       |"));
        remetente.SomaEm(periodo);
    }
    total(periodo, QStringLiteral("Total do Período                         |"));
}
