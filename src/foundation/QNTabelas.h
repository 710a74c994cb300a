/*
 * Holds only constexpr tables, each a TTabelaTexto read as table[row][column], so
 * ArrayOfProduto[0][3] is "GPN". The group column of each product table links it to
 * ArrayOfGrupoProduto: every non-empty group code in those tables is a row there, and every code
 * of ArrayOfCategoriaCTB is a row of ArrayOfCategoria. ArrayOfProdutoReg45 and ArrayOfProdutoReg47
 * split the 38 codes of ArrayOfProdutoANP between them, 34 and 4, with the GLP and GLGN codes in
 * register 47. Group columns need not match across tables: marine diesel is DSM in the ANP table
 * but has A group DSL in register 45.
 */
#pragma once
// Constant tables of the fuel declaration: states, party and informant
// categories, product groups, the five-digit and the ANP product tables, the
// monophasic products of registers 45 and 47, and the freight kinds.
// Rows are fixed and indexed from 0; every cell is a UTF-8 text (QString reads
// a const char* as UTF-8). Descriptions keep their trailing blanks.

#include <array>

// Rows are the outer array and columns the inner one, so Linhas is the row count, and each
// initializer needs the double braces of nested std::array. Too many rows or cells fail to
// compile, while too few leave the missing cells as null pointers.
template <std::size_t Colunas, std::size_t Linhas>
using TTabelaTexto = std::array<std::array<const char*, Colunas>, Linhas>;

// The 27 states in alphabetical order, then "EX" (abroad). Every per-state
// array of the program follows this order.
constexpr int QtdUF = 28;
// QtdUF matches the 28 initializers, so "SP" sits at index 25 and "EX" last at 27; a per-state
// array indexed the same way has QtdUF entries.
inline constexpr std::array<const char*, QtdUF> ArrayOfUF = {
    "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
    "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"};

// Categories of a party: code, description.
inline constexpr TTabelaTexto<2, 13> ArrayOfCategoria = {{
    {{"ARM", "ARMAZENADOR"}},
    {{"CFC", "CONSUMIDOR FINAL CONTRIBUINTE"}},
    {{"CNF", "CONSUMIDOR FINAL NÃO CONTRIBUINTE"}},
    {{"CPQ", "CENTRAL PETROQUIMICA"}},
    {{"DIS", "DISTRIBUIDOR"}},
    {{"ECE", "EMPRESA COMERCIALIZADORA DE ETANOL"}},
    {{"FOR", "FORMULADOR"}},
    {{"IMP", "IMPORTADOR"}},
    {{"PRV", "POSTO REVENDEDOR VAREJISTA"}},
    {{"REF", "REFINARIA"}},
    {{"TRR", "TRANSPORTADOR REVENDEDOR RETALHISTA"}},
    {{"USI", "USINA/DESTILARIA"}},
    {{"VGL", "VAREJISTA DE GLP"}},
}};

// Categories an informant of this edition may have: code, description.
inline constexpr TTabelaTexto<2, 3> ArrayOfCategoriaCTB = {{
    {{"DIS", "DISTRIBUIDOR"}},
    {{"IMP", "IMPORTADOR"}},
    {{"TRR", "TRANSPORTADOR REVENDEDOR RETALHISTA"}},
}};

// Product groups: code, description.
inline constexpr TTabelaTexto<2, 18> ArrayOfGrupoProduto = {{
    {{"AEA", "ÁLCOOL ETÍLICO ANIDRO COMBUSTÍVEL"}},
    {{"B00", "BIODIESEL B100"}},
    {{"BXD", "MISTURA ÓLEO DIESEL/BIODIESEL (100-X)%"}},
    {{"BXS", "MISTURA ÓLEO DIESEL S10/BIODIESEL (100-X)%"}},
    {{"DSL", "DIESEL "}},
    {{"S10", "DIESEL S10"}},
    {{"DSM", "DIESEL MARÍTIMO"}},
    {{"GSC", "GASOLINA C"}},
    {{"GCP", "GASOLINA C PREMIUM"}},
    {{"GSL", "GASOLINA A"}},
    {{"GSP", "GASOLINA PREMIUM"}},
    {{"GSV", "GASOLINA AVIAÇÃO"}},
    {{"GLN", "GÁS LIQUEFEITO DE GÁS NATURAL"}},
    {{"GLP", "GÁS LIQUEFEITO DE PETRÓLEO"}},
    {{"OCB", "ÓLEO COMBUSTÍVEL"}},
    {{"QAV", "QUEROSENE AVIAÇÃO"}},
    {{"QRS", "QUEROSENE"}},
    {{"GPN", "GLP/GLGN"}},
}};

// Five-digit product table of the older movement records (the reference
// database is seeded with it): code, description, unit, group.
inline constexpr TTabelaTexto<4, 38> ArrayOfProduto = {{
    {{"22450", "GLN GÁS LIQUEFEITO DE GÁS NATURAL", "KG", "GPN"}},
    {{"22403", "GLP GÁS LIQUEFEITO DE PETRÓLEO", "KG", "GLP"}},
    {{"22500", "GLP/GLN (até 13 kg)", "KG", "GPN"}},
    {{"22501", "GLP/GLN (outros)", "KG", "GPN"}},
    {{"62006", "GASOLINA A", "L", "GSL"}},
    {{"42020", "ÓLEO DIESEL MARÍTIMO (DMA-MGO, DMB-MDO)–Sem adição de B100", "L", "DSM"}},
    {{"62448", "GASOLINA A PREMIUM,62Y", "L", "GSP"}},
    {{"62103", "GASOLINA B", "L", "GSL"}},
    {{"62154", "GASOLINA C", "L", "GSL"}},
    {{"62155", "GASOLINA C ADITIVADA", "L", "GSL"}},
    {{"62456", "GASOLINA C PREMIUM", "L", "GSP"}},
    {{"62308", "GASOLINA DE AVIACAO 100/130", "L", "GSV"}},
    {{"62405", "GASOLINA DE AVIACAO 115/145", "L", "GSV"}},
    {{"63991", "QUEROSENE ILUMINANTE", "L", "QRS"}},
    {{"64106", "QUEROSENE DE AVIACAO", "L", "QAV"}},
    {{"64432", "BIODIESEL B100", "L", "B00"}},
    {{"64433", "BIODIESEL B100 IMPORTADO", "L", "B00"}},
    {{"64475", "BXD - ÓLEO DIESEL B S500 ADITIVADO", "L", "DSL"}},
    {{"64440", "BXD - ÓLEO DIESEL B S500 COMUM", "L", "DSL"}},
    {{"64300", "DSL - ÓLEO DIESEL A (SEM ADIÇÃO DE B100)", "L", "DSL"}},
    {{"64301", "DSL - ÓLEO DIESEL A S10", "L", "S10"}},
    {{"64491", "BXD - ÓLEO DIESEL B S10 ADITIVADO", "L", "S10"}},
    {{"64483", "BXD - ÓLEO DIESEL B S10 COMUM", "L", "S10"}},
    {{"65583", "OLEO COMBUSTIVEL TIPO 2A", "KG", "OCB"}},
    {{"66575", "OLEO COMBUSTIVEL TIPO 1A", "KG", "OCB"}},
    {{"66591", "OLEO COMBUSTIVEL TIPO 3A", "KG", "OCB"}},
    {{"66664", "OLEO COMBUSTIVEL TIPO 1B", "KG", "OCB"}},
    {{"66605", "OLEO COMBUSTIVEL TIPO 4A", "KG", "OCB"}},
    {{"66621", "OLEO COMBUSTIVEL TIPO 6A", "KG", "OCB"}},
    {{"66630", "OLEO COMBUSTIVEL TIPO 7A", "KG", "OCB"}},
    {{"66648", "OLEO COMBUSTIVEL TIPO 8A", "KG", "OCB"}},
    {{"66680", "OLEO COMBUSTIVEL TIPO 3B", "KG", "OCB"}},
    {{"66699", "OLEO COMBUSTIVEL TIPO 4B", "KG", "OCB"}},
    {{"66702", "OLEO COMBUSTIVEL TIPO 5B", "KG", "OCB"}},
    {{"66710", "OLEO COMBUSTIVEL TIPO 6B", "KG", "OCB"}},
    {{"66729", "OLEO COMBUSTIVEL TIPO 7B", "KG", "OCB"}},
    {{"99600", "ALCOOL ANIDRO", "L", "AEA"}},
    {{"99610", "ALCOOL ANIDRO IMPORTADO", "L", "AEA"}},
}};

// The same products in the nine-digit ANP coding: code, description, unit,
// group. Gasoline C is GSL or GSP here (GSC or GCP in ArrayOfProdutoReg45).
inline constexpr TTabelaTexto<4, 38> ArrayOfProdutoANP = {{
    {{"420105001", "ÓLEO DIESEL A S10", "L", "DSL"}},
    {{"420107001", "ÓLEO DIESEL C S10", "L", "DSL"}},
    {{"420102004", "ÓLEO DIESEL A S500", "L", "DSL"}},
    {{"420102005", "ÓLEO DIESEL A S500 - ADITIVADO", "L", "DSL"}},
    {{"420101004", "ÓLEO DIESEL A S1800 NÃO RODOVIÁRIO", "L", "DSL"}},
    {{"420101005", "ÓLEO DIESEL A S1800 NÃO RODOVIÁRIO - ADITIVADO", "L", "DSL"}},
    {{"420201001", "OLEO DIESEL MARÍTIMO (DMA-MGO)", "L", "DSM"}},
    {{"420301002", "OUTROS ÓLEOS DIESEL (SEM ADIÇÃO DE B100)", "L", "DSM"}},
    {{"420201003", "ÓLEO DIESEL MARÍTIMO (DMB-MDO)", "L", "DSM"}},
    {{"820101001", "BIODIESEL B100", "L", "B00"}},
    {{"820101012", "ÓLEO DIESEL B S500 - COMUM", "L", "DSL"}},
    {{"820101013", "ÓLEO DIESEL B S500 - ADITIVADO", "L", "DSL"}},
    {{"820101033", "ÓLEO DIESEL B S10 - ADITIVADO ", "L", "DSL"}},
    {{"820101034", "ÓLEO DIESEL B S10 - COMUM", "L", "DSL"}},
    {{"820101003", "ÓLEO DIESEL B S1800 NÃO RODOVIÁRIO - COMUM", "L", "DSL"}},
    {{"820101011", "ÓLEO DIESEL B S1800 NÃO RODOVIÁRIO - ADITIVADO", "L", "DSL"}},
    {{"820101026", "DIESEL B S1800 NÃO RODOVIÁRIO PARA GERAÇÃO DE ENERGIA ELÉTRICA", "L", "DSL"}},
    {{"820101027", "DIESEL B S500 PARA GERAÇÃO DE ENERGIA ELÉTRICA", "L", "DSL"}},
    {{"820101032", "DIESEL B S10 PARA GERAÇÃO DE ENERGIA ELÉTRICA", "L", "DSL"}},
    {{"210203001", "GLP/GLGN", "KG", "GPN"}},
    {{"210203005", "BUTANO COMERCIAL", "KG", "GPN"}},
    {{"210203003", "PROPANO COMERCIAL", "KG", "GPN"}},
    {{"210203004", "PROPANO ESPECIAL", "KG", "GPN"}},
    {{"320101001", "GASOLINA A COMUM", "L", "GSL"}},
    {{"320101002", "GASOLINA A PREMIUM", "L", "GSP"}},
    {{"320102001", "GASOLINA C COMUM", "L", "GSL"}},
    {{"320102002", "GASOLINA C COMUM ADITIVADA", "L", "GSL"}},
    {{"320102003", "GASOLINA C PREMIUM", "L", "GSP"}},
    {{"320102005", "GASOLINA C PREMIUM ADITIVADA", "L", "GSP"}},
    {{"320201001", "GASOLINA DE AVIAÇÃO", "L", "GSV"}},
    {{"810102001", "ETANOL ANIDRO", "L", "AEA"}},
    {{"810102004", "ETANOL ANIDRO COM CORANTE", "L", "AEA"}},
    {{"810102003", "ETANOL ANIDRO DE REFERÊNCIA – EAR", "L", "AEA"}},
    {{"320103001", "GASOLINA DE REFERÊNCIA - NBR 16038", "L", "GSL"}},
    {{"320103003", "GASOLINA DE REFERÊNCIA - PROCONVE L-6", "L", "GSL"}},
    {{"320301002", "GASOLINA PARA EXPORTAÇÃO", "L", "GSL"}},
    {{"320301001", "OUTRAS GASOLINAS", "L", "GSL"}},
    {{"320103002", "OUTRAS GASOLINAS AUTOMOTIVAS", "L", "GSL"}},
}};

// Monophasic products of register 45: ANP code, abbreviation (the key of the
// ad-rem rates), description, unit, group of the A part (fossil fuel), group
// of the B part (biofuel blended in). An empty group: no such part.
inline constexpr TTabelaTexto<6, 34> ArrayOfProdutoReg45 = {{
    {{"420105001", "S10A", "ÓLEO DIESEL A S10", "L", "DSL", "B00"}},
    {{"420107001", "S10A", "ÓLEO DIESEL C S10", "L", "DSL", "B00"}},
    {{"420101004", "DSLA", "ÓLEO DIESEL A S1800 NÃO RODOVIÁRIO", "L", "DSL", "B00"}},
    {{"420101005", "DSLA", "ÓLEO DIESEL A S1800 NÃO RODOVIÁRIO - ADITIVADO", "L", "DSL", "B00"}},
    {{"420102004", "DSLA", "ÓLEO DIESEL A S500", "L", "DSL", "B00"}},
    {{"420102005", "DSLA", "ÓLEO DIESEL A S500 - ADITIVADO", "L", "DSL", "B00"}},
    {{"420201001", "DSM", "OLEO DIESEL MARÍTIMO (DMA-MGO)", "L", "DSL", ""}},
    {{"420301002", "DSM", "OUTROS ÓLEOS DIESEL (SEM ADIÇÃO DE B100)", "L", "DSL", ""}},
    {{"420201003", "DSM", "ÓLEO DIESEL MARÍTIMO (DMB-MDO)", "L", "DSL", ""}},
    {{"820101001", "B100", "BIODIESEL B100", "L", "", "B00"}},
    {{"820101012", "DSLB", "ÓLEO DIESEL B S500 - COMUM", "L", "DSL", "B00"}},
    {{"820101013", "DSLB", "ÓLEO DIESEL B S500 - ADITIVADO", "L", "DSL", "B00"}},
    {{"820101033", "S10B", "ÓLEO DIESEL B S10 - ADITIVADO ", "L", "DSL", "B00"}},
    {{"820101034", "S10B", "ÓLEO DIESEL B S10 - COMUM", "L", "DSL", "B00"}},
    {{"820101003", "DSLB", "ÓLEO DIESEL B S1800 NÃO RODOVIÁRIO - COMUM", "L", "DSL", "B00"}},
    {{"820101011", "DSLB", "ÓLEO DIESEL B S1800 NÃO RODOVIÁRIO - ADITIVADO", "L", "DSL", "B00"}},
    {{"820101026", "DSLB", "DIESEL B S1800 NÃO RODOVIÁRIO PARA GERAÇÃO DE ENERGIA ELÉTRICA", "L", "DSL", "B00"}},
    {{"820101027", "DSLB", "DIESEL B S500 PARA GERAÇÃO DE ENERGIA ELÉTRICA", "L", "DSL", "B00"}},
    {{"820101032", "S10B", "DIESEL B S10 PARA GERAÇÃO DE ENERGIA ELÉTRICA", "L", "DSL", "B00"}},
    {{"320101001", "GSLA", "GASOLINA A COMUM", "L", "GSL", ""}},
    {{"320101002", "GSPA", "GASOLINA A PREMIUM", "L", "GSP", ""}},
    {{"320102001", "GSLC", "GASOLINA C COMUM", "L", "GSC", "AEA"}},
    {{"320102002", "GSLC", "GASOLINA C COMUM ADITIVADA", "L", "GSC", "AEA"}},
    {{"320102003", "GSLC", "GASOLINA C PREMIUM", "L", "GCP", "AEA"}},
    {{"320102005", "GSLC", "GASOLINA C PREMIUM ADITIVADA", "L", "GCP", "AEA"}},
    {{"320201001", "GSV", "GASOLINA DE AVIAÇÃO", "L", "GSV", ""}},
    {{"810102001", "EAC", "ETANOL ANIDRO", "L", "", "AEA"}},
    {{"810102004", "EAC", "ETANOL ANIDRO COM CORANTE", "L", "", "AEA"}},
    {{"810102003", "EAC", "ETANOL ANIDRO DE REFERÊNCIA – EAR", "L", "", "AEA"}},
    {{"320103001", "GSLC", "GASOLINA DE REFERÊNCIA - NBR 16038", "L", "GSC", "AEA"}},
    {{"320103003", "GSLC", "GASOLINA DE REFERÊNCIA - PROCONVE L-6", "L", "GSC", "AEA"}},
    {{"320301002", "GSLC", "GASOLINA PARA EXPORTAÇÃO", "L", "GSC", "AEA"}},
    {{"320301001", "GSLC", "OUTRAS GASOLINAS", "L", "GSC", "AEA"}},
    {{"320103002", "GSLC", "OUTRAS GASOLINAS AUTOMOTIVAS", "L", "GSC", "AEA"}},
}};

// Monophasic products of register 47 (GLP and GLGN), same six columns.
inline constexpr TTabelaTexto<6, 4> ArrayOfProdutoReg47 = {{
    {{"210203001", "GPN", "GLP/GLGN", "KG", "", ""}},
    {{"210203005", "GPN", "BUTANO COMERCIAL", "KG", "", ""}},
    {{"210203003", "GPN", "PROPANO COMERCIAL", "KG", "", ""}},
    {{"210203004", "GPN", "PROPANO ESPECIAL", "KG", "", ""}},
}};

// Freight kinds of an invoice: code, description.
inline constexpr TTabelaTexto<2, 6> ArrayOfTipoFrete = {{
    {{"0", "Contratação do Frete por conta do Remetente (CIF)"}},
    {{"1", "Contratação do Frete por conta do Destinatário (FOB)"}},
    {{"2", "Contratação do Frete por conta de Terceiros"}},
    {{"3", "Transporte Próprio por conta do Remetente"}},
    {{"4", "Transporte Próprio por conta do Destinatário"}},
    {{"9", "Sem Ocorrência de Transporte"}},
}};
