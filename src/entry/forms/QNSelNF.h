#pragma once
// Search grids of the invoice forms, each the search grid of QNFormSelNF fed
// its table and columns: register 40 (TBNF, with the product filter),
// register 41 (TBNFGLN), register 42 (TBNFGLPGLN) and registers 45 and 47
// (the table the caller sets, TB45 or TB47).

#include "QNFormSelNF.h"

class TFormSelNF : public TFormSelNFBase {
    Q_OBJECT
public:
    explicit TFormSelNF(QWidget* parent = nullptr);
};

class TFormSelNFGLN : public TFormSelNFBase {
    Q_OBJECT
public:
    explicit TFormSelNFGLN(QWidget* parent = nullptr);
};

class TFormSelNFGLPGLN : public TFormSelNFBase {
    Q_OBJECT
public:
    explicit TFormSelNFGLPGLN(QWidget* parent = nullptr);
};

// The caller sets the table (SetTabela "TB45" or "TB47") and the caption.
class TFormSelNF4547 : public TFormSelNFBase {
    Q_OBJECT
public:
    explicit TFormSelNF4547(QWidget* parent = nullptr);
};
