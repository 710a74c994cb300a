#include "QNNotasMesM.h"

#include "QNContextoGeracao.h"
#include "TFBConexao.h"
#include "TFBQuery.h"

namespace {

// The cursor's rows into vt, every column as the cursor gives it.
void LeNotas(TFBCursor& q, const QString& tabela, TTabelaNF& vt)
{
    QList<TTabelaNF::TDefColuna> colunas;
    for (int i = 0; i < q.FieldCount(); ++i) {
        const TCampo& c = q.Fields(i);
        colunas.append({c.FieldName(), char(c.DataType()), c.Size()});
    }
    QString invalido;
    if (!vt.Define(tabela, colunas, invalido))
        throw EDatabaseError(QStringLiteral("Campo não esperado Tabela:") + tabela + u' ' + invalido);
    for (; !q.Eof(); q.Next())
        vt.Acrescenta(q);
    q.Close();
}

} // namespace

TNotasMesM::TNotasMesM(TContextoGeracao& ctx) : FCtx(ctx) {}

const TTabelaNF& TNotasMesM::VT45()
{
    if (!FLido45) {
        LeNotas(FCtx.ClaNF->OpenCursor45(), QStringLiteral("TB45"), FVT45);
        FLido45 = true;
    }
    return FVT45;
}

const TTabelaNF& TNotasMesM::VT47()
{
    if (!FLido47) {
        LeNotas(FCtx.ClaNF->OpenCursor47(), QStringLiteral("TB47"), FVT47);
        FLido47 = true;
    }
    return FVT47;
}


void TNotasMesM::Adota(TNotasMesMAntecipadas& antecipadas)
{
    if (!FLido45 && !FLido47 && antecipadas.Toma(FCtx.GerarVar.MesAno, FVT45, FVT47))
        FLido45 = FLido47 = true;
}

TNotasMesMAntecipadas::TNotasMesMAntecipadas(const QString& arquivo, const QString& mesAno) : FMes(mesAno)
{
    FLeitura = FTarefas.Inicia([this, arquivo, mesAno] {
        try {
            TFBConexao conexao;
            conexao.SetDatabase(arquivo);
            TFBCursor q(&conexao);
            for (auto [tabela, vt] : {std::pair {"TB45", &F45}, std::pair {"TB47", &F47}}) {
                // the same reading as the store's cursors
                q.Open(QStringLiteral("SELECT * FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE MESANOAPU = :MES"),
                       {{QStringLiteral("MES"), mesAno}});
                LeNotas(q, QLatin1String(tabela), *vt);
            }
            return true;
        } catch (...) {
            return false;
        }
    });
}

TNotasMesMAntecipadas::~TNotasMesMAntecipadas() { FTarefas.Termina(); }

bool TNotasMesMAntecipadas::Toma(const QString& mesAno, TTabelaNF& vt45, TTabelaNF& vt47)
{
    if (!FLeitura.valid() || !FLeitura.get() || mesAno != FMes)
        return false;
    vt45 = std::move(F45);
    vt47 = std::move(F47);
    return true;
}

TNotasMesM& NotasMesM(TContextoGeracao& ctx, std::unique_ptr<TNotasMesM>& propria)
{
    if (ctx.NotasM)
        return *ctx.NotasM;
    if (!propria)
        propria = std::make_unique<TNotasMesM>(ctx);
    return *propria;
}

TValor ValorNF(const TTabelaNF& t, int linha, int coluna)
{
    if (t.IsNull(linha, coluna))
        return {};
    switch (t.DefColuna(coluna).Tipo) {
    case 'N': return TValor(t.AsFloat(linha, coluna));
    case 'I': return TValor(qint64(t.AsFloat(linha, coluna)));
    case 'D': return TValor(t.AsDate(linha, coluna));
    default: return TValor(t.AsString(linha, coluna));
    }
}
