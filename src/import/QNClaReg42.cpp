/*
 * Works like record 41 but with a product field and a GLP part. The constructor declares the FVT
 * columns, PRODUTO among them, and binds Layout42 and table TBNFGLPGLN through PreparaNotaGas.
 * Valida is the shared ValidaNotaGas. ChkRepetidos keys on the invoice plus the product, and
 * GravarBco updates or inserts the stored lines through GravaNotas.
 */
#include "QNClaReg42.h"

#include "QNClaKey42.h"

namespace {

using T = TTabelaImp::TTipo;

// Positions of the line: 17 the product, 18 the total; the parts and values
// after it, with TIPOINF at 29 and the state of consumption at 36.
const TClaRegNota::TDefNotaGas Layout42 = {
    {35, 36},
    "Qtd. Campos <> 35 e 36",
    17,
    {QStringLiteral("22500"), QStringLiteral("22501")},
    {18, "QTD", "Quantidade total requerido"},
    "Quantidade total requerido.",
    {{19, "QTDP", "Quantidade GLP requerido"},
     {20, "QTDN", "Quantidade GLGNn requerido"},
     {21, "QTDI", "Quantidade GLGNi requerido"},
     {22, "VLRPARTIDA", "Valor de Partida requerido"},
     {23, "VLROPEP", "Valor OP GLP"},
     {24, "VLRICMSP", "Valor ICMS GLP"},
     {25, "VLROPEN", "Valor OP GLGNn"},
     {26, "VLRICMSN", "Valor ICMS GLGNn"},
     {27, "VLROPEI", "Valor OP GLGNi"},
     {28, "VLRICMSI", "Valor ICMS GLGNi"},
     {30, "VLRBCSTP", " Valor BC ST GLP"},
     {31, "VLRICMSSTP", "Valor ICMS ST GLP"},
     {32, "VLRBCSTN", "Valor BC ST GLGNn"},
     {33, "VLRICMSSTN", "Valor ICMS ST GLGNn"},
     {34, "VLRBCSTI", "Valor BC ST GLGNi"},
     {35, "VLRICMSSTI", "Valor ICMS ST GLGNi"}},
    3,
    "--",
    "Favor preencher uma quantidade de GLP ou GLGNn ou GLGNi.",
    29,
    36,
};

} // namespace

TClaReg42::TClaReg42(TImpVar& imp) : TClaRegNota(imp, QStringLiteral("42"))
{
    // PRODUTO is an FVT column here, unlike in record 41, because Layout42 names field 17 as the
    // product together with the two codes it lists.
    CriaTabelaNota({{"PRODUTO", T::Texto, 5}, {"QTD", T::Numero},        {"QTDP", T::Numero},
                    {"QTDN", T::Numero},      {"QTDI", T::Numero},       {"VLRPARTIDA", T::Numero},
                    {"VLROPEP", T::Numero},   {"VLRICMSP", T::Numero},   {"VLROPEN", T::Numero},
                    {"VLRICMSN", T::Numero},  {"VLROPEI", T::Numero},    {"VLRICMSI", T::Numero},
                    {"VLRBCSTP", T::Numero},  {"VLRICMSSTP", T::Numero}, {"VLRBCSTN", T::Numero},
                    {"VLRICMSSTN", T::Numero}, {"VLRBCSTI", T::Numero},  {"VLRICMSSTI", T::Numero},
                    {"TIPOINF", T::Inteiro},  {"UFCONSUMO", T::Texto, 2}});
    // Binds the layout to TBNFGLPGLN, the same table that GravarBco writes.
    PreparaNotaGas(Layout42, "TBNFGLPGLN");
    Clear();
}

void TClaReg42::Valida() { ValidaNotaGas(); }

int TClaReg42::ChkRepetidos()
{
    TDefRepetidos def;
    // Since PRODUTO is part of the duplicate key, two lines of one invoice that differ only in
    // product are not duplicates.
    def.Ordem = QStringLiteral("CNPJ; NUMNF; MODELO; SERIE; DTEMISSAO; PRODUTO");
    // These are 1-based offsets matching Cabecalho; PRODUTO at 83 follows the two-character UF at
    // 79 and two spaces.
    def.Colunas = {{6, "NUMLINHA"}, {17, "CNPJ"}, {33, "NUMNF"}, {41, "MODELO"}, {46, "SERIE"},
                   {51, "DTEMISSAO"}, {63, "IE"}, {79, "UF"}, {83, "PRODUTO"}};
    def.Regra = 96;
    def.Cabecalho = QStringLiteral("Reg  Nro.Linha  CNPJ            Nro.NF  Mod  Ser  Emissao     Insc.Estadual   UF  Produto");
    return ChecaRepetidos(def);
}

TFimGravacao TClaReg42::GravarBco()
{
    TClaKey42 chaves;
    TDefAtualiza def;
    def.Tabela = QStringLiteral("TBNFGLPGLN");
    def.Caption = QStringLiteral("Importando Registro Tipo 42 ...");
    def.Insere = Colunas("MESANOAPU CNPJ IE UF DTEMISSAO MODELO SERIE NUMNF CFOP UFCONSUMO TIPOFRETE CNPJFRETE "
                         "UFFRETE PLACA1 PLACA2 PLACA3 PRODUTO QTD QTDP QTDN QTDI VLRPARTIDA VLROPEP VLRICMSP "
                         "VLROPEN VLRICMSN VLROPEI VLRICMSI TIPOINF VLRBCSTP VLRICMSSTP VLRBCSTN VLRICMSSTN "
                         "VLRBCSTI VLRICMSSTI");
    // Atualiza leaves out PRODUTO and the invoice identity columns. Those are written only on
    // insert, so an update never changes which product a stored line carries.
    def.Atualiza = Colunas("MESANOAPU CFOP TIPOFRETE CNPJFRETE UFFRETE PLACA1 PLACA2 PLACA3 QTD QTDP QTDN QTDI "
                           "VLRPARTIDA VLROPEP VLRICMSP VLROPEN VLRICMSN VLROPEI VLRICMSI TIPOINF VLRBCSTP "
                           "VLRICMSSTP VLRBCSTN VLRICMSSTN VLRBCSTI VLRICMSSTI UFCONSUMO");
    return GravaNotas(chaves, def);
}
