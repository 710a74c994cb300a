// The register-41 and register-42 windows offscreen: their parts bound to the
// engine, a line typed and saved, found again through the search grid of its
// own table, and the grids' columns.

#include "ApoioJanelas.h"
#include "EntradaTeste.h"
#include "QNNFGLN.h"
#include "QNNFGLPGLN.h"
#include "QNSelNF.h"
#include "TCurrencyEdit.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture for the GLP/GLN windows; it adds nothing to the base setup.
class TJanelasNFPartes : public TEntradaTeste {};

// Replaces the field's text, then leaves it with Tab so the field's exit handling runs.
void Escreve(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Currency fields are typed like any line edit.
void Valor(TCurrencyEdit* edit, const QString& texto) { Escreve(edit, texto); }

// The counterpart the engine receives in place of a search-window choice, company name included.
TSelRegForCli Cliente()
{
    TSelRegForCli sel;
    sel.CNPJ = QStringLiteral("11444777000161");
    sel.IE = QStringLiteral("ISENTO");
    sel.UF = QStringLiteral("MG");
    sel.RazSocial = QStringLiteral("POSTO MINAS");
    sel.Categoria = QStringLiteral("DIS");
    return sel;
}

}  // namespace

TEST_F(TJanelasNFPartes, NotaGLPGLNDigitadaGravadaELocalizada)
{
    TFormManuNFGLPGLN f;
    Ativa(f);
    EXPECT_EQ(f.windowTitle(), "Nota Fiscal GLP / GLN");
    // The window opens with the focus on the period field.
    ASSERT_EQ(QApplication::focusWidget(), f.MaskEditMesAno);
    // No item has been loaded yet; the label reads 001 once the saved note is found again.
    EXPECT_EQ(f.LabelItemNF->text(), "Ítem 000");
    Escreve(f.MaskEditMesAno, "042024");
    Escreve(f.DateEditEmissao, "15042024");
    Escreve(f.EditModelo, "55");
    Escreve(f.EditSerie, "1");
    Escreve(f.EditNumNF, "77");
    Escreve(f.EditCFOP, "1102");
    // With the entry CFOP 1102, the GLGNn caption is enabled.
    EXPECT_TRUE(f.LabelQtdn->isEnabled());
    EXPECT_EQ(f.LabelQtdn->text(), "Quantidade GLGNn");
    // The counterpart is set through the engine inside Evento.
    f.Evento([&] { f.Motor().EscolheForCli(Cliente()); });
    Escreve(f.EditProduto, "22501");
    EXPECT_EQ(f.LabelDescProd->text(), "GLP/GLN (outros)");
    Valor(f.CEQtd, "100");
    Valor(f.CEQtdP, "50");
    Valor(f.CEQtdn, "30");
    Valor(f.CEQtdi, "20");
    Valor(f.CEVlrIcmsi, "12,34");
    // Item 1 is what the query below finds as TIPOINF.
    f.RadioGroupTipoInf->SetItemIndex(1);
    Valor(f.CEVlrBCSTp, "99,5");
    f.ButtonOK->click();
    // On this window a save records no message.
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMNF, PRODUTO, QTD, QTDP, QTDN, QTDI, VLRICMSI, VLRBCSTP, TIPOINF FROM TBNFGLPGLN")),
              QStringList {"000000077|22501|100|50|30|20|12,34|99,5|1"});
    // After the save the form is cleared, ready for a new note.
    EXPECT_EQ(f.EditNumNF->text(), "");
    EXPECT_EQ(f.CEQtd->Value(), 0);

    {
        TModalRoteiro m([](QDialog& d) {
            auto* sel = qobject_cast<TFormSelNFGLPGLN*>(&d);
            EXPECT_TRUE(sel);
            if (!sel)
                return int(mrCancel);
            EXPECT_EQ(sel->windowTitle(), "Localizar Nota Fiscal - GLP / GLN ");
            // This search window has no product combo.
            EXPECT_EQ(sel->ComboBoxProduto, nullptr);
            Ativa(d);
            // One row, the note just saved.
            EXPECT_EQ(sel->Query().RecordCount(), 1);
            sel->ButtonOKClick();
            return sel->ModalResult();
        });
        f.ButtonLocalizar->click();
    }
    Ativa(f);
    EXPECT_EQ(f.EditNumNF->text(), "000000077");
    EXPECT_FALSE(f.EditNumNF->isEnabled());
    EXPECT_EQ(f.CEQtdn->Value(), 30);
    EXPECT_EQ(f.RadioGroupTipoInf->ItemIndex(), 1);
    EXPECT_EQ(f.LabelItemNF->text(), "Ítem 001");
    // Excluir becomes available once a note is loaded.
    EXPECT_TRUE(f.ButtonExcluir->isEnabled());
}

TEST_F(TJanelasNFPartes, NotaGLNSemProdutoEBuscaDaSuaTabela)
{
    // A line written directly into TBNFGLN, with the exit CFOP 5102 and GLGNn quantity 10.
    Executa(QStringLiteral("INSERT INTO TBNFGLN (MESANOAPU, CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF, CFOP, PRODUTO, "
                           "QTD, QTDN, TIPOINF) VALUES ('032024', '11444777000161', 'ISENTO', 'MG', '2024-03-05', '55', "
                           "'1', '000100000', '5102', '22450', 10, 10, 0)"));
    TFormManuNFGLN f;
    // The GLN window has no product field and no GLP quantity.
    EXPECT_EQ(f.EditProduto, nullptr);
    EXPECT_EQ(f.CEQtdP, nullptr);
    {
        TModalRoteiro m([](QDialog& d) {
            auto* sel = qobject_cast<TFormSelNFGLN*>(&d);
            EXPECT_TRUE(sel);
            if (!sel)
                return int(mrCancel);
            EXPECT_EQ(sel->windowTitle(), "Localizar Nota Fiscal - GLN Gás Liquefeito de Gás Natural");
            Ativa(d);
            // The grid's tenth column is the product.
            EXPECT_EQ(sel->DBGrid->Columns(9).Title().Caption, "Produto");
            sel->ButtonOKClick();
            return sel->ModalResult();
        });
        Ativa(f);
        f.ButtonLocalizar->click();
    }
    EXPECT_EQ(f.EditNumNF->text(), "000100000");
    EXPECT_EQ(f.CEQtdn->Value(), 10);
    EXPECT_FALSE(f.LabelQtdn->isEnabled());  // an exit CFOP greys the GLGN captions
    // The answer is queued before Excluir, for its confirmation.
    Roteiro.Responde(true);
    f.ButtonExcluir->click();
    // The only line is gone.
    EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM TBNFGLN")).isEmpty());
}
