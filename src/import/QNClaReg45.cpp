/*
 * Validates record-45 lines of monophasic fuels and stores them in TB45 through the
 * TClaRegMonofasico base, whose FVT the constructor extends with five columns. Valida reads the
 * common invoice fields through LeNota and ValidaNota, then the line's own fields. It recomputes
 * the A/B split of the quantity and checks the ad-rem rate against the range for the product and
 * date. It then checks each part's ICMS against quantity times rate and, for some entries, the
 * origin percentages. Rows reach FVT only when Guarda accepts them, and CriaChaves supplies
 * TClaKey45 to the base.
 */
#include "QNClaReg45.h"

#include "QNClaKey45.h"
#include "QNClaVal.h"
#include "QNMesAno.h"
#include "QNNumeric.h"
#include "QNString.h"
#include "QNUtilQN.h"

namespace {

using T = TTabelaImp::TTipo;

// Exact, case-sensitive match of valor against any listed code, with no trimming.
bool Entre(const QString& valor, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (valor == QLatin1String(c))
            return true;
    return false;
}

// Anhydrous ethanol: no ICMS of its own on part B.
bool Etanol(const QString& produto) { return Entre(produto, {"810102001", "810102003", "810102004"}); }

// Share of the rate that part B bears.
double FatorB(const QString& produto)
{
    // For example, 1000 of part B at rate 1.2 for one of these codes gives an expected ICMS of
    // 1000 × 1.2 × 0.3333 = 399.96.
    if (Entre(produto, {"420102004", "420102005", "420105001", "420101004", "420101005", "420107001"}))
        return 0.3333;
    if (produto == QLatin1String("820101001"))
        return 0.6667;
    return 1;
}

} // namespace

TClaReg45::TClaReg45(TImpVar& imp)
    : TClaRegMonofasico(imp, QStringLiteral("45"), QStringLiteral("TB45"),
                        {{"QTDA", T::Numero},
                         {"QTDB", T::Numero},
                         {"ALIQADREM", T::Numero},
                         {"VLRICMSA", T::Numero},
                         {"VLRICMSB", T::Numero}})
{
    Clear();
}

void TClaReg45::Clear()
{
    TClaRegMonofasico::Clear();
    for (QString* s : {&FsQtdA, &FsQtdB, &FsAliqAdRem, &FsVlrIcmsA, &FsVlrIcmsB, &FsInfIcms})
        s->clear();
    FQtdA = FQtdB = FAliqAdRem = FVlrIcmsA = FVlrIcmsB = 0;
    FInfIcms = 0;
}

std::unique_ptr<TClaKey45> TClaReg45::CriaChaves() const { return std::make_unique<TClaKey45>(); }

void TClaReg45::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    LeNota();
    FsQtdA = Campo(19);
    FsQtdB = Campo(20);
    FsAliqAdRem = Campo(21);
    FsVlrIcmsA = Campo(22);
    FsVlrIcmsB = Campo(23);
    FsInfIcms = Campo(24);
    // Field 25 is read and required only for CFOP 6667; an empty value is reported, and a filled
    // one is checked as a UF.
    if (FCFOP == QLatin1String("6667")) {
        FUFConsumo = Campo(25);
        if (FUFConsumo.isEmpty())
            v.PrintErro(QStringLiteral("25"), FUFConsumo, QStringLiteral("UF de consumo requerida"));
        else
            v.UF(QStringLiteral("25"), FUFConsumo);
    }
    for (QString* s : {&FsQtdA, &FsQtdB, &FsAliqAdRem, &FsVlrIcmsA, &FsVlrIcmsB})
        if (s->isEmpty())
            *s = QStringLiteral("0");
    // An empty flag becomes "99", which then fails the 0/1 check at field 24, so a missing flag is
    // reported and not taken as 0.
    if (FsInfIcms.isEmpty())
        FsInfIcms = QStringLiteral("99");

    ValidaNota();

    // Product and quantity.
    v.Obrig(QStringLiteral("17"), FProduto, QStringLiteral("Código do Produto requerido"));
    v.Numerico(QStringLiteral("17"), FProduto);
    if (!TClaVal::IsProdReg45(FProduto))
        v.PrintErro(QStringLiteral("17"), FProduto, QStringLiteral("Produto Inválido."));
    FQtd = 0;
    const bool qtdOk = v.ValorPto(QStringLiteral("18"), FsQtd, FQtd)
                       && v.CabeNaColuna(QStringLiteral("18"), FsQtd, FQtd, "TB45", "QTD");
    if (qtdOk && FQtd == 0)
        v.PrintErro(QStringLiteral("18"), FsQtd, QStringLiteral("Quantidade do Produto requerida."));

    // The parts of the quantity, whatever the file says.
    const TDateTime dtemissao = AAAAMMDDToDate(FsDTEmissao);
    // The values the file gave in fields 19 and 20 are overwritten, because CalcQtdAB45 derives
    // both parts from the product, the date and the total quantity.
    FsQtdA = FsQtdB = QStringLiteral("0");
    FQtdA = FQtdB = 0;
    TClaVal::CalcQtdAB45(FProduto, dtemissao, FQtd, FQtdA, FQtdB, &Imp.Tab());

    // Ad-rem rate.
    FAliqAdRem = 0;
    const bool aliqOk = v.ValorPto(QStringLiteral("21"), FsAliqAdRem, FAliqAdRem)
                        && v.CabeNaColuna(QStringLiteral("21"), FsAliqAdRem, FAliqAdRem, "TB45", "ALIQADREM");
    if (aliqOk && FAliqAdRem == 0)
        v.PrintErro(QStringLiteral("21"), FsAliqAdRem, QStringLiteral("Valor da Alíquota Ad Rem."));
    double menor = 0, maior = 0;
    Imp.GetAliqAdRem(GetSiglaProdutoReg45(FProduto), dtemissao, menor, maior);
    // The table range is widened by 0.1 on each side, so for a range of 1.0 to 1.2, rates from 0.9
    // to 1.3 pass.
    if (!ValorEntre(FAliqAdRem, menor - 0.1, maior + 0.1))
        v.PrintErro(QStringLiteral("21"), FsAliqAdRem, MsgFaixaAliqAdRem(menor, maior));

    // ICMS of the parts the product carries.
    bool bGetPerc = false, bGetA = false, bGetB = false;
    // Sets which of the A and B ICMS values this product and CFOP must carry, and whether the
    // origin percentages apply.
    TClaVal::GetABPerc45(FProduto, FCFOP, bGetPerc, bGetA, bGetB);
    // A value that is no number counts as 0 in the comparisons.
    FVlrIcmsA = FVlrIcmsB = 0;
    if (bGetA) {
        const bool ok = v.ValorPto(QStringLiteral("22"), FsVlrIcmsA, FVlrIcmsA)
                        && v.CabeNaColuna(QStringLiteral("22"), FsVlrIcmsA, FVlrIcmsA, "TB45", "VLRICMSA");
        if (ok && FVlrIcmsA == 0 && !Etanol(FProduto))
            v.PrintErro(QStringLiteral("22"), FsVlrIcmsA,
                        QStringLiteral("Valor do ICMS sobre a Gas A ou Diesel A requerido."));
        // The expected ICMS of part A is the A quantity times the rate; for example, 800 × 1.2 =
        // 960 must be matched within 0.03.
        const double calculado = FQtdA * FAliqAdRem;
        if (TClaVal::ForaDaTolerancia(FVlrIcmsA, calculado, 0.03))
            v.PrintErro(QStringLiteral("22"), FsVlrIcmsA, MsgIcmsInformadoCalculado(FVlrIcmsA, calculado));
    }
    if (bGetB) {
        const bool ok = v.ValorPto(QStringLiteral("23"), FsVlrIcmsB, FVlrIcmsB)
                        && v.CabeNaColuna(QStringLiteral("23"), FsVlrIcmsB, FVlrIcmsB, "TB45", "VLRICMSB");
        // A nonzero B is compared with the expected value. A zero B is an error only if it parsed
        // and the product is not anhydrous ethanol.
        if (FVlrIcmsB != 0) {
            const double calculado = FQtdB * FAliqAdRem * FatorB(FProduto);
            if (TClaVal::ForaDaTolerancia(FVlrIcmsB, calculado, 0.03))
                v.PrintErro(QStringLiteral("23"), FsVlrIcmsB, MsgIcmsInformadoCalculado(FVlrIcmsB, calculado));
        } else if (ok && !Etanol(FProduto)) {
            v.PrintErro(QStringLiteral("23"), FsVlrIcmsB, QStringLiteral("Valor do ICMS sobre Etanol Anidro ou Biodiesel"));
        }
    }

    // ICMS informed flag.
    v.Numerico(QStringLiteral("24"), FsInfIcms);
    if (!Entre(FsInfIcms, {"0", "1"}))
        v.PrintErro(QStringLiteral("24"), FsInfIcms, QStringLiteral("Conteúdo inválido."));
    bool infOk = false;
    FInfIcms = IsNumerico(FsInfIcms) ? FsInfIcms.toInt(&infOk) : 0;
    // infOk is false for non-numeric text, and the stored flag is then 0.
    if (!infOk)
        FInfIcms = 0;

    // Origins are checked only when GetABPerc45 asked for them and the line is an entry that is
    // not a return of an entry.
    if (bGetPerc && Entrada() && !DevolucaoEntrada())
        ValidaOrigens();

    // Guarda, given qtdOk, decides whether the line is stored; the errors above are reported
    // either way.
    if (!Guarda(qtdOk))
        return;
    NovaLinhaNota(dtemissao);
    FVT.SetNumero(Cpo("QTDA"), FQtdA);
    FVT.SetNumero(Cpo("QTDB"), FQtdB);
    FVT.SetNumero(Cpo("ALIQADREM"), FAliqAdRem);
    FVT.SetNumero(Cpo("VLRICMSA"), FVlrIcmsA);
    FVT.SetNumero(Cpo("VLRICMSB"), FVlrIcmsB);
    FVT.SetInteiro(Cpo("INFICMS"), FInfIcms);
    FVT.Post();
}

void TClaReg45::ValidaOrigens()
{
    TClaVal& v = Val();
    // With 25 fields or fewer, there are no origin fields from 26 on, so the gap is reported
    // together with the field count and the CFOP.
    if (QtdCampos() <= 25) {
        v.PrintErro(QStringLiteral("26"), QString::number(QtdCampos()) + QStringLiteral(" campos CFOP:") + FCFOP,
                    QStringLiteral("Campos Percentuais não encontrado."));
        return;
    }
    double total = 0;
    // Only the Valor of each origin counts here, and the total must be 100 within 0.01; for
    // example, 60 + 40 passes.
    for (const TOrigem& o : LeOrigens(26))
        total += o.Valor;
    if (TClaVal::ForaDaTolerancia(total, 100, 0.01))
        v.PrintErro(QStringLiteral("26"), QStringLiteral("Total=") + TClaVal::TextoNumero(total),
                    QStringLiteral("Total Percentual <> 100.00"));
}
