#pragma once
// "Recibos de Transmissão": the stored transmission receipts (TBRECIBO) in
// a read-only grid ordered by identifier; OK, Enter in the grid or a double
// click prints the chosen one. Without any receipt the window says so and
// closes at once.

#include "QNForm.h"

class QPushButton;
class QStatusBar;
class TDBGrid;
class TDBNavigator;
class TFBQuery;

class TFormRecibosCTB : public TFormBase {
    Q_OBJECT
public:
    explicit TFormRecibosCTB(QWidget* parent = nullptr);
    ~TFormRecibosCTB() override;

    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonOK;
    QPushButton* ButtonFechar;
    QStatusBar* StatusBar;
    TFBQuery* UniQuery;

    void ButtonOKClick();
    void ButtonFecharClick();
};
