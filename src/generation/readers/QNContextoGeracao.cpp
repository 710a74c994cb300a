/*
 * Backs the run context's lookups: the reference-table database, taken from GST or else ClaCon's
 * FGST, the table lookups made on first use, refinery data cached per CNPJ root, and the status
 * line and global cancel flag.
 */
#include "QNContextoGeracao.h"

#include "QNClaCon.h"
#include "QNClaMat.h"
#include "QNClaNF.h"
#include "QNClaTab.h"
#include "QNInteracao.h"
#include "QNNotasMesM.h"
#include "TClaEncherCTB.h"
#include "TClaApiFDB.h"
#include "TPacoteMes.h"

TContextoGeracao::TContextoGeracao(TClaApiFDB& pri, TClaApiFDB& temp) : Pri(pri), Temp(temp) {}

TContextoGeracao::~TContextoGeracao() = default;

bool TContextoGeracao::DadosRefinaria(TSelRegForCli& dados, const TSelRegForCli& origem)
{
    // The first eight CNPJ characters key the cache; with Memoriza off, or for a root
    // RaizRefinariaPropria accepts, every call asks the database.
    const QString raiz = origem.CNPJ.left(8);
    if (!Memoriza || RaizRefinariaPropria(raiz))
        return GetDadosRefinaria(dados, origem, &BancoTab());
    auto r = FRefinarias.constFind(raiz);
    if (r == FRefinarias.cend()) {
        // A miss is cached too: Achou false keeps the root from being queried again in this run.
        TRefinaria nova;
        nova.Achou = GetDadosRefinaria(nova.Dados, origem, &BancoTab());
        r = FRefinarias.insert(raiz, nova);
    }
    dados = r->Dados;
    return r->Achou;
}

void TContextoGeracao::Status(const QString& texto) const
{
    if (StatusBar)
        StatusBar(texto);
    Interacao().ProcessaMensagens();
}

bool TContextoGeracao::Cancelado() const { return VarGlobal.IsCancelado; }

namespace {

TFBConexao* ConexaoTab(const TContextoGeracao& ctx)
{
    // Without either database this gives null, where BancoTab throws.
    TClaApiFDB* banco = ctx.GST ? ctx.GST : ClaCon ? ClaCon->FGST : nullptr;
    return banco ? banco->GetConnection() : nullptr;
}

} // namespace

TLeiturasExecucao::TLeiturasExecucao(TContextoGeracao& ctx) : FPri(ctx.Pri.GetConnection()), FTab(ConexaoTab(ctx))
{
}

TClaApiFDB& TContextoGeracao::BancoTab() const
{
    if (GST)
        return *GST;
    if (!ClaCon || !ClaCon->FGST)
        throw EDatabaseError(QStringLiteral("Banco de dados de tabelas não definido"));
    return *ClaCon->FGST;
}

TClaTab& TContextoGeracao::Tab()
{
    if (!FTab)
        FTab = std::make_unique<TClaTab>(&BancoTab(), Memoriza);
    return *FTab;
}
