/*
 * Dialog for one month's entry shares: the period, a quantity with three decimals and three
 * percentages with four. Define fills it from a stored row and locks the period. ButtonOKClick
 * checks the period, builds a TPercEnt, checks it with VerificaPercEnt and writes it with
 * GravaPercEnt. It closes with mrOk only when the write succeeds.
 */
#include "QNPercEntMan.h"

#include "QNClaCon.h"
#include "QNFormEntrada.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "TCurrencyEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPercEntMan::TFormPercEntMan(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormPercEntMan"));
    setWindowTitle(QStringLiteral("GLN - Percentual de Entradas"));
    // Shows a title bar without the usual window buttons, so the dialog closes only through OK or
    // Cancelar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    MaskEditMesAno = CriaMaskEditMesAno(this);
    CEQtd = CriaNumero(this, "CEQtd");
    CEQtd->SetDecimalPlaces(3);
    CEQtd->SetDisplayFormat(QStringLiteral("##,#0.000"));
    CEPercGLP = CriaNumero(this, "CEPercGLP");
    CEPercNac = CriaNumero(this, "CEPercNac");
    CEPercImp = CriaNumero(this, "CEPercImp");
    for (TCurrencyEdit* e : {CEPercGLP, CEPercNac, CEPercImp}) {
        e->SetDecimalPlaces(4);
        e->SetDisplayFormat(QStringLiteral("##,#0.0000"));
    }
    LinhasRotuladas(grade, {{"Mês/Ano", MaskEditMesAno},
                            {" Quantidade (KG)", CEQtd},
                            {"Percentual GLP (p)", CEPercGLP},
                            {"Percentual Nacional GLGN (n)", CEPercNac},
                            {"Percentual Importado GLGN (i)", CEPercImp}});
    v->addLayout(grade);
    CriaBotoesOKCancelar(this, v, ButtonOK, ButtonCancelar);
    DefineBotaoCancelar(ButtonCancelar);
    // Leaving the period edit runs the same check that OK repeats.
    VerificaSaida(MaskEditMesAno, [this](QWidget*) { return PeriodoValido(); });
    connect(ButtonOK, &QPushButton::clicked, this, &TFormPercEntMan::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TFormPercEntMan::Define(const TPercEnt& p)
{
    MaskEditMesAno->setText(TextoParaMascara(QStringLiteral("99/9999;0;_"), p.MesAno));
    MaskEditMesAno->setEnabled(false);
    CEQtd->SetValue(p.QtdEnt);
    CEPercGLP->SetValue(p.PercGLP);
    CEPercNac->SetValue(p.PercNac);
    CEPercImp->SetValue(p.PercImp);
}

bool TFormPercEntMan::PeriodoValido() { return MesAnoValidoOuErro(MaskEditMesAno); }

void TFormPercEntMan::ButtonOKClick()
{
    // OK also refuses a period never checked on leaving
    if (MaskEditMesAno->isEnabled() && !PeriodoValido()) {
        MaskEditMesAno->setFocus();
        return;
    }
    const TPercEnt p {TextoMesAno(MaskEditMesAno), CEQtd->Value(),
                      CEPercGLP->Value(), CEPercNac->Value(), CEPercImp->Value()};
    if (!VerificaPercEnt(p)) {
        // Focus goes to the national share whenever VerificaPercEnt refuses the row.
        CEPercNac->setFocus();
        return;
    }
    // When the write fails the dialog stays open with the values as typed.
    if (GravaPercEnt(*ClaCon->FPri, p))
        SetModalResult(mrOk);
}
