#pragma once
// The month's gas entries ("GLN - Percentual de Entradas"): the rows of
// TBPERCENT in a grid, latest period first, included and changed through
// TFormPercEntMan, deleted after a question.

#include "QNFormEntrada.h"


class TFormPercEnt : public TFormListaMemoria {
    Q_OBJECT
public:
    explicit TFormPercEnt(QWidget* parent = nullptr);

    void Carrega();
    void ButtonIncluirClick() override;
    void ButtonAlterarClick() override;
    void ButtonExcluirClick() override;

protected:
    void FormShow() override;

private:
    bool bFirst = true;
};
