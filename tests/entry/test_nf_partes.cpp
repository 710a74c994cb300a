// The gas invoices split into parts: register 41 (GLN, TBNFGLN) and register
// 42 (GLP/GLN, TBNFGLPGLN). Their split rules, the models, the product of
// register 42, the save by key, Localizar and Excluir's scope.

#include "EntradaTeste.h"
#include "QNEntradaNFPartes.h"
#include "QNSysUtils.h"

namespace {

// Fixture for the register 41 and 42 tests. It adds only Escolhe; the form-driving helpers it
// inherits from TEntradaTeste do the rest.
class TNFPartes : public TEntradaTeste {
protected:
    // Replaces the form's grid callback so that the next Localizar acts as if the user had picked
    // the line with this number, date and product. The model "55", series "1" and CNPJ
    // 11444777000161 are fixed. It must be installed before Localizar is called.
    static void Escolhe(TEntradaNF& nf, const QString& numnf, const QDate& data, const QString& produto)
    {
        // The lambda captures by copy, so the key stays valid after Escolhe returns. Every later
        // Localizar on the same form reuses it until MostraLocalizar is replaced.
        nf.MostraLocalizar = [=] {
            VarGlobal.SelecionouNF = true;
            // The key is filled in the order model, series, number, CNPJ, product, emission date.
            VarGlobal.KeyNF = {QStringLiteral("55"), QStringLiteral("1"), numnf, QStringLiteral("11444777000161"),
                               produto, DateTimeFromQDate(data)};
        };
    }
};

// Both sum messages are kept in one place because the expected message lists must match OK's text
// exactly.
const char* const MsgSoma41 = "A Quantidade Total é maior que a soma das Quantidades GLGNn + GLGNi.";
const char* const MsgSoma42 = "A Quantidade Total é maior que a soma das Quantidades GLP + GLGNn + GLGNi.";

}  // namespace

// The register 41 rule only refuses when GLGNn + GLGNi exceeds the total by more than the
// tolerance. A total above the sum is accepted: 60 + 30 = 90 against 100 saves.
TEST_F(TNFPartes, RegraDaSomaDoRegistro41SoRecusaPartesAcimaDoTotal)
{
    const struct {
        double Qtd, N, I;
        // Each case carries the message OK should show, or none.
        const char* Mensagem;  // empty: saved
    } casos[] = {
        {100, 60, 40, ""},
        {100, 60, 40.001, ""},  // exactly the tolerance
        {100, 60, 40.002, MsgSoma41},
        {100, 60, 30, ""},      // a total above the sum is taken
        {100, 0, 0, "Favor preencher uma quantidade de GLGNn ou GLGNi."},
        {0.3, 0.1, 0.2, ""},    // 0.1 + 0.2 is not 0.3 in binary
    };
    // Each case gets its own invoice number (1 becomes 000000001, and so on). A repeated key would
    // update the earlier row instead of adding one, and the final count would then fall below 4.
    int numero = 0;
    for (const auto& c : casos) {
        // The GLGNi value differs in every row, so it names the failing case.
        SCOPED_TRACE(c.I);
        TEntradaNF41 nf;
        nf.Inicia();
        Cabecalho(nf);
        nf.EditNumNF.Texto = QString::number(++numero).rightJustified(9, u'0');
        nf.CEQtd.Valor = c.Qtd;
        nf.CEQtdn.Valor = c.N;
        nf.CEQtdi.Valor = c.I;
        nf.RadioGroupTipoInf.Indice = 1;
        // Messages are cleared first, so the comparison sees only what this OK shows.
        Roteiro.Limpa();
        nf.OK();
        const QString esperado = QString::fromUtf8(c.Mensagem);
        // No message at all means the invoice was saved.
        EXPECT_EQ(Roteiro.Textos(), esperado.isEmpty() ? QStringList() : QStringList {esperado});
        // Every refusal in register 41, including the empty-parts one, sends the focus back to the
        // total quantity.
        if (!esperado.isEmpty())
            EXPECT_EQ(nf.Foco, &nf.CEQtd);
    }
    // Four rows are saved: 100 = 60 + 40, 40.001, 100 > 90 and 0.3 against 0.1 + 0.2. The two
    // refused cases write nothing.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TBNFGLN")), QStringList {"4"});
}

TEST_F(TNFPartes, RegraDaSomaDoRegistro42ComparaNosDoisSentidos)
{
    const struct {
        double Qtd, P, N, I;
        const char* Mensagem;
        // Only the case with every part empty moves the focus to the GLP field rather than to the
        // total.
        bool FocoNoGLP;
    } casos[] = {
        {100, 60, 30, 10, "", false},
        {100, 60, 30, 9.99, MsgSoma42, false},
        {100, 60, 30, 10.01, MsgSoma42, false},
        {100, 60, 30, 10.001, "", false},
        {100, 60, 30, 9.999, "", false},
        {100, 0, 0, 0, "Favor preencher uma quantidade de GLP ou GLGNn ou GLGNi.", true},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.I);
        TEntradaNF42 nf;
        nf.Inicia();
        Cabecalho(nf);
        nf.EditNumNF.Texto = QString::number(++numero).rightJustified(9, u'0');
        // Register 42 needs a valid product before OK. Typing it through Digita runs the field's
        // own check, which must accept 22500.
        ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("22500")));
        nf.CEQtd.Valor = c.Qtd;
        nf.CEQtdP.Valor = c.P;
        nf.CEQtdn.Valor = c.N;
        nf.CEQtdi.Valor = c.I;
        nf.RadioGroupTipoInf.Indice = 0;
        Roteiro.Limpa();
        nf.OK();
        const QString esperado = QString::fromUtf8(c.Mensagem);
        EXPECT_EQ(Roteiro.Textos(), esperado.isEmpty() ? QStringList() : QStringList {esperado});
        if (!esperado.isEmpty())
            EXPECT_EQ(nf.Foco, c.FocoNoGLP ? static_cast<TControleEntrada*>(&nf.CEQtdP) : &nf.CEQtd);
    }
    // Three rows are saved: the exact sum and the two that are 0.001 off.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TBNFGLPGLN")), QStringList {"3"});
}

// Both forms share the model check. "1" is accepted and padded to "01", while 59, 65 and 02 are
// refused with the field emptied. Only register 42 checks the product code.
TEST_F(TNFPartes, ModelosEProdutoDoRegistro42)
{
    TEntradaNF41 nf41;
    TEntradaNF42 nf42;
    // The forms are handled through base pointers, so the same checks run on each.
    for (TEntradaNF* nf : std::initializer_list<TEntradaNF*> {&nf41, &nf42}) {
        nf->Inicia();
        EXPECT_TRUE(Digita(*nf, nf->EditModelo, QStringLiteral("1")));
        EXPECT_EQ(nf->EditModelo.Texto, "01");
        for (const char* m : {"59", "65", "02"}) {
            Roteiro.Limpa();
            EXPECT_FALSE(Digita(*nf, nf->EditModelo, QString::fromLatin1(m))) << m;
            EXPECT_EQ(nf->EditModelo.Texto, "");
            EXPECT_EQ(Roteiro.Textos(),
                      QStringList {"Modelo impróprio para Nota Fiscal.\r\rModelos válidos são: 01, 03, 06, 22 e 55"});
        }
    }

    const QString msg = QStringLiteral("Código deve ser: \r22500 -> GLP/GLN (até 13 kg)\r22501 -> GLP/GLN (outros)");
    // The register 41 product 22450, an empty code and a short code are each refused with a single
    // error box.
    for (const char* p : {"22450", "", "2250"}) {
        Roteiro.Limpa();
        EXPECT_FALSE(Digita(nf42, nf42.EditProduto, QString::fromLatin1(p))) << p;
        // The size is asserted before Registros[0] is read.
        ASSERT_EQ(Roteiro.Registros.size(), 1);
        EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
        EXPECT_EQ(Roteiro.Registros[0].Texto, msg);
    }
    // Nova NF, Fechar and Cancelar leave the field unchecked
    Roteiro.Limpa();
    // The fourth argument names the control the focus leaves for. Towards ButtonNovaNF, even "9"
    // returns true with no box.
    EXPECT_TRUE(Digita(nf42, nf42.EditProduto, QStringLiteral("9"), &nf42.ButtonNovaNF));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    // Each accepted code writes its own description to LabelDescProd.
    EXPECT_TRUE(Digita(nf42, nf42.EditProduto, QStringLiteral("22501")));
    EXPECT_EQ(nf42.LabelDescProd.Texto, "GLP/GLN (outros)");
    EXPECT_TRUE(Digita(nf42, nf42.EditProduto, QStringLiteral("22500")));
    EXPECT_EQ(nf42.LabelDescProd.Texto, "GLP/GLN (até 13 kg)");

    // OK repeats the product check
    Cabecalho(nf42);
    // The code is written straight into the field, so only OK's own check can catch it.
    nf42.EditProduto.Texto = QStringLiteral("12345");
    // Total and GLP are both 10, so the sum rule passes and the product is the only fault.
    nf42.CEQtd.Valor = nf42.CEQtdP.Valor = 10;
    nf42.RadioGroupTipoInf.Indice = 0;
    Roteiro.Limpa();
    nf42.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {msg});
    EXPECT_EQ(nf42.Foco, &nf42.EditProduto);
    // The refused OK saves nothing.
    EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM TBNFGLPGLN")).isEmpty());
}

// Typing CFOP 1102 enables the GLGNn/GLGNi labels and 5102 disables them. After 6667 the focus
// goes to EditUFConsumo.
TEST_F(TNFPartes, CFOPMostraOsRotulosDasPartesGLGN)
{
    TEntradaNF41 nf;
    nf.Inicia();
    ASSERT_TRUE(Digita(nf, nf.EditCFOP, QStringLiteral("1102")));
    EXPECT_TRUE(nf.LabelQtdn.Habilitado);
    EXPECT_TRUE(nf.LabelQtdi.Habilitado);
    ASSERT_TRUE(Digita(nf, nf.EditCFOP, QStringLiteral("5102")));
    EXPECT_FALSE(nf.LabelQtdn.Habilitado);
    EXPECT_FALSE(nf.LabelQtdi.Habilitado);
    EXPECT_TRUE(nf.CEQtdn.Usavel());  // the fields stay usable
    ASSERT_TRUE(Digita(nf, nf.EditCFOP, QStringLiteral("6667")));
    EXPECT_EQ(nf.Foco, &nf.EditUFConsumo);
}

// For register 41, the number 000000123, period 042024, IE ISENTO, UF MG and product 22450 are not
// typed by the test. They come from the header and the form itself.
TEST_F(TNFPartes, GravaPorChaveETerminaANota)
{
    // register 41: the invoice's key has no product; the same key updates
    TEntradaNF41 nf;
    nf.Inicia();
    // The series defaults to "1", so only the last call changes it.
    const auto nota = [&](const char* data, double qtd, const char* serie = "1") {
        Cabecalho(nf, QStringLiteral("1102"));
        nf.EditSerie.Texto = QString::fromUtf8(serie);
        nf.DateEditEmissao.Texto = QString::fromLatin1(data);
        nf.CEQtd.Valor = qtd;
        nf.CEQtdn.Valor = qtd;
        nf.CEVlrOpen.Valor = 1234.56;
        nf.CEVlrBCSTi.Valor = 7.5;
        nf.RadioGroupTipoInf.Indice = 1;
        nf.EditCNPJTransp.Texto = QStringLiteral("11444777000161");
        nf.OK();
    };
    // The first save of the key 15/04/2024, series 1.
    nota("15/04/2024", 100);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    // every save ends the invoice
    EXPECT_TRUE(nf.PanelChave.Habilitado);
    EXPECT_EQ(nf.MaskEditMesAno.Texto, "");
    EXPECT_EQ(nf.CEQtd.Valor, 0);
    EXPECT_EQ(nf.Foco, &nf.MaskEditMesAno);
    // 15/04 with series 1 again updates the row to 120. 16/04 adds a second row.
    nota("15/04/2024", 120);
    nota("16/04/2024", 50);
    // A series containing a quote is stored as typed, as its own key and its own row.
    const QString hostil = QStringLiteral("X'1");
    nota("15/04/2024", 70, "X'1");
    // Rows are ordered by date, then series, so "1" comes before "X'1". Linhas shows 1234.56 as
    // 1234,56. QTDI is 0 because GLGNi was never filled.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT MESANOAPU, DTEMISSAO, SERIE, NUMNF, PRODUTO, QTD, QTDN, QTDI, VLROPEN, "
                                    "VLRBCSTI, TIPOINF, IE, UF, CNPJFRETE, TIPOFRETE FROM TBNFGLN ORDER BY DTEMISSAO, SERIE")),
              QStringList({"042024|15/04/2024|1|000000123|22450|120|120|0|1234,56|7,5|1|ISENTO|MG|11444777000161|1",
                           "042024|15/04/2024|" + hostil + "|000000123|22450|70|70|0|1234,56|7,5|1|ISENTO|MG|11444777000161|1",
                           "042024|16/04/2024|1|000000123|22450|50|50|0|1234,56|7,5|1|ISENTO|MG|11444777000161|1"}));

    // register 42: one line per product; saving 22501 again changes only it
    TEntradaNF42 nf42;
    nf42.Inicia();
    // Each line takes CFOP 5102 and a product typed through Digita. QTD equals QTDP, so the
    // register 42 sum rule holds.
    const auto linha = [&](const char* produto, double qtd) {
        Cabecalho(nf42, QStringLiteral("5102"));
        ASSERT_TRUE(Digita(nf42, nf42.EditProduto, QString::fromLatin1(produto)));
        nf42.CEQtd.Valor = qtd;
        nf42.CEQtdP.Valor = qtd;
        nf42.CEVlrPartida.Valor = 3.21;
        nf42.RadioGroupTipoInf.Indice = 0;
        nf42.OK();
    };
    // 22500 once and 22501 twice: the second 22501 save rewrites its row to 25. That leaves two
    // rows.
    linha("22500", 10);
    linha("22501", 20);
    linha("22501", 25);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    // UFCONSUMO stays empty in both rows.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, QTD, QTDP, VLRPARTIDA, CFOP, UFCONSUMO FROM TBNFGLPGLN ORDER BY PRODUTO")),
              QStringList({"22500|10|10|3,21|5102|", "22501|25|25|3,21|5102|"}));
}

TEST_F(TNFPartes, LocalizarEExcluir)
{
    TEntradaNF42 nf;
    nf.Inicia();
    // an empty table: no grid
    bool abriu = false;
    nf.MostraLocalizar = [&] { abriu = true; };
    nf.Localizar();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nenhum registro encontrado."});

    // Registering the counterpart lets the loaded invoice show its name, RAZAO 11444777000161.
    InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"), QStringLiteral("DIS"));
    // Each call restarts the form. Three rows are saved: 22500 and 22501 on 15/04, and 22500 on
    // 20/04.
    const auto grava = [&](const char* data, const char* produto) {
        nf.Inicia();
        Cabecalho(nf);
        nf.DateEditEmissao.Texto = QString::fromLatin1(data);
        ASSERT_TRUE(Digita(nf, nf.EditProduto, QString::fromLatin1(produto)));
        nf.CEQtd.Valor = nf.CEQtdn.Valor = 40;
        nf.RadioGroupTipoInf.Indice = 1;
        nf.OK();
    };
    grava("15/04/2024", "22500");
    grava("15/04/2024", "22501");
    grava("20/04/2024", "22500");
    // Product 22501 gets a catalogue row whose description ends in a space and whose unit is KG.
    // The loaded label reads "GLP OUTROS - [Quilos]": the description is trimmed and the unit
    // shown by name.
    ExecutaTab(QStringLiteral("DELETE FROM TBPRDPV WHERE PRODUTO = '22501'"));
    ExecutaTab(QStringLiteral("INSERT INTO TBPRDPV (PRODUTO, DESCRICAO, UNIDADE) VALUES ('22501', 'GLP OUTROS ', 'KG')"));
    Roteiro.Limpa();

    // This picks the 15/04 line of 22501 among the three saved rows.
    Escolhe(nf, QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("22501"));
    nf.Localizar();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    EXPECT_TRUE(nf.ExisteNF);
    EXPECT_EQ(nf.EditProduto.Texto, "22501");
    EXPECT_EQ(nf.LabelDescProd.Texto, "GLP OUTROS - [Quilos]");
    EXPECT_EQ(nf.CEQtdn.Valor, 40);
    EXPECT_EQ(nf.RadioGroupTipoInf.Indice, 1);
    EXPECT_EQ(nf.EditRazSocial.Texto, "RAZAO 11444777000161");
    // A loaded line counts as item 001. The key is locked, Localizar is off, Excluir is on and the
    // focus lands on the quantity.
    EXPECT_EQ(nf.LabelItemNF.Texto, "Ítem 001");
    EXPECT_TRUE(nf.LabelQtdn.Habilitado);
    EXPECT_FALSE(nf.PanelChave.Habilitado);
    EXPECT_FALSE(nf.ButtonLocalizar.Habilitado);
    EXPECT_TRUE(nf.ButtonExcluir.Habilitado);
    EXPECT_EQ(nf.Foco, &nf.CEQtd);

    // a changed line is saved over the one found
    nf.CEQtd.Valor = nf.CEQtdn.Valor = 45;
    // OK writes over the found line only. The two 22500 rows keep 40.
    nf.OK();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, DTEMISSAO, QTD FROM TBNFGLPGLN ORDER BY DTEMISSAO, PRODUTO")),
              QStringList({"22500|15/04/2024|40", "22501|15/04/2024|45", "22500|20/04/2024|40"}));

    // Excluir removes every row of the invoice of that counterpart: all
    // products, all dates
    InsereForCli(QStringLiteral("11222333000181"), QStringLiteral("ISENTO"), QStringLiteral("SP"), QStringLiteral("DIS"));
    // A row with the same number, date, model, series and product but another CNPJ is inserted
    // directly, with an ISO date. It must survive the Excluir below.
    Executa(QStringLiteral("INSERT INTO TBNFGLPGLN (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, PRODUTO, QTD) "
                           "VALUES ('042024', '11222333000181', 'ISENTO', 'SP', '2024-04-15', '55', '1', '000000123', '22500', 9)"));
    // The earlier OK ended the invoice. Escolhe's callback is still installed, so this reloads the
    // 22501 line.
    nf.Localizar();
    // The confirmation is answered yes before Excluir asks it.
    Roteiro.Responde(true);
    nf.Excluir();
    EXPECT_EQ(Roteiro.Textos(), QStringList({"Exclui esta Nota Fiscal?", "Nota Fiscal excluída com sucesso."}));
    // Both 22500 dates and the 22501 row of the first counterpart are gone. Only the other CNPJ's
    // row remains.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CNPJ, PRODUTO FROM TBNFGLPGLN")), QStringList {"11222333000181|22500"});
    EXPECT_TRUE(nf.PanelChave.Habilitado);

    // register 41 found by its key without product
    TEntradaNF41 nf41;
    nf41.Inicia();
    Cabecalho(nf41);
    nf41.CEQtd.Valor = nf41.CEQtdi.Valor = 33;
    nf41.RadioGroupTipoInf.Indice = 0;
    // The default header gives number 000000123 on 15/04/2024. The key Escolhe passes below
    // matches it.
    nf41.OK();
    Escolhe(nf41, QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("22450"));
    nf41.Localizar();
    EXPECT_TRUE(nf41.ExisteNF);
    // The loaded line brings back GLGNi 33 and info type 0, as saved.
    EXPECT_EQ(nf41.CEQtdi.Valor, 33);
    EXPECT_EQ(nf41.RadioGroupTipoInf.Indice, 0);
}
