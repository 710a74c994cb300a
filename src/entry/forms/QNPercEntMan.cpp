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

namespace {

const QString MascaraMesAno = QStringLiteral("99/9999;0;_");

}  // namespace

TFormPercEntMan::TFormPercEntMan(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormPercEntMan"));
    setWindowTitle(QStringLiteral("GLN - Percentual de Entradas"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    MaskEditMesAno = new QLineEdit(this);
    MaskEditMesAno->setObjectName(QStringLiteral("MaskEditMesAno"));
    MaskEditMesAno->setInputMask(MascaraQt(MascaraMesAno));
    MaskEditMesAno->setFixedWidth(80);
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
    const struct {
        const char* Rotulo;
        QWidget* Campo;
    } linhas[] = {{"Mês/Ano", MaskEditMesAno},
                  {" Quantidade (KG)", CEQtd},
                  {"Percentual GLP (p)", CEPercGLP},
                  {"Percentual Nacional GLGN (n)", CEPercNac},
                  {"Percentual Importado GLGN (i)", CEPercImp}};
    int i = 0;
    for (const auto& l : linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(l.Rotulo), this);
        rotulo->setBuddy(l.Campo);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(l.Campo, i++, 1, Qt::AlignLeft);
    }
    v->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
    for (QPushButton* b : {ButtonOK, ButtonCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    DefineBotaoCancelar(ButtonCancelar);
    VerificaSaida(MaskEditMesAno, [this](QWidget*) { return PeriodoValido(); });
    connect(ButtonOK, &QPushButton::clicked, this, &TFormPercEntMan::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TFormPercEntMan::Define(const TPercEnt& p)
{
    MaskEditMesAno->setText(TextoParaMascara(MascaraMesAno, p.MesAno));
    MaskEditMesAno->setEnabled(false);
    CEQtd->SetValue(p.QtdEnt);
    CEPercGLP->SetValue(p.PercGLP);
    CEPercNac->SetValue(p.PercNac);
    CEPercImp->SetValue(p.PercImp);
}

bool TFormPercEntMan::PeriodoValido()
{
    if (ValidaMesAno(Trim(TextoDaMascara(MascaraMesAno, MaskEditMesAno->displayText()))))
        return true;
    MsgErro(QStringLiteral("Campo inválido."));
    return false;
}

void TFormPercEntMan::ButtonOKClick()
{
    // OK also refuses a period never checked on leaving
    if (MaskEditMesAno->isEnabled() && !PeriodoValido()) {
        MaskEditMesAno->setFocus();
        return;
    }
    const TPercEnt p {Trim(TextoDaMascara(MascaraMesAno, MaskEditMesAno->displayText())), CEQtd->Value(),
                      CEPercGLP->Value(), CEPercNac->Value(), CEPercImp->Value()};
    if (!VerificaPercEnt(p)) {
        CEPercNac->setFocus();
        return;
    }
    if (GravaPercEnt(*ClaCon->FPri, p))
        SetModalResult(mrOk);
}
