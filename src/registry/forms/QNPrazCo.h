#pragma once
// Calendar of the transmission deadlines (TBPRAZOS): one month at a time,
// the most recent first, walked with the navigator.

#include "QNForm.h"

class QLineEdit;
class QPushButton;
class TDBNavigator;
class TFBQuery;

class TFormPrazoCon : public TFormBase {
    Q_OBJECT
public:
    explicit TFormPrazoCon(QWidget* parent = nullptr);
    ~TFormPrazoCon() override;

    QLineEdit* EditMesAno;
    QLineEdit* EditTRR;
    QLineEdit* EditCTB1;
    QLineEdit* EditCTB2;
    QLineEdit* EditIMP;
    QLineEdit* EditREF1;
    QLineEdit* EditREF2;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonFechar;
    TFBQuery* Query() const { return FQuery; }

protected:
    void FormShow() override;

private:
    // The edits show the current row.
    void MostraLinha();

    TFBQuery* FQuery;
};
