#pragma once
// Generation of a month's annexes, end to end: the work database is made
// again, the server steps fetch the month's client operations and reference
// tables, the month's product families are chosen, a month with a negative
// opening stock is refused, a month without movement may get its annexes 0,
// otherwise both families' runners compute into the work database; the run
// is then copied into the informant's database and the file steps write the
// declaration, the receipt and the month's archive.
//
// The run needs no window: boxes, questions and progress windows go through
// the interaction seam, step texts to the given status line. Its state lives
// in one run context (QNContextoGeracao.h), made for each run.
//
// The window runs it off the interface thread (ExecutaForaDaInterface,
// QNInteracao.h): the seam's calls, the status line and the globals the
// interface reads (VarGlobal's server date and time, start time) are then
// brought back to the interface thread, which stays free meanwhile.

#include "QNContextoGeracao.h"
#include "QNEtapasGeracao.h"
#include "QNVar.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TClaApiFDB;

struct TParamGeracao {
    TClaApiFDB* Banco = nullptr;      // the informant's database
    TClaApiFDB* BancoTemp = nullptr;  // the object that opens the work database
    TClaApiFDB* BancoTab = nullptr;   // the reference-table database
    TRecInformante Informante;        // the open informant
    QString MesAno;                   // mmyyyy
    QString ArquivoTemp;              // the work database; empty = Temp + "quarntempctb.fdb"
    TBarraStatus StatusBar;           // the window's status line: called on the interface thread
    std::function<TDateTime()> Relogio;  // the clock; Now when empty
    TEtapasGeracao Etapas;               // empty members: the program's steps
};

enum class TResultadoGeracao {
    MesInvalido,           // the period is not valid
    ErroBancoTemporario,   // the work database could not be made
    ServidorRecusou,       // login, client operations or the package failed
    TabelasRecusadas,      // the reference tables could not be loaded
    EstoqueNegativo,       // an opening stock is negative
    SemAnexos,             // nothing was generated
    LimiteIdentificador,   // more instances than four-digit identifiers
    ExecutorRecusou,       // a family's runner refused the month
    Cancelado,             // the user cancelled: nothing copied, or no declaration file kept
    ErroCopia,             // the copy into the informant's database failed
    ArquivosRecusados,     // annexes copied; the files or the receipt failed
    PacoteRecusado,        // annexes copied, files written; no month archive
    Gerado,                // annexes copied, files written
};

// The products of each family in a month (mmyyyy), in the order of the work area.
void ProdutosDoMes(const QString& mesAno, QStringList& produtosA, QStringList& produtosM);

class TGeracaoAnexos {
public:
    explicit TGeracaoAnexos(const TParamGeracao& param);
    ~TGeracaoAnexos();
    TGeracaoAnexos(const TGeracaoAnexos&) = delete;
    TGeracaoAnexos& operator=(const TGeracaoAnexos&) = delete;

    // One run. Whatever the end, the work database is closed; it is deleted
    // after a cancel and after the copy (renamed at once, removed in the
    // background); it stays after the other stops. The memory the run freed
    // goes back to the system in the background. A run first waits for what
    // an earlier one left to finish (EsperaArremates).
    TResultadoGeracao Executa();
    // Whether the window closes after the run.
    static bool FechaJanela(TResultadoGeracao r);

    // The context of the last run (nullptr before the first).
    TContextoGeracao* Contexto() const { return FCtx.get(); }
    QString ArquivoTemp() const;

private:
    TResultadoGeracao Roda();
    std::optional<TResultadoGeracao> GeraAnexos();
    TResultadoGeracao FinalizaMes();
    bool ExecutaFamilia(const QString& familia, IExecutorAnexos& executor);
    TDateTime Agora() const;

    TParamGeracao FParam;
    std::unique_ptr<TContextoGeracao> FCtx;
    TDateTime FInicio = 0;
};
