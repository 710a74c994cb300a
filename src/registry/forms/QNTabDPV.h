#pragma once
// Consult of the product table (TBPRDPV), ordered by description; read on
// the first show. The table is not edited here.

#include "QNForm.h"

class QPushButton;
class TDBGrid;
class TFBQuery;

class TFormConsultaTabDpv : public TFormBase {
    Q_OBJECT
public:
    explicit TFormConsultaTabDpv(QWidget* parent = nullptr);
    ~TFormConsultaTabDpv() override;

    TDBGrid* DBGrid;
    QPushButton* ButtonFechar;
    TFBQuery* Query() const { return FQuery; }

protected:
    void FormShow() override;

private:
    TFBQuery* FQuery;
    bool bFirst = true;
};
