// The stock, split, variation, GNRE and percentage windows offscreen: a stock
// typed for a month and split by supplier is what the generation's stock
// check of that month reads; the GNRE list written back when it closes; the
// entry percentages and the monthly percentages by state through their
// dialogs.

#include "ApoioJanelas.h"
#include "EntradaTeste.h"
#include "QNClaMat.h"
#include "QNContextoGeracao.h"
#include "QNEstByFor.h"
#include "QNEstFor.h"
#include "QNEstPR.h"
#include "QNExcluirEst.h"
#include "QNGNRECTB.h"
#include "QNGNREMan.h"
#include "QNGeracao.h"
#include "QNMesAno.h"
#include "QNPRUF.h"
#include "QNPRUFSel.h"
#include "QNPercEnt.h"
#include "QNPercEntMan.h"
#include "QNPercUF.h"
#include "QNSelEst.h"
#include "QNVarEst.h"
#include "TCurrencyEdit.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Uses the entry fixture as it is, with no additions.
class TJanelasEstoques : public TEntradaTeste {};

// Focuses and selects the field so that the keys replace its text, then presses Tab so the window
// reacts to the field being left; typing the period is what fills the stock date and the products.
void Escreve(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// activated is emitted by hand because setCurrentIndex does not emit it, and the windows react to
// that signal.
void Escolhe(QComboBox* combo, const QString& inicio)
{
    combo->setFocus();
    const int i = combo->findText(inicio, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << inicio.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

}  // namespace

TEST_F(TJanelasEstoques, EstoqueEDivisaoLidosPelaGeracao)
{
    VarGlobal.Informante.RazSocial = QStringLiteral("DISTRIBUIDORA INFORMANTE");
    InsereForCli(QStringLiteral("11444777000161"), QStringLiteral("ISENTO"), QStringLiteral("MG"), QStringLiteral("DIS"));
    {
        TFormEstoquePR f;
        Ativa(f);
        EXPECT_EQ(f.ComboBoxPR->count(), 0);
        // Typing "042023" sets the stock date to 31/03/2023, the last day of the month before, and
        // loads the 18 products into the list.
        Escreve(f.MaskEditMesAno, "042023");
        EXPECT_EQ(f.DTEstoque->text(), "31/03/2023");
        EXPECT_EQ(f.ComboBoxPR->count(), 18);
        Escolhe(f.ComboBoxPR, "OCB");
        Escreve(f.CEQTD, "1000");
        Escreve(f.CEBCST, "4500");
        // The save shows no message and clears the window: the period mask shows only "/" and the
        // product list is empty again.
        f.ButtonOK->click();
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
        EXPECT_EQ(f.MaskEditMesAno->text(), "/");
        EXPECT_EQ(f.ComboBoxPR->count(), 0);
        // Localizar brings the stock back through the pick list
        {
            // The pick list must hold exactly the one stock just saved; OK takes it back into the
            // window.
            TModalRoteiro m([](QDialog& d) {
                auto* sel = qobject_cast<TFormSelEstoque*>(&d);
                EXPECT_TRUE(sel);
                if (!sel)
                    return int(mrCancel);
                Ativa(d);
                EXPECT_EQ(sel->Query().RecordCount(), 1);
                sel->ButtonOKClick();
                return sel->ModalResult();
            });
            f.ButtonLocalizar->click();
        }
        EXPECT_EQ(f.MaskEditMesAno->text(), "04/2023");
        EXPECT_EQ(f.ComboBoxPR->currentText(), "OCB ÓLEO COMBUSTÍVEL");
        EXPECT_EQ(f.CEQTD->Value(), 1000);
    }
    // Linhas writes dates as dd/mm/yyyy and separates columns with '|'.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, DTESTOQUE, QTD, VLRBCST FROM TBEST")),
              QStringList {"OCB|31/03/2023|1000|4500"});

    // the split by supplier, through the list of stocks
    {
        TFormEstoqueBy lista;
        // The list's OK opens the split for the stored stock. This handler answers that window and
        // checks the supplier list and the 1000 carried into it.
        TModalRoteiro m([&](QDialog& d) {
            auto* split = qobject_cast<TFormEstoqueByFornec*>(&d);
            EXPECT_TRUE(split);
            if (!split)
                return int(mrCancel);
            Ativa(d);
            EXPECT_EQ(split->ComboBoxFornec->count(), 2);
            EXPECT_EQ(split->CEQTDEst->Value(), 1000);
            split->ComboBoxFornec->setCurrentIndex(1);
            // 600 with ICMS plus 300 without is 900 against 1000 in stock, so OK is refused with a
            // message giving the difference of 100.
            split->CEQTDComIcms->SetValue(600);
            split->CEQTDSemIcms->SetValue(300);
            split->ButtonAdicionarClick();
            // Adicionar leaves no supplier chosen, so the next line starts with a new choice.
            EXPECT_EQ(split->ComboBoxFornec->currentIndex(), -1);
            split->ButtonOKClick();
            EXPECT_EQ(Roteiro.Textos(), QStringList {"Valores divergentes em: 100,000\rQuantidade em Estoque = "
                                                     "1.000,000\rSomatoria da distribuição = 900,000"});
            split->ComboBoxFornec->setCurrentIndex(0);
            // 100 more without ICMS for the other supplier brings the total to 1000, and the
            // second OK is accepted.
            split->CEQTDSemIcms->SetValue(100);
            split->ButtonAdicionarClick();
            EXPECT_EQ(split->VTEst().RecordCount(), 2);
            split->ButtonOKClick();
            return split->ModalResult();
        });
        Ativa(lista);
        // In this window the cancel button reads "&Fechar".
        EXPECT_EQ(lista.ButtonCancelar->text(), "&Fechar");
        lista.ButtonOKClick();
    }
    // The split is stored as one row per supplier and ICMS type: 100 and 300 without ICMS and 600
    // with it, which adds up to the 1000.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CNPJFORNEC, TIPOICMS, QTD FROM TBESTFO ORDER BY CNPJFORNEC, TIPOICMS")),
              QStringList({"11222333000181|0|100", "11444777000161|0|300", "11444777000161|1|600"}));

    // the generation of 04/2023 sees the opening stock
    TContextoGeracao ctx(*ClaCon->FPri, *ClaCon->FPri);
    // The month's products and its first and last dates are put into the context before TClaMat
    // runs for 042023.
    ProdutosDoMes(QStringLiteral("042023"), ctx.GerarVar.ProdutosA, ctx.GerarVar.ProdutosM);
    PeriodoMesAno(QStringLiteral("042023"), ctx.GerarVar.DataIni, ctx.GerarVar.DataFim);
    TClaMat mat(ctx);
    mat.Execute(QStringLiteral("042023"));
    EXPECT_FALSE(mat.EstoqueNegativo());
    EXPECT_TRUE(mat.ExisteMov());
    // The OCB entry of the matrix must exist and carry the stock typed in the window, with FlagEst
    // 1 and QtdEst 1000.
    bool achou = false;
    for (const TRecMatriz& e : mat.Matriz())
        if (e.Produto == QLatin1String("OCB")) {
            achou = true;
            EXPECT_EQ(e.FlagEst, 1);
            EXPECT_EQ(e.QtdEst, 1000);
        }
    EXPECT_TRUE(achou);

    // the deletion window takes the split with the stock
    {
        TFormExcluirEstoque exclui;
        Ativa(exclui);
        TLinhaEstoque linha;
        // Linha gives the stock line the window is on, and the confirmation text is built from it.
        // Responde(true) answers yes to that question before OK is pressed.
        ASSERT_TRUE(exclui.Linha(linha));
        EXPECT_EQ(PerguntaExclusaoEstoque(linha), "Produto: OCB ÓLEO COMBUSTÍVEL\rData Estoque: 31/03/2023\r"
                                                  "Quantidade: 1.000,000\rValor BC-ST: 4.500,000\r\r"
                                                  "Confirma exclusão do estoque?");
        Roteiro.Responde(true);
        exclui.ButtonOKClick();
        EXPECT_EQ(exclui.Query().RecordCount(), 0);
    }
    // Deleting the stock also removed its split rows from TBESTFO.
    EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM TBESTFO")).isEmpty());
}

TEST_F(TJanelasEstoques, VariacaoPelaJanela)
{
    TFormVariacaoEstoque f;
    Ativa(f);
    Escolhe(f.ComboBoxPR, "GSL");
    Escreve(f.MaskEditMesAno, "032024");
    Escreve(f.CEQTD, "55");
    // Index 0 of the loss or gain list is stored as "P".
    f.ComboBoxPerdaGanho->setCurrentIndex(0);
    f.ButtonOK->click();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join(" / ").toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT PRODUTO, MESANO, QTD, PERDAGANHO FROM TBVAREST")),
              QStringList {"GSL|032024|55|P"});
    // After the save the product list is left with nothing chosen.
    EXPECT_EQ(f.ComboBoxPR->currentIndex(), -1);
}

TEST_F(TJanelasEstoques, GNRERegravadaAoFechar)
{
    // a list closed before its copy was read writes nothing
    Executa(QStringLiteral("INSERT INTO TBGNRE (MESANOREF, OBS) VALUES ('022024', 'GLN')"));
    {
        // This window is never shown. Closing it with mrClose leaves the row inserted before it in
        // place.
        TFormManuGNRECTB f;
        f.SetModalResult(mrClose);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT MESANOREF FROM TBGNRE")), QStringList {"022024"});
    // The table is emptied so the window below starts with no guides.
    Executa(QStringLiteral("DELETE FROM TBGNRE"));
    {
        TFormManuGNRECTB f;
        Ativa(f);
        // Answers the guide window that Incluir opens. "XX" is refused with "UF inválida" and the
        // focus stays in the field. The lowercase "mg" and "ex" are then accepted and stored as
        // "MG" and "EX", and option 1 of RadioGroupProdRef ends up as OBS "DEMAIS".
        TModalRoteiro m([this](QDialog& d) {
            auto* g = qobject_cast<TFormGnreMan*>(&d);
            EXPECT_TRUE(g);
            if (!g)
                return int(mrCancel);
            Ativa(d);
            Escreve(g->MaskEditMesAno, "032024");
            Escreve(g->DateEditEmissao, "10032024");
            Escreve(g->DateEditVencto, "20032024");
            Escreve(g->EditBANCO, "001");
            Escreve(g->EditNumero, "NSU1");
            Escreve(g->CEValor, "150,25");
            Escreve(g->EditUFSubst, "XX");
            EXPECT_EQ(Roteiro.Textos(), QStringList {"UF inválida"});
            EXPECT_EQ(QApplication::focusWidget(), g->EditUFSubst);
            Escreve(g->EditUFSubst, "mg");
            Escreve(g->EditUFFavor, "ex");
            g->RadioGroupProdRef->SetItemIndex(1);
            g->ButtonOK->click();
            return g->ModalResult();
        });
        f.ButtonIncluirClick();
        EXPECT_EQ(f.VT().RecordCount(), 1);
        // cells changed in place: the states from a list, numbers and dates as typed
        QAbstractItemModel* modelo = f.DBGrid->model();
        // Index of row 0 in the column the grid shows for the named field.
        const auto celula = [&](const char* campo) {
            return modelo->index(0, f.DBGrid->ColumnByFieldName(QString::fromLatin1(campo))->Index());
        };
        EXPECT_TRUE(modelo->flags(celula("UFFAVOR")) & Qt::ItemIsEditable);
        // The UF cells are edited through a list of 27 states.
        std::unique_ptr<QWidget> editor(f.DBGrid->itemDelegate()->createEditor(f.DBGrid->viewport(), {}, celula("UFFAVOR")));
        auto* lista = qobject_cast<QComboBox*>(editor.get());
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->count(), 27);
        EXPECT_TRUE(modelo->setData(celula("BANCO"), QStringLiteral("341")));
        // "1.234,5" is accepted and stored as 1234,5. 31/02/2024 is not a date, so it is refused
        // and the due date stays 20/03/2024.
        EXPECT_TRUE(modelo->setData(celula("VALOR"), QStringLiteral("1.234,5")));
        EXPECT_FALSE(modelo->setData(celula("DTVENCTO"), QStringLiteral("31/02/2024")));
        EXPECT_EQ(f.VT().FieldByName("BANCO").AsString(), "341");
        // nothing reaches the database before the window closes
        EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM TBGNRE")).isEmpty());
        // Closing the window writes the grid's rows to TBGNRE: the typed values, the edited bank
        // and amount, and a CNPJ and UF the test never typed.
        f.ButtonFechar->click();
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CNPJ, UF, DTEMISSAO, DTVENCTO, UFSUBST, UFFAVOR, BANCO, NUMERO, VALOR, "
                                    "MESANOREF, OBS FROM TBGNRE")),
              QStringList {"11222333000181|SP|10/03/2024|20/03/2024|MG|EX|341|NSU1|1234,5|032024|DEMAIS"});
}

TEST_F(TJanelasEstoques, PercentuaisDeEntradaPelaJanela)
{
    TFormPercEnt f;
    Ativa(f);
    // Fills the percentage window opened by Incluir. When OK refuses the line and leaves mrNone,
    // Cancelar closes the window so the modal loop ends.
    const auto inclui = [&](const char* periodo, const char* nac, const char* imp) {
        TModalRoteiro m([&](QDialog& d) {
            auto* p = qobject_cast<TFormPercEntMan*>(&d);
            EXPECT_TRUE(p);
            if (!p)
                return int(mrCancel);
            Ativa(d);
            Escreve(p->MaskEditMesAno, QString::fromLatin1(periodo));
            Escreve(p->CEQtd, "1000");
            Escreve(p->CEPercNac, QString::fromLatin1(nac));
            Escreve(p->CEPercImp, QString::fromLatin1(imp));
            p->ButtonOKClick();
            if (p->ModalResult() == mrNone)
                p->ButtonCancelar->click();
            return p->ModalResult();
        });
        f.ButtonIncluirClick();
    };
    inclui("122023", "60", "40");
    // 60 plus 40,0001 exceeds 100, so this line is refused with the message checked below and
    // never stored.
    inclui("012024", "60", "40,0001");
    EXPECT_EQ(Roteiro.Textos(), QStringList {"A soma dos percentuais é maior que 100.0"});
    inclui("012024", "30", "70");
    EXPECT_EQ(f.VT().RecordCount(), 2);
    // The current row is "012024", the last one added. Answering yes to the next question makes
    // Excluir delete it, which leaves only "122023".
    EXPECT_EQ(f.VT().FieldByName("MESANO").AsString(), "012024");
    Roteiro.Responde(true);
    f.ButtonExcluirClick();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT MESANO, PERCNAC, PERCIMP FROM TBPERCENT")), QStringList {"122023|60|40"});
}

TEST_F(TJanelasEstoques, PercentualMensalPorUFPelaJanela)
{
    TFormPRUFSel lista;
    Ativa(lista);
    EXPECT_EQ(lista.StatusBar->currentMessage(), "0 registros.");
    {
        // The same handler answers two windows. The percentage editor is opened from inside
        // TFormPRUF, so it is recognized by its type first.
        TModalRoteiro m([&](QDialog& d) {
            if (auto* editor = qobject_cast<TFormPercUF*>(&d)) {
                Ativa(d);
                EXPECT_EQ(editor->PanelProd->text(), "GLGNn  GÁS LIQUEFEITO DE GÁS NATURAL Nacional");
                EXPECT_TRUE(editor->PanelPercNac->isVisible());
                EXPECT_FALSE(editor->PanelPercImp->isVisible());
                editor->SetPerc("0", "AC", 60);
                editor->SetPerc("0", "SP", 40);
                // Origin "1" is hidden because the product is national, yet the 5 is kept. The
                // visible total is 60 + 40 = 100, but OK then sees 105 and refuses.
                editor->SetPerc("1", "RJ", 5);  // hidden, kept
                editor->AtualizaTotalA();
                EXPECT_EQ(editor->LabelTotA->text(), "Total: 100 %");
                editor->SetModalResult(mrOk);
                return editor->ModalResult();
            }
            auto* p = qobject_cast<TFormPRUF*>(&d);
            EXPECT_TRUE(p);
            if (!p)
                return int(mrCancel);
            Ativa(d);
            Escreve(p->MaskEditMesAno, "032024");
            Escolhe(p->ComboBox, "GLGNn");
            Escreve(p->CEQtd, "1000");
            p->ButtonPercUFClick();
            p->ButtonOKClick();
            EXPECT_EQ(Roteiro.Ultimo(),
                      "Soma dos Percentuais (Nacional + Importado) diferente de 100.00 -> 105");
            // With RJ set to 0 the sum is 100 and OK saves. The stored DETALHE holds AC and SP
            // only, separated by '@'.
            p->Percentuais().Linha("RJ")->PercImp = 0;
            p->ButtonOKClick();
            return p->ModalResult();
        });
        // Incluir opens TFormPRUF, and the editor is opened inside it.
        lista.SpeedButtonIncClick();
    }
    EXPECT_EQ(Roteiro.Ultimo(), "Registro gravado com sucesso.");
    EXPECT_EQ(Linhas(QStringLiteral("SELECT MESANO, PRODUTO, QTD, DETALHE FROM TBPRUF")),
              QStringList {"032024|GLGNn|1000|0|AC|60@0|SP|40"});
    EXPECT_EQ(lista.VT().RecordCount(), 1);
    EXPECT_EQ(lista.VT().FieldByName("DESCRICAO").AsString(), "GÁS LIQUEFEITO DE GÁS NATURAL Nacional");
    ASSERT_EQ(lista.VTPerc().RecordCount(), 2);
    EXPECT_EQ(lista.VTPerc().FieldByName("ORIGEMPR").AsString(), "0-Nacional");
    EXPECT_EQ(lista.VTPerc().FieldByName("UFORIG").AsString(), "AC");
    EXPECT_EQ(lista.StatusBar->currentMessage(), "1 registros.");

    // Alterar locks period and product
    {
        // Opening an existing row disables the period and the product, while its percentages are
        // loaded, with SP at 40.
        TModalRoteiro m([&](QDialog& d) {
            auto* p = qobject_cast<TFormPRUF*>(&d);
            EXPECT_TRUE(p);
            if (!p)
                return int(mrCancel);
            EXPECT_FALSE(p->MaskEditMesAno->isEnabled());
            EXPECT_FALSE(p->ComboBox->isEnabled());
            EXPECT_EQ(p->Percentuais().Linha("SP")->PercNac, 40);
            return int(mrCancel);
        });
        lista.SpeedButtonAltClick();
    }
    // Answers yes to the deletion question before Excluir, which leaves the list empty.
    Roteiro.Responde(true);
    lista.SpeedButtonExcClick();
    EXPECT_EQ(lista.VT().RecordCount(), 0);
}
