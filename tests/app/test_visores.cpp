/*
 * Checks the main window's document viewers through the interaction script and a replaced modal
 * runner. A missing CFOP or Annex III document yields a message naming its path, and once the file
 * exists the viewer opens with that file. The text viewer opens only after the open dialog returns
 * a name. The popup items that open viewers stay disabled while the viewer runs.
 */
#include "QNClaPath.h"
#include "QNForm.h"
#include "QNMaCTB.h"
#include "QNVerRTF.h"
#include "QNViewTxt.h"
#include "QuarnTeste.h"
#include "TInteracaoRoteiro.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Swaps in a modal runner for its lifetime and restores the previous one on destruction, even when
// an ASSERT leaves the test early.
struct TModal {
    explicit TModal(TExecucaoModal f) : Anterior(DefineExecucaoModal(std::move(f))) {}
    ~TModal() { DefineExecucaoModal(Anterior); }
    TExecucaoModal Anterior;
};

} // namespace

TEST(JanelaPrincipalVisores, CfopAbreODocumentoComOItemDoPopupDesligado)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    TMainFormCTB form;
    QAction* popup = form.AcaoPopup("CFOP ");
    ASSERT_TRUE(popup->isEnabled());

    form.AcaoMenu("Tabelas/CFOP")->trigger();
    EXPECT_EQ(r.Ultimo(), "Arquivo não encontrado: " + TClaPath::GetFileNameCFOP());

    ASSERT_TRUE(QFile::copy(Fixture("ui/tabcfop.rtf"), TClaPath::GetFileNameCFOP()));
    QString titulo, arquivo;
    bool ligadoDurante = true;
    TModal modal([&](QDialog& d) {
        auto& rtf = dynamic_cast<TFormViewRTF&>(d);
        titulo = rtf.windowTitle();
        arquivo = rtf.FileNameRTF;
        EXPECT_TRUE(rtf.StartText.isEmpty());
        EXPECT_EQ(rtf.parent(), nullptr);
        // Read while the viewer runs: the item must be off then and enabled again once the viewer
        // returns.
        ligadoDurante = popup->isEnabled();
        return int(QDialog::Accepted);
    });
    popup->trigger();
    EXPECT_EQ(titulo, "Código Fiscal de Operações e Prestações");
    EXPECT_EQ(arquivo, TClaPath::GetDoc() + "tabcfop.RTF");
    EXPECT_FALSE(ligadoDurante);
    EXPECT_TRUE(popup->isEnabled());
}

TEST(JanelaPrincipalVisores, VisualizarArquivoTextoSoAbreQuandoUmArquivoEEscolhido)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    TMainFormCTB form;
    QAction* popup = form.AcaoPopup("Visualizar Arquivo Texto");
    int modais = 0;
    bool ligadoDurante = true;
    QObject* dono = nullptr;
    TModal modal([&](QDialog& d) {
        ++modais;
        dono = d.parent();
        ligadoDurante = popup->isEnabled();
        return int(QDialog::Accepted);
    });
    r.RespondeTexto(QString());  // the open dialog is cancelled
    popup->trigger();
    EXPECT_EQ(modais, 0);
    EXPECT_TRUE(popup->isEnabled());

    const QString nome = TClaPath::GetTemp() + "lista.txt";
    QFile f(nome);
    f.open(QIODevice::WriteOnly);
    f.write("uma linha\r\n");
    f.close();
    // With a real file chosen, the viewer opens once, owned by the main form.
    r.RespondeTexto(nome);
    popup->trigger();
    EXPECT_EQ(modais, 1);
    EXPECT_EQ(dono, &form);
    EXPECT_FALSE(ligadoDurante);
    EXPECT_TRUE(popup->isEnabled());
    EXPECT_EQ(r.FaltouResposta, 0);
}

TEST(JanelaPrincipalVisores, DescricaoDoAnexoIIIMostraOTextoDoDoc)
{
    TArvoreTeste arvore;
    TInteracaoRoteiro r;
    TMainFormCTB form;
    form.AcaoMenu("Ajuda/Descrição Anexo III Texto")->trigger();
    // Without the document, the message names the full expected path. The second trigger then
    // hands that same path to the text viewer.
    EXPECT_EQ(r.Ultimo(), "Arquivo " + TClaPath::GetDoc() + "DESCAN3.TXT não encontrado!");

    QFile f(TClaPath::GetDoc() + "DESCAN3.TXT");
    f.open(QIODevice::WriteOnly);
    f.write("Anexo III\r\n");
    f.close();
    QString txt;
    TModal modal([&](QDialog& d) {
        txt = dynamic_cast<TFormViewText&>(d).FTxt;
        return int(QDialog::Accepted);
    });
    form.AcaoMenu("Ajuda/Descrição Anexo III Texto")->trigger();
    EXPECT_EQ(txt, TClaPath::GetDoc() + "DESCAN3.TXT");
}
