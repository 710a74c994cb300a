/*
 * Sorts a numeric CFOP into direction, scope and operation classes using fixed inclusive ranges.
 * QuatroDigitos picks the four-digit range set for values above 999 and the three-digit set for
 * everything else. Example: 5102 is a four-digit output, and 512 is a three-digit output because
 * it is at least 500.
 */
#include "QNCFOP.h"

#include <initializer_list>

namespace {

struct TFaixa {
    int De, Ate;
};

// True when v lies in any of the ranges, with both ends included. An empty list gives false.
bool Em(int v, std::initializer_list<TFaixa> faixas)
{
    for (const auto& f : faixas)
        if (v >= f.De && v <= f.Ate)
            return true;
    return false;
}

// Zero and negative values count as three-digit codes, so IsCFOPEntrada returns true for them.
bool QuatroDigitos(int cfop) { return cfop > 999; }

} // namespace

bool IsCFOPEntrada(int cfop) { return QuatroDigitos(cfop) ? cfop <= 4999 : cfop <= 499; }

bool IsCFOPSaida(int cfop) { return QuatroDigitos(cfop) ? cfop >= 5000 : cfop >= 500; }

bool IsCFOPEntradaEstadual(int cfop) { return QuatroDigitos(cfop) ? cfop <= 1999 : cfop <= 199; }

bool IsCFOPEntradaInterestadual(int cfop)
{
    return QuatroDigitos(cfop) ? Em(cfop, {{2000, 2999}}) : Em(cfop, {{200, 299}});
}

bool IsCFOPSaidaInterestadual(int cfop)
{
    return QuatroDigitos(cfop) ? Em(cfop, {{6000, 6999}}) : Em(cfop, {{600, 699}});
}

bool IsCFOPTransferencia(int cfop)
{
    if (QuatroDigitos(cfop))
        return Em(cfop, {{5150, 5156}, {5208, 5209}, {5408, 5409}, {5552, 5552}, {5557, 5557},
                         {5658, 5659}, {6150, 6156}, {6208, 6209}, {6408, 6409}, {6552, 6552},
                         {6557, 6557}, {6658, 6659}});
    return Em(cfop, {{520, 526}, {622, 622}, {675, 676}});
}

bool IsCFOPDevolucaoEntrada(int cfop)
{
    if (QuatroDigitos(cfop))
        return Em(cfop, {{1200, 1209}, {1660, 1662}, {1918, 1918}, {2200, 2209}, {2410, 2411},
                         {2660, 2662}, {2918, 2918}, {3200, 3202}, {3205, 3207}, {3211, 3211}});
    return Em(cfop, {{130, 134}, {177, 178}, {230, 235}, {277, 278}, {320, 322}});
}

bool IsCFOPDevolucaoSaida(int cfop)
{
    if (QuatroDigitos(cfop))
        return Em(cfop, {{5200, 5202}, {5205, 5210}, {5660, 5662}, {6200, 6202}, {6205, 6210},
                         {6410, 6411}, {6660, 6662}, {7200, 7202}, {7205, 7207}, {7211, 7211}});
    return Em(cfop, {{530, 534}, {577, 578}, {630, 635}, {677, 678}, {730, 732}});
}

bool IsCFOPArmazenagem(int cfop)
{
    // A three-digit code is never a storage code; only the four-digit ranges are tested.
    return QuatroDigitos(cfop) && Em(cfop, {{1663, 1664}, {2663, 2664}, {5663, 5666}, {6663, 6666}});
}
