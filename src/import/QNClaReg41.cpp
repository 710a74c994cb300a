/*
 * Record 41 has no validation of its own. The constructor lays out the FVT columns and binds
 * Layout41 and table TBNFGLN through PreparaNotaGas, and Valida hands each line to the shared
 * ValidaNotaGas. ChkRepetidos reports lines that share an invoice key, and GravarBco updates or
 * inserts the stored lines through GravaNotas.
 */
#include "QNClaReg41.h"

#include "QNClaKey41.h"

namespace {

using T = TTabelaImp::TTipo;

// Positions of the line: 17 the total; the parts and values after it, with
// TIPOINF at 24 and the state of consumption at 29.
const TClaRegNota::TDefNotaGas Layout41 = {
    {29},
    "Qtd. Campos <> 29",
    0,
    {},
    {17, "QTD", "Quantidade do Produto requerido"},
    "Quantidade do Produto requerida.",
    {{18, "QTDN", "Quantidade GLGNn"},
     {19, "QTDI", "Quantidade GLGNi"},
     {20, "VLROPEN", "Valor OP GLGNn"},
     {21, "VLRICMSN", "Valor ICMS OP GLGNn"},
     {22, "VLROPEI", "Valor OP GLGNi"},
     {23, "VLRICMSI", "Valor ICMS OP GLGNi"},
     {25, "VLRBCSTN", "Valor BC ICMS-ST GLGNn"},
     {26, "VLRICMSSTN", "Valor BC ICMS-ST GLGNn"},
     {27, "VLRBCSTI", "Valor BC ICMS-ST GLGNi"},
     {28, "VLRICMSSTI", "Valor BC ICMS-ST GLGNi"}},
    2,
    "17",
    "Favor preencher uma quantidade de GLGNn ou GLGNi.",
    24,
    29,
};

} // namespace

TClaReg41::TClaReg41(TImpVar& imp) : TClaRegNota(imp, QStringLiteral("41"))
{
    // PRODUTO is not among these columns, because this record does not read a product from the
    // line.
    CriaTabelaNota({{"QTD", T::Numero},        {"QTDN", T::Numero},       {"VLROPEN", T::Numero},
                    {"VLRICMSN", T::Numero},   {"QTDI", T::Numero},       {"VLROPEI", T::Numero},
                    {"VLRICMSI", T::Numero},   {"VLRBCSTN", T::Numero},   {"VLRICMSSTN", T::Numero},
                    {"VLRBCSTI", T::Numero},   {"VLRICMSSTI", T::Numero}, {"TIPOINF", T::Inteiro},
                    {"UFCONSUMO", T::Texto, 2}});
    PreparaNotaGas(Layout41, "TBNFGLN");
    Clear();
}

void TClaReg41::Valida() { ValidaNotaGas(); }

int TClaReg41::ChkRepetidos()
{
    TDefRepetidos def;
    // The key leaves out the product, since every line of this record stores the same PRODUTO.
    def.Ordem = QStringLiteral("CNPJ; NUMNF; MODELO; SERIE; DTEMISSAO");
    // Positions are 1-based character offsets in the report and line up with the headings in
    // Cabecalho; for example, CNPJ sits at 17, right after the 16 characters of "Reg  Nro.Linha
    // ".
    def.Colunas = {{6, "NUMLINHA"}, {17, "CNPJ"}, {33, "NUMNF"}, {41, "MODELO"},
                   {46, "SERIE"},   {51, "DTEMISSAO"}, {63, "IE"}, {79, "UF"}};
    def.Regra = 80;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg41::GravarBco()
{
    TClaKey41 chaves;
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBNFGLN");
    def.Caption = QStringLiteral("Importando Registro Tipo 41 ...");
    def.Insere = Colunas("MESANOAPU CNPJ IE UF DTEMISSAO MODELO SERIE NUMNF CFOP UFCONSUMO TIPOFRETE CNPJFRETE "
                         "UFFRETE PLACA1 PLACA2 PLACA3 PRODUTO QTD QTDN QTDI VLROPEN VLRICMSN VLROPEI VLRICMSI "
                         "TIPOINF VLRBCSTN VLRICMSSTN VLRBCSTI VLRICMSSTI");
    // Columns in Insere but not here (CNPJ, IE, UF, DTEMISSAO, MODELO, SERIE, NUMNF) are written
    // only when a new row is inserted.
    def.Atualiza = Colunas("PRODUTO MESANOAPU CFOP TIPOFRETE CNPJFRETE UFFRETE PLACA1 PLACA2 PLACA3 QTD QTDN QTDI "
                           "VLROPEN VLRICMSN VLROPEI VLRICMSI TIPOINF VLRBCSTN VLRICMSSTN VLRBCSTI VLRICMSSTI "
                           "UFCONSUMO");
    // With no FVT column for PRODUTO, its value on insert and update comes from this fixed entry.
    def.Fixos = {{QStringLiteral("PRODUTO"), QStringLiteral("22450")}};
    return GravaNotas(chaves, def);
}
