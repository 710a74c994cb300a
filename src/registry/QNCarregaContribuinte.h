#pragma once
// Moves the open informant and the current annex header between the
// databases and VarGlobal, selects the rows of one annex instance and looks
// up the ad-rem rate range of a product.

#include "QNVar.h"
#include "TParametro.h"

#include <QList>
#include <QString>

class TClaApiFDB;
class TDataSet;

// Reloads VarGlobal.Informante from the TBID row of the open informant's
// database (ClaCon->FPri); no row leaves it empty.
void CarregaContribuinte();

// Copies the current TBHEADER row of the dataset into VarGlobal.Header.
void CarregaHeader(const TDataSet& query);

// SELECT of one annex table's rows of the current annex instance; quadros 2
// and 3 of annexes III and V share one table. The key goes in as the values
// of GetParamsTabelaAnexo:
//     q.Open(GetSQLTabelaAnexo("TBA1Q1"), GetParamsTabelaAnexo());
QString GetSQLTabelaAnexo(const QString& tabela);
// CNPJH, IEH, UFH, MESANO and ID of VarGlobal.Header, as they are.
TListaParams GetParamsTabelaAnexo();

// The range an ad-rem rate of the product must lie in on the date: from the
// rate in force to the rate of the period before it (the smaller first);
// 0 and 0 when no period of TBALIQADREM (ClaCon->FGST) covers the date.
void GetAliqAdRem(const QString& produto, double& menor, double& maior, TDateTime data);

// One row of TBALIQADREM.
struct TPeriodoAliqAdRem {
    TDateTime Inicio = 0;
    TDateTime Fim = 0;
    double Aliquota = 0;
};
// The rows of a product (trimmed), in the order of DTINICIO.
QList<TPeriodoAliqAdRem> LePeriodosAliqAdRem(TClaApiFDB& banco, const QString& produto);
// The range on a date from the rows of a product, as above.
void GetAliqAdRem(const QList<TPeriodoAliqAdRem>& periodos, double& menor, double& maior, TDateTime data);
