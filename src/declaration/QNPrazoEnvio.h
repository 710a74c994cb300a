#pragma once
// The delivery deadline of a period's declaration: it may be transmitted
// only in the month after the period (mmyyyy), on the days that TBPRAZOS of
// the reference-table database lists for the informant's kind of taxpayer.
// Dates are the server's (VarGlobal.DTServidor). Every refusal shows one
// information box and answers false; nothing is written.

#include <QString>

class TClaApiFDB;

// The whole check: asks the server for its date (ConsultaDataServidor),
// takes it as the generation date, then checks the month, the generation
// date and the listed days. banco: the informant's
// database, bancoTab: the reference tables (ClaCon->FPri and ClaCon->FGST
// unless given).
bool VerificarPrazoEnvio(const QString& mesAno, TClaApiFDB* banco = nullptr, TClaApiFDB* bancoTab = nullptr);

// The deadline category of the open informant for the period: IMP, TRR, or
// by its annex I rows CTB1 (some quadro-2 row of ICMS type 0) or CTB2; without
// annex I, CTB2 for a distributor and CTB1 for any other.
QString GetCodigoPrazo(const QString& mesAno, TClaApiFDB* banco = nullptr);

// The trimmed day list of the category (TRR, CTB1, CTB2, IMP, REF1, REF2) in
// the period's TBPRAZOS row; empty without a row or for another code.
QString GetDiasPrazo(const QString& mesAno, const QString& codigo, TClaApiFDB* bancoTab = nullptr);
// The server's date is one of the listed days of the month after the period.
// Days are two digits apart by one character ("05 06 07"); a day that is no
// date of that month (31 in a 30-day month) matches nothing.
bool ChkDiaPrazo(const QString& mesAno, const QString& codigo, TClaApiFDB* bancoTab = nullptr);
// The server's date lies in the month after the period; the box when not.
bool ChkMesAnoEnvio(const QString& mesAno);
// The generation date is the server's date; the box when not.
bool ChkDataGeracao();

// Rows of TBA1Q1 and TBA1MQ1 of the period for the open informant.
int GetQtdAnexoI(const QString& mesAno, TClaApiFDB* banco = nullptr);
// TBA1Q2 or TBA1MQ2 holds a row of the period for the open informant whose
// TIPOICMS is '0'.
bool ExisteAnexoIQ2Tipo0(const QString& mesAno, TClaApiFDB* banco = nullptr);
