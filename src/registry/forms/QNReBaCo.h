#pragma once
// Consult of the refineries and bases (TBREFBASE), shown straight from the
// form's query, ordered by company name.

#include "QNForm.h"

class QLabel;
class QPushButton;
class QStatusBar;
class TDBGrid;
class TFBQuery;

class TFormRefBaseCons : public TFormBase {
    Q_OBJECT
public:
    explicit TFormRefBaseCons(QWidget* parent = nullptr);
    ~TFormRefBaseCons() override;

    TDBGrid* DBGrid;
    QPushButton* ButtonFechar;
    QStatusBar* StatusBar;
    TFBQuery* Query() const { return FQuery; }
    QString TextoStatus() const;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose(TCloseAction& Action) override;

private:
    TFBQuery* FQuery;
    QLabel* FStatus;
    bool bFirst = true;
};
