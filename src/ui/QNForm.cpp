/*
 * Implements TFormBase, a QDialog whose closing goes through FormCloseQuery and FormClose and
 * whose fields can carry checks that run before the focus leaves them. It also holds small helpers
 * for popup menus, the modal runner and window layout. While shown, the window is an application
 * event filter: a click, wheel turn, Tab or shortcut that would move the focus out of a field
 * first runs AntesDeSair. A focus change made from code is queued in FPendente and checked on the
 * next loop turn or before the next input, and Verifica puts the focus back when a check fails.
 */
#include "QNForm.h"

#include "QNMsg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QWheelEvent>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVariant>

namespace {
// Name of the dynamic property that holds a window's popup menu; the property holds a pointer and
// does not own the menu.
const char* const PropPopup = "quarnPopupMenu";
// Empty by default, so ExecutaModal falls back to exec.
TExecucaoModal execucaoModal;
} // namespace

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {}

TFormBase::~TFormBase()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TFormBase::SetModalResult(int resultado)
{
    FModalResult = resultado;
    if (resultado != mrNone)
        done(resultado);
}

void TFormBase::done(int resultado)
{
    // A hook that closes the window again while a close is already under way is ignored.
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
    // A refusing FormCloseQuery or a caNone action keeps the window open and clears the result, so
    // ModalResult never reports a close that did not happen.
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
    // Only a show made by code counts, not one the window system reports, such as restoring from
    // minimised. The filter is removed before being installed so it is installed only once, and
    // being the latest it runs before filters installed earlier.
    if (!evento->spontaneous()) {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        FModalResult = mrNone;
        FormShow();
    }
}

void TFormBase::hideEvent(QHideEvent* evento)
{
    QDialog::hideEvent(evento);
    // Hiding by code drops the filter and any pending or already-seen exit, so a reopened window
    // starts with neither.
    if (!evento->spontaneous()) {
        qApp->removeEventFilter(this);
        FPendente = {};
        FSaidaVista = nullptr;
    }
}

void TFormBase::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // ActivationChange also arrives when the window loses activation, which is why isActiveWindow
    // is tested.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormBase::VerificaSaida(QWidget* campo, TVerificaSaida verifica, const QList<QWidget*>& semVerificarPara)
{
    TVerificacao v;
    v.Campo = campo;
    v.Verifica = std::move(verifica);
    for (QWidget* w : semVerificarPara)
        v.SemVerificarPara.append(w);
    FVerificacoes.append(std::move(v));
}

void TFormBase::VerificaAoSair(QWidget* campo, std::function<QString()> verifica, bool mesmoParaCancelar)
{
    // Wraps the text check in a TVerificaSaida that ignores the destination. A non-empty text is
    // shown as an information message and the check then refuses.
    VerificaSaida(campo, [verifica = std::move(verifica)](QWidget*) {
        const QString texto = verifica();
        if (texto.isEmpty())
            return true;
        MsgInformacao(texto);
        return false;
    });
    // The flag is set on the entry that VerificaSaida has just appended.
    FVerificacoes.last().MesmoParaCancelar = mesmoParaCancelar;
}

void TFormBase::DefineBotaoCancelar(QWidget* botao) { FBotoesCancelar.append(botao); }

namespace {

// The control a click on w (or a turn of the wheel over it) gives the focus
// to, as Qt chooses it; nullptr when none takes it.
QWidget* FocoPorMouse(QWidget* w, Qt::FocusPolicy politica)
{
    // Walks from the control under the pointer up through its parents, resolving each one to its
    // focus proxy. The walk stops at the window, or at a control that already has the focus, since
    // a click there moves nothing.
    for (; w; w = w->parentWidget()) {
        QWidget* alvo = w;
        while (alvo->focusProxy())
            alvo = alvo->focusProxy();
        // Both the control and its proxy must hold every bit of politica: for a wheel turn only
        // WheelFocus controls qualify, while for a click any policy that includes ClickFocus does.
        if (w->isEnabled() && (w->focusPolicy() & politica) == politica &&
            (alvo->focusPolicy() & politica) == politica)
            return alvo;
        if (w->isWindow() || alvo->hasFocus())
            return nullptr;
    }
    return nullptr;
}

// The control Tab (or Shift+Tab) moves the focus to from de.
QWidget* FocoPorTab(QWidget* de, bool avancar)
{
    QWidget* janela = de->window();
    QWidget* achado = nullptr;
    for (QWidget* w = de->nextInFocusChain(); w && w != de; w = w->nextInFocusChain()) {
        // a compound control is reached through the part that takes the focus
        const bool aceita = !w->focusProxy() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                            w->isVisibleTo(janela) && w->window() == janela;
        if (!aceita)
            continue;
        // The walk goes forward once round the ring. For Shift+Tab, achado keeps being
        // overwritten, so it ends on the last acceptable control before de, which is its
        // predecessor.
        achado = w;
        if (avancar)
            break;
    }
    return achado;
}

bool EventoDeEntrada(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool TFormBase::DaJanela(QObject* objeto) const
{
    // Mouse and wheel input reach the window's QWindow before any widget, so the window handle
    // counts as part of the window.
    if (objeto == windowHandle())
        return true;
    return objeto && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->window() == this;
}

QWidget* TFormBase::CampoDe(QWidget* controle) const
{
    if (!controle)
        return nullptr;
    // The first registered field that contains the control wins, so with nested fields the earlier
    // registration is taken.
    for (const TVerificacao& v : FVerificacoes)
        if (v.Campo && (v.Campo == controle || v.Campo->isAncestorOf(controle)))
            return v.Campo;
    return nullptr;
}

bool TFormBase::eventFilter(QObject* objeto, QEvent* evento)
{
    // Nested work (a running check, a close, input already being filtered) and events of other
    // windows pass through untouched.
    if (FFiltrando || FVerificando || FFechando || !isVisible() || !DaJanela(objeto))
        return QDialog::eventFilter(objeto, evento);
    const QEvent::Type tipo = evento->type();

    if (tipo == QEvent::FocusOut) {
        if (!objeto->isWidgetType())
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        auto* controle = static_cast<QWidget*>(objeto);
        QWidget* campo = CampoDe(controle);
        QWidget* novo = QApplication::focusWidget();
        // This exit was already checked by AntesDeSair before it happened, so it is not queued
        // again.
        if (FSaidaVista && FSaidaVista == campo) {
            FSaidaVista = nullptr;
            return false;
        }
        // No check is queued for focus changes caused by window activation or popups, for focus
        // leaving the window or staying inside the field, or while another check is already
        // pending.
        if (campo && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && novo &&
            novo->window() == this && novo != campo && !campo->isAncestorOf(novo) && !FPendente.Campo) {
            FPendente = {campo, controle, novo};
            // Deferred so the check runs after Qt has finished moving the focus, not in the middle
            // of the FocusOut.
            QTimer::singleShot(0, this, [this] { ExecutaPendente(); });
        }
        return false;
    }
    if (!EventoDeEntrada(tipo))
        return QDialog::eventFilter(objeto, evento);

    // Input to the window: a focus change seen after it happened is checked
    // first.
    FFiltrando = true;
    // FFiltrando stays set while this input is handled, so the events a check generates itself are
    // not filtered again.
    const auto fim = qScopeGuard([this] { FFiltrando = false; });
    // If the queued check fails, the input that follows it is swallowed.
    if (FPendente.Campo && !ExecutaPendente())
        return true;

    QWidget* destino = nullptr;
    if (objeto == windowHandle()) {
        // A click reaches the window before any control: the check runs before
        // the control takes the focus.
        if (QApplication::activePopupWidget())
            return false;
        QPointF ponto;
        Qt::FocusPolicy politica = Qt::ClickFocus;
        if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick)
            ponto = static_cast<QMouseEvent*>(evento)->position();
        else if (tipo == QEvent::Wheel) {
            ponto = static_cast<QWheelEvent*>(evento)->position();
            politica = Qt::WheelFocus;
        } else
            return false;
        QWidget* alvo = childAt(ponto.toPoint());
        destino = FocoPorMouse(alvo ? alvo : this, politica);
    } else if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Tab with no modifier, or with only the keypad one, moves forward; Shift+Tab or Backtab
        // moves back.
        const bool tab = tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & ~Qt::KeypadModifier);
        const bool volta = tecla->key() == Qt::Key_Backtab ||
                           (tecla->key() == Qt::Key_Tab && tecla->modifiers() == Qt::ShiftModifier);
        // Only the key's delivery to the focus widget is handled; the same key also passes through
        // the filter for its other receivers.
        if ((!tab && !volta) || objeto != QApplication::focusWidget())
            return false;
        destino = FocoPorTab(static_cast<QWidget*>(objeto), tab);
    } else if (tipo == QEvent::Shortcut) {
        auto* w = static_cast<QWidget*>(objeto);
        // A label's shortcut sends the focus to its buddy; a shortcut of a control that takes the
        // focus sends it to that control.
        if (auto* rotulo = qobject_cast<QLabel*>(w))
            destino = rotulo->buddy();
        else if (w->focusPolicy() != Qt::NoFocus)
            destino = w;
    } else {
        return false;
    }
    // AntesDeSair answers whether the input may go on, so the filter returns true to swallow it.
    return !AntesDeSair(destino);
}

bool TFormBase::AntesDeSair(QWidget* destino)
{
    QWidget* foco = QApplication::focusWidget();
    // There is nothing to check without a destination, without a focused control, or when the
    // focus is in another window.
    if (!destino || !foco || foco->window() != this)
        return true;
    QWidget* campo = CampoDe(foco);
    if (!campo || destino == campo || campo->isAncestorOf(destino))
        return true;
    if (!Verifica(campo, foco, destino))
        return false;
    // The check put the focus somewhere: what would move it has no more to do.
    if (QApplication::focusWidget() != foco)
        return false;
    // Marks the field as checked so the FocusOut that follows is not queued as an unseen change.
    // The mark is cleared on the next loop turn in case the focus never leaves.
    FSaidaVista = campo;
    QTimer::singleShot(0, this, [this] { FSaidaVista = nullptr; });
    return true;
}

bool TFormBase::ExecutaPendente()
{
    // Cleared before the check runs, so a nested call finds nothing pending and the check does not
    // run twice.
    const TPendente p = std::exchange(FPendente, TPendente {});
    if (!p.Campo)
        return true;
    return Verifica(p.Campo, p.Anterior, p.Destino);
}

bool TFormBase::Verifica(QWidget* campoVerificado, QWidget* focoAnterior, QWidget* destino)
{
    // a check may close windows and free controls
    const QPointer<QWidget> campo = campoVerificado;
    const QPointer<QWidget> foco = focoAnterior;
    // Nested checks and disabled or hidden fields pass without checking; the QPointers catch a
    // field or control that an earlier check has freed.
    if (FVerificando || FFechando || !isVisible() || !campo || !campo->isVisible() || !campo->isEnabled())
        return true;
    const bool paraCancelar = destino && FBotoesCancelar.contains(destino);
    FVerificando = true;
    FDestino = destino;
    const auto fim = qScopeGuard([this] {
        FVerificando = false;
        FDestino = nullptr;
    });
    // The list is copied so a check that registers further checks does not disturb the loop.
    const QList<TVerificacao> verificacoes = FVerificacoes;
    for (const TVerificacao& v : verificacoes) {
        // A field may carry several checks; they run in registration order and the first failure
        // stops the loop. Checks without MesmoParaCancelar are skipped when the focus goes to a
        // cancel button, and any check is skipped when the destination is one of its exempt
        // controls.
        if (v.Campo != campo || (paraCancelar && !v.MesmoParaCancelar) ||
            (destino && v.SemVerificarPara.contains(destino)))
            continue;
        if (v.Verifica(destino))
            continue;
        // The focus goes back to the control that had it if that control is still visible and
        // enabled, otherwise to the field. campo is tested again because the check may have freed
        // it.
        QWidget* volta = foco && foco->isVisible() && foco->isEnabled() ? foco.data() : campo.data();
        if (campo && volta && QApplication::focusWidget() != volta)
            volta->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TFormBase::VerificaCampos()
{
    // Unlike Verifica, cancel buttons and exempt controls play no part here, and a hidden or
    // disabled field is checked too.
    const QList<TVerificacao> verificacoes = FVerificacoes;
    for (const TVerificacao& v : verificacoes) {
        if (!v.Campo)
            continue;
        bool ok;
        {
            FVerificando = true;
            const auto fim = qScopeGuard([this] { FVerificando = false; });
            ok = v.Verifica(nullptr);
        }
        if (!ok) {
            if (v.Campo)
                v.Campo->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void TFormBase::contextMenuEvent(QContextMenuEvent* evento)
{
    // A window's own popup menu replaces Qt's default handling of the context menu.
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
    // An unset property, or one holding something other than a menu, gives nullptr through
    // qobject_cast.
    return qobject_cast<QMenu*>(janela->property(PropPopup).value<QObject*>());
}

void SetPopupMenu(QWidget* janela, QMenu* menu)
{
    janela->setProperty(PropPopup, QVariant::fromValue<QObject*>(menu));
}

TExecucaoModal DefineExecucaoModal(TExecucaoModal execucao)
{
    // The previous runner is returned so a test can restore it afterwards.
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
    // Changing the window flags hides the widget, and showMaximized shows it again.
    janela->setWindowFlags(janela->windowFlags() | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint);
    if (auto* dialogo = qobject_cast<QDialog*>(janela))
        dialogo->setSizeGripEnabled(true);
    janela->showMaximized();
}

QPushButton* CriaBotao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    // With autoDefault off, a focused button does not become the dialog's default button.
    botao->setAutoDefault(false);
    return botao;
}

QHBoxLayout* LinhaBotoes(std::initializer_list<QPushButton*> botoes)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    for (QPushButton* b : botoes)
        linha->addWidget(b);
    return linha;
}

void OrdemTab(const QList<QWidget*>& partes)
{
    QList<QWidget*> ordem;
    for (QWidget* parte : partes) {
        // the part's controls as the window's chain has them; a control
        // reached through another (its focus proxy) is no stop of its own
        QWidget* janela = parte->window();
        // The whole focus chain of the window is walked for each part, so a part's controls keep
        // their chain order. With parts A and B, all of A's controls come first, then B's.
        for (QWidget* w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy() && (w == parte || parte->isAncestorOf(w)))
                ordem << w;
    }
    // Linking each pair of neighbours also ties the last control of one part to the first control
    // of the next.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

QPushButton* CriaBotaoFechar(QDialog* janela)
{
    QPushButton* botao = CriaBotao(QStringLiteral("&Fechar"), QStringLiteral("ButtonFechar"), janela);
    QObject::connect(botao, &QPushButton::clicked, janela, &QDialog::reject);
    return botao;
}

int LarguraDoTitulo(const QWidget& janela)
{
    QString titulo = janela.windowTitle();
    const QString programa = QGuiApplication::applicationDisplayName();
    // The program name is appended after an em dash only when the caption does not already contain
    // it.
    if (!programa.isEmpty() && !titulo.contains(programa))
        titulo += QStringLiteral(" \u2014 ") + programa;
    QFont fonte = janela.font();
    fonte.setBold(true);
    // The 150 pixels leave room for the title bar's icon and buttons.
    return QFontMetrics(fonte).horizontalAdvance(titulo) + 150;
}

QVBoxLayout* CorpoJanelaFixa(QDialog* janela, const QSize& tamanho, QStatusBar*& barra)
{
    janela->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    janela->setFixedSize(tamanho);
    auto* v = new QVBoxLayout(janela);
    // The outer layout has no margin, so the status bar runs to the window's edges, while the body
    // keeps its own margins and takes all the spare height.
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
