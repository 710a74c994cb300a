/*
 * Validates record-47 lines of monophasic GLP/GLGN and stores them in TB47 through
 * TClaRegMonofasico, whose FVT the constructor extends with seven columns. Valida reads the common
 * invoice fields, then three proportions, the ad-rem rate, three ICMS values and the flag. It
 * checks that the proportions total 100 and that each part's ICMS matches its share of quantity
 * times rate. For entries it also checks the state-of-origin sums of the natural-gas parts. Guarda
 * decides whether the row is posted, and CriaChaves supplies TClaKey47 through the TClaKey45
 * pointer type of the base.
 */
#include "QNClaReg47.h"

#include "QNClaKey47.h"
#include "QNClaVal.h"
#include "QNMesAno.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNUtilQN.h"

namespace {

using T = TTabelaImp::TTipo;

} // namespace

TClaReg47::TClaReg47(TImpVar& imp)
    : TClaRegMonofasico(imp, QStringLiteral("47"), QStringLiteral("TB47"),
                        {{"PROPP", T::Numero},
                         {"PROPN", T::Numero},
                         {"PROPI", T::Numero},
                         {"ALIQADREM", T::Numero},
                         {"VLRICMSP", T::Numero},
                         {"VLRICMSN", T::Numero},
                         {"VLRICMSI", T::Numero}})
{
    Clear();
}

void TClaReg47::Clear()
{
    TClaRegMonofasico::Clear();
    for (QString* s : {&FsPropP, &FsPropN, &FsPropI, &FsAliqRem, &FsIcmsP, &FsIcmsN, &FsIcmsI, &FsInfIcms})
        s->clear();
    FPropP = FPropN = FPropI = FAliqRem = FIcmsP = FIcmsN = FIcmsI = 0;
    FInfIcms = 0;
}

std::unique_ptr<TClaKey45> TClaReg47::CriaChaves() const { return std::make_unique<TClaKey47>(); }

void TClaReg47::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    LeNota();
    FsPropP = Campo(19);
    FsPropN = Campo(20);
    FsPropI = Campo(21);
    FsAliqRem = Campo(22);
    FsIcmsP = Campo(23);
    FsIcmsN = Campo(24);
    FsIcmsI = Campo(25);
    FsInfIcms = Campo(26);
    // Field 27 is read only for CFOP 6667, and its absence is reported near the end of Valida.
    if (FCFOP == QLatin1String("6667"))
        FUFConsumo = Campo(27);
    for (QString* s : {&FsPropP, &FsPropN, &FsPropI, &FsAliqRem, &FsIcmsP, &FsIcmsN, &FsIcmsI})
        if (s->isEmpty())
            *s = QStringLiteral("0");

    ValidaNota();

    // Product and quantity.
    v.Obrig(QStringLiteral("17"), FProduto, QStringLiteral("Código do Produto requerido"));
    v.Numerico(QStringLiteral("17"), FProduto);
    if (!TClaVal::IsProdReg47(FProduto))
        v.PrintErro(QStringLiteral("17"), FProduto, QStringLiteral("Produto Inválido."));
    FQtd = 0;
    const bool qtdOk = v.ValorPto(QStringLiteral("18"), FsQtd, FQtd)
                       && v.CabeNaColuna(QStringLiteral("18"), FsQtd, FQtd, "TB47", "QTD");
    if (qtdOk && FQtd == 0)
        v.PrintErro(QStringLiteral("18"), FsQtd, QStringLiteral(" Quantidade total do Produto requerida."));

    // Ad-rem rate.
    const TDateTime dtemissao = AAAAMMDDToDate(FsDTEmissao);
    FAliqRem = 0;
    if (v.ValorPto(QStringLiteral("22"), FsAliqRem, FAliqRem)
        && v.CabeNaColuna(QStringLiteral("22"), FsAliqRem, FAliqRem, "TB47", "ALIQADREM") && FAliqRem == 0)
        v.PrintErro(QStringLiteral("22"), FsAliqRem, QStringLiteral(" Alíquota Ad Rem requerida."));
    double menor = 0, maior = 0;
    Imp.GetAliqAdRem(GetSiglaProdutoReg47(FProduto), dtemissao, menor, maior);
    // The accepted range is the table range widened by 0.1 on each side, as in record 45.
    if (!ValorEntre(FAliqRem, menor - 0.1, maior + 0.1))
        v.PrintErro(QStringLiteral("22"), FsAliqRem, MsgFaixaAliqAdRem(menor, maior));

    // Proportions and ICMS of the parts; a value that is no number counts as 0.
    struct TParte {
        // Field positions of one part's proportion and of its ICMS.
        int PosProp, PosIcms;
        const char *ColunaProp, *ColunaIcms;
        // Pointers to this object's own text and value fields, so the loops below fill FsPropP,
        // FPropP and the rest directly.
        QString* sProp;
        QString* sIcms;
        double* Prop;
        double* Icms;
    } partes[] = {{19, 23, "PROPP", "VLRICMSP", &FsPropP, &FsIcmsP, &FPropP, &FIcmsP},
                  {20, 24, "PROPN", "VLRICMSN", &FsPropN, &FsIcmsN, &FPropN, &FIcmsN},
                  {21, 25, "PROPI", "VLRICMSI", &FsPropI, &FsIcmsI, &FPropI, &FIcmsI}};
    // Each proportion is reset to 0 first, so one that does not parse enters the sum and the ICMS
    // check as 0.
    for (const TParte& p : partes) {
        *p.Prop = 0;
        if (v.ValorPto(TClaVal::Pos(p.PosProp), *p.sProp, *p.Prop))
            v.CabeNaColuna(TClaVal::Pos(p.PosProp), *p.sProp, *p.Prop, "TB47", p.ColunaProp);
    }
    for (const TParte& p : partes) {
        *p.Icms = 0;
        if (v.ValorPto(TClaVal::Pos(p.PosIcms), *p.sIcms, *p.Icms))
            v.CabeNaColuna(TClaVal::Pos(p.PosIcms), *p.sIcms, *p.Icms, "TB47", p.ColunaIcms);
    }
    // Proportions are percentages: 60 + 40 + 0 passes, while 60 + 30 + 0 is reported at field 19.
    if (TClaVal::ForaDaTolerancia(FPropP + FPropN + FPropI, 100, 0.001))
        v.PrintErro(QStringLiteral("19"), QString(), QStringLiteral("Prop. GLP + GLGNn + GLGNi é diferente de 100.0"));
    for (const TParte& p : partes) {
        if (*p.Prop <= 0)
            continue;
        // A part's expected ICMS is its share of quantity times rate; for example, 40% of 1000 at
        // 1.5 gives 600. Results under 0.01 count as 0, and parts with no proportion are skipped.
        double calculado = *p.Prop / 100 * FQtd * FAliqRem;
        if (calculado < 0.01)
            calculado = 0;
        if (TClaVal::ForaDaTolerancia(*p.Icms, calculado, 0.03))
            v.PrintErro(TClaVal::Pos(p.PosIcms), *p.sIcms, MsgIcmsInformadoCalculado(*p.Icms, calculado));
    }

    // Origin of the natural-gas parts.
    if (FPropP != 100 && Entrada()) {
        // Origins start at field 28 and are read only for entries that have a natural-gas part;
        // returns of entries are not checked.
        const QList<TOrigem> origens = LeOrigens(28);
        if (!DevolucaoEntrada()) {
            // For a part present in the line, sums the Valor of every origin tagged with its code
            // ("0" for GLGNn, "1" for GLGNi) and requires 100 within 0.01.
            auto confere = [&](double prop, const char* origem, const QString& descricao) {
                if (prop <= 0)
                    return;
                double soma = 0;
                for (const TOrigem& o : origens)
                    if (o.Origem == QLatin1String(origem))
                        soma += o.Valor;
                if (TClaVal::ForaDaTolerancia(soma, 100, 0.01))
                    v.PrintErro(QStringLiteral("28"), TClaVal::TextoNumero(soma), descricao);
            };
            confere(FPropN, "0", QStringLiteral("Soma GLGNn (%) por UF <> 100.0"));
            confere(FPropI, "1", QStringLiteral("Soma GLGNi (%) por UF <> 100.0"));
        }
    }

    // ICMS informed flag.
    v.Numerico(QStringLiteral("26"), FsInfIcms);
    // Unlike record 45, no default applies here, so an empty flag is reported as invalid content.
    if (FsInfIcms != QLatin1String("0") && FsInfIcms != QLatin1String("1"))
        v.PrintErro(QStringLiteral("26"), FsInfIcms, QStringLiteral("Conteúdo inválido."));
    bool infOk = false;
    FInfIcms = IsNumerico(FsInfIcms) ? FsInfIcms.toInt(&infOk) : 0;
    if (!infOk)
        FInfIcms = 0;

    if (FCFOP == QLatin1String("6667") && FUFConsumo.isEmpty())
        v.PrintErro(QStringLiteral("27"), FUFConsumo, QStringLiteral("UF de consumo requerida"));

    if (!Guarda(qtdOk))
        return;
    NovaLinhaNota(dtemissao);
    FVT.SetNumero(Cpo("PROPP"), FPropP);
    FVT.SetNumero(Cpo("PROPN"), FPropN);
    FVT.SetNumero(Cpo("PROPI"), FPropI);
    FVT.SetNumero(Cpo("ALIQADREM"), FAliqRem);
    FVT.SetNumero(Cpo("VLRICMSP"), FIcmsP);
    FVT.SetNumero(Cpo("VLRICMSN"), FIcmsN);
    FVT.SetNumero(Cpo("VLRICMSI"), FIcmsI);
    FVT.SetInteiro(Cpo("INFICMS"), FInfIcms);
    FVT.Post();
}
