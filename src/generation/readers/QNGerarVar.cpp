/*
 * Finds products in the fixed list and the family's list by linear search, and resets the month
 * work area for a family.
 */
#include "QNGerarVar.h"

#include "QNTabelas.h"
#include "QNUtilQN.h"

int IndiceProdutoFixo(const QString& produto)
{
    for (int i = 0; i < int(ProdutosFixos.size()); ++i)
        if (produto == QLatin1String(ProdutosFixos[size_t(i)]))
            return i;
    return -1;
}

int TGerarVar::IndiceMyReg(const QString& produto) const
{
    // Empty Produto slots, left when the family list is shorter than twelve, never match, so an
    // empty code gives -1.
    for (int i = 0; i < int(MyReg.size()); ++i)
        if (!MyReg[size_t(i)].Produto.isEmpty() && MyReg[size_t(i)].Produto == produto)
            return i;
    return -1;
}

void InicializarVariaveis(TGerarVar& g, const QString& familia, const QString& mesAno)
{
    g.MesAno = mesAno;
    g.MyReg.fill(TMyReg {});
    g.EstIni.fill(TRegEstIni {});
    g.RegEstFornec.clear();
    const QStringList& produtos = familia == QLatin1String("A") ? g.ProdutosA : g.ProdutosM;
    // Products past the twelfth are dropped; unused records keep the empty Produto of the reset.
    for (int i = 0; i < produtos.size() && i < int(g.MyReg.size()); ++i) {
        g.MyReg[size_t(i)].Produto = produtos[i];
        g.MyReg[size_t(i)].Descricao = GetDescProduto(produtos[i]);
    }
    g.SelRegRefBase = TSelRegForCli {};
    g.SelRegForCli = TSelRegForCli {};
    g.MyRegSaiUF.fill(TMyRegSaiUF {});
    g.MyRegEntOCUF.fill(TMyRegEntOCUF {});
    g.SaiTipo.fill(TRegSaiTipo {});
    // Each of the 28 states gets its ArrayOfUF code in the same order.
    for (size_t i = 0; i < g.MyRegSaiUF.size(); ++i)
        g.MyRegSaiUF[i].UF = QLatin1String(ArrayOfUF[i]);
}
