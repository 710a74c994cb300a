/*
 * Accepts every month and writes nothing.
 */
#include "QNGerarAnexoM.h"

bool TClaGerarAnexoM::Execute(TContextoGeracao&) { return true; }
