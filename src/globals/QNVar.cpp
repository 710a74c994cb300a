#include "QNVar.h"

#include <QLocale>

uint8_t ModoVersao = 1;
uint8_t ModuloSistema = 1;

TRecVarGlobal VarGlobal;
TFormatSettings FormatSettings;

// The 27 states, abroad, the client-operations list, then the refineries.
// After "R" the letters J, N, O, R, S and Z are skipped, so that no refinery
// code equals a state code.
const std::array<const char*, QtdDestinos> ArrayOfDestino = {
    "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB",
    "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX", "OC", "R0",
    "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "RA", "RB", "RC", "RD", "RE", "RF",
    "RG", "RH", "RI", "RK", "RL", "RM", "RP", "RQ", "RT", "RU", "RV", "RW", "RX", "RY"};

std::array<TRecUFDest, QtdDestinos> ArrayOfUFDest;

void ZeraVarGlobal() { VarGlobal = TRecVarGlobal{}; }

void AplicaFormatosRegionais()
{
    FormatSettings = TFormatSettings{};
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
