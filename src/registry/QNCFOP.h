#pragma once
// Classes of a numeric CFOP. Values above 999 follow the four-digit codes,
// every other value the older three-digit ones.

bool IsCFOPEntrada(int cfop);
bool IsCFOPSaida(int cfop);
bool IsCFOPEntradaEstadual(int cfop);
bool IsCFOPEntradaInterestadual(int cfop);
bool IsCFOPSaidaInterestadual(int cfop);
bool IsCFOPTransferencia(int cfop);
bool IsCFOPDevolucaoEntrada(int cfop);
bool IsCFOPDevolucaoSaida(int cfop);
bool IsCFOPArmazenagem(int cfop);
