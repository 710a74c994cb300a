#pragma once
// Reading a database in a test: the rows of a query as text.

#include "TFBConexao.h"
#include "TParametro.h"

#include <QStringList>

// Each row of the query, its values as text joined by "|".
QStringList LinhasConsulta(TFBConexao* conexao, const QString& select, const TListaParams& valores = {});
