// The register-40 invoice window is reached from the main menu and from the
// drop-down of the invoice button.

#include "QNForm.h"
#include "QNMaCTB.h"
#include "QNNF.h"
#include "QNNFGLN.h"
#include "QNNFGLPGLN.h"
#include "QuarnTeste.h"
#include "SpeedListButton.h"
#include "TInteracaoRoteiro.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(TMenuNotas, DemaisProdutosAbreANotaFiscalRegistro40)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    TMainFormCTB form;
    QStringList janelas;
    // The replacement runner logs each dialog's class name and title and then rejects it, so no
    // window waits for input; the previous runner is restored afterwards.
    const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) {
        janelas << QString::fromLatin1(d.metaObject()->className()) + u' ' + d.windowTitle();
        return int(QDialog::Rejected);
    });
    QAction* menu = form.AcaoMenu("Contribuinte/Nota Fiscal/Demais Produtos Registro 40");
    ASSERT_NE(menu, nullptr);
    menu->trigger();

    QAction* item = nullptr;
    // The invoice button's drop-down is searched by text, and the last match wins.
    for (QAction* a : form.BotaoNotas()->HistoryListMenu()->actions())
        if (a->text() == "Demais Produtos")
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    DefineExecucaoModal(anterior);
    // Two TFormManuNF windows are expected: one from the menu and one from the drop-down.
    EXPECT_EQ(janelas, QStringList({"TFormManuNF Nota Fiscal", "TFormManuNF Nota Fiscal"}));
}

// Every invoice window of the Nota Fiscal menu and of the drop-down.
TEST(TMenuNotas, CadaRegistroAbreASuaJanela)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    TMainFormCTB form;
    QStringList janelas;
    const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) {
        janelas << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    const struct {
        const char* Item;
        const char* Janela;
    } itens[] = {
        {"GLN - Gás Liquefeito de Gás Natural Registro 41", "TFormManuNFGLN"},
        {"GLP / GLN Registro 42", "TFormManuNFGLPGLN"},
        {"Tributação Monofásica Registro 45", "TFormNF45"},
        {"GLP e GLGN Tributação Monofásica Registro 47", "TFormNF47"},
    };
    for (const auto& i : itens) {
        // The list is cleared for each item, so each item expects exactly two windows of its
        // class.
        janelas.clear();
        QAction* menu = form.AcaoMenu(QStringLiteral("Contribuinte/Nota Fiscal/") + QString::fromUtf8(i.Item));
        ASSERT_NE(menu, nullptr) << i.Item;
        menu->trigger();
        // Here the drop-down entry text must equal the full menu label, unlike the shorter "Demais
        // Produtos" in the first test.
        for (QAction* a : form.BotaoNotas()->HistoryListMenu()->actions())
            if (a->text() == QString::fromUtf8(i.Item))
                a->trigger();
        EXPECT_EQ(janelas, QStringList({i.Janela, i.Janela})) << i.Item;
    }
    DefineExecucaoModal(anterior);
}

// The stock, GNRE and percentage windows of the Contribuinte menu.
TEST(TMenuNotas, JanelasDeEstoqueGNREEPercentuais)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    TMainFormCTB form;
    QStringList janelas;
    const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) {
        janelas << QString::fromLatin1(d.metaObject()->className()) + u' ' + d.windowTitle();
        return int(QDialog::Rejected);
    });
    // Seven menu entries map in order to the seven expected windows; "Estoque", for example, opens
    // the window titled "Estoque por Produto".
    for (const char* item : {"GNRE", "Estoque", "Estoque por Fornecedor", "Variação de Estoque", "Excluir Estoque",
                             "GLN - Percentual de Entradas", "Percentual do Produto por UF de Origem"}) {
        QAction* menu = form.AcaoMenu(QStringLiteral("Contribuinte/") + QString::fromUtf8(item));
        ASSERT_NE(menu, nullptr) << item;
        menu->trigger();
    }
    // The runner is restored before the comparison, so a failed expectation does not leave it
    // replaced.
    DefineExecucaoModal(anterior);
    EXPECT_EQ(janelas, QStringList({"TFormManuGNRECTB GNRE", "TFormEstoquePR Estoque por Produto",
                                    "TFormEstoqueBy Estoque por Fornecedor", "TFormVariacaoEstoque Variação do Estoque",
                                    "TFormExcluirEstoque Selecionar Estoque",
                                    "TFormPercEnt GLN - Percentual de Entradas",
                                    "TFormPRUFSel Selecionar Percentual do Produto por UF de Origem"}));
}
