#include "QNReportGauge.h"

#include "QNReportProgresso.h"

TFormGaugeReport::TFormGaugeReport() = default;

TFormGaugeReport::~TFormGaugeReport() = default;

void TFormGaugeReport::Init(int nMax)
{
    FIsCancelado = false;
    FProgresso = std::make_unique<TProgressoRel>(nMax, QStringLiteral("Imprimindo..."), QString());
}

void TFormGaugeReport::Passo()
{
    if (FProgresso) {
        FProgresso->Atualiza(1);
        FIsCancelado = FProgresso->Cancelado();
    }
}

bool TFormGaugeReport::IsCancelado() const { return FIsCancelado || (FProgresso && FProgresso->Cancelado()); }

void TFormGaugeReport::Finalize() { FProgresso.reset(); }
