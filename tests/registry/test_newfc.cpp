// The quick add of a client or supplier: its field checks (no table reads),
// the key read, the save and the pick it hands back.

#include "InformanteTeste.h"
#include "QNNewFC.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TNewForCliTeste : public TInformanteTeste {};

}  // namespace

// Unlike the maintenance form, leaving the CNPJ here reads nothing from the table, even for a key
// that exists.
TEST_F(TNewForCliTeste, ChecagensNaSaidaDosCamposSemLerATabela)
{
    // This row matches the CNPJ typed below; a table read would have filled razão social, so its
    // staying empty shows that none happened.
    InsereForCli("11222333000181", "110042490114", "SP", "POSTO BOM");
    TFormNewForCli f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Fornecedor / Cliente"));
    Ativa(f);
    ASSERT_TRUE(f.IsGetKey);
    EXPECT_EQ(QApplication::focusWidget(), f.EditCNPJ);
    EXPECT_FALSE(f.EditRazSocial->isEnabled());
    EXPECT_FALSE(f.ComboBoxCategoria->isEnabled());
    // Thirteen categories, each text starting with its code, and none chosen at the start.
    EXPECT_EQ(f.ComboBoxCategoria->count(), 13);
    EXPECT_EQ(f.ComboBoxCategoria->itemText(0), "ARM ARMAZENADOR");
    EXPECT_EQ(f.ComboBoxCategoria->currentIndex(), -1);

    struct TCaso {
        QLineEdit* Campo;
        const char* Texto;
        QString Mensagem;  // empty: accepted
    };
    // Ten digits fit neither a CPF nor a CNPJ; under SP, "123" fails the IE check, while an IE
    // beginning with PR is taken as it is.
    const TCaso chave[] = {
        {f.EditCNPJ, "", QStringLiteral("CNPJ ou CPF requerido!")},
        {f.EditCNPJ, "1234567890", QStringLiteral("CNPJ ou CPF inválido!")},
        {f.EditCNPJ, "11111111112", QStringLiteral("CPF inválido.")},
        {f.EditCNPJ, "11222333000182", QStringLiteral("CNPJ inválido.")},
        {f.EditCNPJ, "11222333000181", QString()},
        {f.EditUF, "", QStringLiteral("UF Requerida")},
        {f.EditUF, "XX", QStringLiteral("UF inválida!")},
        {f.EditUF, "SP", QString()},
        {f.EditIE, "", QStringLiteral("Inscrição Estadual requerida!")},
        {f.EditIE, "123", QStringLiteral("Inscrição Estadual inválida!")},
        {f.EditIE, "PR123", QString()},  // no check, no question
    };
    for (const TCaso& c : chave) {
        Foca(c.Campo);
        c.Campo->setText(c.Texto);
        const int marca = Roteiro.Registros.size();
        // Focus goes from the CNPJ to the UF, and from any other field to the CNPJ, which is not a
        // destination that skips the check.
        Foca(f.EditCNPJ == c.Campo ? static_cast<QWidget*>(f.EditUF) : f.EditCNPJ);
        const QStringList esperado = c.Mensagem.isEmpty() ? QStringList() : QStringList({c.Mensagem});
        EXPECT_EQ(TextosDesde(Roteiro, marca), esperado) << c.Texto;
        // After a box, focus returns to the field that was left.
        if (!c.Mensagem.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), c.Campo) << c.Texto;
        }
    }
    // nothing read on the way: the fields stay empty
    EXPECT_EQ(f.EditRazSocial->text(), "");
    EXPECT_TRUE(f.IsGetKey);

    // towards Cancelar no check runs
    Foca(f.EditUF);
    f.EditUF->clear();
    const int marca = Roteiro.Registros.size();
    // Moving to Cancelar skips the UF check, so no box is recorded.
    Foca(f.ButtonCancelar);
    EXPECT_EQ(Roteiro.Registros.size(), marca);
    EXPECT_EQ(Roteiro.FaltouResposta, 0);
}

TEST_F(TNewForCliTeste, IEConfirmadaLeARegistroEOKSoExigeARazaoSocial)
{
    InsereForCli("11222333000181", "110042490114", "SP", "POSTO BOM", "PRV", "JARDIM DAS FLORES GUANABARA");
    TFormNewForCli f;
    Ativa(f);
    f.EditCNPJ->setText("11222333000181");
    f.EditUF->setText("SP");
    Foca(f.EditIE);
    f.EditIE->setText("110042490114");

    // No to the question: focus back in the IE
    Roteiro.Responde(false);
    Foca(f.ButtonOK);
    EXPECT_EQ(Roteiro.Ultimo(), QStringLiteral("Confirma a identificação CNPJ/CPF, UF e IE?"));
    EXPECT_EQ(QApplication::focusWidget(), f.EditIE);
    EXPECT_TRUE(f.IsGetKey);

    // Yes: the row read, the data stage with focus in razão social
    Roteiro.Responde(true);
    // Yes reads the matching row into the data stage.
    Foca(f.ButtonOK);
    EXPECT_FALSE(f.IsGetKey);
    EXPECT_EQ(QApplication::focusWidget(), f.EditRazSocial);
    EXPECT_FALSE(f.EditCNPJ->isEnabled());
    EXPECT_EQ(f.EditRazSocial->text(), "POSTO BOM");
    EXPECT_EQ(f.EditBairro->text(), "JARDIM DAS FLORES GUANABARA");  // longer than 15, kept whole
    EXPECT_EQ(f.Categoria(), "PRV");

    f.EditRazSocial->clear();
    f.EditEndereco->clear();
    // In the data stage, OK requires only razão social: endereço is empty too, yet there is just
    // one box, and the dialog stays open.
    f.ButtonOKClick();
    EXPECT_EQ(Roteiro.Ultimo(), QStringLiteral("Razão Social requerida!"));
    EXPECT_EQ(QApplication::focusWidget(), f.EditRazSocial);
    EXPECT_EQ(f.ModalResult(), mrNone);

    f.EditRazSocial->setText("POSTO BOM D'OESTE");
    f.ButtonOKClick();
    // A valid OK saves the row and closes the dialog with mrOk, handing the row back in
    // SelRegForCli.
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(Linhas("SELECT RAZSOCIAL, ENDERECO, BAIRRO, CATEGORIA FROM TBFORCLI"),
              QStringList({"POSTO BOM D'OESTE||JARDIM DAS FLORES GUANABARA|PRV"}));
    const TSelRegForCli& p = VarGlobal.SelRegForCli;
    EXPECT_EQ(QStringList({p.CNPJ, p.IE, p.UF, p.RazSocial, p.Categoria}),
              QStringList({"11222333000181", "110042490114", "SP", "POSTO BOM D'OESTE", "PRV"}));
    // Bairro was saved in the table, yet comes back empty here: the pick carries only the key, the
    // name and the category.
    EXPECT_EQ(p.Endereco + p.Bairro + p.Municipio + p.Cep, "");
}

TEST_F(TNewForCliTeste, OKNaEtapaDaChaveConfereAChaveMesmoSemSaidaDosCampos)
{
    TFormNewForCli f;
    Ativa(f);
    struct TCaso {
        const char *CNPJ, *UF, *IE;
        QString Mensagem;
    };
    // Each case breaks one key field, and OK gets one box and stays in the key stage. The checks
    // run even though focus never left the fields.
    const TCaso casos[] = {
        {"11222333000181", "SP", "", QStringLiteral("Inscrição Estadual requerida!")},
        {"", "SP", "110042490114", QStringLiteral("CNPJ requerido!")},
        {"11222333000182", "SP", "110042490114", QStringLiteral("CNPJ inválido.")},
        {"11222333000181", "", "110042490114", QStringLiteral("UF Requerida")},
        {"11222333000181", "ZZ", "110042490114", QStringLiteral("UF inválida!")},
        {"11222333000181", "SP", "110042490115", QStringLiteral("Inscrição Estadual inválida!")},
    };
    for (const TCaso& c : casos) {
        f.EditCNPJ->setText(c.CNPJ);
        f.EditUF->setText(c.UF);
        f.EditIE->setText(c.IE);
        const int marca = Roteiro.Registros.size();
        f.ButtonOKClick();
        EXPECT_EQ(TextosDesde(Roteiro, marca), QStringList({c.Mensagem})) << c.CNPJ << c.UF << c.IE;
        EXPECT_TRUE(f.IsGetKey);
    }

    // an IE beginning with "PR" is taken as it is
    f.EditCNPJ->setText("11222333000181");
    f.EditUF->setText("PR");
    f.EditIE->setText("PRODUTOR");
    // Under PR, PRODUTOR passes OK here, and the data stage begins.
    f.ButtonOKClick();
    ASSERT_FALSE(f.IsGetKey);
    f.EditRazSocial->setText("SITIO");
    // Only razão social is filled, and it is enough to save the row.
    f.ButtonOKClick();
    EXPECT_EQ(Linhas("SELECT CNPJ, IE, UF, RAZSOCIAL FROM TBFORCLI"),
              QStringList({"11222333000181|PRODUTOR|PR|SITIO"}));
}

TEST_F(TNewForCliTeste, CancelarLimpaAEscolhaENaoGrava)
{
    TFormNewForCli f;
    Ativa(f);
    f.EditCNPJ->setText("11222333000181");
    f.EditUF->setText("SP");
    f.EditIE->setText("ISENTO");
    f.ButtonOKClick();
    f.EditRazSocial->setText("X");
    // Cancelar in the data stage closes with mrCancel, leaves the pick empty and writes nothing to
    // the table.
    f.ButtonCancelar->click();
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_EQ(VarGlobal.SelRegForCli.RazSocial, "");
    EXPECT_TRUE(Linhas("SELECT * FROM TBFORCLI").isEmpty());
}
