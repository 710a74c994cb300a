// Maintenance of clients and suppliers: the two stages, the field checks with
// their reads of the table, add, change, find through the selection grid and
// delete (refused while a register-40 invoice names the row).

#include "InformanteTeste.h"
#include "QNManuFC.h"
#include "QNSelFC.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TManuForCliTeste : public TInformanteTeste {
protected:
    // Types the key and confirms it on leaving the IE: the data stage.
    void EntraChave(TFormManuForCli& f, const char* cnpj, const char* uf, const char* ie)
    {
        // Each field gets focus before it is filled, so that moving focus on runs the exit check
        // of the field just filled. The Yes is queued before focus leaves the IE, because leaving
        // it asks the confirmation question, and only a Yes moves the form to the data stage.
        Foca(f.EditCNPJ);
        f.EditCNPJ->setText(cnpj);
        Foca(f.EditUF);
        f.EditUF->setText(uf);
        Foca(f.EditIE);
        f.EditIE->setText(ie);
        Roteiro.Responde(true);
        Foca(f.ButtonOK);
    }

    // Ten values in screen order, with the category as Categoria() gives it. Joined with no
    // separator, a cleared form gives the empty string, which the tests use to see that the form
    // was emptied.
    static QStringList Campos(TFormManuForCli& f)
    {
        return {f.EditCNPJ->text(), f.EditUF->text(), f.EditIE->text(), f.EditRazSocial->text(),
                f.EditEndereco->text(), f.EditBairro->text(), f.EditCep->text(), f.EditMunicipio->text(),
                f.EditEmail->text(), f.Categoria()};
    }
};

}  // namespace

// Follows one insert into an empty table: the key stage, the confirmation, each refusal of OK in
// turn, the saved row, and the form back in the key stage.
TEST_F(TManuForCliTeste, IncluiComAsChecagensDoOKNaOrdemEVoltaAEtapaDaChave)
{
    TFormManuForCli f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Fornecedor / Cliente"));
    Ativa(f);
    EXPECT_TRUE(f.IsGetKey);
    EXPECT_EQ(f.QtdRec, 0);
    // With QtdRec at 0 there is nothing to find, so Localizar is off; once a row is saved, it
    // turns on.
    EXPECT_FALSE(f.ButtonLocalizar->isEnabled());
    EXPECT_FALSE(f.ButtonCancelar->isEnabled());
    EXPECT_FALSE(f.ButtonExcluir->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.EditCNPJ);
    for (QWidget* w : std::initializer_list<QWidget*> {f.EditRazSocial, f.EditEndereco, f.EditBairro, f.EditCep,
                                                       f.EditMunicipio, f.EditEmail, f.ComboBoxCategoria})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // typed in lower case, kept in upper case
    QTest::keyClicks(f.EditCNPJ, "11222333000181");
    Foca(f.EditUF);
    // keyClicks sends real key events, unlike setText, so the next check sees what the field does
    // to typed input.
    QTest::keyClicks(f.EditUF, "sp");
    EXPECT_EQ(f.EditUF->text(), "SP");
    Foca(f.EditIE);
    f.EditIE->setText("110042490114");
    // Queued before focus leaves the IE, since that departure is what asks the question checked
    // next.
    Roteiro.Responde(true);
    Foca(f.ButtonOK);
    EXPECT_EQ(Roteiro.Ultimo(), QStringLiteral("Confirma a identificação CNPJ/CPF, UF e IE?"));
    // ASSERT rather than EXPECT, because every later step needs the data stage.
    ASSERT_FALSE(f.IsGetKey);
    EXPECT_EQ(QApplication::focusWidget(), f.EditRazSocial);
    EXPECT_TRUE(f.ButtonCancelar->isEnabled());
    EXPECT_TRUE(f.ButtonExcluir->isEnabled());
    EXPECT_FALSE(f.EditCNPJ->isEnabled());

    // OK in the data stage: the first missing field, in order
    struct TPasso {
        QWidget* Campo;      // the field the message points at
        QString Mensagem;
        // Fixes only the problem of this step, so that the next OK stops at the next check in the
        // order.
        std::function<void()> Corrige;
    };
    // The order of the rows is the order in which OK checks the fields; bairro and e-mail never
    // stop it. The CEP takes three steps: "1301" has four characters and gets "CEP inválido!";
    // "1301000X" has eight but holds a letter and gets "CEP deve ser numérico!". So the length is
    // checked before the digits.
    const TPasso passos[] = {
        {f.EditRazSocial, QStringLiteral("Razão Social requerida!"), [&] { f.EditRazSocial->setText("D'AVILA & CIA 50%"); }},
        {f.EditEndereco, QStringLiteral("Endereco requerido!"), [&] { f.EditEndereco->setText("RUA A"); }},
        {f.EditCep, QStringLiteral("CEP requerido!"), [&] { f.EditCep->setText("1301"); }},
        {f.EditCep, QStringLiteral("CEP inválido!"), [&] { f.EditCep->setText("1301000X"); }},
        {f.EditCep, QStringLiteral("CEP deve ser numérico!"), [&] { f.EditCep->setText("13010000"); }},
        {f.EditMunicipio, QStringLiteral("Município requerido!"), [&] { f.EditMunicipio->setText("CAMPINAS"); }},
        {f.ComboBoxCategoria, QStringLiteral("Categoria requerido!"), [&] { f.ComboBoxCategoria->setCurrentIndex(4); }},
    };
    for (const TPasso& p : passos) {
        // The count before the click, so that TextosDesde returns only what this click showed;
        // each refusal must show exactly one box.
        const int marca = Roteiro.Registros.size();
        f.ButtonOKClick();
        EXPECT_EQ(TextosDesde(Roteiro, marca), QStringList({p.Mensagem}));
        EXPECT_EQ(QApplication::focusWidget(), p.Campo) << p.Mensagem.toStdString();
        // A refused OK leaves the form in the data stage.
        EXPECT_FALSE(f.IsGetKey);
        p.Corrige();
    }
    const int marca = Roteiro.Registros.size();
    f.ButtonOKClick();
    // A save that goes through shows no box at all.
    EXPECT_EQ(Roteiro.Registros.size(), marca);
    // The apostrophe, ampersand and percent of the name are stored as typed, and category index 4
    // is stored as DIS. IEST, bairro and e-mail are saved empty.
    EXPECT_EQ(Linhas("SELECT CNPJ, IE, IEST, UF, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, CEP, EMAIL, CATEGORIA "
                     "FROM TBFORCLI"),
              QStringList({"11222333000181|110042490114||SP|D'AVILA & CIA 50%|RUA A||CAMPINAS|13010000||DIS"}));

    // emptied, key stage, Localizar now offered
    EXPECT_TRUE(f.IsGetKey);
    // After the save, all ten fields are cleared.
    EXPECT_EQ(Campos(f).join(""), "");
    // QtdRec now counts the one saved row, which is what enables Localizar.
    EXPECT_EQ(f.QtdRec, 1);
    EXPECT_TRUE(f.ButtonLocalizar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.EditCNPJ);
}

// Each case fills one key field and sends the focus to a chosen widget; that destination decides
// whether the exit check runs.
TEST_F(TManuForCliTeste, ChecagensNaSaidaDosCamposEOndeNaoRodam)
{
    // One row, so that Localizar is enabled and focus can move to it in the cases below.
    InsereForCli("12345678000195", "ISENTO", "RJ", "OUTRO");  // Localizar offered
    TFormManuForCli f;
    Ativa(f);
    ASSERT_TRUE(f.ButtonLocalizar->isEnabled());
    struct TCaso {
        QLineEdit* Campo;
        const char* Texto;
        // The widget that focus moves to. After a box, focus comes back to the field; without one,
        // it reaches this widget.
        QWidget* Destino;
        QString Mensagem;  // empty: no box
    };
    // Twelve digits fit neither the eleven of a CPF nor the fourteen of a CNPJ, so that case gets
    // the general message. The empty CNPJ is left silently towards Cancelar, Localizar and Fechar;
    // the empty UF only towards Fechar; the empty IE when going back to the UF.
    const TCaso casos[] = {
        {f.EditCNPJ, "", f.EditUF, QStringLiteral("CNPJ ou CPF requerido!")},
        {f.EditCNPJ, "123456789012", f.EditUF, QStringLiteral("CNPJ ou CPF inválido!")},
        {f.EditCNPJ, "11111111112", f.EditUF, QStringLiteral("CPF inválido.")},
        {f.EditCNPJ, "11222333000182", f.EditUF, QStringLiteral("CNPJ inválido.")},
        {f.EditCNPJ, "", f.ButtonCancelar, QString()},
        {f.EditCNPJ, "", f.ButtonLocalizar, QString()},
        {f.EditCNPJ, "", f.ButtonFechar, QString()},
        {f.EditCNPJ, "52998224725", f.EditUF, QString()},
        {f.EditUF, "", f.EditIE, QStringLiteral("UF Requerida")},
        {f.EditUF, "XX", f.EditIE, QStringLiteral("UF inválida!")},
        {f.EditUF, "", f.ButtonFechar, QString()},
        {f.EditUF, "MG", f.EditIE, QString()},
        {f.EditIE, "", f.ButtonOK, QStringLiteral("Inscrição Estadual requerida!")},
        {f.EditIE, "0623079040082", f.ButtonOK, QStringLiteral("Inscrição Estadual inválida!")},
        {f.EditIE, "", f.EditUF, QString()},  // back to the UF
        {f.EditIE, "PR999", f.ButtonOK, QString()},  // no check digits, no question
    };
    // Cancelar is disabled in the key stage: enabled here only so that the
    // focus can move to it.
    f.ButtonCancelar->setEnabled(true);
    for (const TCaso& c : casos) {
        Foca(c.Campo);
        // The text is set after the field has focus, so the check on leaving reads this text.
        c.Campo->setText(c.Texto);
        const int marca = Roteiro.Registros.size();
        Foca(c.Destino);
        const QStringList esperado = c.Mensagem.isEmpty() ? QStringList() : QStringList({c.Mensagem});
        EXPECT_EQ(TextosDesde(Roteiro, marca), esperado) << c.Campo->objectName().toStdString() << " " << c.Texto;
        EXPECT_EQ(QApplication::focusWidget(), c.Mensagem.isEmpty() ? c.Destino : c.Campo) << c.Texto;
        EXPECT_EQ(Roteiro.Registros.last().Tipo, TTipoMensagem::Informacao);
    }
    // Exit checks alone never move the form out of the key stage.
    EXPECT_TRUE(f.IsGetKey);
    EXPECT_EQ(Roteiro.FaltouResposta, 0);

    // the data fields: razão social, endereço and CEP not towards Cancelar or
    // Fechar; categoria and município always
    f.EditIE->setText("ISENTO");
    Foca(f.EditIE);
    // ISENTO passes the IE check, and OK in the key stage enters the data stage without asking the
    // confirmation question.
    f.ButtonOKClick();
    ASSERT_FALSE(f.IsGetKey);
    f.EditRazSocial->setText("POSTO");
    f.EditEndereco->setText("RUA A");
    f.EditMunicipio->setText("CAMPINAS");
    // Index 0 is a valid category, so the category check fires only when a case empties it.
    f.ComboBoxCategoria->setCurrentIndex(0);
    struct TCasoDado {
        QWidget* Campo;
        QWidget* Destino;
        QString Mensagem;
    };
    // Moving to Localizar still runs the razão social check; the município and category checks run
    // even towards Cancelar and Fechar.
    const TCasoDado dados[] = {
        {f.EditRazSocial, f.EditEndereco, QStringLiteral("Razão Social requerida!")},
        {f.EditRazSocial, f.ButtonCancelar, QString()},
        {f.EditRazSocial, f.ButtonFechar, QString()},
        {f.EditRazSocial, f.ButtonLocalizar, QStringLiteral("Razão Social requerida!")},
        {f.EditEndereco, f.EditBairro, QStringLiteral("Endereço requerido!")},
        {f.EditEndereco, f.ButtonFechar, QString()},
        {f.EditMunicipio, f.ButtonCancelar, QStringLiteral("Município requerido!")},
        {f.ComboBoxCategoria, f.ButtonFechar, QStringLiteral("Categoria requerida!")},
    };
    for (const TCasoDado& c : dados) {
        // the field emptied, left, and filled again
        auto* edit = qobject_cast<QLineEdit*>(c.Campo);
        const QString antes = edit ? edit->text() : QString();
        Foca(c.Campo);
        edit ? edit->clear() : f.ComboBoxCategoria->setCurrentIndex(-1);
        const int marca = Roteiro.Registros.size();
        Foca(c.Destino);
        const QStringList esperado = c.Mensagem.isEmpty() ? QStringList() : QStringList({c.Mensagem});
        EXPECT_EQ(TextosDesde(Roteiro, marca), esperado) << c.Campo->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.Mensagem.isEmpty() ? c.Destino : c.Campo);
        // Put back, so that each case meets only one empty field.
        edit ? edit->setText(antes) : f.ComboBoxCategoria->setCurrentIndex(0);
    }
    // An empty CEP passes on leaving, though OK requires it. "1301" is too short; "13O10000" has
    // the right length but a letter O, so only the numeric message applies.
    const struct {
        const char* Cep;
        QString Mensagem;
    } ceps[] = {{"", QString()},
                {"1301", QStringLiteral("CEP deve ter 8 posições numéricas.")},
                {"13O10000", QStringLiteral("CEP deve ser numérico!")},
                {"13010000", QString()}};
    for (const auto& c : ceps) {
        Foca(f.EditCep);
        f.EditCep->setText(c.Cep);
        const int marca = Roteiro.Registros.size();
        Foca(f.EditBairro);
        const QStringList esperado = c.Mensagem.isEmpty() ? QStringList() : QStringList({c.Mensagem});
        EXPECT_EQ(TextosDesde(Roteiro, marca), esperado) << c.Cep;
    }
}

// Leaving CNPJ and UF reads the table: the fields are filled when the key typed so far matches one
// row, and left waiting when it matches several.
TEST_F(TManuForCliTeste, CNPJComUmaSoLinhaPreencheTudoComDuasEsperaUFEIE)
{
    // A CPF with one row, and a CNPJ with three rows: one in SP and two in MG.
    InsereForCli("52998224725", "ISENTO", "SP", "JOSE", "CNF", "CENTRO");
    InsereForCli("11222333000181", "110042490114", "SP", "POSTO SP", "PRV");
    InsereForCli("11222333000181", "0623079040081", "MG", "POSTO MG", "DIS");
    InsereForCli("11222333000181", "0623079040162", "MG", "POSTO MG 2", "DIS");
    TFormManuForCli f;
    Ativa(f);
    EXPECT_EQ(f.QtdRec, 4);
    EXPECT_TRUE(f.ButtonLocalizar->isEnabled());

    // a CPF with one row: every field at once
    f.EditCNPJ->setText("52998224725");
    // The one matching row fills everything, UF and IE included, and the form stays in the key
    // stage.
    Foca(f.EditUF);
    EXPECT_EQ(Campos(f), QStringList({"52998224725", "SP", "ISENTO", "JOSE", "RUA A, 1", "CENTRO", "13010000",
                                      "CAMPINAS", "A@B.COM", "CNF"}));
    EXPECT_TRUE(f.IsGetKey);

    // a CNPJ with three rows: nothing until the UF; one row in SP fills
    Foca(f.EditCNPJ);
    f.EditCNPJ->setText("11222333000181");
    Foca(f.EditUF);
    // Three rows match, so leaving the CNPJ fills nothing.
    EXPECT_EQ(Campos(f).join(""), "11222333000181");
    f.EditUF->setText("SP");
    // CNPJ plus SP narrows the match to one row, and its IE is filled too.
    Foca(f.EditIE);
    EXPECT_EQ(f.EditRazSocial->text(), "POSTO SP");
    EXPECT_EQ(f.EditIE->text(), "110042490114");
    // two in MG: the UF empties the rest and fills nothing
    Foca(f.EditUF);
    f.EditUF->setText("MG");
    Foca(f.EditIE);
    // CNPJ plus MG matches two rows: every field but CNPJ and UF is emptied, even the IE filled
    // just before.
    EXPECT_EQ(Campos(f).join("|"), "11222333000181|MG||||||||");

    // the IE picks the row, the question confirms it and the data stage shows it
    f.EditIE->setText("0623079040162");
    Roteiro.Responde(true);
    Foca(f.ButtonOK);
    ASSERT_FALSE(f.IsGetKey);
    EXPECT_EQ(f.EditRazSocial->text(), "POSTO MG 2");

    // changed and saved: the same row rewritten
    f.EditRazSocial->setText("POSTO MG DOIS");
    f.ButtonOKClick();
    EXPECT_TRUE(f.IsGetKey);
    // The save rewrites the existing row: the count stays 4, and IEST, which is not on the form,
    // keeps ST1.
    EXPECT_EQ(Linhas("SELECT RAZSOCIAL, IEST FROM TBFORCLI WHERE IE = '0623079040162'"),
              QStringList({"POSTO MG DOIS|ST1"}));
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TBFORCLI"), QStringList({"4"}));
}

// OK in the key stage checks CNPJ, UF and IE in that order. Each refused case breaks one of them
// and gets one box, with texts that differ from the exit checks. Under PR, PRODUTOR is refused and
// 1234567850 passes; lower-case isento is accepted.
TEST_F(TManuForCliTeste, OKConfereAChaveDeNovoPRSoPassaSeValidaEIsentoPassa)
{
    TFormManuForCli f;
    Ativa(f);
    struct TCaso {
        const char *CNPJ, *UF, *IE;
        QString Mensagem;  // empty: the data stage begins
    };
    const TCaso casos[] = {
        {"", "SP", "ISENTO", QStringLiteral("CNPJ requerido!")},
        {"11222333000182", "SP", "ISENTO", QStringLiteral("CNPJ inválido.")},
        {"1122233300018", "SP", "ISENTO", QStringLiteral("CNPJ ou CPF inválido!")},
        {"11222333000181", "", "ISENTO", QStringLiteral("UF requerida!")},
        {"11222333000181", "ZZ", "ISENTO", QStringLiteral("UF inválida!")},
        {"11222333000181", "SP", "", QStringLiteral("Inscrição Estadual requerida!")},
        {"11222333000181", "PR", "PRODUTOR", QStringLiteral("Inscrição Estadual inválida!")},
        {"11222333000181", "SP", "isento", QString()},
        {"11222333000181", "PR", "1234567850", QString()},
    };
    for (const TCaso& c : casos) {
        f.EditCNPJ->setText(c.CNPJ);
        f.EditUF->setText(c.UF);
        f.EditIE->setText(c.IE);
        const int marca = Roteiro.Registros.size();
        f.ButtonOKClick();
        if (c.Mensagem.isEmpty()) {
            EXPECT_EQ(Roteiro.Registros.size(), marca) << c.IE;
            EXPECT_FALSE(f.IsGetKey) << c.IE;
            // Cancelar empties the form and returns it to the key stage, ready for the next case.
            f.ButtonCancelarClick();
            EXPECT_EQ(Campos(f).join(""), "");
        } else {
            EXPECT_EQ(TextosDesde(Roteiro, marca), QStringList({c.Mensagem})) << c.CNPJ << c.UF << c.IE;
            EXPECT_TRUE(f.IsGetKey);
        }
    }
}

TEST_F(TManuForCliTeste, LocalizarPreencheOFormularioComAEscolha)
{
    InsereForCli("11222333000181", "110042490114", "SP", "POSTO SP", "PRV");
    InsereForCli("12345678000195", "ISENTO", "RJ", "POSTO RJ", "CFC");
    TFormManuForCli f;
    Ativa(f);
    // A partial key that the chosen row replaces.
    f.EditCNPJ->setText("99");

    bool cancelar = false;
    int vezes = 0;
    // The lambda acts in the place of the user of the selection dialog that Localizar opens, and
    // its return value is the dialog's result; vezes shows that the dialog opened once.
    TModalRoteiro m([&](QDialog& d) {
        ++vezes;
        auto* sel = qobject_cast<TFormSelForCli*>(&d);
        EXPECT_TRUE(sel);
        // The selection dialog opened from this form does not offer adding a new row.
        EXPECT_FALSE(sel->HabilitaNovo());
        Ativa(d);
        if (cancelar) {
            sel->ButtonCancelar->click();
        } else {
            // Of the two names, only POSTO RJ matches "POSTO R", so OK picks that row.
            sel->EditTexto->setText("POSTO R");
            sel->Consulta();
            sel->ButtonOK->click();
        }
        return sel->ModalResult();
    });
    f.ButtonLocalizarClick();
    EXPECT_EQ(vezes, 1);
    ASSERT_FALSE(f.IsGetKey);
    // The chosen row fills every field, with its bairro empty, and the form moves to the data
    // stage with the focus in razão social.
    EXPECT_EQ(Campos(f), QStringList({"12345678000195", "RJ", "ISENTO", "POSTO RJ", "RUA A, 1", "", "13010000",
                                      "CAMPINAS", "A@B.COM", "CFC"}));
    EXPECT_EQ(f.focusWidget(), f.EditRazSocial);

    cancelar = true;
    // Cancelling the selection clears what was loaded and returns the form to the key stage.
    f.ButtonLocalizarClick();
    EXPECT_TRUE(f.IsGetKey);
    EXPECT_EQ(Campos(f).join(""), "");
    EXPECT_EQ(f.focusWidget(), f.EditCNPJ);
}

// Deletion looks for invoices that name the row's CNPJ, IE and UF.
TEST_F(TManuForCliTeste, ExcluirRecusadoComNotaDoRegistro40)
{
    InsereForCli("11222333000181", "110042490114", "SP", "POSTO SP", "PRV");
    InsereForCli("12345678000195", "ISENTO", "RJ", "POSTO RJ", "CFC");
    // A TBNF invoice names the first row, so its deletion is refused. The second row is named only
    // in TB45, which does not stop its deletion.
    Executa("INSERT INTO TBNF (MESANOAPU, CNPJ, IE, UF, NUMNF) VALUES ('012024', '11222333000181', "
            "'110042490114', 'SP', '1')");
    Executa("INSERT INTO TB45 (CNPJ, IE, UF) VALUES ('12345678000195', 'ISENTO', 'RJ')");
    TFormManuForCli f;
    Ativa(f);

    // with a register-40 invoice: refused
    EntraChave(f, "11222333000181", "SP", "110042490114");
    ASSERT_FALSE(f.IsGetKey);
    f.ButtonExcluir->click();
    // The refusal comes without a question, and the form stays in the data stage.
    EXPECT_EQ(Roteiro.Ultimo(), QStringLiteral("Exclusão indevida. Existe Nota Fiscal para este registro."));
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TBFORCLI"), QStringList({"2"}));
    EXPECT_FALSE(f.IsGetKey);

    // only a register-45 invoice: asked, No keeps it, Yes deletes it
    f.ButtonCancelar->click();
    EntraChave(f, "12345678000195", "RJ", "ISENTO");
    ASSERT_FALSE(f.IsGetKey);
    // No to the confirmation keeps the row; the next click, with Yes queued, deletes it.
    Roteiro.Responde(false);
    f.ButtonExcluir->click();
    EXPECT_EQ(Roteiro.Ultimo(), QStringLiteral("Confirma exclusão do registro?"));
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TBFORCLI"), QStringList({"2"}));
    Roteiro.Responde(true);
    f.ButtonExcluir->click();
    EXPECT_EQ(Linhas("SELECT CNPJ FROM TBFORCLI"), QStringList({"11222333000181"}));
    // After the deletion the form is cleared, and QtdRec drops to the one remaining row.
    EXPECT_TRUE(f.IsGetKey);
    EXPECT_EQ(Campos(f).join(""), "");
    EXPECT_EQ(f.QtdRec, 1);
    EXPECT_EQ(Roteiro.FaltouResposta, 0);
}
