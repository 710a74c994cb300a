/*
 * Validates record-40 invoice lines and saves them to TBNF. The constructor appends the product
 * columns after the common invoice columns of FVT and records their indexes. Valida reads one
 * line, checks it through TClaVal and derives the pure-fuel quantity. It posts a row to FVT only
 * when every value it stores has parsed. ChkRepetidos and ChkCom20 then run over the collected
 * rows, and GravarBco writes them with four table-derived columns fixed at zero.
 */
#include "QNClaReg40.h"

#include "QNCFOP.h"
#include "QNClaGauge.h"
#include "QNClaKey40.h"
#include "QNClaTab.h"
#include "QNClaVal.h"
#include "QNMesAno.h"
#include "QNReportBase.h"
#include "QNString.h"


namespace {

using T = TTabelaImp::TTipo;

// Sort order of the key columns that ChkCom20 hands to ChecaCom20 when these lines are matched
// against record 20.
const QString OrdemChave = QStringLiteral("CNPJ; NUMNF; MODELO; SERIE; DTEMISSAO; PRODUTO");

// Exact, case-sensitive match of valor against any listed code, with no trimming; an empty list
// gives false.
bool Entre(const QString& valor, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (valor == QLatin1String(c))
            return true;
    return false;
}

} // namespace

TClaReg40::TClaReg40(TImpVar& imp) : TClaRegNota(imp, QStringLiteral("40"))
{
    CriaTabelaNota({{"PRODUTO", T::Texto, 5}, {"QTD", T::Numero},     {"VLRPROD", T::Numero},
                    {"QTDGASA", T::Numero},   {"TIPOINF", T::Inteiro}, {"VLRBCST", T::Numero},
                    {"VLRICMSST", T::Numero}, {"UFCONSUMO", T::Texto, 2}});
    // Indexes are handed out from CpoProximo in the same order as the columns given to
    // CriaTabelaNota, so reordering one list without the other writes values into the wrong
    // columns.
    int i = CpoProximo;
    for (int* c : {&FCpoProduto, &FCpoQtd, &FCpoVlrProd, &FCpoQtdGasA, &FCpoTipoInf, &FCpoVlrBCST, &FCpoVlrIcmsST,
                   &FCpoUFConsumo})
        *c = i++;
    Clear();
}

void TClaReg40::Clear()
{
    TClaRegNota::Clear();
    for (QString* s : {&FProduto, &FsQtd, &FsVlrProd, &FsQtdGasA, &FTipoInf, &FsVlrBCST, &FsVlrIcmsST, &FUFConsumo})
        s->clear();
    FQtd = FVlrProd = FQtdGasA = FVlrBCST = FVlrIcmsST = 0;
}

// The first group takes the table quantity for the date, the second counts in full, the third
// counts at 98%, and any other product gives 0; for example, 1000 of a third-group product gives
// 980. The result is text so that Valida can parse it back like a file field.
QString TClaReg40::CalculaQtdGasA(const QString& produto, double qtd, TDateTime dtemissao)
{
    double r = 0;
    if (Entre(produto, {"62154", "62155", "62456"}))
        r = Imp.Tab().GetQtdGasA(produto, qtd, dtemissao);
    else if (Entre(produto, {"62006", "62448", "64300"}))
        r = qtd;
    else if (Entre(produto, {"64475", "64440", "64491", "64483"}))
        r = qtd * 0.98;
    return TClaVal::TextoNumero(r);
}

void TClaReg40::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    const int n = QtdCampos();
    // Both 23 and 24 fields pass, because field 24 is read only when the CFOP is 6667.
    if (n != 23 && n != 24)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Qtd. Campos <> 24"));

    LeCamposNota();
    Campo(17, FProduto);
    Campo(18, FsQtd);
    Campo(19, FsVlrProd);
    Campo(20, FsQtdGasA);
    Campo(21, FTipoInf);
    Campo(22, FsVlrBCST);
    Campo(23, FsVlrIcmsST);
    if (FCFOP == QLatin1String("6667"))
        Campo(24, FUFConsumo);
    else
        FUFConsumo.clear();

    // Empty numeric fields become "0" so that ValorPto parses them as zero instead of failing.
    for (QString* s : {&FsQtd, &FsVlrProd, &FsQtdGasA, &FsVlrBCST, &FsVlrIcmsST})
        if (s->isEmpty())
            *s = QStringLiteral("0");

    const TCFOPNota cfop = ValidaCamposNota();

    // Product, quantity and values.
    v.Obrig(QStringLiteral("17"), FProduto, QStringLiteral("Código do Produto requerido"));
    v.Numerico(QStringLiteral("17"), FProduto);
    // Product 22450 is refused here; record 41 stores that code through its fixed PRODUTO value.
    if (Trim(FProduto) == QLatin1String("22450"))
        v.PrintErro(QStringLiteral("17"), FProduto, QStringLiteral(" Produto Inválido."));
    if (!v.ExisteProduto(FProduto))
        v.PrintErro(QStringLiteral("17"), FProduto, QStringLiteral("Produto Inválido."));

    // CabeNaColuna runs only when ValorPto has parsed the text, and qtdOk gates both the zero
    // check and the derived pure-fuel quantity.
    const bool qtdOk = v.ValorPto(QStringLiteral("18"), FsQtd, FQtd)
                       && v.CabeNaColuna(QStringLiteral("18"), FsQtd, FQtd, "TBNF", "QTD");
    if (qtdOk && FQtd == 0)
        v.PrintErro(QStringLiteral("18"), FsQtd, QStringLiteral(" Quantidade do Produto requerida."));
    const bool vlrOk = v.ValorPto(QStringLiteral("19"), FsVlrProd, FVlrProd)
                       && v.CabeNaColuna(QStringLiteral("19"), FsVlrProd, FVlrProd, "TBNF", "VLRPROD");

    const TDateTime dtemissao = AAAAMMDDToDate(FsDTEmissao);
    // Whatever the file gave in field 20 is discarded; the value is derived from product, quantity
    // and date, or is "0" when the quantity did not parse.
    FsQtdGasA = qtdOk ? CalculaQtdGasA(FProduto, FQtd, dtemissao) : QStringLiteral("0");
    FQtdGasA = 0;
    TClaVal::ConvertePto(FsQtdGasA, FQtdGasA);

    v.Numerico(QStringLiteral("21"), FTipoInf);
    if (!Entre(FTipoInf, {"0", "1", "2"}))
        v.PrintErro(QStringLiteral("21"), FTipoInf, QStringLiteral("Conteúdo inválido."));
    bool tipoInfOk = false;
    // tipoInfOk stays false for non-numeric text, which keeps the row out of FVT below.
    const int tipoInf = IsNumerico(FTipoInf) ? FTipoInf.toInt(&tipoInfOk) : 0;

    const bool bcOk = v.ValorPto(QStringLiteral("22"), FsVlrBCST, FVlrBCST)
                      && v.CabeNaColuna(QStringLiteral("22"), FsVlrBCST, FVlrBCST, "TBNF", "VLRBCST");
    const bool icmsOk = v.ValorPto(QStringLiteral("23"), FsVlrIcmsST, FVlrIcmsST)
                        && v.CabeNaColuna(QStringLiteral("23"), FsVlrIcmsST, FVlrIcmsST, "TBNF", "VLRICMSST");
    // A return of an entry must carry both ST values, but a zero counts as an error only when it
    // parsed.
    if (FCFOP.size() == 4 && cfop.Inteiro && IsCFOPDevolucaoEntrada(cfop.Codigo)) {
        if (bcOk && FVlrBCST == 0)
            v.PrintErro(QStringLiteral("22"), FsVlrBCST, QStringLiteral("Valor BC ST requerido."));
        if (icmsOk && FVlrIcmsST == 0)
            v.PrintErro(QStringLiteral("23"), FsVlrIcmsST, QStringLiteral("Valor ICMS ST requerido."));
    }
    if (FCFOP == QLatin1String("6667"))
        v.Obrig(QStringLiteral("24"), FUFConsumo, QStringLiteral("UF de consumo requerida"));

    // Errors are printed for every field above, but a row is posted only for a four-digit integer
    // CFOP that is not storage, with all numeric fields parsed; for example, quantity "abc"
    // reports field 18 and stores nothing.
    if (FCFOP.size() != 4 || !cfop.Inteiro || cfop.Armazenagem || !qtdOk || !vlrOk || !tipoInfOk || !bcOk || !icmsOk)
        return;
    NovaLinha();
    GravaCamposNota(dtemissao);
    FVT.SetTexto(FCpoProduto, FProduto);
    FVT.SetNumero(FCpoQtd, FQtd);
    FVT.SetNumero(FCpoVlrProd, FVlrProd);
    FVT.SetNumero(FCpoQtdGasA, FQtdGasA);
    FVT.SetInteiro(FCpoTipoInf, tipoInf);
    FVT.SetNumero(FCpoVlrBCST, FVlrBCST);
    FVT.SetNumero(FCpoVlrIcmsST, FVlrIcmsST);
    FVT.SetTexto(FCpoUFConsumo, FUFConsumo);
    FVT.Post();
}

int TClaReg40::ChkRepetidos() { return ChecaRepetidos(RepetidosNota()); }

int TClaReg40::ChkCom20(const TClaReg& reg20) { return ChecaCom20(reg20, OrdemChave); }

TFimGravacao TClaReg40::GravarBco()
{
    TClaKey40 chaves;
    TDefGravacao def;
    def.Tabela = QStringLiteral("TBNF");
    def.Caption = QStringLiteral("Importando Registro Tipo 40 ...");
    def.Insere = Colunas("MESANOAPU CNPJ IE UF DTEMISSAO MODELO SERIE NUMNF CFOP TIPOFRETE CNPJFRETE UFFRETE "
                         "PLACA1 PLACA2 PLACA3 PRODUTO QTD VLRPROD QTDGASA TIPOINF VLRBCST VLRICMSST VLRPARTIDA "
                         "TABALIQ TABVLRBCST TABICMSST UFCONSUMO");
    // These four columns are inserted as 0 and are not taken from the file.
    for (const char* c : {"VLRPARTIDA", "TABALIQ", "TABVLRBCST", "TABICMSST"})
        def.Fixos.insert(QLatin1String(c), 0.0);
    return GravaSubstituindo(chaves, def);
}
