/*
 * The "Enviar Anexos" dialog collects a reference month and a kind of sending and hands both to
 * TEnvioCTB, whose Executa runs the transmission and returns a TResultadoEnvio. After the run, the
 * form shows the kind TEnvioCTB ended with. It moves focus to the radio group when the result is
 * SemTipoEnvio, and it closes only when TEnvioCTB::FechaJanela accepts the result.
 */
#include "TFormEnviarCTB.h"

#include "QNCampoMesAno.h"
#include "QNEnvCTB.h"
#include "QNMesAno.h"
#include "TRadioGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFormEnviarCTB::TFormEnviarCTB(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormEnviarCTB"));
    setWindowTitle(QStringLiteral("Enviar Anexos"));
    // The returned layout belongs to a body widget, so the widgets below take corpo as their
    // parent, not the dialog itself.
    QVBoxLayout* c = CorpoJanelaFixa(this, QSize(380, 200), StatusBar);
    QWidget* corpo = c->parentWidget();

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Mês/Ano de Referência:"), corpo);
    MaskEditMesAno = CriaMaskEditMesAno(corpo);
    rotulo->setBuddy(MaskEditMesAno);
    linha->addWidget(rotulo);
    linha->addWidget(MaskEditMesAno);
    linha->addStretch(1);
    c->addLayout(linha);

    RadioGroupTipoEnvio = new TRadioGroup(QStringLiteral("Envio dos anexos"),
                                          {QStringLiteral("Normal"), QStringLiteral("Retificadora")}, corpo);
    RadioGroupTipoEnvio->setObjectName(QStringLiteral("RadioGroupTipoEnvio"));
    c->addWidget(RadioGroupTipoEnvio);
    c->addStretch(1);

    ButtonOK = CriaBotao(QStringLiteral("&OK"), QStringLiteral("ButtonOK"), corpo);
    ButtonCancelar = CriaBotao(QStringLiteral("&Cancelar"), QStringLiteral("ButtonCancelar"), corpo);
    c->addLayout(LinhaBotoes({ButtonOK, ButtonCancelar}));
    connect(ButtonOK, &QPushButton::clicked, this, &TFormEnviarCTB::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, &TFormEnviarCTB::ButtonCancelarClick);

    // leaving the period for anything but Cancelar checks it
    VerificaAoSair(MaskEditMesAno, [this] { return ErroMesAno(MesAno()); });
    DefineBotaoCancelar(ButtonCancelar);
}

// For example "03/2024" gives "032024".
QString TFormEnviarCTB::MesAno() const { return MaskEditMesAno->text().remove(u'/'); }

void TFormEnviarCTB::ButtonOKClick()
{
    TParamEnvio p;
    p.MesAno = MesAno();
    // No selection (index -1) becomes Nenhum. Otherwise the index is cast directly, so the order
    // of the radio items must follow the values of TTipoEnvio.
    p.TipoEnvio = RadioGroupTipoEnvio->ItemIndex() < 0 ? TTipoEnvio::Nenhum
                                                         : TTipoEnvio(RadioGroupTipoEnvio->ItemIndex());
    TEnvioCTB envio(p);
    const TResultadoEnvio r = envio.Executa();
    // The kind the run ended with is shown back in the group unless it is Nenhum, so the selection
    // can differ from what was sent in p.
    if (envio.TipoEnvio() != TTipoEnvio::Nenhum)
        RadioGroupTipoEnvio->SetItemIndex(int(envio.TipoEnvio()));
    if (r == TResultadoEnvio::SemTipoEnvio)
        RadioGroupTipoEnvio->setFocus();
    if (TEnvioCTB::FechaJanela(r))
        close();
}

void TFormEnviarCTB::ButtonCancelarClick() { close(); }
