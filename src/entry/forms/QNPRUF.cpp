#include "QNPRUF.h"

#include "QNClaCon.h"
#include "QNFormEntrada.h"
#include "QNGravaPRUF.h"
#include "QNMesAno.h"
#include "QNMsg.h"
#include "QNPercUF.h"
#include "QNSysUtils.h"
#include "TCurrencyEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString MascaraMesAno = QStringLiteral("99/9999;0;_");

}  // namespace

TFormPRUF::TFormPRUF(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormPRUF"));
    setWindowTitle(QStringLiteral("Percentual do Produto por UF de Origem"));
    auto* v = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    MaskEditMesAno = new QLineEdit(this);
    MaskEditMesAno->setObjectName(QStringLiteral("MaskEditMesAno"));
    MaskEditMesAno->setInputMask(MascaraQt(MascaraMesAno));
    MaskEditMesAno->setFixedWidth(80);
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->addItems(ItensPRUF());
    ComboBox->setCurrentIndex(-1);
    CEQtd = CriaNumero(this, "CEQtd");
    CEQtd->SetDecimalPlaces(3);
    CEQtd->SetDisplayFormat(QStringLiteral("##,#0.000"));
    const struct {
        const char* Rotulo;
        QWidget* Campo;
    } linhas[] = {{"Mês/Ano", MaskEditMesAno}, {"Produto", ComboBox}, {" Quantidade (KG) (Estoque Final)", CEQtd}};
    int i = 0;
    for (const auto& l : linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(l.Rotulo), this);
        rotulo->setBuddy(l.Campo);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(l.Campo, i++, 1, Qt::AlignLeft);
    }
    v->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    ButtonPercUF = botao("ButtonPercUF", QStringLiteral("Percentuais por UF"));
    botoes->addStretch();
    ButtonOK = botao("ButtonOK", QStringLiteral("&OK"));
    ButtonCancelar = botao("ButtonCancelar", QStringLiteral("&Cancelar"));
    v->addLayout(botoes);
    DefineBotaoCancelar(ButtonCancelar);
    VerificaSaida(MaskEditMesAno, [this](QWidget*) { return PeriodoValido(); });
    connect(ComboBox, &QComboBox::activated, this, &TFormPRUF::RegToVar);
    connect(ButtonPercUF, &QPushButton::clicked, this, &TFormPRUF::ButtonPercUFClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormPRUF::ButtonOKClick);
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

QString TFormPRUF::MesAno() const { return Trim(TextoDaMascara(MascaraMesAno, MaskEditMesAno->displayText())); }

QString TFormPRUF::Produto() const { return ComboBox->currentIndex() < 0 ? QString() : Trim(ComboBox->currentText().left(5)); }

bool TFormPRUF::PeriodoValido()
{
    if (ValidaMesAno(MesAno()))
        return true;
    MsgErro(QStringLiteral("Campo inválido."));
    return false;
}

bool TFormPRUF::DefineAlteracao(const QString& mesAno, const QString& produto, double qtd)
{
    int item = -1;
    for (int i = 0; i < ComboBox->count(); ++i)
        if (Trim(ComboBox->itemText(i).left(5)) == Trim(produto))
            item = i;
    if (item < 0)
        return false;
    MaskEditMesAno->setText(TextoParaMascara(MascaraMesAno, mesAno));
    ComboBox->setCurrentIndex(item);
    MaskEditMesAno->setEnabled(false);
    ComboBox->setEnabled(false);
    CEQtd->SetValue(qtd);
    RegToVar();
    return true;
}

void TFormPRUF::RegToVar()
{
    double qtd = CEQtd->Value();
    if (LePRUF(*ClaCon->FPri, MesAno(), Produto(), qtd, FPerc))
        CEQtd->SetValue(qtd);
}

void TFormPRUF::ButtonPercUFClick()
{
    const QString produto = Produto();
    if (produto.isEmpty())
        return;
    const bool nacional = produto != QLatin1String("GLGNi");
    const bool importado = produto != QLatin1String("GLGNn");
    ExecutaPercUF(FPerc, ComboBox->currentText(), nacional, importado, this);
}

void TFormPRUF::ButtonOKClick()
{
    // OK also refuses a period never checked on leaving
    if (MaskEditMesAno->isEnabled() && !PeriodoValido()) {
        MaskEditMesAno->setFocus();
        return;
    }
    if (!VerificaPRUF(Produto(), CEQtd->Value(), FPerc)) {
        (Produto().isEmpty() ? static_cast<QWidget*>(ComboBox) : CEQtd)->setFocus();
        return;
    }
    if (!GravaPRUF(*ClaCon->FPri, MesAno(), Produto(), CEQtd->Value(), FPerc))
        return;
    FPerc.Clear();
    MaskEditMesAno->clear();
    CEQtd->SetValue(0);
    ComboBox->setCurrentIndex(-1);
    MsgInformacao(QStringLiteral("Registro gravado com sucesso."));
    SetModalResult(mrOk);
}
