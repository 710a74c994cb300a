#pragma once
// The monthly product percentages by state of origin: the rows of TBPRUF
// (by period, then product) and, below them, the percentages of the current
// row; Incluir and Alterar through TFormPRUF, Excluir after a question.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <memory>

class QPushButton;
class QStatusBar;
class TDBGrid;
class TDBNavigator;

class TFormPRUFSel : public TFormBase {
    Q_OBJECT
public:
    explicit TFormPRUFSel(QWidget* parent = nullptr);
    ~TFormPRUFSel() override;

    QPushButton* SpeedButtonFechar;
    QPushButton* SpeedButtonInc;
    QPushButton* SpeedButtonAlt;
    QPushButton* SpeedButtonExc;
    TDBNavigator* DBNavigator;
    TDBGrid* DBGrid;
    TDBGrid* DBGridPerc;
    QStatusBar* StatusBar;

    TVirtualTable& VT() { return *FVT; }
    TVirtualTable& VTPerc() { return *FVTPerc; }

    void Carrega();
    void MostraPercentuais();
    void SpeedButtonIncClick();
    void SpeedButtonAltClick();
    void SpeedButtonExcClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<TVirtualTable> FVT;
    std::unique_ptr<TVirtualTable> FVTPerc;
    bool bFirst = true;
};
