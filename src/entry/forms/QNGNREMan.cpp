#include "QNGNREMan.h"

#include "QNCampoMaiusculo.h"
#include "QNFormEntrada.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtilQN.h"
#include "TCurrencyEdit.h"
#include "TRadioGroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString MascaraMesAno = QStringLiteral("99/9999;0;_");
const QString MascaraData = QStringLiteral("!99/99/9999;1;_");

QLineEdit* Edit(QWidget* dono, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    return e;
}

QString Texto(const QLineEdit* e, const QString& mascara) { return Trim(TextoDaMascara(mascara, e->displayText())); }

}  // namespace

TFormGnreMan::TFormGnreMan(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormGnreMan"));
    setWindowTitle(QStringLiteral("GNRE"));
    // no close box: it closes through its buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    MaskEditMesAno = Edit(this, "MaskEditMesAno", 7);
    MaskEditMesAno->setInputMask(MascaraQt(MascaraMesAno));
    DateEditEmissao = Edit(this, "DateEditEmissao", 10);
    DateEditEmissao->setInputMask(MascaraQt(MascaraData));
    DateEditVencto = Edit(this, "DateEditVencto", 10);
    DateEditVencto->setInputMask(MascaraQt(MascaraData));
    EditBANCO = Edit(this, "EditBANCO", 5);
    EditAgencia = Edit(this, "EditAgencia", 7);
    EditNumero = Edit(this, "EditNumero", 15);
    CEValor = CriaNumero(this, "CEValor");
    EditUFSubst = Edit(this, "EditUFSubst", 2);
    EditUFFavor = Edit(this, "EditUFFavor", 2);
    CampoMaiusculo(EditUFSubst, 2);
    CampoMaiusculo(EditUFFavor, 2);
    const struct {
        const char* Rotulo;
        QWidget* Campo;
    } linhas[] = {{"Mês/Ano Referência", MaskEditMesAno}, {"Data de Emissão:", DateEditEmissao},
                  {"Data de Vencimento", DateEditVencto},   {"Banco", EditBANCO},
                  {"Agência:", EditAgencia},                {"Número:", EditNumero},
                  {"Valor", CEValor},                       {"UF Substituta", EditUFSubst},
                  {"UF Favorecida", EditUFFavor}};
    int i = 0;
    for (const auto& l : linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(l.Rotulo), this);
        rotulo->setBuddy(l.Campo);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(l.Campo, i++, 1, Qt::AlignLeft);
    }
    v->addLayout(grade);
    RadioGroupProdRef = new TRadioGroup(QStringLiteral("Produto Referência"),
                                        {QStringLiteral("GLGN"), QStringLiteral("Demais Produtos"), QStringLiteral("GPN")},
                                        this);
    RadioGroupProdRef->setObjectName(QStringLiteral("RadioGroupProdRef"));
    v->addWidget(RadioGroupProdRef);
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

    VerificaSaida(MaskEditMesAno, [this](QWidget*) {
        if (ValidaMesAno(Texto(MaskEditMesAno, MascaraMesAno)))
            return true;
        MsgErro(QStringLiteral("Campo inválido."));
        return false;
    }, {ButtonCancelar});
    for (QLineEdit* uf : {EditUFSubst, EditUFFavor})
        VerificaSaida(uf, [uf](QWidget*) {
            if (IsUF(Trim(uf->text())))
                return true;
            MsgErro(QStringLiteral("UF inválida"));
            return false;
        });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    CEValor->SetValue(0);
    RadioGroupProdRef->SetItemIndex(-1);
}

void TFormGnreMan::Define(const TGuiaGNRE& g)
{
    MaskEditMesAno->setText(TextoParaMascara(MascaraMesAno, g.MesAno));
    const auto data = [](const QDate& d) { return d.isValid() && d.year() > 1 ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    DateEditEmissao->setText(data(g.Emissao));
    DateEditVencto->setText(data(g.Vencimento));
    EditBANCO->setText(g.Banco);
    EditAgencia->setText(g.Agencia);
    EditNumero->setText(g.Numero);
    CEValor->SetValue(g.Valor);
    EditUFSubst->setText(g.UFSubst);
    EditUFFavor->setText(g.UFFavor);
    RadioGroupProdRef->SetItemIndex(g.Produto);
}

TGuiaGNRE TFormGnreMan::Guia() const
{
    TGuiaGNRE g;
    g.MesAno = Texto(MaskEditMesAno, MascaraMesAno);
    g.Emissao = QDate::fromString(Texto(DateEditEmissao, MascaraData), QStringLiteral("dd/MM/yyyy"));
    g.Vencimento = QDate::fromString(Texto(DateEditVencto, MascaraData), QStringLiteral("dd/MM/yyyy"));
    g.Banco = EditBANCO->text();
    g.Agencia = EditAgencia->text();
    g.Numero = EditNumero->text();
    g.Valor = CEValor->Value();
    g.UFSubst = EditUFSubst->text();
    g.UFFavor = EditUFFavor->text();
    g.Produto = RadioGroupProdRef->ItemIndex();
    return g;
}
