#pragma once
// Periods (mmyyyy: 082016 is August 2016) and the dates that go with them.
// A period's order is that of year * 100 + month.

#include "QNVar.h"

#include <QString>

// Six characters, month 01-12, year of four digits; false after showing why.
bool ValidaMesAno(const QString& mesAno);
// Why ValidaMesAno refuses the text; empty when it takes it.
QString ErroMesAno(const QString& mesAno);
// -1, 0 or 1 as a is earlier than, the same as or later than b.
// EConvertError when either is not a period.
int CompararMesAno(const QString& a, const QString& b);
QString MesAnoAnterior(const QString& mesAno);
QString MesAnoPosterior(const QString& mesAno);
// Bounds of a month for date selections: inicio the day before its first day
// at 00:00, fim its last day at 23:59:59.999.
void PeriodoMesAno(const QString& mesAno, TDateTime& inicio, TDateTime& fim);
TDateTime MesAnoToFimDoMes(const QString& mesAno);
// The last day of the date's month at 23:59:59.999.
TDateTime FimDoMes(TDateTime data);
QString DateToMesAno(TDateTime data);
// The eight digits yyyymmdd among the text's characters; 01/01/1900 when there
// are not eight digits, 0 when they form no date.
TDateTime AAAAMMDDToDate(const QString& texto);
// Eight characters ddmmyyyy; 0 for any other text or when they form no date.
TDateTime DDMMAAAAToDate(const QString& texto);
int AnoAtual();
