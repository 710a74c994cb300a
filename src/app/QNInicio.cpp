#include "QNInicio.h"

#include "QNClaCon.h"
#include "QNClaPath.h"
#include "QNError.h"
#include "QNVar.h"
#include "TFBMotor.h"

void InicializaUnidades()
{
    AplicaFormatosRegionais();  // QNVar
    InstalaTratamentoFinal();   // QNError
    InicializaQNClaCon();       // QNClaCon
}

void FinalizaUnidades()
{
    FinalizaQNClaCon();    // QNClaCon
    TFBMotor::Finaliza();  // the embedded engine, after every connection
    NomeBancoCTB.clear();  // QNClaPath
    ZeraVarGlobal();       // QNVar
}
