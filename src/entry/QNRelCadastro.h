#pragma once
// Reports of the informant's registers: clients and suppliers (TBFORCLI, by
// name), stocks of a date range (TBEST, optionally each with its split by
// supplier from TBESTFO), GNRE guides of a date range (TBGNRE) and the stock
// variations of a period (TBVAREST). Dates and periods are bound.

#include "QNRelTexto.h"

#include <QDate>

TDefRelTexto DefRelForCli();
TDefRelTexto DefRelEstoque(const QDate& inicio, const QDate& fim, bool porFornecedor);
TDefRelTexto DefRelGNRE(const QDate& inicio, const QDate& fim);
TDefRelTexto DefRelVarEstoque(const QString& mesAno);
