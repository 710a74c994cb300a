/*
 * Fills a main window's central area with a panel painted in a vertical white-to-blue gradient and
 * keeps a drawn text emblem centred on it. The constructor makes the panel the central widget,
 * puts the emblem label on it and filters the panel's events, so Posicionar centres the label
 * again each time the panel is resized.
 */
#include "QNClaImagensBR.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>

namespace {

class TFundo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(214, 228, 240));
        p.fillRect(rect(), g);
    }
};

// The text is drawn first in grey shifted 3 px, then in red on top, giving a shadow. The margins
// are 40 px across and 20 px down, on a transparent background.
QPixmap DesenhaEmblema()
{
    QFont f(QStringLiteral("Liberation Sans"), 48, QFont::Bold);
    f.setItalic(true);
    const QFontMetrics m(f);
    const QString texto = QStringLiteral("QUARN CTB");
    QPixmap pix(m.horizontalAdvance(texto) + 40, m.height() + 20);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(f);
    p.setPen(QColor(200, 200, 200));
    p.drawText(pix.rect().translated(3, 3), Qt::AlignCenter, texto);
    p.setPen(QColor(180, 0, 0));
    p.drawText(pix.rect(), Qt::AlignCenter, texto);
    return pix;
}

} // namespace

TClaImagensBR::TClaImagensBR(QMainWindow* owner) : QObject(owner), FForm(owner)
{
    FPanel = new TFundo(owner);
    owner->setCentralWidget(FPanel);
    FImageTransp = new QLabel(FPanel);
    FImageTransp->setPixmap(DesenhaEmblema());
    FImageTransp->resize(FImageTransp->pixmap().size());
    FPanel->installEventFilter(this);
    Posicionar();
}

TClaImagensBR::~TClaImagensBR()
{
    if (FPanel)
        FPanel->removeEventFilter(this);
}

void TClaImagensBR::Posicionar()
{
    if (!FPanel)
        return;
    // For example, an 800 px panel and a 400 px label give x = 200. A panel smaller than the label
    // gives negative offsets.
    FImageTransp->move((FPanel->width() - FImageTransp->width()) / 2,
                       (FPanel->height() - FImageTransp->height()) / 2);
}

bool TClaImagensBR::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == FPanel && evento->type() == QEvent::Resize)
        Posicionar();
    // Returning false lets the panel still handle its own resize event.
    return false;
}
