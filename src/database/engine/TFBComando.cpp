/*
 * Runs named-parameter SQL through one TFBInstrucao that the command owns. SetSQL parses the text
 * once into the engine's text, the parameter names and, for each "?", the index of its parameter.
 * Each execution opens a context on the connection (and on the explicit transaction, when set),
 * prepares when needed, fills the input message from those indexes, runs and confirms. A statement
 * the caller did not prepare is freed by FimDeUso after each use. One the caller prepared stays,
 * and its row count is fetched only when RowsAffected is called.
 */
#include "TFBComando.h"

#include "QNSysUtils.h"
#include "TFBInterno.h"

#include <QScopeGuard>

TFBComando::TFBComando(TFBConexao* conexao) : TFBVinculado(conexao), FInstrucao(std::make_unique<TFBInstrucao>()) {}

TFBComando::~TFBComando() { LiberaInstrucao(); }

void TFBComando::AoDesconectar() { LiberaInstrucao(); }

void TFBComando::LiberaInstrucao()
{
    // A pending row count is fetched while the statement still exists, so it survives the release.
    RowsAffected();
    FInstrucao->Libera();
    FPreparadoPeloChamador = false;
}

void TFBComando::SetSQL(const QString& texto)
{
    AntesDeLiberar();
    LiberaInstrucao();
    FSQL = texto;
    FAnalise = AnalisaSQL(texto);
    FParams.Clear();
    for (const QString& nome : std::as_const(FAnalise.Nomes))
        FParams.Add(nome);
    FOcorrencias.clear();
    for (const QString& nome : std::as_const(FAnalise.Ocorrencias)) {
        const TParametro* p = FParams.FindParam(nome);
        // The index is the found parameter's distance from the first item: the third stored
        // parameter gives 2.
        FOcorrencias.push_back(int(p - &FParams.Items(0)));
    }
}

bool TFBComando::Prepared() const { return FInstrucao->Preparada(); }

void TFBComando::Prepare()
{
    // Already prepared (by an open cursor or an earlier call): it is only marked as the caller's,
    // so later executions keep it.
    if (FInstrucao->Preparada()) {
        FPreparadoPeloChamador = true;
        return;
    }
    TContextoFB ctx = AbreContextoFB(ConexaoAtiva(), FTransacao, true, false);
    InstrucaoPronta(ctx);
    ctx.Confirma();
    FPreparadoPeloChamador = true;
}

void TFBComando::UnPrepare()
{
    AntesDeLiberar();
    LiberaInstrucao();
}

TFBInstrucao& TFBComando::InstrucaoPronta(const TContextoFB& ctx)
{
    if (Trim(FSQL).isEmpty())
        throw EDatabaseError(QStringLiteral("Instrução SQL vazia"));
    if (!FInstrucao->Preparada())
        FInstrucao->Prepara(ctx, FAnalise.Texto);
    return *FInstrucao;
}

void TFBComando::MontaEntrada(const TContextoFB& ctx)
{
    FValores.clear();
    for (const int i : FOcorrencias)
        FValores.push_back(&FParams.Items(i).Value());
    FInstrucao->MontaEntrada(ctx, FValores);
}

void TFBComando::FimDeUso()
{
    if (!FPreparadoPeloChamador)
        FInstrucao->Libera();
}

void TFBComando::ExecutaComando()
{
    TContextoFB ctx = AbreContextoFB(ConexaoAtiva(), FTransacao, false);
    // The guard frees a statement that the caller did not prepare, even when preparing, filling or
    // executing throws.
    const auto fim = qScopeGuard([this] { FimDeUso(); });
    InstrucaoPronta(ctx);
    MontaEntrada(ctx);
    // Reset before running, so a failed execution reports zero rows and not the previous count.
    FContarLinhas = false;
    FLinhasAfetadas = 0;
    FInstrucao->Executa(ctx);
    // A statement kept prepared is asked only when the count is wanted.
    if (FPreparadoPeloChamador)
        FContarLinhas = true;
    else
        FLinhasAfetadas = FInstrucao->LinhasAfetadas();
    ctx.Confirma();
}

qint64 TFBComando::RowsAffected() const
{
    if (FContarLinhas) {
        FContarLinhas = false;
        // Only a statement that is still prepared can be asked; otherwise the count becomes zero.
        FLinhasAfetadas = FInstrucao->Preparada() ? FInstrucao->LinhasAfetadas() : 0;
    }
    return FLinhasAfetadas;
}

// With no prepared statement there is no returned value, so it counts as null.
bool TFBComando::RetornoNulo() const { return !FInstrucao->Preparada() || FInstrucao->SaidaNula(0); }

QString TFBComando::Plan()
{
    // a statement in use (an open cursor's) stays
    const bool emUso = FInstrucao->Preparada();
    TContextoFB ctx = AbreContextoFB(ConexaoAtiva(), FTransacao, true, false);
    const auto fim = qScopeGuard([this, emUso] {
        if (!emUso)
            FimDeUso();
    });
    const QString plano = InstrucaoPronta(ctx).Plano();
    ctx.Confirma();
    return plano;
}

TFBSQL::TFBSQL(TFBConexao* conexao) : TFBComando(conexao) {}

TFBSQL::~TFBSQL() = default;

void TFBSQL::Execute() { ExecutaComando(); }

void TFBSQL::Execute(const QString& texto, const TListaParams& valores)
{
    // SetSQL turns every parameter into a new NULL one, so the values must be defined after it.
    SetSQL(texto);
    DefineParams(valores);
    Execute();
}
