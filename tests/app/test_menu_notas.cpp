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
    const TExecucaoModal anterior = DefineExecucaoModal([&](QDialog& d) {
        janelas << QString::fromLatin1(d.metaObject()->className()) + u' ' + d.windowTitle();
        return int(QDialog::Rejected);
    });
    QAction* menu = form.AcaoMenu("Contribuinte/Nota Fiscal/Demais Produtos Registro 40");
    ASSERT_NE(menu, nullptr);
    menu->trigger();

    QAction* item = nullptr;
    for (QAction* a : form.BotaoNotas()->HistoryListMenu()->actions())
        if (a->text() == "Demais Produtos")
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    DefineExecucaoModal(anterior);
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
    };
    for (const auto& i : itens) {
        janelas.clear();
        QAction* menu = form.AcaoMenu(QStringLiteral("Contribuinte/Nota Fiscal/") + QString::fromUtf8(i.Item));
        ASSERT_NE(menu, nullptr) << i.Item;
        menu->trigger();
        for (QAction* a : form.BotaoNotas()->HistoryListMenu()->actions())
            if (a->text() == QString::fromUtf8(i.Item))
                a->trigger();
        EXPECT_EQ(janelas, QStringList({i.Janela, i.Janela})) << i.Item;
    }
    DefineExecucaoModal(anterior);
}
