#include "QNForm.h"

#include "QNMsg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVariant>

namespace {
const char* const PropPopup = "quarnPopupMenu";
TExecucaoModal execucaoModal;
} // namespace

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {}

TFormBase::~TFormBase() = default;

void TFormBase::SetModalResult(int resultado)
{
    FModalResult = resultado;
    if (resultado != mrNone)
        done(resultado);
}

void TFormBase::done(int resultado)
{
    if (FFechando)
        return;
    bool podeFechar = true;
    TCloseAction acao = TCloseAction::caHide;
    FFechando = true;
    try {
        FormCloseQuery(podeFechar);
        if (podeFechar)
            FormClose(acao);
    } catch (...) {
        FFechando = false;
        FModalResult = mrNone;
        throw;
    }
    FFechando = false;
    if (!podeFechar || acao == TCloseAction::caNone) {
        FModalResult = mrNone;
        return;
    }
    FModalResult = resultado;
    QDialog::done(resultado);
}

void TFormBase::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!evento->spontaneous()) {
        FModalResult = mrNone;
        FormShow();
    }
}

void TFormBase::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormBase::VerificaAoSair(QWidget* campo, std::function<QString()> verifica, bool mesmoParaCancelar)
{
    FVerificacoes.append({campo, std::move(verifica), mesmoParaCancelar});
    campo->installEventFilter(this);
}

void TFormBase::DefineBotaoCancelar(QWidget* botao) { FBotoesCancelar.append(botao); }

bool TFormBase::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && !FVerificando && !FFechando) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        QWidget* novo = QApplication::focusWidget();
        const bool paraCancelar = novo && FBotoesCancelar.contains(novo);
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
            novo && novo->window() == this && objeto->isWidgetType()) {
            // Checked once the focus change is over.
            QPointer<QWidget> campo = static_cast<QWidget*>(objeto);
            QTimer::singleShot(0, this, [this, campo, paraCancelar] {
                if (campo)
                    VerificaAgora(campo, paraCancelar);
            });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormBase::VerificaAgora(QWidget* campo, bool paraCancelar)
{
    if (FVerificando || FFechando || !isVisible() || !campo->isVisible() || !campo->isEnabled())
        return;
    const QList<TVerificacao> verificacoes = FVerificacoes;
    for (const TVerificacao& v : verificacoes)
        if (v.Campo == campo && (!paraCancelar || v.MesmoParaCancelar) && Falhou(v))
            return;
}

bool TFormBase::Falhou(const TVerificacao& v)
{
    const QString texto = v.Verifica();
    if (texto.isEmpty())
        return false;
    FVerificando = true;
    try {
        MsgInformacao(texto);
    } catch (...) {
        FVerificando = false;
        throw;
    }
    if (v.Campo)
        v.Campo->setFocus(Qt::OtherFocusReason);
    FVerificando = false;
    return true;
}

bool TFormBase::VerificaCampos()
{
    const QList<TVerificacao> verificacoes = FVerificacoes;
    for (const TVerificacao& v : verificacoes)
        if (v.Campo && Falhou(v))
            return false;
    return true;
}

void TFormBase::contextMenuEvent(QContextMenuEvent* evento)
{
    if (QMenu* menu = PopupMenu(this)) {
        menu->exec(evento->globalPos());
        evento->accept();
        return;
    }
    QDialog::contextMenuEvent(evento);
}

QMenu* PopupMenu(const QWidget* janela)
{
    if (!janela)
        return nullptr;
    return qobject_cast<QMenu*>(janela->property(PropPopup).value<QObject*>());
}

void SetPopupMenu(QWidget* janela, QMenu* menu)
{
    janela->setProperty(PropPopup, QVariant::fromValue<QObject*>(menu));
}

TExecucaoModal DefineExecucaoModal(TExecucaoModal execucao)
{
    TExecucaoModal anterior = std::move(execucaoModal);
    execucaoModal = std::move(execucao);
    return anterior;
}

int ExecutaModal(QDialog& janela)
{
    if (execucaoModal)
        return execucaoModal(janela);
    return janela.exec();
}

void MaximizaForm(QWidget* janela)
{
    janela->setWindowFlags(janela->windowFlags() | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint);
    if (auto* dialogo = qobject_cast<QDialog*>(janela))
        dialogo->setSizeGripEnabled(true);
    janela->showMaximized();
}

QPushButton* CriaBotaoFechar(QDialog* janela)
{
    auto* botao = new QPushButton(QStringLiteral("&Fechar"), janela);
    botao->setObjectName(QStringLiteral("ButtonFechar"));
    botao->setAutoDefault(false);
    QObject::connect(botao, &QPushButton::clicked, janela, &QDialog::reject);
    return botao;
}

QVBoxLayout* CorpoJanelaFixa(QDialog* janela, const QSize& tamanho, QStatusBar*& barra)
{
    janela->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    janela->setFixedSize(tamanho);
    auto* v = new QVBoxLayout(janela);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* corpo = new QWidget(janela);
    auto* c = new QVBoxLayout(corpo);
    c->setContentsMargins(16, 12, 16, 8);
    v->addWidget(corpo, 1);
    barra = new QStatusBar(janela);
    barra->setSizeGripEnabled(false);
    v->addWidget(barra);
    return c;
}
