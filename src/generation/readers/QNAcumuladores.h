#pragma once
// Accumulators of the month work area and the volume correction of entries.
//
// The accumulators add a movement of one product to its record in the table
// of the 28 destinations (GerarVar.MyRegSaiUF: the 27 states, then "EX") or
// to the exits by kind of recipient (GerarVar.SaiTipo). Values are added
// with their sign; a state, product or kind outside the tables adds nothing.
//
// The volume correction is the quantity that the own state's volume
// correction factor (TBFCV of the reference tables, by state and period)
// adds to an entry volume.

#include <QString>

struct TGerarVar;
class TContextoGeracao;

void AcumulaSaidaUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB,
                    double vlrIcmsA, double vlrIcmsB);
void AcumulaEntradaDevolucaoUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                               double qtdB, double vlrIA, double vlrIB);
void AcumulaSaidaDevolucaoUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                             double qtdB);
void AcumulaOCSubUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB,
                    double vlrIcmsA, double vlrIcmsB);
void AcumulaOCAddUF(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA, double qtdB);
// The same as AcumulaOCAddUF, for the state of origin of a client operation.
void AcumulaOCAddUFOrigem(TGerarVar& g, const QString& uf, const QString& produto, double qtd, double qtdA,
                          double qtdB);
void AcumulaIcmsClienteUF(TGerarVar& g, const QString& uf, const QString& produto, double icmsCobrado,
                          double icmsDevolvido);
// tipo "TRA", "CON" or "OUT"; any other kind adds nothing.
void AcumulaSaidaTipo(TGerarVar& g, const QString& tipo, const QString& produto, double qtd, double qtdA,
                      double qtdB);

// DSM from 03/2017, GSV, GSL, GSP, DSL and S10 from 01/2016 (mesano mmyyyy).
bool UsaFCV(const QString& produto, const QString& mesano);
// GSL, GSP, DSL, S10, DSM and GSV.
bool IsProdutoFCV(const QString& produto);
// The factor of a state, product and month: FATORDSL (DSL, S10, DSM) or
// FATORGSL (GSL, GSP, GSV) of the first TBFCV row of the state whose period
// holds the month's first day; 0 when UsaFCV is false or no row applies.
// Remembered for the run.
double GetFatorFCV(TContextoGeracao& ctx, const QString& uf, const QString& produto, const QString& mesano);
// (1 - f) / f x qtd for the own state's factor f of the run's month; 0 when
// the product takes no correction or f is 0.
double GetQtdCorrecaoFCV(TContextoGeracao& ctx, const QString& produto, double qtd);
