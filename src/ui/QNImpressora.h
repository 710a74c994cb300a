#pragma once
// Whether printing can start at all.

// True when a default printer is defined; otherwise shows "Impressora padrão
// não definida!" and answers false.
bool ExisteImpressoraPadrao();
