#pragma once
// Statements of the tests on a database object: one that must work, the
// rows of a query as text, and the engine's plan of a query.

#include "TParametro.h"

#include <QStringList>

class TClaApiFDB;
class TFBConexao;

// Runs a statement; an engine error raises.
void ExecutaSQL(TClaApiFDB& db, const QString& sql, const TListaParams& valores = {});
// The rows of a query, each its values joined by "|".
QStringList LinhasSQL(TClaApiFDB& db, const QString& select, const TListaParams& valores = {});
QStringList LinhasSQL(TFBConexao* conexao, const QString& select, const TListaParams& valores = {});
// The engine's plan of a statement ("PLAN (TBNF ORDER TBNF_BUSCA_IDX)").
QString PlanoSQL(TFBConexao* conexao, const QString& select);
