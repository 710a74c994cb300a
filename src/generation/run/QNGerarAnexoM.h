#pragma once
// Runner of the monophasic annexes of a month.
//
// It makes the month's invoice store (ClaNF, whose in-memory registers 40
// to 42 no monophasic annex reads, so they stay empty), reads the
// register-45 totals and the opening stocks (a refusal of the stock reader
// ends the run: no monophasic annex), keeps one in-memory copy of the
// month's register-45 and 47 lines for the generators (ctx.NotasM), then
// calls the generators in a fixed order, because
// later annexes read what earlier ones wrote: I-M, II-M, III-M, VIII-M,
// IV-M A, IV-M B, V-M A, V-M B, IX-M behind its gate, X-M in the layout of
// the month, XI-M and XI-M-AJ from 04/2025 on. After a cancel no further
// step starts and no step text is shown.
//
// The generators are the members of a table (MembrosAnexoM): each with its
// status text (empty: the line keeps the last one), its gate, the function
// that runs it and the annex code it writes. A generator made from the run context takes its
// slot as Gera<TClaGerarA2M> (QNGerarAnexoA.h), or as a lambda where it is
// called once per product.

#include "QNEtapasGeracao.h"

#include <QString>

#include <functional>
#include <vector>

class TContextoGeracao;

// When a member runs.
enum class TPortaoAnexoM {
    Sempre,
    GPN,          // DIS or IMP informant, with TB47 rows of any month or a GPN opening stock
    Antes052025,  // months before 05/2025 (first layout of X-M)
    Desde052025,  // from 05/2025 on (second layout of X-M)
    Desde042025,  // the text shows every month; the generator runs from 04/2025 on
};

struct TMembroAnexoM {
    QString Status;  // "Gerar Anexo I-M"; empty: no text of its own
    TPortaoAnexoM Portao = TPortaoAnexoM::Sempre;
    std::function<void(TContextoGeracao&)> Gera;
    const char* Anexo = nullptr;  // the code of the annex it writes (the annex catalogue's)
};

// The members in the order of the run.
std::vector<TMembroAnexoM> MembrosAnexoM();

class TClaGerarAnexoM : public IExecutorAnexos {
public:
    explicit TClaGerarAnexoM(std::vector<TMembroAnexoM> membros = MembrosAnexoM());

    // True when the opening stocks were accepted, cancelled or not; false
    // when the stock reader refused the month (after its box).
    bool Execute(TContextoGeracao& ctx) override;

private:
    bool TemGPN(TContextoGeracao& ctx) const;

    std::vector<TMembroAnexoM> FMembros;
};
