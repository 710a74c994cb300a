/*
 * A line edit with a dd/mm/yyyy input mask that converts between its text and a TDateTime,
 * treating a blank field as 0 and, on leaving, raising EConvertError for a text that is no date.
 */
#include "TDateEdit.h"

#include "QNSysUtils.h"
#include "TMaskEdit.h"

#include <QFocusEvent>
#include <QTimer>

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    AplicaMascaraQt(this, QStringLiteral("99/99/9999;_"));
}

bool TDateEdit::Vazio() const
{
    QString t = text();
    // Blank means nothing but separators, placeholder underscores and spaces is left.
    t.remove(u'/').remove(u'_');
    return Trim(t).isEmpty();
}

TDateTime TDateEdit::Date() const
{
    if (Vazio())
        return 0;
    return StrToDate(text().remove(u'_'));
}

void TDateEdit::SetDate(TDateTime data)
{
    if (data == 0)
        clear();
    else
        setText(DateToStr(data));
}

void TDateEdit::focusOutEvent(QFocusEvent* evento)
{
    QLineEdit::focusOutEvent(evento);
    // Switching windows or opening a popup is not leaving the field, so no check runs then.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason)
        return;
    TDateTime d;
    if (Vazio() || TryStrToDate(text().remove(u'_'), d))
        return;
    // Raised once the focus change is over, with the focus back in the field.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text()));
    });
}
