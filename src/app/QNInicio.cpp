#include "QNInicio.h"

#include "QNClaCon.h"
#include "QNClaParam.h"
#include "QNClaPath.h"
#include "QNClaTab.h"
#include "QNError.h"
#include "QNVar.h"
#include "TFBMotor.h"

void InicializaUnidades()
{
    AplicaFormatosRegionais();  // QNVar
    InstalaTratamentoFinal();   // QNError
    InicializaQNClaCon();       // QNClaCon
    InicializaQNClaTab();       // QNClaTab
}

void FinalizaUnidades()
{
    FinalizaQNClaTab();    // QNClaTab
    FinalizaQNClaParam();  // QNClaParam
    FinalizaQNClaCon();    // QNClaCon
    TFBMotor::Finaliza();  // the embedded engine, after every connection
    NomeBancoCTB.clear();  // QNClaPath
    ZeraVarGlobal();       // QNVar
}
