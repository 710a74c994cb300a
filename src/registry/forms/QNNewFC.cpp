/*
 * Adds or changes one client or supplier with the same two-stage flow as TFormBaseForCli. In the
 * key stage OK checks CNPJ, UF and IE, reads the row and moves to the data stage. In the data
 * stage OK saves the row, stores its key, razão social and categoria in VarGlobal.SelRegForCli and
 * closes with mrOk. Any other way of closing clears that pick, through FormClose or
 * ButtonCancelarClick. Exit checks are skipped only while focus heads to Cancelar.
 */
#include "QNUtilQN.h"
#include "QNNewFC.h"

#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNVar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormNewForCli::TFormNewForCli(QWidget* parent) : TFormBaseForCli(parent)
{
    setObjectName(QStringLiteral("FormNewForCli"));
    // Bairro keeps the column's 30 characters: a row read here and saved
    // again must not lose the end of it.
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    for (QPushButton* b : {ButtonOK, ButtonCancelar}) {
        b->setAutoDefault(false);
        FBotoes->addWidget(b);
    }
    setTabOrder(ComboBoxCategoria, ButtonOK);
    setTabOrder(ButtonOK, ButtonCancelar);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormNewForCli::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormNewForCli::ButtonCancelarClick);

    // No check on the way to Cancelar, except categoria and município.
    auto campo = [this](QWidget* edit, QString (TFormBaseForCli::*checa)() const) {
        VerificaAoSair(edit, [this, edit, checa] {
            return DeveVerificar({ButtonCancelar}) ? (this->*checa)() : QString();
        });
    };
    // The inherited checks are named through TFormNewForCli, and each converts to the base-class
    // member pointer that campo expects.
    campo(EditCNPJ, &TFormNewForCli::ChecaCNPJ);
    campo(EditUF, &TFormNewForCli::ChecaUF);
    VerificaAoSair(EditIE, [this] { return SaidaIE(); });
    campo(EditRazSocial, &TFormNewForCli::ChecaRazSocial);
    campo(EditEndereco, &TFormNewForCli::ChecaEndereco);
    campo(EditCep, &TFormNewForCli::ChecaCep);
    VerificaCategoriaEMunicipio();

    Inicia();
}

TFormNewForCli::~TFormNewForCli() = default;

void TFormNewForCli::FormClose(TCloseAction& Action)
{
    // Closed without a saved row (Cancelar, Esc, the close box): no pick.
    if (ModalResult() != mrOk)
        LimpaSelRegForCli();
}

QString TFormNewForCli::SaidaIE()
{
    if (!DeveVerificar({ButtonCancelar}))
        return QString();
    const QString ie = EditIE->text();
    if (Trim(ie).isEmpty())
        return QStringLiteral("Inscrição Estadual requerida!");
    // A "PR" IE is accepted before validation, so leaving the field gives no confirmation prompt.
    if (ie.startsWith(QStringLiteral("PR")))
        return QString();
    if (!IEValida(false))
        return QStringLiteral("Inscrição Estadual inválida!");
    // Confirming runs ButtonOKClick at once, which in the key stage reads the record and moves on
    // to razão social.
    if (MsgConfirma(QStringLiteral("Confirma a identificação CNPJ/CPF, UF e IE?")))
        ButtonOKClick();
    else
        EditIE->setFocus(Qt::OtherFocusReason);
    return QString();
}

void TFormNewForCli::ButtonOKClick()
{
    auto falha = [](const QString& texto, QWidget* campo) {
        MsgInformacao(texto);
        campo->setFocus(Qt::OtherFocusReason);
    };

    // Key stage: IE is tested for blank before CNPJ. Here a "PR" IE also skips IEValida on OK.
    if (IsGetKey) {
        if (Trim(EditIE->text()).isEmpty())
            return falha(QStringLiteral("Inscrição Estadual requerida!"), EditIE);
        if (Trim(EditCNPJ->text()).isEmpty())
            return falha(QStringLiteral("CNPJ requerido!"), EditCNPJ);
        // The checks made on leaving the key fields come again here: the
        // button may be pressed before they ran.
        if (const QString erro = ChecaCNPJ(); !erro.isEmpty())
            return falha(erro, EditCNPJ);
        if (const QString erro = ChecaUF(); !erro.isEmpty())
            return falha(erro, EditUF);
        if (!EditIE->text().startsWith(QStringLiteral("PR")) && !IEValida(false))
            return falha(QStringLiteral("Inscrição Estadual inválida!"), EditIE);
        // The key is trimmed for reading and saving, while the pick below stores the untrimmed
        // text of the edits.
        LeRegistro(Trim(EditCNPJ->text()), Trim(EditIE->text()), Trim(EditUF->text()));
        DefineEtapa(false);
        EditRazSocial->setFocus(Qt::OtherFocusReason);
        return;
    }

    // In the data stage only razão social is required here; the other fields are checked only on
    // leaving them.
    if (Trim(EditRazSocial->text()).isEmpty())
        return falha(QStringLiteral("Razão Social requerida!"), EditRazSocial);
    Grava(Trim(EditCNPJ->text()), Trim(EditIE->text()), Trim(EditUF->text()));
    TSelRegForCli& pick = VarGlobal.SelRegForCli;
    // The pick is reset first, so no field of an earlier pick remains.
    pick = TSelRegForCli {};
    pick.CNPJ = EditCNPJ->text();
    pick.IE = EditIE->text();
    pick.UF = EditUF->text();
    pick.RazSocial = EditRazSocial->text();
    pick.Categoria = Categoria();
    // mrOk makes FormClose keep the pick for the calling window.
    SetModalResult(mrOk);
}

void TFormNewForCli::ButtonCancelarClick()
{
    LimpaSelRegForCli();
    SetModalResult(mrCancel);
}
