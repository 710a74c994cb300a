#include "TAreaCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

// The height the window manager adds to a window: its title bar, as another
// window of the program shows it (the style's before any is shown), and the
// borders above and below, which a maximised window has not.
int Moldura(const QWidget* janela)
{
    constexpr int Borda = 4;
    int titulo = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, janela);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != janela && w->isVisible())
            titulo = qMax(titulo, w->frameGeometry().height() - w->height());
    return titulo + 2 * Borda;
}

}  // namespace

TAreaCampos::TAreaCampos(QWidget* campos, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("AreaCampos"));
    setFrameShape(QFrame::NoFrame);
    // no stop of its own in the Tab order
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(campos);
    for (QComboBox* lista : campos->findChildren<QComboBox*>()) {
        // the wheel neither takes the focus into a list nor changes it
        lista->setFocusPolicy(Qt::StrongFocus);
        lista->installEventFilter(this);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora && widget() && widget()->isAncestorOf(agora))
            ensureWidgetVisible(agora);
    });
}

QSize TAreaCampos::sizeHint() const
{
    const int borda = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(borda, borda) : QScrollArea::sizeHint();
}

QSize TAreaCampos::minimumSizeHint() const
{
    const QSize minimo = QScrollArea::minimumSizeHint();
    if (!widget())
        return minimo;
    // room for the fields beside the vertical bar: nothing scrolls sideways
    return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
            minimo.height()};
}

bool TAreaCampos::eventFilter(QObject* objeto, QEvent* evento)
{
    // the window's layout asks again for the sizes of the fields
    if (objeto == widget() && evento->type() == QEvent::LayoutRequest)
        updateGeometry();
    else if (auto* lista = qobject_cast<QComboBox*>(objeto);
             lista && evento->type() == QEvent::Wheel && !lista->hasFocus()) {
        wheelEvent(static_cast<QWheelEvent*>(evento));
        return true;
    }
    return QScrollArea::eventFilter(objeto, evento);
}

void TAreaCampos::showEvent(QShowEvent* evento)
{
    QScrollArea::showEvent(evento);
    if (FMostrada)
        return;
    FMostrada = true;
    // before the window itself is shown: it opens at this size
    QWidget* janela = window();
    const QRect livre = janela->screen()->availableGeometry();
    const QSize tamanho = janela->sizeHint().expandedTo(janela->minimumSize());
    janela->resize(tamanho.boundedTo(QSize(livre.width(), livre.height() - Moldura(janela))));
}
