#pragma once
// The month's gas entries (TBPERCENT, one row per period): the quantity
// entered in kilograms and the shares of GLP, national GLGN and imported GLGN.

#include "TRegStructDBFTitle.h"

#include <QString>

#include <span>

class TClaApiFDB;
class TVirtualTable;

struct TPercEnt {
    QString MesAno;  // mmyyyy
    double QtdEnt = 0, PercGLP = 0, PercNac = 0, PercImp = 0;
};

// The fields of the grid's copy (ANOMES, yyyymm, the sort key, not shown).
std::span<const TRegStructDBFTitle> CamposPercEnt();
// Every row into vt, latest period first; vt left on its first row.
void CarregaPercEnt(TClaApiFDB& banco, TVirtualTable& vt);
// The national and imported shares add up to at most 100 (GLP apart); false
// after the error box.
bool VerificaPercEnt(const TPercEnt& p);
// The period's row replaced in one transaction; false after "Erro DSQL: ".
bool GravaPercEnt(TClaApiFDB& banco, const TPercEnt& p);
bool ExcluiPercEnt(TClaApiFDB& banco, const QString& mesAno);
