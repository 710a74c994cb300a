/*
 * Validates record-60 stock lines (product, date, quantity, ST base, quantity from transfers,
 * average rate, ICMS) and posts one FVT row per valid line. ChkRepetidos reports repeated
 * product-date pairs. GravarBco saves to TBEST, updating the row of the same product and date or
 * inserting it.
 */
#include "QNClaReg60.h"

#include "QNClaVal.h"
#include "QNMesAno.h"

namespace {

using T = TTabelaImp::TTipo;

// Indexes of the FVT columns, starting at 1 in the order given to CriaTabela below.
enum { CpoProduto = 1, CpoDT, CpoQtd, CpoVlrBCST, CpoQtdTransf, CpoAliqMedia, CpoVlrIcms };

} // namespace

TClaReg60::TClaReg60(TImpVar& imp) : TClaRegEstoque(imp, QStringLiteral("60"))
{
    CriaTabela({{"PRODUTO", T::Texto, 3},
                {"DTESTOQUE", T::Data},
                {"QTD", T::Numero},
                {"VLRBCST", T::Numero},
                {"QTDTRANSF", T::Numero},
                {"ALIQMEDIA", T::Numero},
                {"VLRICMS", T::Numero}});
    Clear();
}

void TClaReg60::Clear()
{
    TClaRegEstoque::Clear();
    for (QString* s : {&FProduto, &FsDTEstoque, &FsQtd, &FsVlrBCST, &FsQtdTransf, &FsAliqMedia, &FsVlrIcms})
        s->clear();
}

void TClaReg60::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    FProduto = Campo(2);
    FsDTEstoque = Campo(3);
    FsQtd = Campo(4);
    FsVlrBCST = Campo(5);
    FsQtdTransf = Campo(6);
    FsAliqMedia = Campo(7);
    FsVlrIcms = Campo(8);
    // Defaults for the optional fields 6 to 8, so an absent value parses as zero.
    if (FsQtdTransf.isEmpty())
        FsQtdTransf = QStringLiteral("0.000");
    if (FsAliqMedia.isEmpty())
        FsAliqMedia = QStringLiteral("0.00");
    if (FsVlrIcms.isEmpty())
        FsVlrIcms = QStringLiteral("0.00");

    ValidaProduto(FProduto);
    ValidaData(FsDTEstoque);

    double qtd = 0, vlrBCST = 0, qtdTransf = 0;
    v.Obrig(QStringLiteral("04"), FsQtd, QStringLiteral("Quantidade de Estoque requerido"));
    // A quantity, ST base or transfer quantity that does not parse ends Valida with no row, and
    // the fields after it go unchecked.
    if (!NumeroOuVazio(FsQtd, qtd)) {
        v.PrintErro(QStringLiteral("04"), FsQtd, QStringLiteral("Quantidade inválida"));
        return;
    }
    v.Obrig(QStringLiteral("05"), FsVlrBCST, QStringLiteral("Valor BC ST requerido"));
    if (!NumeroOuVazio(FsVlrBCST, vlrBCST)) {
        v.PrintErro(QStringLiteral("05"), FsVlrBCST, QStringLiteral("Valor BC ST inválida"));
        return;
    }
    if (!NumeroOuVazio(FsQtdTransf, qtdTransf)) {
        v.PrintErro(QStringLiteral("06"), FsQtdTransf, QStringLiteral("Qtd.Estoque Prov.de Transf. inválida"));
        return;
    }
    double aliqMedia = 0, vlrIcms = 0;
    // The rate and the ICMS may carry a sign, and their results do not stop the row from being
    // posted.
    v.ValorSinalPto(QStringLiteral("07"), FsAliqMedia, aliqMedia);
    v.ValorSinalPto(QStringLiteral("08"), FsVlrIcms, vlrIcms);

    // The transfer quantity is capped at the stock quantity; for example, 80 transferred against
    // 50 in stock stores 50 for both.
    if (qtdTransf > qtd) {
        FsQtdTransf = FsQtd;
        qtdTransf = qtd;
    }

    NovaLinha();
    FVT.SetTexto(CpoProduto, FProduto);
    FVT.SetData(CpoDT, AAAAMMDDToDate(FsDTEstoque));
    FVT.SetNumero(CpoQtd, qtd);
    FVT.SetNumero(CpoVlrBCST, vlrBCST);
    FVT.SetNumero(CpoQtdTransf, qtdTransf);
    FVT.SetNumero(CpoAliqMedia, aliqMedia);
    FVT.SetNumero(CpoVlrIcms, vlrIcms);
    FVT.Post();
}

int TClaReg60::ChkRepetidos()
{
    TDefRepetidos def;
    def.Ordem = QStringLiteral("PRODUTO; DTESTOQUE");
    def.Colunas = {{6, "NUMLINHA"}, {17, "PRODUTO"}, {33, "DTESTOQUE"}};
    def.Regra = 42;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  Produto         DT.Estoque");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg60::GravarBco()
{
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBEST");
    def.Caption = QStringLiteral("Importando Registro Tipo 60");
    // Rows are matched on product and date; a match gets the five value columns updated, otherwise
    // all seven are inserted.
    def.Chave = Colunas("PRODUTO DTESTOQUE");
    def.Atualiza = Colunas("QTD VLRBCST QTDTRANSF ALIQMEDIA VLRICMS");
    def.Insere = Colunas("PRODUTO DTESTOQUE QTD VLRBCST QTDTRANSF ALIQMEDIA VLRICMS");
    return GravaAtualizando(def);
}
