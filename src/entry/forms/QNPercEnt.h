#pragma once
// The month's gas entries ("GLN - Percentual de Entradas"): the rows of
// TBPERCENT in a grid, latest period first, included and changed through
// TFormPercEntMan, deleted after a question.

#include "QNForm.h"
#include "TDataSetMem.h"

#include <memory>

class QPushButton;
class TDBGrid;
class TDBNavigator;

class TFormPercEnt : public TFormBase {
    Q_OBJECT
public:
    explicit TFormPercEnt(QWidget* parent = nullptr);
    ~TFormPercEnt() override;

    TDBGrid* DBGrid;
    TDBNavigator* DBNavigator;
    QPushButton* ButtonIncluir;
    QPushButton* ButtonAlterar;
    QPushButton* ButtonExcluir;
    QPushButton* ButtonFechar;

    TVirtualTable& VT() { return *FVT; }

    void Carrega();
    void ButtonIncluirClick();
    void ButtonAlterarClick();
    void ButtonExcluirClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<TVirtualTable> FVT;
    bool bFirst = true;
};
