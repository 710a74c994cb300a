// OK of the register-40 entry: the field checks repeated and the required
// fields in order, the save by key (insert, update of the line found), the
// next line of the same invoice, the period against the date, the stored
// freight code, Localizar, Excluir and Fechar.

#include "EntradaTeste.h"
#include "QNSysUtils.h"

namespace {

// Fixture for the register 40 OK tests, adding a TBNF reader and a grid answer.
class TOKNF40 : public TEntradaTeste {
protected:
    // Returns each TBNF row as one pipe-joined string in the column order below, sorted by number,
    // product and date. Expected rows are written in that order.
    QStringList Notas()
    {
        return Linhas(QStringLiteral("SELECT NUMNF, DTEMISSAO, PRODUTO, QTD, QTDGASA, TIPOFRETE, TIPOINF, VLRBCST, "
                                     "IE, UF, CFOP, UFCONSUMO, VLRPARTIDA FROM TBNF ORDER BY NUMNF, PRODUTO, DTEMISSAO"));
    }

    // Answers the search grid with the key of a stored line.
    static void Escolhe(TEntradaNF40& nf, const QString& numnf, const QDate& data, const QString& produto,
                        const QString& cnpj = QStringLiteral("11444777000161"))
    {
        // The CNPJ defaults to the counterpart used by the header. The callback keeps answering
        // every Localizar until it is replaced.
        nf.MostraLocalizar = [=] {
            VarGlobal.SelecionouNF = true;
            VarGlobal.KeyNF = {QStringLiteral("55"), QStringLiteral("1"), numnf, cnpj, produto, DateTimeFromQDate(data)};
        };
    }
};

}  // namespace

// Each step fills one more field, so the message and focus move one field further. This shows OK
// stops at the first empty field and checks them in this order.
TEST_F(TOKNF40, ExigeOsCamposEmOrdem)
{
    TEntradaNF40 nf;
    nf.Inicia();
    // each step: what is filled in, then the box OK shows and where the focus goes
    const struct {
        std::function<void()> Preenche;
        const char* Mensagem;
        const TControleEntrada* Foco;
    } passos[] = {
        {[] {}, "Mês/Ano inválido!", &nf.MaskEditMesAno},
        {[&] { nf.MaskEditMesAno.Texto = "042024"; }, "Digitar a data no formato dd/mm/aaaa", &nf.DateEditEmissao},
        {[&] { nf.DateEditEmissao.Texto = "15/04/2024"; },
         "Modelo impróprio para Nota Fiscal.\r\rModelos válidos são: 01, 03, 06, 22 e 55", &nf.EditModelo},
        {[&] { nf.EditModelo.Texto = "55"; }, "Número da Nota Fiscal requerido!", &nf.EditNumNF},
        {[&] { nf.EditNumNF.Texto = "123"; }, "CFOP requerido!", &nf.EditCFOP},
        {[&] { ASSERT_TRUE(Digita(nf, nf.EditCFOP, "1102")); }, "Quantidade requerida!", &nf.CEQtd},
        {[&] { nf.CEQtd.Valor = 1000; }, "Valor dos produtos requerido!", &nf.CEVlrProd},
        {[&] { nf.CEVlrProd.Valor = 5000; }, "Valores Base de Cálculo e ICMS-ST obtidos da NF requerido",
         &nf.RadioGroupTipoInf},
        {[&] { nf.RadioGroupTipoInf.Indice = 0; }, "Base de Cálculo requerido!", &nf.CEVlrBCST},
        {[&] { nf.CEVlrBCST.Valor = 6000; }, "Valor do ICMS requerido!", &nf.CEVlrIcmsST},
        {[&] { nf.CEVlrIcmsST.Valor = 1080; }, "Cliente/Fornecedor requerido!", &nf.ButtonLocForCli},
        {[&] {
             nf.EditCNPJ.Texto = "11444777000161";
             nf.EditIE.Texto = "ISENTO";
             nf.EditUF.Texto = "MG";
         },
         "Produto requerido!", &nf.EditProduto},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.Mensagem);
        p.Preenche();
        Roteiro.Limpa();
        nf.OK();
        EXPECT_EQ(Roteiro.Textos(), QStringList {QString::fromUtf8(p.Mensagem)});
        EXPECT_EQ(nf.Foco, p.Foco);
    }
    // Nothing is saved while any required field is empty.
    EXPECT_TRUE(Notas().isEmpty());

    // a field check OK repeats: a model left towards Fechar is refused here too
    nf.EditProduto.Texto = "62154";
    // "02" is written directly, skipping the field check.
    nf.EditModelo.Texto = "02";
    Roteiro.Limpa();
    nf.OK();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Modelo impróprio para Nota Fiscal.\r\rModelos válidos são: 01, 03, 06, 22 e 55"});
    nf.EditModelo.Texto = "55";
    nf.OK();
    // The number "123" is stored padded as 000000123. QTDGASA stays 0 for 62154, and VLRBCST keeps
    // 6000.
    EXPECT_EQ(Notas(), QStringList {"000000123|15/04/2024|62154|1000|0|1|0|6000|ISENTO|MG|1102||0"});
}

TEST_F(TOKNF40, ProximaLinhaDaMesmaNotaENotaEncontradaAtualizada)
{
    // The counterpart is registered so the reloaded line can show its name.
    InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"), QStringLiteral("DIS"));
    TEntradaNF40 nf;
    nf.Inicia();
    EXPECT_EQ(nf.LabelItemNF.Texto, "Ítem 000");
    Cabecalho(nf, QStringLiteral("5102"));
    // The quantity is typed through Digita, which runs the field's own handling.
    const auto linha = [&](const char* produto, double qtd) {
        ASSERT_TRUE(Digita(nf, nf.EditProduto, QString::fromLatin1(produto)));
        ASSERT_TRUE(Digita(nf, nf.CEQtd, qtd));
        nf.OK();
    };
    linha("62006", 1000);
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    // After saving a line, the item counter moves to 001. The header panels lock and only the
    // product and quantity are cleared for the next line.
    EXPECT_EQ(nf.LabelItemNF.Texto, "Ítem 001");
    EXPECT_EQ(nf.Foco, &nf.EditProduto);
    EXPECT_TRUE(nf.EditProduto.Usavel());
    EXPECT_TRUE(nf.ButtonNovaNF.Habilitado);
    for (const TBanda* b : {&nf.PanelChave, &nf.PanelCFOP, &nf.PanelForCli, &nf.PanelTransportador})
        EXPECT_FALSE(b->Habilitado) << b->Nome().toStdString();
    EXPECT_EQ(nf.EditProduto.Texto, "");
    EXPECT_EQ(nf.CEQtd.Valor, 0);
    linha("64300", 500);
    EXPECT_EQ(nf.LabelItemNF.Texto, "Ítem 002");
    // gasoline A and diesel A store the quantity as their pure quantity
    EXPECT_EQ(Notas(), QStringList({"000000123|15/04/2024|62006|1000|1000|1|0|0|ISENTO|MG|5102||0",
                                    "000000123|15/04/2024|64300|500|500|1|0|0|ISENTO|MG|5102||0"}));

    // the first product typed again: its line is loaded, OK updates it and a
    // new invoice starts
    ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("62006")));
    EXPECT_TRUE(nf.ExisteNF);
    EXPECT_EQ(nf.CEQtd.Valor, 1000);
    EXPECT_TRUE(nf.ButtonExcluir.Habilitado);
    EXPECT_FALSE(nf.ButtonLocalizar.Habilitado);
    EXPECT_EQ(nf.EditRazSocial.Texto, "RAZAO 11444777000161");
    ASSERT_TRUE(Digita(nf, nf.CEQtd, 1200));
    nf.OK();
    // The update keeps two rows and also writes 1200 to QTDGASA. The invoice then ends: counter
    // 000, panels open, number cleared.
    EXPECT_EQ(Notas().first(), "000000123|15/04/2024|62006|1200|1200|1|0|0|ISENTO|MG|5102||0");
    EXPECT_EQ(Notas().size(), 2);
    EXPECT_EQ(nf.LabelItemNF.Texto, "Ítem 000");
    EXPECT_EQ(nf.Foco, &nf.MaskEditMesAno);
    EXPECT_FALSE(nf.ExisteNF);
    for (const TBanda* b : {&nf.PanelChave, &nf.PanelCFOP, &nf.PanelForCli, &nf.PanelTransportador})
        EXPECT_TRUE(b->Habilitado) << b->Nome().toStdString();
    EXPECT_EQ(nf.EditNumNF.Texto, "");
}

TEST_F(TOKNF40, AtualizacaoPelaMesmaChaveDaBusca)
{
    // the stored line has another IE and UF than the counterpart chosen
    InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"), 1000,
             QStringLiteral("11444777000161"), QStringLiteral("0620000000100"));
    TEntradaNF40 nf;
    nf.Inicia();
    Cabecalho(nf, QStringLiteral("1102"));
    ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("62154")));
    ASSERT_TRUE(nf.ExisteNF);
    // The loaded line keeps its stored IE rather than the counterpart's.
    EXPECT_EQ(nf.EditIE.Texto, "0620000000100");
    TSelRegForCli outro;
    outro.CNPJ = QStringLiteral("11444777000161");
    outro.IE = QStringLiteral("ISENTO");
    outro.UF = QStringLiteral("MG");
    // Choosing a counterpart with the same CNPJ but IE ISENTO does not change the saved row's IE.
    // OK updates the found row, still one row, with only the quantity changed.
    nf.EscolheForCli(outro);
    nf.CEQtd.Valor = 2000;
    nf.OK();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT QTD, IE FROM TBNF")), QStringList {"2000|0620000000100"});
}

TEST_F(TOKNF40, DataForaDoPeriodoNaNotaEncontrada)
{
    // an imported line of March in the period of April: the key is locked, so
    // only OK compares them
    for (const char* cfop : {"5102", "1102"}) {
        // The table is emptied each round, so only this CFOP's row is present.
        Executa(QStringLiteral("DELETE FROM TBNF"));
        InsereNF(QStringLiteral("000000123"), QDate(2024, 3, 15), QStringLiteral("62154"), 1000,
                 QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("1"), QString::fromLatin1(cfop));
        // The row is dated March but filed under April. The locked key stops the user from
        // changing either.
        Executa(QStringLiteral("UPDATE TBNF SET MESANOAPU = '042024'"));
        TEntradaNF40 nf;
        nf.Inicia();
        Escolhe(nf, QStringLiteral("000000123"), QDate(2024, 3, 15), QStringLiteral("62154"));
        nf.Localizar();
        ASSERT_TRUE(nf.ExisteNF);
        nf.CEQtd.Valor = 999;
        Roteiro.Limpa();
        // With 5102, OK only informs and refuses. With 1102 it asks: no keeps 1000, yes saves 999.
        if (QLatin1String(cfop) == QLatin1String("5102")) {
            nf.OK();
            EXPECT_EQ(Roteiro.Textos(), QStringList {"Data Emissão diferente do Mês/Ano de Apuração."});
            EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
        } else {
            Roteiro.Responde(false);
            nf.OK();
            EXPECT_EQ(Roteiro.Textos(), QStringList {"Data Emissão diferente do Mês/Ano de Apuração.\r\rContinua?"});
            EXPECT_EQ(Linhas(QStringLiteral("SELECT QTD FROM TBNF")), QStringList {"1000"});
            Roteiro.Responde(true);
            nf.OK();
            EXPECT_EQ(Linhas(QStringLiteral("SELECT QTD FROM TBNF")), QStringList {"999"});
            // The 1102 branch skips the shared focus and no-save checks below.
            continue;
        }
        EXPECT_EQ(nf.Foco, &nf.DateEditEmissao);
        EXPECT_EQ(Linhas(QStringLiteral("SELECT QTD FROM TBNF")), QStringList {"1000"});
    }
}

TEST_F(TOKNF40, LocalizarCarregaALinhaEscolhida)
{
    InsereTab(QStringLiteral("TBPAEAC"), QStringLiteral("GSL"), 27);
    InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"), 1000, QStringLiteral("11444777000161"),
             QStringLiteral("ISENTO"), QStringLiteral("2"), QStringLiteral("5102"));
    TEntradaNF40 nf;
    nf.Inicia();

    // nothing chosen, or a key no longer stored: the form stays new
    nf.MostraLocalizar = [] {};
    // A grid that picks nothing leaves the form new and clears the number typed before.
    nf.EditNumNF.Texto = QStringLiteral("999");
    nf.Localizar();
    EXPECT_FALSE(nf.ExisteNF);
    EXPECT_EQ(nf.EditNumNF.Texto, "");
    // An unstored key also leaves the form new.
    Escolhe(nf, QStringLiteral("000000124"), QDate(2024, 4, 15), QStringLiteral("62154"));
    nf.Localizar();
    EXPECT_FALSE(nf.ExisteNF);
    EXPECT_EQ(nf.LabelItemNF.Texto, "Ítem 000");

    Escolhe(nf, QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"));
    nf.Localizar();
    ASSERT_TRUE(nf.ExisteNF);
    EXPECT_EQ(nf.LabelItemNF.Texto, "Ítem 001");
    EXPECT_EQ(nf.MaskEditMesAno.Texto, "042024");
    EXPECT_EQ(nf.DateEditEmissao.Texto, "15/04/2024");
    EXPECT_EQ(nf.EditCFOP.Texto, "5102");
    EXPECT_EQ(nf.LabelDescCFOP.Texto, "Venda de mercadoria adquirida ou recebida de terceiros");
    EXPECT_EQ(nf.ComboBoxTipoFrete.Indice, 1);
    EXPECT_EQ(nf.RadioGroupTipoInf.Indice, 2);
    EXPECT_EQ(nf.LabelDescProd.Texto, "GASOLINA C - [Litros]");
    EXPECT_EQ(nf.Foco, &nf.CEQtd);
    // The loaded key is locked: panel, period, number, product and Localizar are all disabled.
    for (const TControleEntrada* c : std::initializer_list<const TControleEntrada*> {
             &nf.PanelChave, &nf.MaskEditMesAno, &nf.EditNumNF, &nf.EditProduto, &nf.ButtonLocalizar})
        EXPECT_FALSE(c->Habilitado) << c->Nome().toStdString();
    EXPECT_TRUE(nf.ButtonExcluir.Habilitado);
    // an exit CFOP greys the ST values, but the loaded line shows and keeps
    // what is stored
    EXPECT_FALSE(nf.CEVlrBCST.Usavel());
    EXPECT_EQ(nf.CEVlrBCST.Valor, 100);
    EXPECT_EQ(nf.CEVlrIcmsST.Valor, 18);
    EXPECT_EQ(nf.CEQtdGasA.Valor, 5);
    // OK saves the loaded values back unchanged, including the greyed BC-ST 100 and QTDGASA 5.
    nf.OK();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    EXPECT_EQ(Notas(), QStringList {"000000123|15/04/2024|62154|1000|5|2|2|100|ISENTO|MG|5102||0"});
}

TEST_F(TOKNF40, CodigoDeFreteGravadoFicaAteOUsuarioEscolher)
{
    InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"), 1000, QStringLiteral("11444777000161"),
             QStringLiteral("ISENTO"), QStringLiteral("0"), QStringLiteral("5102"));
    TEntradaNF40 nf;
    nf.Inicia();
    Escolhe(nf, QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"));
    nf.Localizar();
    // The combo shows index 1 for a stored code 0, and OK without touching it keeps 0.
    EXPECT_EQ(nf.ComboBoxTipoFrete.Indice, 1);
    nf.OK();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT TIPOFRETE FROM TBNF")), QStringList {"0"});

    // The reload works because the previous OK ended the invoice and Escolhe's callback remains.
    nf.Localizar();
    nf.ComboBoxTipoFrete.Indice = 1;
    // The choice counts only once AoEscolher runs. From then on index 1 is saved as code 2.
    nf.ComboBoxTipoFrete.AoEscolher();
    nf.OK();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT TIPOFRETE FROM TBNF")), QStringList {"2"});
}

TEST_F(TOKNF40, ExcluirApagaOProdutoDaNotaEmTodasAsDatas)
{
    // Three rows of the default counterpart and one 62154 row of CNPJ 52998224725.
    InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"), 1000);
    InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 20), QStringLiteral("62154"), 2000);
    InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62006"), 3000);
    InsereNF(QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"), 4000, QStringLiteral("52998224725"));
    TEntradaNF40 nf;
    nf.Inicia();
    Escolhe(nf, QStringLiteral("000000123"), QDate(2024, 4, 15), QStringLiteral("62154"));
    nf.Localizar();
    Roteiro.Responde(false);
    nf.Excluir();
    // Answering no deletes nothing.
    EXPECT_EQ(Notas().size(), 4);
    Roteiro.Responde(true);
    nf.Excluir();
    // Messages are not cleared between attempts, so mid(1) drops the question of the refused
    // attempt.
    EXPECT_EQ(Roteiro.Textos().mid(1), QStringList({"Exclui esta Nota Fiscal?", "Nota Fiscal excluída com sucesso."}));
    // Both dates of 62154 go. The other product and the other CNPJ's row stay.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, QTD FROM TBNF ORDER BY QTD")), QStringList({"62006|3000", "62154|4000"}));
    EXPECT_FALSE(nf.ButtonExcluir.Habilitado);
    EXPECT_EQ(nf.EditNumNF.Texto, "");
    EXPECT_EQ(nf.Foco, &nf.MaskEditMesAno);
}

TEST_F(TOKNF40, TextoComAspasEFecharQuePergunta)
{
    TEntradaNF40 nf;
    nf.Inicia();
    // A form with nothing typed closes without asking.
    EXPECT_TRUE(nf.Fechar());
    EXPECT_TRUE(Roteiro.Registros.isEmpty());

    Cabecalho(nf, QStringLiteral("5102"));
    // The series is typed with a quote. It is stored verbatim, and the product typed next finds
    // the same line again.
    nf.EditSerie.Digita(QStringLiteral("X'1"));
    ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("62006")));
    ASSERT_TRUE(Digita(nf, nf.CEQtd, 10));
    nf.OK();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT SERIE FROM TBNF")), QStringList {"X'1"});
    // the same key found again through the quote
    ASSERT_TRUE(Digita(nf, nf.EditProduto, QStringLiteral("62006")));
    EXPECT_TRUE(nf.ExisteNF);

    Roteiro.Responde(false);
    // Once data is typed, Fechar asks first. A no answer keeps the form open and returns false.
    EXPECT_FALSE(nf.Fechar());
    EXPECT_EQ(Roteiro.Ultimo(), "Abandona esta Nota Fiscal?");
    Roteiro.Responde(true);
    EXPECT_TRUE(nf.Fechar());
}
