#pragma once
// Record classes that bind the rows of FVT to statements by field name; the
// save of records 41, 42, 60, 62, 70 and 80 updates a stored row of the same
// key and inserts the rows not stored yet.

#include "QNClaReg.h"

#include <QHash>
#include <QStringList>

#include <functional>

class TParametro;

class TClaRegAtualiza : public TClaReg {
protected:
    using TClaReg::TClaReg;

    struct TDefAtualiza {
        QString Tabela;
        QStringList Insere;    // columns of the INSERT
        QStringList Atualiza;  // columns the UPDATE sets
        QStringList Chave;     // columns that select the row to update
        QString Caption;       // of the progress window
        // Texts of columns that FVT does not hold.
        QHash<QString, QString> Fixos;
    };

    // Writes FVT in its current order, in one transaction committed in
    // batches: each row is first updated where the stored rows have its key
    // and inserted when the update found none. tentaAtualizar, when given,
    // tells the rows that may be stored; the others are inserted at once.
    // Every column is bound to the FVT field of its name, or else to its
    // fixed text. Cancelled: the rows written so far stay.
    TFimGravacao GravaAtualizando(const TDefAtualiza& def, const std::function<bool(int pos)>& tentaAtualizar = {});

    // A field of the row at a position bound to a parameter, with its kind.
    void Vincula(TParametro& param, int pos, int campo) const;

    // Blank-separated column names.
    static QStringList Colunas(const char* nomes);
};
