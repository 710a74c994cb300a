#pragma once
// Fixed column lists of the three table families, as compiled into the
// program (TClaStruG.cpp, TClaStruA.cpp, TClaStruM.cpp). Read through
// TClaStru, not directly.

#include <cstddef>
#include <iterator>
#include <span>

struct TCampoFixo {
    const char* Nome;
    char Tipo;  // 'C', 'N', 'I', 'D' or 'B'
    int Tamanho;
    int Decimal;
};

struct TTabelaFixa {
    const char* Nome;
    const TCampoFixo* Campos;
    std::size_t Qtd;
};

// Tables of each family in lookup order.
std::span<const TTabelaFixa> FamiliaStruG();  // general tables
std::span<const TTabelaFixa> FamiliaStruA();  // TBHEADER and ad-valorem annex tables
std::span<const TTabelaFixa> FamiliaStruM();  // monophasic annex tables
