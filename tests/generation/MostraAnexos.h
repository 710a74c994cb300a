#pragma once
// The road from a run to the annex views: the run's rows copied into the
// informant's database, then the instances a header query selects shown one
// by one, each report captured.

#include "TCapturaRelatorios.h"

#include <QString>

class TClaApiFDB;

// Copies the work database's month into the informant's one (false when the
// copy fails) and runs the view of every TBHEADER row of the query, in its
// order; a view that does not run adds a test failure. The reports shown
// are appended to relatorios.
bool CopiaEMostra(TClaApiFDB& pri, TClaApiFDB& temp, const QString& mes, const QString& sqlHeader,
                  QList<TRelatorioCapturado>& relatorios);
// The same without the copy: the instances of the informant's database.
void MostraAnexos(TClaApiFDB& pri, const QString& sqlHeader, QList<TRelatorioCapturado>& relatorios);
