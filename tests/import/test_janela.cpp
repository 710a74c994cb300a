// The import window: the header of the chosen file, OK that imports and
// closes the window, or shows the report and keeps it open.

#include "ImpTeste.h"

#include "QNClaCon.h"
#include "TFormImportarCTB.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Tests the import window: the fixture connects the program-wide informant and reference databases
// in the test tree and shows the form, and tear-down closes both before the base tear-down runs.
// Escolhe writes a path into the file field and then calls the field's exit handler, which is the
// step that reads the chosen file's header into the label.
class TJanelaTeste : public TImpTeste {
protected:
    void SetUp() override
    {
        TImpTeste::SetUp();
        ASSERT_TRUE(ClaCon->FPri->ConectaBanco(Arvore.Raiz() + QStringLiteral("inf.fdb")));
        ASSERT_TRUE(ClaCon->FGST->ConectaBanco(Arvore.Raiz() + QStringLiteral("gst.fdb")));
        Form.show();
    }
    void TearDown() override
    {
        // Both connections close before the base tear-down, reversing the set-up's order.
        ClaCon->FPri->Close();
        ClaCon->FGST->Close();
        TImpTeste::TearDown();
    }
    void Escolhe(const QString& arquivo)
    {
        Form.FilenameEdit->setText(arquivo);
        Form.FilenameEditExit();
    }

    TFormImportarCTB Form;
};

TEST_F(TJanelaTeste, CabecalhoDoArquivoEscolhido)
{
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Importar"));
    EXPECT_EQ(Form.size(), QSize(584, 272));
    EXPECT_FALSE(Form.CheckBoxExcluir->isChecked());

    Escolhe(Fixture(QStringLiteral("import/movimento_limpo.txt")));
    EXPECT_EQ(Form.LabelHeader->text(), QStringLiteral("CNPJ: 11.222.333/0001-81  Inscrição Estadual: 0639916194652  "
                                                       "UF: MG\n\nRazão Social: DISTRIBUIDORA TESTE LTDA"));
    EXPECT_TRUE(Roteiro.Registros.isEmpty());

    // A file holding only a type-20 line gives no header: the label empties and exactly one
    // message is recorded.
    GravaArquivo({L20});
    Escolhe(Param.Arquivo);
    EXPECT_EQ(Form.LabelHeader->text(), QString());
    EXPECT_EQ(Roteiro.Textos().size(), 1);

    // Leaving the field empty checks nothing.
    Roteiro.Limpa();
    Escolhe(QString());
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
}

TEST_F(TJanelaTeste, OKImportaEFecha)
{
    Escolhe(Fixture(QStringLiteral("import/movimento_irregular.txt")));
    Form.ButtonOK->click();
    // An irregular file ends in one preview of its report and no save.
    EXPECT_EQ(Previews, 1);
    EXPECT_TRUE(Form.isVisible());  // the user may correct the file and press OK again
    EXPECT_TRUE(Form.ButtonOK->isEnabled());

    Roteiro.Limpa();
    Escolhe(Fixture(QStringLiteral("import/movimento_limpo.txt")));
    Form.CheckBoxExcluir->setChecked(true);
    // This stored invoice '1' is gone after the import because the delete box is checked, leaving
    // only the file's invoice.
    ASSERT_TRUE(Banco.RunSql(QStringLiteral("INSERT INTO TBNF (MESANOAPU, NUMNF) VALUES ('012016', '1')")));
    Form.ButtonOK->click();
    EXPECT_EQ(Roteiro.Textos(), QStringList {QStringLiteral("Importação realizada com sucesso!")});
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(NUMNF) FROM TBNF")), QStringLiteral("000000123"));
}
