/*
 * Builds the login dialog and fills it with the login and password saved in FLogin. OK hands the
 * typed values and the checkbox state to FLogin.Confirma and acts on its answer. InstalaFormLogin
 * registers a function that builds a fresh dialog on each call and reports whether it closed with
 * mrOk.
 */
#include "TFormLogin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormLogin::TFormLogin(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Login / Senha"));

    auto* v = new QVBoxLayout(this);
    // The window takes the size of its layout and cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto* grade = new QGridLayout;
    v->addLayout(grade);
    auto edit = [&](const QString& nome, const QString& rotulo, int linha) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setMaxLength(20);
        e->setMinimumWidth(180);
        auto* l = new QLabel(rotulo, this);
        // The buddy makes the label's Alt shortcut move the focus into its field.
        l->setBuddy(e);
        grade->addWidget(l, linha, 0);
        grade->addWidget(e, linha, 1);
        return e;
    };
    EditLogin = edit(QStringLiteral("EditLogin"), QStringLiteral("&Login"), 0);
    EditSenha = edit(QStringLiteral("EditSenha"), QStringLiteral("&Senha"), 1);
    EditSenha->setEchoMode(QLineEdit::Password);
    CheckBoxSalvarLogin = new QCheckBox(QStringLiteral("&Salvar Login e Senha"), this);
    CheckBoxSalvarLogin->setObjectName(QStringLiteral("CheckBoxSalvarLogin"));
    grade->addWidget(CheckBoxSalvarLogin, 2, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    // As the default button, OK is pressed by Enter from either field.
    ButtonOK->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormLogin::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormLogin::ButtonCancelarClick);

    // The saved values are read once, when the dialog is built; the checkbox always starts
    // checked.
    EditLogin->setText(FLogin.LoginSalvo);
    EditSenha->setText(FLogin.SenhaSalva);
    CheckBoxSalvarLogin->setChecked(true);
}

TFormLogin::~TFormLogin() = default;

void TFormLogin::FormShow()
{
    // When a saved password was filled in, the focus starts on OK so that Enter alone confirms.
    if (!EditSenha->text().isEmpty())
        ButtonOK->setFocus();
}

void TFormLogin::ButtonOKClick()
{
    // Only Autenticado closes the dialog. An empty field gets the focus, and Recusado leaves the
    // fields as typed for another try.
    switch (FLogin.Confirma(EditLogin->text(), EditSenha->text(), CheckBoxSalvarLogin->isChecked())) {
    case TResultadoLogin::Autenticado:
        SetModalResult(mrOk);
        break;
    case TResultadoLogin::LoginVazio:
        EditLogin->setFocus();
        break;
    case TResultadoLogin::SenhaVazia:
        EditSenha->setFocus();
        break;
    case TResultadoLogin::Recusado:
        break;
    }
}

void TFormLogin::ButtonCancelarClick() { SetModalResult(mrCancel); }

void InstalaFormLogin()
{
    // A new dialog is built for each login, so every call starts again from the saved values.
    DefineDialogoLogin([] {
        TFormLogin form;
        return ExecutaModal(form) == mrOk;
    });
}
