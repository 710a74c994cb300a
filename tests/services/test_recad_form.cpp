// The registration window, its contact dialog and municipality search, run
// offscreen on a real informant database, with the postal-code service and
// the registration service answered by the local HTTPS server.

#include "RecadTeste.h"

#include "ApoioJanelas.h"

#include "QNClaPath.h"
#include "QNClientCEP.h"
#include "QNLocalizarMun.h"
#include "QNRecadCTB.h"
#include "QNRecadRefContato.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TMaskEdit.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

// Builds the expected texts from UTF-8 literals so accented captions and messages compare equal.
QString U(const char* s) { return QString::fromUtf8(s); }

// A postal-code answer with every address field filled, which the form and TMyRESTCEP must accept.
QString CepValido()
{
    return U(R"({"cep":"30110-000","logradouro":"Rua da Bahia","complemento":"","bairro":"Centro",)"
             R"("localidade":"Belo Horizonte","uf":"MG","estado":"Minas Gerais","ibge":"3106200"})");
}

// The path requested for CEP 30110000; it is also the path the escaping check at the end of the
// CEP test compares against.
const QString CaminhoCep = QStringLiteral("/ws/30110000/json/");

class TRecadFormTeste : public TRecadTeste {
protected:
    // Each test gets the shipped municipality list copied into the tables folder, where the
    // municipality search reads it.
    TRecadFormTeste()
    {
        // the municipality list shipped with the program
        QFile::copy(QStringLiteral(QUARN_BIN_DIR "/../Tabelas/SF_UF_MUNICIPIOS.TXT"),
                    TClaPath::GetTabelas() + QStringLiteral("SF_UF_MUNICIPIOS.TXT"));
    }

    // A complete, valid registration typed into the open form.
    void Preenche(TFormRecadCTB& f)
    {
        // Every field this fills passes its check. CNPJ, UF, IE and category are left alone
        // because the form fills them and keeps them read-only.
        f.EditRazSocial->SetTexto(U("POSTO CORAÇÃO"));
        f.EditEndereco->SetTexto("RUA DA BAHIA");
        f.EditNumero->SetTexto("1000");
        f.EditBairro->SetTexto("CENTRO");
        f.EditMunicipio->SetTexto("BELO HORIZONTE");
        f.MaskEditCEP->SetTexto("30110000");
        // The phone mask is set before the text, so the digits are stored through the same mask
        // the form uses.
        f.MaskEditFone->SetEditMask(QStringLiteral("(99) 9999-9999;0;_"));
        f.MaskEditFone->SetTexto("3132221111");
        f.EditEmail->SetTexto("posto@rio.com.br");
    }

    // Plays the contact dialog with these values; Cadastrar or Cancelar.
    static int PreencheContato(QDialog& d, const QStringList& v, bool cadastra = true)
    {
        // Returning mrNone when the dialog is not the contact dialog makes a wrong modal fail the
        // test instead of crashing the cast.
        auto* c = dynamic_cast<TFormRecadRefContato*>(&d);
        EXPECT_TRUE(c);
        if (!c)
            return mrNone;
        Ativa(*c);
        // In Alterar mode the CPF field is read-only and is left untouched, so the first value is
        // ignored there.
        if (!c->MaskEditCPF->isReadOnly())
            c->MaskEditCPF->SetTexto(v[0]);
        // The values list is ordered CPF, NOME, EMAIL, CARGO, FONE, which is not the contacts
        // table's column order.
        c->EditNome->SetTexto(v[1]);
        c->EditEmail->SetTexto(v[2]);
        c->EditCargo->SetTexto(v[3]);
        c->MaskEditFone->SetTexto(v[4]);
        (cadastra ? c->SpeedButtonOK : c->SpeedButtonCancelar)->click();
        // The dialog's modal result is returned so the modal runner can hand it back to the button
        // that opened the dialog.
        return c->ModalResult();
    }
};

} // namespace

// With no saved registration, only the informant's identification is shown and every other field
// starts empty.
TEST_F(TRecadFormTeste, PrimeiroCadastroMostraSoAIdentificacao)
{
    TFormRecadCTB f;
    EXPECT_EQ(f.windowTitle(), "Cadastramento QUARN WEB");
    Ativa(f);
    EXPECT_EQ(f.MaskEditCNPJ->Texto(), "11222333000181");
    EXPECT_EQ(f.MaskEditCNPJ->displayText(), "11.222.333/0001-81");
    EXPECT_EQ(f.EditUF->Texto(), "MG");
    EXPECT_EQ(f.MaskEditIE->Texto(), "0623079040081");
    EXPECT_EQ(f.MaskEditIE->displayText(), "062.307904.0081");
    // The category is shown in capitals, unlike the mixed-case text GetTextoCategoriaRecad
    // returns.
    EXPECT_EQ(f.EditCategoria->Texto(), U("DIS DISTRIBUIDOR DE LÍQUIDOS (GASOSLINA, DIESEL, ANIDRO, B100"));
    // The identification fields and the municipality are both disabled and read-only, so the
    // municipality can only be set through the search.
    for (TMaskEdit* e : {f.MaskEditCNPJ, f.EditUF, f.MaskEditIE, f.EditCategoria, f.EditMunicipio}) {
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    }
    for (TMaskEdit* e : {f.EditANP, f.EditRazSocial, f.EditEndereco, f.EditNumero, f.EditComplemento, f.EditBairro,
                         f.EditMunicipio, f.MaskEditCEP, f.MaskEditFone, f.EditEmail})
        EXPECT_TRUE(e->Texto().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(f.VTCont()->IsEmpty());
    EXPECT_TRUE(Textos().isEmpty());
    // fields capped at their columns
    EXPECT_EQ(f.EditRazSocial->maxLength(), 100);
    EXPECT_EQ(f.EditEmail->maxLength(), 100);
    EXPECT_EQ(f.EditBairro->maxLength(), 80);
}

// A saved registration and its contacts are loaded into the fields and the grid when the form
// opens.
TEST_F(TRecadFormTeste, AbreComOCadastroSalvoEOsContatos)
{
    GravaRegistro();
    TFormRecadCTB f;
    Ativa(f);
    EXPECT_EQ(f.EditANP->Texto(), "12345/2020");
    EXPECT_EQ(f.EditRazSocial->Texto(), U("POSTO CORAÇÃO LTDA"));
    EXPECT_EQ(f.EditComplemento->Texto(), "SALA 2");
    EXPECT_EQ(f.EditMunicipio->Texto(), "BELO HORIZONTE");
    // CEP and phone are shown through their masks; the stored values are digits only.
    EXPECT_EQ(f.MaskEditCEP->displayText(), "30.110-000");
    EXPECT_EQ(f.MaskEditFone->displayText(), "(31) 9 8765-4321");
    EXPECT_EQ(f.EditEmail->Texto(), "contato@posto.com.br");
    ASSERT_EQ(f.VTCont()->RecordCount(), 1);
    EXPECT_EQ(f.DBGrid->ColumnCount(), 5);
    EXPECT_EQ(f.DBGrid->Columns(4).Title().Caption, U("Cargo/Função"));
}

// The phone edit loses its mask on entry and chooses one on leaving from the number of digits.
TEST_F(TRecadFormTeste, MascarasDoTelefone)
{
    TFormRecadCTB f;
    Ativa(f);
    const struct {
        const char* Digitado;
        const char* Mostrado;
        const char* Mensagem;
    } casos[] = {
        {"31987654321", "(31) 9 8765-4321", ""},
        {"(31) 3333-4444", "(31) 3333-4444", ""},
        {"319876543", "319876543", "Número inválido"},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitado);
        Foca(f.MaskEditFone);
        // Focusing the edit removes the mask, so whatever is typed next is taken as plain text.
        EXPECT_TRUE(f.MaskEditFone->inputMask().isEmpty());  // entering removes the mask
        f.MaskEditFone->SetTexto(QLatin1String(c.Digitado));
        Roteiro.Limpa();
        Foca(f.EditEmail);
        // Eleven digits get the mobile mask, ten get the landline mask, even when typed with
        // punctuation. Nine digits stay unmasked, log "Número inválido" as Informacao and keep the
        // focus. Empty passes.
        EXPECT_EQ(f.MaskEditFone->displayText(), QLatin1String(c.Mostrado));
        if (*c.Mensagem) {
            ASSERT_EQ(Roteiro.Registros.size(), 1);
            EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Informacao);
            EXPECT_EQ(Roteiro.Ultimo(), U(c.Mensagem));
            EXPECT_EQ(QApplication::focusWidget(), f.MaskEditFone);
        } else {
            EXPECT_TRUE(Textos().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), f.EditEmail);
        }
    }
    // The last case left the phone empty. The check below shows only the digits are stored behind
    // the mask.
    EXPECT_EQ(f.MaskEditFone->Texto(), "");
    Foca(f.MaskEditFone);
    f.MaskEditFone->SetTexto("3133334444");
    Foca(f.EditEmail);
    EXPECT_EQ(f.MaskEditFone->Texto(), "3133334444");

    // Número is required on leaving
    Foca(f.EditNumero);
    // The log is cleared after focusing Número, so the message counted is the one raised on
    // leaving it empty.
    Roteiro.Limpa();
    Foca(f.EditComplemento);
    EXPECT_EQ(Textos(), QStringList({U("Número requerido!")}));
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(QApplication::focusWidget(), f.EditNumero);
}

// Leaving the CEP field asks the postal-code service only while the street is empty, and fills
// street, neighbourhood and municipality from the answer.
TEST_F(TRecadFormTeste, CepConsultadoSoComARuaVazia)
{
    Servidor.Define(CaminhoCep, RespostaJSON(200, CepValido().toUtf8()));
    TFormRecadCTB f;
    Ativa(f);
    Foca(f.MaskEditCEP);
    // The digits are typed key by key, so the edit's own typing path runs, not just a text
    // assignment.
    QTest::keyClicks(f.MaskEditCEP, "30110000");
    Foca(f.MaskEditFone);
    ASSERT_EQ(Servidor.Requisicoes(CaminhoCep).size(), 1);
    EXPECT_EQ(Servidor.Requisicoes(CaminhoCep)[0].Metodo, "GET");
    // The answer's mixed-case names come back in capitals.
    EXPECT_EQ(f.EditEndereco->Texto(), "RUA DA BAHIA");
    EXPECT_EQ(f.EditBairro->Texto(), "CENTRO");
    EXPECT_EQ(f.EditMunicipio->Texto(), "BELO HORIZONTE");
    EXPECT_TRUE(Textos().isEmpty());

    // the street is filled now: leaving the CEP again asks nothing
    Foca(f.MaskEditCEP);
    Foca(f.MaskEditFone);
    // Still one request: with the street filled, leaving the CEP again asks nothing.
    EXPECT_EQ(Servidor.Requisicoes(CaminhoCep).size(), 1);

    // an empty CEP is refused on leaving
    Foca(f.MaskEditCEP);
    f.MaskEditCEP->SetTexto(QString());
    Foca(f.MaskEditFone);
    // An empty CEP is refused on leaving, with an Erro message, and the focus stays on it.
    EXPECT_EQ(Textos(), QStringList({"CEP requerido!"}));
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(QApplication::focusWidget(), f.MaskEditCEP);
}

// Every answer without a street must leave the form's fields as they were and show nothing; only
// the lookup's reply text differs.
TEST_F(TRecadFormTeste, CepSemEnderecoNaoMudaNadaNemAvisa)
{
    // This scenario makes the server drop the connection instead of answering.
    TCenario derruba;
    derruba.Derruba = true;
    const struct {
        const char* Caso;
        TCenario Cenario;
        const char* Resposta;
    } casos[] = {
        {"CEP desconhecido", RespostaJSON(200, R"({"erro": true})"), "CEP não encontrado"},
        {"CEP de cidade", RespostaJSON(200, R"({"cep":"35300-000","logradouro":"","localidade":"Caratinga",)"
                                            R"("uf":"MG","estado":"Minas Gerais"})"), "CEP não encontrado"},
        {"sem JSON", RespostaJSON(200, "<html/>"), "CEP não encontrado"},
        {"400", RespostaJSON(400, "<h1>Bad Request</h1>"), "CEP não encontrado"},
        {"404", RespostaJSON(404, ""), "CEP não encontrado"},
        {"503", RespostaJSON(503, ""), ""},
        {"fora do ar", derruba, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Servidor.Define(CaminhoCep, c.Cenario);
        TMyRESTCEP cep;
        cep.Setcep("30110000");
        // The error flag, a city-only answer without a street, non-JSON, 400 and 404 all report
        // "CEP não encontrado". A 503 and a dropped connection report an empty reply.
        EXPECT_FALSE(cep.GetCep());
        EXPECT_EQ(cep.responseServer(), U(c.Resposta));

        TFormRecadCTB f;
        Ativa(f);
        f.EditBairro->SetTexto("BAIRRO ANTIGO");
        Foca(f.MaskEditCEP);
        f.MaskEditCEP->SetTexto("30110000");
        Foca(f.MaskEditFone);
        EXPECT_EQ(f.EditEndereco->Texto(), "");
        // The neighbourhood typed beforehand survives a failed lookup, so nothing is cleared.
        EXPECT_EQ(f.EditBairro->Texto(), "BAIRRO ANTIGO");
        EXPECT_EQ(f.EditMunicipio->Texto(), "");
        EXPECT_TRUE(Textos().isEmpty());
    }

    TMyRESTCEP cep;
    cep.Setcep("30110000");
    Servidor.Define(CaminhoCep, RespostaJSON(200, CepValido().toUtf8()));
    ASSERT_TRUE(cep.GetCep());
    EXPECT_EQ(cep.EnderecoCep().Fibge, "3106200");
    EXPECT_EQ(cep.EnderecoCep().Flocalidade, "Belo Horizonte");
    // what is typed stays one path segment
    cep.Setcep("3011/../x?y");
    EXPECT_FALSE(cep.GetCep());
    EXPECT_EQ(Servidor.Requisicoes().last().Caminho, "/ws/3011%2F..%2Fx%3Fy/json/");
}

// Adds, changes and deletes contacts through the form's buttons, with a scripted contact dialog
// answering each modal.
TEST_F(TRecadFormTeste, ContatosIncluiAlteraExclui)
{
    TFormRecadCTB f;
    Ativa(f);
    QStringList valores = {"52998224725", "ANA SILVA", "ana@posto.com.br", "GERENTE", "3133334444"};
    bool cadastra = true;
    // valores and cadastra are captured by reference, so changing them between clicks changes what
    // the next dialog types and which button it presses.
    TModalRoteiro modal([&](QDialog& d) { return PreencheContato(d, valores, cadastra); });

    // With no contacts, Alterar shows a hint, while Excluir does nothing and asks nothing.
    f.SpeedButtonAlterarCont->click();
    EXPECT_EQ(Textos(), QStringList({U("Favor inserir um Contato / Responsável.")}));
    Roteiro.Limpa();
    f.SpeedButtonExcluirCont->click();  // nothing to delete, nothing asked
    EXPECT_TRUE(Textos().isEmpty());

    f.SpeedButtonIncluirCont->click();
    ASSERT_EQ(f.VTCont()->RecordCount(), 1);
    EXPECT_EQ(f.VTCont()->FieldByName("FONE").AsString(), "3133334444");
    EXPECT_EQ(f.VTCont()->FieldByName("CARGO").AsString(), "GERENTE");

    // the same CPF again: told, nothing added
    valores[1] = "OUTRA PESSOA";
    // A contact whose CPF is already in the list is refused with an Erro message, even with a
    // different name.
    f.SpeedButtonIncluirCont->click();
    EXPECT_EQ(Textos(), QStringList({"CPF existente!"}));
    EXPECT_EQ(Roteiro.Registros[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(f.VTCont()->RecordCount(), 1);

    valores = {"11144477735", U("JOSÉ SOUZA"), "jose@posto.com.br", "DIRETOR", "31999998888"};
    f.SpeedButtonIncluirCont->click();
    ASSERT_EQ(f.VTCont()->RecordCount(), 2);
    cadastra = false;
    // Cancelar in the dialog adds nothing.
    f.SpeedButtonIncluirCont->click();
    EXPECT_EQ(f.VTCont()->RecordCount(), 2);

    // Alterar keeps the CPF and takes the rest
    cadastra = true;
    f.VTCont()->First();
    // The CPF given here is never typed, because the field is read-only in Alterar, so the first
    // contact keeps its CPF and takes only the other fields.
    valores = {"00000000000", "ANA SILVA SOUZA", "ana@posto.com.br", "SOCIA", "3133335555"};
    f.SpeedButtonAlterarCont->click();
    EXPECT_EQ(f.VTCont()->FieldByName("CPF").AsString(), "52998224725");
    EXPECT_EQ(f.VTCont()->FieldByName("NOME").AsString(), "ANA SILVA SOUZA");
    EXPECT_EQ(f.VTCont()->FieldByName("FONE").AsString(), "3133335555");

    Roteiro.Limpa();
    // Excluir asks for confirmation every time. The answer "no" keeps both rows; "yes" deletes the
    // current row, which is the first contact.
    Roteiro.Responde(false);
    f.SpeedButtonExcluirCont->click();
    EXPECT_EQ(f.VTCont()->RecordCount(), 2);
    Roteiro.Responde(true);
    f.SpeedButtonExcluirCont->click();
    EXPECT_EQ(Textos(), QStringList({U("Confirma exclusão do CPF: 529.982.247-25"),
                                     U("Confirma exclusão do CPF: 529.982.247-25")}));
    ASSERT_EQ(f.VTCont()->RecordCount(), 1);
    EXPECT_EQ(f.VTCont()->FieldByName("CPF").AsString(), "11144477735");
}

// Breaks one contact field at a time and expects the check's own message followed by the dialog's
// "requerido!" message, with the dialog left open and the focus on that field.
TEST_F(TRecadFormTeste, ContatoChecaCadaCampoNaOrdem)
{
    const QStringList valido = {"52998224725", "ANA SILVA", "ana@posto.com.br", "GERENTE", "3133334444"};
    const struct {
        int Campo;
        const char* Valor;
        QStringList Mensagens;
    } casos[] = {
        {0, "", {"CPF requerido.", "CPF requerido!"}},
        {0, "52998224726", {U("CPF inválido."), "CPF requerido!"}},
        {1, "ANA", {U("Nome tamanho mínimo de 5 e máximo de 255 caracteres"), "Nome requerido!"}},
        {2, "ana@postocom", {U("Email inválido: Sintaxe do e-mail inválida."), "Email requerido!"}},
        {3, "", {"Cargo requerido.", U("Cargo/Função requerido!")}},
        {4, "319876543", {"Telefone mínimo de 10 e máximo de 11 caracteres. Ex.: DD + telefone", "Telefone requerido!"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Mensagens.first().toStdString());
        TFormRecadRefContato d;
        EXPECT_EQ(d.windowTitle(), U("Contato / Responsável"));
        Ativa(d);
        QList<TMaskEdit*> campos = {d.MaskEditCPF, d.EditNome, d.EditEmail, d.EditCargo, d.MaskEditFone};
        for (int i = 0; i < campos.size(); ++i)
            campos[i]->SetTexto(i == c.Campo ? U(c.Valor) : valido[i]);
        Roteiro.Limpa();
        d.SpeedButtonOK->click();
        Processa();
        EXPECT_EQ(Textos(), c.Mensagens);
        // mrNone means the dialog stays open after the refusal.
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(QApplication::focusWidget(), campos[c.Campo]);
    }

    // the telephone shows its mask from the start, typed text in its case
    TFormRecadRefContato d;
    // Values set before the dialog opens still get the phone mask, and the name and e-mail are
    // shown upper-case and lower-case respectively.
    d.MaskEditFone->SetTexto("31987654321");
    d.EditNome->SetTexto("ana silva");
    d.EditEmail->SetTexto("Ana@Posto.com.BR");
    Ativa(d);
    EXPECT_EQ(d.MaskEditFone->displayText(), "(31) 9 8765-4321");
    EXPECT_EQ(d.EditNome->Texto(), "ANA SILVA");
    EXPECT_EQ(d.EditEmail->Texto(), "ana@posto.com.br");
}

// The municipality search lists the state's rows and narrows them to names that start with the
// typed text.
TEST_F(TRecadFormTeste, LocalizaMunicipioPeloComecoDoNome)
{
    TFormLocalizarMunicipio busca;
    busca.UF = QStringLiteral("MG");
    Ativa(busca);
    EXPECT_EQ(busca.windowTitle(), U("Localizar Município"));
    // 853 is the number of MG rows in the shipped list.
    EXPECT_EQ(busca.VT()->RecordCount(), 853);
    EXPECT_EQ(busca.DBGrid->Columns(1).Title().Caption, U("Município"));

    QTest::keyClicks(busca.EditMun, "belo");
    // Typed letters are turned into capitals, and the match is on the start of the name.
    EXPECT_EQ(busca.EditMun->Texto(), "BELO");
    QStringList nomes;
    for (busca.VT()->First(); !busca.VT()->Eof(); busca.VT()->Next())
        nomes << busca.VT()->FieldByName("MUNICIPIO").AsString();
    EXPECT_EQ(nomes, QStringList({"BELO HORIZONTE", "BELO ORIENTE", "BELO VALE"}));
    // OK takes the current row, so after Last the chosen name is the last match.
    busca.VT()->Last();
    busca.SpeedButtonOK->click();
    EXPECT_EQ(busca.ModalResult(), mrOk);
    EXPECT_EQ(busca.Municipio, "BELO VALE");

    // an apostrophe is just a letter of the name
    TFormLocalizarMunicipio pi;
    pi.UF = QStringLiteral("PI");
    Ativa(pi);
    // The apostrophe is matched literally as part of the prefix; "D'A" finds no row, while "PAU
    // D'A" finds one.
    pi.EditMun->SetTexto("D'A");
    EXPECT_TRUE(pi.VT()->IsEmpty());
    // With no row selected, OK chooses nothing and the dialog stays open.
    pi.SpeedButtonOK->click();  // no row, no name
    EXPECT_EQ(pi.ModalResult(), mrNone);
    pi.EditMun->SetTexto("PAU D'A");
    ASSERT_EQ(pi.VT()->RecordCount(), 1);
    EXPECT_EQ(pi.VT()->FieldByName("MUNICIPIO").AsString(), U("PAU D'ARCO DO PIAUÍ"));
    pi.EditMun->SetTexto("  ");
    // A blank filter shows every row of the state again, 224 for PI.
    EXPECT_EQ(pi.VT()->RecordCount(), 224);
    EXPECT_TRUE(Textos().isEmpty());
}

// A missing list gives an empty search with no message; a short hand-made list shows which lines
// are kept.
TEST_F(TRecadFormTeste, ListaDeMunicipiosCurtaOuAusente)
{
    const QString arquivo = TClaPath::GetTabelas() + QStringLiteral("SF_UF_MUNICIPIOS.TXT");
    QFile::remove(arquivo);
    {
        TFormLocalizarMunicipio busca;
        busca.UF = QStringLiteral("MG");
        Ativa(busca);
        EXPECT_TRUE(busca.VT()->IsEmpty());
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Rows with a missing name field, a lower-case state or another state are dropped, and so is
    // the blank line. A row with an extra field is kept. The single-byte accented letters must
    // come out as the accented names in the expected list.
    f.write("1|MG|31|S\xc3O JO\xc3O DEL REI\r\n2|MG|31\r\n3|mg|31|OUTRA\r\n4|MG|31|ARAX\xc1|X\n\n5|SP|35|S\xc3O PAULO\r\n");
    f.close();
    TFormLocalizarMunicipio busca;
    busca.UF = QStringLiteral("MG");
    Ativa(busca);
    QStringList nomes;
    for (busca.VT()->First(); !busca.VT()->Eof(); busca.VT()->Next())
        nomes << busca.VT()->FieldByName("MUNICIPIO").AsString();
    EXPECT_EQ(nomes, QStringList({U("SÃO JOÃO DEL REI"), U("ARAXÁ")}));
    EXPECT_TRUE(Textos().isEmpty());
}

// The form's search button opens the search with the form's UF and copies the chosen name into the
// municipality field.
TEST_F(TRecadFormTeste, MunicipioEscolhidoNaBusca)
{
    TFormRecadCTB f;
    Ativa(f);
    TModalRoteiro modal([&](QDialog& d) {
        auto* busca = dynamic_cast<TFormLocalizarMunicipio*>(&d);
        EXPECT_TRUE(busca);
        if (!busca)
            return int(mrNone);
        EXPECT_EQ(busca->UF, "MG");
        Ativa(*busca);
        busca->EditMun->SetTexto("BELO H");
        // A double click on the grid chooses the current row, like OK.
        busca->DBGridDblClick();
        return busca->ModalResult();
    });
    f.SpeedButtonLocalizar->click();
    EXPECT_EQ(f.EditMunicipio->Texto(), "BELO HORIZONTE");
}

// An informant IE that fails its check only warns: the registration is still saved with that IE
// and sent.
TEST_F(TRecadFormTeste, CadastrarGravaEEnviaMesmoComIERecusada)
{
    VarGlobal.Informante.IE = QStringLiteral("0623079040082");
    ServidorAceita();
    TFormRecadCTB f;
    Ativa(f);
    Preenche(f);
    const QStringList contato = {"52998224725", "ANA SILVA", "ana@posto.com.br", "GERENTE", "3133334444"};
    {
        TModalRoteiro modal([&](QDialog& d) { return PreencheContato(d, contato); });
        f.SpeedButtonIncluirCont->click();
    }
    Roteiro.Limpa();
    f.SpeedButtonCadastrar->click();
    // The IE warning comes before the success message, and the form closes with mrOk.
    EXPECT_EQ(Textos(), QStringList({U("IE inválida."), "Cadastro realizado com sucesso!"}));
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(Linhas("SELECT CNPJ, IE, UF, RAZSOCIAL, NUMERO, CEP, FONE, MUNICIPIO FROM TBRECADCTB"),
              QStringList({U("11222333000181|0623079040082|MG|POSTO CORAÇÃO|1000|30110000|3132221111|BELO HORIZONTE")}));
    EXPECT_EQ(Linhas("SELECT CATEGORIA FROM TBRECADCTB").value(0).left(4), "DIS ");
    EXPECT_EQ(Linhas("SELECT CPF, NOME, EMAIL, CARGO, FONE FROM TBRECADCONT"),
              QStringList({"52998224725|ANA SILVA|ana@posto.com.br|GERENTE|3133334444"}));
    const QByteArray corpo = Servidor.Requisicoes(CaminhoCadastro).value(0).Corpo;
    EXPECT_TRUE(corpo.contains(R"("inscricaoEstadual":"0623079040082")")) << corpo.constData();
    // The complement was left empty, so the sent street keeps its trailing space after the number.
    EXPECT_TRUE(corpo.contains(R"("logradouro":"RUA DA BAHIA, 1000 ")")) << corpo.constData();
    // The category is sent as the number 3, immediately followed by the contacts list.
    EXPECT_TRUE(corpo.contains(R"("categoria":3,"listContatos":[{"cpf":"52998224725")")) << corpo.constData();
}

// Cadastrar stops at the first refused field or at an empty contacts list, saving and sending
// nothing; a refused send keeps the form open with everything saved.
TEST_F(TRecadFormTeste, CadastrarParaNaPrimeiraFalha)
{
    ServidorAceita();
    TFormRecadCTB f;
    Ativa(f);

    // a refused field: told, focus there, nothing saved or sent
    Preenche(f);
    f.EditRazSocial->SetTexto("A");
    // The field checks run before the contacts check: the contacts list is still empty here, yet
    // only the name's message is shown.
    f.SpeedButtonCadastrar->click();
    Processa();
    EXPECT_EQ(Textos(), QStringList({"Razão Social tamanho mínimo de 2 e máximo de 255 caracteres"}));
    EXPECT_EQ(QApplication::focusWidget(), f.EditRazSocial);
    Preenche(f);
    f.EditMunicipio->SetTexto(QString());
    Roteiro.Limpa();
    f.SpeedButtonCadastrar->click();
    EXPECT_EQ(Textos(), QStringList({U("Município requerido.")}));

    // no contact
    Preenche(f);
    Roteiro.Limpa();
    f.SpeedButtonCadastrar->click();
    // With every field valid but no contact, nothing reaches the tables or the server.
    EXPECT_EQ(Textos(), QStringList({U("Inserir Contatos / Responsável")}));
    EXPECT_TRUE(Linhas("SELECT CNPJ FROM TBRECADCTB").isEmpty());
    EXPECT_TRUE(Servidor.Requisicoes().isEmpty());

    // a failed send keeps the form open with everything saved
    f.VTCont()->AppendRecord({"52998224725", "ANA SILVA", "ana@posto.com.br", "3133334444", "GERENTE"});
    Servidor.Define(CaminhoCadastro, RespostaJSON(400, R"({"userMessage":"CNPJ sem cadastro"})"));
    Roteiro.Limpa();
    f.SpeedButtonCadastrar->click();
    EXPECT_EQ(Textos(), QStringList({"Erro ao enviar pro servidor: CNPJ sem cadastro"}));
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_TRUE(f.isVisible());
    // The save happens before the send, so a refused POST still leaves the registration and its
    // contact in the tables.
    EXPECT_EQ(Linhas("SELECT CNPJ FROM TBRECADCTB"), QStringList({"11222333000181"}));
    EXPECT_EQ(Linhas("SELECT CPF FROM TBRECADCONT"), QStringList({"52998224725"}));

    // Cancelar closes without saving anything new
    f.EditRazSocial->SetTexto("OUTRO NOME");
    // Cancelar closes with mrCancel and does not save the changed name.
    f.SpeedButtonCancelar->click();
    EXPECT_EQ(f.ModalResult(), mrCancel);
    EXPECT_EQ(Linhas("SELECT RAZSOCIAL FROM TBRECADCTB"), QStringList({U("POSTO CORAÇÃO")}));
}
