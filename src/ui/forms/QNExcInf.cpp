#include "QNExcInf.h"
#include "QNMostraTBID.h"

#include "QNClaCon.h"
#include "QNMsg.h"
#include "QNTabelas.h"
#include "QNUtilQN.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormExcluirInformante::TFormExcluirInformante(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormExcluirInformante"));
    setWindowTitle(QStringLiteral("Identificação do Informante"));

    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    v->addLayout(grade);
    int linha = 0;
    auto edit = [&](const QString& nome, const QString& rotulo, int tamanho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(e);
        grade->addWidget(l, linha, 0);
        grade->addWidget(e, linha, 1);
        ++linha;
        return e;
    };
    EditRazSocial = edit(QStringLiteral("EditRazSocial"), QStringLiteral("Razão Social"), 60);
    EditCNPJ = edit(QStringLiteral("EditCNPJ"), QStringLiteral("CNPJ"), 14);
    EditIE = edit(QStringLiteral("EditIE"), QStringLiteral("Inscrição Estadual"), 14);
    EditEndereco = edit(QStringLiteral("EditEndereco"), QStringLiteral("Endereço"), 60);
    EditBairro = edit(QStringLiteral("EditBairro"), QStringLiteral("Bairro"), 15);
    EditMunicipio = edit(QStringLiteral("EditMunicipio"), QStringLiteral("Município"), 0);
    EditUF = edit(QStringLiteral("EditUF"), QStringLiteral("UF"), 2);
    EditCep = edit(QStringLiteral("EditCep"), QStringLiteral("CEP"), 8);
    EditFone = edit(QStringLiteral("EditFone"), QStringLiteral("Telefone"), 12);
    EditEmail = edit(QStringLiteral("EditEmail"), QStringLiteral("Endereço Eletrônico ( Email)"), 60);
    ComboBoxCategoria = new QComboBox(this);
    ComboBoxCategoria->setObjectName(QStringLiteral("ComboBoxCategoria"));
    for (const auto& c : ArrayOfCategoriaCTB)
        ComboBoxCategoria->addItem(QString::fromUtf8(c[0]) + u' ' + QString::fromUtf8(c[1]));
    ComboBoxCategoria->setCurrentIndex(-1);
    grade->addWidget(new QLabel(QStringLiteral("Categoria"), this), linha, 0);
    grade->addWidget(ComboBoxCategoria, linha++, 1);
    EditContato = edit(QStringLiteral("EditContato"), QStringLiteral("Responsável"), 28);
    EditCargoCT = edit(QStringLiteral("EditCargoCT"), QStringLiteral("Cargo"), 0);
    EditCPFCT = edit(QStringLiteral("EditCPFCT"), QStringLiteral("CPF"), 0);
    EditRGCT = edit(QStringLiteral("EditRGCT"), QStringLiteral("Cédula de Identidade"), 14);
    EditUFRGCT = edit(QStringLiteral("EditUFRGCT"), QStringLiteral("UF"), 2);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonCancelar);
    v->addLayout(botoes);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormExcluirInformante::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormExcluirInformante::ButtonCancelarClick);
}

TFormExcluirInformante::~TFormExcluirInformante() = default;

void TFormExcluirInformante::FormShow() { MostraTBID(*this); }

void TFormExcluirInformante::ButtonOKClick()
{
    if (MsgConfirma(QStringLiteral("Exclui este Informante?"))
        && MsgConfirma(QStringLiteral("Tem certeza que deseja excluir este Informante?")))
        SetModalResult(mrOk);
}

void TFormExcluirInformante::ButtonCancelarClick() { SetModalResult(mrCancel); }
