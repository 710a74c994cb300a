/*
 * Shows the open informant's identification in a TCamposInformante panel and, on OK, asks for two
 * confirmations before closing with mrOk. FormShow reads the informant through ClaCon's primary
 * connection and fills the panel; if the read fails, the fields stay as they were built. Nothing
 * is deleted here: a confirmed OK only sets the result to mrOk, and Cancel sets mrCancel.
 */
#include "QNExcInf.h"

#include "QNCamposInformante.h"
#include "QNClaCon.h"
#include "QNInformante.h"
#include "QNMsg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormExcluirInformante::TFormExcluirInformante(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormExcluirInformante"));
    setWindowTitle(QStringLiteral("Identificação do Informante"));

    auto* v = new QVBoxLayout(this);
    using C = TCamposInformante;
    auto* campos = new TCamposInformante({{C::cRazSocial, 60, false},
                                          {C::cCNPJ, 14, false},
                                          {C::cIE, 14, false},
                                          {C::cEndereco, 60, false},
                                          {C::cBairro, 15, false},
                                          {C::cMunicipio, 0, false},
                                          {C::cUF, 2, false},
                                          {C::cCep, 8, false},
                                          {C::cFone, 12, false},
                                          {C::cEmail, 60, false},
                                          {C::cCategoria, 0, false},
                                          {C::cContato, 28, false},
                                          {C::cCargoCT, 0, false},
                                          {C::cCPFCT, 0, false},
                                          {C::cRGCT, 14, false},
                                          {C::cUFRGCT, 2, false}},
                                         this);
    LigaCamposInformante(*this, *campos);
    // The panel is kept so that FormShow can fill it later.
    FCampos = campos;
    v->addWidget(campos);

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

void TFormExcluirInformante::FormShow()
{
    TRecInformante inf;
    // ClaCon must be set here, because its primary connection is used without a check.
    if (TClaInformante::Le(*ClaCon->FPri, inf))
        FCampos->Mostra(inf);
}

void TFormExcluirInformante::ButtonOKClick()
{
    // && stops at the first No: the second question comes only after a Yes, and either No leaves
    // the dialog open with no result set.
    if (MsgConfirma(QStringLiteral("Exclui este Informante?"))
        && MsgConfirma(QStringLiteral("Tem certeza que deseja excluir este Informante?")))
        SetModalResult(mrOk);
}

void TFormExcluirInformante::ButtonCancelarClick() { SetModalResult(mrCancel); }
