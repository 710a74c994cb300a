#pragma once
// The informant's monthly percentages by state of origin of four products
// (TBPRUF, one row per period and product): anhydrous ethanol (AEA),
// biodiesel B100 (B00), national GLGN (GLGNn) and imported GLGN (GLGNi), with
// the quantity of the closing stock.

#include <QString>
#include <QStringList>

class TClaApiFDB;
class TClaPercUF;

// The description of a product code; empty for another code.
QString DescricaoPRUF(const QString& codigo);
// The items of the product list: the code in 7 characters, then the description.
QStringList ItensPRUF();
// Reads the stored row of the period and product: its quantity and
// percentages. False when there is none (the table then stays empty).
bool LePRUF(TClaApiFDB& banco, const QString& mesAno, const QString& produto, double& qtd, TClaPercUF& perc);
// The checks of OK, in order, each refusal in an error box: a product, a
// quantity, national plus imported cut to hundredths equal to 100, a
// DETALHE text that fits its column.
bool VerificaPRUF(const QString& produto, double qtd, const TClaPercUF& perc);
// The row of the period and product replaced in one transaction; false after
// "Erro DSQL: ".
bool GravaPRUF(TClaApiFDB& banco, const QString& mesAno, const QString& produto, double qtd, const TClaPercUF& perc);
bool ExcluiPRUF(TClaApiFDB& banco, const QString& mesAno, const QString& produto);
