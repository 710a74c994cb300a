#pragma once
// The GNRE guides of the informant (TBGNRE, all months together), edited as a
// copy in memory and written back whole: every stored row deleted and every
// row of the copy inserted, in one transaction.

#include "TRegStructDBFTitle.h"

#include <QString>

#include <span>

class TClaApiFDB;
class TDataSetMem;
class TVirtualTable;
struct TRecInformante;

// The fields of the copy and the grid's columns (CNPJ, IE and UF not shown).
std::span<const TRegStructDBFTitle> CamposGNRE();
// Every stored guide into vt (made from CamposGNRE), in the order the
// database gives them; vt left on its first row.
void CarregaGNRE(TClaApiFDB& banco, TVirtualTable& vt);
// The table rewritten from vt, each row with the informant's CNPJ, IE and
// UF. On an engine error nothing changes: "Erro DSQL: " and false.
bool RegravaGNRE(TClaApiFDB& banco, TDataSetMem& vt, const TRecInformante& informante);

// The reference product stored in OBS by the index of "Produto Referência"
// ("GLN", "DEMAIS", "GPN"; empty for no choice), and the index that shows a
// stored OBS ("GLN" 0, "DEMAIS" 1, anything else 2).
QString ObsGNRE(int indice);
int IndiceObsGNRE(const QString& obs);
