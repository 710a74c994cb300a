#pragma once
// Runner of the ad-valorem annexes of a month.
//
// It refuses the month when interstate exits priced by MVA lack their
// tax-substitution base (report "Irregularidade: Notas Fiscais sem Valor
// BC-ST" in the preview), then loads the month's invoices (ClaNF), reads
// the movements and the opening stocks (a refusal of the stock reader ends
// the run) and calls the generators in a fixed order, because later annexes
// read what earlier ones wrote: I, II, VIII, III, IV, V, the annexes 0 of the
// states that received nothing, then IX, X, XI and IXa, Xa, XIa behind their
// gates.
//
// The generators are the members of a table (MembrosAnexoA): each with its
// status text, its gate, the function that runs it and the annex code it
// writes. A generator made from
// the run context with an Execute() takes its slot as Gera<TClaGerarA2> (the
// month is ctx.GerarVar.MesAno).

#include "QNEtapasGeracao.h"

#include <QString>

#include <functional>
#include <vector>

class TContextoGeracao;

// When a member runs.
enum class TPortaoAnexoA {
    Sempre,          // every month
    SemMovimento,    // always, also after a cancel (the annexes 0)
    GLN,             // distributor with GerarVar.TemMovGLN
    GPN,             // distributor with GerarVar.TemMovGPN or a GPN opening stock
    GPNAte042023,    // as GPN, before 05/2023, and TBNFGLPGLN holds a row of any month
};

struct TMembroAnexoA {
    QString Status;  // "Gerar Anexo I"
    TPortaoAnexoA Portao = TPortaoAnexoA::Sempre;
    std::function<void(TContextoGeracao&)> Gera;
    const char* Anexo = nullptr;  // the code of the annex it writes (the annex catalogue's)
};

// The members in the order of the run.
std::vector<TMembroAnexoA> MembrosAnexoA();

// Runs a generator made from the run context: TGerador(ctx).Execute().
template <class TGerador>
void Gera(TContextoGeracao& ctx)
{
    TGerador(ctx).Execute();
}

class TClaGerarAnexoA : public IExecutorAnexos {
public:
    explicit TClaGerarAnexoA(std::vector<TMembroAnexoA> membros = MembrosAnexoA());

    // True when the generators were called; false when the BC-ST check found
    // irregular invoices or the opening-stock reader refused the month.
    bool Execute(TContextoGeracao& ctx) override;
    // Reports the month's interstate exits priced by MVA without a BC-ST
    // value; true when there was one.
    bool VerificarBCST(TContextoGeracao& ctx);

private:
    bool Passa(TContextoGeracao& ctx, TPortaoAnexoA portao, double estoqueGPN) const;

    std::vector<TMembroAnexoA> FMembros;
};
