#pragma once
// Stocks by supplier: the stock list (latest date first); OK opens the split
// of the current stock by supplier (TFormEstoqueByFornec). The supplier lines
// are built once, when the window is created.

#include "QNDivisaoEstoque.h"
#include "QNSelEst.h"

class TFormEstoqueBy : public TFormListaEstoque {
    Q_OBJECT
public:
    explicit TFormEstoqueBy(QWidget* parent = nullptr);
    void ButtonOKClick() override;

protected:
    void FormShow() override;

private:
    QList<TFornecedorEstoque> FFornecedores;
    bool FLidos = false;
};
