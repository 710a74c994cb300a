#pragma once
// State of one generation run, owned by the run (TGeracaoAnexos) and handed
// by reference to both families' runners, their readers and generators, the
// copy and the file steps. Tests build a fresh one for each case.
//
// Everything a reader or generator needs of the run is here: the databases,
// the open informant and the server date of the headers, the month work area
// (GerarVar), the identifier counter (ClaID), the month's movement matrix
// (ClaMat), the status line and the cancel flag; the month's invoice store
// joins them with its readers. A new run starts from a new
// context, so nothing of an earlier run (the gas proportions PropP, PropN,
// PropI among them) reaches a later one.

#include "QNClaID.h"
#include "QNGerarVar.h"
#include "QNVar.h"
#include "TClaCriTab.h"
#include "TFBConexao.h"

#include <QHash>
#include <QString>

#include <memory>

class TClaApiFDB;
class TClaMat;
class TClaNF;
class TNotasMesM;
class TNotasMesMAntecipadas;
class TNotasNFAntecipadas;
class TPacoteMes;
class TClaTab;
class TTabelasPreparadas;

class TContextoGeracao {
public:
    TContextoGeracao(TClaApiFDB& pri, TClaApiFDB& temp);
    ~TContextoGeracao();
    TContextoGeracao(const TContextoGeracao&) = delete;
    TContextoGeracao& operator=(const TContextoGeracao&) = delete;

    TClaApiFDB& Pri;             // the informant's database (ClaCon->FPri)
    TClaApiFDB& Temp;            // the annex work database (ClaCon->FTemp)
    TClaApiFDB* GST = nullptr;   // the reference-table database (ClaCon->FGST)
    TRecInformante Informante;   // the open informant
    // DATA and HORA of every annex header: the server's date and time, set
    // by the server steps of the run.
    TDateTime DTServidor = 0;
    QString HoraServidor;
    TGerarVar GerarVar;
    TClaID ClaID;
    std::unique_ptr<TClaMat> ClaMat;  // the month's products with movement
    TBarraStatus StatusBar;           // the window's status line; may be empty
    // The month's invoices, made by each runner for its own run.
    std::unique_ptr<TClaNF> ClaNF;
    // The month's register-45 and 47 lines in memory while the monophasic
    // runner runs (its generators share them); none otherwise.
    TNotasMesM* NotasM = nullptr;
    // The month's register-45 and 47 lines being read ahead for the
    // monophasic runner while the ad-valorem one works; none otherwise.
    std::unique_ptr<TNotasMesMAntecipadas> NotasMAntecipadas;
    // The work-database tables prepared ahead for the generators' writers
    // while the run generates the annexes; none otherwise (each writer
    // prepares its own).
    TTabelasPreparadas* TabelasPreparadas = nullptr;
    // The month's register-40 lines being read ahead for the ad-valorem
    // runner's store since the run started; none otherwise.
    std::unique_ptr<TNotasNFAntecipadas> NFAntecipadas;
    // The month's package, made by the declaration files' step for the
    // receipt and the month's archive after it; none otherwise.
    std::unique_ptr<TPacoteMes> Pacote;
    // Volume-correction factors read in this run, by state, product and month.
    QHash<QString, double> FatoresFCV;
    // Lookups of the run remember what they read (false: each one asks the
    // database again; the results must not differ).
    bool Memoriza = true;

    // The reference-table database: GST, else ClaCon->FGST.
    TClaApiFDB& BancoTab() const;
    // The dated lookups of the reference tables for this run, made on first
    // use (after the tables were reloaded): each lookup prepared once, its
    // answers remembered while the run lasts.
    TClaTab& Tab();
    // GetDadosRefinaria on the reference-table database; the rows found for
    // a CNPJ root are remembered while the run lasts.
    bool DadosRefinaria(TSelRegForCli& dados, const TSelRegForCli& origem);

    // Shows a step text on the status line and lets the window repaint.
    void Status(const QString& texto) const;
    // The user confirmed Cancelar in a progress window of this run. The run
    // clears the flag once at its start; it holds until the run ends.
    bool Cancelado() const;

private:
    std::unique_ptr<TClaTab> FTab;
    struct TRefinaria {
        bool Achou = false;
        TSelRegForCli Dados;
    };
    QHash<QString, TRefinaria> FRefinarias;  // by CNPJ root
};

// A runner's lookups on the informant's and the reference-table databases
// share one reading transaction on each while the object lives (see
// TLeituraPartilhada), instead of one transaction per query.
class TLeiturasExecucao {
public:
    explicit TLeiturasExecucao(TContextoGeracao& ctx);

private:
    TLeituraPartilhada FPri;
    TLeituraPartilhada FTab;
};
