// The month work area and its reset, the product families by month, the
// identifier counter and the in-memory lists of a run.

#include "QNClaID.h"
#include "QNGeracao.h"
#include "QNGerarVar.h"
#include "QNListaCNPJIEUF.h"
#include "QNListaDados.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"

#include <gtest/gtest.h>

TEST(ProdutosDoMes, FamiliasPorMes)
{
    const struct {
        const char* Mes;
        QStringList A, M;
    } casos[] = {
        {"042023", {"DSL", "DSM", "S10", "GSL", "GSP", "GSV", "GLP", "OCB", "QAV", "QRS", "GPN"}, {}},
        {"122022", {"DSL", "DSM", "S10", "GSL", "GSP", "GSV", "GLP", "OCB", "QAV", "QRS", "GPN"}, {}},
        {"052023", {"OCB", "QAV", "QRS", "GSL", "GSP", "GSV"}, {"DSL", "DSM", "GPN"}},
        {"062023", {"OCB", "QAV", "QRS"}, {"DSL", "DSM", "GPN", "GSL", "GSP", "GSV"}},
        {"012024", {"OCB", "QAV", "QRS"}, {"DSL", "DSM", "GPN", "GSL", "GSP", "GSV"}},
    };
    for (const auto& c : casos) {
        QStringList a {"X"}, m {"Y"};
        // Both lists start out holding "X" and "Y", so the equality checks below prove that
        // ProdutosDoMes replaces their contents rather than appending to them.
        ProdutosDoMes(QString::fromLatin1(c.Mes), a, m);
        EXPECT_EQ(a, c.A) << c.Mes;
        EXPECT_EQ(m, c.M) << c.Mes;
        // from 05/2023 S10 and GLP belong to neither family
        if (QString::fromLatin1(c.Mes) == "052023" || QString::fromLatin1(c.Mes) == "062023") {
            for (const char* p : {"S10", "GLP"})
                EXPECT_FALSE(a.contains(p) || m.contains(p)) << c.Mes << p;
        }
    }
}

TEST(InicializarVariaveis, ZeraOQueDeveEGuardaORestante)
{
    TGerarVar g;
    // ProdutosA holds eleven products in this order, so a reset with family "A" fills MyReg[0..10]
    // with them and leaves MyReg[11] empty.
    g.ProdutosA = {"DSL", "DSM", "S10", "GSL", "GSP", "GSV", "GLP", "OCB", "QAV", "QRS", "GPN"};
    g.ProdutosM = {"DSL", "DSM", "GPN"};
    // a run under way: every kind of field written
    g.MyReg[3].Produto = "XXX";
    g.MyReg[3].QtdEnt = 5;
    g.MyReg[11].Produto = "ZZZ";
    g.MyReg[11].QtdOpeCli = 7;
    g.EstIni[2].Qtd = 9;
    g.RegEstFornec.push_back({"1", "2", "SP", "DSL", "X", 1, 2, 3, 4});
    g.SelRegRefBase.CNPJ = "1";
    g.SelRegForCli.RazSocial = "R";
    g.MyRegSaiUF[5].UF = "??";
    g.MyRegSaiUF[5].Produtos[2].IcmsDev = 3;
    g.MyRegEntOCUF[1].UF = "AL";
    g.MyRegEntOCUF[1].Produtos[0].Qtd = 4;
    // These values only need to be nonzero or non-empty, so that the checks below can see them go
    // back to zero or empty.
    g.SaiTipo[9].OUT.QtdB = 8;
    // DataIni, DataFim, TemSaida, TemOC, TotaisA3, GNREUF and the Prop fields are set here so the
    // second half can check that the reset leaves them untouched.
    g.DataIni = 100;
    g.DataFim = 130;
    g.TemSaida[1] = g.TemOC[2] = true;
    g.TotaisA3 = {1, 2, 3, 4};
    g.GNREUF[0] = {"AC", "0007", 10, 5};
    g.PropP = 10;
    g.PropN = 20;
    g.PropI = 70;

    // After the reset, MyRegSaiUF takes the 28 codes of ArrayOfUF, with "EX" at index 27, while
    // every UF in MyRegEntOCUF stays empty.
    InicializarVariaveis(g, "A", "032023");
    EXPECT_EQ(g.MesAno, "032023");
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(g.MyReg[size_t(i)].Produto, g.ProdutosA[i]);
    EXPECT_EQ(g.MyReg[0].Descricao, GetDescProduto("DSL"));
    EXPECT_TRUE(g.MyReg[11].Produto.isEmpty());  // eleven products: the twelfth record stays empty
    EXPECT_EQ(g.MyReg[11].QtdOpeCli, 0);
    EXPECT_EQ(g.MyReg[3].QtdEnt, 0);
    EXPECT_EQ(g.EstIni[2].Qtd, 0);
    EXPECT_TRUE(g.RegEstFornec.empty());
    EXPECT_TRUE(g.SelRegRefBase.CNPJ.isEmpty());
    EXPECT_TRUE(g.SelRegForCli.RazSocial.isEmpty());
    EXPECT_EQ(g.MyRegSaiUF[5].Produtos[2].IcmsDev, 0);
    EXPECT_EQ(g.MyRegEntOCUF[1].Produtos[0].Qtd, 0);
    EXPECT_EQ(g.SaiTipo[9].OUT.QtdB, 0);
    for (size_t i = 0; i < 28; ++i) {
        EXPECT_EQ(g.MyRegSaiUF[i].UF, QLatin1String(ArrayOfUF[i]));
        EXPECT_TRUE(g.MyRegEntOCUF[i].UF.isEmpty());
    }
    EXPECT_EQ(g.MyRegSaiUF[27].UF, "EX");
    // IndiceMyReg returns the record position of a product: GPN is the eleventh entry of
    // ProdutosA, so 10, and an unknown product gives -1.
    EXPECT_EQ(g.IndiceMyReg("GPN"), 10);
    EXPECT_EQ(g.IndiceMyReg("XXX"), -1);

    // not reset, also by a second call in the same run
    g.PropP = 11;
    // PropP was changed to 11 just before this call, so the later check proves the value is kept
    // rather than restored.
    InicializarVariaveis(g, "M", "032023");
    EXPECT_EQ(g.DataIni, 100);
    EXPECT_EQ(g.DataFim, 130);
    EXPECT_TRUE(g.TemSaida[1] && g.TemOC[2]);
    EXPECT_EQ(g.TotaisA3, (std::array<double, 4> {1, 2, 3, 4}));
    EXPECT_EQ(g.GNREUF[0].sIDAnexo, "0007");
    EXPECT_EQ(g.PropP, 11);
    EXPECT_EQ(g.PropN, 20);
    EXPECT_EQ(g.PropI, 70);
    EXPECT_EQ(g.ProdutosA.size(), 11);
    // any family text but "A" takes the monophasic list
    for (const char* familia : {"M", "", "a"}) {
        // "M", "" and lower-case "a" all lay out ProdutosM, which has three products: GPN lands at
        // index 2 and index 3 is empty.
        InicializarVariaveis(g, familia, "032023");
        EXPECT_EQ(g.MyReg[2].Produto, "GPN") << familia;
        EXPECT_TRUE(g.MyReg[3].Produto.isEmpty()) << familia;
    }
}

TEST(TClaID, QuatroDigitosSemPassarDe9999)
{
    TClaID id;
    // A new counter formats as "0000", and each Add steps it by one, zero-padded to four digits.
    EXPECT_EQ(id.GetStrID(), "0000");
    id.Add();
    EXPECT_EQ(id.GetStrID(), "0001");
    while (id.Contador() < 9999)
        id.Add();
    EXPECT_EQ(id.GetStrID(), "9999");
    // An Add at 9999 throws ELimiteIdentificador and keeps the count, and Clear resets it so the
    // next Add gives "0001" again.
    EXPECT_THROW(id.Add(), ELimiteIdentificador);
    EXPECT_EQ(id.GetStrID(), "9999");  // never wraps to "0000"
    id.Clear();
    id.Add();
    EXPECT_EQ(id.GetStrID(), "0001");
}

TEST(TListaCNPJIEUF, DistintosSemDiferencaDeCaixaOrdenados)
{
    TListaCNPJIEUF l;
    l.Add("", "", "");  // nothing at all
    EXPECT_EQ(l.Count(), 0);
    l.Add(" ", "", "");  // blanks are something
    // Values are trimmed when stored (" 0012 " becomes "0012", " " becomes an empty CNPJ) but keep
    // their case; matching ignores case, so the first spelling of each triple is the one kept.
    l.Add("22", " 0012 ", "sp");
    l.Add("22", "0012", "SP");  // the same counterpart: the first spelling stays
    l.Add("11", "ISENTO", "RJ");
    l.Add("11", "isento", "rj");
    // Lista joins each entry as CNPJ|IE|UF in sorted text order, and '|' sorts after digits, so
    // "||" comes last.
    EXPECT_EQ(l.Lista(), (QStringList {"11|ISENTO|RJ", "22|0012|sp", "||"}));

    ASSERT_TRUE(l.Get(1));
    EXPECT_EQ(l.CNPJ(), "22");
    EXPECT_EQ(l.IE(), "0012");
    EXPECT_EQ(l.UF(), "sp");
    // Get fails for -1 and for Count(), which is 3, and clears CNPJ, IE and UF.
    for (int fora : {-1, 3}) {
        EXPECT_FALSE(l.Get(fora));
        EXPECT_TRUE(l.CNPJ().isEmpty() && l.IE().isEmpty() && l.UF().isEmpty());
    }
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

TEST(TListaDados, SomaPorFornecedorUFEQuadro)
{
    TListaDados l;
    // Add sums the three quantities into an item with the same CNPJ, UF and TipoQuadro, compared
    // with case, and otherwise appends a new item in insertion order.
    l.Add("1", "MG", "Q2", 1, 2, 3);
    l.Add("1", "MG", "Q21", 10, 20, 30);
    l.Add("1", "MG", "Q2", 100, 200, 300);
    l.Add("1", "mg", "Q2", 5, 5, 5);  // another state text: a new item
    l.Add({"0", "AC", "Q22", 7, 7, 7});
    ASSERT_EQ(l.Lista().size(), 4u);
    // The two "1"/"MG"/"Q2" adds give 1+100=101, 2+200=202 and 3+300=303.
    EXPECT_EQ(l.Lista()[0].QtdGasC, 101);
    EXPECT_EQ(l.Lista()[0].QtdGasA, 202);
    EXPECT_EQ(l.Lista()[0].QtdAEAMist, 303);
    EXPECT_EQ(l.Lista()[1].TipoQuadro, "Q21");
    // Sort moves the item with CNPJ "0" and UF AC ahead of the items added before it.
    l.Sort();
    EXPECT_EQ(l.Lista()[0].UF, "AC");
    EXPECT_EQ(l.Lista()[1].CNPJ + l.Lista()[1].UF, "1MG");
}
