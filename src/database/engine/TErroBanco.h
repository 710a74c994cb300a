#pragma once
// The common errors of the database engine as a clerk is told them: a
// Portuguese sentence for each kind (a text longer than its column, a number
// too big for it, a repeated key, a missing or still used related row, a row
// locked by other work, a full disk), followed by the engine's own text for
// support. Every road that shows an engine error to a clerk (import,
// reference-table package, entry windows) takes its text from here.

#include "QNSysUtils.h"

#include <QString>

#include <exception>

class TFBComando;

enum class TTipoErroBanco {
    Outro,             // any other error, or one that is not the engine's
    TextoLongo,        // string truncation
    NumeroGrande,      // numeric overflow
    ChaveRepetida,     // unique or primary key violation
    ChaveEstrangeira,  // foreign key violation
    Bloqueio,          // lock conflict, deadlock, update conflict
    DiscoCheio,        // no space left to write
};

// An error as the clerk reads it.
struct TErroBanco {
    TTipoErroBanco Tipo = TTipoErroBanco::Outro;
    // The Portuguese sentence; for an error that is not the engine's, its own
    // message.
    QString Frase;
    // The engine's text; empty for an error that is not the engine's.
    QString Motor;

    // The sentence and, after a blank line, "Mensagem do banco de dados:"
    // with the engine's text.
    QString Texto() const;
    // The engine's part alone, as Texto ends; empty when there is none.
    QString Tecnico() const;
};

// The kind of an error from its engine codes; Outro for an error that is not
// the engine's.
TTipoErroBanco TipoErroBanco(const std::exception& e);

// Reads an error. comando: the statement that failed; when it writes a table
// by parameters named as its columns (INSERT INTO T ... :COLUNA, UPDATE T ...),
// a text or a number that does not fit names its column: "O campo PRODUTO da
// tabela TBPBX tem 6 caracteres, mais do que os 3 que a coluna aceita.".
TErroBanco ErroBanco(const std::exception& e, TFBComando* comando = nullptr);
