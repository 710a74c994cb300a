// The identification form: every field check on leaving a field and at OK,
// in order, through the scripted responder; a new informant with its own
// database; editing the open informant's TBID row.

#include "ApoioJanelas.h"
#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNID.h"
#include "QNProcArquivos.h"
#include "QNVar.h"
#include "QuarnTeste.h"
#include "TClaStru.h"
#include "TInteracaoRoteiro.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A complete, valid identification.
void Preenche(TFormIDCont& f)
{
    // Every value here passes its field's check, both on leaving and at OK. Tests that expect a
    // single message change one field after this call, and any other failing field would add a
    // second message.
    f.EditCNPJ->setText("11222333000181");
    f.EditUF->setText("AM");
    f.EditIE->setText("044858132");
    f.EditRazSocial->setText("POSTO RIO NEGRO");
    f.EditEndereco->setText("AV BRASIL 10");
    f.EditBairro->setText("CENTRO");
    f.EditCep->setText("69000000");
    f.EditMunicipio->setText("MANAUS");
    f.EditFone->setText("9233334444");
    f.EditEmail->setText("POSTO@RIO.COM");
    // Index 0 is DIS DISTRIBUIDOR; index -1 would leave the category unselected and trip the
    // category check.
    f.ComboBoxCategoria->setCurrentIndex(0);
    f.EditContato->setText("ANA SILVA");
    f.EditCargoCT->setText("GERENTE");
    // Changing the last digit to 4 gives 'CPF inválido.', so these eleven digits are what the CPF
    // check accepts.
    f.EditCPFCT->setText("52998224725");
    f.EditRGCT->setText("1234567");
    f.EditUFRGCT->setText("AM");
}

// Lists only plain files in the data folder. Empty, it shows that a refused or cancelled form
// created no database; with one name, it shows that a duplicate identity made no second file.
QStringList ArquivosDados() { return QDir(TClaPath::GetDados()).entryList(QDir::Files); }

class TIDContTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT failure in SetUp stops the test before its body runs, so no test works on a
        // half-built tree.
        ASSERT_TRUE(Arvore.Valida());
        ZeraVarGlobal();
        // NomeBancoCTB is filled only by a successful new identification, so clearing it lets each
        // test check that refusals, cancels and edits leave it empty.
        NomeBancoCTB.clear();
    }
    void TearDown() override
    {
        // Closes the informant connection that a successful OK or the edit test opened, so the
        // next test starts with no informant database attached.
        ClaCon->FPri->Close();
        ZeraVarGlobal();
        NomeBancoCTB.clear();
    }

    TArvoreTeste Arvore;
    // Takes every message the form would show, recording its type and text instead of opening a
    // dialog; tests empty it with Limpa before each action whose messages they count.
    TInteracaoRoteiro Roteiro;
};

TEST_F(TIDContTeste, CriacaoCamposVaziosECategoriasDoInformante)
{
    TFormIDCont f;
    EXPECT_FALSE(f.bIsNovoID);
    EXPECT_EQ(f.windowTitle(), U("Identificação do Informante"));
    EXPECT_TRUE(f.EditCNPJ->text().isEmpty());
    // Each category text begins with its three-letter code. The new-informant test selects index 2
    // and finds TRR in CATEGORIA, so the code, not the whole text, is what gets stored.
    ASSERT_EQ(f.ComboBoxCategoria->count(), 3);
    EXPECT_EQ(f.ComboBoxCategoria->itemText(0), "DIS DISTRIBUIDOR");
    EXPECT_EQ(f.ComboBoxCategoria->itemText(1), "IMP IMPORTADOR");
    EXPECT_EQ(f.ComboBoxCategoria->itemText(2), "TRR TRANSPORTADOR REVENDEDOR RETALHISTA");
    EXPECT_EQ(f.ComboBoxCategoria->currentIndex(), -1);
    // These limits cap what can be typed: 60 characters for the company name, 15 for the district
    // and 28 for the contact.
    EXPECT_EQ(f.EditRazSocial->maxLength(), 60);
    EXPECT_EQ(f.EditBairro->maxLength(), 15);
    EXPECT_EQ(f.EditContato->maxLength(), 28);

    // typed text goes in upper case, except in CEP and telephone (the field
    // left on the way holds a valid CNPJ, so its check lets the focus go)
    f.bIsNovoID = true;
    f.EditCNPJ->setText("11222333000181");
    Ativa(f);
    f.EditRazSocial->setFocus();
    // keyClicks sends one key event at a time to the focused edit, so the upper-casing seen here
    // goes through the same path as a user typing.
    QTest::keyClicks(f.EditRazSocial, "posto a");
    EXPECT_EQ(f.EditRazSocial->text(), "POSTO A");
}

TEST_F(TIDContTeste, ChecagensAoSairDeCadaCampoNaOrdem)
{
    TFormIDCont f;
    f.bIsNovoID = true;
    Ativa(f);
    struct TCaso {
        QWidget* Campo;
        QWidget* Proximo;
        const char* Valor;  // nullptr: the category without selection
        const char* Mensagem;
    };
    // Rows for one field follow the order its checks run. For CNPJ: empty, then the wrong length
    // (13 digits), then 14 digits with a bad check digit, whose message ends in a period instead
    // of '!'. CPF repeats the pattern with 10 and 11 digits. A blank UF or address counts as
    // empty. ISENTO is refused as an IE here.
    const TCaso casos[] = {
        {f.EditCNPJ, f.EditUF, "", "CNPJ requerido!"},
        {f.EditCNPJ, f.EditUF, "1122233300018", "CNPJ inválido!"},
        {f.EditCNPJ, f.EditUF, "11222333000180", "CNPJ inválido."},
        {f.EditUF, f.EditIE, " ", "UF Requerida"},
        {f.EditUF, f.EditIE, "XX", "UF inválida!"},
        {f.EditIE, f.EditRazSocial, "", "Inscrição Estadual requerida!"},
        {f.EditIE, f.EditRazSocial, "ISENTO", "Inscrição Estadual inválida!"},
        {f.EditIE, f.EditRazSocial, "IS1234", "Inscrição Estadual inválida!"},
        {f.EditIE, f.EditRazSocial, "044858130", "Inscrição Estadual inválida!"},
        // passes the state's rule, but is no part of a file name
        {f.EditIE, f.EditRazSocial, "99/../../x", "Inscrição Estadual inválida!"},
        {f.EditRazSocial, f.EditEndereco, "", "Razão Social requerida!"},
        {f.EditEndereco, f.EditBairro, "  ", "Endereço requerido!"},
        {f.EditCep, f.EditMunicipio, "", "CEP requerido!"},
        {f.EditCep, f.EditMunicipio, "1234567", "CEP deve ter 8 posições numéricas."},
        {f.EditCep, f.EditMunicipio, "1234567A", "CEP deve ser numérico!"},
        {f.EditMunicipio, f.EditFone, "", "Município requerido!"},
        {f.ComboBoxCategoria, f.EditContato, nullptr, "Categoria requerida!"},
        {f.EditContato, f.EditCargoCT, "", "Nome do responsável para contato requerido!"},
        {f.EditCargoCT, f.EditCPFCT, "", "Cargo/Função requerido!"},
        {f.EditCPFCT, f.EditRGCT, "", "CPF requerido!"},
        {f.EditCPFCT, f.EditRGCT, "5299822472", "CPF inválido!"},
        {f.EditCPFCT, f.EditRGCT, "52998224724", "CPF inválido."},
    };
    // Each case starts from a full, valid form so the only failing check is the one under test.
    // Focus enters the field before its value changes, so the leave check sees the new value when
    // focus moves on.
    for (const TCaso& c : casos) {
        Preenche(f);
        Foca(c.Campo);
        // qobject_cast gives null for the combo box, which takes the else branch and clears the
        // selection; Valor is then not used.
        if (auto* e = qobject_cast<QLineEdit*>(c.Campo))
            e->setText(U(c.Valor));
        else
            f.ComboBoxCategoria->setCurrentIndex(-1);
        // Cleared after the value is set and before focus leaves, so only messages from leaving
        // the field are counted.
        Roteiro.Limpa();
        Foca(c.Proximo);
        ASSERT_EQ(Roteiro.Registros.size(), 1) << c.Mensagem;
        EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
        EXPECT_EQ(Roteiro.Registros[0].Texto, U(c.Mensagem));
        // A failed check keeps focus on the field being left, not on the one focus was sent to.
        EXPECT_EQ(QApplication::focusWidget(), c.Campo) << c.Mensagem;
    }

    // fields without a check on leaving
    Preenche(f);
    // Emptying any of these five and leaving gives no message. District and e-mail also stay
    // optional at OK, since the new-informant test saves them empty. The telephone and both RG
    // fields are required only at OK.
    for (QLineEdit* e : {f.EditBairro, f.EditFone, f.EditEmail, f.EditRGCT, f.EditUFRGCT}) {
        Foca(e);
        e->setText("");
        Roteiro.Limpa();
        Foca(f.EditCNPJ);
        EXPECT_TRUE(Roteiro.Registros.isEmpty()) << e->objectName().toStdString();
    }

    // towards Cancelar only the municipality and category checks run
    Preenche(f);
    // An empty CNPJ left for Cancelar gives no message, so an unfinished CNPJ does not block
    // cancelling.
    Foca(f.EditCNPJ);
    f.EditCNPJ->clear();
    Roteiro.Limpa();
    Foca(f.ButtonCancelar);
    EXPECT_TRUE(Roteiro.Registros.isEmpty());
    Preenche(f);
    Foca(f.EditMunicipio);
    f.EditMunicipio->clear();
    // Without a Limpa before this move, the last recorded message is read instead of the count.
    Foca(f.ButtonCancelar);
    EXPECT_EQ(Roteiro.Ultimo(), U("Município requerido!"));
    // Even with Cancelar as the target, the failed municipality check pulls focus back to the
    // field.
    EXPECT_EQ(QApplication::focusWidget(), f.EditMunicipio);
    Preenche(f);
    Foca(f.ComboBoxCategoria);
    f.ComboBoxCategoria->setCurrentIndex(-1);
    Foca(f.ButtonCancelar);
    EXPECT_EQ(Roteiro.Ultimo(), U("Categoria requerida!"));

    // the company name and address lose Ã, Ç, Ê and the apostrophe on leaving
    Preenche(f);
    Foca(f.EditRazSocial);
    // Ç, Ã and Ê become C, A and E, and the apostrophe becomes a space, so the length is kept: 22
    // characters before and after.
    f.EditRazSocial->setText(U("CONCEIÇÃO D'ÊXITO LTDA"));
    Foca(f.EditEndereco);
    f.EditEndereco->setText(U("RUA SÃO JOÃO"));
    Foca(f.EditBairro);
    // Both texts are already rewritten before any OK, so the replacement runs when each field is
    // left.
    EXPECT_EQ(f.EditRazSocial->text(), U("CONCEICAO D EXITO LTDA"));
    EXPECT_EQ(f.EditEndereco->text(), U("RUA SAO JOAO"));

    // Cancelling a new identification ends with mrCancel, and the data folder stays without files.
    f.ButtonCancelar->click();
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_TRUE(ArquivosDados().isEmpty());
}

TEST_F(TIDContTeste, OkTestaOsCamposNaOrdemERepeteAsChecagensDeSaida)
{
    TFormIDCont f;
    f.bIsNovoID = true;
    Ativa(f);
    // Each step: what is set before OK, then the message OK gives.
    struct TPasso {
        QLineEdit* Campo;  // nullptr: the category
        const char* Valor;
        const char* Mensagem;
        QWidget* Foco;
    };
    // Each step fixes the field OK last reported, so the next click stops at the next field in
    // form order. The single message per click shows that OK halts at the first failure. OK has
    // its own wording: a 7-digit CEP gives 'CEP inválido!' here but 'CEP deve ter 8 posições
    // numéricas.' on leaving. The telephone 923333 passes with only six digits.
    const TPasso passos[] = {
        {nullptr, nullptr, "CNPJ requerido!", f.EditCNPJ},
        {f.EditCNPJ, "11222333000181", "UF requerido!", f.EditUF},
        {f.EditUF, "AM", "Inscrição Estadual requerida!", f.EditIE},
        {f.EditIE, "044858132", "Razão Social requerida!", f.EditRazSocial},
        {f.EditRazSocial, "POSTO", "Endereco requerido!", f.EditEndereco},
        {f.EditEndereco, "RUA A", "CEP requerido!", f.EditCep},
        {f.EditCep, "1234567", "CEP inválido!", f.EditCep},
        {f.EditCep, "1234567A", "CEP deve ser numérico!", f.EditCep},
        {f.EditCep, "69000000", "Município requerido!", f.EditMunicipio},
        {f.EditMunicipio, "MANAUS", "Fone requerido!", f.EditFone},
        {f.EditFone, "92-3333", "Fone deve ser numérico!", f.EditFone},
        {f.EditFone, "923333", "Categoria requerido!", f.ComboBoxCategoria},
        {nullptr, "IMP", "Responsável requerido!", f.EditContato},
        {f.EditContato, "ANA", "Cargo rquerido!", f.EditCargoCT},
        {f.EditCargoCT, "SOCIA", "CPF do Responsável requerido!", f.EditCPFCT},
        {f.EditCPFCT, "52998224725", "RG do Responsável requerido!", f.EditRGCT},
        {f.EditRGCT, "MG123", "UF do RG do Responsável requerido!", f.EditUFRGCT},
        // then the checks made on leaving a field, which OK repeats
        {f.EditUFRGCT, "AM", nullptr, nullptr},
    };
    for (const TPasso& p : passos) {
        // A null Campo with a Valor selects index 1, IMP IMPORTADOR; the text 'IMP' itself is not
        // read. With both null, as in the first step, nothing is set.
        if (p.Campo)
            p.Campo->setText(U(p.Valor));
        else if (p.Valor)
            f.ComboBoxCategoria->setCurrentIndex(1);
        // The last step only completes the form, and the loop stops with every field passing OK's
        // own step checks.
        if (!p.Mensagem)
            break;
        Roteiro.Limpa();
        f.ButtonOK->click();
        Processa();
        ASSERT_EQ(Roteiro.Registros.size(), 1) << p.Mensagem;
        EXPECT_EQ(Roteiro.Registros[0].Texto, U(p.Mensagem));
        EXPECT_EQ(QApplication::focusWidget(), p.Foco) << p.Mensagem;
        // A refusal leaves the form shown, so the user can correct the field that has focus.
        EXPECT_TRUE(f.isVisible());
    }

    struct TSaida {
        QLineEdit* Campo;
        const char* Valor;
        const char* Mensagem;
    };
    // Each value gets past OK's step checks but fails a leave check, which OK repeats. For
    // example, CPF 11111111112 has 11 digits yet fails the check digit, and CEP '123456 8' has 8
    // characters but one is a space. Only the first message is compared, because more than one may
    // be recorded.
    const TSaida saidas[] = {
        {f.EditCNPJ, "11222333000180", "CNPJ inválido."},
        {f.EditUF, "XX", "UF inválida!"},
        {f.EditIE, "ISENTO", "Inscrição Estadual inválida!"},
        {f.EditIE, "99/../../x", "Inscrição Estadual inválida!"},
        {f.EditCep, "123456 8", "CEP deve ser numérico!"},
        {f.EditCPFCT, "11111111112", "CPF inválido."},
    };
    for (const TSaida& s : saidas) {
        // The previous text is put back after each case, so the next case starts from a form that
        // passes every check except the one it breaks.
        const QString antes = s.Campo->text();
        s.Campo->setText(U(s.Valor));
        Roteiro.Limpa();
        f.ButtonOK->click();
        Processa();
        ASSERT_FALSE(Roteiro.Registros.isEmpty()) << s.Mensagem;
        EXPECT_EQ(Roteiro.Registros[0].Texto, U(s.Mensagem));
        EXPECT_EQ(QApplication::focusWidget(), s.Campo) << s.Mensagem;
        // mrNone means OK did not close the form.
        EXPECT_EQ(f.ModalResult(), mrNone);
        s.Campo->setText(antes);
        Processa();
    }
    // nothing was created, and the 99/../../x registration made no file anywhere
    EXPECT_TRUE(ArquivosDados().isEmpty());
    EXPECT_TRUE(NomeBancoCTB.isEmpty());
    // If the tail of '99/../../x' were joined into a database name, the result would end in
    // x_AM_QUARNCTB.FDB outside the data folder. These checks look for it under the tree root and
    // one level above.
    EXPECT_FALSE(QFileInfo::exists(Arvore.Raiz() + "x_AM_QUARNCTB.FDB"));
    EXPECT_FALSE(QFileInfo::exists(Arvore.Raiz() + "../x_AM_QUARNCTB.FDB"));
}

TEST_F(TIDContTeste, NovoInformanteCriaSeuBancoEGravaOTBID)
{
    TFormIDCont f;
    f.bIsNovoID = true;
    QStringList status;
    // Collects every status-bar message, so the test can see that 'Tabela: TBID' appeared during
    // creation even though the bar is empty at the end.
    QObject::connect(f.StatusBar, &QStatusBar::messageChanged, [&status](const QString& t) { status << t; });
    Ativa(f);
    Preenche(f);
    // No focus move happens here, yet TBID gets ' CONCEICAO D ÁGUA '. So OK applies the same
    // replacement as leaving the field, Á is not among the replaced letters, and the outer spaces
    // reach the table.
    f.EditRazSocial->setText(U(" CONCEIÇÃO D'ÁGUA "));
    f.EditBairro->clear();
    f.EditEmail->clear();
    // Index 2 is TRR, the code expected in CATEGORIA and in the open informant.
    f.ComboBoxCategoria->setCurrentIndex(2);
    f.ButtonOK->click();
    Processa();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    ASSERT_EQ(f.ModalResult(), mrOk);
    EXPECT_FALSE(f.isVisible());

    // The expected path comes from the same name function with CNPJ, IE and UF in that order.
    // NomeBancoCTB must equal it after a successful new identification.
    const QString arquivo = GetNomeBancoCTB("11222333000181", "044858132", "AM");
    EXPECT_EQ(NomeBancoCTB, arquivo);
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(status.contains("Tabela: TBID"));
    EXPECT_TRUE(f.StatusBar->currentMessage().isEmpty());

    // the row, through the informant connection
    TFBQuery& q = ClaCon->FPri->Query();
    q.Open("SELECT * FROM TBID");
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CNPJ").AsString(), "11222333000181");
    EXPECT_EQ(q.FieldByName("IE").AsString(), "044858132");
    EXPECT_EQ(q.FieldByName("UF").AsString(), "AM");
    EXPECT_EQ(q.FieldByName("RAZSOCIAL").AsString(), U(" CONCEICAO D ÁGUA "));
    EXPECT_EQ(q.FieldByName("BAIRRO").AsString(), "");
    EXPECT_EQ(q.FieldByName("EMAIL").AsString(), "");
    EXPECT_EQ(q.FieldByName("CATEGORIA").AsString(), "TRR");
    EXPECT_EQ(q.FieldByName("CEP").AsString(), "69000000");
    EXPECT_EQ(q.FieldByName("FONE").AsString(), "9233334444");
    EXPECT_EQ(q.FieldByName("CONTATO").AsString(), "ANA SILVA");
    EXPECT_EQ(q.FieldByName("CARGOCT").AsString(), "GERENTE");
    EXPECT_EQ(q.FieldByName("CPFCT").AsString(), "52998224725");
    EXPECT_EQ(q.FieldByName("RGCT").AsString(), "1234567");
    EXPECT_EQ(q.FieldByName("UFRGCT").AsString(), "AM");
    q.Close();

    // the open informant: the texts of the edits, trimmed
    const TRecInformante& i = VarGlobal.Informante;
    EXPECT_EQ(i.CNPJ, "11222333000181");
    EXPECT_EQ(i.IE, "044858132");
    EXPECT_EQ(i.UF, "AM");
    EXPECT_EQ(i.RazSocial, U("CONCEICAO D ÁGUA"));
    EXPECT_EQ(i.Categoria, "TRR");
    EXPECT_EQ(i.Municipio, "MANAUS");
    EXPECT_EQ(i.Endereco, "AV BRASIL 10");
    EXPECT_EQ(i.Fone, "9233334444");
    EXPECT_EQ(i.Contato, "ANA SILVA");
    EXPECT_EQ(i.CPFCT, "52998224725");
    EXPECT_EQ(i.UFRGCT, "AM");
    EXPECT_TRUE(i.Bairro.isEmpty() && i.Email.isEmpty());

    // the same identity again: refused, the file untouched
    ClaCon->FPri->Close();
    const QDateTime antes = QFileInfo(arquivo).lastModified();
    const qint64 tamanho = QFileInfo(arquivo).size();
    TFormIDCont g;
    g.bIsNovoID = true;
    Ativa(g);
    Preenche(g);
    // Only the name differs. The same CNPJ, IE and UF name the same file, so OK gives a single
    // 'Contribuinte já existente.' and closes as mrCancel instead of keeping the form open.
    g.EditRazSocial->setText("OUTRO");
    g.ButtonOK->click();
    Processa();
    EXPECT_EQ(Roteiro.Textos(), QStringList {U("Contribuinte já existente.")});
    EXPECT_EQ(g.ModalResult(), mrCancel);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), antes);
    EXPECT_EQ(QFileInfo(arquivo).size(), tamanho);
    // The data folder still holds exactly one file, the first informant's.
    EXPECT_EQ(ArquivosDados(), QStringList {QFileInfo(arquivo).fileName()});
}

TEST_F(TIDContTeste, EdicaoMostraOTBIDTravaAIdentidadeEAtualizaALinha)
{
    // an informant database holding TBID only
    const QString arquivo = GetNomeBancoCTB("11222333000181", "044858132", "AM");
    // Connecting the informant database directly and creating only TBID sets up an edit without
    // going through the new-identification path.
    ASSERT_TRUE(ClaCon->FPri->ConectaBanco(arquivo));
    TClaStru stru;
    ASSERT_TRUE(ClaCon->FPri->RunSql(stru.SQLCreate("TBID")));
    const QString insere = "INSERT INTO TBID (CNPJ, IE, UF, RAZSOCIAL, ENDERECO, BAIRRO, MUNICIPIO, CEP, FONE, EMAIL, "
                           "CATEGORIA, CONTATO, CARGOCT, CPFCT, RGCT, UFRGCT) VALUES (:C, :I, :U, 'POSTO', 'RUA', "
                           "'BAIRRO', 'MANAUS', '69000000', '92', 'E@X', :CAT, 'ANA', 'GERENTE', '52998224725', "
                           "'RG', 'AM')";
    // The key values are bound, and the same statement is reused for a second CNPJ with category
    // DIS.
    ASSERT_TRUE(ClaCon->FPri->RunSql(insere, {{"C", QString("11222333000181")}, {"I", QString("044858132")},
                                              {"U", QString("AM")}, {"CAT", QString("IMP")}}));
    // a second establishment's row that the update must leave alone
    ASSERT_TRUE(ClaCon->FPri->RunSql(insere, {{"C", QString("11444777000161")}, {"I", QString("044858132")},
                                              {"U", QString("AM")}, {"CAT", QString("DIS")}}));

    TFormIDCont f;
    // With bIsNovoID false, activation shows the row for CNPJ 11222333000181 even though the table
    // holds a second CNPJ. It also disables CNPJ, IE and UF, so an edit cannot change the
    // identity.
    f.bIsNovoID = false;
    Ativa(f);
    EXPECT_EQ(f.EditCNPJ->text(), "11222333000181");
    EXPECT_EQ(f.EditIE->text(), "044858132");
    EXPECT_EQ(f.EditUF->text(), "AM");
    EXPECT_EQ(f.EditRazSocial->text(), "POSTO");
    EXPECT_EQ(f.EditCPFCT->text(), "52998224725");
    // The stored 'IMP' selects index 1, matching the category by its code.
    EXPECT_EQ(f.ComboBoxCategoria->currentIndex(), 1);
    EXPECT_FALSE(f.EditCNPJ->isEnabled());
    EXPECT_FALSE(f.EditIE->isEnabled());
    EXPECT_FALSE(f.EditUF->isEnabled());
    // The query that read the row is already closed once the form is shown.
    EXPECT_FALSE(ClaCon->FPri->Query().Active());

    // Ã becomes A but É stays, as the stored 'POSTO SAO JOSÉ' shows below.
    f.EditRazSocial->setText(U("POSTO SÃO JOSÉ"));
    f.EditFone->setText("9233334444");
    f.ComboBoxCategoria->setCurrentIndex(2);
    f.ButtonOK->click();
    Processa();
    EXPECT_TRUE(Roteiro.Registros.isEmpty()) << Roteiro.Ultimo().toStdString();
    ASSERT_EQ(f.ModalResult(), mrOk);
    TFBQuery& q = ClaCon->FPri->Query();
    // Ordered by CNPJ, the edited 11222333000181 comes first and 11444777000161 second; the second
    // keeps POSTO and DIS, so the update touched only the open informant's row.
    q.Open("SELECT CNPJ, RAZSOCIAL, FONE, CATEGORIA FROM TBID ORDER BY CNPJ");
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("RAZSOCIAL").AsString(), U("POSTO SAO JOSÉ"));
    EXPECT_EQ(q.FieldByName("FONE").AsString(), "9233334444");
    EXPECT_EQ(q.FieldByName("CATEGORIA").AsString(), "TRR");
    q.Next();
    EXPECT_EQ(q.FieldByName("RAZSOCIAL").AsString(), "POSTO");
    EXPECT_EQ(q.FieldByName("CATEGORIA").AsString(), "DIS");
    q.Close();
    EXPECT_EQ(VarGlobal.Informante.CNPJ, "11222333000181");
    EXPECT_EQ(VarGlobal.Informante.Categoria, "TRR");
    EXPECT_TRUE(NomeBancoCTB.isEmpty());  // an edit names no file

    // a stored category outside the three: none selected, OK refuses
    ASSERT_TRUE(ClaCon->FPri->RunSql("UPDATE TBID SET CATEGORIA = 'XYZ'"));
    TFormIDCont g;
    // bIsNovoID is not set, and its default is false, so this form is also an edit.
    Ativa(g);
    EXPECT_EQ(g.ComboBoxCategoria->currentIndex(), -1);
    Roteiro.Limpa();
    g.ButtonOK->click();
    Processa();
    EXPECT_EQ(Roteiro.Textos(), QStringList {"Categoria requerido!"});
    EXPECT_EQ(g.ModalResult(), mrNone);
    g.ButtonCancelar->click();
    EXPECT_EQ(g.ModalResult(), mrCancel);
}

}  // namespace
