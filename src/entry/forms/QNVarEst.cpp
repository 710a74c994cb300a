/*
 * Builds the stock-variation window: product, month/year, quantity and loss-or-gain fields over a
 * row of three buttons. The form's logic lives in the member FMotor, which Liga binds to this
 * form's widgets. AoMostrar starts it with Inicia when the window is shown. OK and Cancelar go
 * through Evento to FMotor; Fechar closes the window directly.
 */
#include "QNVarEst.h"

#include "TCurrencyEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormVariacaoEstoque::TFormVariacaoEstoque(QWidget* parent) : TFormEntrada(parent)
{
    setObjectName(QStringLiteral("FormVariacaoEstoque"));
    setWindowTitle(QStringLiteral("Variação do Estoque"));
    auto* v = new QVBoxLayout(this);
    auto* campos = new QHBoxLayout;
    ComboBoxPR = new QComboBox(this);
    ComboBoxPR->setObjectName(QStringLiteral("ComboBoxPR"));
    MaskEditMesAno = new QLineEdit(this);
    MaskEditMesAno->setObjectName(QStringLiteral("MaskEditMesAno"));
    MaskEditMesAno->setFixedWidth(80);
    // CEQTD is the numeric edit from CriaNumero, not a plain line edit.
    CEQTD = CriaNumero(this, "CEQTD");
    ComboBoxPerdaGanho = new QComboBox(this);
    ComboBoxPerdaGanho->setObjectName(QStringLiteral("ComboBoxPerdaGanho"));
    // The product combo takes the spare width through the stretch factor 1.
    Rotulado(campos, QStringLiteral("Produto:"), ComboBoxPR, 1);
    Rotulado(campos, QStringLiteral("Mês / Ano"), MaskEditMesAno);
    Rotulado(campos, QStringLiteral("Quantidade"), CEQTD);
    Rotulado(campos, QStringLiteral("Variação"), ComboBoxPerdaGanho);
    v->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = CriaBotao(this, "ButtonOK", QStringLiteral("&OK"));
    ButtonCancelar = CriaBotao(this, "ButtonCancelar", QStringLiteral("&Cancelar"));
    ButtonFechar = CriaBotao(this, "ButtonFechar", QStringLiteral("&Fechar"));
    for (QPushButton* b : {ButtonOK, ButtonCancelar, ButtonFechar})
        botoes->addWidget(b);
    v->addLayout(botoes);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.OK(); }); });
    connect(ButtonCancelar, &QPushButton::clicked, this, [this] { Evento([this] { FMotor.Cancelar(); }); });
    // Fechar closes with mrClose without going through Evento or FMotor.
    connect(ButtonFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrClose); });
    AoMostrar([this] { FMotor.Inicia(); });
    Liga(FMotor);
}

TFormVariacaoEstoque::~TFormVariacaoEstoque() = default;
