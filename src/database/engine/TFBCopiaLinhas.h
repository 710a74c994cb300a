#pragma once
// Copies the rows of a SELECT on one connection into a table of another, each
// row handed over as the engine sends it: the engine converts every column to
// the type of its column, nothing goes through values or text on our side.
// The rows are stored by a request compiled once for the table (as the
// engine's restore does), not by a statement executed per row: about half
// the engine's work per row. Triggers, checks and indexes act as for an
// INSERT. For moving large tables between two databases of the same schema.

#include "TFBConexao.h"

#include <QString>
#include <QStringList>

#include <memory>

class TFBCopiaLinhas {
public:
    // The rows are stored in the explicit transaction of the destination; the
    // SELECT runs in a read-only transaction of its own on the origin.
    TFBCopiaLinhas(TFBConexao& origem, TFBConexao& destino, TFBTransacao& transacao);
    ~TFBCopiaLinhas();
    TFBCopiaLinhas(const TFBCopiaLinhas&) = delete;
    TFBCopiaLinhas& operator=(const TFBCopiaLinhas&) = delete;

    // Opens the reading and compiles the store of the SELECT's columns, in
    // order, into the named columns of the table (names as the catalogue
    // holds them). EDatabaseError when the SELECT or the store cannot be
    // made, when the counts differ or a column is a blob.
    void Abre(const QString& select, const QString& tabela, const QStringList& colunas);
    // Copies up to n rows; the rows copied, fewer than n once the reading
    // ended. An engine error raises EDatabaseError and ends the reading.
    qint64 Copia(qint64 n);
    // Ends the reading and frees the SELECT and the store.
    void Fecha();

private:
    struct TDados;
    std::unique_ptr<TDados> F;
};
