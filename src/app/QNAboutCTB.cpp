/*
 * Builds the fixed-size "Sobre" dialog. The constructor lays out, top to bottom, a large red title
 * with a hard gray shadow, the maker, the module, the version line and an OK button that accepts
 * the dialog.
 */
#include "QNAboutCTB.h"

#include "QNError.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAboutCTB::TFormAboutCTB(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FormAboutCTB"));
    setWindowTitle(QStringLiteral("Sobre"));
    // The size is fixed, so the layout cannot be stretched, and the white background applies only
    // to this class through its stylesheet selector.
    setFixedSize(481, 275);
    setStyleSheet(QStringLiteral("TFormAboutCTB { background: white; }"));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("QUARN CTB "), this);
    QFont f = titulo->font();
    f.setPointSize(28);
    f.setBold(true);
    f.setItalic(true);
    titulo->setFont(f);
    titulo->setStyleSheet(QStringLiteral("color: red;"));
    auto* sombra = new QGraphicsDropShadowEffect(titulo);
    sombra->setOffset(3, 3);
    // A blur radius of 0 makes the shadow a sharp copy of the title offset 3 pixels down and
    // right.
    sombra->setBlurRadius(0);
    sombra->setColor(Qt::gray);
    titulo->setGraphicsEffect(sombra);
    v->addWidget(titulo, 0, Qt::AlignHCenter);
    v->addWidget(new QLabel(QStringLiteral("Ostrel"), this), 0, Qt::AlignHCenter);
    v->addWidget(new QLabel(QStringLiteral("Módulo Contribuinte"), this), 0, Qt::AlignHCenter);
    // The version label is kept as a member, so its text can still be changed after construction.
    LabelVersao = new QLabel(QStringLiteral("Versão ") + TClaGetVersao::Get(4), this);
    v->addWidget(LabelVersao, 0, Qt::AlignHCenter);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK responds to Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignHCenter);
}
