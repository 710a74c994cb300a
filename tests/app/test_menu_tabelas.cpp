// The "Tabelas" menu opens the consult forms through the form runner; the
// popup item "Produto" stays off while the product table is open.

#include "ApoioJanelas.h"
#include "QNClaCon.h"
#include "QNForm.h"
#include "QNMaCTB.h"
#include "QNTabDPV.h"
#include "QuarnTeste.h"
#include "TClaApiFDB.h"
#include "TClaCriTab.h"
#include "TInteracaoRoteiro.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Each test gets a GST database created in the temporary tree and connected through ClaCon->FGST.
// TearDown closes that connection and fails the test if the interaction script still holds
// records, printing their texts.
class TMenuTabelasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString gst = Arvore.Raiz() + "gst.fdb";
        ASSERT_TRUE(CriaBancoGST(gst));
        ASSERT_TRUE(ClaCon->FGST->ConectaBanco(gst));
    }
    void TearDown() override
    {
        ClaCon->FGST->Close();
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Textos().join("\n").toStdString();
    }
    TArvoreTeste Arvore;
    TInteracaoRoteiro Roteiro;
};

} // namespace

TEST_F(TMenuTabelasTeste, CadaLinhaAbreSuaConsultaComOMenuDaJanelaPrincipal)
{
    TMainFormCTB form;
    // The menu line and the expected window title differ in some rows, so both are listed. For
    // example, "Alíquota Ad Rem" must open "Alíquotas Ad Rem", and the transmission calendar's
    // title ends in a space.
    const struct {
        const char* Linha;
        const char* Titulo;
    } casos[] = {
        {"Produtos", "Tabela de Produtos"},
        {"Alíquota Interna", "Alíquota Interna"},
        {"FCV - Fator de Conversão do Volume", "FCV - Fator de Conversão do Volume"},
        {"MVA - Produtor Nacional ( Anexo II - Conv.03/99)", "MVA - Produtor Nacional ( Anexo II - Conv.03/99)"},
        {"MVA - Importador (Anexo III Conv.03/99)", "MVA - Importador ( Anexo III - Conv.03/99)"},
        {"PMPF - Preço Medio Ponderado a Consumidor Final", "PMPF - Preço Médio Ponderado a Consumidor Final"},
        {"Percentual AEAC - Álcool Etílico Anidro Carburante", "Percentual AEAC - Álcool Etílico Anidro Carburante"},
        {"Percentual BX - Bio Diesel", "Percentual BX -BIO DIESEL"},
        {"Prazos de Transmissão", "Calendário Prazo de Transmissão "},
        {"Redução de Base de Cálculo", "Redução de Base de Cálculo"},
        {"Refinarias / Base", "Refinaria / Base"},
        {"Valor Médio", "Valor Médio"},
        {"Produtos ANP Monofásico", "Produtos ANP Monofásico"},
        {"Alíquota Ad Rem", "Alíquotas Ad Rem"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Linha);
        QAction* acao = form.AcaoMenu("Tabelas/" + QString::fromUtf8(c.Linha));
        ASSERT_NE(acao, nullptr);
        EXPECT_TRUE(acao->isEnabled());
        QStringList titulos;
        QMenu* menu = nullptr;
        // Every modal dialog goes to this handler instead of running. It records the dialog's
        // title and popup menu and then rejects, so trigger returns at once.
        TModalRoteiro modal([&](QDialog& d) {
            titulos << d.windowTitle();
            menu = PopupMenu(&d);
            return int(QDialog::Rejected);
        });
        acao->trigger();
        // Exactly one window, with the expected title, must open for each line.
        EXPECT_EQ(titulos, QStringList(QString::fromUtf8(c.Titulo)));
        // The consult window must report the main form's popup menu as its own.
        EXPECT_EQ(menu, PopupMenu(&form));
    }
}

TEST_F(TMenuTabelasTeste, ItemProdutoDoPopupDesligadoEnquantoATabelaEstaAberta)
{
    TMainFormCTB form;
    QAction* popup = form.AcaoPopup("Produto");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isEnabled());
    // Both ways into the product table are tried: the popup item itself and the menu line.
    for (QAction* origem : {popup, form.AcaoMenu("Tabelas/Produtos")}) {
        // Starts true so that, if no dialog opens, the EXPECT_FALSE below still fails; produtos
        // starts false for the same reason.
        bool ligadoDurante = true;
        bool produtos = false;
        TModalRoteiro modal([&](QDialog& d) {
            ligadoDurante = popup->isEnabled();
            produtos = dynamic_cast<TFormConsultaTabDpv*>(&d) != nullptr;
            return int(QDialog::Rejected);
        });
        origem->trigger();
        EXPECT_TRUE(produtos);
        EXPECT_FALSE(ligadoDurante);
        // Once the window has closed, the item must be enabled again.
        EXPECT_TRUE(popup->isEnabled());
    }
}

TEST(MenuContribuinte, AbreAsJanelasDeInscricaoSubstitutaEDeClienteFornecedor)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro roteiro;
    const QString informante = arvore.Raiz() + "informante.fdb";
    // This test builds its own CTB database and connects it through ClaCon->FPri, instead of using
    // a fixture's GST database.
    ASSERT_TRUE(CriaBancoCTB(informante));
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(informante));
    TMainFormCTB principal;
    QStringList abertas;
    TModalRoteiro m([&](QDialog& d) {
        abertas << d.metaObject()->className();
        return int(mrNone);
    });
    for (const char* caminho : {"Contribuinte/Inscrição Estadual Substituta", "Contribuinte/Cliente / Fornecedor"}) {
        QAction* a = principal.AcaoMenu(QString::fromUtf8(caminho));
        ASSERT_TRUE(a) << caminho;
        a->setEnabled(true);  // as with an informant open
        a->trigger();
    }
    // The windows must open in menu order, checked by their class names.
    EXPECT_EQ(abertas, QStringList({"TFormIESubstituta", "TFormManuForCli"}));
}
