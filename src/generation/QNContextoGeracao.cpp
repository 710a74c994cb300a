/*
 * Holds a generation run's shared state: both databases, the status callback and the cancel test,
 * which reads the global flag.
 */
#include "QNContextoGeracao.h"

#include "QNClaMat.h"
#include "QNInteracao.h"

TContextoGeracao::TContextoGeracao(TClaApiFDB& pri, TClaApiFDB& temp) : Pri(pri), Temp(temp) {}

TContextoGeracao::~TContextoGeracao() = default;

void TContextoGeracao::Status(const QString& texto) const
{
    if (StatusBar)
        StatusBar(texto);
    // Messages are processed even without a status bar, so the interface keeps responding.
    Interacao().ProcessaMensagens();
}

bool TContextoGeracao::Cancelado() const { return VarGlobal.IsCancelado; }
