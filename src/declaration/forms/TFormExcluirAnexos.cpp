#include "TFormExcluirAnexos.h"

#include "QNClaCon.h"
#include "QNExcluiAnexos.h"
#include "QNMsg.h"
#include "QNSysUtils.h"
#include "QNUtil.h"
#include "TClaGerarXmlCTB.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString Todos = QStringLiteral("Todos");
}

TFormExcluirAnexos::TFormExcluirAnexos(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormExcluirAnexos"));
    setWindowTitle(QStringLiteral("Excluir Anexos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* v = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Mês/Ano de Referência:"), this);
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setMinimumWidth(120);
    Label1->setBuddy(ComboBox);
    linha->addWidget(Label1);
    linha->addWidget(ComboBox, 1);
    v->addLayout(linha);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setDefault(true);
    ButtonFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(ButtonOK);
    botoes->addWidget(ButtonFechar);
    v->addLayout(botoes);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormExcluirAnexos::ButtonOKClick);
    connect(ButtonFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    DefineBotaoCancelar(ButtonFechar);
    setFixedSize(sizeHint());
    CarregaMesesAnexos();
}

TFormExcluirAnexos::~TFormExcluirAnexos() = default;

void TFormExcluirAnexos::CarregaMesesAnexos()
{
    ComboBox->clear();
    ComboBox->addItem(Todos);
    if (PreencheComboMesAno(ComboBox, QStringLiteral(" / "), TOrdemMeses::AntigosPrimeiro) == 0)
        ComboBox->clear();
}

void TFormExcluirAnexos::ButtonOKClick()
{
    if (ComboBox->count() == 0) {
        MsgInformacao(QStringLiteral("Nenhum Anexo encontrado."));
        return;
    }
    const QString item = ComboBox->currentText();
    if (!MsgConfirma(QStringLiteral("Exclui todos os Anexos do Mês/Ano: ") + item))
        return;
    // "mm / yyyy" gives mmyyyy
    const QString mesAno = Trim(item) == Todos ? QString() : item.left(2) + item.mid(5, 4);
    Ampulheta(true);
    const bool ok = ExcluiAnexos(*ClaCon->FPri, mesAno);
    Ampulheta(false);
    // The list is reloaded before the result is tested, so even a failed run shows the months that
    // remain.
    CarregaMesesAnexos();
    // A failure returns with no message of its own and leaves the dialog open.
    if (!ok)
        return;
    MsgInformacao(QStringLiteral("Anexos excluídos com sucesso."));
    SetModalResult(mrOk);
}
