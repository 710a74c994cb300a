#pragma once
// The printout of a stored transmission receipt (one TBRECIBO row): a
// landscape report with the informant's identification in the page header,
// the distribution of the annex instances over the receivers in two tables
// (ad-valorem, then monophasic with the totals), the list of the files with
// size and CRC-32, and the protocol, date and time of the transmission.

#include <QString>

class TDataSet;

// The printed name of a receiver code (OC and the refinery codes that have
// one); empty for any other code, which prints as "Unidade Federada " + code.
QString GetNomeDestino(const QString& codigo);

// Builds the report of the row the dataset stands on and shows it
// (ExecutePreview). Receivers whose DADOS line is empty or counts no
// identifier are left out. The page header cells replace those of
// ClaCabAnexo; the coat of arms follows VarGlobal.Header.UF.
void ImprimirRecibo(const TDataSet& recibo);
