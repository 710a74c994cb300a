/*
 * Handles record 70 lines. Valida posts a product, quantity, month and loss/gain flag to FVT once
 * the quantity is acceptable, and ChkRepetidos groups the lines by product and month. GravarBco
 * writes FVT to TBVAREST: it updates QTD and PERDAGANHO of the row with the same product and
 * month, or inserts the row.
 */
#include "QNClaReg70.h"

#include "QNClaVal.h"

namespace {

using T = TTabelaImp::TTipo;

enum { CpoProduto = 1, CpoQtd, CpoMesAno, CpoPerdaGanho };

} // namespace

TClaReg70::TClaReg70(TImpVar& imp) : TClaRegEstoque(imp, QStringLiteral("70"))
{
    CriaTabela({{"PRODUTO", T::Texto, 3}, {"QTD", T::Numero}, {"MESANO", T::Texto, 6}, {"PERDAGANHO", T::Texto, 1}});
    Clear();
}

void TClaReg70::Clear()
{
    TClaRegEstoque::Clear();
    for (QString* s : {&FProduto, &FsQtd, &FMesAno, &FPerdaGanho})
        s->clear();
}

void TClaReg70::Valida()
{
    TClaVal& v = Val();
    ++FQtdReg;
    if (QtdCampos() != 5)
        v.PrintErro(QStringLiteral("--"), QStringLiteral("Registro"), QStringLiteral("Qtd. Campos <> 05"));
    FProduto = Campo(2);
    FsQtd = Campo(3);
    FMesAno = Campo(4);
    FPerdaGanho = Campo(5);

    ValidaProduto(FProduto);

    v.Obrig(QStringLiteral("03"), FsQtd, QStringLiteral("Quantidade do Estoque requerida"));
    double qtd = 0;
    // The quantity must read as a number that fits TBVAREST.QTD, or be empty. An empty quantity is
    // reported by Obrig above but is still posted as 0.
    const bool qtdOk = (v.ValorPto(QStringLiteral("03"), FsQtd, qtd)
                        && v.CabeNaColuna(QStringLiteral("03"), FsQtd, qtd, "TBVAREST", "QTD"))
                       || FsQtd.isEmpty();

    v.Obrig(QStringLiteral("04"), FMesAno, QStringLiteral("Ano /Mês requerido "));
    v.MesAno(QStringLiteral("04"), FMesAno, 2002, QStringLiteral("Ano Inválido (menor que 2002)"),
             QStringLiteral("Mês/Ano Inválido"));

    // Only an uppercase "P" or "G" is accepted.
    if (FPerdaGanho != QLatin1String("P") && FPerdaGanho != QLatin1String("G"))
        v.PrintErro(QStringLiteral("05"), FPerdaGanho, QStringLiteral("Perda ou Ganho Inválido"));

    // Month and loss/gain errors are reported but do not stop the row from being posted; only the
    // quantity does.
    if (!qtdOk)
        return;
    NovaLinha();
    FVT.SetTexto(CpoProduto, FProduto);
    FVT.SetNumero(CpoQtd, qtd);
    FVT.SetTexto(CpoMesAno, FMesAno);
    FVT.SetTexto(CpoPerdaGanho, FPerdaGanho);
    FVT.Post();
}

int TClaReg70::ChkRepetidos()
{
    TDefRepetidos def;
    def.Ordem = QStringLiteral("PRODUTO; MESANO");
    // Lines are sorted by product and month only, and the loss/gain flag and quantity are among
    // the compared columns.
    def.Comparados = QStringLiteral("PRODUTO; MESANO; PERDAGANHO; QTD");
    def.Colunas = {{6, "NUMLINHA"}, {17, "PRODUTO"}, {34, "MESANO"}, {43, "QTD"}, {57, "PERDAGANHO"}};
    def.Regra = 58;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  Produto          MesAno    Quantidade   PG");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg70::GravarBco()
{
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBVAREST");
    def.Caption = QStringLiteral("Importando Registro Tipo 70");
    def.Chave = Colunas("PRODUTO MESANO");
    def.Atualiza = Colunas("QTD PERDAGANHO");
    def.Insere = Colunas("PRODUTO QTD MESANO PERDAGANHO");
    return GravaAtualizando(def);
}
