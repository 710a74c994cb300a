#pragma once
// Deletion of stocks: the stock list; OK (or a double click) asks about the
// current stock and deletes it with its split by supplier. The window stays
// open for further deletions.

#include "QNSelEst.h"

class TFormExcluirEstoque : public TFormListaEstoque {
    Q_OBJECT
public:
    explicit TFormExcluirEstoque(QWidget* parent = nullptr);
    void ButtonOKClick() override;
};

// The question about a stock: product, date, quantity and BC-ST value.
QString PerguntaExclusaoEstoque(const TLinhaEstoque& linha);
