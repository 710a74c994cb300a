/*
 * Loads the month's TB45 and TB47 rows into column tables, once each, either from the store's
 * cursor or from a copy read ahead on a worker thread. VT45 and VT47 go through Lida, which calls
 * Le only on first use. Le first consumes any adopted read-ahead, waiting for it and taking both
 * tables when it read the same month whole; otherwise it opens the store's cursor for the one
 * table. The read-ahead runs its own connection inside a task and reports rows read through an
 * atomic counter that Espera passes on to the caller's progress.
 */
#include "QNNotasMesM.h"

#include "QNContextoGeracao.h"
#include "TFBConexao.h"
#include "TFBQuery.h"

namespace {

// The cursor's rows into vt, every column as the cursor gives it; false when
// andamento stopped it before the last (told every 1000 rows).
bool LeNotas(TFBCursor& q, const QString& tabela, TTabelaNF& vt, const TAndamentoLeitura& andamento,
             int64_t lidasAntes = 0)
{
    // The column layout comes from the cursor's field metadata; a column Define does not accept
    // stops the reading with an exception naming it.
    QList<TTabelaNF::TDefColuna> colunas;
    for (int i = 0; i < q.FieldCount(); ++i) {
        const TCampo& c = q.Fields(i);
        colunas.append({c.FieldName(), char(c.DataType()), c.Size()});
    }
    QString invalido;
    if (!vt.Define(tabela, colunas, invalido))
        throw EDatabaseError(QStringLiteral("Campo não esperado Tabela:") + tabela + u' ' + invalido);
    return AcrescentaLinhas(q, vt, andamento, lidasAntes);
}

} // namespace

TNotasMesM::TNotasMesM(TContextoGeracao& ctx) : FCtx(ctx) {}

const TTabelaNF& TNotasMesM::VT45(const TAndamentoLeitura& andamento)
{
    return Lida(FVT45, FLido45, "TB45", andamento);
}

const TTabelaNF& TNotasMesM::VT47(const TAndamentoLeitura& andamento)
{
    return Lida(FVT47, FLido47, "TB47", andamento);
}

const TTabelaNF& TNotasMesM::Lida(TTabelaNF& vt, bool& lido, const char* tabela, const TAndamentoLeitura& andamento)
{
    // lido is set even after a stop, so a stopped table stays empty for the rest of the run
    // instead of being read again.
    if (!lido) {
        // stopped, no row: never a part of the month
        if (!Le(vt, tabela, andamento))
            vt.Esvazia();
        lido = true;
    }
    return vt;
}

bool TNotasMesM::Le(TTabelaNF& vt, const char* tabela, const TAndamentoLeitura& andamento)
{
    // Moved out at the first call, so the read-ahead is consulted only once; when not taken it is
    // destroyed at the end of this block, which stops its thread, and the table is read through
    // the cursor.
    if (const std::unique_ptr<TNotasMesMAntecipadas> antecipadas = std::move(FAntecipadas)) {
        if (!antecipadas->Espera(andamento))
            return false;
        // Toma fills both tables at once, so both flags are set and the other table's first use
        // reads nothing.
        if (antecipadas->Toma(FCtx.GerarVar.MesAno, FVT45, FVT47)) {
            FLido45 = FLido47 = true;
            return true;
        }
    }
    // The cursor is chosen by which member vt is, so vt must be FVT45 or FVT47.
    TFBCursor& cursor = &vt == &FVT45 ? FCtx.ClaNF->OpenCursor45() : FCtx.ClaNF->OpenCursor47();
    return LeNotas(cursor, QLatin1String(tabela), vt, andamento);
}

void TNotasMesM::Adota(std::unique_ptr<TNotasMesMAntecipadas> antecipadas)
{
    // Adopted only before either table was read; otherwise the argument is dropped when this
    // returns, stopping its thread.
    if (!FLido45 && !FLido47)
        FAntecipadas = std::move(antecipadas);
}

TNotasMesMAntecipadas::TNotasMesMAntecipadas(const QString& arquivo, const QString& mesAno) : FMes(mesAno)
{
    // The task captures this; the destructor's Termina ends it before the members it uses go away.
    FLeitura = FTarefas.Inicia([this, arquivo, mesAno](std::stop_token parada) {
        try {
            TFBConexao conexao;
            conexao.SetDatabase(arquivo);
            TFBCursor q(&conexao);
            // Each progress report stores the count for Espera and lets the reading go on until a
            // stop is requested.
            const auto andamento = [this, &parada](int64_t lidas) {
                FLidas = lidas;
                return !parada.stop_requested();
            };
            for (auto [tabela, vt] : {std::pair {"TB45", &F45}, std::pair {"TB47", &F47}}) {
                // the same reading as the store's cursors
                q.Open(QStringLiteral("SELECT * FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE MESANOAPU = :MES"),
                       {{QStringLiteral("MES"), mesAno}});
                // TB47 is given the TB45 row count as rows read before, so the progress count runs
                // on across both tables.
                if (!LeNotas(q, QLatin1String(tabela), *vt, andamento, vt == &F47 ? F45.Count() : 0))
                    return false;
            }
            return true;
        } catch (...) {
            return false;
        }
    });
}

TNotasMesMAntecipadas::~TNotasMesMAntecipadas() { FTarefas.Termina(); }

bool TNotasMesMAntecipadas::Espera(const TAndamentoLeitura& andamento)
{
    return EsperaLeitura(FLeitura, FLidas, andamento);
}

bool TNotasMesMAntecipadas::Toma(const QString& mesAno, TTabelaNF& vt45, TTabelaNF& vt47)
{
    // get waits for the task and leaves the future invalid, so a second Toma answers false;
    // another month or a stopped or failed reading leaves the tables to the cursor.
    if (!FLeitura.valid() || !FLeitura.get() || mesAno != FMes)
        return false;
    vt45 = std::move(F45);
    vt47 = std::move(F47);
    return true;
}

TNotasMesM& NotasMesM(TContextoGeracao& ctx, std::unique_ptr<TNotasMesM>& propria)
{
    // The runner's copy wins; propria is made only when the context has none, and only once.
    if (ctx.NotasM)
        return *ctx.NotasM;
    if (!propria)
        propria = std::make_unique<TNotasMesM>(ctx);
    return *propria;
}

TValor ValorNF(const TTabelaNF& t, int linha, int coluna)
{
    // A null cell gives an empty TValor whatever the column type.
    if (t.IsNull(linha, coluna))
        return {};
    switch (t.DefColuna(coluna).Tipo) {
    case 'N': return TValor(t.AsFloat(linha, coluna));
    // Read as a float and cast to qint64, which truncates toward zero.
    case 'I': return TValor(qint64(t.AsFloat(linha, coluna)));
    case 'D': return TValor(t.AsDate(linha, coluna));
    // Any other type code comes back as text.
    default: return TValor(t.AsString(linha, coluna));
    }
}
