#pragma once
// Search dialog of the text viewer. One instance lives with each viewer and
// keeps the last text searched.

#include "QNForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormFindDlg : public TFormBase {
    Q_OBJECT
public:
    explicit TFormFindDlg(QWidget* parent = nullptr);

    QString Texto() const;
    bool ParaTras() const;
    bool Geral() const;

    QLineEdit* Edit1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QCheckBox* CheckBox2;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancelar;

protected:
    void showEvent(QShowEvent* evento) override;
};
