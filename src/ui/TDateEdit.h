#pragma once
// Date field (dd/mm/yyyy). Leaving it with a text that is no date raises
// EConvertError with the focus kept in the field, which the global handler
// reports in a short box.

#include "QNVar.h"

#include <QLineEdit>

class TDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // 0 when the field is blank; EConvertError when it holds no date.
    TDateTime Date() const;
    void SetDate(TDateTime data);
    bool Vazio() const;

protected:
    void focusOutEvent(QFocusEvent* evento) override;
};
