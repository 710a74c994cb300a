#pragma once
// The annexes, one row per code as TBHEADER.ANEXO holds it: its family, its
// title, the work tables of its sections in the order of the declaration
// file, whether a generation run writes it, its counter in the receipt,
// whether it makes a period sendable, whether Excluir Anexos empties its
// tables and the rule that gives its instances their receivers. The copy of
// a run, the deletion, the receipt, the sending and the declaration files
// read their lists from it.
//
// Rows that a run does not write are read only: the codes of earlier
// versions (IV-M and V-M, whose tables IV-MA and V-MA took over) and the
// annexes no longer made (VI, VII, XII, VI-M, VII-M), whose tables and views
// remain for older months.

#include "QNVar.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

enum class TFamiliaAnexo { AdValorem, Monofasico };

// What an annex code gives its identifier in the receivers' lists, step by
// step.
enum class TPassoDestino {
    Nenhum,
    UFPropria,        // the informant's UF
    UFDestino,        // the header's UFDESTINO
    UFOrigem,         // the header's UFORIGEM
    UFOrigemOutra,    // UFORIGEM when it is not the informant's UF
    OrigemGSL,        // with UFOrigemOutra: the last GSL annex I instance to UFORIGEM as well
    LembraGSL,        // the instance is the month's GSL annex I when PRODUTO is GSL
    UFLinhas,         // UF of every row of the instance
    UFPrimeira,       // UF of the instance's first row
    RefLinhas,        // refinery code of CNPJDEST of every row of the instance
    RefPrimeira,      // the same for the first row only
    OCouRef,          // per row: OC when CNPJFOR is blank, else the refinery code of CNPJDEST
    OCouRefExcetoR0,  // as OCouRef, but a CNPJDEST of root 33000167 never goes to OC
    UFMes,            // UF of every row of the month
    DetalheMes,       // third field of every DETALHE item of the month's rows
};

struct TAcaoDestino {
    TPassoDestino Passo = TPassoDestino::Nenhum;
    const char* Tabela = nullptr;  // the table the step reads, if it reads one
};

struct TAnexoCatalogo {
    const char* Codigo;  // "0", "1" .. "11A", "1M" .. "11MAJ"
    TFamiliaAnexo Familia;
    const char* Titulo;  // "0", "I", "IXa", "IV-MA", "XI-M-AJ"
    bool Gerado;         // a run writes it: its tables are copied from the work database
    int32_t TRecUFDest::*Contador;  // its count per receiver in the receipt; null: not counted
    bool Enviado;                   // a period with one of these can be sent
    bool Excluido;                  // Excluir Anexos empties its tables (TBHEADER it empties for every code)
    std::array<const char*, 7> Tabelas;  // in file order; null after the last
    // The receivers of its instances, step by step; Nenhum after the last.
    // None: no receiver's file holds it.
    std::array<TAcaoDestino, 5> Destinos;

    // The work tables, without the nulls after the last.
    constexpr std::span<const char* const> Secoes() const
    {
        std::size_t n = 0;
        while (n < Tabelas.size() && Tabelas[n])
            ++n;
        return {Tabelas.data(), n};
    }

    // The steps of its receivers' rule, without the Nenhum after the last.
    constexpr std::span<const TAcaoDestino> RegraDestinos() const
    {
        std::size_t n = 0;
        while (n < Destinos.size() && Destinos[n].Passo != TPassoDestino::Nenhum)
            ++n;
        return {Destinos.data(), n};
    }
};

// The headers of every annex, of both families.
inline constexpr const char* TabelaCabecalhoAnexos = "TBHEADER";

namespace CatalogoAnexosLinhas {
using R = TRecUFDest;
constexpr TFamiliaAnexo A = TFamiliaAnexo::AdValorem, M = TFamiliaAnexo::Monofasico;
constexpr bool Gera = true, Envia = true, Exclui = true, Nao = false;
using P = TPassoDestino;

// In the order of the receipt's counters and of the consultation's list.
inline constexpr TAnexoCatalogo Linhas[] = {
    // code, family, title, generated, receipt counter, sent, deleted, work tables, receivers' rule
    {"0", A, "0", Gera, &R::QTDA0, Envia, Exclui, {},
     {{{P::UFDestino}}}},
    {"1", A, "I", Gera, &R::QTDA1, Envia, Exclui, {"TBA1Q1", "TBA1Q2", "TBA1Q3H", "TBA1Q3D", "TBA1Q4"},
     {{{P::UFPropria}, {P::UFLinhas, "TBA1Q4"}, {P::LembraGSL}}}},
    {"2", A, "II", Gera, &R::QTDA2, Envia, Exclui, {"TBA2Q2H", "TBA2Q2D", "TBA2OPECLI"},
     {{{P::UFPropria}, {P::UFDestino}}}},
    {"3", A, "III", Gera, &R::QTDA3, Envia, Exclui, {"TBA3Q23", "TBA3Q4", "TBA3Q5"},
     {{{P::UFPropria}, {P::UFDestino}, {P::OCouRef, "TBA3Q23"}}}},
    {"4", A, "IV", Gera, &R::QTDA4, Envia, Exclui, {"TBA4Q2H", "TBA4Q2D"},
     {{{P::UFPropria}, {P::UFOrigem}}}},
    {"5", A, "V", Gera, &R::QTDA5, Envia, Exclui, {"TBA5Q23", "TBA5Q4", "TBA5Q5"},
     {{{P::UFPropria}, {P::UFDestino}, {P::UFOrigemOutra}, {P::OrigemGSL}, {P::OCouRefExcetoR0, "TBA5Q23"}}}},
    {"6", A, "VI", Nao, nullptr, Nao, Nao, {"TBA6Q1", "TBA6Q2", "TBA6Q3", "TBA6Q4"}, {}},
    {"7", A, "VII", Nao, nullptr, Nao, Nao, {"TBA7Q1", "TBA7Q2"}, {}},
    {"8", A, "VIII", Gera, &R::QTDA8, Envia, Exclui, {"TBA8Q1", "TBA8Q2", "TBA8Q3", "TBA8Q4H", "TBA8Q4D", "TBA8Q6"},
     {{{P::UFPropria}}}},
    {"9", A, "IX", Gera, &R::QTDA9, Envia, Exclui, {"TBA9Q1", "TBA9Q2", "TBA9Q3H", "TBA9Q3D", "TBA9Q4"},
     {{{P::UFPropria}, {P::UFPrimeira, "TBA9Q4"}}}},
    {"10", A, "X", Gera, &R::QTDA10, Envia, Exclui, {"TBA10Q1H", "TBA10Q1D"},
     {{{P::UFPropria}, {P::UFDestino}}}},
    {"11", A, "XI", Gera, &R::QTDA11, Envia, Exclui, {"TBA11Q12", "TBA11Q3", "TBA11Q4"},
     {{{P::UFPropria}, {P::UFDestino}, {P::RefLinhas, "TBA11Q12"}}}},
    {"12", A, "XII", Nao, nullptr, Nao, Nao, {"TBA12Q1", "TBA12Q2", "TBA12Q7"}, {}},
    {"9A", A, "IXa", Gera, &R::QTDA9A, Envia, Exclui, {"TBA9AQ1", "TBA9AQ2", "TBA9AQ3H", "TBA9AQ3D", "TBA9AQ4"},
     {{{P::UFPropria}, {P::UFPrimeira, "TBA9AQ4"}}}},
    {"10A", A, "Xa", Gera, &R::QTDA10A, Envia, Exclui, {"TBA10AQ1H", "TBA10AQ1D"},
     {{{P::UFPropria}, {P::UFDestino}}}},
    {"11A", A, "XIa", Gera, &R::QTDA11A, Envia, Exclui, {"TBA11AQ1", "TBA11AQ2", "TBA11AQ3"},
     {{{P::UFPropria}, {P::UFDestino}, {P::RefPrimeira, "TBA11AQ1"}}}},
    {"1M", M, "I-M", Gera, &R::QTDA1M, Envia, Nao, {"TBA1MQ1", "TBA1MQ2", "TBA1MQ3H", "TBA1MQ3D", "TBA1MQ4"},
     {{{P::UFPropria}, {P::UFLinhas, "TBA1MQ4"}, {P::LembraGSL}}}},
    {"2M", M, "II-M", Gera, &R::QTDA2M, Envia, Nao, {"TBA2MQ1H", "TBA2MQ1D", "TBA2MQ1OC"},
     {{{P::UFPropria}, {P::UFDestino}}}},
    {"3M", M, "III-M", Gera, &R::QTDA3M, Envia, Nao, {"TBA3MQ12", "TBA3MQ3", "TBA3MQ4"},
     {{{P::UFPropria}, {P::UFDestino}, {P::OCouRef, "TBA3MQ12"}}}},
    {"4M", M, "IV-M", Nao, &R::QTDA4M, Envia, Nao, {},
     {{{P::UFPropria}, {P::UFDestino}, {P::DetalheMes, "TBA4MAQ1D"}}}},
    {"4MA", M, "IV-MA", Gera, &R::QTDA4MA, Nao, Nao, {"TBA4MAQ1H", "TBA4MAQ1D"},
     {{{P::UFPropria}, {P::UFDestino}, {P::DetalheMes, "TBA4MAQ1D"}}}},
    {"4MB", M, "IV-MB", Gera, &R::QTDA4MB, Nao, Nao, {"TBA4MBQ1H", "TBA4MBQ1D"},
     {{{P::UFPropria}, {P::UFDestino}, {P::UFMes, "TBA4MBQ1D"}}}},
    {"5M", M, "V-M", Nao, &R::QTDA5M, Envia, Nao, {},
     {{{P::UFPropria}, {P::UFDestino}, {P::UFOrigemOutra}, {P::RefPrimeira, "TBA5MAQ123"}}}},
    {"5MA", M, "V-MA", Gera, &R::QTDA5MA, Nao, Nao, {"TBA5MAQ123"},
     {{{P::UFPropria}, {P::UFDestino}, {P::UFOrigemOutra}, {P::RefPrimeira, "TBA5MAQ123"}}}},
    {"5MB", M, "V-MB", Gera, &R::QTDA5MB, Nao, Nao, {"TBA5MBQ12", "TBA5MBQ3", "TBA5MBQ4"},
     {{{P::UFPropria}, {P::UFDestino}, {P::UFOrigemOutra}, {P::RefPrimeira, "TBA5MBQ12"}}}},
    {"6M", M, "VI-M", Nao, nullptr, Nao, Nao, {"TBA6MQ1", "TBA6MQ2", "TBA6MQ3", "TBA6MQ31", "TBA6MQ32", "TBA6MQ4"}, {}},
    {"7M", M, "VII-M", Nao, nullptr, Nao, Nao, {"TBA7MQ1", "TBA7MQ2"}, {}},
    {"8M", M, "VIII-M", Gera, &R::QTDA8M, Envia, Nao,
     {"TBA8MQ1", "TBA8MQ21", "TBA8MQ22", "TBA8MQ3H", "TBA8MQ3D", "TBA8MQ41", "TBA8MQ42"},
     {{{P::UFPropria}, {P::UFLinhas, "TBA8MQ21"}, {P::UFLinhas, "TBA8MQ22"}}}},
    {"9M", M, "IX-M", Gera, &R::QTDA9M, Envia, Nao,
     {"TBA9MQ1", "TBA9MQ2", "TBA9MQ31", "TBA9MQ32", "TBA9MQ4H", "TBA9MQ4D", "TBA9MQ5"},
     {{{P::UFPropria}, {P::UFLinhas, "TBA9MQ31"}, {P::UFLinhas, "TBA9MQ32"}, {P::UFLinhas, "TBA9MQ5"}}}},
    {"10M", M, "X-M", Gera, &R::QTDA10M, Envia, Nao, {"TBA10MQ1H", "TBA10MQ1D"},
     {{{P::UFPropria}, {P::UFDestino}, {P::DetalheMes, "TBA10MQ1D"}}}},
    {"11M", M, "XI-M", Gera, &R::QTDA11M, Envia, Nao, {"TBA11MQ123"},
     {{{P::UFPropria}, {P::UFOrigem}, {P::UFDestino}, {P::RefPrimeira, "TBA11MQ123"}}}},
    {"11MAJ", M, "XI-M-AJ", Gera, &R::QTDA11MAJ, Envia, Nao, {"TBA11MAJQ12"},
     {{{P::UFPropria}, {P::UFOrigem}, {P::UFDestino}, {P::RefPrimeira, "TBA11MAJQ12"}}}},
};
}  // namespace CatalogoAnexosLinhas

inline constexpr const auto& CatalogoAnexos = CatalogoAnexosLinhas::Linhas;

// The row of a code as TBHEADER.ANEXO holds it (trimmed); null for another.
inline const TAnexoCatalogo* AnexoDoCodigo(const QString& codigo)
{
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        if (codigo == QLatin1String(a.Codigo))
            return &a;
    return nullptr;
}

// How many rows have the column Onde (a flag or the counter) set.
template <auto Onde>
constexpr std::size_t QtdAnexos()
{
    std::size_t n = 0;
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        n += bool(a.*Onde);
    return n;
}

// The field Campo of the rows that have Onde set, in catalogue order.
template <auto Onde, auto Campo>
constexpr auto CampoDosAnexos()
{
    std::array<std::remove_cvref_t<decltype(CatalogoAnexos[0].*Campo)>, QtdAnexos<Onde>()> r {};
    std::size_t i = 0;
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        if (a.*Onde)
            r[i++] = a.*Campo;
    return r;
}

template <auto Onde>
constexpr std::size_t QtdTabelasDosAnexos()
{
    std::size_t n = 1;
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        if (a.*Onde)
            n += a.Secoes().size();
    return n;
}

// TBHEADER, then the work tables of the rows that have Onde set, in
// catalogue order.
template <auto Onde>
constexpr std::array<const char*, QtdTabelasDosAnexos<Onde>()> TabelasDosAnexos()
{
    std::array<const char*, QtdTabelasDosAnexos<Onde>()> r {TabelaCabecalhoAnexos};
    std::size_t i = 1;
    for (const TAnexoCatalogo& a : CatalogoAnexos)
        if (a.*Onde)
            for (const char* t : a.Secoes())
                r[i++] = t;
    return r;
}
