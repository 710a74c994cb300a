#pragma once
// The informant's state registrations as tax substitute in other states: the
// one row of TBIE, one edit per state. The edit of the informant's own state
// is fixed to the informant's IE.

#include "QNForm.h"

#include <QList>

class QLineEdit;
class QPushButton;

class TFormIESubstituta : public TFormBase {
    Q_OBJECT
public:
    explicit TFormIESubstituta(QWidget* parent = nullptr);
    ~TFormIESubstituta() override;

    // The edit of a state code ("AC" .. "TO"); nullptr for any other text.
    QLineEdit* Edit(const QString& uf) const;

    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;

private:
    void ButtonOKClick();
    void Carrega();

    QList<QLineEdit*> FEdits;  // in the order of the states
};
