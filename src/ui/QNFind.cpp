/*
 * Builds the search dialog: a text of up to 60 characters, a forward or backward direction
 * (forward by default) and a "Procura Geral" option. The caller reads these back through Texto,
 * ParaTras and Geral after OK accepts the dialog.
 */
#include "QNFind.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormFindDlg::TFormFindDlg(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormFindDlg"));
    setWindowTitle(QStringLiteral("Localizar"));
    auto* v = new QVBoxLayout(this);

    auto* grupoTexto = new QGroupBox(QStringLiteral("Texto"), this);
    auto* vt = new QVBoxLayout(grupoTexto);
    Edit1 = new QLineEdit(grupoTexto);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(60);
    Edit1->setMinimumWidth(320);
    vt->addWidget(Edit1);
    v->addWidget(grupoTexto);

    auto* grupoOpcao = new QGroupBox(QStringLiteral("Opção"), this);
    auto* vo = new QVBoxLayout(grupoOpcao);
    RadioButton1 = new QRadioButton(QStringLiteral("Procura &Para Frente"), grupoOpcao);
    RadioButton2 = new QRadioButton(QStringLiteral("Procura &Para Trás"), grupoOpcao);
    CheckBox2 = new QCheckBox(QStringLiteral("Procura &Geral"), grupoOpcao);
    RadioButton1->setChecked(true);
    vo->addWidget(RadioButton1);
    vo->addWidget(RadioButton2);
    vo->addWidget(CheckBox2);
    v->addWidget(grupoOpcao);

    auto* botoes = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // OK is the default button; Cancelar rejects the dialog, leaving the text for the next
    // opening.
    ButtonOK->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFormFindDlg::Texto() const { return Edit1->text(); }
// The backward direction is read from the second radio button alone; the first only serves as its
// checked alternative.
bool TFormFindDlg::ParaTras() const { return RadioButton2->isChecked(); }
bool TFormFindDlg::Geral() const { return CheckBox2->isChecked(); }

// Each time the dialog is shown, the previous text is selected and focused, so typing replaces it.
void TFormFindDlg::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    Edit1->selectAll();
    Edit1->setFocus();
}
