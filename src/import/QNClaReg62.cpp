/*
 * Handles record 62 lines. Valida reads the eight fields, checks each position and posts one row
 * to FVT only when the quantity and the stock date are valid. ChkRepetidos reports lines that
 * share product, date, supplier IE, supplier CNPJ and ICMS type. GravarBco writes FVT to TBESTFO:
 * it updates the QTD of a stored row with the same six-column key, or inserts the row when none
 * matches.
 */
#include "QNClaReg62.h"

#include "QNClaVal.h"
#include "QNMesAno.h"
#include "QNValida.h"

namespace {

using T = TTabelaImp::TTipo;

// Field numbers in FVT follow the order of the CriaTabela columns, starting at 1.
enum { CpoProduto = 1, CpoDT, CpoTipoIcms, CpoQtd, CpoCNPJFornec, CpoIEFornec, CpoUFFornec };

} // namespace

TClaReg62::TClaReg62(TImpVar& imp) : TClaRegEstoque(imp, QStringLiteral("62"))
{
    CriaTabela({{"PRODUTO", T::Texto, 3},
                {"DTESTOQUE", T::Data},
                {"TIPOICMS", T::Texto, 1},
                {"QTD", T::Numero},
                {"CNPJFORNEC", T::Texto, 14},
                {"IEFORNEC", T::Texto, 14},
                {"UFFORNEC", T::Texto, 2}});
    Clear();
}

void TClaReg62::Clear()
{
    TClaRegEstoque::Clear();
    for (QString* s : {&FProduto, &FsDTEstoque, &FsQtd, &FTipoIcms, &FCNPJFornec, &FIEFornec, &FUFFornec})
        s->clear();
}

void TClaReg62::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    // A wrong count is only reported; the fields are still read and checked.
    if (QtdCampos() != 8)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Qtd. Campos <> 8"));
    FProduto = Campo(2);
    FsDTEstoque = Campo(3);
    FsQtd = Campo(4);
    FTipoIcms = Campo(5);
    FCNPJFornec = Campo(6);
    // Field 7 is the supplier's state and field 8 its IE, the reverse of the column order.
    FUFFornec = Campo(7);
    FIEFornec = Campo(8);

    ValidaProduto(FProduto);
    const bool dataOk = ValidaData(FsDTEstoque);

    double qtd = 0;
    v.Obrig(QStringLiteral("04"), FsQtd, QStringLiteral(" Quantidade requerida"));
    // An empty quantity passes here as 0 after Obrig has reported it, so such a line is still
    // posted with QTD 0 when the date is valid. A non-number skips the checks of positions 05 to
    // 08 and posts nothing.
    if (!NumeroOuVazio(FsQtd, qtd)) {
        v.PrintErro(QStringLiteral("04"), FsQtd, QStringLiteral("Quantidade inválida"));
        return;
    }

    v.Numerico(QStringLiteral("05"), FTipoIcms);
    // Only "0" or "1" is accepted; the Numerico check above reports on its own.
    if (FTipoIcms != QLatin1String("0") && FTipoIcms != QLatin1String("1"))
        v.PrintErro(QStringLiteral("05"), FTipoIcms, QStringLiteral("Tipo Icms inválido"));

    v.Obrig(QStringLiteral("06"), FCNPJFornec, QStringLiteral("CNPJ/MF Fornecedor requerido "));
    if (!ValidaCNPJ(FCNPJFornec))
        v.PrintErro(QStringLiteral("06"), FCNPJFornec, QStringLiteral("CNPJ Fornecedor Inválido"));

    v.Obrig(QStringLiteral("07"), FUFFornec, QStringLiteral("UF requerida"));
    v.UF(QStringLiteral("07"), FUFFornec);

    v.Obrig(QStringLiteral("08"), FIEFornec, QStringLiteral("Inscrição Estadual requerida"));
    // The IE is checked against the supplier state read from field 7.
    v.CHKIE(FIEFornec, FUFFornec, QStringLiteral("08"));

    // An invalid date posts nothing, but only after the remaining positions have been checked and
    // reported.
    if (!dataOk)
        return;
    NovaLinha();
    FVT.SetTexto(CpoProduto, FProduto);
    FVT.SetData(CpoDT, AAAAMMDDToDate(FsDTEstoque));
    FVT.SetTexto(CpoTipoIcms, FTipoIcms);
    FVT.SetNumero(CpoQtd, qtd);
    FVT.SetTexto(CpoCNPJFornec, FCNPJFornec);
    FVT.SetTexto(CpoIEFornec, FIEFornec);
    FVT.SetTexto(CpoUFFornec, FUFFornec);
    FVT.Post();
}

int TClaReg62::ChkRepetidos()
{
    TDefRepetidos def;
    def.Ordem = QStringLiteral("PRODUTO; DTESTOQUE; IEFORNEC; CNPJFORNEC; TIPOICMS");
    def.Colunas = {{6, "NUMLINHA"},    {16, "PRODUTO"},  {31, "DTESTOQUE"},
                   {42, "CNPJFORNEC"}, {58, "IEFORNEC"}, {74, "TIPOICMS"}};
    def.Regra = 77;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha Produto        DT.Estoque CNPJ-Fornecedor IE-Fornecedor   ICMS");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg62::GravarBco()
{
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBESTFO");
    def.Caption = QStringLiteral("Importando Registro Tipo 62");
    // The key adds UFFORNEC to the five columns of the duplicate check. Two lines that differ only
    // in state are therefore not reported as repeated, and each goes through its own update or
    // insert.
    def.Chave = Colunas("PRODUTO DTESTOQUE TIPOICMS CNPJFORNEC IEFORNEC UFFORNEC");
    def.Atualiza = Colunas("QTD");
    def.Insere = Colunas("PRODUTO DTESTOQUE TIPOICMS QTD CNPJFORNEC IEFORNEC UFFORNEC");
    return GravaAtualizando(def);
}
