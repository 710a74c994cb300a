/*
 * Keeps the process-wide installed set of generation steps and fills a run's missing steps from
 * it, then from the program's own. DefineEtapasGeracao swaps in a new set and returns the old one,
 * so a caller can put it back.
 */
#include "QNEtapasGeracao.h"

#include "QNEtapasArquivos.h"
#include "QNGerarAnexoA.h"
#include "QNGerarAnexoM.h"
#include "QNOperacoesClientes.h"

namespace {

TEtapasGeracao& Instaladas()
{
    static TEtapasGeracao etapas;
    return etapas;
}

} // namespace

TEtapasGeracao EtapasPrograma()
{
    TEtapasGeracao e;
    e.Servidor = std::make_shared<TEtapasServidorCTB>();
    e.AnexosA = std::make_shared<TClaGerarAnexoA>();
    e.AnexosM = std::make_shared<TClaGerarAnexoM>();
    e.Arquivos = std::make_shared<TEtapasArquivosCTB>();
    return e;
}

TEtapasGeracao DefineEtapasGeracao(TEtapasGeracao etapas)
{
    std::swap(Instaladas(), etapas);
    return etapas;
}

void CompletaEtapas(TEtapasGeracao& etapas)
{
    // The installed set is tried first; whatever it leaves empty comes from EtapasPrograma, whose
    // four members are all set, so none stays empty.
    for (const TEtapasGeracao& padrao : {Instaladas(), EtapasPrograma()}) {
        if (!etapas.Servidor)
            etapas.Servidor = padrao.Servidor;
        if (!etapas.AnexosA)
            etapas.AnexosA = padrao.AnexosA;
        if (!etapas.AnexosM)
            etapas.AnexosM = padrao.AnexosM;
        if (!etapas.Arquivos)
            etapas.Arquivos = padrao.Arquivos;
    }
}
