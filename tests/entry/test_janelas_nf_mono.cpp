// The register-45 and register-47 windows offscreen: the product picked, the
// percentages by state typed in their editor, the line saved, found again in
// the search grid of its table and read by the generation's matrix; a whole
// line typed with the keyboard alone, field after field as they stand; the
// two pickers' rows; the editor's sections.

#include "ApoioJanelas.h"
#include "EntradaTeste.h"
#include "QNClaMat.h"
#include "QNContextoGeracao.h"
#include "QNEnterAsTab.h"
#include "QNGeracao.h"
#include "QNMesAno.h"
#include "QNNF45.h"
#include "QNNF47.h"
#include "QNPercUF.h"
#include "QNSelFC.h"
#include "QNSelNF.h"
#include "QNSelPRMono.h"
#include "QNSysUtils.h"
#include "TCurrencyEdit.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <span>
#include <vector>

namespace {

// Fixture for the window tests: after the base setup, it inserts an ad rem rate of 1.2 for B100
// and for GPN, the rate the tests below type as 1,2.
class TJanelasNFMono : public TEntradaTeste {
protected:
    void SetUp() override
    {
        TEntradaTeste::SetUp();
        // Each abbreviation gets the same rate, so register 45 and register 47 lines can be typed
        // with one value.
        for (const char* sigla : {"B100", "GPN"})
            InsereAliqAdRem(sigla, 1.2);
    }
};

// Replaces a field's content the way a user does, so each field's exit handling runs on the new
// text.
void Escreve(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    // Selecting everything first makes the typed text overwrite what the field already shows,
    // rather than being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    // The Tab leaves the field, and the checks that follow each call rely on that exit having run.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Fills the header in screen order: period 04/2024, issue date 15/04/2024, model 55, series 1,
// number 5, then the CFOP the test passes. Each field is left with Tab before the next one is
// typed.
void Cabecalho(TFormNFMono& f, const char* cfop)
{
    Escreve(f.MaskEditMesAno, "042024");
    Escreve(f.DateEditEmissao, "15042024");
    Escreve(f.EditModelo, "55");
    Escreve(f.EditSerie, "1");
    Escreve(f.EditNumNF, "5");
    // The CFOP decides entry or exit; the tests pass 1102 or 2102 for entries.
    Escreve(f.EditCFOP, QString::fromLatin1(cfop));
}

// The counterpart the tests give the window in place of a choice in its search window; the saved
// lines carry its CNPJ 11444777000161.
TSelRegForCli Cliente()
{
    TSelRegForCli sel;
    sel.CNPJ = QStringLiteral("11444777000161");
    sel.IE = QStringLiteral("ISENTO");
    sel.UF = QStringLiteral("MG");
    sel.Categoria = QStringLiteral("DIS");
    return sel;
}

// Picks a product in the picker by its code.
int Escolhe(QDialog& d, const char* codigo)
{
    // Any other dialog fails the test and is answered with a cancel, so the window never receives
    // a product it did not ask for.
    auto* p = qobject_cast<TFormSelProduto*>(&d);
    EXPECT_TRUE(p);
    if (!p)
        return int(mrCancel);
    Ativa(d);
    // Locate makes the row with this code the current one, and the OK click takes the current row.
    EXPECT_TRUE(p->VT()->Locate(QStringLiteral("CODIGOANP"), QString::fromLatin1(codigo)));
    p->ButtonOKClick();
    // The result that the OK click set is passed back to the scripted modal, so the window sees
    // the answer a real picker would give.
    return p->ModalResult();
}

// One stop of the keyboard road: the control that must have the focus (a
// radio button by its group's name) and what the user does there.
struct TPasso {
    // Compared with NomeDoFoco(): an unnamed control is matched by its parent's name.
    const char* Controle;
    const char* Texto = "";  // typed, then the road's key moves on
    enum TAcao {
        // Segue only types Texto, then leaves the control with the road's key.
        Segue,
        Marca,   // the space bar chooses the radio button, then the key
        Lista,   // F4 opens the picker, then the key
        Passa,   // a button passed with Tab (Enter would press it)
        Aperta,  // the button pressed (Enter, or the space bar on the Tab road)
    } Acao = Segue;
};

// Gives the name of the control that has the focus, or an empty string when nothing has it.
QString NomeDoFoco()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return {};
    // An unnamed widget such as a radio button inside a group reports its parent's name, so a step
    // can name the group.
    return w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName() : w->objectName();
}

// Goes down the road from the control with the focus, leaving each control
// with tecla (Enter or Tab) as the user does.
void Percorre(std::span<const TPasso> estrada, Qt::Key tecla)
{
    // Lives for the whole walk, so every key below is sent while it exists.
    TEnterAsTab enter;
    for (const TPasso& p : estrada) {
        // An ASSERT inside a void helper returns from Percorre only: the rest of the road is
        // skipped and the test goes on to its own checks.
        ASSERT_EQ(NomeDoFoco(), QString::fromLatin1(p.Controle));
        QWidget* foco = QApplication::focusWidget();
        // An empty Texto sends no keys, so steps without text only move on.
        QTest::keyClicks(foco, QString::fromLatin1(p.Texto));
        switch (p.Acao) {
        case TPasso::Marca:
            QTest::keyClick(foco, Qt::Key_Space);
            break;
        case TPasso::Lista:
            // The scripted modal answers the picker during this key press.
            QTest::keyClick(foco, Qt::Key_F4);
            // the window active again once the picker has closed
            Ativa(*foco->window());
            break;
        case TPasso::Aperta:
            // On the Tab road the button is pressed with the space bar, because Tab would only
            // pass it. The continue skips the leaving key, since the press itself ends the step:
            // the OK press, for example, leaves the focus on the period field.
            QTest::keyClick(foco, tecla == Qt::Key_Tab ? Qt::Key_Space : tecla);
            Processa();
            continue;
        default:
            break;
        }
        Processa();
        // The key goes to whatever has the focus now, which after a picker or a radio choice may
        // not be foco. Passa always sends Tab, because Enter on a button would press it.
        QTest::keyClick(QApplication::focusWidget(), p.Acao == TPasso::Passa ? Qt::Key_Tab : tecla);
        Processa();
    }
}

// From the period to the counterpart, chosen in its search window, and on
// through the carrier's fields left empty.
std::vector<TPasso> Estrada(const char* numero, std::initializer_list<TPasso> produto)
{
    // The number is the caller's, so each road saves its own line; the CFOP is always 5102.
    // ButtonLocForCli is pressed to open the counterpart search, and the freight and carrier
    // fields are passed empty.
    std::vector<TPasso> e {{"MaskEditMesAno", "042024"}, {"DateEditEmissao", "15042024"}, {"EditModelo", "55"},
                           {"EditSerie", "1"},           {"EditNumNF", numero},            {"EditCFOP", "5102"},
                           {"ButtonLocForCli", "", TPasso::Aperta},
                           {"ComboBoxTipoFrete"},        {"EditCNPJTransp"},               {"EditUFTransp"},
                           {"EditPlaca1"},               {"EditPlaca2"},                   {"EditPlaca3"}};
    // The product's steps go after the last plate field, where the focus arrives.
    e.insert(e.end(), produto);
    // The space chooses the radio button that has the focus; the saved INFICMS of 0 checked at the
    // end of the test comes from this step.
    e.push_back({"RadioGroupInfIcms", "", TPasso::Marca});
    // Kept last so the test can split it off and check that no message appeared before the OK.
    e.push_back({"ButtonOK", "", TPasso::Aperta});
    return e;
}

}  // namespace

TEST_F(TJanelasNFMono, LinhaDigitadaSoPeloTecladoAteOOK)
{
    // Both roads run in one test. The numbers 45/46 and 47/48 keep each road's lines apart in the
    // final queries.
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        const bool enter = tecla == Qt::Key_Return;
        SCOPED_TRACE(enter ? "Enter" : "Tab");
        // the counterpart's search answers with a client; the picker is
        // opened only when asked for
        int seletores = 0;
        // Answers every modal dialog: the counterpart search gets the client through VarGlobal
        // with mrOk, and any other dialog is counted as a product picker that picks 210203003.
        TModalRoteiro m([&](QDialog& d) {
            if (qobject_cast<TFormSelForCli*>(&d)) {
                VarGlobal.SelRegForCli = Cliente();
                return int(mrOk);
            }
            ++seletores;
            return Escolhe(d, "210203003");
        });
        // Clears the recorded messages, so only this window's messages are checked.
        Roteiro.Limpa();
        {
            // On register 45 the product code is typed, so no picker should open; seletores stays
            // 0.
            TFormNF45 f;
            Ativa(f);
            const std::vector<TPasso> estrada =
                Estrada(enter ? "45" : "46", {{"EditProduto", "820101001"},
                                              {"CEQtd", "1000"},
                                              {"CEAliqAdRem", "1,2"},
                                              {"CEVlrIcmsB", "800,04"}});
            // Every step except the OK, then a check that nothing was reported; a rejected value
            // shows up here with its message.
            Percorre(std::span(estrada).first(estrada.size() - 1), tecla);
            EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
            Percorre(std::span(estrada).last(1), tecla);
            EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
            // After the save the focus returns to the period field, ready for the next line.
            EXPECT_EQ(NomeDoFoco(), "MaskEditMesAno");
        }
        EXPECT_EQ(seletores, 0);
        Roteiro.Limpa();
        {
            // On register 47 the product comes from the picker opened with F4. GLP takes all of
            // it: 100 × 1.2 × 100 % gives the ICMS of 120. The two GLGN parts stay empty, and
            // their buttons are passed with Tab.
            TFormNF47 f;
            Ativa(f);
            const std::vector<TPasso> estrada = Estrada(
                enter ? "47" : "48",
                {{"EditProduto", "", TPasso::Lista}, {"CEQtd", "100"}, {"CEAliqAdRem", "1,2"}, {"CEPercGLP", "100"},
                 {"CEIcmsGLP", "120"}, {"CEPercGLGNn"}, {"CEIcmsGLGNn"}, {"ButtonPercGLGNn", "", TPasso::Passa},
                 {"CEPercGLGNi"}, {"CEIcmsGLGNi"}, {"ButtonPercGLGNi", "", TPasso::Passa}});
            Percorre(std::span(estrada).first(estrada.size() - 1), tecla);
            EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
            Percorre(std::span(estrada).last(1), tecla);
            EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
        }
        // seletores is reset on each pass of the loop, so this is one picker per road.
        EXPECT_EQ(seletores, 1);
    }
    // Both register-45 lines, with numbers padded to nine digits and the typed 800,04, which is
    // 1000 × 1.2 × 0.6667.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMNF, CNPJ, PRODUTO, QTD, ALIQADREM, VLRICMSB, INFICMS FROM TB45 "
                                    "ORDER BY NUMNF")),
              (QStringList {"000000045|11444777000161|820101001|1000|1,2|800,04|0",
                            "000000046|11444777000161|820101001|1000|1,2|800,04|0"}));
    // PROPP 100 and VLRICMSP 120 are the GLP proportion and its ICMS typed on each road.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMNF, PRODUTO, QTD, PROPP, VLRICMSP, INFICMS FROM TB47 ORDER BY NUMNF")),
              (QStringList {"000000047|210203003|100|100|120|0", "000000048|210203003|100|100|120|0"}));
}

TEST_F(TJanelasNFMono, TeclasQueAbremOSeletorDoProduto)
{
    // Only register 45 lets the user type the product code.
    TFormNF45 f45;  // the code is typed
    TFormNF47 f47;  // filled only by the picker
    const struct {
        TFormNFMono* Janela;
        Qt::Key Tecla;
        Qt::KeyboardModifiers Modificadores;
        bool Abre;
    } casos[] = {
        {&f45, Qt::Key_F4, Qt::NoModifier, true},     {&f47, Qt::Key_F4, Qt::NoModifier, true},
        {&f45, Qt::Key_Down, Qt::AltModifier, true},  {&f47, Qt::Key_Down, Qt::AltModifier, true},
        {&f45, Qt::Key_Space, Qt::NoModifier, false}, {&f47, Qt::Key_Space, Qt::NoModifier, true},
        {&f47, Qt::Key_Down, Qt::NoModifier, false},  {&f47, Qt::Key_A, Qt::NoModifier, false},
    };
    for (const auto& c : casos) {
        // The trace names the window and the key combination, so a failing case can be told apart.
        SCOPED_TRACE(c.Janela->objectName().toStdString() + " " +
                     QKeySequence(c.Tecla | c.Modificadores).toString().toStdString());
        Ativa(*c.Janela);
        c.Janela->EditProduto->setFocus();
        int seletores = 0;
        // Counts each dialog and cancels it, so the product field is left as it was.
        TModalRoteiro m([&](QDialog&) {
            ++seletores;
            return int(mrCancel);
        });
        QTest::keyClick(c.Janela->EditProduto, c.Tecla, c.Modificadores);
        // F4 and Alt+Down open the picker in both windows. The space bar opens it only on register
        // 47. A bare Down or a letter opens nothing.
        EXPECT_EQ(seletores, c.Abre ? 1 : 0);
    }
    // Register 45 receives only the space: its F4 and Alt+Down opened pickers that were cancelled.
    EXPECT_EQ(f45.EditProduto->text(), " ");  // the space is typed
}

TEST_F(TJanelasNFMono, Registro45PelaJanela)
{
    TFormNF45 f;
    Ativa(f);
    EXPECT_EQ(f.windowTitle(), "Nota Fiscal Tributação Monofásica Registro 45");
    EXPECT_EQ(f.ComboBoxTipoFrete->count(), 6);
    EXPECT_FALSE(f.ButtonPerc->isEnabled());  // no product whose percentages it would edit
    Cabecalho(f, "1102");
    // The counterpart is set through the engine inside Evento, rather than through its search
    // window.
    f.Evento([&] { f.Motor().EscolheForCli(Cliente()); });
    {
        TModalRoteiro m([](QDialog& d) { return Escolhe(d, "820101001"); });
        // A mouse click on the product field opens the picker, which chooses 820101001.
        QTest::mouseClick(f.EditProduto, Qt::LeftButton);
    }
    // The window is activated again once the picker has closed.
    Ativa(f);
    EXPECT_EQ(f.EditProduto->text(), "820101001");
    EXPECT_EQ(f.LabelDescProd->text(), "BIODIESEL B100 - L");
    // The same code is typed and left with Tab. The B caption and the enabled states are checked
    // after that exit.
    Escreve(f.EditProduto, "820101001");
    EXPECT_EQ(f.LabelB->text(), "B00 - BIODIESEL B100");
    // This product has no A part, so its ICMS A stays disabled. The whole quantity goes to B, as
    // the next check shows.
    EXPECT_FALSE(f.CEVlrIcmsA->isEnabled());
    EXPECT_TRUE(f.ButtonPerc->isEnabled());
    Escreve(f.CEQtd, "1000");
    EXPECT_EQ(f.CEQtdB->Value(), 1000);
    Escreve(f.CEAliqAdRem, "1,2");
    Escreve(f.CEVlrIcmsB, "800,04");  // 1000 x 1.2 x 0.6667
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    // Item 0 is what the query below finds as INFICMS 0.
    f.RadioGroupInfIcms->SetItemIndex(0);
    {
        // The editor shows the B caption and both sections. The control name is CE, then the
        // state, then A or B. GO 70 goes in the national section and PR 30 in the imported one,
        // and each total label follows its section.
        TModalRoteiro m([](QDialog& d) {
            auto* e = qobject_cast<TFormPercUF*>(&d);
            EXPECT_TRUE(e);
            if (!e)
                return int(mrCancel);
            Ativa(d);
            EXPECT_EQ(e->PanelProd->text(), "B00 - BIODIESEL B100");
            EXPECT_TRUE(e->PanelPercNac->isVisible());
            EXPECT_TRUE(e->PanelPercImp->isVisible());
            Escreve(e->findChild<QLineEdit*>("CEGOA"), "70");
            Escreve(e->findChild<QLineEdit*>("CEPRB"), "30");
            EXPECT_EQ(e->LabelTotA->text(), "Total: 70 %");
            EXPECT_EQ(e->LabelTotB->text(), "Total: 30 %");
            e->SetModalResult(mrOk);
            return e->ModalResult();
        });
        f.ButtonPerc->click();
    }
    f.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
    // DETALHE holds origin|state|percentage entries joined by @: 0|GO|70 is the national part and
    // 1|PR|30 the imported part.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMNF, PRODUTO, QTDB, ALIQADREM, VLRICMSB, INFICMS, DETALHE FROM TB45")),
              QStringList {"000000005|820101001|1000|1,2|800,04|0|0|GO|70@1|PR|30"});

    {
        // The search grid is bound to TB45, and its OK takes the current row, which is the one
        // line saved.
        TModalRoteiro m([](QDialog& d) {
            auto* sel = qobject_cast<TFormSelNF4547*>(&d);
            EXPECT_TRUE(sel);
            if (!sel)
                return int(mrCancel);
            EXPECT_EQ(sel->Tabela(), "TB45");
            EXPECT_EQ(sel->windowTitle(), "Localizar Nota Fiscal Tributação Monofásica (Registro 45)");
            Ativa(d);
            EXPECT_EQ(sel->DBGrid->Columns(9).Width(), 77);
            sel->ButtonOKClick();
            return sel->ModalResult();
        });
        f.ButtonLocalizar->click();
    }
    // The loaded line shows its padded number, and the number field is locked.
    EXPECT_EQ(f.EditNumNF->text(), "000000005");
    EXPECT_FALSE(f.EditNumNF->isEnabled());
    EXPECT_EQ(f.CEVlrIcmsB->Value(), 800.04);
    // The percentages are read back from DETALHE, so PR again has its imported 30.
    EXPECT_EQ(f.Motor().Percentuais.Linha("PR")->PercImp, 30);

    // the generation's matrix sees the month's register-45 line
    TContextoGeracao ctx(*ClaCon->FPri, *ClaCon->FPri);
    // The month's products and date bounds are filled in before Execute reads the month.
    ProdutosDoMes(QStringLiteral("042024"), ctx.GerarVar.ProdutosA, ctx.GerarVar.ProdutosM);
    PeriodoMesAno(QStringLiteral("042024"), ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);
    TClaMat mat(ctx);
    mat.Execute(QStringLiteral("042024"));
    // The register-45 line appears as a movement of DSL in table TB45.
    EXPECT_TRUE(mat.ExisteMov(QStringLiteral("DSL"), QStringLiteral("TB45")));
}

TEST_F(TJanelasNFMono, Registro47PelaJanela)
{
    TFormNF47 f;
    Ativa(f);
    // The product field accepts no typing on register 47; only the picker fills it.
    EXPECT_TRUE(f.EditProduto->isReadOnly());
    Cabecalho(f, "2102");
    f.Evento([&] { f.Motor().EscolheForCli(Cliente()); });
    {
        int seletores = 0;
        TModalRoteiro m([&](QDialog& d) {
            ++seletores;
            return Escolhe(d, "210203003");
        });
        QTest::mouseClick(f.EditProduto, Qt::LeftButton);
        // The counter lives inside this block, so only this click's pickers are counted.
        EXPECT_EQ(seletores, 1);  // one click, one picker
    }
    Ativa(f);
    EXPECT_EQ(f.LabelDescProd->text(), "PROPANO COMERCIAL - KG");
    f.EditProduto->setFocus();
    // Leaving the product field with Tab runs its exit check before the quantities are typed.
    QTest::keyClick(f.EditProduto, Qt::Key_Tab);
    Escreve(f.CEQtd, "100");
    Escreve(f.CEAliqAdRem, "1,2");
    // The proportions are GLP 50 and GLGNn 50, with GLGNi left empty. Each ICMS is 100 × 1.2 × 50
    // % = 60.
    Escreve(f.CEPercGLP, "50");
    Escreve(f.CEIcmsGLP, "60");
    Escreve(f.CEPercGLGNn, "50");
    Escreve(f.CEIcmsGLGNn, "60");
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    {
        // The GLGNn editor shows only the national section. SetPerc writes BA 100 under origin 0.
        TModalRoteiro m([](QDialog& d) {
            auto* e = qobject_cast<TFormPercUF*>(&d);
            EXPECT_TRUE(e);
            if (!e)
                return int(mrCancel);
            Ativa(d);
            EXPECT_EQ(e->PanelProd->text(), "Proporção GLGNn (%)");
            EXPECT_FALSE(e->PanelPercImp->isVisible());
            e->SetPerc("0", "BA", 100);
            e->SetModalResult(mrOk);
            return e->ModalResult();
        });
        f.ButtonPercGLGNn->click();
        // no imported part: its button does nothing
        f.ButtonPercGLGNi->click();
    }
    // Item 1 is saved as INFICMS 1.
    f.RadioGroupInfIcms->SetItemIndex(1);
    f.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Nota Fiscal gravada com sucesso."});
    // DETALHE has only the national BA entry, because GLGNi had no part to edit.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, PROPP, PROPN, VLRICMSN, INFICMS, DETALHE FROM TB47")),
              QStringList {"210203003|50|50|60|1|0|BA|100"});
}

TEST_F(TJanelasNFMono, SeletoresDeProdutos)
{
    {
        TFormSelPR45 p;
        Ativa(p);
        EXPECT_EQ(p.windowTitle(), "Selecionar Produto Registro 45");
        // 34 register-45 products. The status bar repeats the count, and the first row is the one
        // checked.
        EXPECT_EQ(p.VT()->RecordCount(), 34);
        EXPECT_EQ(p.VT()->FieldByName("CODIGOANP").AsString(), "320101001");
        EXPECT_EQ(p.StatusBar->currentMessage(), "34 registros.");
        EXPECT_EQ(p.DBGrid->Columns(0).Title().Caption, "Código ANP");
        // A cancel selects nothing and leaves the chosen product empty.
        p.ButtonCancelarClick();
        EXPECT_FALSE(VarGlobal.SelecionouProduto);
        EXPECT_EQ(VarGlobal.produto, "");
    }
    TFormSelPR47 p;
    Ativa(p);
    // Only 4 products are offered for register 47.
    EXPECT_EQ(p.VT()->RecordCount(), 4);
    EXPECT_EQ(p.VT()->FieldByName("CODIGOANP").AsString(), "210203001");
    // Enter in the grid answers with the current row (Enter elsewhere moves on)
    p.VT()->Last();
    // The grid gets the focus with the last row current, so the Enter below must take that row.
    p.DBGrid->setFocus();
    {
        TEnterAsTab enter;
        QTest::keyClick(p.DBGrid, Qt::Key_Return);
    }
    EXPECT_TRUE(VarGlobal.SelecionouProduto);
    // The last row's code, description and unit are copied into VarGlobal.
    EXPECT_EQ(VarGlobal.produto, "210203005");
    EXPECT_EQ(VarGlobal.descricao, "BUTANO COMERCIAL");
    EXPECT_EQ(VarGlobal.unidade, "KG");
}

TEST_F(TJanelasNFMono, EditorDosPercentuaisPorUF)
{
    TClaPercUF t;
    // AC has a national percentage and SP an imported one.
    t.Linha("AC")->PercNac = 60;
    t.Linha("SP")->PercImp = 40;
    {
        TModalRoteiro m([](QDialog& d) {
            auto* e = qobject_cast<TFormPercUF*>(&d);
            Ativa(d);
            EXPECT_EQ(e->LabelTotA->text(), "Total: 60 %");
            EXPECT_EQ(e->LabelTotB->text(), "Total: 40 %");
            // CESPB is SP in the imported section: the B suffix names that section.
            EXPECT_EQ(e->findChild<TCurrencyEdit*>("CESPB")->Value(), 40);
            // alphabetical down the columns: AC, AL, AM, then AP
            QList<QWidget*> ordem;
            // Walks the focus chain from AC's national field and keeps only currency edits until
            // it has four.
            for (QWidget* w = e->findChild<QWidget*>("CEACA"); ordem.size() < 4; w = w->nextInFocusChain())
                if (qobject_cast<TCurrencyEdit*>(w))
                    ordem << w;
            EXPECT_EQ(ordem[3]->objectName(), "CEAPA");
            // Changed on screen only: the cancel below discards it, so AC keeps its 60.
            e->SetPerc("0", "AC", 10);
            e->SetPerc("2", "AC", 99);  // no such origin
            e->SetPerc("0", "EX", 99);  // no such state
            e->SetModalResult(mrCancel);
            return e->ModalResult();
        });
        // true and false show the national section and hide the imported one. The cancel makes
        // ExecutaPercUF return false.
        EXPECT_FALSE(ExecutaPercUF(t, QStringLiteral("Produto"), true, false));
    }
    // Entries are origin|state|percentage joined by @, so the table is unchanged.
    EXPECT_EQ(t.GetString(), "0|AC|60@1|SP|40");
    {
        TModalRoteiro m([](QDialog& d) {
            auto* e = qobject_cast<TFormPercUF*>(&d);
            Ativa(d);
            // The value is written back as 50,5 once the editor is closed with OK.
            e->SetPerc("0", "AC", 50.5);
            e->SetModalResult(mrOk);
            return e->ModalResult();
        });
        // OK makes ExecutaPercUF return true and store the edited values.
        EXPECT_TRUE(ExecutaPercUF(t, QStringLiteral("Produto"), true, false));
    }
    // the hidden imported section keeps its percentages
    EXPECT_EQ(t.GetString(), "0|AC|50,5@1|SP|40");
}
