#pragma once
// The month's register-45 and 47 lines (TB45, TB47) in memory for the
// monophasic generators.
//
// Each table is read once, on first use, through the invoice store's cursor
// (ClaNF) and kept in the order the cursor gave its rows, every column as
// the cursor gave it (texts shared among rows, nulls kept). The monophasic
// runner makes one for its run (TContextoGeracao::NotasM), so that all its
// generators walk the same copy; a generator run without the runner (a
// test) reads its own copy when it starts.

#include "QNClaNF.h"
#include "TValor.h"

#include <memory>

class TContextoGeracao;

class TNotasMesM {
public:
    explicit TNotasMesM(TContextoGeracao& ctx);
    TNotasMesM(const TNotasMesM&) = delete;
    TNotasMesM& operator=(const TNotasMesM&) = delete;

    // The rows of the run's month, read on the first call through the
    // store's cursor (so not while a caller walks that cursor); database
    // errors reach the caller.
    const TTabelaNF& VT45();
    const TTabelaNF& VT47();

private:
    void Le(TFBCursor& cursor, const QString& tabela, TTabelaNF& vt);

    TContextoGeracao& FCtx;
    TTabelaNF FVT45, FVT47;
    bool FLido45 = false, FLido47 = false;
};

// The run's copy (ctx.NotasM) when the runner made one; else the caller's
// own, made in propria when empty.
TNotasMesM& NotasMesM(TContextoGeracao& ctx, std::unique_ptr<TNotasMesM>& propria);

// A value of a row as the cursor gave it: null, text, number or date.
TValor ValorNF(const TTabelaNF& t, int linha, int coluna);
