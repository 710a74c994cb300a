// Opening stocks, their split by supplier, stock variations and stock
// deletion, headless: the stock date and product list of a period, the save
// by product and date, the split's tolerance and its save in one
// transaction, the variation's save by product and period.

#include "EntradaTeste.h"
#include "QNDivisaoEstoque.h"
#include "QNEntradaEstoque.h"
#include "QNEntradaVarEst.h"
#include "QNSysUtils.h"

namespace {

// The helpers write rows straight to the database, without going through the forms.
class TEstoques : public TEntradaTeste {
protected:
    // The ST base is always stored as 10.
    static void InsereEstoque(const char* produto, const QDate& data, double qtd)
    {
        Executa(QStringLiteral("INSERT INTO TBEST (PRODUTO, DTESTOQUE, QTD, VLRBCST) VALUES (:P, :D, :Q, 10)"),
                {{"P", QString::fromLatin1(produto)}, {"D", data}, {"Q", qtd}});
    }
    // The supplier's IE is always 'ISENTO' and its UF always 'MG'.
    static void InsereParte(const char* produto, const QDate& data, const char* tipo, double qtd, const char* cnpj)
    {
        Executa(QStringLiteral("INSERT INTO TBESTFO (PRODUTO, DTESTOQUE, TIPOICMS, QTD, CNPJFORNEC, IEFORNEC, UFFORNEC) "
                               "VALUES (:P, :D, :T, :Q, :C, 'ISENTO', 'MG')"),
                {{"P", QString::fromLatin1(produto)}, {"D", data}, {"T", QString::fromLatin1(tipo)}, {"Q", qtd},
                 {"C", QString::fromLatin1(cnpj)}});
    }
    // Picks the last item that starts with the code, because the loop does not stop at the first
    // match. If nothing matches, the index stays as it was. AoEscolher is then called as it would
    // be on a real choice.
    static void EscolheProduto(TEntradaEstoque& e, const char* codigo)
    {
        for (int i = 0; i < e.ComboBoxPR.Itens.size(); ++i)
            if (e.ComboBoxPR.Itens.at(i).startsWith(QLatin1String(codigo)))
                e.ComboBoxPR.Indice = i;
        e.ComboBoxPR.AoEscolher();
    }
};

}  // namespace

// The stock date is the last day of the month before the period. For example, "032024" gives
// 29/02/2024, and "012024" gives 31/12/2023. A list of 14 products means pMono1 and 18 means
// pNormal; item 5 is also compared. An empty period or month 13 gives no date.
TEST_F(TEstoques, DataEListaDeProdutosPeloPeriodo)
{
    EXPECT_FALSE(DataDoEstoque(QString()).isValid());
    EXPECT_FALSE(DataDoEstoque(QStringLiteral("132023")).isValid());
    const struct {
        const char* Periodo;
        const char* Data;
        int Produtos;
        const char* Sexto;
    } casos[] = {
        {"052023", "30/04/2023", 14, "GSV GASOLINA AVIAÇÃO"},
        {"042023", "31/03/2023", 18, "S10 DIESEL S10"},
        {"032024", "29/02/2024", 14, "GSV GASOLINA AVIAÇÃO"},
        {"012024", "31/12/2023", 14, "GSV GASOLINA AVIAÇÃO"},
    };
    TEntradaEstoque e;
    e.Inicia();
    // Before a period is typed, the product list is empty and the date is disabled.
    EXPECT_EQ(e.TipoEst, pIgnorado);
    EXPECT_TRUE(e.ComboBoxPR.Itens.isEmpty());
    EXPECT_FALSE(e.DTEstoque.Habilitado);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Periodo);
        ASSERT_TRUE(Digita(e, e.MaskEditMesAno, QString::fromLatin1(c.Periodo)));
        EXPECT_EQ(e.DTEstoque.Texto, c.Data);
        EXPECT_EQ(e.ComboBoxPR.Itens.size(), c.Produtos);
        EXPECT_EQ(e.ComboBoxPR.Itens.value(5), QString::fromUtf8(c.Sexto));
        EXPECT_EQ(e.ComboBoxPR.Indice, -1);
        EXPECT_EQ(e.TipoEst, c.Produtos == 14 ? pMono1 : pNormal);
    }
    Roteiro.Limpa();
    // A bad period is refused with exactly one message. Towards ButtonLocalizar, "13" passes
    // without a check.
    EXPECT_FALSE(Digita(e, e.MaskEditMesAno, QStringLiteral("132023")));
    EXPECT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Digita(e, e.MaskEditMesAno, QStringLiteral("13"), &e.ButtonLocalizar));
}

// After Sai the typed values stay because nothing has been stored yet. OK saves them and clears
// the period, which sets TipoEst back to pIgnorado.
TEST_F(TEstoques, GravaPorProdutoEDataEHabilitaPeloProduto)
{
    TEntradaEstoque e;
    e.Inicia();
    ASSERT_TRUE(Digita(e, e.MaskEditMesAno, QStringLiteral("042023")));
    EscolheProduto(e, "AEA");
    EXPECT_TRUE(e.CEAliqMedia.Habilitado);
    EXPECT_TRUE(e.CEVlrIcms.Habilitado);
    e.CEQTD.Valor = 1000;
    e.CEBCST.Valor = 5000.5;
    e.CEAliqMedia.Valor = 12;
    e.CEVlrIcms.Valor = 600;
    ASSERT_TRUE(e.Sai(e.ComboBoxPR, nullptr));
    EXPECT_EQ(e.CEQTD.Valor, 1000);  // nothing stored yet: the values stay
    e.OK();
    EXPECT_EQ(e.MaskEditMesAno.Texto, "");
    EXPECT_EQ(e.TipoEst, pIgnorado);

    // only AEA and B00 store an average rate
    ASSERT_TRUE(Digita(e, e.MaskEditMesAno, QStringLiteral("042023")));
    EscolheProduto(e, "GLN");
    EXPECT_FALSE(e.CEQTDTransf.Habilitado);
    EscolheProduto(e, "DSL");
    EXPECT_TRUE(e.CEQTDTransf.Habilitado);
    EXPECT_FALSE(e.CEAliqMedia.Habilitado);
    // CEAliqMedia is disabled for DSL, so the 17 typed into it is not stored. Its row shows 0 for
    // the base, the rate and the ICMS.
    e.CEQTD.Valor = 300;
    e.CEAliqMedia.Valor = 17;
    e.OK();
    // the same product and period again updates its row
    ASSERT_TRUE(Digita(e, e.MaskEditMesAno, QStringLiteral("042023")));
    // Choosing AEA again loads its stored row. Changing only the quantity to 1100 updates that row
    // and keeps 5000,5, 12 and 600.
    EscolheProduto(e, "AEA");
    ASSERT_TRUE(e.Sai(e.ComboBoxPR, nullptr));
    EXPECT_EQ(e.CEQTD.Valor, 1000);
    EXPECT_EQ(e.CEAliqMedia.Valor, 12);
    e.CEQTD.Valor = 1100;
    e.OK();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, DTESTOQUE, QTD, VLRBCST, ALIQMEDIA, VLRICMS FROM TBEST ORDER BY PRODUTO")),
              QStringList({"AEA|31/03/2023|1100|5000,5|12|600", "DSL|31/03/2023|300|0|0|0"}));

    // monophasic products have no ST base; OK repeats the checks
    ASSERT_TRUE(Digita(e, e.MaskEditMesAno, QStringLiteral("052023")));
    EscolheProduto(e, "GPN");
    EXPECT_FALSE(e.CEBCST.Habilitado);
    EXPECT_TRUE(e.CEVlrIcms.Habilitado);
    EscolheProduto(e, "QAV");
    EXPECT_TRUE(e.CEBCST.Habilitado);
    EXPECT_FALSE(e.CEVlrIcms.Habilitado);
    e.ComboBoxPR.Indice = -1;
    Roteiro.Limpa();
    e.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Produto requerido."});
    EXPECT_EQ(e.Foco, &e.ComboBoxPR);
}

// With nothing stored, Localizar never opens the dialog and only shows its message. After that,
// MostraLocalizar plays the chosen line. The period becomes the month after the stock date
// (30/04/2023 gives "052023"), and B00 is loaded as pMono1 with its quantity.
TEST_F(TEstoques, LocalizarEExcluirComADivisao)
{
    TEntradaEstoque e;
    e.Inicia();
    // nothing typed: nothing to delete, and no error
    Roteiro.Responde(true);
    e.Excluir();
    Roteiro.Limpa();
    bool abriu = false;
    e.MostraLocalizar = [&](TLinhaEstoque&) { return abriu = true; };
    e.Localizar();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nenhum registro cadastrado."});

    InsereEstoque("B00", QDate(2023, 4, 30), 500);
    InsereEstoque("B00", QDate(2023, 3, 31), 400);
    InsereParte("B00", QDate(2023, 4, 30), "1", 500, "11444777000161");
    InsereParte("B00", QDate(2023, 3, 31), "1", 400, "11444777000161");
    e.MostraLocalizar = [](TLinhaEstoque& l) {
        l = {QStringLiteral("B00"), QDate(2023, 4, 30), 500, 10, 0, 0, 0};
        return true;
    };
    e.Localizar();
    EXPECT_EQ(e.MaskEditMesAno.Texto, "052023");
    EXPECT_EQ(e.TipoEst, pMono1);
    EXPECT_EQ(e.ComboBoxPR.Escolhido(), "B00 BIODIESEL B100");
    EXPECT_EQ(e.DTEstoque.Texto, "30/04/2023");
    EXPECT_EQ(e.CEQTD.Valor, 500);
    EXPECT_FALSE(e.CEBCST.Habilitado);

    Roteiro.Limpa();
    Roteiro.Responde(true);
    // After one confirmation, only the rows for 30/04/2023 are deleted, both the stock and its
    // split. The March rows stay.
    e.Excluir();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Exclui este estoque?"});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DTESTOQUE FROM TBEST")), QStringList {"31/03/2023"});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DTESTOQUE FROM TBESTFO")), QStringList {"31/03/2023"});
}

// The informant comes first in the supplier list. Its line is the name padded to 50 characters,
// then " CNPJ ", so the CNPJ starts at 50 + 6 = 56.
TEST_F(TEstoques, DivisaoPorFornecedorComTolerancia)
{
    VarGlobal.Informante.RazSocial = QStringLiteral("DISTRIBUIDORA INFORMANTE");
    InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"), QStringLiteral("DIS"));
    InsereForCli(QStringLiteral("52998224725"), QStringLiteral("ISENTO"), QStringLiteral("RJ"), QStringLiteral("DIS"));
    const QList<TFornecedorEstoque> fornecedores = FornecedoresEstoque(*ClaCon->FPri, VarGlobal.Informante);
    ASSERT_EQ(fornecedores.size(), 3);
    EXPECT_EQ(fornecedores[0].Texto, QStringLiteral("DISTRIBUIDORA INFORMANTE").leftJustified(50)
                                         + " CNPJ 11222333000181 UF SP IE 110042490114");
    EXPECT_EQ(fornecedores[0].Texto.mid(56, 14), "11222333000181");
    // a CPF shifts the line, not the key
    EXPECT_EQ(fornecedores[2].CNPJ, "52998224725");
    EXPECT_EQ(fornecedores[2].UF, "RJ");

    InsereEstoque("GSL", QDate(2023, 4, 30), 1000);
    TLinhaEstoque estoque {QStringLiteral("GSL"), QDate(2023, 4, 30), 1000, 10};
    TDivisaoEstoque d(*ClaCon->FPri, estoque);
    d.Carrega(VarGlobal.Informante);
    EXPECT_TRUE(d.Partes.isEmpty());
    // Adiciona refuses a missing supplier and zero quantities, each with its own message.
    EXPECT_FALSE(d.Adiciona(nullptr, 1, 0));
    EXPECT_FALSE(d.Adiciona(&fornecedores[1], 0, 0));
    EXPECT_EQ(Roteiro.Textos(), QStringList({"Fornecedor Requerido", "Quantidade requerida"}));
    // The informant part, given only as its second quantity, is stored as a single TIPOICMS 0 row;
    // the supplier with both quantities gets two rows.
    ASSERT_TRUE(d.Adiciona(&fornecedores[1], 300, 300));
    ASSERT_TRUE(d.Adiciona(&fornecedores[0], 0, 399.9));
    Roteiro.Limpa();
    // The total is 300 + 300 + 399.9 = 999.9 against 1000, so the difference of 0.100 is refused.
    // After the informant is re-added with 399.96, the total is 999.96 and the difference of 0.04
    // is accepted.
    EXPECT_FALSE(d.Grava());
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Valores divergentes em: 0,100\rQuantidade em Estoque = 1.000,000\r"
                                             "Somatoria da distribuição = 999,900"});
    // the supplier added again replaces its quantities
    ASSERT_TRUE(d.Adiciona(&fornecedores[0], 0, 399.96));
    ASSERT_EQ(d.Partes.size(), 2);
    ASSERT_TRUE(d.Grava());
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CNPJFORNEC, TIPOICMS, QTD FROM TBESTFO ORDER BY CNPJFORNEC, TIPOICMS")),
              QStringList({"11222333000181|0|399,96", "11444777000161|0|300", "11444777000161|1|300"}));

    // loaded again: one line per supplier, the informant by its own name
    TDivisaoEstoque lida(*ClaCon->FPri, estoque);
    lida.Carrega(VarGlobal.Informante);
    ASSERT_EQ(lida.Partes.size(), 2);
    EXPECT_EQ(lida.Partes[0].RazSocial, "DISTRIBUIDORA INFORMANTE");
    EXPECT_EQ(lida.Partes[1].RazSocial, "RAZAO 11444777000161");
    EXPECT_EQ(lida.Partes[1].QtdCI, 300);
    EXPECT_EQ(lida.Partes[1].QtdSI, 300);

    // an engine error loses nothing: the stored split stays
    lida.Partes[0].UF = QStringLiteral("SPX");
    Roteiro.Limpa();
    lida.Partes[0].QtdSI = 400;
    lida.Partes[1].QtdCI = lida.Partes[1].QtdSI = 300;
    EXPECT_FALSE(lida.Grava());
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_TRUE(Roteiro.Ultimo().startsWith("O campo UFFORNEC da tabela TBESTFO tem 3 caracteres, mais do que os 2 "
                                            "que a coluna aceita.\r\rErro DSQL: "))
        << Roteiro.Ultimo().toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TBESTFO")), QStringList {"3"});

    // every line removed: the stored split goes
    lida.Remove(1);
    lida.Remove(0);
    EXPECT_TRUE(lida.Grava());
    EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM TBESTFO")).isEmpty());
}

TEST_F(TEstoques, VariacaoPorProdutoEPeriodo)
{
    TEntradaVarEstoque v;
    v.Inicia();
    EXPECT_EQ(v.ComboBoxPR.Itens.size(), 18);
    // An ASSERT inside the lambda returns only from the lambda; the test itself goes on.
    const auto escolhe = [&](int produto, const char* periodo) {
        v.ComboBoxPR.Indice = produto;
        ASSERT_TRUE(v.Sai(v.ComboBoxPR, nullptr));
        ASSERT_TRUE(Digita(v, v.MaskEditMesAno, QString::fromLatin1(periodo)));
    };
    // Product 4 is saved as DSL. OK needs a Perda/Ganho choice; index 0 saves the row, and
    // choosing the same product and period again loads 12.5 and 0 back. Then 20 with index 1
    // updates the same row, stored as "G".
    escolhe(4, "032024");
    v.CEQTD.Valor = 12.5;
    Roteiro.Limpa();
    v.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Perda / Ganho requerido!"});
    v.ComboBoxPerdaGanho.Indice = 0;
    v.OK();
    escolhe(4, "032024");
    EXPECT_EQ(v.CEQTD.Valor, 12.5);
    EXPECT_EQ(v.ComboBoxPerdaGanho.Indice, 0);
    v.CEQTD.Valor = 20;
    v.ComboBoxPerdaGanho.Indice = 1;
    v.OK();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, MESANO, QTD, PERDAGANHO FROM TBVAREST")),
              QStringList {"DSL|032024|20|G"});
    // any stored kind but "P" shows as a gain
    Executa(QStringLiteral("UPDATE TBVAREST SET PERDAGANHO = 'X'"));
    v.ComboBoxPerdaGanho.Indice = 0;
    escolhe(4, "032024");
    EXPECT_EQ(v.ComboBoxPerdaGanho.Indice, 1);
    Roteiro.Limpa();
    // Inicia clears the product choice, so OK asks for the product again.
    v.Inicia();
    v.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Produto requerido."});
}
