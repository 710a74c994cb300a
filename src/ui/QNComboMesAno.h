#pragma once
// The month list of the annex windows.

class QComboBox;

// Adds the distinct TBHEADER periods of the informant database
// (ClaCon->FPri) to the combo as "MM/YYYY", newest first, after the items it
// already holds, then selects item 0.
void PreencheComboMesAno(QComboBox* combo);
