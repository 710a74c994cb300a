/*
 * Edits and sends the company's registration. The constructor lays out the fields and a contact
 * list. The first activation fills them from the saved registration (FVTRecad), the saved contacts
 * (FVTCont) and the informant in VarGlobal, whose CNPJ, UF, IE and category are then locked.
 * Several fields are checked as they are left, and the IE and phone fields switch masks on entry
 * and exit. Cadastrar checks the fields in turn, requires a contact, saves through Grava and only
 * then sends, closing with mrOk when the send succeeds.
 */
#include "QNRecadCTB.h"

#include "QNClaDBGrid.h"
#include "QNClientCEP.h"
#include "QNLocalizarMun.h"
#include "QNMaskUtils.h"
#include "QNMsg.h"
#include "QNProcArquivos.h"
#include "QNRecadRefContato.h"
#include "QNRecadUtil.h"
#include "QNRecadValida.h"
#include "QNString.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "QNUtilQN.h"
#include "QNVar.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TMaskEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A button that, like the toolbar's, does not take the focus from the field.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setFocusPolicy(Qt::NoFocus);
    // Turned off so that Enter pressed in a field does not press this button.
    b->setAutoDefault(false);
    return b;
}

// Back into the field, when it can take the focus.
void Foca(TMaskEdit* campo)
{
    // Locked fields are skipped, so a refused locked value leaves the focus where it was.
    if (campo->isEnabled() && !campo->isReadOnly())
        campo->setFocus(Qt::OtherFocusReason);
}

void Bloqueia(TMaskEdit* campo)
{
    // Read-only and disabled: the user can neither type in it nor tab to it, and only code sets
    // its text.
    campo->setReadOnly(true);
    campo->setEnabled(false);
}

} // namespace

TFormRecadCTB::TFormRecadCTB(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormRecadCTB"));
    setWindowTitle(QStringLiteral("Cadastramento QUARN WEB"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // FVTRecad holds the saved registration, and FVTCont holds the contacts shown in the grid.
    CriaVirtualTable(FVTRecad, CamposRecadCTB());
    CriaVirtualTable(FVTCont, CamposRecadCont());

    auto* v = new QVBoxLayout(this);
    auto* ferramentas = new QHBoxLayout;
    SpeedButtonCadastrar = Botao(this, "SpeedButtonCadastrar", QStringLiteral("Cadastrar"));
    SpeedButtonCancelar = Botao(this, "SpeedButtonCancelar", QStringLiteral("&Cancelar"));
    ferramentas->addWidget(SpeedButtonCadastrar);
    ferramentas->addWidget(SpeedButtonCancelar);
    ferramentas->addStretch();
    v->addLayout(ferramentas);

    auto* grade = new QGridLayout;
    int linha = 0;
    // Puts a label at column coluna and its field at coluna + 1 of the current row. A size of 0
    // leaves the length free for the masked fields.
    auto edit = [&](const char* nome, const QString& rotulo, int tamanho, TEditCharCase caixa, int coluna = 0) {
        auto* e = new TMaskEdit(this);
        e->setObjectName(QLatin1String(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        e->SetCharCase(caixa);
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(e);
        grade->addWidget(l, linha, coluna);
        grade->addWidget(e, linha, coluna + 1);
        return e;
    };
    const auto maiusculas = TEditCharCase::ecUpperCase;
    const auto normal = TEditCharCase::ecNormal;
    // capped at the widths of the TBRECADCTB columns
    MaskEditCNPJ = edit("MaskEditCNPJ", QStringLiteral("CNPJ"), 0, normal);
    MaskEditCNPJ->SetEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
    EditUF = edit("EditUF", QStringLiteral("UF"), 2, maiusculas, 2);
    ++linha;
    MaskEditIE = edit("MaskEditIE", QStringLiteral("Inscrição Estadual"), 0, normal);
    ++linha;
    EditCategoria = edit("EditCategoria", QStringLiteral("Categoria"), 80, maiusculas);
    grade->addWidget(EditCategoria, linha, 1, 1, 4);
    ++linha;
    EditANP = edit("EditANP", QStringLiteral("Autorização ANP (Número/Ano: 99999/9999)"), 10, maiusculas);
    ++linha;
    EditRazSocial = edit("EditRazSocial", QStringLiteral("Razão Social"), 100, maiusculas);
    ++linha;
    EditEndereco = edit("EditEndereco", QStringLiteral("Endereço"), 100, maiusculas);
    ++linha;
    EditNumero = edit("EditNumero", QStringLiteral("Número"), 20, normal);
    EditComplemento = edit("EditComplemento", QStringLiteral("Complemento"), 60, maiusculas, 2);
    ++linha;
    EditBairro = edit("EditBairro", QStringLiteral("Bairro"), 80, maiusculas);
    EditMunicipio = edit("EditMunicipio", QStringLiteral("Município"), 60, maiusculas, 2);
    // Opens the municipality search for the state now in EditUF.
    SpeedButtonLocalizar = Botao(this, "SpeedButtonLocalizar", QStringLiteral("..."));
    SpeedButtonLocalizar->setToolTip(QStringLiteral("Localizar Município"));
    grade->addWidget(SpeedButtonLocalizar, linha, 4);
    ++linha;
    MaskEditCEP = edit("MaskEditCEP", QStringLiteral("CEP"), 0, normal);
    MaskEditCEP->SetEditMask(QStringLiteral("99.999-999;0;_"));
    MaskEditFone = edit("MaskEditFone", QStringLiteral("Telefone"), 0, normal, 2);
    ++linha;
    EditEmail = edit("EditEmail", QStringLiteral("Endereço Eletrônico ( Email)"), 100, TEditCharCase::ecLowerCase);
    v->addLayout(grade);

    auto* contatos = new QGroupBox(QStringLiteral("Contato / Responsável"), this);
    auto* vc = new QVBoxLayout(contatos);
    auto* bc = new QHBoxLayout;
    SpeedButtonIncluirCont = Botao(contatos, "SpeedButtonIncluirCont", QStringLiteral("Incluir"));
    SpeedButtonAlterarCont = Botao(contatos, "SpeedButtonAlterarCont", QStringLiteral("Alterar"));
    SpeedButtonExcluirCont = Botao(contatos, "SpeedButtonExcluirCont", QStringLiteral("Excluir"));
    DBNavigator = new TDBNavigator(contatos);
    DBNavigator->SetDataSet(FVTCont.get());
    bc->addWidget(SpeedButtonIncluirCont);
    bc->addWidget(SpeedButtonAlterarCont);
    bc->addWidget(SpeedButtonExcluirCont);
    bc->addWidget(DBNavigator);
    bc->addStretch();
    vc->addLayout(bc);
    DBGrid = new TDBGrid(contatos);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->SetDataSet(FVTCont.get());
    DBGrid->SetOptions(DBGrid->Options() | dgRowSelect);
    ClaDBGrid = TClaDBGrid::CreateWithDBGrid(this, DBGrid);
    vc->addWidget(DBGrid, 1);
    v->addWidget(contatos, 1);
    resize(900, 640);

    connect(SpeedButtonCadastrar, &QPushButton::clicked, this, &TFormRecadCTB::SpeedButtonCadastrarClick);
    connect(SpeedButtonCancelar, &QPushButton::clicked, this, &TFormRecadCTB::SpeedButtonCancelarClick);
    connect(SpeedButtonLocalizar, &QPushButton::clicked, this, &TFormRecadCTB::SpeedButtonLocalizarClick);
    connect(SpeedButtonIncluirCont, &QPushButton::clicked, this, &TFormRecadCTB::SpeedButtonIncluirContClick);
    connect(SpeedButtonAlterarCont, &QPushButton::clicked, this, &TFormRecadCTB::SpeedButtonAlterarContClick);
    connect(SpeedButtonExcluirCont, &QPushButton::clicked, this, &TFormRecadCTB::SpeedButtonExcluirContClick);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFormRecadCTB::SpeedButtonAlterarContClick);

    // These two fields get focus-in handling in eventFilter.
    for (TMaskEdit* e : {MaskEditIE, MaskEditFone})
        e->installEventFilter(this);
    // The UF, IE, number and CEP checks below show their own message before they answer false.
    VerificaSaida(EditUF, [this](QWidget*) { return EditUFExit(); });
    VerificaSaida(MaskEditIE, [this](QWidget*) { return MaskEditIEExit(); });
    VerificaSaida(EditNumero, [this](QWidget*) { return EditNumeroExit(); });
    VerificaSaida(MaskEditCEP, [this](QWidget*) { return MaskEditCEPExit(); });
    VerificaSaida(MaskEditFone, [this](QWidget*) { return MascaraFoneSai(MaskEditFone); });

    // The municipality is filled only by the search window or by the CEP lookup.
    Bloqueia(EditMunicipio);
    // Starts with both tables and the listed fields empty until the first activation fills them.
    LimpaCamposRecad();
}

// Members such as FVTCont are destroyed before the base class deletes the child widgets, so the
// grid is deleted here by hand first.
TFormRecadCTB::~TFormRecadCTB()
{
    // the grid goes before the table it shows
    delete DBGrid;
}

void TFormRecadCTB::LimpaCamposRecad()
{
    FVTRecad->EmptyTable();
    FVTCont->EmptyTable();
    for (TMaskEdit* e : {MaskEditCNPJ, EditUF, MaskEditIE, EditRazSocial, EditEndereco, EditBairro, EditMunicipio,
                         MaskEditCEP, MaskEditFone, EditEmail, EditCategoria})
        e->SetTexto(QString());
}

void TFormRecadCTB::FormActivate()
{
    // Loads only once, so later activations keep what the user has typed.
    if (FAtivado)
        return;
    FAtivado = true;
    CarregaRecadCTB(*FVTRecad);
    CarregaRecadCont(*FVTCont);
    ClaDBGrid->SetUseSort(true);
    // The contact grid's column titles come from the contact field list.
    ClaDBGrid->AtualizarDisplayNames(CamposRecadCont());
    FVTCont->First();

    const TRecInformante& inf = VarGlobal.Informante;
    MaskEditCNPJ->SetTexto(Trim(inf.CNPJ));
    EditUF->SetTexto(Trim(inf.UF));
    // The state's IE mask is set before the IE text, so the stored number is laid into that mask.
    MaskEditIE->SetEditMask(GetMascaraIE(EditUF->Texto()));
    MaskEditIE->SetTexto(Trim(inf.IE));
    EditCategoria->SetTexto(GetTextoCategoriaRecad(inf.Categoria));
    // Cursor at 0 so that a long category shows from its start.
    EditCategoria->setCursorPosition(0);
    // These four come from the informant and cannot be changed here.
    for (TMaskEdit* e : {MaskEditCNPJ, EditUF, MaskEditIE, EditCategoria})
        Bloqueia(e);

    // the saved registration only: the informant's own address is not copied
    if (!FVTRecad->IsEmpty()) {
        // Only the first saved record fills the fields.
        FVTRecad->First();
        const auto valor = [this](const char* campo) { return FVTRecad->FieldByName(QLatin1String(campo)).AsString(); };
        EditANP->SetTexto(valor("REGANP"));
        EditRazSocial->SetTexto(valor("RAZSOCIAL"));
        EditEndereco->SetTexto(valor("ENDERECO"));
        EditNumero->SetTexto(valor("NUMERO"));
        EditComplemento->SetTexto(valor("COMPLEMENTO"));
        EditBairro->SetTexto(valor("BAIRRO"));
        EditMunicipio->SetTexto(valor("MUNICIPIO"));
        MaskEditCEP->SetTexto(valor("CEP"));
        MaskEditFone->SetTexto(valor("FONE"));
        EditEmail->SetTexto(valor("EMAIL"));
    }
    // The phone mask is applied after the stored phone is in place.
    MascaraFoneAtiva(MaskEditFone);
}

bool TFormRecadCTB::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == MaskEditFone)
            MascaraFoneEntra(MaskEditFone);
        else if (objeto == MaskEditIE)
            MaskEditIEEnter();
    }
    // The event always goes on to the base filter, and nothing is stopped here.
    return TFormBase::eventFilter(objeto, evento);
}

bool TFormRecadCTB::EditUFExit()
{
    const QString uf = EditUF->Texto();
    // The error quotes the typed text. A valid state sets the IE mask that state uses.
    if (!IsUF(uf)) {
        MsgErro(QStringLiteral("UF invalida: ") + uf);
        return false;
    }
    MaskEditIE->SetEditMask(GetMascaraIE(uf));
    return true;
}

void TFormRecadCTB::MaskEditIEEnter()
{
    // The mask is dropped while the user types, so any IE can be entered. The text is selected on
    // the next turn of the event loop, after the focus change is done.
    MaskEditIE->SetEditMask(QString());
    QTimer::singleShot(0, MaskEditIE, [this] { MaskEditIE->selectAll(); });
}

bool TFormRecadCTB::MaskEditIEExit()
{
    // The state's mask comes back on leaving. An empty IE is refused here, and any other value
    // goes to ValidaIERecad.
    MaskEditIE->SetEditMask(GetMascaraIE(EditUF->Texto()));
    if (StrVazia(MaskEditIE->Texto())) {
        MsgErro(QStringLiteral("Inscrição requerida!"));
        return false;
    }
    return ValidaIERecad(MaskEditIE->Texto(), EditUF->Texto());
}

bool TFormRecadCTB::EditNumeroExit()
{
    // Only the number is required here; the complement has no check.
    if (!StrVazia(EditNumero->Texto()))
        return true;
    MsgErro(QStringLiteral("Número requerido!"));
    return false;
}

bool TFormRecadCTB::MaskEditCEPExit()
{
    const QString cep = MaskEditCEP->Texto();
    if (cep.isEmpty()) {
        MsgErro(QStringLiteral("CEP requerido!"));
        return false;
    }
    // the address comes from the CEP only while the street is empty
    if (!StrVazia(EditEndereco->Texto()))
        return true;
    // The busy cursor is shown during the lookup and is restored by the guard on any exit.
    Ampulheta(true);
    const auto restaura = qScopeGuard([] { Ampulheta(false); });
    // A lookup that fails changes nothing and still lets the field be left. A successful one
    // overwrites the street, the district and the locked municipality field with the returned
    // data.
    TMyRESTCEP consulta;
    consulta.Setcep(cep);
    if (consulta.GetCep()) {
        EditEndereco->SetTexto(consulta.EnderecoCep().Flogradouro);
        EditBairro->SetTexto(consulta.EnderecoCep().Fbairro);
        EditMunicipio->SetTexto(consulta.EnderecoCep().Flocalidade);
    }
    return true;
}

void TFormRecadCTB::SpeedButtonLocalizarClick()
{
    TFormLocalizarMunicipio busca;
    // Only OK changes the municipality.
    busca.UF = EditUF->Texto();
    if (ExecutaModal(busca) == mrOk)
        EditMunicipio->SetTexto(busca.Municipio);
}

void TFormRecadCTB::SpeedButtonIncluirContClick()
{
    TFormRecadRefContato contato;
    if (ExecutaModal(contato) != mrOk)
        return;
    const QString cpf = contato.MaskEditCPF->Texto();
    bool existe = false;
    // The current record is remembered because the duplicate scan moves the cursor. It is put back
    // only when the CPF already exists and there was a current record (RecNo above 0).
    const int atual = FVTCont->RecNo();
    for (FVTCont->First(); !FVTCont->Eof(); FVTCont->Next()) {
        if (FVTCont->FieldByName(QStringLiteral("CPF")).AsString() == cpf) {
            MsgErro(QStringLiteral("CPF existente!"));
            existe = true;
        }
    }
    if (existe) {
        if (atual > 0)
            FVTCont->SetRecNo(atual);
        return;
    }
    // A new CPF is appended with its values in the order CPF, name, email, phone, cargo.
    FVTCont->AppendRecord({TValor(cpf), TValor(contato.EditNome->Texto()), TValor(contato.EditEmail->Texto()),
                           TValor(contato.MaskEditFone->Texto()), TValor(contato.EditCargo->Texto())});
}

void TFormRecadCTB::SpeedButtonAlterarContClick()
{
    // A current contact is needed to edit, so an empty list is refused with a message.
    if (FVTCont->IsEmpty()) {
        MsgErro(QStringLiteral("Favor inserir um Contato / Responsável."));
        return;
    }
    const auto campo = [this](const char* nome) -> TCampo& { return FVTCont->FieldByName(QLatin1String(nome)); };
    TFormRecadRefContato contato;
    contato.MaskEditCPF->SetTexto(campo("CPF").AsString());
    // The CPF is read-only, so the key that SpeedButtonIncluirContClick keeps unique does not
    // change, though it is still written back with the other fields.
    contato.MaskEditCPF->setReadOnly(true);
    contato.EditNome->SetTexto(campo("NOME").AsString());
    contato.EditEmail->SetTexto(campo("EMAIL").AsString());
    contato.EditCargo->SetTexto(campo("CARGO").AsString());
    contato.MaskEditFone->SetTexto(campo("FONE").AsString());
    // Cancel leaves the record untouched, while OK edits and posts the current record.
    if (ExecutaModal(contato) != mrOk)
        return;
    FVTCont->Edit();
    campo("CPF").SetAsString(contato.MaskEditCPF->Texto());
    campo("NOME").SetAsString(contato.EditNome->Texto());
    campo("EMAIL").SetAsString(contato.EditEmail->Texto());
    campo("FONE").SetAsString(contato.MaskEditFone->Texto());
    campo("CARGO").SetAsString(contato.EditCargo->Texto());
    FVTCont->Post();
}

void TFormRecadCTB::SpeedButtonExcluirContClick()
{
    // nothing to delete in an empty list
    if (FVTCont->IsEmpty())
        return;
    const QString cpf = FVTCont->FieldByName(QStringLiteral("CPF")).AsString();
    // The CPF is shown with dots and a dash: 12345678901 reads 123.456.789-01.
    if (!MsgConfirma(QStringLiteral("Confirma exclusão do CPF: ") +
                     FormatMaskText(QStringLiteral("999.999.999-99;0"), cpf)))
        return;
    FVTCont->Delete();
    // After the delete, the cursor goes to the first remaining contact.
    FVTCont->First();
}

bool TFormRecadCTB::Grava()
{
    // Saves the form fields, paired with their column names, together with the contact table
    // through GravaRecadastro, and answers its result.
    return GravaRecadastro({{QStringLiteral("CNPJ"), MaskEditCNPJ->Texto()},
                            {QStringLiteral("IE"), MaskEditIE->Texto()},
                            {QStringLiteral("UF"), EditUF->Texto()},
                            {QStringLiteral("REGANP"), EditANP->Texto()},
                            {QStringLiteral("CATEGORIA"), EditCategoria->Texto()},
                            {QStringLiteral("RAZSOCIAL"), EditRazSocial->Texto()},
                            {QStringLiteral("ENDERECO"), EditEndereco->Texto()},
                            {QStringLiteral("NUMERO"), EditNumero->Texto()},
                            {QStringLiteral("COMPLEMENTO"), EditComplemento->Texto()},
                            {QStringLiteral("MUNICIPIO"), EditMunicipio->Texto()},
                            {QStringLiteral("BAIRRO"), EditBairro->Texto()},
                            {QStringLiteral("CEP"), MaskEditCEP->Texto()},
                            {QStringLiteral("FONE"), MaskEditFone->Texto()},
                            {QStringLiteral("EMAIL"), EditEmail->Texto()}},
                           *FVTCont);
}

void TFormRecadCTB::SpeedButtonCadastrarClick()
{
    // A refused CNPJ or UF stops the registration.
    if (!ValidaCNPJRecad(MaskEditCNPJ->Texto())) {
        Foca(MaskEditCNPJ);
        return;
    }
    if (!ValidaUFRecad(EditUF->Texto())) {
        Foca(EditUF);
        return;
    }
    // an IE refused is told, and the registration goes on
    if (!ValidaIERecad(MaskEditIE->Texto(), EditUF->Texto()))
        Foca(MaskEditIE);

    // The remaining checks run in screen order, and the first failure focuses its field and stops.
    const struct {
        bool (*Valida)(const QString&);
        TMaskEdit* Campo;
    } checagens[] = {
        {ValidaCategoriaRecad, EditCategoria}, {ValidaRazSocialRecad, EditRazSocial},
        {ValidaEnderecoRecad, EditEndereco},   {ValidaBairroRecad, EditBairro},
        {ValidaMunicipioRecad, EditMunicipio}, {ValidaCEPRecad, MaskEditCEP},
        {ValidaFoneRecad, MaskEditFone},       {ValidaEmailRecad, EditEmail},
    };
    for (const auto& c : checagens) {
        if (!c.Valida(c.Campo->Texto())) {
            Foca(c.Campo);
            return;
        }
    }
    // Contacts are checked after the fields, so a form without contacts is refused only once every
    // field passes.
    if (FVTCont->IsEmpty()) {
        MsgErro(QStringLiteral("Inserir Contatos / Responsável"));
        return;
    }
    // nothing is sent unless what was saved is what goes
    if (!Grava())
        return;
    // Closes with mrOk only after a successful send. A failed send leaves the form open with the
    // data already saved.
    if (EnviarRecadastro())
        SetModalResult(mrOk);
}

// Closes without saving or sending.
void TFormRecadCTB::SpeedButtonCancelarClick() { SetModalResult(mrCancel); }
