// The rules of the register-40 entry that follow leaving a field: the product
// (GLN refused, description, picker), the ST fields by product and CFOP, the
// importer, the interstate exit, and the pure quantity.

#include "EntradaTeste.h"

namespace {

class TRegrasNF40 : public TEntradaTeste {
protected:
    // Plays the product picker: answers the given product, or Cancelar.
    void Seletor(TEntradaNF40& nf, const QString& produto, const QString& descricao = QString(),
                 const QString& unidade = QString(), bool escolhe = true)
    {
        nf.MostraSeletorProduto = [=, this] {
            ++Seletores;
            VarGlobal.SelecionouProduto = escolhe;
            VarGlobal.produto = produto;
            VarGlobal.descricao = descricao;
            VarGlobal.unidade = unidade;
        };
    }
    int Seletores = 0;
};

}  // namespace

TEST_F(TRegrasNF40, ProdutoGLNRecusadoDescricaoESeletor)
{
    TEntradaNF40 nf;
    nf.Inicia();
    Seletor(nf, QStringLiteral("62006"), QStringLiteral("GASOLINA A  "), QStringLiteral("L"));

    EXPECT_FALSE(Digita(nf, nf.EditProduto, QStringLiteral("22450")));
    ASSERT_EQ(Roteiro.Registros.size(), 1);
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Roteiro.Registros[0].Texto, "Para as Notas Fiscais de GLGN deverá ser utilizada a opção GLN – Gás "
                                          "Liquefeito de Gás Natural no Menu Nota Fiscal.");
    EXPECT_EQ(nf.EditProduto.Texto, "");
    EXPECT_EQ(Seletores, 0);

    // a code of the table: its description and unit
    EXPECT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("62154")));
    EXPECT_EQ(nf.LabelDescProd.Texto, "GASOLINA C - [Litros]");
    EXPECT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("22403")));
    EXPECT_EQ(nf.LabelDescProd.Texto, "GLP GÁS LIQUEFEITO DE PETRÓLEO - [Quilos]");
    EXPECT_EQ(Seletores, 0);

    // an unknown or empty code opens the picker
    EXPECT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("99999")));
    EXPECT_EQ(nf.EditProduto.Texto, "62006");
    EXPECT_EQ(nf.LabelDescProd.Texto, "GASOLINA A - L");
    EXPECT_TRUE(Digita(nf, nf.EditProduto, QString()));
    EXPECT_EQ(Seletores, 2);
    Seletor(nf, QString(), QString(), QString(), false);
    EXPECT_FALSE(Digita(nf, nf.EditProduto, QStringLiteral("99999")));
    EXPECT_EQ(nf.EditProduto.Texto, "");
    EXPECT_EQ(nf.LabelDescProd.Texto, "");
    EXPECT_EQ(nf.Foco, &nf.EditProduto);
    // OK of the picker on an empty list: no code, the focus stays
    Seletor(nf, QString());
    EXPECT_FALSE(Digita(nf, nf.EditProduto, QString()));

    // a click into the field: the picker at once; Cancelar there changes nothing
    Seletor(nf, QStringLiteral("64440"), QStringLiteral("ÓLEO DIESEL B S500"), QStringLiteral("L"));
    nf.ClicaProduto();
    EXPECT_EQ(nf.EditProduto.Texto, "64440");
    Seletor(nf, QString(), QString(), QString(), false);
    nf.ClicaProduto();
    EXPECT_EQ(nf.EditProduto.Texto, "64440");
    EXPECT_EQ(nf.LabelDescProd.Texto, "ÓLEO DIESEL B S500 - L");
}

TEST_F(TRegrasNF40, CamposSTPorProdutoCFOPECategoria)
{
    InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"), QStringLiteral("IMP"));
    const struct {
        const char* Produto;
        const char* CFOP;
        const char* Categoria;
        bool VlrProd, Escolha, ST;
        int Indice;  // the source of the values chosen
    } casos[] = {
        {"99600", "1102", "DIS", true, false, false, -1},
        {"64433", "2102", "DIS", true, false, false, -1},
        {"62154", "5102", "DIS", false, false, false, -1},
        {"62154", "7101", "DIS", false, false, false, -1},
        {"62154", "1102", "DIS", true, true, true, -1},
        {"62154", "6667", "DIS", true, true, true, -1},
        {"62154", "1102", "IMP", true, false, true, 1},
        {"62154", "5102", "IMP", false, false, false, -1},
        // the importer rule follows the product rule
        {"99600", "1102", "IMP", true, false, true, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Produto) + " " + c.CFOP + " " + c.Categoria);
        TEntradaNF40 nf;
        nf.Inicia();
        Cabecalho(nf, QString::fromLatin1(c.CFOP), QString::fromLatin1(c.Categoria));
        ASSERT_TRUE(Digita(nf, nf.EditProduto, QString::fromLatin1(c.Produto)));
        EXPECT_EQ(nf.CEVlrProd.Habilitado, c.VlrProd);
        EXPECT_EQ(nf.LabelVlrProd.Habilitado, c.VlrProd);
        EXPECT_EQ(nf.RadioGroupTipoInf.Habilitado, c.Escolha);
        for (const TControleEntrada* st : std::initializer_list<const TControleEntrada*> {
                 &nf.CEVlrBCST, &nf.CEVlrIcmsST, &nf.LabelVlrBCST, &nf.LabelVlrIcmsST})
            EXPECT_EQ(st->Habilitado, c.ST) << st->Nome().toStdString();
        EXPECT_EQ(nf.RadioGroupTipoInf.Indice, c.Indice);
    }

    // leaving a CFOP that takes no ST values zeroes them
    TEntradaNF40 nf;
    nf.Inicia();
    Cabecalho(nf, QStringLiteral("1102"));
    nf.CEVlrBCST.Valor = 100;
    nf.CEVlrIcmsST.Valor = 18;
    ASSERT_TRUE(Digita(nf, nf.EditCFOP, QStringLiteral("5102")));
    EXPECT_EQ(nf.CEVlrBCST.Valor, 0);
    EXPECT_EQ(nf.CEVlrIcmsST.Valor, 0);
}

TEST_F(TRegrasNF40, SaidaInterestadualComMVAAbreABaseST)
{
    const struct {
        const char* Categoria;
        const char* UF;  // of the counterpart; the informant is of SP
        bool PMPF;       // TBPMPF has a price of GSL for that UF
        bool Base;
    } casos[] = {
        {"DIS", "MG", false, true},
        {"DIS", "MG", true, false},
        {"IMP", "MG", false, false},
        {"DIS", "SP", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Categoria) + " " + c.UF + (c.PMPF ? " PMPF" : " MVA"));
        ExecutaTab(QStringLiteral("DELETE FROM TBPMPF"));
        if (c.PMPF)
            InsereTab(QStringLiteral("TBPMPF"), QStringLiteral("GSL"), 5.5, QStringLiteral("MG"));
        TEntradaNF40 nf;
        nf.Inicia();
        Cabecalho(nf, QStringLiteral("6102"), QString::fromLatin1(c.Categoria));
        nf.EditUF.Texto = QString::fromLatin1(c.UF);
        ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("62154")));
        EXPECT_EQ(nf.CEVlrBCST.Habilitado, c.Base);
        EXPECT_EQ(nf.LabelVlrBCST.Habilitado, c.Base);
        EXPECT_FALSE(nf.CEVlrIcmsST.Habilitado);
    }
}

TEST_F(TRegrasNF40, QuantidadePura)
{
    InsereTab(QStringLiteral("TBPAEAC"), QStringLiteral("GSL"), 27);
    InsereTab(QStringLiteral("TBPAEAC"), QStringLiteral("GSP"), 25);
    InsereTab(QStringLiteral("TBPBX"), QStringLiteral("DSL"), 14);
    InsereTab(QStringLiteral("TBPBX"), QStringLiteral("S10"), 10);
    const struct {
        const char* Produto;
        const char* Data;
        double Pura;
        const char* Rotulo;
    } casos[] = {
        {"62154", "15/04/2024", 730, "Qtd. Gasolina \"A\""},
        {"62155", "15/04/2024", 730, "Qtd. Gasolina \"A\""},
        {"62456", "15/04/2024", 750, "Qtd. Gasolina Premium"},
        {"64440", "15/04/2024", 860, "Quantidade Diesel"},
        {"64475", "15/04/2024", 860, "Quantidade Diesel"},
        {"64483", "15/04/2024", 900, "Quantidade Diesel"},
        // no share for the date: the whole quantity
        {"62154", "15/04/2023", 1000, "Qtd. Gasolina \"A\""},
        // gasoline A and diesel A take the quantity only when saved
        {"62006", "15/04/2024", 0, ""},
        {"64300", "15/04/2024", 0, "Quantidade Diesel"},
        {"64301", "15/04/2024", 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Produto) + " " + c.Data);
        TEntradaNF40 nf;
        nf.Inicia();
        nf.DateEditEmissao.Texto = QString::fromLatin1(c.Data);
        ASSERT_TRUE(Digita(nf, nf.EditProduto, QString::fromLatin1(c.Produto)));
        EXPECT_EQ(nf.LabelQtdGasA.Texto, QString::fromUtf8(c.Rotulo));
        EXPECT_TRUE(Digita(nf, nf.CEQtd, 1000));
        EXPECT_NEAR(nf.CEQtdGasA.Valor, c.Pura, 1e-9);
    }

    // a quantity of 0 is refused; the pure quantity goes to 0 all the same
    TEntradaNF40 nf;
    nf.Inicia();
    nf.DateEditEmissao.Texto = QStringLiteral("15/04/2024");
    ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("64440")));
    ASSERT_TRUE(Digita(nf, nf.CEQtd, 1000));
    EXPECT_FALSE(Digita(nf, nf.CEQtd, 0));
    EXPECT_EQ(Roteiro.Ultimo(), "Quantidade requerida!");
    EXPECT_EQ(nf.CEQtdGasA.Valor, 0);
}
