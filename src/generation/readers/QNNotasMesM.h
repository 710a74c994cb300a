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
#include "QNTarefas.h"
#include "TValor.h"

#include <atomic>
#include <future>
#include <memory>

class TContextoGeracao;
class TNotasMesMAntecipadas;

class TNotasMesM {
public:
    explicit TNotasMesM(TContextoGeracao& ctx);
    TNotasMesM(const TNotasMesM&) = delete;
    TNotasMesM& operator=(const TNotasMesM&) = delete;

    // The rows of the run's month, on the first call taken from the
    // reading ahead or read through the store's cursor (so not while a
    // caller walks that cursor); database errors reach the caller. A reader
    // that shows its window before the rows are read hears of the reading
    // through andamento; stopped there, the table holds no row.
    const TTabelaNF& VT45(const TAndamentoLeitura& andamento = {});
    const TTabelaNF& VT47(const TAndamentoLeitura& andamento = {});
    // The rows being read ahead, taken at the first use when they are of the
    // run's month and were read whole (waited for then); else both tables
    // are read as without.
    void Adota(std::unique_ptr<TNotasMesMAntecipadas> antecipadas);

private:
    // The table, read once.
    const TTabelaNF& Lida(TTabelaNF& vt, bool& lido, const char* tabela, const TAndamentoLeitura& andamento);
    // The table's rows (both tables' when the reading ahead is taken);
    // false when andamento stopped the reading.
    bool Le(TTabelaNF& vt, const char* tabela, const TAndamentoLeitura& andamento);

    TContextoGeracao& FCtx;
    TTabelaNF FVT45, FVT47;
    bool FLido45 = false, FLido47 = false;
    std::unique_ptr<TNotasMesMAntecipadas> FAntecipadas;
};

// The month's TB45 and TB47 rows read on a thread of its own, through an
// attachment of its own to the informant's database file, while the
// ad-valorem runner works (neither runner writes those tables); the
// monophasic runner adopts them. An error there only drops them.
class TNotasMesMAntecipadas {
public:
    TNotasMesMAntecipadas(const QString& arquivo, const QString& mesAno);
    ~TNotasMesMAntecipadas();  // stops the reading and waits for it
    TNotasMesMAntecipadas(const TNotasMesMAntecipadas&) = delete;
    TNotasMesMAntecipadas& operator=(const TNotasMesMAntecipadas&) = delete;

    // Waits for the reading to end, telling andamento of the rows read so
    // far; false when andamento stopped the wait (the reading goes on).
    bool Espera(const TAndamentoLeitura& andamento);

    // Waits for the reading; true, with both tables moved out, when it read
    // the month mesAno whole.
    bool Toma(const QString& mesAno, TTabelaNF& vt45, TTabelaNF& vt47);

private:
    QString FMes;
    TTabelaNF F45, F47;
    std::atomic<int64_t> FLidas {0};
    std::future<bool> FLeitura;
    TGrupoTarefas FTarefas;
};

// The run's copy (ctx.NotasM) when the runner made one; else the caller's
// own, made in propria when empty.
TNotasMesM& NotasMesM(TContextoGeracao& ctx, std::unique_ptr<TNotasMesM>& propria);

// A value of a row as the cursor gave it: null, text, number or date.
TValor ValorNF(const TTabelaNF& t, int linha, int coluna);
