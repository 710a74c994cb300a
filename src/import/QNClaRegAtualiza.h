#pragma once
// Record classes that bind the rows of FVT to statements by field name; the
// save of records 41, 42, 60, 62, 70 and 80 updates a stored row of the same
// key and inserts the rows not stored yet.

#include "QNClaReg.h"

#include <QStringList>

#include <functional>

class TClaRegAtualiza : public TClaReg {
protected:
    using TClaReg::TClaReg;

    struct TDefAtualiza : TDefGravacao {
        QStringList Atualiza;  // columns the UPDATE sets
        QStringList Chave;     // columns that select the row to update
    };

    // Writes FVT in its current order, in one transaction: each row is
    // first updated where the stored rows have its key and inserted when the
    // update found none. tentaAtualizar, when given, tells the rows that may
    // be stored; the others are inserted at once. Cancelled or failed: the
    // table stays as it was.
    TFimGravacao GravaAtualizando(const TDefAtualiza& def, const std::function<bool(int pos)>& tentaAtualizar = {});

    // Blank-separated column names.
    static QStringList Colunas(const char* nomes);
};
