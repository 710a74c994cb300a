#include "QNInicio.h"

#include "QNClaPath.h"
#include "QNError.h"
#include "QNVar.h"

void InicializaUnidades()
{
    AplicaFormatosRegionais();  // QNVar
    InstalaTratamentoFinal();   // QNError
}

void FinalizaUnidades()
{
    NomeBancoCTB.clear();  // QNClaPath
    ZeraVarGlobal();       // QNVar
}
