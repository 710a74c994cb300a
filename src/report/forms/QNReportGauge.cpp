/*
 * Wraps a TClaGauge progress window for printing: Init creates it and clears the cancel state,
 * each Passo advances one step and copies the global cancel flag, and Finalize destroys it.
 */
#include "QNReportGauge.h"

#include "QNClaGauge.h"
#include "QNVar.h"

TFormGaugeReport::TFormGaugeReport() = default;

TFormGaugeReport::~TFormGaugeReport() = default;

void TFormGaugeReport::Init(int nMax)
{
    FIsCancelado = false;
    FProgresso = std::make_unique<TClaGauge>(nMax, QStringLiteral("Imprimindo..."), QString());
}

void TFormGaugeReport::Passo()
{
    if (FProgresso) {
        FProgresso->Atualiza(1);
        FIsCancelado = VarGlobal.IsCancelado;
    }
}

bool TFormGaugeReport::IsCancelado() const { return FIsCancelado || (FProgresso && VarGlobal.IsCancelado); }

void TFormGaugeReport::Finalize() { FProgresso.reset(); }
