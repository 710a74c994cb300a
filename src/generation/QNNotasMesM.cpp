/*
 * Holds the TB45 and TB47 lines in memory, each read once on first use. The definition comes from
 * the cursor's columns, and every row is appended. NotasMesM returns the run's shared copy when
 * the context has one, else the caller's own. ValorNF turns a stored cell back into a typed value
 * according to its column type.
 */
#include "QNNotasMesM.h"

#include "QNContextoGeracao.h"
#include "TFBQuery.h"

TNotasMesM::TNotasMesM(TContextoGeracao& ctx) : FCtx(ctx) {}

const TTabelaNF& TNotasMesM::VT45()
{
    if (!FLido45) {
        Le(FCtx.ClaNF->OpenCursor45(), QStringLiteral("TB45"), FVT45);
        // Set only after a full read. If Le throws, the next call reads again.
        FLido45 = true;
    }
    return FVT45;
}

const TTabelaNF& TNotasMesM::VT47()
{
    if (!FLido47) {
        Le(FCtx.ClaNF->OpenCursor47(), QStringLiteral("TB47"), FVT47);
        FLido47 = true;
    }
    return FVT47;
}

void TNotasMesM::Le(TFBCursor& q, const QString& tabela, TTabelaNF& vt)
{
    QList<TTabelaNF::TDefColuna> colunas;
    for (int i = 0; i < q.FieldCount(); ++i) {
        const TCampo& c = q.Fields(i);
        colunas.append({c.FieldName(), char(c.DataType()), c.Size()});
    }
    QString invalido;
    // A column that Define rejects stops the read, and the error names it.
    if (!vt.Define(tabela, colunas, invalido))
        throw EDatabaseError(QStringLiteral("Campo não esperado Tabela:") + tabela + u' ' + invalido);
    for (; !q.Eof(); q.Next())
        vt.Acrescenta(q);
    q.Close();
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
    // The value is read as a float and truncated to a 64-bit integer.
    case 'I': return TValor(qint64(t.AsFloat(linha, coluna)));
    case 'D': return TValor(t.AsDate(linha, coluna));
    default: return TValor(t.AsString(linha, coluna));
    }
}
