#pragma once
// Deletion of the generated annexes stored in the informant's database: the
// annex headers (TBHEADER) and the section rows of the ad-valorem annexes, of
// one reference month or of every month. The monophasic section rows, the
// declaration files, the archives and the receipts stay.

#include <QStringList>

class TClaApiFDB;

// The tables emptied, in order: TBHEADER, then the section tables of the
// annexes the catalogue marks deleted (the generated ad-valorem ones).
const QStringList& TabelasExclusaoAnexos();

// Deletes the rows of the month (mmyyyy; empty text: every month) from those
// tables in one transaction: all of them or, when the database refuses a
// statement, none ("Erro DSQL: " box with the statement and the error, and
// that nothing was deleted). True when committed.
bool ExcluiAnexos(TClaApiFDB& banco, const QString& mesAno);
