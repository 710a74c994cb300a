/*
 * Builds the annex generation window (the month field with its label, then OK and Fechar) and runs
 * one generation each time OK is clicked. The run takes the open connections, the informant and
 * the typed month, and sends its step texts to the window's status bar.
 */
#include "TFormGerarAnexo.h"

#include "QNCampoMesAno.h"
#include "QNClaCon.h"
#include "QNGeracao.h"
#include "QNMesAno.h"
#include "QNVar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

TFormGerarAnexo::TFormGerarAnexo(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormGerarAnexo"));
    setWindowTitle(QStringLiteral("Gerar Anexos"));
    QVBoxLayout* c = CorpoJanelaFixa(this, QSize(360, 150), StatusBar);
    QWidget* corpo = c->parentWidget();

    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Mês/Ano de Referência:"), corpo);
    MaskEditMesAno = CriaMaskEditMesAno(corpo);
    rotulo->setBuddy(MaskEditMesAno);
    linha->addWidget(rotulo);
    linha->addWidget(MaskEditMesAno);
    linha->addStretch(1);
    c->addLayout(linha);
    c->addStretch(1);

    ButtonOK = CriaBotao(QStringLiteral("&OK"), QStringLiteral("ButtonOK"), corpo);
    ButtonFechar = CriaBotao(QStringLiteral("&Fechar"), QStringLiteral("ButtonFechar"), corpo);
    c->addLayout(LinhaBotoes({ButtonOK, ButtonFechar}));
    connect(ButtonOK, &QPushButton::clicked, this, &TFormGerarAnexo::ButtonOKClick);
    connect(ButtonFechar, &QPushButton::clicked, this, &TFormGerarAnexo::ButtonFecharClick);

    // leaving the month for anything but Fechar checks it
    VerificaAoSair(MaskEditMesAno, [this] { return ErroMesAno(MesAno()); });
    DefineBotaoCancelar(ButtonFechar);
}

// Every slash is removed, not only the mask's, so mm/yyyy becomes mmyyyy.
QString TFormGerarAnexo::MesAno() const { return MaskEditMesAno->text().remove(u'/'); }

void TFormGerarAnexo::ButtonOKClick()
{
    ButtonOK->setEnabled(false);
    ButtonFechar->setEnabled(false);
    // The guard turns both buttons back on at every way out of this method, an exception from the
    // generation included.
    const auto religa = qScopeGuard([this] {
        ButtonOK->setEnabled(true);
        ButtonFechar->setEnabled(true);
    });
    TParamGeracao p;
    p.Banco = ClaCon->FPri;
    p.BancoTemp = ClaCon->FTemp;
    p.BancoTab = ClaCon->FGST;
    p.Informante = VarGlobal.Informante;
    p.MesAno = MesAno();
    p.StatusBar = [this](const QString& texto) { StatusBar->showMessage(texto); };
    TGeracaoAnexos geracao(p);
    // The run's result decides through FechaJanela whether the window closes; otherwise it stays
    // open for another month.
    if (TGeracaoAnexos::FechaJanela(geracao.Executa()))
        close();
}

void TFormGerarAnexo::ButtonFecharClick() { close(); }
