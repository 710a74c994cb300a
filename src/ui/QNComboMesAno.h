#pragma once
// The month list of the annex windows.

#include <QString>

class QComboBox;

enum class TOrdemMeses { RecentesPrimeiro, AntigosPrimeiro };

// Adds the distinct TBHEADER periods of the informant database
// (ClaCon->FPri) to the combo as "MM" + separador + "YYYY", in calendar order
// as asked, after the items it already holds, then selects item 0. Answers
// how many periods were added.
int PreencheComboMesAno(QComboBox* combo, const QString& separador = QStringLiteral("/"),
                        TOrdemMeses ordem = TOrdemMeses::RecentesPrimeiro);
