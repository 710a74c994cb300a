/*
 * Keeps the installed set of generation steps and fills any empty slot of a step set with
 * defaults. Any slot left empty after DefineEtapasGeracao is filled by CompletaEtapas. It tries
 * the installed steps first and then the program's own steps.
 */
#include "QNEtapasGeracao.h"

#include "QNEtapasArquivos.h"
#include "QNGerarAnexoA.h"
#include "QNGerarAnexoM.h"
#include "QNMsg.h"
#include "QNOperacoesClientes.h"

namespace {

// The steps of a part not built yet: each says so and answers false.
class TEtapaPendente : public IEtapasServidor, public IExecutorAnexos, public IEtapasArquivos {
public:
    explicit TEtapaPendente(const char* etapa) : FEtapa(QString::fromUtf8(etapa)) {}
    bool ReceberOperacoesClientes(TContextoGeracao&) override { return Recusa(); }
    bool ImportaTabelas(TContextoGeracao&) override { return Recusa(); }
    bool Execute(TContextoGeracao&) override { return Recusa(); }
    bool GeraArquivos(TContextoGeracao&) override { return Recusa(); }
    bool GerarRecibo(TContextoGeracao&) override { return Recusa(); }
    bool ZipArquivosGerados(TContextoGeracao&) override { return Recusa(); }
    void AvisarVariacaoEstoque(TContextoGeracao&) override {}

private:
    bool Recusa()
    {
        MsgInformacao(MsgEtapaPendente(FEtapa));
        return false;
    }
    QString FEtapa;
};

// A function-local static, so the registry starts empty and is built on first use.
TEtapasGeracao& Instaladas()
{
    static TEtapasGeracao etapas;
    return etapas;
}

} // namespace

QString MsgEtapaPendente(const QString& etapa)
{
    return QStringLiteral("Esta versão ainda não realiza: ") + etapa
           + QStringLiteral(".\r\rA geração dos anexos será encerrada.");
}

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
    // The caller's set becomes the installed one, and the previous set is returned, so it can be
    // restored later.
    std::swap(Instaladas(), etapas);
    return etapas;
}

void CompletaEtapas(TEtapasGeracao& etapas)
{
    // Installed steps take priority over the program's defaults, because a slot filled on the
    // first pass is not replaced on the second. EtapasPrograma builds fresh step objects on every
    // call.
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
