#pragma once
// Copies the rows of a SELECT on one connection into a table of another by an
// INSERT, each row handed over as the engine sends it: the engine converts
// every column to the type of the INSERT's parameter, nothing goes through
// values or text on our side. For moving large tables between two databases
// of the same schema.

#include "TFBConexao.h"

#include <QString>

#include <memory>

class TFBCopiaLinhas {
public:
    // The INSERT runs in the explicit transaction of the destination; the
    // SELECT in a read-only transaction of its own on the origin.
    TFBCopiaLinhas(TFBConexao& origem, TFBConexao& destino, TFBTransacao& transacao);
    ~TFBCopiaLinhas();
    TFBCopiaLinhas(const TFBCopiaLinhas&) = delete;
    TFBCopiaLinhas& operator=(const TFBCopiaLinhas&) = delete;

    // Opens the reading and prepares the INSERT, whose parameters (":NAME"
    // or "?") take the SELECT's columns in order. EDatabaseError when either
    // statement fails, when the counts differ or a column is a blob.
    void Abre(const QString& select, const QString& insert);
    // Copies up to n rows; the rows copied, fewer than n once the reading
    // ended. An engine error raises EDatabaseError and ends the reading.
    qint64 Copia(qint64 n);
    // Ends the reading and frees both statements.
    void Fecha();

private:
    struct TDados;
    std::unique_ptr<TDados> F;
};
