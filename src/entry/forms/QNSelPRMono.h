#pragma once
// Product pickers of the monophasic invoices: the products of the
// register-45 table (TFormSelPR45, 34 rows) or of the register-47 table
// (TFormSelPR47, 4 rows), by ANP code; Enter in the grid acts as OK too.

#include "QNSelPR.h"

class TFormSelPR45 : public TFormSelProduto {
    Q_OBJECT
public:
    explicit TFormSelPR45(QWidget* parent = nullptr);
};

class TFormSelPR47 : public TFormSelProduto {
    Q_OBJECT
public:
    explicit TFormSelPR47(QWidget* parent = nullptr);
};
