/*
 * Creates the masked mm/yyyy period field and reads it back without its separator and blanks.
 */
#include "QNCampoMesAno.h"

#include "TMaskEdit.h"

#include <QLineEdit>

QLineEdit* CriaMaskEditMesAno(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("MaskEditMesAno"));
    AplicaMascaraQt(e, QStringLiteral("99/9999;_"));
    // The width fits one character more than the mask, plus 12 pixels.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00000")) + 12);
    e->setToolTip(DicaMesAno());
    return e;
}

QString TextoMesAno(const QLineEdit* edit)
{
    QString t = edit->text();
    // Example: "03/20__" gives "0320".
    return t.remove(u'/').remove(u'_');
}

QString DicaMesAno()
{
    return QStringLiteral("Infome o MÊS e ANO do Período de Apuração\na que se refere a Nota Fiscal (formato mm/aaaa)");
}
