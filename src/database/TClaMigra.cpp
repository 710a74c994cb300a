/*
 * Reads a file's ODS and, when it is older than the current engine's, converts the file through
 * the installed conversor or else through a plain TClaGBak run.
 */
#include "TClaMigra.h"

#include "TClaGBak.h"
#include "TClaMotorFB.h"
#include "TClaODS.h"

namespace {
// Empty until DefineConversor installs one.
TClaMigra::TConversor conversor;
}

TClaMigra::TConversor TClaMigra::DefineConversor(TConversor novo)
{
    TConversor anterior = std::move(conversor);
    conversor = std::move(novo);
    return anterior;
}

bool TClaMigra::Execute(const QString& filename)
{
    const QString ods = TClaODS::GetODS(filename);
    if (ods.isEmpty())
        return false;
    if (TClaMotorFB::ComparaComAtual(ods) < 0)
        UpdateToFB5(filename, ods);
    return true;
}

void TClaMigra::UpdateToFB5(const QString& filename, const QString& ods)
{
    if (conversor) {
        conversor(filename, ods);
        return;
    }
    TClaGBak gbak;
    gbak.ODS = ods;
    gbak.Executa(filename);
}
