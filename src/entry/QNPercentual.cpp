#include "QNPercentual.h"

#include "TValor.h"

#include <cmath>

namespace {

// Relative noise of a sum near 100: far below the fourth decimal typed.
constexpr double Ruido = 1e-9;

}  // namespace

bool Igual100(double soma) { return std::fabs(soma - 100) <= Ruido; }

bool AcimaDe100(double soma) { return soma - 100 > Ruido; }

bool Truncado100(double soma) { return std::floor(soma * 100 + Ruido) == 10000; }

QString TextoSoma(double soma) { return RealParaTexto(soma, u','); }
